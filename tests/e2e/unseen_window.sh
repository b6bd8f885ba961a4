#!/usr/bin/env bash
# A program started where its window would be drawn unseen (SDL's offscreen or dummy driver)
# says so and ends with status 1, instead of playing on where nobody sees it.
# usage: unseen_window.sh PROGRAM DRIVER
set -uo pipefail
program=$1
driver=$2
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
# However slow the machine, a program that plays on is ended here, and fails.
said=$(cd / && XDG_STATE_HOME="$state" SDL_VIDEODRIVER="$driver" timeout 30 "$program" 2>&1 >/dev/null)
status=$?
if ((status != 1)); then
  echo "unseen window: $program on $driver ended with status $status; said: $said" >&2
  exit 1
fi
if ! grep -qx 'cannot open the game window: no display to show it on' <<<"$said"; then
  echo "unseen window: $program on $driver said: $said" >&2
  exit 1
fi
