#!/usr/bin/env bash
# A game started for real, under Xvfb, from a copy of the program beside a damaged picture set:
# it opens its window, takes clicks on every screen and leaves with status 0.
# usage (inside an X server of its own: tests/e2e/isolated.sh): bash bad_pictures_e2e.sh velmir|zinko
# Needs PROGRAM (the game), WRITE_DAMAGED (the picture writer), E2E_LIB and SCREENSHOT_DIR.
# shellcheck source=tests/e2e/lib.sh
source "$E2E_LIB"

game=${1:-}
work=$(mktemp -d)
# The window as the last run left it is kept in a folder of the test's own.
export XDG_STATE_HOME="$work/state"
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null || true' EXIT

fail() {
  echo "$game with damaged pictures: $*" >&2
  [[ -n "${id:-}" ]] && shot "$id" "$SCREENSHOT_DIR/$game-damaged-failure.png" 2>/dev/null
  exit 1
}

# The program runs from its own directory: a copy, so that it finds the damaged set there.
cp "$PROGRAM" "$work/$game"
case "$game" in
  velmir)
    "$WRITE_DAMAGED" "$work" m/1.png=CutInsideImageData m/2.png=ImageDataCrcBroken \
      m/3.png=EmptyImageData m/4.png=PaletteWithoutPlte m/5.png=ZeroWidth m/6.png=Width9000 \
      m/7.png=TinyFileOf8000SquareGrey m/8.png=EmptyFile m/9.png=TextFile m/10.png=Directory \
      m/11.png=OneRowOver64MiB >/dev/null || fail "could not write the pictures"
    ;;
  zinko)
    "$WRITE_DAMAGED" "$work" c.png=TinyFileOf8000SquareGrey d.png=HeaderCrcBroken >/dev/null ||
      fail "could not write the pictures"
    ;;
  *) fail "unknown game" ;;
esac
mkdir -p "$SCREENSHOT_DIR"

start() {
  (cd / && exec "$work/$game") &
  pid=$!
  id=$(find_window "$game" "$pid")
  # Keys go to the window under the pointer when there is no window manager.
  xdotool mousemove --window "$id" 5 5
  sleep 0.5
}

expect_running() {
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $1"
}

leave_with_escape() {
  xdotool mousemove --window "$id" 5 5 key Escape
  wait_exit "$pid" 20 >"$work/status" || fail "Escape did not end the program"
  pid=""
  [[ "$(cat "$work/status")" == 0 ]] || fail "exit status $(cat "$work/status"), not 0"
}

# Quick clicks at the given x y pairs of the window, a few frames apart.
clicks() {
  local args=() x y
  while (($# >= 2)); do
    x=$1 y=$2
    shift 2
    args+=(mousemove --window "$id" "$x" "$y" click 1 sleep 0.05)
  done
  xdotool "${args[@]}"
}

# Lit pixels in a box of a fresh screenshot: x y width height.
lit_in() {
  shot "$id" "$work/now.png"
  /usr/bin/convert "$work/now.png" -crop "$3x$4+$1+$2" +repage -colorspace gray -threshold 40% \
    -format "%[fx:int(mean*w*h)]" info:
}

# velmir without pictures shows only texts: the buttons on the start screen, the arrows and the
# score boxes on the game screens. Seat 1's score text tells a game screen from the others.
velmir_in_game() {
  (($(lit_in 660 570 110 24) > 10))
}

run_velmir() {
  start
  local geometry
  geometry=$(xdotool getwindowgeometry "$id" | sed -n 's/^ *Geometry: //p')
  [[ "$geometry" == "800x600" ]] || fail "window size '$geometry'"
  ! velmir_in_game || fail "a score box on the start screen"

  # A two-player game: a few cards from each seat, then Escape back to the start screen.
  clicks 400 470
  sleep 0.3
  velmir_in_game || fail "2Pl did not start a game"

  for _ in 1 2 3; do clicks 85 500 175 500 265 500 85 100 175 100 265 100; done
  expect_running "clicks in a two-player game"
  xdotool key Escape
  sleep 0.3
  expect_running "Escape during a game"
  ! velmir_in_game || fail "Escape did not return to the start screen"

  # A one-player game played out by clicking seat 1's hand places in turn, one click at a time:
  # a click on the game-over screen would start the next game at once.
  clicks 400 385
  sleep 0.3
  velmir_in_game || fail "1Pl did not start a game"
  local made=0
  while velmir_in_game; do
    ((made < 600)) || fail "no game over after $made clicks"
    clicks $((90 * (made % 8 + 1) - 5)) 500
    made=$((made + 1))
  done
  expect_running "the end of a game"
  (($(lit_in 300 150 200 200) > 200)) || fail "no verdict on the game-over screen"
  cp "$work/now.png" "$SCREENSHOT_DIR/velmir-damaged-game-over.png"
  # A press on the game-over screen starts a one-player game.
  clicks 400 300
  sleep 0.3
  velmir_in_game || fail "a press on the game-over screen did not start a game"
  xdotool key Escape
  sleep 0.3
  ! velmir_in_game || fail "Escape did not return to the start screen"
  leave_with_escape
}

# zinko without pictures draws its bands and texts but no cards; the bands tell the screens.
zinko_screen() {
  shot "$id" "$work/now.png"
  local top right
  top=$(pixel "$work/now.png" 780 150)
  right=$(pixel "$work/now.png" 900 300)
  case "$top/$right" in
    "0 0 0/144 152 255") echo menu ;;
    "144 152 255/144 152 255") echo memory ;;
    "144 152 255/0 0 0") echo speed ;;
    *) echo "unknown ($top / $right)" ;;
  esac
}

wait_zinko_screen() {
  local now _
  for _ in $(seq 1 25); do
    now=$(zinko_screen)
    [[ "$now" == "$1" ]] && return 0
    sleep 0.2
  done
  fail "expected the $1 screen, found $now"
}

run_zinko() {
  start
  wait_zinko_screen menu
  clicks 400 190
  wait_zinko_screen memory
  # Three cells turn over; the fourth click judges them.
  clicks 45 45
  sleep 1
  clicks 130 45
  sleep 1
  clicks 215 45
  sleep 1
  clicks 300 300
  sleep 1
  expect_running "clicks in Zinko-Memory"
  xdotool key Escape
  wait_zinko_screen menu
  clicks 400 560
  wait_zinko_screen speed
  clicks 200 600
  sleep 0.3
  clicks 500 390 600 600
  sleep 0.3
  clicks 500 390
  expect_running "clicks in Zinko-Speed"
  cp "$work/now.png" "$SCREENSHOT_DIR/zinko-damaged-speed.png"
  xdotool key Escape
  wait_zinko_screen menu
  leave_with_escape
  [[ "$(stat -c %s "$work/pnt")" == 4 ]] || fail "no 4-byte record file beside the program"
}

"run_$game"
