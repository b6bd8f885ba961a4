# Shared helpers of the end-to-end scripts; each script runs apart from every other through
# tests/e2e/isolated.sh, most in an X server of its own.
set -euo pipefail
# Folders and files the scripts make are the player's alone to write, as a desktop's umask makes
# them (the games use a state folder only when no one else may write it), whatever ran the test.
umask 022

# find_window NAME_OR_CLASS PID: waits for the program's visible window and prints its id.
# A sanitizer build on a loaded machine may take most of a minute to show it; how long a window
# takes is for the benchmarks to say, so the wait is generous.
find_window() {
  local pid=$2 id=""
  local deadline=$((SECONDS + ${E2E_WINDOW_WAIT:-60}))
  while ((SECONDS < deadline)); do
    id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [[ -n "$id" ]] && break
    kill -0 "$pid" 2>/dev/null || { echo "e2e: $1 ended before its window showed" >&2; return 1; }
    sleep 0.1
  done
  [[ -n "$id" ]] || { echo "e2e: no window of $1 after ${E2E_WINDOW_WAIT:-60} s" >&2; return 1; }
  echo "$id"
}

# How long a program may take to end once asked to, or once its display is gone. Ending takes
# well under a second on a quiet machine (bench/run measures it); a loaded machine that starts
# builds beside the tests may take many times that, and a test checks that it ends, not how fast.
E2E_EXIT_WAIT=${E2E_EXIT_WAIT:-30}

# wait_exit PID SECONDS: waits for the program to end and prints its status (or fails).
# Call it in the shell that started the program, never inside $(...): a subshell cannot reap it.
wait_exit() {
  local pid=$1 limit=$2 i
  for i in $(seq 1 $((limit * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      local status=0
      wait "$pid" || status=$?
      echo "$status"
      return 0
    fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  echo "e2e: program $pid did not end within $limit s" >&2
  return 1
}

# click WINDOW X Y: a left click at window coordinates.
click() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.15
  xdotool click 1
  sleep 0.15
}

# shot WINDOW FILE: a screenshot of the window. import can wait for ever on a window that went
# away under it: a program that ended when it should not have fails the test, not hangs it.
shot() {
  timeout 30 /usr/bin/import -window "$1" "$2"
}

# pixel FILE X Y: prints "R G B" of one pixel of a screenshot.
pixel() {
  /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# pixels FILE "X Y"...: prints "R G B" of each pixel, one line each, reading the file once.
pixels() {
  local file=$1 place x y format=""
  shift
  for place in "$@"; do
    read -r x y <<<"$place"
    format+="%[fx:int(255*p{$x,$y}.r)] %[fx:int(255*p{$x,$y}.g)] %[fx:int(255*p{$x,$y}.b)]\n"
  done
  /usr/bin/convert "$file" -format "$format" info:
}

# picture_as_before WINDOW DIR: takes DIR/after.png; whether it shows exactly DIR/before.rgb.
picture_as_before() {
  shot "$1" "$2/after.png"
  /usr/bin/convert "$2/after.png" rgb:"$2/after.rgb"
  cmp -s "$2/before.rgb" "$2/after.rgb"
}

# expect_picture_back WINDOW DIR: covers a window whose picture stands still with another one
# for a moment, then unmaps and maps it, and expects the very same picture back each time (a
# still frame is not drawn again, so the program must draw it anew when the window system
# reports its content lost).
expect_picture_back() {
  local id=$1 dir=$2 step
  shot "$id" "$dir/before.png"
  /usr/bin/convert "$dir/before.png" rgb:"$dir/before.rgb"
  for step in cover map; do
    if [[ $step == cover ]]; then
      "$COVER_WINDOW" "$id" 500
    else
      xdotool windowunmap --sync "$id"
      sleep 0.5
      xdotool windowmap --sync "$id"
    fi
    wait_until 30 picture_as_before "$id" "$dir" || {
      echo "e2e: the picture did not come back after the window was ${step}ed" >&2
      return 1
    }
  done
  # Without a window manager a window mapped again does not get the keyboard back by itself.
  xdotool windowfocus --sync "$id"
}

# own_display SCREEN DIR: starts an X server of the script's own (where the one isolated.sh starts would
# fail the test when stopped under it), with the screen SCREEN (e.g. 1920x1080x24), on the first free
# display; sets DISPLAY and own_server (its process id).
own_display() {
  local number="" _
  # Keys that never repeat, as in isolated.sh's server.
  Xvfb -displayfd 1 -screen 0 "$1" -nolisten tcp -noreset -r >"$2/display" 2>/dev/null &
  own_server=$!
  disown "$own_server" # its end is the test's doing: no job notice for it
  for _ in $(seq 1 100); do
    number=$(head -n 1 "$2/display")
    [[ -n "$number" ]] && break
    sleep 0.1
  done
  [[ -n "$number" ]] || { echo "e2e: no X server of its own" >&2; return 1; }
  export DISPLAY=":$number"
  unset XAUTHORITY
}

# own_compositor DIR: a Wayland compositor of the script's own (weston, shown in an X server of
# its own: without a seat to give input, a headless one is not what a desktop is), its socket
# and runtime folder private to DIR; sets WAYLAND_DISPLAY, XDG_RUNTIME_DIR and own_compositor
# (its process id). Its log goes to DIR/weston.log.
own_compositor() {
  local dir=$1 _
  own_display 1280x1024x24 "$dir" || return 1
  mkdir -m 0700 "$dir/runtime"
  export XDG_RUNTIME_DIR="$dir/runtime" WAYLAND_DISPLAY=e2e-wayland
  # Its keys never repeat (rate 0), as in the X servers: a release that comes late on a loaded
  # machine must not type the key again. Its configuration is a file in DIR: the caller's
  # weston.ini, if its XDG_CONFIG_HOME has one, and that line (the caller's file is left as is).
  local config="$dir/weston.ini"
  : >"$config"
  [[ -f "${XDG_CONFIG_HOME:-/nonexistent}/weston.ini" ]] && cat "$XDG_CONFIG_HOME/weston.ini" >"$config"
  printf '[keyboard]\nrepeat-rate=0\n' >>"$config"
  weston --config="$config" --backend=x11-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    --width=1200 --height=960 >"$dir/weston.log" 2>&1 &
  own_compositor=$!
  disown "$own_compositor"
  for _ in $(seq 1 100); do
    [[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]] && return 0
    kill -0 "$own_compositor" 2>/dev/null || break
    sleep 0.1
  done
  echo "e2e: no Wayland compositor of its own; it said: $(tail -n 5 "$dir/weston.log")" >&2
  return 1
}

# start_window_manager: a window manager for the rest of the script, for what only one does
# (full screen on F11, sizes asked of the window).
start_window_manager() {
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
}

# geometry_of WINDOW: prints WIDTHxHEIGHT.
geometry_of() {
  xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'
}

# stop_program PID SIGNAL: sends the signal and waits for the program to end, up to
# E2E_EXIT_WAIT seconds; sets stopped_status. Call it in the shell that started the program
# (see wait_exit).
stop_program() {
  local pid=$1 signal=$2 file
  file=$(mktemp)
  kill "-$signal" "$pid"
  if ! wait_exit "$pid" "$E2E_EXIT_WAIT" >"$file"; then
    rm -f "$file"
    return 1
  fi
  stopped_status=$(cat "$file")
  rm -f "$file"
}

# signal_number NAME: the number of INT, TERM or HUP.
signal_number() {
  kill -l "$1"
}

# no_display PROGRAM STDERR_FILE: runs the program where no display can be reached, for at
# most E2E_EXIT_WAIT seconds (then it is stopped: status 124 or more); prints its status.
no_display() {
  local program=$1 errors=$2 runtime status=0
  runtime=$(mktemp -d) # an empty runtime folder: no Wayland socket to find either
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" \
    timeout -k 2 "$E2E_EXIT_WAIT" "$program" </dev/null >/dev/null 2>"$errors" || status=$?
  rmdir "$runtime"
  echo "$status"
}

# expect_no_display PROGRAM DIR: where no display can be reached, the program says so in one
# line on standard error and ends by itself with a non-zero status.
expect_no_display() {
  local errors="$2/errors" status
  status=$(no_display "$1" "$errors")
  ((status != 0 && status < 124)) || { echo "e2e: without a display: status $status" >&2; return 1; }
  [[ "$(wc -l <"$errors")" == 1 ]] && grep -q display "$errors" ||
    { echo "e2e: without a display it said: $(cat "$errors")" >&2; return 1; }
}

# colour_near "R G B" "R G B" TOLERANCE: every channel within the tolerance.
colour_near() {
  local a b i d
  read -ra a <<<"$1"
  read -ra b <<<"$2"
  for i in 0 1 2; do
    d=$((a[i] - b[i]))
    ((${d#-} <= $3)) || return 1
  done
}

# has_colour FILE X Y WIDTH HEIGHT "R G B": whether some pixel of that box of a screenshot is
# within a few levels of the colour.
has_colour() {
  local rgb
  read -ra rgb <<<"$6"
  /usr/bin/convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    awk -v r="${rgb[0]}" -v g="${rgb[1]}" -v b="${rgb[2]}" -F'[(),]' '
      function off(a, c) { return a > c ? a - c : c - a }
      NR > 1 && off($3, r) <= 4 && off($4, g) <= 4 && off($5, b) <= 4 { found = 1 }
      END { exit !found }'
}

# wait_until SECONDS COMMAND...: runs the command every 0.2 s until it succeeds or the time is up.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# border_across FILE "R G B": prints the first and last x where the middle row of a screenshot
# has the colour (within a few levels); fails when it has none.
border_across() {
  local rgb size
  read -ra rgb <<<"$2"
  read -ra size <<<"$(/usr/bin/identify -format '%w %h' "$1")"
  /usr/bin/convert "$1" -crop "${size[0]}x1+0+$((size[1] / 2))" +repage -depth 8 txt:- |
    awk -v r="${rgb[0]}" -v g="${rgb[1]}" -v b="${rgb[2]}" -F'[(),:]' '
      function off(a, c) { return a > c ? a - c : c - a }
      NR > 1 && off($4, r) <= 4 && off($5, g) <= 4 && off($6, b) <= 4 {
        if (first == "") first = $1
        last = $1
      }
      END { if (first == "") exit 1; print first, last }'
}

# help_panel_in FILE "BORDER" "PANEL": the help panel shows: its border crosses the middle row
# on both sides at mirrored places (the panel is centred), and just inside the border lies the
# panel's colour (with a little of the dimmed screen through it).
help_panel_in() {
  local size ends
  read -ra size <<<"$(/usr/bin/identify -format '%w %h' "$1")"
  local found
  found=$(border_across "$1" "$2") || return 1
  read -ra ends <<<"$found"
  ((ends[0] < size[0] / 2 && ends[1] > size[0] / 2)) || return 1
  local off=$((ends[0] + ends[1] - (size[0] - 1)))
  ((${off#-} <= 2)) || return 1
  colour_near "$(pixel "$1" $((ends[0] + 8)) $((size[1] / 2)))" "$3" 10
}

# shot_shows_help WINDOW FILE "BORDER" "PANEL": takes a screenshot; whether help shows in it.
shot_shows_help() {
  shot "$1" "$2"
  help_panel_in "$2" "$3" "$4"
}

# shot_without_help WINDOW FILE "BORDER" "PANEL": takes a screenshot; whether help is gone.
shot_without_help() {
  ! shot_shows_help "$@"
}

# help_round WINDOW DIR CLOSER "BORDER" "PANEL" "X Y"...: F1 shows help over a still screen and
# CLOSER (a key, or "click" where the pointer is) closes it. While it shows, the panel is there
# and every probe point (away from the panel) is the screen beneath at 40 % of its light; once
# closed, every probe is as before. Leaves DIR/before.png, DIR/help.png and DIR/after.png.
help_round() {
  local id=$1 dir=$2 closer=$3 border=$4 panel=$5 probe before during was now i
  shift 5
  shot "$id" "$dir/before.png"
  xdotool key F1
  wait_until 5 shot_shows_help "$id" "$dir/help.png" "$border" "$panel" ||
    { echo "e2e: no help panel after F1" >&2; return 1; }
  for probe in "$@"; do
    # shellcheck disable=SC2086
    read -ra before <<<"$(pixel "$dir/before.png" $probe)"
    # shellcheck disable=SC2086
    during=$(pixel "$dir/help.png" $probe)
    (((before[0] + before[1] + before[2]) >= 100)) ||
      { echo "e2e: probe $probe is too dark to show dimming" >&2; return 1; }
    local dimmed=""
    for i in 0 1 2; do dimmed+="$(((before[i] * 4 + 5) / 10)) "; done
    colour_near "$during" "$dimmed" 4 ||
      { echo "e2e: at $probe help shows $during over ${before[*]}, not $dimmed" >&2; return 1; }
  done
  if [[ "$closer" == click ]]; then xdotool click 1; else xdotool key "$closer"; fi
  wait_until 5 shot_without_help "$id" "$dir/after.png" "$border" "$panel" ||
    { echo "e2e: help still shows after $closer" >&2; return 1; }
  sleep 0.5
  xdotool getwindowname "$id" >/dev/null 2>&1 ||
    { echo "e2e: the window went away when $closer closed help" >&2; return 1; }
  for probe in "$@"; do
    # shellcheck disable=SC2086
    was=$(pixel "$dir/before.png" $probe)
    # shellcheck disable=SC2086
    now=$(pixel "$dir/after.png" $probe)
    colour_near "$was" "$now" 4 ||
      { echo "e2e: at $probe $now after help, $was before it" >&2; return 1; }
  done
}

# voice_line FILE KIND PATTERN FROM: with the paced test voice (paced_voice.sh), waits up to 60 s
# for a line after line FROM of its log FILE that reads "KIND NANOSECONDS TEXT" (KIND begin or
# end) with TEXT matching the extended regular expression PATTERN (anchored), and prints the first
# such as "LINE NANOSECONDS TEXT"; fails when none came.
voice_line() {
  local file=$1 kind=$2 pattern=$3 from=$4 deadline=$((SECONDS + 60)) found
  until found=$(awk -v from="$from" -v kind="$kind" -v pattern="^($pattern)\$" '
      NR > from && $1 == kind {
        text = $0; sub(/^[a-z]+ [0-9]+ /, "", text)
        if (text ~ pattern) { print NR, $2, text; exit }
      }' "$file" 2>/dev/null) && [[ -n $found ]]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.02
  done
  echo "$found"
}
