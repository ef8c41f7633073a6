#!/bin/sh
# Two runs of the real program on one save: the second says once that the save is in use and
# writes nothing, and the first, killed with SIGKILL, leaves no lock behind for the next run.
# usage: twoinstances.sh STARVANE WORK_DIR
set -eu
game="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
save="$work/save"
holder=
fail() {
  [ -z "$holder" ] || kill -KILL "$holder" 2>/dev/null || true
  echo "twoinstances: $*"
  exit 1
}
plays() { "$game" --export-save "$work/export.json" --data-dir "$save" >/dev/null &&
  sed -n 's/^ *"playCount": \([0-9]*\),*$/\1/p' "$work/export.json"; }
held() { ! flock -n "$save/prefs.sqlite.lock" true; }
files() { (cd "$save" && cksum prefs.sqlite prefs.sqlite-wal 2>/dev/null); }

"$game" --headless --bot --plays 3 --seed 3 --data-dir "$save" >"$work/made.log" 2>&1 ||
  fail "the three plays failed: $(tail -n 3 "$work/made.log")"
held && fail "a run that ended left its lock held"

# The first run plays on and on; held still while the second runs, so any write is the second's.
"$game" --headless --bot --plays 1000000 --seed 5 --data-dir "$save" >"$work/first.log" 2>&1 &
holder=$!
tries=0
# Once it collects its second play its store is surely open. (Asked through the program, the
# question would open the save itself, and might be first.)
collected() {
  n=$(grep -c "Report Analytic: ALL_PLAY_COUNT_RESULT" "$work/first.log" 2>/dev/null || :)
  echo "${n:-0}"
}
until [ "$(collected)" -ge 2 ]; do
  tries=$((tries + 1))
  [ "$tries" -le 300 ] || fail "the first run collected no play: $(tail -n 3 "$work/first.log")"
  sleep 0.1
done
kill -STOP "$holder"
before=$(files)
"$game" --headless --bot --plays 2 --seed 6 --data-dir "$save" >"$work/second.log" 2>&1 ||
  fail "the second run failed: $(grep -v '^\[info\]' "$work/second.log")"
lines=$(grep -c "prefs.sqlite is in use by another run of the game (process $holder); .* saves nothing" \
  "$work/second.log" || true)
[ "$lines" = 1 ] || fail "the second run said $lines times that the save is in use: $(grep -v '^\[info\]' "$work/second.log")"
[ "$(files)" = "$before" ] || fail "the second run wrote the save in use"

kill -KILL "$holder"
wait "$holder" 2>/dev/null || true
holder=
held && fail "the killed run's lock is still held"
count=$(plays)
[ "$count" -gt 3 ] || fail "the first run's plays were not kept: $count"
"$game" --headless --bot --plays 1 --seed 7 --data-dir "$save" >"$work/third.log" 2>&1 ||
  fail "the run after the kill failed: $(grep -v '^\[info\]' "$work/third.log")"
grep -q "in use" "$work/third.log" && fail "the run after the kill found the save in use"
[ "$(plays)" = $((count + 1)) ] || fail "the run after the kill saved $(plays) plays, not $((count + 1))"
echo "twoinstances: ok"
