#!/usr/bin/env bash
# The real zinko program in a real X window, driven with xdotool.
# usage (inside an X server of its own: tests/e2e/isolated.sh): bash zinko_e2e.sh window|memory|speed|keys|help|deals|
#   points_asleep|points_asleep_late|points_asleep_after_help|quick_keys|
#   ring_stays|expose|resize|scaled|
#   signal_int|signal_term|signal_hup|nodisplay|full_disk
#   or (with an X server of its own): bash zinko_e2e.sh display_lost_menu|display_lost_speed|
#   display_lost_memory|display_lost_wayland|display_lost_logout
# Needs ZINKO (the program), E2E_LIB, SEND_CLOSE and SCREENSHOT_DIR in the environment.
# shellcheck source=tests/e2e/lib.sh
source "$E2E_LIB"

# The program runs from a copy beside its pictures, so that its record file lands there.
work=$(mktemp -d)
# The window as the last run left it is kept in a folder of the test's own.
export XDG_STATE_HOME="$work/state"
trap 'rm -rf "$work"; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
  [[ -n "${own_compositor:-}" ]] && kill "$own_compositor" 2>/dev/null || true
  [[ -n "${own_server:-}" ]] && kill "$own_server" 2>/dev/null || true' EXIT
cp "$ZINKO" "$(dirname "$ZINKO")/c.png" "$(dirname "$ZINKO")/d.png" "$work/"

fail() {
  echo "zinko e2e: $*" >&2
  exit 1
}

# What the program runs under, if anything (the late wakes of a loaded machine).
launcher=()

start() {
  # What it says goes to the test's own standard error as well as to a file.
  (cd / && exec "${launcher[@]}" "$work/zinko" 2> >(tee "$work/said" >&2)) &
  pid=$!
  id=$(find_window zinko "$pid")
  # Keys go to the window under the pointer when there is no window manager.
  xdotool mousemove --window "$id" 512 40
  sleep 0.5
}

# is_colour R G B WANTED_R WANTED_G WANTED_B: within a few levels on every channel.
is_colour() {
  local d
  for d in $(($1 - $4)) $(($2 - $5)) $(($3 - $6)); do
    d=${d#-}
    ((d <= 4)) || return 1
  done
}

# Whether the window shows what it showed at the previous call (the first call never does).
still_since_last_shot() {
  shot "$id" "$work/now.png"
  /usr/bin/convert "$work/now.png" rgb:"$work/now.rgb"
  cmp -s "$work/now.rgb" "$work/last.rgb" && return 0
  mv "$work/now.rgb" "$work/last.rgb"
  return 1
}

# Which screen shows, from two probes that only the bands reach: a click zone of the menu but
# a band in both modes, and a band of the menu and of Zinko-Memory but the card row of
# Zinko-Speed.
screen_now() {
  shot "$id" "$work/now.png"
  local top right
  top=$(pixel "$work/now.png" 780 150)
  right=$(pixel "$work/now.png" 900 300)
  # shellcheck disable=SC2086
  if is_colour $top 0 0 0 && is_colour $right 144 152 255; then
    echo menu
  elif is_colour $top 144 152 255 && is_colour $right 144 152 255; then
    echo memory
  elif is_colour $top 144 152 255 && is_colour $right 0 0 0; then
    echo speed
  else
    echo "unknown ($top / $right)"
  fi
}

# wait_screen NAME: waits for the screen to show, up to 30 s (a machine busy with builds may
# take long over a screenshot).
wait_screen() {
  local now deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    now=$(screen_now)
    [[ "$now" == "$1" ]] && return 0
    sleep 0.2
  done
  fail "expected the $1 screen, found $now"
}

# The menu's focus ring is white; its upper side runs just above a band's click zone: the
# Zinko-Memory zone from y 112, the Zinko-Speed zone from y 486.
ring_above() { # FILE Y: the ring's colour in a strip left of the band's text, around Y - 2
  has_colour "$1" 100 $(($2 - 8)) 20 12 "255 255 255"
}

# Zinko-Speed's cards: the top pair at y 300 and the four offered at y 600, 120 pixels wide. A
# card is there when a point inside its corner is not the black of the strip behind it.
top_pair=("400 300" "600 300")
offers=("200 600" "400 600" "600 600" "800 600")

# cards_at FILE "X Y"...: for each card place, "yes" when a card shows there, else "no".
cards_at() {
  local file=$1 place x y corners=() r g b
  shift
  for place in "$@"; do
    read -r x y <<<"$place"
    corners+=("$((x - 45)) $((y - 45))")
  done
  while read -r r g b; do
    if is_colour "$r" "$g" "$b" 0 0 0; then echo -n "no "; else echo -n "yes "; fi
  done < <(pixels "$file" "${corners[@]}")
}

# A round dealt: all six cards there.
round_dealt() {
  shot "$id" "$work/round.png"
  [[ "$(cards_at "$work/round.png" "${top_pair[@]}" "${offers[@]}")" == "yes yes yes yes yes yes " ]]
}

# After the choice of the bottom card at POSITION (1 to 4): every other bottom card is gone.
others_gone() {
  shot "$id" "$work/chosen.png"
  local there position=0 state
  read -ra there <<<"$(cards_at "$work/chosen.png" "${offers[@]}")"
  for state in "${there[@]}"; do
    position=$((position + 1))
    [[ $position == "$1" || $state == no ]] || return 1
  done
}

# face_at FILE X Y: whether a card's face shows around (X, Y): its light paper covers a good
# part of the box 60 pixels wide there.
face_at() {
  local light
  light=$(/usr/bin/convert "$1" -crop "60x60+$(($2 - 30))+$(($3 - 30))" +repage \
    -colorspace gray -threshold 78% -format "%[fx:int(100*mean)]" info:)
  ((light > 25))
}

# shot_face_at FILE X Y: takes FILE; whether it shows a card's face at (X, Y).
shot_face_at() {
  shot "$id" "$1" && face_at "$@"
}

# Escape on the menu ends the program with status 0 and a 4-byte record file beside it.
escape_ends_program() {
  xdotool key Escape
  wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" ||
    fail "Escape on the menu did not end the program"
  pid=""
  local status size
  status=$(cat "$work/status")
  [[ "$status" == 0 ]] || fail "exit status $status, not 0"
  [[ -f "$work/pnt" ]] || fail "no record file beside the program"
  size=$(stat -c %s "$work/pnt")
  [[ "$size" == 4 ]] || fail "the record file holds $size bytes, not 4"
  [[ ! -e /pnt ]] || fail "the record file went to the starting directory"
}

# record_bytes: the record file as hex bytes.
record_bytes() {
  od -An -tx1 "$work/pnt" | tr -d ' \n'
}

# A Zinko-Speed game played blind: each round the leftmost offered card, then a click to go on.
# Its total, whatever it is, beats a negative record.
play_speed_blind() {
  local round
  click "$id" 300 560
  wait_screen speed
  for round in $(seq 1 10); do
    click "$id" 200 600
    click "$id" 200 600
  done
  wait_screen menu
}

# A stop signal in Zinko-Memory, after a game that set a new record: the program saves the
# record as leaving from the menu does and ends, as killed by the signal.
stop_in_a_mode() {
  local signal=$1 number value
  number=$(signal_number "$signal")
  printf '\xfb\xff\xff\xff' >"$work/pnt" # a record of -5
  set -m                                    # a program started in the background keeps SIGINT
  start
  wait_screen menu
  play_speed_blind
  click "$id" 300 190
  wait_screen memory
  [[ "$(record_bytes)" == fbffffff ]] || fail "the record was written before the end"
  stop_program "$pid" "$signal" || fail "SIG$signal did not end the program"
  pid=""
  [[ "$stopped_status" == $((128 + number)) ]] ||
    fail "SIG$signal: exit status $stopped_status, not $((128 + number))"
  [[ "$(stat -c %s "$work/pnt")" == 4 ]] || fail "the record file is not 4 bytes"
  value=$(od -An -td4 "$work/pnt" | tr -d ' ')
  ((value >= 0 && value <= 1000)) || fail "the new record was not saved (record $value)"
  [[ -z "$(find "$work" -name '*pnt*' ! -name pnt)" ]] || fail "files left beside the record"
}

# The X server stops under the program on the given screen, after a game that set a new record:
# the program saves the record as leaving from the menu does, says in one line that the display
# was lost, and ends with a non-zero status (how fast is bench/run's).
display_lost_on() {
  local screen=$1 status value
  own_display 1920x1080x24 "$work" || fail "no X server to stop"
  printf '\xfb\xff\xff\xff' >"$work/pnt" # a record of -5
  start
  wait_screen menu
  play_speed_blind
  case "$screen" in
    memory) click "$id" 300 190 ;;
    speed) click "$id" 300 560 ;;
  esac
  wait_screen "$screen"
  [[ "$(record_bytes)" == fbffffff ]] || fail "the record was written before the end"
  lose_under_program display "$own_server"
  ((status != 0)) || fail "status 0 after the display was lost"
  value=$(od -An -td4 "$work/pnt" | tr -d ' ')
  ((value >= 0 && value <= 1000)) || fail "the new record was not saved (record $value)"
  said_display_lost
}

# lose_under_program WHAT PROCESS: kills the display's process (its X server or compositor) under
# the running program and waits for the program to end; sets status.
lose_under_program() {
  kill -KILL "$2"
  wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" || fail "the program outlived its $1"
  pid=""
  status=$(cat "$work/status")
}

# The program said one line, that the display was lost.
said_display_lost() {
  for _ in $(seq 1 30); do # the copy of what it said may come a moment later
    grep -q 'display was lost' "$work/said" && break
    sleep 0.1
  done
  [[ "$(wc -l <"$work/said")" == 1 ]] && grep -q 'display was lost' "$work/said" ||
    fail "it said: $(cat "$work/said")"
}

# band_share FILE: the share of a screenshot in the menu's band colour (within a few levels).
band_when_sized() { # W H X Y WHAT: the window sized W x H, its screenshot kept, a band at (X, Y)
  local width=$1 height=$2 x=$3 y=$4 what=$5
  xdotool windowsize --sync "$id" "$width" "$height"
  sleep 1
  [[ "$(geometry_of "$id")" == "${width}x$height" ]] || fail "the window is $(geometry_of "$id")"
  shot "$id" "$work/sized.png"
  cp "$work/sized.png" "$SCREENSHOT_DIR/zinko-${width}x$height.png"
  # shellcheck disable=SC2046
  is_colour $(pixel "$work/sized.png" "$x" "$y") 144 152 255 || fail "no band at $what"
}

# help_when_sized W H STEP: help shown in the window sized W x H, its screenshot kept; the rules'
# words, the title and the last line (or the note that the page is cut) in whole glyphs of the
# font at STEP times its size (the title twice that).
help_when_sized() {
  local width=$1 height=$2 step=$3 text count
  xdotool windowsize --sync "$id" "$width" "$height"
  sleep 1
  xdotool key F1
  sleep 1
  shot "$id" "$work/help-sized.png"
  cp "$work/help-sized.png" "$SCREENSHOT_DIR/zinko-help-${width}x$height.png"
  for text in "Zinko-Memory:" "number," "wrong" "Zinko"; do
    local scale=$step
    [[ $text == Zinko ]] && scale=$((2 * step))
    count=$("$FIND_TEXT" "$work/help-sized.png" "$text" "$scale") ||
      fail "find_text failed on $text"
    [[ $count == 1 ]] || fail "at ${width}x$height, \"$text\" shows $count times in whole glyphs"
  done
  # The page's last line, or where it does not fit, the note to enlarge the window: one of them.
  local last note
  last=$("$FIND_TEXT" "$work/help-sized.png" closes "$step") || fail "find_text failed on closes"
  note=$("$FIND_TEXT" "$work/help-sized.png" Enlarge "$step") || fail "find_text failed on Enlarge"
  ((last + note == 1)) || fail "at ${width}x$height, the last line $last times, the note $note times"
  xdotool key F1
  sleep 0.5
}

band_share() {
  /usr/bin/convert "$1" -fuzz 2% -fill white -opaque "rgb(144,152,255)" -fill black \
    +opaque white -format "%[fx:mean]" info:
}

# The menu shows in the compositor's screen: a good part of its picture has the band colour.
menu_in_compositor() {
  shot root "$work/screen.png"
  awk -v share="$(band_share "$work/screen.png")" 'BEGIN { exit !(share > 0.05) }'
}

# The Wayland compositor stops under the program on its menu: the program saves the record
# (the file is replaced), says in one line that the display was lost, and ends with a non-zero
# status.
display_lost_under_wayland() {
  local inode status
  own_compositor "$work" || fail "no Wayland compositor to stop"
  ! menu_in_compositor || fail "the band colour shows before the program runs"
  printf '\xfb\xff\xff\xff' >"$work/pnt" # a record of -5
  inode=$(stat -c %i "$work/pnt")
  # libdecor without a plugin says so on standard error; window decorations play no part here.
  (cd / && exec env -u DISPLAY SDL_VIDEODRIVER=wayland SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=0 \
    "$work/zinko" 2> >(tee "$work/said" >&2)) &
  pid=$!
  wait_until 60 menu_in_compositor || fail "no menu in the compositor's screen"
  kill -0 "$pid" || fail "the program ended before the compositor stopped"
  [[ "$(stat -c %i "$work/pnt")" == "$inode" ]] || fail "the record was written before the end"
  lose_under_program compositor "$own_compositor"
  ((status != 0)) || fail "status 0 after the compositor was lost"
  [[ "$(stat -c %i "$work/pnt")" != "$inode" ]] || fail "the record was not saved"
  [[ "$(record_bytes)" == fbffffff ]] || fail "the record saved is $(record_bytes), not -5"
  said_display_lost
}

# A logout: the X server goes and a hang-up comes at once (here while the program is paused, so
# it meets both together when it goes on). It saves the record once and ends as the hang-up
# would end it, saying nothing of the display.
display_lost_at_logout() {
  local value
  own_display 1920x1080x24 "$work" || fail "no X server to stop"
  printf '\xfb\xff\xff\xff' >"$work/pnt" # a record of -5
  start
  wait_screen menu
  play_speed_blind
  [[ "$(record_bytes)" == fbffffff ]] || fail "the record was written before the end"
  kill -STOP "$pid"
  kill -KILL "$own_server"
  wait "$own_server" 2>/dev/null || true
  own_server=""
  kill -HUP "$pid"
  kill -CONT "$pid"
  wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" || fail "the program outlived the logout"
  pid=""
  echo "logout: status $(cat "$work/status")"
  [[ "$(cat "$work/status")" == $((128 + $(signal_number HUP))) ]] ||
    fail "exit status $(cat "$work/status"), not that of SIGHUP"
  value=$(od -An -td4 "$work/pnt" | tr -d ' ')
  ((value >= 0 && value <= 1000)) || fail "the new record was not saved (record $value)"
  [[ -z "$(find "$work" -name '*pnt*' ! -name pnt)" ]] || fail "files left beside the record"
  sleep 0.5 # what it said may come a moment later
  ! grep -q 'display was lost' "$work/said" || fail "it ended as a lost display: $(cat "$work/said")"
}

# Whether the program slept through two seconds: its threads' voluntary switches grew by fewer
# than 30 (a frame loop that never sleeps makes over 120 of them).
asleep_for_two_seconds() {
  local before after
  before=$(cat /proc/"$pid"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }')
  sleep 2
  after=$(cat /proc/"$pid"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }')
  echo "asleep: $((after - before)) wake-ups in 2 s"
  ((after - before < 30))
}

ring_shown_at() { # Y: the ring shows on the band whose text is at Y
  shot "$id" "$work/ring.png" && ring_above "$work/ring.png" "$1"
}

# Without a display the program says so in one line and ends by itself, writing nothing.
no_display_at_all() {
  expect_no_display "$work/zinko" "$work" || fail "not the one line and the end it should be"
  [[ ! -e "$work/pnt" ]] || fail "a record file was written without a display"
}

# points_shown FILE: the number after "Punkte: " on a Zinko-Speed screenshot, read from its
# pixels in whole glyphs (the longest number that shows there).
points_shown() {
  /usr/bin/convert "$1" -crop 160x24+0+24 +repage "$work/points.png"
  local n
  for n in $(seq 100 -1 0); do
    [[ $("$FIND_TEXT" "$work/points.png" "Punkte: $n" 1) == 1 ]] && { echo "$n"; return 0; }
  done
  return 1
}

wake_ups() { # the voluntary context switches of the program's main thread so far, where frames run
  awk '/^voluntary_ctxt_switches/ { print $2 }' /proc/"$pid"/task/"$pid"/status
}

# points_on_time: a Zinko-Speed round left still for seven seconds, its points text read from
# the screen twice; sets `fallen` to the points that fell between the readings and `pace` to how
# many the frame pace lets fall meanwhile: a point falls at the first frame more than 100 ms
# after the last, every 7 frames at 60 a second (a loaded machine's late frames may shift that).
# With `help_first` set, help shows over the round for two seconds first, the round's clock held.
points_on_time() {
  start
  wait_screen menu
  click "$id" 400 560 # the Zinko-Speed band
  wait_screen speed
  wait_until 30 round_dealt || fail "no round dealt"
  xdotool mousemove --window "$id" 512 440 # over the empty middle band, out of the way
  if [[ -n "${help_first:-}" ]]; then
    xdotool key F1
    sleep 2
    xdotool key F1
  fi
  sleep 1
  local t0 t1 t2 t3 w0 w1 first last
  t0=$(date +%s%N)
  shot "$id" "$work/points-first.png"
  t1=$(date +%s%N)
  w0=$(wake_ups)
  sleep 7
  w1=$(wake_ups)
  t2=$(date +%s%N)
  shot "$id" "$work/points-last.png"
  t3=$(date +%s%N)
  first=$(points_shown "$work/points-first.png") || fail "no points text on the first reading"
  last=$(points_shown "$work/points-last.png") || fail "no points text on the last reading"
  fallen=$((first - last))
  pace=$(((t3 - t0) * 60 / 7 / 1000000000 + 1))
  echo "points $first, then $last: $fallen fell, the pace lets $pace fall; $((w1 - w0)) wake-ups of the main thread" >&2
  ((fallen > 0)) || fail "no point fell in seven seconds"
  xdotool key Escape
  wait_screen menu
  escape_ends_program
}

case "${1:-}" in
  signal_int | signal_term | signal_hup)
    name=${1#signal_}
    stop_in_a_mode "${name^^}"
    ;;
  nodisplay)
    no_display_at_all
    ;;
  display_lost_menu | display_lost_speed | display_lost_memory)
    display_lost_on "${1#display_lost_}"
    ;;
  display_lost_wayland)
    display_lost_under_wayland
    ;;
  display_lost_logout)
    display_lost_at_logout
    ;;
  full_disk)
    # The record cannot be written at the end (no file may grow: a full disk to the program):
    # the program says so and ends with status -1. A pipe in the record's place is neither read
    # nor written: the game starts, and Escape ends it with one line saying so.
    printf '\x2c\x01\x00\x00' >"$work/pnt"
    trap '' XFSZ # kept by the program: a refused write is then an error, not the end
    start
    trap - XFSZ
    wait_screen menu
    prlimit --pid "$pid" --fsize=0
    xdotool key Escape
    wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" ||
      fail "Escape on the menu did not end the program"
    pid=""
    [[ "$(cat "$work/status")" == 255 ]] || fail "exit status $(cat "$work/status"), not 255 (-1)"
    said='stream error: cannot write ./pnt: File too large'
    for _ in $(seq 1 30); do # the copy of what it said may come a moment later
      grep -qx "$said" "$work/said" && break
      sleep 0.1
    done
    grep -qx "$said" "$work/said" || fail "not the stream error: $(cat "$work/said")"
    [[ "$(record_bytes)" == 2c010000 ]] || fail "the old record was not kept: $(record_bytes)"
    rm "$work/pnt"
    mkfifo "$work/pnt"
    start
    wait_screen menu
    xdotool key Escape
    wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" || fail "Escape on the menu did not end the program (pipe)"
    pid=""
    [[ "$(cat "$work/status")" == 0 ]] || fail "pipe: exit status $(cat "$work/status"), not 0"
    said="the record was not saved in $work/pnt: not a regular file"
    for _ in $(seq 1 30); do
      grep -qxF "$said" "$work/said" && break
      sleep 0.1
    done
    grep -qxF "$said" "$work/said" || fail "pipe: it said: $(cat "$work/said")"
    [[ -p "$work/pnt" ]] || fail "the pipe was replaced"
    ;;
  window)
    start
    geometry=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
    [[ "$geometry" == 1024x768 ]] || fail "window of $geometry, not 1024x768"
    wait_screen menu
    mkdir -p "$SCREENSHOT_DIR"
    cp "$work/now.png" "$SCREENSHOT_DIR/zinko-e2e-menu.png"
    "$SEND_CLOSE" "$id" || fail "could not ask the window to close"
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "a close request ended the program"
    wait_screen menu
    escape_ends_program
    [[ "$(od -An -tx1 "$work/pnt" | tr -d ' \n')" == 00000000 ]] || fail "record not 0"
    ;;
  memory | speed)
    start
    wait_screen menu
    if [[ "$1" == memory ]]; then y=190; else y=560; fi
    click "$id" 300 "$y"
    wait_screen "$1"
    xdotool key Escape
    wait_screen menu
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "Escape in a mode ended the program"
    wait_screen menu
    escape_ends_program
    ;;
  keys)
    # The menu and Zinko-Speed played with keys alone. The first Down only shows the focus, on
    # Zinko-Memory; the second moves it to Zinko-Speed; Return opens that.
    start
    wait_screen menu
    ! ring_above "$work/now.png" 112 && ! ring_above "$work/now.png" 486 ||
      fail "a focus ring before any key"
    for step in memory speed; do
      xdotool key Down
      sleep 0.5
      shot "$id" "$work/menu.png"
      if [[ $step == memory ]]; then on=112 off=486; else on=486 off=112; fi
      ring_above "$work/menu.png" "$on" && ! ring_above "$work/menu.png" "$off" ||
        fail "after Down the focus is not on Zinko-${step^} alone"
    done
    xdotool key Return
    wait_screen speed
    # A whole game, the keys 1 to 4 in turn picking that bottom card: the others go, and the
    # picked one stays exactly when it matches, together with the top pair. A wrong card takes
    # all with it, which tells nothing of which one was picked: only a round with a match shows
    # that the right card was picked, so the game is played to its end. The same key after the
    # choice deals the next round, and after the tenth goes back to the menu.
    matched=0
    for round in $(seq 1 10); do
      digit=$(((round - 1) % 4 + 1))
      wait_until 30 round_dealt || fail "round $round was not dealt"
      xdotool key "$digit"
      wait_until 30 others_gone "$digit" ||
        fail "round $round, key $digit: other bottom cards stay"
      read -r picked top_a top_b <<<"$(cards_at "$work/chosen.png" "${offers[digit - 1]}" \
        "${top_pair[@]}")"
      [[ $top_a == "$top_b" && $picked == "$top_a" ]] ||
        fail "round $round, key $digit: the picked card ($picked), the top pair ($top_a $top_b)"
      [[ $picked == yes ]] && matched=$((matched + 1))
      echo "round $round, key $digit: the picked card matched: $picked"
      xdotool key "$digit"
    done
    echo "$matched of 10 rounds picked a matching card"
    wait_screen menu
    escape_ends_program
    ;;
  help)
    # Help over the menu, closed each way in turn. Escape closes only the help (it would quit
    # from the menu), and a click on the Zinko-Speed band only the help (it would open it).
    start
    wait_screen menu
    xdotool mousemove --window "$id" 300 560
    sleep 0.5
    for closer in Escape F1 click; do
      # Probes on the bands, around the panel.
      help_round "$id" "$work" "$closer" "144 152 255" "0 0 0" "100 60" "950 300" "60 400" \
        "100 700" || fail "help closed with $closer"
      if [[ $closer == Escape ]]; then
        mkdir -p "$SCREENSHOT_DIR"
        cp "$work/help.png" "$SCREENSHOT_DIR/zinko-help.png"
      fi
      sleep 0.5
      kill -0 "$pid" 2>/dev/null || fail "$closer closing help ended the program"
      [[ ! -e "$work/pnt" ]] || fail "$closer closing help saved the record"
      [[ "$(screen_now)" == menu ]] || fail "$closer closing help left the menu"
    done
    escape_ends_program
    ;;
  asleep)
    # A still screen sleeps, and a key and a click on it are answered as on an awake one. Asleep
    # first: all the program's threads went to sleep a few times in two seconds, where a screen
    # shown 60 times a second does so over a hundred times.
    start
    wait_screen menu
    sleep 2
    asleep_for_two_seconds || fail "the still menu does not sleep"
    xdotool key Down # shows the ring on Zinko-Memory
    wait_until 30 ring_shown_at 112 || fail "the sleeping menu did not show the ring for Down"
    asleep_for_two_seconds || fail "the menu with its ring does not sleep"
    click "$id" 400 560 # the Zinko-Speed band
    wait_screen speed
    xdotool key Escape
    wait_screen menu
    escape_ends_program
    ;;
  points_asleep | points_asleep_late | points_asleep_after_help)
    # The points of a still Zinko-Speed round fall on the frame pace while the screen sleeps, as
    # they do awake: no faster than the pace or the same round kept awake let them, and not much
    # slower than awake. Late: every wait of the program ends up to 4 ms late, as on a loaded
    # machine, where a wake that came after its frame's start once stopped the points for good.
    # After help: the game's clock now runs behind the machine's by the time help showed.
    [[ $1 == points_asleep_late ]] && launcher=(python3 "$(dirname "${BASH_SOURCE[0]}")/late_wakes.py" 4000)
    [[ $1 == points_asleep_after_help ]] && help_first=1
    CARDGAMES_NEVER_SLEEP=1 points_on_time
    awake_fallen=$fallen
    points_on_time
    most=$((pace > awake_fallen + 2 ? pace : awake_fallen + 2))
    echo "asleep: $fallen points fell; awake: $awake_fallen" >&2
    ((fallen <= most)) || fail "asleep $fallen points fell, more than the pace ($pace) or awake ($awake_fallen) let fall"
    ((fallen >= awake_fallen - 6)) || fail "asleep only $fallen points fell, where awake $awake_fallen fell"
    ;;
  quick_keys)
    # Keys faster than frames: Right and Return sent back to back on Zinko-Memory turn over the
    # card the ring went to, the second of the top row, not the first it left.
    start
    wait_screen menu
    xdotool key Return # shows the ring on Zinko-Memory
    sleep 0.5
    xdotool key Return
    wait_screen memory
    # However long a loaded machine takes to deal: until two shots a moment apart are the same.
    : >"$work/last.rgb"
    wait_until 60 still_since_last_shot || fail "the deal never came to rest"
    xdotool key Right # shows the ring on the first card
    sleep 0.5
    xdotool key --delay 0 Right Return
    # However long a loaded machine takes to turn it over.
    if ! wait_until 30 shot_face_at "$work/quick.png" 130 45; then
      opened=""
      for column in 1 2 3 4 5 6 7 8 9; do
        face_at "$work/quick.png" $((85 * column - 40)) 45 && opened+=" $column"
      done
      fail "the second card of the top row, where the ring went, is not open; open there:${opened:- none}"
    fi
    ! face_at "$work/quick.png" 45 45 || fail "the card the ring left was opened"
    xdotool key Escape
    wait_screen menu
    escape_ends_program
    ;;
  ring_stays)
    # The ring stays while the pointer rests outside the game and the window changes around it:
    # full screen on F11 and back, then a resize that brings the still pointer inside.
    start_window_manager
    start
    wait_screen menu
    xdotool windowfocus --sync "$id"
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + WIDTH + 30)) $((Y + HEIGHT + 30))
    sleep 0.5
    xdotool key Down # shows the ring on Zinko-Memory
    sleep 0.5
    shot "$id" "$work/ring.png"
    ring_above "$work/ring.png" 112 || fail "no ring after Down"
    xdotool key F11
    sleep 1.5
    [[ "$(geometry_of "$id")" == 1920x1080 ]] || fail "F11 gave $(geometry_of "$id")"
    shot "$id" "$work/full.png"
    # At full screen the game is 1.40625 times its size, 240 pixels right of the screen's edge.
    has_colour "$work/full.png" 380 145 28 16 "255 255 255" || fail "F11 hid the ring"
    xdotool key F11
    sleep 1.5
    # Leaving full screen here leaves the pointer in the screen's corner, a move on the desktop
    # that may hide the ring: the pointer goes back beside the window and Down shows it again.
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + WIDTH + 30)) $((Y + HEIGHT + 30))
    sleep 0.5
    xdotool key Down
    sleep 0.5
    shot "$id" "$work/back.png"
    ring_above "$work/back.png" 112 || fail "no ring after leaving full screen and Down"
    xdotool windowsize --sync "$id" $((WIDTH + 80)) $((HEIGHT + 60))
    sleep 1.5
    shot "$id" "$work/grown.png"
    # 1104 x 828: the game 1.078 times its size, 4 pixels right of the window's edge.
    has_colour "$work/grown.png" 110 108 24 16 "255 255 255" || fail "the resize hid the ring"
    # The player moving the mouse still hides it.
    xdotool mousemove_relative 5 5
    sleep 0.5
    shot "$id" "$work/moved.png"
    ! has_colour "$work/moved.png" 110 108 24 16 "255 255 255" || fail "moving the mouse left it"
    escape_ends_program
    kill "$wm"
    ;;
  expose)
    # A still menu is not drawn again, yet comes back whole when the window is mapped again.
    start
    wait_screen menu
    sleep 1
    expect_picture_back "$id" "$work" || fail "the menu did not come back"
    wait_screen menu
    escape_ends_program
    ;;
  resize)
    # Full screen on F11 (1920 x 1080): the picture is scaled 1.40625 times to fit its height,
    # with bars of 240 pixels at the sides; at 512 x 384 it is scaled by a half. Clicks land
    # where they do at 1024 x 768.
    start_window_manager
    start
    wait_screen menu
    xdotool windowfocus --sync "$id"
    xdotool key F11
    sleep 1.5
    [[ "$(geometry_of "$id")" == 1920x1080 ]] || fail "F11 gave $(geometry_of "$id")"
    click "$id" 802 267 # the Zinko-Memory band at (400, 190)
    sleep 1
    shot "$id" "$work/big.png"
    mkdir -p "$SCREENSHOT_DIR"
    cp "$work/big.png" "$SCREENSHOT_DIR/zinko-1920x1080.png"
    # shellcheck disable=SC2046
    is_colour $(pixel "$work/big.png" 100 540) 0 0 0 || fail "no bar left of the picture"
    # shellcheck disable=SC2046
    is_colour $(pixel "$work/big.png" 1337 211) 144 152 255 || fail "the click missed Zinko-Memory"
    xdotool key Escape
    xdotool key F11
    sleep 1.5
    [[ "$(geometry_of "$id")" == 1024x768 ]] || fail "F11 again gave $(geometry_of "$id")"
    xdotool windowsize --sync "$id" 512 384
    sleep 1
    click "$id" 200 280 # the Zinko-Speed band at (400, 560)
    sleep 1
    shot "$id" "$work/small.png"
    # shellcheck disable=SC2046
    is_colour $(pixel "$work/small.png" 390 75) 144 152 255 || fail "the click missed Zinko-Speed"
    # shellcheck disable=SC2046
    is_colour $(pixel "$work/small.png" 450 150) 0 0 0 || fail "not the Zinko-Speed screen"
    xdotool key Escape
    sleep 0.5
    escape_ends_program
    kill "$wm"
    ;;
  scaled)
    # Zinko-Memory at 2.4 and at 0.75 times the game's size: the picture fills the window, its
    # bands where they are at 1024 x 768, scaled. Help at 2.4 and 0.59 times: the font twice
    # and once its size, every glyph whole.
    start
    wait_screen menu
    click "$id" 400 190 # the Zinko-Memory band
    wait_screen memory
    mkdir -p "$SCREENSHOT_DIR"
    xdotool windowmove --sync "$id" 0 0 # all of it on the screen, for the screenshot
    band_when_sized 2458 1843 1872 360 "2.4 times"
    help_when_sized 2458 1843 2
    band_when_sized 768 576 585 112 "0.75 times"
    help_when_sized 604 453 1
    xdotool key Escape
    sleep 0.5
    escape_ends_program
    ;;
  deals)
    # Two runs, started at different moments, deal different first Zinko-Speed rounds: the
    # cards' pixels differ.
    for run in 1 2; do
      start
      wait_screen menu
      click "$id" 300 560
      wait_screen speed
      sleep 1.5  # the cards have turned over
      shot "$id" "$work/round$run.png"
      /usr/bin/convert "$work/round$run.png" -crop 1024x500+0+200 rgb:"$work/cards$run.rgb"
      xdotool key Escape
      wait_screen menu
      escape_ends_program
    done
    cmp -s "$work/cards1.rgb" "$work/cards2.rgb" && fail "both runs dealt the same first round"
    ;;
  *)
    fail "usage: zinko_e2e.sh window|memory|speed|keys|help|deals|expose|resize|scaled|signal_int|signal_term|signal_hup|nodisplay|full_disk|display_lost_menu|display_lost_speed|display_lost_memory|display_lost_wayland"
    ;;
esac
echo "zinko e2e $1: ok"
