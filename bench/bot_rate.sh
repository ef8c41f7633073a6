#!/bin/bash
# Headless bot plays per second of two builds in one run: alternates `starvane --headless --bot
# --plays N --seed 1` of each on a fresh data folder, prints each run's rate by wall time and by the
# process's own CPU time (user + system, steadier on a loaded machine), then the medians and the
# new build's rate as a ratio of the old one's. The two builds' play lines are compared too: a speed
# step must not change a single play.
#   bench/bot_rate.sh OLD_BINARY NEW_BINARY [ROUNDS] [PLAYS]
set -eu
old=$1
new=$2
rounds=${3:-5}
plays=${4:-300}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {  # binary label round
    local dir="$out/data.$2.$3"
    local start end
    start=$(date +%s%N)
    TIMEFORMAT='%U %S'
    { time "$1" --headless --bot --plays "$plays" --seed 1 --data-dir "$dir" >"$out/lines.$2" 2>/dev/null; } \
        2>"$out/cpu"
    end=$(date +%s%N)
    rm -rf "$dir"
    local wall cpu
    wall=$(awk -v p="$plays" -v ns=$((end - start)) 'BEGIN {printf "%.1f", p / (ns / 1e9)}')
    cpu=$(awk -v p="$plays" '{printf "%.1f", p / ($1 + $2)}' "$out/cpu")
    echo "$wall" >>"$out/wall.$2"
    echo "$cpu" >>"$out/cpu.$2"
    printf '%-4s round %s, load %s: %s plays/s by wall time, %s plays/s by CPU time\n' "$2" "$3" \
        "$(cut -d' ' -f1 /proc/loadavg)" "$wall" "$cpu"
}
median() {
    sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
for r in $(seq 1 "$rounds"); do
    run "$old" old "$r"
    run "$new" new "$r"
done
if cmp -s "$out/lines.old" "$out/lines.new"; then
    echo "play lines: identical"
else
    echo "play lines: DIFFER"
fi
for kind in wall cpu; do
    o=$(median "$out/$kind.old")
    n=$(median "$out/$kind.new")
    printf 'median by %-4s time over %s rounds of %s plays: old %s, new %s plays/s, new/old %s\n' "$kind" \
        "$rounds" "$plays" "$o" "$n" "$(awk -v o="$o" -v n="$n" 'BEGIN {printf "%.2f", n / o}')"
done
