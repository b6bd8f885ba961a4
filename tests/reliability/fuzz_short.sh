#!/usr/bin/env bash
# A short bounded fuzz run of the PNG decoder: builds the clang fuzz preset into BUILD_DIR
# (build/fuzz by default; each build of the suite gives its own, so two suites running at once
# never share one), writes the seed corpus and fuzzes for FUZZ_SECONDS (60 by default). Any
# crash, hang or leak fails the test; the input that caused it is kept under BUILD_DIR/findings.
# usage: fuzz_short.sh SOURCE_DIR [BUILD_DIR]
set -euo pipefail
source_dir=$1
build=${2:-$source_dir/build/fuzz}
seconds=${FUZZ_SECONDS:-60}
cd "$source_dir"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target png_fuzz write_seeds >/dev/null
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
"$build/fuzz/write_seeds" "$corpus/seeds" >/dev/null
mkdir -p "$corpus/grown" "$build/findings"
status=0
"$build/fuzz/png_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
  -print_final_stats=1 -artifact_prefix="$build/findings/" "$corpus/grown" "$corpus/seeds" \
  >"$corpus/log" 2>&1 || status=$?
runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$corpus/log" | grep -o '[0-9]*$' || echo 0)
size=$(($(ls "$corpus/seeds" | wc -l) + $(ls "$corpus/grown" | wc -l)))
echo "fuzz: $runs executions in $seconds s, corpus $size inputs, exit $status"
if ((status != 0)); then
  tail -n 40 "$corpus/log"
  echo "fuzz: finding kept in $build/findings: $(ls "$build/findings")"
fi
exit "$status"
