#!/bin/sh
# Where --export-save writes, through the real program:
# - a file is written beside itself, synced, renamed over and its folder synced after, in that order,
#   as a preloaded library sees the calls reach the system (without the first sync a power cut can
#   leave the renamed name with no data: the old export gone, the new one empty);
# - "-" is standard output, with the line saying so on standard error and no file named "-";
# - a link to a character device, a FIFO and a link to an open descriptor are written in place and
#   stay what they were; a FIFO nobody reads is refused at once instead of waiting.
# usage: savefiles.sh STARVANE SYNC_SHIM WORK_DIR
set -eu
game="$1" shim="$2" work="$3"
rm -rf "$work"
mkdir -p "$work/out" "$work/cwd"
work=$(realpath "$work")
fail() { echo "savefiles: $*"; exit 1; }

"$game" --headless --bot --seed 2 --plays 1 --data-dir "$work/save" >/dev/null 2>&1 || fail "the play failed"

# Synced before and after the rename, both for a new file and for one replaced.
target="$work/out/save.json"
for round in new replaced; do
    : >"$work/sync.log"
    # A sanitizer build wants its runtime first; the preloaded library comes before it.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
        LD_PRELOAD="$shim" STARVANE_SYNC_LOG="$work/sync.log" "$game" --export-save "$target" \
        --data-dir "$work/save" >/dev/null || fail "the $round export failed"
    order=$(awk -v t="$target" -v d="$work/out" '
        $1 == "fsync" && $2 == t ".part" && !renamed { synced = 1 }
        $1 == "rename" && $2 == t ".part" && $3 == t { renamed = synced ? 1 : -1 }
        $1 == "fsync" && $2 == d && renamed == 1 { folder = 1 }
        END { print (renamed == 1 ? "synced-then-renamed" : renamed == -1 ? "renamed-unsynced" : "no-rename") \
                    (folder ? ",folder-synced" : ",folder-not-synced") }' "$work/sync.log")
    [ "$order" = "synced-then-renamed,folder-synced" ] || fail "$round export: $order: $(cat "$work/sync.log")"
done
grep -q '"game": "starvane"' "$target" || fail "the export holds no save"

# "-": the save on standard output, the line on standard error.
(cd "$work/cwd" && "$game" --export-save - --data-dir "$work/save" >"$work/stdout.json" 2>"$work/stderr.txt") ||
    fail "the export to - failed: $(cat "$work/stderr.txt")"
[ ! -e "$work/cwd/-" ] || fail "a file named - was written"
cmp -s "$work/stdout.json" "$target" || fail "standard output is not the export: $(head -c 300 "$work/stdout.json")"
grep -q "to standard output" "$work/stderr.txt" || fail "no line on standard error: $(cat "$work/stderr.txt")"

# A link to a character device is written through and stays a link.
ln -s /dev/null "$work/null-link"
"$game" --export-save "$work/null-link" --data-dir "$work/save" >/dev/null || fail "the export to a link to /dev/null failed"
[ -L "$work/null-link" ] || fail "the link to /dev/null was replaced by a file"

# A link to an open descriptor, as /dev/stdout is: written into the descriptor.
ln -s /proc/self/fd/1 "$work/stdout-link"
"$game" --export-save "$work/stdout-link" --data-dir "$work/save" >"$work/through-link.json" 2>/dev/null ||
    fail "the export to a link to standard output failed"
[ -L "$work/stdout-link" ] || fail "the link to standard output was replaced by a file"
cmp -s "$work/through-link.json" "$target" || fail "the descriptor did not get the export"

# A FIFO: a reader held open by this shell takes the text; the FIFO stays a FIFO.
mkfifo "$work/fifo"
exec 3<>"$work/fifo"
"$game" --export-save "$work/fifo" --data-dir "$work/save" >/dev/null || fail "the export to a FIFO failed"
dd bs=1M count=1 iflag=nonblock status=none <&3 >"$work/fifo.json" || true
exec 3>&-
[ -p "$work/fifo" ] || fail "the FIFO was replaced by a file"
cmp -s "$work/fifo.json" "$target" || fail "the FIFO did not carry the export: $(head -c 300 "$work/fifo.json")"

# A FIFO nobody reads: refused with a line, at once.
mkfifo "$work/unread"
set +e
"$game" --export-save "$work/unread" --data-dir "$work/save" >"$work/unread.txt" 2>&1
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "the export to an unread FIFO exited $rc"
grep -q "nobody is reading" "$work/unread.txt" || fail "no line for the unread FIFO: $(cat "$work/unread.txt")"
[ -p "$work/unread" ] || fail "the unread FIFO was replaced"

# The file written to standard output imports back.
"$game" --import-save "$work/stdout.json" --data-dir "$work/save" >/dev/null || fail "the export did not import"
echo "savefiles: ok"
