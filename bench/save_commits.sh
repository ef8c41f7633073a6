#!/bin/bash
# Save commit latency of two builds' benchmark binaries in one run, with the machine loaded by one
# busy loop per core: alternates BM_SqlitePrefStoreCommitOneKey (10,000 commits, each timed on its
# own) of each and prints every round's p50 / p99 / p99.9 / max, then per build the median p50 and
# the largest p99.9 and max over the rounds. The largest of the rounds' p99.9 bounds the p99.9 of
# all their commits together from above; a benchmark that counts its commits over 300 us also gets
# that p99.9 of all of them against 300 us.
#   bench/save_commits.sh OLD_BENCH_BINARY NEW_BENCH_BINARY [ROUNDS] [BUSY_LOOPS]
set -eu
old=$1
new=$2
rounds=${3:-5}
loops=${4:-$(nproc)}
out=$(mktemp -d)
busy=()
cleanup() {
    [ ${#busy[@]} -gt 0 ] && kill "${busy[@]}" 2>/dev/null
    rm -rf "$out"
}
trap cleanup EXIT
for _ in $(seq 1 "$loops"); do
    (while :; do :; done) &
    busy+=($!)
done
run() {  # binary label round
    "$1" --benchmark_filter='^BM_SqlitePrefStoreCommitOneKey' --benchmark_format=json 2>/dev/null >"$out/json"
    python3 - "$out/json" "$2" "$3" "$(cut -d' ' -f1 /proc/loadavg)" "$out/rows" <<'PY'
import json, sys
b = json.load(open(sys.argv[1]))["benchmarks"][0]
with open(sys.argv[5], "a") as rows:
    print(sys.argv[2], b["median_us"], b["p99_us"], b["p999_us"], b["max_us"], file=rows)
# Only a benchmark that counts them says how many commits took over 300 us and in how many of
# those the thread lost its core; only a store that counts them, how many waited for a lock.
extra = ""
if "slow_commits" in b:
    extra = f"; over 300 us {b['slow_commits']:.0f} ({b['slow_commits_preempted']:.0f} of them preempted)"
    print(sys.argv[2], int(b["slow_commits"]), int(b["iterations"]), file=open(sys.argv[5] + ".slow", "a"))
if "commits_that_waited" in b:
    extra += f", waited for a lock {b['commits_that_waited']:.0f}"
print(f"{sys.argv[2]:4} round {sys.argv[3]}, load {sys.argv[4]}: p50 {b['median_us']:.1f} us, "
      f"p99 {b['p99_us']:.1f} us, p99.9 {b['p999_us']:.1f} us, max {b['max_us']:.1f} us{extra}")
PY
}
echo "$loops busy loops on $(nproc) cores"
for r in $(seq 1 "$rounds"); do
    run "$old" old "$r"
    run "$new" new "$r"
done
for label in old new; do
    p50=$(awk -v l="$label" '$1 == l {print $2}' "$out/rows" | sort -n |
        awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')
    awk -v l="$label" -v n="$rounds" -v p50="$p50" '$1 == l {if ($3 > p99) p99 = $3; if ($4 > p999) p999 = $4; if ($5 > mx) mx = $5}
        END {printf "%-4s over %d x 10,000 commits: p50 %.1f us (median of rounds), p99 at most %.1f us, p99.9 at most %.1f us, max %.1f us\n",
             l, n, p50, p99, p999, mx}' "$out/rows"
done
# All rounds' commits together: their p99.9 is within 300 us when at most one in a thousand took longer.
if [ -f "$out/rows.slow" ]; then
    for label in old new; do
        awk -v l="$label" '$1 == l {slow += $2; all += $3}
            END {if (all) printf "%-4s all %d commits together: %d over 300 us, so their p99.9 is %s 300 us\n",
                 l, all, slow, (slow * 1000 <= all) ? "within" : "over"}' "$out/rows.slow"
    done
fi
