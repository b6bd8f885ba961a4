#!/usr/bin/env bash
# zinko by ear end to end: the real program under Xvfb with --speech, talking to a speech service
# of the test's own (speech-dispatcher's generic module writing each line it is given to a file,
# ALSA's null device for sound). A Zinko-Speed round by ear: its lines are said, the test works
# out the right card from them alone and picks it by its key; the round's points, held while the
# round was being said, then fall in the real run's clock.
# usage (inside an X server of its own: tests/e2e/isolated.sh):
#   bash zinko_ear_e2e.sh speed_clock|memory_enter|speed_by_ear
# Needs ZINKO (the program) and E2E_LIB.
# shellcheck source=tests/e2e/lib.sh
source "$E2E_LIB"

work=$(mktemp -d)
said="$work/said.txt"
socket="$work/speechd.sock"
export XDG_STATE_HOME="$work/state"
export SPEECHD_ADDRESS="unix_socket:$socket"
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Only the test starts a service: the player's own configuration forbids starting another.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
echo "DisableAutoSpawn" >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
service=""
# shellcheck disable=SC2154  # p is the trap's own loop variable
trap 'for p in ${pid:-} $service; do kill "$p" 2>/dev/null || true; done; rm -rf "$work" 2>/dev/null || true' EXIT
cp "$ZINKO" "$(dirname "$ZINKO")/c.png" "$(dirname "$ZINKO")/d.png" "$work/"

fail() {
  echo "zinko ear e2e: $*" >&2
  [[ -f "$said" ]] && sed 's/^/  said: /' "$said" >&2
  exit 1
}

# The test's speech service (speech_service.sh); "paced" gives it the paced test voice.
# shellcheck source=tests/e2e/speech_service.sh
source "$(dirname "$E2E_LIB")/speech_service.sh"
start_service() {
  start_speech_service "$@"
}

# wait_said_like PATTERN: waits up to 20 s for a line matching the extended regular expression
# (anchored) and prints the last such line.
wait_said_like() {
  local deadline=$((SECONDS + 20))
  until [[ -f "$said" ]] && grep -qxE -- "$1" "$said"; do
    ((SECONDS < deadline)) || fail "nothing like \"$1\" was said"
    sleep 0.1
  done
  grep -xE -- "$1" "$said" | tail -n 1
}

# A card's words as four numbers 0-2: count, colour, fill, shape.
features() {
  local words out="" i v
  read -ra words <<<"$1"
  local -a lists=("one two three" "orange green blue" "hollow striped solid" "capsule diamond wave")
  words[3]=${words[3]%s}
  for i in 0 1 2 3; do
    v=0
    for w in ${lists[$i]}; do
      [[ $w == "${words[$i]}" ]] && break
      v=$((v + 1))
    done
    ((v < 3)) || fail "not a card: $1"
    out+="$v "
  done
  echo "$out"
}

# The features of the card that completes two: each feature all equal or all different.
completing() {
  local a b out="" i
  read -ra a <<<"$1"
  read -ra b <<<"$2"
  for i in 0 1 2 3; do
    if ((a[i] == b[i])); then out+="${a[i]} "; else out+="$((3 - a[i] - b[i])) "; fi
  done
  echo "$out"
}

card='(one|two|three) (orange|green|blue) (hollow|striped|solid) (capsule|diamond|wave)s?'

case_speed_clock() {
  start_service
  (cd / && exec "$work/zinko" --speech 2>"$work/stderr") &
  pid=$!
  local id
  id=$(find_window zinko "$pid")
  xdotool mousemove --window "$id" 512 40  # keys go to the window under the pointer
  wait_said_like "Menu\..*" >/dev/null
  xdotool key Down
  sleep 0.3
  xdotool key Down
  sleep 0.3
  xdotool key Return
  local round offers
  round=$(wait_said_like "Round 1 of 10: $card and $card\.")
  offers=$(wait_said_like "Key 1: $card\. Key 2: $card\. Key 3: $card\. Key 4: $card\.")
  local pair=${round#Round 1 of 10: } want key="" k words
  pair=${pair%.}
  want=$(completing "$(features "${pair%% and *}")" "$(features "${pair#* and }")")
  for k in 1 2 3 4; do
    words=${offers#*Key "$k": }
    words=${words%%.*}
    [[ $(features "$words") == "$want" ]] && key=$k
  done
  [[ -n $key ]] || fail "no offered card completes the pair"
  # Every line of the round has reached the service: from here the points fall, a tenth of a
  # second at least for each, while the player thinks for two seconds.
  local before after
  before=$(date +%s%N)
  sleep 2
  xdotool key "$key"
  local line points
  line=$(wait_said_like "Right: $card\. [0-9]+ points, total [0-9]+\.")
  after=$(date +%s%N)
  points=${line##*: }
  points=${points#*. }
  points=${points%% points*}
  local most=$(((after - before) / 100000000 + 1))
  ((points < 100)) || fail "the points never fell after the round was said: $line"
  ((100 - points <= most)) || fail "more points fell than tenths passed ($most): $line"
  xdotool key Escape
  sleep 0.3
  xdotool key Escape
  wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" || fail "the program did not end"
  pid=""
  [[ $(cat "$work/status") == 0 ]] || fail "exit status $(cat "$work/status")"
}

# Zinko-Memory by keys: Enter on a card while the one before still turns (a turn takes two
# thirds of a second) turns it once that one rests, where a click would be ignored.
case_memory_enter() {
  start_service
  (cd / && exec "$work/zinko" --speech 2>"$work/stderr") &
  pid=$!
  local id
  id=$(find_window zinko "$pid")
  xdotool mousemove --window "$id" 512 40
  wait_said_like "Menu\..*" >/dev/null
  xdotool key Down
  sleep 0.3
  xdotool key Return
  wait_said_like "Zinko-Memory\..*" >/dev/null
  xdotool key Right  # shows the focus on row 1, column 1
  wait_said_like "row 1, column 1, face down" >/dev/null
  # One xdotool call: the keys come a few milliseconds apart, while the first card turns.
  xdotool key --delay 30 Return Right Return
  local deadline=$((SECONDS + 20))
  until [[ $(grep -cxE -- "$card(\. Enter judges\.)?" "$said" || true) == 2 ]]; do
    ((SECONDS < deadline)) || fail "the Enter typed while a card turned was lost"
    sleep 0.1
  done
  wait_said_like "row 1, column 2, face down" >/dev/null
  xdotool key Escape
  sleep 0.3
  xdotool key Escape
  wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" || fail "the program did not end"
  pid=""
  [[ $(cat "$work/status") == 0 ]] || fail "exit status $(cat "$work/status")"
}

# hear KIND PATTERN FROM: voice_line (lib.sh) on the said file, the line found in heard_at (its
# number), heard_ns (its clock) and heard (its text); the test fails when no such line came.
hear() {
  local found
  found=$(voice_line "$said" "$1" "$2" "$3") || fail "no $1 of anything like \"$2\" after line $3"
  read -r heard_at heard_ns heard <<<"$found"
}

# The key of the offered card that completes the pair, from the round's two lines as said.
right_key() {
  local pair=${1#Round * of 10: } offers=$2 want k words
  pair=${pair%.}
  want=$(completing "$(features "${pair%% and *}")" "$(features "${pair#* and }")")
  for k in 1 2 3 4; do
    words=${offers#*Key "$k": }
    words=${words%%.*}
    [[ $(features "$words") == "$want" ]] && echo "$k" && return
  done
  fail "no offered card completes the pair: $1 / $2"
}

# A whole Zinko-Speed game by ear, with a voice that takes a real voice's time: each round's right
# card is worked out from its spoken lines alone and picked by its key one second after the
# voice ended the offered cards. The round's points fall only from the end of its lines, so a
# round scores at least 100 less a point for each tenth of a second from that end (as the voice
# noted it) to the moment the key was sent, less one for the frame that reads it.
case_speed_by_ear() {
  start_service paced
  (cd / && exec "$work/zinko" --speech 2>"$work/stderr") &
  pid=$!
  local id
  id=$(find_window zinko "$pid")
  xdotool mousemove --window "$id" 512 40
  hear begin "Menu\..*" 0
  xdotool key Down
  sleep 0.3
  xdotool key Down
  sleep 0.3
  xdotool key Return
  local r from=0 text offers end key sent late tenths least points total=0 line
  local -a scores=()
  for r in $(seq 1 10); do
    hear begin "Round $r of 10: $card and $card\." "$from"
    text=$heard
    hear end "Key 1: $card\. Key 2: $card\. Key 3: $card\. Key 4: $card\." "$heard_at"
    end=$heard_ns offers=$heard
    key=$(right_key "$text" "$offers")
    late=$((end + 1000000000 - $(date +%s%N)))
    ((late <= 0)) || sleep "$(awk -v ns="$late" 'BEGIN { printf "%.3f", ns / 1e9 }')"
    xdotool key "$key"
    sent=$(date +%s%N)
    hear begin "(Right|Wrong): $card\. [0-9]+ points, total [0-9]+\." "$heard_at"
    line=$heard
    [[ $line == Right:* ]] || fail "round $r: key $key was not the right card: $line"
    points=${line#*. }
    points=${points%% points*}
    tenths=$(((sent - end) / 100000000))
    least=$((100 - tenths - 1))
    echo "round $r: $points points, key $key sent $(((sent - end) / 1000000)) ms after the cards were said"
    ((points <= 100 && points >= least)) ||
      fail "round $r: $points points, where the key came $tenths tenths after the round was said"
    total=$((total + points))
    [[ $line == *", total $total." ]] || fail "round $r: the total is not $total: $line"
    scores+=("$points")
    from=$heard_at
    # The same key deals the next round; after the tenth it finishes the game.
    ((r == 10)) || xdotool key "$key"
  done
  hear begin "Game over: total $total[,;].*" "$from"
  local lowest
  lowest=$(printf '%s\n' "${scores[@]}" | sort -n | head -n 1)
  echo "scores: ${scores[*]}; total $total; lowest round $lowest"
  xdotool key "$key"
  hear begin "Menu.*" "$heard_at"
  xdotool key Escape
  wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" || fail "the program did not end"
  pid=""
  [[ $(cat "$work/status") == 0 ]] || fail "exit status $(cat "$work/status")"
}

case "${1:-}" in
  speed_clock) case_speed_clock ;;
  memory_enter) case_memory_enter ;;
  speed_by_ear) case_speed_by_ear ;;
  *) fail "unknown case ${1:-}" ;;
esac
echo "zinko ear e2e: $1 passed"
