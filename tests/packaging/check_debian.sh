#!/usr/bin/env bash
# The Debian packages of both games: built from a copy of the source, checked by lintian,
# installed with apt, each game started from its desktop entry by a player and left normally,
# zinko keeping a record for each player, then purged without a trace.
# usage: check_debian.sh SOURCE_DIR (inside an X server of its own, as root or with sudo: it installs into this
# machine)
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/player.sh"
source "$(dirname "${BASH_SOURCE[0]}")/metainfo.sh"
source_dir=$1
work=$(mktemp -d)
pid=
installed_here=
fail() {
  echo "debian: $*" >&2
  exit 1
}
# Installing needs root: as someone else, through sudo (as scripts/bootstrap does).
sudo=()
if [[ $(id -u) != 0 ]]; then sudo=(sudo DEBIAN_FRONTEND=noninteractive); fi
apt_get() {
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -y -o DPkg::Lock::Timeout=600 "$@"
}
cleanup() {
  # SIGKILL: the games turn SIGTERM into a close request, which zinko does not act on.
  if [[ -n "$pid" ]]; then kill -KILL "$pid" 2>/dev/null || true; fi
  if [[ -n "$installed_here" ]]; then apt_get purge velmir zinko >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

if ((${#sudo[@]})) && ! sudo -n true 2>/dev/null; then fail "installing packages needs root or sudo"; fi
for package in velmir zinko; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then
    fail "$package is installed on this machine already; this check would remove it"
  fi
done

# One maintainer throughout debian/, at the address the project's own commits carry.
maintainer=$(sed -n 's/^Maintainer: //p' "$source_dir/debian/control")
[[ "$maintainer" == *"<"*"@"*">" ]] || fail "debian/control names no maintainer address: '$maintainer'"
grep -qF -- " -- $maintainer  " "$source_dir/debian/changelog" || fail "debian/changelog is signed by someone else than $maintainer"
grep -qxF "Upstream-Contact: $maintainer" "$source_dir/debian/copyright" || fail "debian/copyright names another contact than $maintainer"
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  address=${maintainer##*<}
  address=${address%>}
  authors=$(git -C "$source_dir" log --format='%ae' | sort -u)
  grep -qxF "$address" <<<"$authors" || fail "no commit of the project carries the maintainer address $address"
fi

# dpkg-buildpackage writes beside the source folder, so the build runs on a copy.
copy=$work/cardgames
mkdir -p "$copy"
tar -C "$source_dir" --exclude=./build --exclude=./.git --exclude='./obj-*' --exclude=./debian/.debhelper \
  -cf - . | tar -C "$copy" -xf -
(cd "$copy" && dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 || {
  tail -n 60 "$work/build.log"
  fail "dpkg-buildpackage failed"
}
debs=("$work"/velmir_*.deb "$work"/zinko_*.deb)
changes=("$work"/cardgames_*.changes)
[[ -f "${debs[0]}" && -f "${debs[1]}" && -f "${changes[0]}" ]] || fail "no packages in $work: $(ls "$work")"

# No errors and no warnings, on the packages and the upload; informational and pedantic tags
# are shown.
lintian --info --display-info --pedantic --fail-on error,warning "${changes[0]}" >"$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log"
  fail "lintian"
}
echo "lintian: $(grep -c '^[EWIPXCO]: ' "$work/lintian.log") tags"
cat "$work/lintian.log"

installed_here=yes
apt_get install "${debs[@]}" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log"
  fail "apt could not install the packages"
}
dpkg -L velmir zinko | sort >"$work/files"
# What a software centre reads: nothing it would warn of, and no picture it cannot fetch.
for game in velmir zinko; do
  said=$(metainfo_clean "/usr/share/metainfo/org.cardgames.$game.metainfo.xml") || fail "installed metainfo of $game: $said"
done

player_setup "$work"

# command_of GAME: the command line of the game's desktop entry.
command_of() {
  local entry=/usr/share/applications/org.cardgames.$1.desktop
  [[ -f "$entry" ]] || fail "no desktop entry $entry"
  sed -n 's/^Exec=//p' "$entry"
}

# start GAME HOME: the game from its desktop entry, as a player with that home.
start() {
  local command
  command=$(command_of "$1")
  [[ "$command" == "/usr/games/$1" ]] || fail "the desktop entry of $1 runs '$command'"
  "${as_player_prefix[@]}" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME="$2" "$command" 2>"$work/$1.err" &
  pid=$!
  window=$(find_window "$1" "$pid") || fail "$1 showed no window: $(cat "$work/$1.err")"
}

# velmir: a one-player game with a card played, Escape to the start screen, then "Exit".
home=$(player_home velmir)
start velmir "$home"
xdotool mousemove --window "$window" 700 40
sleep 1.5
click "$window" 400 385 # "1Pl"
sleep 0.5
click "$window" 85 500 # the player's first card
sleep 1
xdotool key Escape
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "velmir ended on Escape during a game"
click "$window" 400 555 # "Exit"
wait_exit "$pid" 20 >"$work/status" || fail "velmir did not end on Exit"
pid=
[[ "$(cat "$work/status")" == 0 ]] || fail "velmir ended with status $(cat "$work/status")"

# zinko: two players, each with a record of their own; one goes into Zinko-Memory and back.
home_a=$(player_home a)
home_b=$(player_home b)
as_player_shell "mkdir -p '$home_a/.local/share/zinko' && printf '\\136\\001\\000\\000' >'$home_a/.local/share/zinko/pnt'"
start zinko "$home_a"
xdotool mousemove --window "$window" 512 40
sleep 1.5
click "$window" 300 190 # Zinko-Memory
sleep 1
xdotool key Escape # back to the menu
sleep 1
kill -0 "$pid" 2>/dev/null || fail "zinko ended on Escape in Zinko-Memory"
leave_zinko "$pid" "$window" >"$work/status" || fail "zinko did not end on Escape"
pid=
[[ "$(cat "$work/status")" == 0 ]] || fail "zinko ended with status $(cat "$work/status")"
start zinko "$home_b"
leave_zinko "$pid" "$window" >"$work/status" || fail "zinko did not end on Escape"
pid=
[[ "$(cat "$work/status")" == 0 ]] || fail "zinko ended with status $(cat "$work/status")"
[[ "$(record_of "$home_a/.local/share/zinko/pnt")" == 5e010000 ]] || fail "the first player's record is $(record_of "$home_a/.local/share/zinko/pnt")"
[[ "$(record_of "$home_b/.local/share/zinko/pnt")" == 00000000 ]] || fail "the second player's record is $(record_of "$home_b/.local/share/zinko/pnt")"
[[ ! -e /usr/lib/games/zinko/pnt ]] || fail "a record went into the installed folder"
for game in velmir zinko; do
  [[ ! -s "$work/$game.err" ]] || fail "$game said: $(cat "$work/$game.err")"
done

apt_get purge velmir zinko >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log"
  fail "apt could not purge the packages"
}
installed_here=
left=()
while read -r path; do
  # Folders shared with other packages (/usr/games, the icon theme) stay.
  if [[ -e "$path" && ! -d "$path" ]] || [[ -L "$path" ]]; then left+=("$path"); fi
done <"$work/files"
for folder in /usr/lib/games/velmir /usr/lib/games/zinko /usr/share/doc/velmir /usr/share/doc/zinko; do
  [[ ! -e "$folder" ]] || left+=("$folder")
done
((${#left[@]} == 0)) || fail "left after purging: ${left[*]}"
echo "debian: built, lintian clean, installed, both games started from their desktop entries, purged"
