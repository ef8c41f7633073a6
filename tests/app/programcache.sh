#!/bin/sh
# The window's program cache through the real program: a first run fills it, a second links every
# program from it and draws the same pictures, and a cut-short file, two files swapped and a stray
# file are all compiled again and replaced, again with the same pictures.
# usage: programcache.sh STARVANE WORK_DIR   (with a display)
set -eu
game="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "programcache: $*"; exit 1; }
run() {
  STARVANE_PROGRAM_CACHE="$work/cache" "$game" --capture "$work/$1" --frames 90 --every 30 --bot --seed 7 \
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
echo "programcache: ok"
