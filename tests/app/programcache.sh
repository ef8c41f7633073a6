#!/bin/sh
# The window's program cache through the real program: a first run fills it, a second links every
# program from it and draws the same pictures, and a cut-short file, two files swapped and a stray
# file are all compiled again and replaced, again with the same pictures. So are entries that cannot
# be read at all (a FIFO, a link to /dev/zero, a folder, a file whose reads fail with EIO through
# the READ_FAULT_SHIM): the start neither waits nor stops on them.
# usage: programcache.sh STARVANE WORK_DIR READ_FAULT_SHIM   (with a display)
set -eu
game="$1" work="$2" shim="$3"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "programcache: $*"; exit 1; }
run() {
  STARVANE_PROGRAM_CACHE="$work/cache" timeout 240 "$game" --capture "$work/$1" --frames 90 --every 30 --bot --seed 7 \
    --size 270x480 >"$work/$1.log" 2>&1 || fail "the $1 run failed: $(tail -n 3 "$work/$1.log")"
}
pictures() { (cd "$work/$1" && cksum ./*.png); }
listing() { (cd "$work/cache" && for f in *.bin; do echo "$f $(wc -c <"$f")"; done); }

run cold
count=$(listing | wc -l)
[ "$count" -ge 4 ] || fail "the first run kept $count programs"
kept=$(listing)

run warm
[ "$(pictures cold)" = "$(pictures warm)" ] || fail "the programs from the cache draw other pictures"
[ "$(listing)" = "$kept" ] || fail "a run with every program cached changed the cache"

set -- $(cd "$work/cache" && ls ./*.bin)
head -c 20 "$work/cache/$1" >"$work/cut" && mv "$work/cut" "$work/cache/$1"
mv "$work/cache/$2" "$work/swap" && mv "$work/cache/$3" "$work/cache/$2" && mv "$work/swap" "$work/cache/$3"
echo "not a program" >"$work/cache/$4"
run mended
[ "$(pictures cold)" = "$(pictures mended)" ] || fail "the mended run draws other pictures"
[ "$(listing)" = "$kept" ] || fail "the damaged files were not replaced: $(listing)"

# Each entry that cannot be read, with the inode it had; a FIFO's reader must not be left waiting
# (the timeout above turns such a hang into a failure).
set -- $(cd "$work/cache" && ls ./*.bin)
eio="$(cd "$work/cache" && pwd -P)/$(basename "$4")"
inode() { ls -di "$1" | cut -d' ' -f1; }
before=$(inode "$eio")
rm "$work/cache/$1" && mkfifo "$work/cache/$1"
rm "$work/cache/$2" && ln -s /dev/zero "$work/cache/$2"
rm "$work/cache/$3" && mkdir "$work/cache/$3"
LD_PRELOAD="$shim" STARVANE_READ_EIO_PATH="$eio" run unreadable
for f in "$1" "$2" "$3" "$4"; do
  [ -f "$work/cache/$f" ] && [ ! -L "$work/cache/$f" ] || fail "$f was not replaced by a program file"
done
[ "$(inode "$eio")" != "$before" ] || fail "the file that could not be read was not written anew"
[ "$(pictures cold)" = "$(pictures unreadable)" ] || fail "the run past unreadable entries draws other pictures"
[ "$(listing)" = "$kept" ] || fail "the unreadable entries were not replaced: $(listing)"
echo "programcache: ok"
