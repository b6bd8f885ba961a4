#!/usr/bin/env bash
# Sound end to end: the real programs under Xvfb, their sounds mixed by SDL into a file by its
# disk audio driver, or played to a PulseAudio server the test starts on a socket of its own.
# usage (inside xvfb-run): bash sound_e2e.sh pan|mute|nosound|lazy|pulse|noserver|quiet_sleeps|
#   quiet_after_sound
# Needs VELMIR, ZINKO, APP_ID (velmir's), E2E_LIB, SEND_CLOSE and SOUND_MATCH.
# shellcheck source=tests/e2e/lib.sh
source "$E2E_LIB"

work=$(mktemp -d)
stream="$work/stream.raw"
export XDG_STATE_HOME="$work/state"
export HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$stream"
# No sound server of the machine's: only the test's own, where a case starts one.
unset PULSE_SERVER PIPEWIRE_REMOTE
pids=()
trap 'for p in "${pids[@]}" ${pid:-}; do kill "$p" 2>/dev/null || true; done; rm -rf "$work" 2>/dev/null || true' EXIT

fail() {
  echo "sound e2e: $*" >&2
  [[ -f "$work/stderr" ]] && sed 's/^/  stderr: /' "$work/stderr" >&2
  exit 1
}

# start PROGRAM [OPTION...]: starts the program and waits for its window.
start() {
  local program=$1
  shift
  "$program" "$@" 2>"$work/stderr" &
  pid=$!
  id=$(find_window "$(basename "$program")" "$pid")
  xdotool mousemove --window "$id" 700 40
  sleep 1
}

# end_velmir: Escape to the start screen, a close request there ends the program: status 0.
end_velmir() {
  xdotool key Escape
  sleep 0.5
  "$SEND_CLOSE" "$id"
  wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" || fail "the program did not end"
  pid=""
  [[ $(cat "$work/status") == 0 ]] || fail "exit status $(cat "$work/status")"
}

# Velmir's table column n of either seat, and a hand's display place n, in window pixels.
column_x() { echo $((90 * $1 + 175)); }
hand_x() { echo $((90 * $1 - 5)); }
seat1_y=500
seat2_y=100

# The gains a pan from x across the 800 pixels gives: equal power, full left at 0.
gains_of() {
  python3 -c "import math; p = 2 * $1 / 800 - 1; a = (p + 1) * math.pi / 4; print('%.4f %.4f' % (math.cos(a) * 1, math.sin(a)))"
}

# heard SOUND X: whether the stream holds the game's own SOUND (velmir's, at its own pitch)
# played from x, its two channels scaled as the pan says, and nothing else mixed in.
heard() {
  [[ -s $stream ]] || return 1
  local want
  want=$(gains_of "$2")
  "$SOUND_MATCH" "$stream" "$(dirname "$VELMIR")/sounds/$1.wav" >"$work/matches" || return 1
  python3 - "$work/matches" $want >"$work/heard" <<'PY'
import sys
wl, wr = float(sys.argv[2]), float(sys.argv[3])
for line in open(sys.argv[1]):
    _, l, r, res = map(float, line.split())
    if res < 1e-3 and abs(l - wl) < 0.01 and abs(r - wr) < 0.01:
        print(l, r)
        sys.exit(0)
sys.exit(1)
PY
}

# A two-player game from its first cards: seat 1 lays a 2 (place 3) in its first column, seat 2
# a 7 (place 8); seat 1 a 0 (place 1) in its second; seat 2 a 1 (place 2); seat 1 a 3 (place 2)
# in its third; seat 2 a 4 (place 4); seat 1 a 5 (place 3) in its fourth.
seat1_plays=(3 1 2 3)
seat2_plays=(8 2 4)

case_pan() {
  start "$VELMIR"
  click "$id" 400 470  # 2Pl
  sleep 0.5
  local n x
  for n in 0 1 2 3; do
    click "$id" "$(hand_x "${seat1_plays[n]}")" "$seat1_y"
    x=$(column_x $((n + 1)))
    # The stream holds the tool's own sound, each channel at the gain the column's place gives.
    wait_until 20 heard laid "$x" || fail "the card laid in column $((n + 1)) (x $x) was not heard as laid there"
    cp "$work/heard" "$work/heard.$n"
    if ((n < 3)); then
      click "$id" "$(hand_x "${seat2_plays[n]}")" "$seat2_y"
      sleep 0.4
    fi
  done
  # The left half louder on the left, the right half on the right.
  awk '{ exit !($1 > $2) }' "$work/heard.0" || fail "a card laid left of the middle was not louder on the left ($(cat "$work/heard.0"))"
  awk '{ exit !($2 > $1) }' "$work/heard.3" || fail "a card laid right of the middle was not louder on the right ($(cat "$work/heard.3"))"
  end_velmir
}

case_mute() {
  start "$VELMIR"
  xdotool key m
  click "$id" 400 470
  sleep 0.5
  click "$id" "$(hand_x 3)" "$seat1_y"
  sleep 2
  [[ ! -e $stream ]] || fail "a device was opened with sound turned off"
  end_velmir
  [[ $(cat "$XDG_STATE_HOME/$APP_ID/sound") == off ]] || fail "the choice was not kept"
  # The kept choice holds in the next run; --sound wins over it.
  start "$VELMIR"
  click "$id" 400 470
  sleep 2
  [[ ! -e $stream ]] || fail "the kept choice was not followed"
  end_velmir
  start "$VELMIR" --sound
  click "$id" 400 470
  sleep 0.5
  click "$id" "$(hand_x 3)" "$seat1_y"
  wait_until 20 heard laid "$(column_x 1)" || fail "--sound did not win over the kept choice"
  end_velmir
  [[ $(cat "$XDG_STATE_HOME/$APP_ID/sound") == off ]] || fail "an option was kept as the choice"
}

case_nosound() {
  start "$VELMIR" --no-sound
  click "$id" 400 470
  sleep 0.5
  click "$id" "$(hand_x 3)" "$seat1_y"
  sleep 2
  [[ ! -e $stream ]] || fail "--no-sound opened a device"
  audio_thread && fail "--no-sound started an audio thread"
  end_velmir
}

# audio_thread: whether the program runs SDL's audio thread (an open device).
audio_thread() {
  cat "/proc/$pid/task/"*/comm 2>/dev/null | grep -q '^SDLAudio'
}

no_audio_thread() {
  ! audio_thread
}

# stream_still: whether the stream did not grow for half a second (the device is closed).
stream_still() {
  local before
  before=$(stat -c %s "$stream")
  sleep 0.5
  [[ $(stat -c %s "$stream") == "$before" ]]
}

case_lazy() {
  start "$VELMIR"
  sleep 1
  [[ ! -e $stream ]] || fail "the device was opened before the first sound"
  click "$id" 400 470
  wait_until 20 heard button 400 || fail "the button's sound was not heard"
  # Once quiet the device closes: no audio thread runs, nothing more is written.
  wait_until 20 no_audio_thread || fail "the device stayed open on a still screen"
  stream_still || fail "the stream grew with no audio thread"
  local threads
  threads=$(ls "/proc/$pid/task" | wc -l)
  click "$id" "$(hand_x 3)" "$seat1_y"
  wait_until 20 heard laid "$(column_x 1)" || fail "the device did not open again for a sound"
  wait_until 20 no_audio_thread || fail "the device stayed open the second time"
  (($(ls "/proc/$pid/task" | wc -l) <= threads)) || fail "threads were left behind by the device"
  end_velmir
}

# A PulseAudio server of the test's own, with a sink that plays into nothing.
start_pulse() {
  export SDL_AUDIODRIVER=pulseaudio
  export PULSE_SERVER="unix:$work/pulse.sock"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L "module-null-sink sink_name=quiet" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse.sock" \
    >"$work/pulse.log" 2>&1 &
  pids+=($!)
  wait_until 30 pactl info >/dev/null 2>&1 || fail "the sound server did not start"
}

# stream_named NAME: whether the server plays a stream of the application NAME.
stream_named() {
  pactl list sink-inputs >"$work/inputs" 2>/dev/null
  grep -q "application.name = \"$1\"" "$work/inputs" && cp "$work/inputs" "$work/found"
}

# playing_named NAME: a focus key (a tick, which keeps the device open), then whether the server
# plays a stream of the application NAME.
playing_named() {
  xdotool key Right
  stream_named "$1"
}

case_pulse() {
  start_pulse
  start "$VELMIR"
  click "$id" 400 470
  wait_until 30 playing_named Velmir || fail "no stream of Velmir's: $(cat "$work/inputs")"
  grep -q "application.icon_name = \"$APP_ID\"" "$work/found" ||
    fail "the stream does not carry the game's icon name: $(cat "$work/found")"
  end_velmir
  start "$ZINKO"
  click "$id" 400 190  # Zinko-Memory
  wait_until 30 playing_named Zinko || fail "no stream of Zinko's: $(cat "$work/inputs")"
  xdotool key Escape
  sleep 0.5
  xdotool key Escape  # on the menu: the end
  wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" || fail "zinko did not end"
  pid=""
  [[ $(cat "$work/status") == 0 ]] || fail "zinko's exit status $(cat "$work/status")"
}

# help_tells_why: whether a screenshot shows "Sound: no sound device" once, in whole glyphs.
help_tells_why() {
  shot "$id" "$work/help.png"
  [[ $("$FIND_TEXT" "$work/help.png" "Sound: no sound device" 1) == 1 ]]
}

case_noserver() {
  # SDL tries every backend it has, as on a player's machine: no server, no card.
  unset SDL_AUDIODRIVER
  export PULSE_SERVER="unix:$work/nothing.sock"
  start "$VELMIR"
  click "$id" 400 470
  sleep 0.5
  click "$id" "$(hand_x 3)" "$seat1_y"
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the game ended without a sound server"
  end_velmir
  [[ ! -s "$work/stderr" ]] || fail "without --sound, a missing device was told on standard error"
  export SDL_AUDIODRIVER=pulseaudio
  start "$VELMIR" --sound
  click "$id" 400 470
  sleep 2
  # The help page says why there is no sound, and only once.
  xdotool key F1
  wait_until 30 help_tells_why || fail "the help page does not say \"Sound: no sound device\" once"
  xdotool key F1
  end_velmir
  (($(grep -c . "$work/stderr") == 1)) && grep -q "^no sound: " "$work/stderr" ||
    fail "with --sound, a missing device was not told in one line"
}

# The switches of all the game's threads, voluntary ones: each is a wake-up.
wakeups() {
  cat /proc/"$pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'
}

# No sound device: once the game has tried one for its first sound, a still screen sleeps as
# it does with sound off (nothing of the sound's looks for devices meanwhile).
case_quiet_sleeps() {
  unset SDL_AUDIODRIVER
  export PULSE_SERVER="unix:$work/nothing.sock"
  start "$VELMIR"
  xdotool mousemove --window "$id" 700 300
  click "$id" 400 470 # two players: the button's sound, the device tried
  xdotool mousemove --window "$id" 700 300
  sleep 4 # the hands glide in and the table comes to rest
  local before after
  before=$(wakeups)
  sleep 3
  after=$(wakeups)
  echo "sound e2e (quiet_sleeps): $((after - before)) wake-ups in 3 s"
  # Asleep the game wakes about once a second (to look for a new pad); ten a second is awake.
  ((after - before < 15)) || fail "the still table woke $((after - before)) times in 3 s"
  end_velmir
}

# A sound device that plays (ALSA's null device, SDL's ALSA backend): once the sounds have ended
# and the device has closed, a still screen sleeps as it does with sound off. SDL's ALSA backend
# looks for new devices ten times a second for as long as SDL's audio runs.
case_quiet_after_sound() {
  export SDL_AUDIODRIVER=alsa
  export PULSE_SERVER="unix:$work/nothing.sock"
  printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
  start "$VELMIR" --sound
  xdotool mousemove --window "$id" 700 300
  click "$id" 400 470 # two players: the button's sound, the device opened
  xdotool mousemove --window "$id" 700 300
  sleep 5 # the hands glide in, the table comes to rest and the device closes after the quiet
  local before after
  before=$(wakeups)
  sleep 3
  after=$(wakeups)
  echo "sound e2e (quiet_after_sound): $((after - before)) wake-ups in 3 s"
  ! grep -q "^no sound: " "$work/stderr" || fail "ALSA's null device did not open"
  ((after - before < 15)) || fail "the still table woke $((after - before)) times in 3 s"
  end_velmir
}

"case_$1"
