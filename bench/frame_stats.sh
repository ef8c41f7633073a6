#!/bin/sh
# Window frames of two builds on the software renderer, in one run: alternates `starvane --stats
# --plays 3` of each (the bot's same three plays) under Xvfb, prints each run's frame lines and the
# medians, and the ratio of the new build's to the old one's. The machine's load is printed beside
# every run: wall times are only comparable within one run of this script.
#   bench/frame_stats.sh OLD_BINARY NEW_BINARY [ROUNDS] [WxH]
set -eu
old=$1
new=$2
rounds=${3:-3}
size=${4:-540x960}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {  # binary label round
    xvfb-run -a -s "-screen 0 1080x1920x24" "$1" --stats --plays 3 --seed 1 --size "$size" >"$out/$2.$3" 2>/dev/null
    printf '%-4s round %s, load %s: ' "$2" "$3" "$(cut -d' ' -f1 /proc/loadavg)"
    awk '/^frame \(wall\)/ {printf "frame p50 %s p90 %s p99 %s ms, ", $4, $6, $8}
         /^frames within/ {printf "within 16.67 ms %s %%, ", $5}
         /^triangles/ {printf "triangles p50 %s p90 %s p99 %s max %s", $5, $7, $9, $11}' "$out/$2.$3"
    echo
}
r=1
while [ "$r" -le "$rounds" ]; do
    run "$old" old "$r"
    run "$new" new "$r"
    r=$((r + 1))
done
# The median of each figure over the rounds (frame p50, p90, p99, share within, triangles p50, p90,
# p99 and the busiest frame's).
median() {  # label pattern field
    for f in "$out/$1".*; do awk -v p="$2" -v n="$3" '$0 ~ p {print $n}' "$f"; done | sort -n |
        awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
echo "medians over $rounds rounds at $size:"
for label in old new; do
    printf '%-4s frame p50 %s p90 %s p99 %s ms, within 16.67 ms %s %%, triangles p50 %s p90 %s p99 %s max %s\n' \
        "$label" "$(median "$label" '^frame \\(wall\\)' 4)" "$(median "$label" '^frame \\(wall\\)' 6)" \
        "$(median "$label" '^frame \\(wall\\)' 8)" "$(median "$label" '^frames within' 5)" \
        "$(median "$label" '^triangles' 5)" "$(median "$label" '^triangles' 7)" \
        "$(median "$label" '^triangles' 9)" "$(median "$label" '^triangles' 11)"
done
# The new build's figures as a share of the old one's, over the same medians.
ratio() {  # pattern field
    awk -v a="$(median old "$1" "$2")" -v b="$(median new "$1" "$2")" 'BEGIN {printf (a > 0) ? "%.2f" : "-", b / a}'
}
printf 'new / old: frame p50 %s p90 %s p99 %s, triangles p50 %s max %s\n' "$(ratio '^frame \\(wall\\)' 4)" \
    "$(ratio '^frame \\(wall\\)' 6)" "$(ratio '^frame \\(wall\\)' 8)" "$(ratio '^triangles' 5)" \
    "$(ratio '^triangles' 11)"
