#!/usr/bin/env bash
# The screenshots of the metainfo files follow the address a packager gives: none without one,
# every picture of docs/screenshots under it with one, and an address that is no web address
# stops the configuration.
# usage: check_screenshots.sh SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/metainfo.sh"
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "screenshots: $*" >&2
  exit 1
}

# configure NAME [ADDRESS]: the metainfo files of a configuration with that address (without
# one, as the build comes), in $work/NAME.
configure() {
  local address=()
  if [[ -n "${2-}" ]]; then address=("-DCARDGAMES_SCREENSHOT_URL=$2"); fi
  cmake -S "$source_dir" -B "$work/$1" -G Ninja -DCARDGAMES_TESTS=OFF "${address[@]}" \
    >"$work/$1.log" 2>&1
}

declare -A pictures=([velmir]="velmir-game.png velmir-start.png" [zinko]="zinko-memory.png zinko-speed.png")
# name | address given | address expected in the files ("-": no screenshots at all)
cases=(
  "as built||-"
  "plain|https://cards.test/shots|https://cards.test/shots"
  "slash|https://cards.test/shots/|https://cards.test/shots"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name given expected <<<"$case"
  configure "$name" "$given" || fail "$name: configuration failed: $(tail -n 5 "$work/$name.log")"
  for game in velmir zinko; do
    file=$work/$name/data/org.cardgames.$game.metainfo.xml
    said=$(metainfo_clean "$file") || fail "$name: appstreamcli on $game: $said"
    images=$(screenshot_images "$file" | tr '\n' ' ')
    want=
    if [[ "$expected" != - ]]; then
      for picture in ${pictures[$game]}; do want+="$expected/$picture "; done
      [[ "$(grep -c '<screenshot type="default">' "$file")" == 1 ]] || fail "$name: $game has no one default screenshot"
    else
      ! grep -q '<screenshots' "$file" || fail "$name: $game lists screenshots without an address"
    fi
    [[ "$images" == "$want" ]] || fail "$name: $game lists '$images', not '$want'"
    for picture in ${pictures[$game]}; do
      [[ -f "$source_dir/docs/screenshots/$picture" ]] || fail "docs/screenshots has no $picture"
    done
  done
done

for given in "http://cards.test" "ftp://cards.test" "cards.test/shots" "https://"; do
  if configure bad "$given"; then fail "the address '$given' was taken"; fi
  grep -q "must be an https address" "$work/bad.log" || fail "the address '$given' failed without saying why: $(tail -n 5 "$work/bad.log")"
  rm -rf "$work/bad"
done
echo "screenshots: none without an address, every one under a given address, other addresses refused"
