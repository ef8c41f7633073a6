#!/bin/bash
# Resident memory of long headless bot runs: for each binary given, one `--headless --bot --seed 1`
# run of the last play count asked for, on a fresh data folder, with its resident set read from
# /proc as each play count asked for is printed. The runs go side by side (memory, not time, is
# measured), and the growth from the first count to the last is printed for each.
#   bench/bot_rss.sh BINARY... [-- PLAYS...]   (plays default to 1000 10000)
set -eu
bins=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    bins+=("$1")
    shift
done
[ $# -gt 0 ] && shift
counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(1000 10000)
last=${counts[${#counts[@]} - 1]}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
sample() {  # binary index
    local dir="$out/data.$2" pid line n
    exec 3< <(stdbuf -oL "$1" --headless --bot --plays "$last" --seed 1 --data-dir "$dir" 2>/dev/null &
        echo "pid $!"
        wait)
    read -r _ pid <&3
    while read -r line <&3; do
        case "$line" in
        play\ *:*)
            n=${line#play }
            n=${n%%:*}
            for c in "${counts[@]}"; do
                [ "$n" = "$c" ] && echo "$c $(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")" >>"$out/rss.$2"
            done
            ;;
        esac
    done
    exec 3<&-
}
for i in "${!bins[@]}"; do sample "${bins[$i]}" "$i" & done
wait
for i in "${!bins[@]}"; do
    echo "${bins[$i]}:"
    awk '{printf "  play %s: RSS %s KiB\n", $1, $2; if (NR == 1) first = $2; lastv = $2}
         END {printf "  growth: %d KiB (%.2f MiB)\n", lastv - first, (lastv - first) / 1024}' "$out/rss.$i"
done
