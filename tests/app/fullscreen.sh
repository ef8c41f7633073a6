#!/bin/sh
# F11 on a bare X server, with no window manager to carry out a fullscreen request: the window must
# really cover the screen (as the X server says, not only as the game believes), and a second F11
# must give back the window it was, with the game drawing for the size the window really has.
# usage: fullscreen.sh STARVANE WORK_DIR   (with a display of 1080x1920 and no window manager)
set -eu
game="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
command -v xdotool >/dev/null || { echo "fullscreen: xdotool not found: skipped"; exit 0; }
log="$work/run.log"
env --default-signal=INT,TERM "$game" --data-dir "$work/save" >"$log" 2>&1 &
pid=$!
fail() {
  kill -KILL $pid 2>/dev/null || true
  echo "fullscreen: $*"
  exit 1
}
wid=$(timeout 30 xdotool search --sync --name '^Starvane$' | head -n 1) || fail "no window came up"
# Waits until the X server gives the window this size; the game's own log must then say the same.
size() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p'; }
expect() {
  i=0
  until [ "$(size)" = "$1" ]; do
    i=$((i + 1))
    [ $i -lt 50 ] || fail "after $2 the window is $(size), not $1"
    sleep 0.1
  done
  i=0
  until [ "$(grep -c ": $1\$" "$log")" -ge "$3" ]; do
    i=$((i + 1))
    [ $i -lt 50 ] || fail "after $2 the game does not draw for $1: $(grep -E '^\[info\] (fullscreen|window)' "$log" | tail -n 1)"
    sleep 0.1
  done
  echo "after $2: $1"
}
press() {
  xdotool windowfocus "$wid" 2>/dev/null || true
  xdotool key --window "$wid" F11
}
expect 540x960 "the start" 0
press
expect 1080x1920 "F11" 1
press
expect 540x960 "a second F11" 1
press
expect 1080x1920 "a third F11" 2
kill -TERM $pid
wait $pid || fail "the game ended with $?"
echo "fullscreen: ok"
