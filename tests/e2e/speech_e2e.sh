# Speech end to end: the real program under Xvfb talking to a real speech-dispatcher that the test
# starts on a socket of its own, with the generic module writing each line it is given to a file
# and ALSA's null device in place of a sound card.
# usage (inside an X server of its own: tests/e2e/isolated.sh):
#   bash speech_e2e.sh option|toggle|flag|killed|nolibrary|longaddress|paced|paced_game|off
# Needs GAME (the program), TITLE (its help page's title), E2E_LIB and SEND_CLOSE (paced_game
# needs neither TITLE nor SEND_CLOSE).
source "$E2E_LIB"

work=$(mktemp -d)
said="$work/said.txt"
socket="$work/speechd.sock"
export XDG_STATE_HOME="$work/state"
export SPEECHD_ADDRESS="unix_socket:$socket"
# No session bus of the machine's: only the test's own, where a case starts one.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The library starts a service of the player's own where none answers; here only the test starts
# one, so the player's configuration (the one such a service reads) forbids it.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
echo "DisableAutoSpawn" >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
pids=()
trap 'for p in "${pids[@]}" ${pid:-}; do kill "$p" 2>/dev/null || true; done; rm -rf "$work" 2>/dev/null || true' EXIT

fail() {
  echo "speech e2e: $*" >&2
  [[ -f "$said" ]] && sed 's/^/  said: /' "$said" >&2
  [[ -f "$work/service.log" ]] && tail -n 5 "$work/service.log" | sed 's/^/  service: /' >&2
  exit 1
}

# The private speech service (speech_service.sh); "paced" gives it the paced test voice.
# shellcheck source=tests/e2e/speech_service.sh
source "$(dirname "$E2E_LIB")/speech_service.sh"
start_service() {
  start_speech_service "$@"
  pids+=("$service")
}

start_game() {
  "$GAME" "$@" 2>"$work/stderr" &
  pid=$!
  id=$(find_window "$GAME" "$pid")
  xdotool mousemove --window "$id" 700 40  # keys go to the window under the pointer
  sleep 1
}

# said_within MODE TEXT: waits up to 20 s until a whole line of the said file matches TEXT, as
# grep reads it with -MODE (F: the very text, E: an extended regular expression).
said_within() {
  local deadline=$((SECONDS + 20))
  until [[ -f "$said" ]] && grep -qx"$1" -- "$2" "$said"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# wait_said TEXT: waits until a line of the said file is TEXT.
wait_said() {
  said_within F "$1" || fail "\"$1\" was not said"
}

# count TEXT: how many lines of the said file are TEXT.
count() {
  [[ -f "$said" ]] || { echo 0; return; }
  grep -cxF -- "$1" "$said" || true
}

# Help opens and closes again; with speech on its title is said.
open_and_close_help() {
  xdotool key F1
  sleep 0.5
  xdotool key F1
  sleep 0.3
}

expect_running() {
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $1"
}

end_game() {
  "$SEND_CLOSE" "$id"
  wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" || fail "the program did not end"
  pid=""
  [[ $(cat "$work/status") == 0 ]] || fail "exit status $(cat "$work/status")"
}

# A line said to mark a point in time: nothing the program says after it can come before it.
mark() {
  spd-say -w -P message "$1"
}

# Whether the speech library is loaded by the game's speech process (a child of the game's).
libspeechd_loaded() {
  local child
  for child in $(pgrep -P "$pid" || true); do
    grep -q 'libspeechd' "/proc/$child/maps" 2>/dev/null && return 0
  done
  return 1
}

# The game's own process never loads the speech library.
game_without_libspeechd() {
  ! grep -q 'libspeechd' "/proc/$pid/maps"
}

# wait_said_like PATTERN: waits until a line of the said file matches the extended regular
# expression PATTERN (anchored), and prints the last such line.
wait_said_like() {
  said_within E "$1" || fail "nothing like \"$1\" was said"
  grep -xE -- "$1" "$said" | tail -n 1
}

# The game's own lines: the start screen, a game against the computer begun by keys, a card of
# the hand under the focus and, played, that card's value; then the computer's play.
game_lines_said() {
  wait_said "Start. Up and Down choose, Enter plays, F1 help."
  xdotool key Down  # the focus shows on the first button
  wait_said "One player"
  xdotool key Return
  wait_said_like "Game against the computer\. Left and Right choose a card, Enter plays, .*" >/dev/null
  local line value="" place
  for place in 1 2 3 4 5 6 7 8; do
    xdotool key Right
    line=$(wait_said_like "[0-9]+(, blocked)?, card $place of [0-9]+")
    if [[ $line != *blocked* ]]; then
      value=${line%%,*}
      break
    fi
  done
  [[ -n $value ]] || fail "every card of the hand was said blocked"
  mark "before the play"
  wait_said "before the play"
  xdotool key Return
  wait_said "You play $value."
  wait_said_like "Computer plays [0-9]+\." >/dev/null
  # Escape goes back to the start screen, which says so again, by its name alone: its keys
  # were said the first time it showed in this run.
  local deadline=$((SECONDS + 20))
  xdotool key Escape
  until [[ $(count "Start.") == 1 ]]; do
    ((SECONDS < deadline)) || fail "Escape did not go back to the start screen"
    sleep 0.1
  done
}

case_option() {
  start_service
  start_game --speech
  game_lines_said
  open_and_close_help
  wait_said "$TITLE"
  # Help read as sentences, and closed, says where the focus is: on the start screen's first
  # button, said once before as the focus first showed there.
  wait_said "Two seats take turns laying a card on the table, up to four each a trick."
  local deadline=$((SECONDS + 20))
  until [[ $(count "One player") == 2 ]]; do
    ((SECONDS < deadline)) || fail "closing help did not say where the focus is"
    sleep 0.1
  done
  libspeechd_loaded || fail "speech is on without the library loaded"
  game_without_libspeechd || fail "the speech library is loaded in the game's own process"
  end_game
  [[ ! -e "$XDG_STATE_HOME" ]] || [[ -z $(find "$XDG_STATE_HOME" -name speech) ]] ||
    fail "an option was kept as the player's choice"
}

case_toggle() {
  start_service
  start_game --speech
  xdotool key ctrl+s  # off: nothing more is said
  open_and_close_help
  mark "after help while off"
  wait_said "after help while off"
  [[ $(count "$TITLE") == 0 ]] || fail "help was read out with speech off"
  xdotool key ctrl+s
  wait_said "Speech on"
  open_and_close_help
  wait_said "$TITLE"
  end_game
  [[ $(cat "$XDG_STATE_HOME"/*/speech) == on ]] || fail "the choice was not kept"
  # The kept choice wins over an option-less start: on at once.
  : >"$said"
  start_game
  open_and_close_help
  wait_said "$TITLE"
  end_game
}

# A private session bus with a stand-in accessibility bus whose screen-reader flag is FLAG.
start_bus() {
  cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile >"$work/bus.log" 2>&1 &
  pids+=($!)
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
  local deadline=$((SECONDS + 20))
  until [[ -S "$work/bus" ]]; do
    ((SECONDS < deadline)) || fail "the session bus did not start"
    sleep 0.1
  done
  /usr/bin/python3 "$(dirname "$E2E_LIB")/a11y_bus_standin.py" "$1" >"$work/standin.log" 2>&1 &
  pids+=($!)
  until gdbus introspect --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "the stand-in accessibility bus did not answer"
    sleep 0.1
  done
}

case_flag() {
  start_service
  start_bus true
  start_game
  open_and_close_help
  wait_said "$TITLE"
  end_game
  # The player's kept choice wins over the desktop's flag; an option wins over both.
  mkdir -p "$XDG_STATE_HOME/$APP_ID"
  echo off >"$XDG_STATE_HOME/$APP_ID/speech"
  : >"$said"
  start_game
  open_and_close_help
  mark "after help, kept off"
  wait_said "after help, kept off"
  [[ $(count "$TITLE") == 0 ]] || fail "the kept choice did not win over the desktop's flag"
  end_game
  start_game --speech
  open_and_close_help
  wait_said "$TITLE"
  end_game
}

case_killed() {
  start_service
  start_game --speech
  open_and_close_help
  wait_said "$TITLE"
  kill -KILL "$service"
  wait "$service" 2>/dev/null || true
  rm -f "$socket"
  # The game goes on, drawing help as it opens and closes, with nobody to talk to.
  for _ in 1 2 3; do
    xdotool key F1
    sleep 0.3
    shot "$id" "$work/help.png"
    xdotool key F1
    sleep 0.3
    shot "$id" "$work/game.png"
    cmp -s "$work/help.png" "$work/game.png" && fail "help did not show"
    expect_running "after the service was killed"
  done
  # A service back again is found on a later line, a second after the last try at the soonest.
  : >"$said"
  start_service
  sleep 1.2
  open_and_close_help
  wait_said "$TITLE"
  end_game
}

case_nolibrary() {
  start_service
  CARDGAMES_SPEECH_LIBRARY=libspeechd-not-here.so.2 start_game --speech
  # The help page says why there is no speech, in whole glyphs of the font at its own size.
  xdotool key F1
  sleep 1
  shot "$id" "$work/help.png"
  xdotool key F1
  local told
  told=$("$FIND_TEXT" "$work/help.png" "Speech:" 1) || fail "find_text failed"
  [[ $told == 1 ]] || fail "the help page says \"Speech:\" $told times, not once"
  for _ in 1 2 3; do open_and_close_help; done
  xdotool key ctrl+s ctrl+s
  sleep 0.5
  expect_running "without the library"
  end_game
  [[ $(wc -l <"$work/stderr") == 1 ]] || fail "not one line on standard error: $(cat "$work/stderr")"
  grep -q '^speech: cannot load libspeechd-not-here.so.2' "$work/stderr" ||
    fail "standard error does not say why: $(cat "$work/stderr")"
  [[ $(count "$TITLE") == 0 ]] || fail "something was said without the library"
}

# An address of 10000 characters where no service listens: one short line on standard error, and
# a short reason on the help page, whose closing line still shows.
case_longaddress() {
  SPEECHD_ADDRESS="unix_socket:$work/$(printf 'x%.0s' $(seq 1 10000))" start_game --speech
  sleep 1
  xdotool key F1
  sleep 1
  shot "$id" "$work/help.png"
  xdotool key F1
  local told closing
  told=$("$FIND_TEXT" "$work/help.png" "Speech:" 1) || fail "find_text failed"
  [[ $told == 1 ]] || fail "the help page says \"Speech:\" $told times, not once"
  closing=$("$FIND_TEXT" "$work/help.png" "closes this help." 1) || fail "find_text failed"
  [[ $closing == 1 ]] || fail "the help page's closing line does not show"
  expect_running "with a long address"
  end_game
  [[ $(wc -l <"$work/stderr") == 1 ]] || fail "not one line on standard error: $(head -c 300 "$work/stderr")"
  (($(wc -c <"$work/stderr") <= 200)) || fail "a long line on standard error: $(head -c 300 "$work/stderr")"
  grep -q '^speech: the speech service does not answer' "$work/stderr" ||
    fail "standard error does not say why: $(head -c 300 "$work/stderr")"
}

# A session bus that takes connections and never answers: the window shows all the same, with
# --no-speech and without an option, and the game ends on Escape.
case_silentbus() {
  /usr/bin/python3 "$(dirname "$E2E_LIB")/speech_standin.py" "$work/silent-bus" silent \
    >"$work/standin.log" 2>&1 &
  pids+=($!)
  wait_until 20 test -S "$work/silent-bus" || fail "the silent bus did not start"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/silent-bus"
  local option
  for option in --no-speech ""; do
    E2E_WINDOW_WAIT=20 start_game $option
    xdotool key Escape
    wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" || fail "Escape did not end the game"
    pid=""
    grep -q '^session bus: no answer' "$work/stderr" || fail "nothing said the bus was passed by"
  done
}

# Peak memory of the game as its start reads the desktop's flag from a bus of FLAG, in kB.
peak_with_flag_bus() {
  start_bus "$1"
  start_game
  sleep 2
  awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" >"$work/peak"
  end_game
  kill "${pids[-1]}" "${pids[-2]}" 2>/dev/null || true
  wait "${pids[-1]}" "${pids[-2]}" 2>/dev/null || true
  rm -f "$work/bus"
}

# A flag read answered with 60 MB takes no more memory than one answered with the flag.
case_floodbus() {
  local usual flooded
  peak_with_flag_bus false
  usual=$(cat "$work/peak")
  peak_with_flag_bus flood
  flooded=$(cat "$work/peak")
  echo "peak memory: $flooded kB flooded, $usual kB answered"
  ((flooded - usual < 8192)) || fail "peak memory $flooded kB against $usual kB"
}

# With the paced voice: the line number (in the said file) where TEXT began, waiting for it.
began_at() {
  local deadline=$((SECONDS + 20)) n
  until n=$(grep -nE "^begin [0-9]+ $(sed 's/[].[^$*+?(){}|\\]/\\&/g' <<<"$1")\$" "$said" 2>/dev/null |
    head -n 1 | cut -d: -f1) && [[ -n $n ]]; do
    ((SECONDS < deadline)) || fail "\"$1\" never began"
    sleep 0.05
  done
  echo "$n"
}

# With the paced voice: whether the lines read from standard input hold TEXT's end.
ended_in() {
  awk -v text="$1" '$1 == "end" { sub(/^end [0-9]+ /, ""); if ($0 == text) found = 1 }
    END { exit !found }'
}

# With the paced voice: whether TEXT was said to its end.
ended() {
  ended_in <"$said" "$1"
}

# A voice that takes as long as a real one. A focus line cuts the long line being said; event
# lines queue, each begun after the one before it ended; Ctrl+S off stops the line being said,
# drops what was sent and not yet said, and says "Speech off".
case_paced() {
  start_service paced
  start_game --speech
  local start="Start. Up and Down choose, Enter plays, F1 help." at
  at=$(began_at "$start")
  xdotool key Down
  at=$(began_at "One player")
  ended "$start" && fail "the focus line waited for the start screen's line to end"
  # Help's lines are events: each begins only after the one before it ended.
  xdotool key F1
  local title help
  title=$(began_at "$TITLE")
  help=$(sed -n "$((title + 1)),\$p" "$said" | grep -m1 '^begin ' | cut -d' ' -f3-) || true
  until [[ -n $help ]]; do
    sleep 0.1
    help=$(sed -n "$((title + 1)),\$p" "$said" | grep -m1 '^begin ' | cut -d' ' -f3-) || true
  done
  ended "$TITLE" || fail "\"$help\" began before help's title ended"
  # Ctrl+S while help is being read: what was sent is dropped, and "Speech off" is said.
  local before off
  before=$(wc -l <"$said")
  xdotool key ctrl+s
  off=$(began_at "Speech off")
  between() { awk -v from="$1" -v to="$2" 'NR > from && NR < to' "$said"; }
  between "$before" "$off" | grep -q '^begin ' && fail "help went on after Ctrl+S: $(between "$before" "$off")"
  # The line being said as the key came ends nowhere after it.
  local cut
  cut=$(sed -n "1,${before}p" "$said" | grep '^begin ' | tail -n 1 | cut -d' ' -f3-)
  sed -n "$((before + 1)),\$p" "$said" | ended_in "$cut" &&
    fail "\"$cut\" was said to its end after Ctrl+S"
  mark "after speech off"
  said_within E "end [0-9]+ after speech off" || fail "\"after speech off\" was not said to its end"
  [[ $(sed -n "$((off + 1)),\$p" "$said" | grep -c "^begin " ) == 1 ]] ||
    fail "something was said after \"Speech off\": $(sed -n "$((off + 1)),\$p" "$said")"
  end_game
}

# hear KIND PATTERN FROM: voice_line on the said file, the line found in heard_at (its number),
# heard_ns (its clock) and heard (its text); the test fails when no such line came.
hear() {
  local found
  found=$(voice_line "$said" "$1" "$2" "$3") || fail "no $1 of anything like \"$2\" after line $3"
  read -r heard_at heard_ns heard <<<"$found"
}

# TEXT as an extended regular expression matching it alone.
literal() {
  sed 's/[].[^$*+?(){}|\\]/\\&/g' <<<"$1"
}

# A game against the computer by ear, with the paced voice: before each move along the hand, H
# has the whole hand read (a long line), and the key comes while it is being said. Each focus
# line cuts it: the focus line begins before the hand's line ends, if ever, and is heard to its
# own end. Each key's time to the start of its focus line is printed. The game is played by what
# is said alone: a blocked card is passed by, a full trick ended by Enter, the computer's plays
# waited for, up to the game's end (or, with PACED_TRICKS set, that many tricks, then Escape): a
# hand emptied, or Enter once every card of the player's hand was said blocked.
case_paced_game() {
  start_service paced
  start_game --speech
  local from line
  hear begin "Start\..*" 0
  xdotool key Down
  hear begin "One player" "$heard_at"
  xdotool key Return
  hear begin "Game against the computer\..*" "$heard_at"
  from=$heard_at
  local hand_at hand sent focus_at focus_ns focus value tricks=0 moves=0 over="" v stuck
  local -a waits=()
  # The values said blocked since the player's last play: where they cover the whole hand as H
  # read it, the seat to move holds no card it may play, and Enter ends the game.
  local -A blocked=()
  local played='(You play|Computer plays) [0-9]+\.( Trick full, Enter ends it\.)?'
  local trick_end='(You take|Computer takes|Tie at) .*'
  while [[ -z $over ]]; do
    # The seat to move is the player's. The whole hand read out, and a key while it is said.
    xdotool key h
    hear begin "Your hand, .*|Game over\..*" "$from"
    hand_at=$heard_at hand=$heard
    if [[ $hand == "Game over."* ]]; then
      over=$hand
      break
    fi
    sleep 0.3
    sent=$(date +%s%N)
    xdotool key Right
    hear begin ".*" "$hand_at"
    focus_at=$heard_at focus_ns=$heard_ns focus=$heard
    [[ $focus =~ ^[0-9]+(,\ blocked)?,\ card\ [0-9]+\ of\ [0-9]+(,\ first\ card|,\ last\ card)?$ ]] ||
      fail "after Right, \"$focus\" began where its focus line was due"
    sed -n "$((hand_at + 1)),$((focus_at - 1))p" "$said" | ended_in "$hand" &&
      fail "the focus line \"$focus\" began only after the hand's line ended"
    moves=$((moves + 1))
    waits+=($(((focus_ns - sent) / 1000000)))
    echo "focus line $(((focus_ns - sent) / 1000000)) ms after its key: $focus"
    hear end "$(literal "$focus")" "$focus_at"
    from=$heard_at
    value=${focus%%,*}
    if [[ $focus == *blocked* ]]; then
      blocked[$value]=1
      stuck=yes
      for v in $(grep -oE 'of value [0-9]+' <<<"${hand%%. The computer*}" | cut -d' ' -f3); do
        [[ -n ${blocked[$v]:-} ]] || stuck=""
      done
      if [[ -n $stuck ]]; then
        xdotool key Return
        hear begin "Game over\..*|$(literal "$value") is blocked\." "$from"
        [[ $heard == "Game over."* ]] ||
          fail "Enter with every card of the hand blocked did not end the game: $heard"
        over=$heard
      fi
      continue
    fi
    blocked=()
    xdotool key Return
    hear begin "You play $value\..*|$(literal "$value") is blocked\." "$from"
    from=$heard_at line=$heard
    [[ $line == "You play"* ]] || fail "a card said playable was refused: $line"
    # What follows, by what is said, until the player moves again or the game is over.
    while :; do
      case $line in
        "Game over."*)
          over=$line
          break
          ;;
        *"Trick full, Enter ends it.")
          xdotool key Return
          hear begin "$trick_end|Game over\..*" "$from"
          from=$heard_at line=$heard
          tricks=$((tricks + 1))
          if [[ -n ${PACED_TRICKS:-} ]] && ((tricks >= PACED_TRICKS)) && [[ $line != "Game over."* ]]; then
            over="after $tricks tricks"
            break
          fi
          ;;
        *"Your turn.") break ;;
        "You play"* | *"Computer's turn.")
          hear begin "$played|Game over\..*" "$from"
          from=$heard_at line=$heard
          ;;
        "Computer plays"*)
          # The player's move, unless the game ended with it: a game's end is said before the
          # hand the next H reads.
          break
          ;;
        *) fail "not a line of the game: $line" ;;
      esac
    done
  done
  ((moves > 0)) || fail "no move was made"
  local sorted
  sorted=$(printf '%s\n' "${waits[@]}" | sort -n)
  echo "$moves focus lines over $tricks tricks ($over); key to focus line: median" \
    "$(sed -n "$(((moves + 1) / 2))p" <<<"$sorted") ms, longest $(tail -n 1 <<<"$sorted") ms"
  # Escape goes back to the start screen, and there ends the program.
  xdotool key Escape
  hear begin "Start\..*" "$from"
  xdotool key Escape
  wait_exit "$pid" "$E2E_EXIT_WAIT" >"$work/status" || fail "the program did not end"
  pid=""
  [[ $(cat "$work/status") == 0 ]] || fail "exit status $(cat "$work/status")"
}

case_off() {
  start_service
  start_game
  open_and_close_help
  mark "after help, off"
  wait_said "after help, off"
  [[ $(count "$TITLE") == 0 ]] || fail "help was read out with speech off"
  ! libspeechd_loaded || fail "the library was loaded with speech off"
  end_game
  [[ ! -s "$work/stderr" ]] || fail "something on standard error: $(cat "$work/stderr")"
}

"case_$1"
