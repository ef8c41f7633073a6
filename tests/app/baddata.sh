#!/bin/sh
# A bad data file stops the real program before the save is opened: a non-zero exit, one line
# naming the file and the field, and every file of an existing save byte for byte as it was.
# usage: baddata.sh STARVANE ASSETS WORK_DIR
set -eu
game="$1" assets="$2" work="$3"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "baddata: $*"; exit 1; }

"$game" --headless --bot --seed 2 --plays 1 --data-dir "$work/save" >/dev/null 2>&1 || fail "the clean play failed"
before=$(cd "$work/save" && ls -l --time-style=+ && cat ./* | cksum)

# The first skin, owned from level 1, set to level -1: read as it stands it marked every item owned.
cp -r "$assets" "$work/assets"
sed -i '0,/"unlockLevel": 1/s//"unlockLevel": -1/' "$work/assets/Sheets/skinList.json"
grep -q '"unlockLevel": -1' "$work/assets/Sheets/skinList.json" || fail "the damage was not made"
set +e
"$game" --headless --bot --seed 2 --plays 1 --assets "$work/assets" --data-dir "$work/save" >"$work/out.txt" 2>&1
rc=$?
set -e
[ "$rc" -ne 0 ] || fail "the damaged data played (exit 0)"
grep -q 'Sheets/skinList.*/sheets/0/list/0/unlockLevel' "$work/out.txt" || fail "no line names the file and field: $(cat "$work/out.txt")"
after=$(cd "$work/save" && ls -l --time-style=+ && cat ./* | cksum)
[ "$before" = "$after" ] || fail "the save changed"

# A window run checks its data beside the display's start-up: bad data still stops it first, with
# the same line, before the save is touched, and is told ahead of a missing display.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --assets "$work/assets" --data-dir "$work/save" >"$work/window.txt" 2>&1
rc=$?
set -e
[ "$rc" -eq 3 ] || fail "a window run on damaged data exited $rc: $(cat "$work/window.txt")"
grep -q 'Sheets/skinList.*/sheets/0/list/0/unlockLevel' "$work/window.txt" || fail "the window run named no field"
after=$(cd "$work/save" && ls -l --time-style=+ && cat ./* | cksum)
[ "$before" = "$after" ] || fail "the window run changed the save"

# The interface texts are data too: a table cut short once only logged, and the play was saved.
rm -rf "$work/assets" && cp -r "$assets" "$work/assets"
head -c 2000 "$assets/scene/localization.json" >"$work/assets/scene/localization.json"
set +e
"$game" --headless --bot --seed 2 --plays 1 --assets "$work/assets" --data-dir "$work/save" >"$work/texts.txt" 2>&1
rc=$?
set -e
[ "$rc" -eq 3 ] || fail "a cut-short localization table exited $rc: $(cat "$work/texts.txt")"
grep -q 'scene/localization.*malformed JSON' "$work/texts.txt" || fail "no line names the table: $(cat "$work/texts.txt")"
after=$(cd "$work/save" && ls -l --time-style=+ && cat ./* | cksum)
[ "$before" = "$after" ] || fail "the save changed on a cut-short localization table"
echo "baddata: ok"
