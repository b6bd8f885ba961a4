#!/usr/bin/env bash
# A game's window on the desktop: the name and icon it shows, the size and state it keeps between
# runs, and its frame under Wayland.
# usage (inside an X server of its own: tests/e2e/isolated.sh): bash window_e2e.sh identity|kept_size|damaged|maximised|no_creep|
#   oversize
#   or (with an X server of its own): bash window_e2e.sh wayland|wayland_kept
# Needs GAME (velmir or zinko), PROGRAM, ICON_DIR, MAXIMISE_WINDOW, E2E_LIB and SCREENSHOT_DIR in
# the environment.
# shellcheck source=tests/e2e/lib.sh
source "$E2E_LIB"

# The program runs from a copy beside its pictures, so that zinko's record lands there.
work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
  [[ -n "${wm:-}" ]] && kill "$wm" 2>/dev/null
  [[ -n "${own_compositor:-}" ]] && kill "$own_compositor" 2>/dev/null || true
  [[ -n "${own_server:-}" ]] && kill "$own_server" 2>/dev/null || true' EXIT
export XDG_STATE_HOME="$work/state"
cp "$PROGRAM" "$work/"
if [[ $GAME == velmir ]]; then
  cp -r "$(dirname "$PROGRAM")/m" "$work/"
  app_id=org.cardgames.velmir own_size=800x600
else
  cp "$(dirname "$PROGRAM")/c.png" "$(dirname "$PROGRAM")/d.png" "$work/"
  app_id=org.cardgames.zinko own_size=1024x768
fi
state_file="$XDG_STATE_HOME/$app_id/window"

fail() {
  echo "$GAME window e2e: $*" >&2
  exit 1
}

# Starts the program; what it says goes to $work/said as well.
start() {
  (cd / && exec "$work/$GAME" 2> >(tee "$work/said" >&2)) &
  pid=$!
  id=$(find_window "$GAME" "$pid")
  sleep 1
}

# Ends the program the ordinary way: Escape on its first screen.
quit() {
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  xdotool mousemove --window "$id" 100 40 key Escape
  wait_exit "$pid" 10 >"$work/status" || fail "Escape did not end the program"
  pid=""
  [[ "$(cat "$work/status")" == 0 ]] || fail "exit status $(cat "$work/status") after Escape"
}

# Ends the program with SIGTERM: the status a shell shows for it.
terminate() {
  stop_program "$pid" TERM 10 || fail "SIGTERM did not end the program"
  pid=""
  [[ "$stopped_status" == 143 ]] || fail "exit status $stopped_status after SIGTERM, not 143"
}

# The window's state as the window manager has it: "maximised", "full" or "normal".
wm_state() {
  local state
  state=$(xprop -id "$id" _NET_WM_STATE)
  if [[ $state == *_NET_WM_STATE_FULLSCREEN* ]]; then
    echo full
  elif [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]]; then
    echo maximised
  else
    echo normal
  fi
}

geometry_is() { [[ "$(geometry_of "$id")" == "$1" ]]; }
wm_state_is() { [[ "$(wm_state)" == "$1" ]]; }

# wait_geometry SIZE: waits for the window to be of that size. The window manager tells its size
# and its state apart, in either order: a check of the state waits for it too.
wait_geometry() {
  wait_until 30 geometry_is "$1" || fail "window of $(geometry_of "$id"), not $1"
}

# The window's class (name and class alike) is the desktop entry's id, and it shows the game's
# own icon: the 128-pixel one drawn at build time, pixel for pixel.
case_identity() {
  start
  local class
  class=$(xprop -id "$id" WM_CLASS)
  [[ "$class" == "WM_CLASS(STRING) = \"$app_id\", \"$app_id\"" ]] || fail "$class"
  [[ "$(geometry_of "$id")" == "$own_size" ]] || fail "first window of $(geometry_of "$id")"
  # _NET_WM_ICON: width, height, then one ARGB value a pixel, rows top to bottom.
  xprop -id "$id" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/, /\n/g' >"$work/icon"
  [[ "$(head -n 2 "$work/icon" | tr '\n' ' ')" == "128 128 " ]] ||
    fail "no 128 x 128 icon: $(head -c 100 "$work/icon")"
  [[ "$(wc -l <"$work/icon")" == $((2 + 128 * 128)) ]] || fail "the icon's pixels are not all there"
  /usr/bin/convert "$ICON_DIR/$GAME-128.png" -depth 8 rgba:- | od -An -v -tu1 -w4 |
    awk '{ printf "%.0f\n", (($4 * 256 + $1) * 256 + $2) * 256 + $3 }' >"$work/drawn"
  tail -n +3 "$work/icon" | cmp -s - "$work/drawn" || fail "the window's icon is not the game's"
  terminate
}

# A window resized by the player opens at that size again, whether the run ended by SIGTERM or
# the ordinary way; and a window moved is found where it was left.
case_kept_size() {
  start_window_manager
  start
  [[ "$(geometry_of "$id")" == "$own_size" ]] || fail "first window of $(geometry_of "$id")"
  [[ ! -e "$state_file" ]] || fail "the state was written before the end"
  xdotool windowsize --sync "$id" 1000 700
  sleep 0.5
  terminate
  grep -qx 'size 1000 700' "$state_file" || fail "kept: $(cat "$state_file")"
  start
  [[ "$(geometry_of "$id")" == 1000x700 ]] || fail "second window of $(geometry_of "$id")"
  xdotool windowsize --sync "$id" 640 500
  xdotool windowmove --sync "$id" 300 200
  sleep 0.5
  read -r x y < <(xdotool getwindowgeometry "$id" | sed -n 's/^ *Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  quit
  start
  [[ "$(geometry_of "$id")" == 640x500 ]] || fail "third window of $(geometry_of "$id")"
  local place
  place=$(xdotool getwindowgeometry "$id" | sed -n 's/^ *Position: \([0-9]*,[0-9]*\).*/\1/p')
  [[ "$place" == "$x,$y" ]] || fail "the window left at $x,$y came back at $place"
  quit
}

# A damaged file opens the window at the game's own size, and nothing is said of it.
case_damaged() {
  mkdir -p "$(dirname "$state_file")"
  printf 'size 1000\x00\xff\nmaximised' >"$state_file"
  start_window_manager
  start
  [[ "$(geometry_of "$id")" == "$own_size" ]] || fail "window of $(geometry_of "$id")"
  quit
  [[ ! -s "$work/said" ]] || fail "it said: $(cat "$work/said")"
  grep -qx "size ${own_size/x/ }" "$state_file" || fail "kept: $(cat "$state_file")"
}

# F11 from maximised and back returns to maximised; the state is kept; restored, the window
# takes the size it had before it was maximised.
case_maximised() {
  start_window_manager
  start
  local maximised
  "$MAXIMISE_WINDOW" "$id" on
  wait_until 5 wm_state_is maximised || fail "not maximised"
  sleep 0.5
  maximised=$(geometry_of "$id")
  [[ "$maximised" != "$own_size" ]] || fail "maximised at its own size"
  xdotool windowfocus --sync "$id"
  xdotool key F11
  wait_geometry 1920x1080
  wait_until 30 wm_state_is full || fail "F11 gave $(wm_state)"
  xdotool key F11
  wait_geometry "$maximised"
  wait_until 30 wm_state_is maximised || fail "leaving full screen gave $(wm_state)"
  quit
  grep -qx 'maximised yes' "$state_file" || fail "kept: $(cat "$state_file")"
  start
  wait_until 5 wm_state_is maximised || fail "not maximised again"
  wait_geometry "$maximised"
  "$MAXIMISE_WINDOW" "$id" off
  wait_geometry "$own_size"
  # Left full screen, it opens full screen, and F11 then gives the maximised window back.
  "$MAXIMISE_WINDOW" "$id" on
  wait_geometry "$maximised"
  xdotool windowfocus --sync "$id"
  xdotool key F11
  wait_geometry 1920x1080
  terminate
  grep -qx 'full-screen yes' "$state_file" || fail "kept: $(cat "$state_file")"
  start
  wait_geometry 1920x1080
  xdotool windowfocus --sync "$id"
  xdotool key F11
  wait_geometry "$maximised"
  wait_until 30 wm_state_is maximised || fail "leaving full screen gave $(wm_state)"
  quit
}

# position_of: prints "X Y", where the window's drawing area lies on the screen (xdotool adds
# the frame's offset once more to a framed window's place).
position_of() {
  xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    END { print x, y }'
}

# near X1 Y1 X2 Y2: within a pixel of each other.
near() {
  local dx=$(($1 - $3)) dy=$(($2 - $4))
  ((${dx#-} <= 1 && ${dy#-} <= 1))
}

# Quit and start again, through full screen and through maximised, five times: the window comes
# back where it was left each time.
case_no_creep() {
  start_window_manager
  start
  xdotool windowmove --sync "$id" 300 200
  sleep 0.5
  local x y cycle via now
  read -r x y < <(position_of)
  for cycle in 1 2 3 4 5; do
    via=full
    ((cycle % 2 == 1)) || via=maximised
    if [[ $via == full ]]; then
      xdotool windowfocus --sync "$id"
      xdotool key F11
      wait_geometry 1920x1080
    else
      "$MAXIMISE_WINDOW" "$id" on
      wait_until 5 wm_state_is maximised || fail "not maximised"
    fi
    sleep 0.5
    quit
    start
    wait_until 5 wm_state_is "$via" || fail "cycle $cycle: opened $(wm_state), not $via"
    if [[ $via == full ]]; then
      xdotool windowfocus --sync "$id"
      xdotool key F11
    else
      "$MAXIMISE_WINDOW" "$id" off
    fi
    wait_geometry "$own_size"
    sleep 0.5
    now=$(position_of)
    # shellcheck disable=SC2086
    near $now "$x" "$y" || fail "cycle $cycle through $via: left at $x $y, back at $now"
  done
  quit
}

# The frame's edges: prints "LEFT RIGHT TOP BOTTOM".
frame_edges() {
  xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/^[^=]*= //; s/,//g'
}

# A kept size larger than the desktop, or a place where the window would run off it: the window
# is made smaller and moved so that it lies on the desktop, frame and all.
case_oversize() {
  start_window_manager
  mkdir -p "$(dirname "$state_file")"
  local kept
  for kept in 'size 99999 99999' 'size 1000 700\nposition 1500 900'; do
    printf '%b\nmaximised no\nfull-screen no\n' "$kept" >"$state_file"
    start
    sleep 0.5
    local x y width height left right top bottom
    read -r x y < <(position_of)
    IFS=x read -r width height < <(geometry_of "$id")
    read -r left right top bottom < <(frame_edges)
    ((x - left >= 0 && y - top >= 0 && x + width + right <= 1920 &&
      y + height + bottom <= 1080)) ||
      fail "kept ${kept//\\n/, }: ${width}x$height at $x,$y, frame $left $right $top $bottom"
    quit
  done
}

# The compositor's screen: a plain background and no panel, so the window is easy to find.
background="32 48 64"
# libdecor's title bar (cairo plugin) on the window that has the focus.
title_colour="8 7 6"

# title_bar FILE: prints "X Y WIDTH HEIGHT" of the title bar: the box of the runs of its colour
# at least 61 pixels long (a pointer or a picture may have a few pixels of it). Fails when there
# is none.
title_bar() {
  local box
  box=$(/usr/bin/convert "$1" -fill white -opaque "rgb(${title_colour// /,})" -fill black \
    +opaque white -morphology Erode Rectangle:61x1 -format "%@" info:)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] > 0)) || return 1
  # Erosion took 30 pixels off each end.
  echo "$((BASH_REMATCH[3] - 30)) ${BASH_REMATCH[4]} $((BASH_REMATCH[1] + 60)) ${BASH_REMATCH[2]}"
}

# A title bar as wide as the game's picture, with the picture right below it: sets left and top
# (the picture's corner on the screen). Leaves $work/screen.png.
framed_window_shows() {
  local bar
  shot root "$work/screen.png"
  bar=$(title_bar "$work/screen.png") || return 1
  read -r left top bar_width bar_height <<<"$bar"
  ((bar_width == ${own_size%x*} && bar_height >= 20 && bar_height <= 60)) || return 1
  top=$((top + bar_height))
  ! colour_near "$(pixel "$work/screen.png" $((left + 10)) $((top + 10)))" "$background" 4
}

# Full screen: no title bar anywhere, and the game's picture (no background) in the middle of
# the compositor's output. Leaves $work/screen.png.
full_screen_shows() {
  shot root "$work/screen.png"
  ! title_bar "$work/screen.png" >/dev/null || return 1
  ! colour_near "$(pixel "$work/screen.png" 600 480)" "$background" 4 &&
    ! colour_near "$(pixel "$work/screen.png" 40 480)" "$background" 4
}

# fail_showing MESSAGE: fails, keeping the compositor's last screen, what the game said (its
# Wayland messages) and the compositor's log for a look.
fail_showing() {
  cp "$work/screen.png" "$SCREENSHOT_DIR/$GAME-wayland-failed.png" 2>/dev/null || true
  cp "$work/said" "$SCREENSHOT_DIR/$GAME-wayland-failed.said" 2>/dev/null || true
  cp "$work/weston.log" "$SCREENSHOT_DIR/$GAME-wayland-failed.weston.log" 2>/dev/null || true
  fail "$1"
}

# The game's first screen has changed after a click on its first button.
click_played() {
  shot root "$work/played.png"
  if [[ $GAME == zinko ]]; then # Zinko-Memory: a band where the menu is black
    colour_near "$(pixel "$work/played.png" $((left + 780)) $((top + 150)))" "144 152 255" 4
  else # a game of two: seat 1's score box is shaded
    local before after
    before=$(pixel "$work/screen.png" $((left + 640)) $((top + 588)))
    after=$(pixel "$work/played.png" $((left + 640)) $((top + 588)))
    read -r r1 g1 b1 <<<"$before"
    read -r r2 g2 b2 <<<"$after"
    (((r2 + g2 + b2) * 10 < (r1 + g1 + b1) * 8))
  fi
}

# The compositor's output: 1200 x 960 at the X screen's corner.
output_width=1200

# Starts weston (shown in an X server of the test's own, a plain background, no panel).
wayland_compositor() {
  mkdir -p "$work/config"
  printf '[shell]\nbackground-color=0xff203040\npanel-position=none\n' >"$work/config/weston.ini"
  export XDG_CONFIG_HOME="$work/config"
  own_compositor "$work" || fail "no Wayland compositor"
  unset XDG_CONFIG_HOME
  mkdir -p "$SCREENSHOT_DIR"
}

# Starts the game under the compositor; what it says (and its Wayland messages) goes to
# $work/said.
wayland_game() {
  (cd / && exec env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DEBUG=client "$work/$GAME" \
    2>"$work/said") &
  pid=$!
}

# The game's first screen, as its own pixels place it (left and top being the picture's corner
# on the screen), not black where the game shows colour: zinko's upper menu band, velmir's
# floor at the middle of the table.
first_screen_in() {
  local colour
  colour=$(pixel "$1" $((left + $2)) $((top + $3)))
  if [[ $GAME == zinko ]]; then
    colour_near "$colour" "144 152 255" 4
  else
    read -r r g b <<<"$colour"
    ((r + g + b > 60))
  fi
}

# framed_first_screen_shows: a framed window with the game's first screen drawn in it.
framed_first_screen_shows() {
  framed_window_shows || return 1
  if [[ $GAME == zinko ]]; then first_screen_in "$work/screen.png" 512 60; else
    first_screen_in "$work/screen.png" 400 300; fi
}

# Maximised: a title bar across the whole output at its top, the game's picture below it.
# Leaves $work/screen.png.
maximised_shows() {
  local bar
  shot root "$work/screen.png"
  bar=$(title_bar "$work/screen.png") || return 1
  read -r left top bar_width bar_height <<<"$bar"
  # At the output's left edge the erosion takes nothing off: the bar's left end reads as beyond it.
  ((left <= 0 && left + bar_width == output_width && top == 0)) || return 1
  ((bar_height >= 20 && bar_height <= 60)) || return 1
  ! colour_near "$(pixel "$work/screen.png" 600 480)" "$background" 4
}

# shows_or_ended CHECK: the check holds, or the game has ended (for the caller to say why).
shows_or_ended() { ! kill -0 "$pid" 2>/dev/null || "$1"; }

# The game is still running, and said nothing (no protocol error, no lost display).
still_running_quietly() {
  kill -0 "$pid" 2>/dev/null || fail_showing "it ended: $(grep -v '^\[' "$work/said" | tail -n 3)"
  ! grep -q '^[^[]' "$work/said" || fail_showing "it said: $(grep -v '^\[' "$work/said" | head -n 3)"
}

# Under Wayland (weston shown in an X server of the test's own) the window has libdecor's frame,
# the game's first screen drawn in it at its first map, and says the desktop entry's id as its
# app id; a click plays, F11 toggles full screen, and SIGTERM ends it with status 143, zinko's
# record kept, the window's size kept without a place.
case_wayland() {
  local inode=""
  wayland_compositor
  if [[ $GAME == zinko ]]; then
    printf '\x7b\x00\x00\x00' >"$work/pnt" # a record of 123
    inode=$(stat -c %i "$work/pnt")
  fi
  wayland_game
  wait_until 20 framed_first_screen_shows ||
    fail_showing "no framed window with the game's first screen in the compositor's screen"
  cp "$work/screen.png" "$SCREENSHOT_DIR/$GAME-wayland.png"
  grep -q "xdg_toplevel@[0-9]*\.set_app_id(\"$app_id\")" "$work/said" ||
    fail "no app id $app_id: $(grep -o 'set_app_id([^)]*)' "$work/said" | head -n 1)"
  # The first screen settles (velmir's cards glide onto their arc) before it is clicked.
  sleep 1.5
  shot root "$work/screen.png"
  local x=$((left + 400)) y=$((top + 470)) # 2Pl
  if [[ $GAME == zinko ]]; then y=$((top + 190)); fi # Zinko-Memory
  # From outside the compositor's window (1200 x 960 in a 1280 x 1024 screen) into it: weston
  # follows the pointer from the moment it enters.
  xdotool mousemove 1270 1010 sleep 0.3 mousemove "$x" "$y" sleep 0.3 click 1
  wait_until 8 click_played || fail_showing "the click played nothing"
  # F11: the whole output, no frame, the game's picture scaled into it; F11 again: the framed
  # window as it was.
  xdotool key F11
  wait_until 10 full_screen_shows || fail_showing "F11 gave no full screen"
  sleep 1
  full_screen_shows || fail_showing "full screen went again by itself"
  grep -q 'set_fullscreen(' "$work/said" || fail "no full screen asked of the compositor"
  xdotool key F11
  wait_until 10 framed_window_shows || fail_showing "F11 again gave no framed window"
  grep -q 'unset_fullscreen(' "$work/said" || fail "full screen was not left"
  terminate
  [[ -z "$inode" ]] || {
    [[ "$(od -An -tx1 "$work/pnt" | tr -d ' ')" == 7b000000 ]] || fail "the record was not kept"
    [[ "$(stat -c %i "$work/pnt")" != "$inode" ]] || fail "the record was not written at the end"
  }
  grep -qx "size ${own_size/x/ }" "$state_file" || fail "kept: $(cat "$state_file")"
  ! grep -q '^position' "$state_file" || fail "a place kept where Wayland tells none"
}

# ring_at X Y SCALE: zinko's ring (its white) in the strip left of the upper band's text, the
# game's picture at (X, Y) on the compositor's screen and SCALE times its size. Leaves
# $work/screen.png.
ring_at() {
  shot root "$work/screen.png"
  local box
  box=$(awk -v x="$1" -v y="$2" -v s="$3" \
    'BEGIN { printf "%d %d %d %d", x + 100 * s, y + 104 * s, 20 * s + 1, 12 * s + 1 }')
  # shellcheck disable=SC2086
  has_colour "$work/screen.png" $box "255 255 255"
}

# The output's corner: the compositor's background while the framed window is in the middle,
# the game's bars at full screen. (The ring's white lines would read as a title bar, so these
# look for none.) Leave $work/screen.png.
corner_is_background() {
  shot root "$work/screen.png"
  colour_near "$(pixel "$work/screen.png" 10 10)" "$background" 4
}
covers_output() {
  ! corner_is_background && ! colour_near "$(pixel "$work/screen.png" 600 480)" "$background" 4
}

no_ring_at() { ! ring_at "$1" "$2" 1; }

# Under Wayland no window's place is told, so a window that changes around a still pointer looks
# to the game like a pointer that moved. The ring stays while zinko's window goes full screen
# around the resting pointer (F11) and back, and goes once the player moves the mouse.
case_wayland_ring() {
  [[ $GAME == zinko ]] || fail "the ring's place is zinko's"
  wayland_compositor
  wayland_game
  wait_until 20 framed_first_screen_shows ||
    fail_showing "no framed window with the game's first screen in the compositor's screen"
  ((left + 1024 < 1180 && top + 768 < 940)) || fail_showing "the window covers the output's corner"
  # From outside the compositor's window into its corner, beside the game's window: weston
  # follows the pointer from the moment it enters.
  xdotool mousemove 1270 1010 sleep 0.3 mousemove 1190 950 sleep 0.5 key Down
  wait_until 5 ring_at "$left" "$top" 1 || fail_showing "Down showed no ring"
  xdotool key F11
  wait_until 10 covers_output || fail_showing "F11 gave no full screen"
  # The output is 1200 x 960: the picture 1.171875 times its size, 30 pixels below its top. The
  # window now lies under the resting pointer.
  sleep 1
  ring_at 0 30 1.171875 || fail_showing "F11 hid the ring"
  xdotool key F11
  wait_until 10 corner_is_background || fail_showing "F11 again gave no framed window"
  sleep 1
  # The window goes back where it was.
  ring_at "$left" "$top" 1 || fail_showing "leaving full screen hid the ring"
  # The player moves the mouse over the game: the ring goes.
  xdotool mousemove $((left + 600)) $((top + 700)) sleep 0.2 mousemove $((left + 610)) $((top + 700))
  wait_until 5 no_ring_at "$left" "$top" || fail_showing "the mouse moved, the ring stayed"
  still_running_quietly
  terminate
}

# Under Wayland, a window left maximised, full screen, or full screen from maximised opens so
# again (the compositor's configure answered without a protocol error) and keeps its state.
case_wayland_kept() {
  wayland_compositor
  mkdir -p "$(dirname "$state_file")"
  local kept
  for kept in maximised full full-from-maximised; do
    case $kept in
      maximised) printf 'size 700 500\nmaximised yes\nfull-screen no\n' ;;
      full) printf 'size 700 500\nmaximised no\nfull-screen yes\n' ;;
      full-from-maximised) printf 'size 700 500\nmaximised yes\nfull-screen yes\n' ;;
    esac >"$state_file"
    cp "$state_file" "$work/written"
    wayland_game
    local shows=full_screen_shows
    [[ $kept != maximised ]] || shows=maximised_shows
    wait_until 20 shows_or_ended "$shows" || fail_showing "left $kept, it did not open so"
    sleep 1
    still_running_quietly
    $shows || fail_showing "left $kept, it opened so but did not stay"
    terminate
    cmp -s "$state_file" "$work/written" || fail "left $kept, kept: $(cat "$state_file")"
  done
}

case "${1:-}" in
  identity | kept_size | damaged | maximised | no_creep | oversize | wayland | wayland_kept | \
    wayland_ring)
    "case_$1"
    ;;
  *)
    fail "usage: window_e2e.sh identity|kept_size|damaged|maximised|no_creep|oversize|wayland|wayland_kept|wayland_ring"
    ;;
esac
