# The real velmir program in a real X window, driven with xdotool.
# usage (inside an X server of its own: tests/e2e/isolated.sh): bash velmir_e2e.sh window|play|
#   keys|fast_keys|help|escape|exit|close|
#   close_in_game|signal_int|signal_term|signal_hup|nodisplay|expose|resize|renderers|scaled|
#   asleep_between_cards
# Needs VELMIR (the program), E2E_LIB, SEND_CLOSE and SCREENSHOT_DIR in the environment.
source "$E2E_LIB"

shots=$(mktemp -d)
# The window as the last run left it is kept in a folder of the test's own.
export XDG_STATE_HOME="$shots/state"
trap 'rm -rf "$shots"; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null || true' EXIT

fail() {
  echo "velmir e2e: $*" >&2
  exit 1
}

# Starts the program and waits until its start screen shows and has settled.
start() {
  "$VELMIR" &
  pid=$!
  id=$(find_window velmir "$pid")
  # Keys go to the window under the pointer when there is no window manager.
  xdotool mousemove --window "$id" 700 40
  wait_until 60 lit_at "$shots/first.png" 640 588 || fail "no start screen drawn"
  sleep 1.5
}

# lit_at FILE X Y: takes a screenshot; whether that pixel is not black (a frame was drawn).
lit_at() {
  shot "$id" "$1"
  (($(brightness "$1" "$2" "$3") > 0))
}

# changed_at BEFORE AFTER X Y: takes AFTER; whether a channel of that pixel moved more than 40
# from BEFORE (a card landed there).
changed_at() {
  shot "$id" "$2"
  (($(difference "$1" "$2" "$3" "$4") > 40))
}

# picture_still: whether two screenshots a second apart are the same.
picture_still() {
  shot "$id" "$shots/still1.png"
  sleep 1
  shot "$id" "$shots/still2.png"
  cmp -s <(/usr/bin/convert "$shots/still1.png" rgb:-) <(/usr/bin/convert "$shots/still2.png" rgb:-)
}

# box_darkened START FILE: takes FILE; whether seat 1's score box shades the screen (a game
# screen shows) against the start screen's brightness START there.
box_darkened() {
  shot "$id" "$2"
  local box
  box=$(brightness "$2" 640 588)
  ((box * 10 < $1 * 8))
}

# Sum of the three channels of one pixel of a screenshot.
brightness() {
  local r g b
  read -r r g b < <(pixel "$1" "$2" "$3")
  echo $((r + g + b))
}

# Largest difference of one channel between the same pixel of two screenshots.
difference() {
  local r1 g1 b1 r2 g2 b2 d m=0
  read -r r1 g1 b1 < <(pixel "$1" "$3" "$4")
  read -r r2 g2 b2 < <(pixel "$2" "$3" "$4")
  for d in $((r1 - r2)) $((g1 - g2)) $((b1 - b2)); do
    d=${d#-}
    ((d > m)) && m=$d
  done
  echo "$m"
}

# wait_exit runs in this shell, not in a command substitution, so that it can reap the program.
expect_exit_zero() {
  wait_exit "$pid" "$E2E_EXIT_WAIT" >"$shots/status" || fail "the program did not end"
  pid=""
  local status
  status=$(cat "$shots/status")
  [[ "$status" == 0 ]] || fail "exit status $status, not 0"
}

expect_running() {
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $1"
}

case_window() {
  start
  local name geometry
  name=$(xdotool getwindowname "$id")
  [[ "$name" == "Velmir" ]] || fail "window title '$name'"
  geometry=$(xdotool getwindowgeometry "$id" | sed -n 's/^ *Geometry: //p')
  [[ "$geometry" == "800x600" ]] || fail "window size '$geometry'"
  mkdir -p "$SCREENSHOT_DIR"
  shot "$id" "$SCREENSHOT_DIR/velmir-e2e-start.png"
  xdotool key Escape
  expect_exit_zero
}

# A two-player game started and played by clicks; Escape goes back to the start screen, whose
# "Exit" then ends the program.
case_play() {
  start
  shot "$id" "$shots/start.png"
  # The shaded score box of seat 1 shows only on the game screens.
  local box_start box_game
  box_start=$(brightness "$shots/start.png" 640 588)

  click "$id" 400 470 # "2Pl"
  wait_until 30 box_darkened "$box_start" "$shots/dealt.png" ||
    fail "no score box after 2Pl ($(brightness "$shots/dealt.png" 640 588) vs $box_start)"
  sleep 2 # the hands glide in

  shot "$id" "$shots/dealt.png"
  click "$id" 85 500 # seat 1 plays its first card (face value 0); it glides onto the table
  wait_until 30 changed_at "$shots/dealt.png" "$shots/seat1.png" 265 350 ||
    fail "seat 1's card did not reach the table"
  sleep 1 # at rest

  shot "$id" "$shots/seat1.png"
  click "$id" 175 100 # seat 2 answers with its second card (face value 1)
  wait_until 30 changed_at "$shots/seat1.png" "$shots/seat2.png" 265 250 ||
    fail "seat 2's card did not reach the table"
  sleep 1
  shot "$id" "$shots/seat2.png"
  mkdir -p "$SCREENSHOT_DIR"
  cp "$shots/seat2.png" "$SCREENSHOT_DIR/velmir-e2e-game.png"

  xdotool key Escape
  sleep 0.5
  expect_running "Escape during a game"
  shot "$id" "$shots/back.png"
  local box_back
  box_back=$(brightness "$shots/back.png" 640 588)
  ((box_back * 10 > box_start * 9)) || fail "still a score box after Escape ($box_back)"

  click "$id" 400 555 # "Exit"
  expect_exit_zero
}

case_escape() {
  start
  xdotool key Escape
  expect_exit_zero
}

case_exit() {
  start
  click "$id" 400 555
  expect_exit_zero
}

# A two-player game begun with a click on "2Pl", the pointer left there, between two hand cards
# whose boxes overlap: once the deal has settled the table sleeps, its main thread woken a few
# times in two seconds, not at every frame.
case_asleep_between_cards() {
  start
  shot "$id" "$shots/start.png"
  local box_start
  box_start=$(brightness "$shots/start.png" 640 588)
  click "$id" 400 470 # "2Pl"
  wait_until 30 box_darkened "$box_start" "$shots/game.png" || fail "no game screen after 2Pl"
  sleep 3 # the deal settles
  local before after
  before=$(awk '/^voluntary_ctxt_switches/ { print $2 }' /proc/"$pid"/task/"$pid"/status)
  sleep 2
  after=$(awk '/^voluntary_ctxt_switches/ { print $2 }' /proc/"$pid"/task/"$pid"/status)
  echo "between two cards: $((after - before)) wake-ups in 2 s" >&2
  ((after - before < 30)) || fail "the still table did not sleep: $((after - before)) wake-ups in 2 s"
  xdotool key Escape
  sleep 0.5
  xdotool key Escape
  expect_exit_zero
}

case_close() {
  start
  "$SEND_CLOSE" "$id" || fail "could not send the close request"
  expect_exit_zero
}

# A still game screen is not drawn again, yet comes back whole when the window is mapped again.
case_expose() {
  start
  click "$id" 400 470
  xdotool mousemove --window "$id" 600 300
  # The cards glide into their places, in more time on a loaded machine.
  wait_until 60 picture_still || fail "the game screen did not come to rest"
  expect_picture_back "$id" "$shots" || fail "the game screen did not come back"
  expect_running "after the window was mapped again"
}

# Full screen on F11 (1920 x 1080): the picture is scaled 1.8 times to fit its height, with bars
# of 240 pixels at the sides, and clicks land where they do at 800 x 600. At 640 x 480 the
# picture is scaled 0.8 times without bars.
case_resize() {
  start_window_manager
  start
  xdotool windowfocus --sync "$id"
  xdotool key F11
  sleep 1.5
  [[ "$(geometry_of "$id")" == 1920x1080 ]] || fail "F11 gave a window of $(geometry_of "$id")"
  shot "$id" "$shots/start.png"
  (($(brightness "$shots/start.png" 100 540) == 0)) || fail "no bar left of the picture"
  (($(brightness "$shots/start.png" 1820 540) == 0)) || fail "no bar right of the picture"
  (($(brightness "$shots/start.png" 960 540) > 0)) || fail "no picture in the middle"
  local box_start box_game
  box_start=$(brightness "$shots/start.png" 1392 1058)
  click "$id" 960 846 # "2Pl" at (400, 470) of the game's own pixels
  sleep 0.5
  shot "$id" "$shots/dealt.png"
  mkdir -p "$SCREENSHOT_DIR"
  cp "$shots/dealt.png" "$SCREENSHOT_DIR/velmir-1920x1080.png"
  box_game=$(brightness "$shots/dealt.png" 1392 1058)
  ((box_game * 10 < box_start * 8)) || fail "the click on 2Pl missed ($box_game vs $box_start)"
  xdotool key Escape
  xdotool key F11
  sleep 1.5
  [[ "$(geometry_of "$id")" == 800x600 ]] || fail "F11 again gave $(geometry_of "$id")"
  xdotool windowsize --sync "$id" 640 480
  sleep 1
  click "$id" 320 444 # "Exit" at (400, 555)
  expect_exit_zero
  kill "$wm"
}

# Every renderer draws the start screen full screen at 1920 x 1080 (scaled 1.8 times, bars of
# 240 pixels at the sides) as OpenGL does. Compared are the bars and the still part around the
# three buttons (the big card above them turns as time goes): at most 3% of its pixels may have
# a channel more than 5% apart (the software renderer does not smooth scaled pictures, so their
# edges differ), and none of the bars'.
case_renderers() {
  start_window_manager
  local driver crop limit differing
  for driver in opengl opengles2 software; do
    export SDL_RENDER_DRIVER=$driver
    start
    unset SDL_RENDER_DRIVER
    xdotool windowfocus --sync "$id"
    xdotool key F11
    sleep 2
    [[ "$(geometry_of "$id")" == 1920x1080 ]] || fail "$driver: F11 gave $(geometry_of "$id")"
    shot "$id" "$shots/$driver.png"
    xdotool key F11
    sleep 1
    xdotool key Escape
    expect_exit_zero
  done
  for driver in opengles2 software; do
    # The buttons, (250, 360) to (550, 600) of the game's own pixels; then both bars.
    for crop in 540x432+690+648 240x1080+0+0 240x1080+1680+0; do
      /usr/bin/convert "$shots/opengl.png" -crop "$crop" +repage "$shots/want.png"
      /usr/bin/convert "$shots/$driver.png" -crop "$crop" +repage "$shots/got.png"
      differing=$(/usr/bin/compare -metric AE -fuzz 5% "$shots/want.png" "$shots/got.png" \
        null: 2>&1 || true)
      limit=0
      [[ $crop == 540x432+690+648 ]] && limit=$((540 * 432 * 3 / 100))
      echo "$driver, $crop: $differing pixels differ from OpenGL's"
      ((differing <= limit)) || fail "$driver, $crop: $differing pixels differ from OpenGL's"
    done
  done
  kill "$wm"
}

# shot_at_size W H POINTER FILE: the window made W x H with the pointer at (POINTER, POINTER)
# inside it, then its screenshot in FILE and, for the README, in the screenshots folder.
shot_at_size() {
  xdotool windowsize --sync "$id" "$1" "$2"
  xdotool mousemove --window "$id" "$3" "$3"
  sleep 1
  [[ "$(geometry_of "$id")" == "$1x$2" ]] || fail "the window is $(geometry_of "$id")"
  shot "$id" "$4"
  cp "$4" "$SCREENSHOT_DIR/velmir-$1x$2.png"
}

# rows_kept GAME SMALL: whether every lit pixel of seat 1's score text in the frame at 800 x 600
# (48 x 16 from (681, 574)) still shows where it falls in the window at three quarters: at a
# third of the way from the box's ground to the text's light or brighter.
rows_kept() {
  /usr/bin/convert "$1" -crop 48x16+681+574 +repage -depth 8 txt:- >"$shots/text-game.txt"
  /usr/bin/convert "$2" -crop 40x14+510+430 +repage -depth 8 txt:- >"$shots/text-small.txt"
  awk -F'[(),]' '
    FNR == 1 { file++; next }
    file == 1 { game[$1, $2 + 0] = $3 }
    file == 2 { small[$1, $2 + 0] = $3 }
    END {
      for (key in game) {
        if (game[key] > 170) { ink += game[key]; lit++ }
        else if (game[key] < 150) { ground += game[key]; dark++ }
      }
      if (lit < 20 || dark == 0) { print "no text at 800 x 600"; exit 1 }
      threshold = ground / dark + (ink / lit - ground / dark) / 3
      for (key in game) {
        if (game[key] <= 170) continue
        split(key, at, SUBSEP)
        x = at[1] + 681; y = at[2] + 574
        wx = int((x + 0.5) * 0.75) - 510
        first = int(y * 0.75) - 430; last = int((y + 1) * 0.75 + 0.999) - 1 - 430
        best = 0
        for (wy = first; wy <= last; wy++) if (small[wx, wy] > best) best = small[wx, wy]
        if (best <= threshold) { gone++; rows[y] = 1 }
      }
      for (y in rows) print "row " y " of the text lost pixels"
      print lit " lit pixels, " gone + 0 " gone"
      exit gone > 0
    }' "$shots/text-game.txt" "$shots/text-small.txt"
}

# sharp FILE: whether seat 1's score text at 2.4 times (around (1625, 1375), 130 x 40) has sharp
# edges: few of its pixels lie between the box's ground and the text's light.
sharp() {
  /usr/bin/convert "$1" -crop 130x40+1625+1375 +repage -depth 8 txt:- |
    awk -F'[(),]' '
      NR > 1 { v[NR] = $3; if (NR == 2 || $3 < low) low = $3; if ($3 > high) high = $3 }
      END {
        for (i in v) {
          n++
          if (v[i] > low + (high - low) / 4 && v[i] < high - (high - low) / 4) between++
        }
        printf "%d of %d pixels between %d and %d\n", between, n, low, high
        exit !(high - low > 80 && between * 100 < n * 2)
      }'
}

# Smaller than the game (600 x 450, three quarters) the frame is smoothed down: every lit pixel
# of the score text at 800 x 600 still shows, and clicks land as at 800 x 600. Larger (1920 x
# 1440, 2.4 times) it is drawn at the window's own resolution: the text's edges stay sharp.
case_scaled() {
  start
  click "$id" 400 470 # "2Pl"
  sleep 0.5
  click "$id" 355 500 # seat 1 plays its fourth card (face value 3): its box reads 3/0
  xdotool mousemove --window "$id" 300 300
  sleep 1.8
  shot "$id" "$shots/game.png"
  mkdir -p "$SCREENSHOT_DIR"

  xdotool windowmove --sync "$id" 0 0 # all of it on the screen, for the screenshot
  shot_at_size 1920 1440 720 "$shots/big.png"
  sharp "$shots/big.png" || fail "the score text is blurred at 1920 x 1440"

  shot_at_size 600 450 225 "$shots/small.png"
  rows_kept "$shots/game.png" "$shots/small.png" || fail "the score text lost rows at 600 x 450"

  xdotool key Escape
  sleep 0.5
  click "$id" 300 416 # "Exit" at (400, 555)
  expect_exit_zero
}

# Starts a two-player game and checks that the game screen shows (seat 1's score box).
start_game() {
  shot "$id" "$shots/start.png"
  box_start=$(brightness "$shots/start.png" 640 588)
  click "$id" 400 470 # "2Pl"
  wait_until 30 box_darkened "$box_start" "$shots/dealt.png" ||
    fail "no game screen after 2Pl ($(brightness "$shots/dealt.png" 640 588) vs $box_start)"
}

# Ends the program with a signal and checks it ended, as killed by it. How fast is bench/run's.
expect_stopped_by() {
  local signal=$1 number
  number=$(signal_number "$signal")
  stop_program "$pid" "$signal" || fail "SIG$signal did not end the program"
  pid=""
  [[ "$stopped_status" == $((128 + number)) ]] ||
    fail "SIG$signal: exit status $stopped_status, not $((128 + number))"
}

# A close request during a game is an Escape: back to the start screen, still running.
case_close_in_game() {
  set -m # a program started in the background keeps SIGINT
  start
  start_game
  "$SEND_CLOSE" "$id" || fail "could not send the close request"
  sleep 0.5
  expect_running "a close request during a game"
  shot "$id" "$shots/back.png"
  local box_back
  box_back=$(brightness "$shots/back.png" 640 588)
  ((box_back * 10 > box_start * 9)) || fail "still the game screen after a close request"
  expect_stopped_by TERM
}

# A stop signal during a game ends the program, not just the game.
case_signal() {
  set -m
  start
  start_game
  expect_stopped_by "$1"
}

# The focus ring's light colour, and where its left side crosses the middle row of a place: a
# strip just left of it. The ring lies under the labels, so on a button it shows through the
# swaying highlight behind the label, a little darker in blue.
ring="225 225 255"
ring_under_highlight="225 225 239"
ring_left_of() { # FILE X Y: the ring's colour in the strip 20 pixels wide left of (X, Y)
  has_colour "$1" $(($2 - 20)) $(($3 - 5)) 20 10 "$ring" ||
    has_colour "$1" $(($2 - 20)) $(($3 - 5)) 20 10 "$ring_under_highlight"
}

# A one-player game started and a card played with keys alone: no click, and the pointer stays
# where start put it (moving it would hide the focus). The first key on a screen only shows the
# focus on its first place; Enter presses there.
case_keys() {
  start
  shot "$id" "$shots/start.png"
  box_start=$(brightness "$shots/start.png" 640 588)
  ! ring_left_of "$shots/start.png" 372 385 || fail "a focus ring before any key"

  xdotool key Down # shows the focus on 1Pl, moves nothing
  sleep 0.5
  shot "$id" "$shots/shown.png"
  ring_left_of "$shots/shown.png" 372 385 || fail "no focus ring around 1Pl after Down"
  ! ring_left_of "$shots/shown.png" 372 470 || fail "the first Down moved the focus to 2Pl"

  xdotool key Return # presses 1Pl
  wait_until 30 box_darkened "$box_start" "$shots/dealt.png" ||
    fail "no game screen after Return ($(brightness "$shots/dealt.png" 640 588) vs $box_start)"
  sleep 3 # the hands glide in
  shot "$id" "$shots/dealt.png"
  ! ring_left_of "$shots/dealt.png" 40 500 || fail "the focus shows on a new screen unasked"

  xdotool key Right # shows the focus on seat 1's first card, plays nothing
  sleep 0.5
  shot "$id" "$shots/focus.png"
  ring_left_of "$shots/focus.png" 40 500 || fail "no focus ring around seat 1's first card"
  (($(difference "$shots/dealt.png" "$shots/focus.png" 265 350) <= 10)) ||
    fail "the first Right played a card"

  xdotool key Return # plays that card (face value 0); the computer answers at once
  wait_until 30 changed_at "$shots/focus.png" "$shots/played.png" 265 350 ||
    fail "seat 1's card did not reach the table"
  sleep 1.8 # both glide onto the table
  shot "$id" "$shots/played.png"
  (($(difference "$shots/focus.png" "$shots/played.png" 265 250) > 40)) ||
    fail "the computer did not answer: not a one-player game"
  # The hand moves up by one: the next card (face value 1, another colour) is first now.
  (($(difference "$shots/focus.png" "$shots/played.png" 60 470) > 40)) ||
    fail "the first card of the hand is still there"

  xdotool key Escape
  sleep 0.5
  expect_running "Escape during a game"
  xdotool key Escape
  expect_exit_zero
}

# Keys typed faster than frames across a change of screen, in a real window: the key after the
# one that changed the screen acts on the new screen (its first key there only shows the focus).
case_fast_keys() {
  start
  xdotool key Down # shows the focus on 1Pl
  sleep 0.5
  shot "$id" "$shots/start.png"
  box_start=$(brightness "$shots/start.png" 640 588)
  xdotool key --delay 12 Return Right
  wait_until 30 box_darkened "$box_start" "$shots/dealt.png" || fail "no game screen after Return"
  sleep 3 # the hands glide in
  shot "$id" "$shots/dealt.png"
  ring_left_of "$shots/dealt.png" 40 500 || fail "the Right typed after Return was lost"

  xdotool key --delay 12 Escape Down
  sleep 1
  shot "$id" "$shots/back.png"
  ring_left_of "$shots/back.png" 372 385 || fail "the Down typed after Escape was lost"
  ! ring_left_of "$shots/back.png" 372 470 || fail "the Down moved the focus on a new screen"
  xdotool key Escape
  expect_exit_zero
}

# Help over the start screen, closed each way in turn. Escape and a click on "Exit" close only
# the help: the program goes on, and a later Escape still ends it.
case_help() {
  start
  xdotool mousemove --window "$id" 400 555 # over "Exit", for the click that closes help
  sleep 0.5
  local closer
  for closer in Escape F1 click; do
    # Probes below the panel, clear of the swaying emblem, the buttons and the pointer.
    help_round "$id" "$shots" "$closer" "130 130 150" "0 0 60" "30 570" "200 560" "600 560" \
      "770 570" || fail "help closed with $closer"
    if [[ $closer == Escape ]]; then
      mkdir -p "$SCREENSHOT_DIR"
      cp "$shots/help.png" "$SCREENSHOT_DIR/velmir-help.png"
    fi
    sleep 0.5
    expect_running "$closer closing help reached the start screen"
  done
  xdotool key Escape
  expect_exit_zero
}

# Without a display the program says so in one line and ends by itself.
case_nodisplay() {
  expect_no_display "$VELMIR" "$shots" || fail "not the one line and the end it should be"
}

case "${1:-}" in
  window | play | keys | fast_keys | help | escape | exit | close | close_in_game | nodisplay | expose | resize | renderers | scaled | asleep_between_cards)
    "case_$1"
    ;;
  signal_int | signal_term | signal_hup)
    name=${1#signal_}
    case_signal "${name^^}"
    ;;
  *) fail "unknown case '${1:-}'" ;;
esac
