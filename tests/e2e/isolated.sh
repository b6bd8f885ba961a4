#!/usr/bin/env bash
# Runs one end-to-end test apart from whatever else runs on the machine (another run of the
# suite, a desktop session, a benchmark): its own runtime folder, so no Wayland, speech, sound
# or bus socket of anyone else's is found there; a session bus address of its own where nothing
# answers, so no other session's bus (and no screen reader's flag) is reached; and, when asked
# for, an X server of its own, whose display number the server takes itself, so two tests
# starting at the same moment never reach for the same one.
# usage: isolated.sh [--screen WIDTHxHEIGHTxDEPTH] COMMAND...
set -euo pipefail

screen=
if [[ "${1:-}" == --screen ]]; then
  screen=$2
  shift 2
fi
(($# > 0)) || { echo "isolated.sh: no command" >&2; exit 2; }

own=$(mktemp -d "${TMPDIR:-/tmp}/e2e-own.XXXXXX")
server=
finish() {
  if [[ -n "$server" ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$own"
}
trap finish EXIT

mkdir -m 0700 "$own/runtime"
export XDG_RUNTIME_DIR="$own/runtime"
# A test that wants a bus (the speech tests' stand-in accessibility bus) sets its own.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$own/runtime/bus"
unset WAYLAND_DISPLAY SPEECHD_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY XAUTHORITY

if [[ -n "$screen" ]]; then
  # A key of its own for the server, in an entry that holds for whatever display number the
  # server takes (an address and a number of no length match any).
  export XAUTHORITY="$own/Xauthority"
  {
    printf '\377\377\000\000\000\000\000\022MIT-MAGIC-COOKIE-1\000\020'
    head -c 16 /dev/urandom
  } >"$XAUTHORITY"
  # The server writes its display number once it takes connections. Its keys never repeat (-r):
  # a key the test types is pressed and released at once, but on a loaded machine the release
  # can come after the repeat delay, and the server would then type the key again.
  : >"$own/display"
  Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 "$screen" -nolisten tcp -noreset -r \
    3>"$own/display" >"$own/server.log" 2>&1 &
  server=$!
  number=
  # However long a loaded machine takes to start it: the server either answers or ends.
  until read -r number <"$own/display"; do # a whole line, or not yet
    state=Z
    read -r _ _ state _ 2>/dev/null <"/proc/$server/stat" || true
    if [[ $state == Z ]]; then # ended, or ended and not yet waited for
      echo "isolated.sh: the X server did not start: $(tail -n 3 "$own/server.log")" >&2
      exit 1
    fi
    sleep 0.05
  done
  export DISPLAY=":$number"
fi

status=0
"$@" || status=$?
exit "$status"
