# Helpers of the packaging checks that start installed games the way a player does: as a user
# who cannot write where the games are installed, with a home of their own. Sourced after
# tests/e2e/lib.sh, inside an X server of its own.

# player_setup WORK: makes WORK usable by the player. A check run as root plays as `nobody`,
# since root may write anywhere and so would hide a game that writes beside itself; anyone else
# plays as themselves.
player_setup() {
  player_work=$1
  chmod 755 "$player_work"
  player_xauth=$player_work/Xauthority
  # The display's key, readable by the player (a throwaway display of this check only).
  if [[ -n "${XAUTHORITY:-}" ]]; then
    cp "$XAUTHORITY" "$player_xauth"
    chmod 644 "$player_xauth"
  else
    player_xauth=
  fi
  as_player_prefix=()
  if [[ $(id -u) == 0 ]]; then as_player_prefix=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
  # A folder for the player's runtime files, as a desktop session gives one: the graphics
  # libraries look for it.
  local runtime=$player_work/runtime
  mkdir -p "$runtime"
  chmod 700 "$runtime"
  if [[ $(id -u) == 0 ]]; then chown 65534:65534 "$runtime"; fi
  as_player_prefix+=(env -i DISPLAY="$DISPLAY" XAUTHORITY="$player_xauth" XDG_RUNTIME_DIR="$runtime")
  # A sanitizer build's settings (a real window: no leak check) go along.
  local name
  for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    if [[ -n "${!name:-}" ]]; then as_player_prefix+=("$name=${!name}"); fi
  done
}

# player_home NAME: a new home folder of the player, printed.
player_home() {
  local home=$player_work/home-$1
  mkdir -p "$home"
  if [[ $(id -u) == 0 ]]; then chown 65534:65534 "$home"; fi
  echo "$home"
}

# as_player VAR=VALUE... COMMAND: COMMAND as the player, with only the environment given and
# the display's. Started in the background with `&`, a function runs in a subshell of its own,
# whose process id is not the game's; so there the array as_player_prefix stands before the
# command line instead: "${as_player_prefix[@]}" VAR=VALUE... COMMAND &
as_player() {
  "${as_player_prefix[@]}" "$@"
}

# as_player_shell COMMAND...: a shell command line as the player (to set up their files).
as_player_shell() {
  as_player PATH=/usr/bin:/bin sh -c "$1"
}

# record_of FILE: the 4 bytes of a record file in hexadecimal, or "none".
record_of() {
  if [[ -f "$1" ]]; then od -An -tx1 "$1" | tr -d ' \n'; else echo none; fi
}

# leave_zinko PID WINDOW: Escape on the menu, once; then waits for the game to end and prints
# its exit status (the key waits in the queue for a game that has not polled yet). Call it in
# the shell that started the game, never inside $(...).
leave_zinko() {
  local pid=$1 window=$2
  xdotool mousemove --window "$window" 512 40
  sleep 0.3
  xdotool key Escape
  wait_exit "$pid" "$E2E_EXIT_WAIT"
}
