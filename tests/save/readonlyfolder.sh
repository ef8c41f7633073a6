#!/bin/sh
# A save folder its player made read-only (mode 555, its backups/ too) through the real program:
# the run plays the saved progress as it stands and writes nothing there, changes no mode, and says
# so in one line. Root passes every mode check, so the run as root shows the game itself keeps to
# the modes; where it can, the same runs as an ordinary user too. An empty read-only folder gets no
# save either.
# usage: readonlyfolder.sh STARVANE WORK_DIR
set -eu
game="$1" work="$2"
chmod -R u+w "$work" 2>/dev/null || true
rm -rf "$work"
mkdir -p "$work"
fail() { echo "readonlyfolder: $*"; exit 1; }
listing() { (cd "$1" && find . -exec stat -c '%a %s %Y %n' {} + | sort && find . -type f -exec cksum {} + | sort); }

"$game" --headless --bot --plays 3 --seed 3 --data-dir "$work/made" >"$work/made.log" 2>&1 &&
  "$game" --headless --bot --plays 1 --seed 4 --data-dir "$work/made" >>"$work/made.log" 2>&1 ||
  fail "making the save failed: $(tail -n 3 "$work/made.log")"
[ -d "$work/made/backups" ] || fail "the second start made no backups folder"
"$game" --export-save "$work/made.json" --data-dir "$work/made" >/dev/null
level=$(sed -n 's/^ *"level": \([0-9]*\),*$/\1/p' "$work/made.json")
[ "$level" -ge 3 ] || fail "the save made is at level $level, too close to a new player's"
# Today's copy is there already; without it, a start would make one.
rm -f "$work/made/backups/"*

# as: "" for this user, else a user to run as (through setpriv)
check() {
  user="$1" save="$work/save-${1:-self}"
  cp -r "$work/made" "$save"
  mkdir "$save-empty"
  [ -z "$user" ] || chown -R "$user" "$save" "$save-empty"
  chmod 555 "$save" "$save/backups" "$save-empty"
  run() { if [ -z "$user" ]; then "$@"; else setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups "$@"; fi; }
  for dir in "$save" "$save-empty"; do
    listing "$dir" >"$dir.before"
    run env HOME="$work" "$game" --headless --bot --plays 1 --seed 5 --data-dir "$dir" >"$dir.log" 2>&1 ||
      fail "${user:-this user}: the run on a read-only folder failed: $(grep -v '^\[info\]' "$dir.log")"
    listing "$dir" | diff "$dir.before" - >"$dir.diff" ||
      fail "${user:-this user}: the run changed the read-only folder $dir: $(cat "$dir.diff")"
    [ "$(grep -c 'read-only.* nothing will be saved this run' "$dir.log")" = 1 ] ||
      fail "${user:-this user}: no one line says the run saves nothing: $(grep -v '^\[info\]' "$dir.log")"
  done
  played=$(sed -n 's/^play 1: .*, level \([0-9]*\),.*$/\1/p' "$save.log")
  [ "${played:-0}" -ge "$level" ] ||
    fail "${user:-this user}: the saved progress (level $level) was not played: $(grep '^play' "$save.log")"
}
check ""
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then check nobody; fi
chmod -R u+w "$work"
echo "readonlyfolder: ok"
