#!/bin/sh
# Every way out of the game stores when the player left, so the next start measures the time away
# from then: a window closed after its frames, a window and a headless run stopped by SIGTERM or
# SIGINT, and a headless run that played its plays. Each run starts from a returning player's save
# with the end time of a fresh install (in 2500, so no earnings window opens); the save is read back
# with --export-save.
# usage: leaving.sh STARVANE WORK_DIR   (with a display)
set -eu
game="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "leaving: $*"; exit 1; }
save="$work/save"
old="2500/01/01 00:00:00"

# A returning player: the guided first play is over.
"$game" --headless --bot --seed 5 --data-dir "$save" >"$work/first.log" 2>&1 || fail "the first play failed"
"$game" --export-save "$work/played.json" --data-dir "$save" >/dev/null
sed -e '/"endTime":/d' -e "s#\"keys\": {#&\\n    \"endTime\": \"$old\",#" "$work/played.json" >"$work/fresh-end.json"
grep -q "\"endTime\": \"$old\"," "$work/fresh-end.json" || fail "the exported save has no keys to add an end time to"

# Puts the old end time back; after a run, the stored one must be of the run's own day.
reset() { "$game" --import-save "$work/fresh-end.json" --data-dir "$save" >/dev/null; }
check() {
  "$game" --export-save "$work/after.json" --data-dir "$save" >/dev/null
  stored=$(sed -n 's/.*"endTime": "\([^"]*\)".*/\1/p' "$work/after.json")
  [ "$stored" != "$old" ] || fail "$1 stored no end time"
  at=$(date -u -d "$stored" +%s) || fail "$1 stored an end time that does not read: $stored"
  now=$(date -u +%s)
  [ $((at - now)) -lt 86400 ] && [ $((now - at)) -lt 86400 ] || fail "$1 stored $stored"
  echo "$1: left at $stored"
}
# Starts the run in the background and sends the signal once it is up (its log says so).
stop() {
  what="$1" signal="$2" ready="$3"
  shift 3
  # A background job of a script starts with SIGINT ignored, and the game leaves an ignored signal
  # ignored, as a program started so should.
  env --default-signal=INT,TERM "$@" >"$work/run.log" 2>&1 &
  pid=$!
  i=0
  until grep -q "$ready" "$work/run.log" 2>/dev/null; do
    i=$((i + 1))
    [ $i -lt 300 ] || { kill -KILL $pid; fail "$what never came up: $(tail -n 3 "$work/run.log")"; }
    sleep 0.1
  done
  sleep 1
  kill -"$signal" $pid
  i=0
  while kill -0 $pid 2>/dev/null; do
    i=$((i + 1))
    [ $i -lt 300 ] || { kill -KILL $pid; fail "$what did not end on SIG$signal"; }
    sleep 0.1
  done
  code=0
  wait $pid || code=$?
  echo "$what: exit $code"
}

reset
"$game" --data-dir "$save" --frames 30 >"$work/run.log" 2>&1 || fail "the window run failed: $(tail -n 3 "$work/run.log")"
check "a window closed after its frames"

for signal in TERM INT; do
  reset
  stop "a window sent SIG$signal" $signal "OpenGL:" "$game" --data-dir "$save"
  [ "$code" -eq 0 ] || fail "the window ended with $code on SIG$signal"
  check "a window sent SIG$signal"

  reset
  stop "a headless run sent SIG$signal" $signal "ネイティブプラグイン名" "$game" --headless --bot --plays 100000 \
    --data-dir "$save"
  grep -q "headless: stopped by signal" "$work/run.log" || fail "the headless run did not stop itself on SIG$signal"
  [ "$code" -gt 128 ] || fail "the headless run ended with $code on SIG$signal"
  check "a headless run sent SIG$signal"
done

reset
"$game" --headless --bot --plays 2 --data-dir "$save" >"$work/run.log" 2>&1 || fail "the headless plays failed"
check "a headless run that played its plays"
echo "leaving: ok"
