#!/bin/sh
# A disk that fails to read the save through the real program: the shim makes pread on prefs.sqlite
# fail with EIO past its first page, as a bad sector does, for good or for the first few reads only.
# The save must never be moved aside or written: a read that recovers carries the player's own
# progress on, one that does not leaves the file exactly as it was.
# usage: diskerror.sh STARVANE SHIM WORK_DIR
set -eu
game="$1" shim="$2" work="$3"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "diskerror: $*"; exit 1; }
plays() { "$game" --export-save "$work/export.json" --data-dir "$1" >/dev/null &&
  sed -n 's/^ *"playCount": \([0-9]*\),*$/\1/p' "$work/export.json"; }

"$game" --headless --bot --plays 3 --seed 3 --data-dir "$work/made" >"$work/made.log" 2>&1 ||
  fail "the three plays failed: $(tail -n 3 "$work/made.log")"
[ "$(plays "$work/made")" = 3 ] || fail "the save made holds $(plays "$work/made") plays"

# Failing reads: "" for a disk that never recovers, else how many fail. The start's daily backup
# reads the save first and takes two of them; the rest reach the open.
for failing in "" 3 6; do
  save="$work/save-${failing:-always}"
  cp -r "$work/made" "$save"
  before=$(cksum <"$save/prefs.sqlite")
  code=0
  STARVANE_EIO_FILE="$save/prefs.sqlite" STARVANE_EIO_COUNT="$failing" LD_PRELOAD="$shim" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
    "$game" --headless --bot --plays 1 --seed 4 --data-dir "$save" >"$save.log" 2>&1 || code=$?
  moved=$(cd "$save" && ls -d prefs.sqlite.broken-* 2>/dev/null || true)
  [ -z "$moved" ] || fail "${failing:-lasting} failing reads moved the save aside as $moved: $(cat "$save.log")"
  if [ -z "$failing" ]; then
    [ "$code" -ne 0 ] || fail "a save that cannot be read ran as a success: $(cat "$save.log")"
    grep -q "cannot open $save/prefs.sqlite (.*I/O error.*left as it is and nothing will be saved" "$save.log" ||
      fail "no line says the save could not be read: $(cat "$save.log")"
    [ "$(cksum <"$save/prefs.sqlite")" = "$before" ] || fail "the unreadable save was written"
    [ "$(plays "$save")" = 3 ] || fail "the unreadable save holds $(plays "$save") plays afterwards"
  else
    grep -q "cannot read $save/prefs.sqlite (.*I/O error); trying again" "$save.log" ||
      fail "$failing failing reads never reached the open: $(cat "$save.log")"
    [ "$(plays "$save")" = 4 ] ||
      fail "after $failing failing reads the save holds $(plays "$save") plays, not 4: $(cat "$save.log")"
  fi
done
echo "diskerror: ok"
