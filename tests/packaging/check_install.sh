#!/usr/bin/env bash
# usage: check_install.sh BUILD_DIR (inside an X server of its own: tests/e2e/isolated.sh)
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/metainfo.sh"
build=$1
prefix=$(mktemp -d)
pid=
# A failed check must not leave the game running: the test would hang until its timeout.
cleanup() {
  if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$prefix"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "packaging: $*" >&2
  exit 1
}

for game in velmir zinko; do
  id=org.cardgames.$game
  link=$prefix/games/$game
  [[ -L "$link" ]] || fail "no link $link"
  [[ "$(readlink "$link")" == "../lib/games/$game/$game" ]] || fail "$link is not relative: $(readlink "$link")"
  [[ -x "$prefix/lib/games/$game/$game" ]] || fail "no program in lib/games/$game"
  desktop=$prefix/share/applications/$id.desktop
  desktop-file-validate "$desktop" || fail "desktop entry of $game"
  grep -qx "Exec=$prefix/games/$game" "$desktop" || fail "desktop entry of $game does not start the link"
  # A dock ties the window (whose class is the id) to this entry and its icon.
  grep -qx "StartupWMClass=$id" "$desktop" || fail "desktop entry of $game names no window class $id"
  said=$(metainfo_clean "$prefix/share/metainfo/$id.metainfo.xml") || fail "metainfo of $game: $said"
  warnings=$(man --warnings -l "$prefix/share/man/man6/$game.6" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || fail "man page of $game: $warnings"
  for size in 48 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [[ -f "$icon" ]] || fail "no $size pixel icon of $game"
    [[ "$(/usr/bin/identify -format '%wx%h' "$icon")" == "${size}x${size}" ]] || fail "icon $icon has the wrong size"
  done
  [[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ]] || fail "no scalable icon of $game"
done
for picture in m/{1..11}.png; do [[ -f "$prefix/lib/games/velmir/$picture" ]] || fail "velmir lacks $picture"; done
for picture in c.png d.png; do [[ -f "$prefix/lib/games/zinko/$picture" ]] || fail "zinko lacks $picture"; done
for game in velmir zinko; do
  [[ -s "$prefix/lib/games/$game/sounds/focus.wav" && -s "$prefix/lib/games/$game/sounds/back.wav" ]] ||
    fail "$game lacks its sounds"
done

# The installed game, started through its link from elsewhere, finds its pictures.
cd /
"$prefix/games/velmir" &
pid=$!
window=$(find_window velmir "$pid")
[[ "$(xdotool getwindowname "$window")" == "Velmir" ]] || fail "window title"
# The background is drawn from a card picture: without the pictures the screen stays black. A
# loaded machine (or a sanitizer build) may take a while over its first frames.
drew_pictures() {
  shot "$window" "$prefix/start.png"
  dark=$(/usr/bin/convert "$prefix/start.png" -colorspace Gray -threshold 4% -format "%[fx:1-mean]" info:)
  awk -v d="$dark" 'BEGIN { exit !(d < 0.5) }'
}
wait_until 60 drew_pictures || fail "the installed velmir drew no pictures (dark share $dark)"
# Velmir ends on the press, so the window may be gone by the time the release is sent: xdotool
# then fails on it. Whether the key arrived is told by the program's end and status below.
xdotool key --window "$window" Escape 2>/dev/null || true
wait_exit "$pid" "$E2E_EXIT_WAIT" >"$prefix/status" || fail "velmir did not end on Escape"
[[ "$(cat "$prefix/status")" == 0 ]] || fail "velmir ended with status $(cat "$prefix/status")"
echo "packaging: install tree, desktop entries, metainfo, man pages, icons and the installed velmir are fine"
