# A speech service that misbehaves cannot hold, end, crash or swell the game: the real program
# under Xvfb with speech on, pointed at a service the test starts itself.
# usage (inside xvfb-run): bash speech_faults_e2e.sh silent|flood|endless|midline|stopped
#   silent, flood, endless, midline: the stand-in service of speech_standin.py in that mode
#   stopped: a real speech-dispatcher, stopped with SIGSTOP once it listens
# Needs GAME, E2E_LIB and SEND_CLOSE.
source "$E2E_LIB"

mode=$1
work=$(mktemp -d)
socket="$work/speechd.sock"
export XDG_STATE_HOME="$work/state"
export SPEECHD_ADDRESS="unix_socket:$socket"
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Only the test's own service: the library may start none of the player's.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
echo "DisableAutoSpawn" >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
service=""
cleanup() {
  set +e
  [[ -n $service ]] && kill -CONT "$service" 2>/dev/null
  kill ${pid:-} $service ${own_server:-} 2>/dev/null
  rm -rf "$work" 2>/dev/null
  return 0
}
trap cleanup EXIT

fail() {
  echo "speech faults e2e ($mode): $*" >&2
  [[ -f "$work/stderr" ]] && sed 's/^/  stderr: /' "$work/stderr" >&2
  exit 1
}

start_service() {
  if [[ $mode == stopped ]]; then
    mkdir -p "$work/conf/modules"
    printf 'AddModule "generic" "sd_generic" "generic.conf"\nDefaultModule generic\nAudioOutputMethod "alsa"\nAudioALSADevice "null"\n' \
      >"$work/conf/speechd.conf"
    printf 'GenericExecuteSynth "true"\nAddVoice "en" "MALE1" "en"\n' >"$work/conf/modules/generic.conf"
    speech-dispatcher -s -t 0 -C "$work/conf" -c unix_socket -S "$socket" >"$work/service.log" 2>&1 &
  else
    /usr/bin/python3 "$(dirname "$E2E_LIB")/speech_standin.py" "$socket" "$mode" \
      >"$work/service.log" 2>&1 &
  fi
  service=$!
  wait_until 30 test -S "$socket" || fail "the speech service did not start"
  [[ $mode == stopped ]] && kill -STOP "$service"
  return 0
}

start_game() {
  "$GAME" --speech 2>"$work/stderr" &
  pid=$!
  id=$(find_window "$GAME" "$pid") || fail "no window"
  xdotool mousemove --window "$id" 700 40
  sleep 0.5
}

# The game's process and every process it started, in kilobytes resident.
resident_kb() {
  local total=0 p kb
  for p in "$pid" $(pgrep -P "$pid" || true); do
    kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$p/status" 2>/dev/null || echo 0)
    total=$((total + ${kb:-0}))
  done
  echo "$total"
}

# The picture's own pixels, whatever the file around them.
picture_hash() {
  /usr/bin/convert "$1" -format '%#' info:
}

# Frames go on: each Down moves the focus ring over the start screen's buttons, and the window
# shows it.
frames_go_on() {
  local before after _
  shot "$id" "$work/a.png"
  before=$(picture_hash "$work/a.png")
  for _ in 1 2; do
    xdotool key Down
    sleep 0.4
    shot "$id" "$work/b.png"
    after=$(picture_hash "$work/b.png")
    [[ $after != "$before" ]] || fail "a key changed nothing in the window"
    before=$after
  done
  xdotool key Up Up  # back on "One player": Escape below ends the program from there too
  sleep 0.3
}

start_service
start_game
kill -0 "$pid" 2>/dev/null || fail "the game ended at start"
frames_go_on
# Memory stays within a small bound while the service does its worst for a few seconds.
first=$(resident_kb)
sleep 4
kill -0 "$pid" 2>/dev/null || fail "the game ended"
frames_go_on
last=$(resident_kb)
((last - first < 16384)) || fail "memory grew from $first kB to $last kB"
xdotool key Escape
wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" || fail "Escape did not end the game"
pid=""
[[ $(cat "$work/status") == 0 ]] || fail "Escape: exit status $(cat "$work/status")"

set -m  # a program started in the background keeps SIGINT
for signal in TERM HUP INT; do
  start_game
  xdotool key Down
  sleep 0.3
  stop_program "$pid" "$signal" || fail "SIG$signal did not end the game"
  pid=""
  [[ $stopped_status == $((128 + $(signal_number "$signal"))) ]] ||
    fail "SIG$signal: exit status $stopped_status"
done

# The display lost: the game ends, whatever the speech service does.
own_display 1920x1080x24 "$work" || fail "no X server to stop"
start_game
xdotool key Down
sleep 0.3
kill -KILL "$own_server"
wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" || fail "the game outlived its display"
pid=""
(($(cat "$work/status") != 0)) || fail "status 0 after the display was lost"
