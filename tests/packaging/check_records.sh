#!/usr/bin/env bash
# zinko's launcher for system-wide installs: each player keeps a record of their own, the
# environment only chooses the folder, and a folder that is not plainly the player's is not used.
# usage: check_records.sh BUILD_DIR LAUNCHER_TEMPLATE players|refusals (inside an X server of its own: tests/e2e/isolated.sh)
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/player.sh"
build=$1
template=$2
part=$3
[[ "$part" == players || "$part" == refusals ]] || { echo "records: which part?" >&2; exit 2; }
work=$(mktemp -d)
pid=
cleanup() {
  # SIGKILL: the games turn SIGTERM into a close request, which zinko does not act on.
  if [[ -n "$pid" ]]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "records: $*" >&2
  exit 1
}

# An install the player cannot write, started through the launcher as its package does.
prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
installed=$prefix/lib/games/zinko
launcher=$prefix/games/zinko
rm -f "$launcher"
sed "s|@ZINKO_INSTALLED_DIR@|$installed|g" "$template" >"$launcher"
chmod 755 "$launcher"
chmod -R a-w "$installed"
player_setup "$work"

# Commands of the same names as the launcher's, first in the player's search path: the
# launcher must not run any of them.
decoys=$work/decoys
mkdir -p "$decoys"
touch "$work/decoy-calls"
chmod 666 "$work/decoy-calls"
for name in sh cat cmp cp chmod env find ln mkdir mktemp mv readlink rm zinko; do
  printf '#!/bin/sh\necho "%s" >>"%s"\nexit 1\n' "$name" "$work/decoy-calls" >"$decoys/$name"
  chmod 755 "$decoys/$name"
done

# play NAME VAR=VALUE...: the launcher as the player with that environment; the menu is left
# with Escape and the game must end with status 0. What the launcher says goes to NAME.err.
play() {
  local name=$1
  shift
  "${as_player_prefix[@]}" PATH="$decoys:/usr/bin:/bin" "$@" "$launcher" 2>"$work/$name.err" &
  pid=$!
  local window
  window=$(find_window zinko "$pid") || fail "$name: no window ($(cat "$work/$name.err"))"
  leave_zinko "$pid" "$window" >"$work/status" || fail "$name: zinko did not end on Escape"
  pid=
  [[ "$(cat "$work/status")" == 0 ]] || fail "$name: exit status $(cat "$work/status")"
}

# expect_folder NAME FOLDER RECORD: the player's folder holds a copy of the installed program,
# links to its pictures and the record RECORD (4 bytes in hexadecimal).
expect_folder() {
  local name=$1 folder=$2 record=$3 picture
  [[ -d "$folder" && ! -L "$folder" ]] || fail "$name: no folder $folder"
  [[ -f "$folder/zinko" && ! -L "$folder/zinko" ]] || fail "$name: no program copy in $folder"
  cmp -s "$folder/zinko" "$installed/zinko" || fail "$name: the program copy differs from the installed one"
  for picture in c.png d.png; do
    [[ "$(readlink "$folder/$picture")" == "$installed/$picture" ]] || fail "$name: $picture is no link to the installed one"
  done
  [[ "$(record_of "$folder/pnt")" == "$record" ]] || fail "$name: record $(record_of "$folder/pnt"), not $record"
  ! grep -q '^zinko: ' "$work/$name.err" || fail "$name: the launcher complained: $(cat "$work/$name.err")"
}

# expect_refused NAME WORDS: the launcher said WORDS and started the game without a record.
expect_refused() {
  grep -q "$2" "$work/$1.err" || fail "$1: the launcher did not refuse ('$2'): $(cat "$work/$1.err")"
}

if [[ "$part" == players ]]; then
  # Two players, each with a record of their own: 350 for one, none yet for the other.
  home_a=$(player_home a)
  home_b=$(player_home b)
  as_player_shell "mkdir -p '$home_a/.local/share/zinko' && printf '\\136\\001\\000\\000' >'$home_a/.local/share/zinko/pnt'"
  play a HOME="$home_a"
  play b HOME="$home_b"
  expect_folder a "$home_a/.local/share/zinko" 5e010000
  expect_folder b "$home_b/.local/share/zinko" 00000000
  [[ "$(stat -c %a "$home_b/.local/share/zinko")" == 700 ]] || fail "the new folder is open to others"

  # An updated install: the copy is renewed (a byte appended keeps the program runnable).
  chmod u+w "$installed" "$installed/zinko"
  printf '\0' >>"$installed/zinko"
  chmod a-w "$installed" "$installed/zinko"
  play a-updated HOME="$home_a"
  expect_folder a-updated "$home_a/.local/share/zinko" 5e010000

  # XDG_DATA_HOME chooses the folder when it is absolute; a relative one is ignored.
  home_c=$(player_home c)
  play xdg HOME="$home_c" XDG_DATA_HOME="$home_c/data"
  expect_folder xdg "$home_c/data/zinko" 00000000
  [[ ! -e "$home_c/.local/share" ]] || fail "xdg: the folder also went to ~/.local/share"
  home_d=$(player_home d)
  play relative HOME="$home_d" XDG_DATA_HOME=data
  expect_folder relative "$home_d/.local/share/zinko" 00000000
  [[ ! -e "$installed/data" && ! -e /data/zinko ]] || fail "relative: a folder went elsewhere"

else
  # Folders the launcher does not use: the game starts from the installed folder, and no record.
  home_e=$(player_home e)
  as_player_shell "mkdir -p '$home_e/.local/share' '$home_e/elsewhere' && ln -s '$home_e/elsewhere' '$home_e/.local/share/zinko'"
  play link HOME="$home_e"
  expect_refused link "is a link"
  [[ -z "$(ls -A "$home_e/elsewhere")" ]] || fail "link: files went through the link"
  home_f=$(player_home f)
  as_player_shell "mkdir -p '$home_f/.local/share/zinko' && chmod 777 '$home_f/.local/share/zinko'"
  play open HOME="$home_f"
  expect_refused open "others may write"
  [[ -z "$(ls -A "$home_f/.local/share/zinko")" ]] || fail "open: files went into a folder others may write"
  play no-home HOME=relative/home
  expect_refused no-home "no home folder"
  if [[ $(id -u) == 0 ]]; then
    home_g=$(player_home g)
    mkdir -p "$home_g/.local/share/zinko"  # made by root
    play foreign HOME="$home_g"
    expect_refused foreign "belongs to someone else"

    # A state home anyone may write (as /tmp), where root, another user to the player, put what
    # bears the name of zinko's state folder: a link to a folder of the player's, or a folder of
    # root's open to all holding a link to the player's own window file. The game neither reads
    # nor replaces the player's file and says why, in one line.
    home_h=$(player_home h)
    as_player_shell "mkdir -m 700 '$home_h/own' && printf 'size 700 500\\nmaximised no\\nfull-screen no\\n' >'$home_h/own/window'"
    cp "$home_h/own/window" "$work/window-before"
    for planted in link open-folder; do
      shared=$work/state-$planted
      mkdir -m 1777 "$shared"
      place=$shared/org.cardgames.zinko
      if [[ $planted == link ]]; then
        ln -s "$home_h/own" "$place"
        reason="its folder $place is a link"
      else
        mkdir -m 777 "$place"
        ln -s "$home_h/own/window" "$place/window"
        reason="its folder $place belongs to someone else"
      fi
      play "state-$planted" HOME="$home_h" XDG_STATE_HOME="$shared"
      [[ "$(cat "$work/state-$planted.err")" == "the window's place was not kept in $place/window: $reason" ]] ||
        fail "state-$planted: it said: $(cat "$work/state-$planted.err")"
      cmp -s "$home_h/own/window" "$work/window-before" || fail "state-$planted: the player's window file changed"
      [[ "$(ls -A "$home_h/own")" == window ]] || fail "state-$planted: files went into the player's folder"
    done
  fi
fi

[[ ! -e "$installed/pnt" ]] || fail "a record went into the installed folder"
[[ ! -s "$work/decoy-calls" ]] || fail "the launcher ran commands from the player's path: $(sort -u "$work/decoy-calls" | tr '\n' ' ')"
if [[ "$part" == players ]]; then
  echo "records: separate records for each player, renewed with the install; XDG_DATA_HOME honoured"
else
  echo "records: folders that are not plainly the player's are not used"
fi
