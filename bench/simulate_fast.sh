#!/usr/bin/env bash
# The balance simulator's plays per second on one worker: the simulation-only game (--simulate)
# against the full game (--simulate-full), alternating in rounds in the same run, with the median
# of each and their ratio. Both runs must write the same plays.csv, which is checked. Given another
# build's binary (a baseline, e.g. before a change), its --simulate is measured in the same rounds
# and the ratio to it printed as well.
# STARVANE_GAME names a Release binary to measure instead of building one.
#   bench/simulate_fast.sh [PLAYERS] [PLAYS] [ROUNDS] [BASELINE_BINARY]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
players="${1:-8}" plays="${2:-40}" rounds="${3:-5}" baseline="${4:-}"
game="${STARVANE_GAME:-}"
if [ -z "$game" ]; then
  source "$root/scripts/deps.sh"
  install_deps
  build="$root/build/release"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTARVANE_BUILD_TESTS=OFF -DSTARVANE_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target starvane >/dev/null
  game="$build/src/app/starvane"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rate() {  # rate BINARY MODE_OPTION NAME -> plays per second of one worker
  "$1" "$2" --players "$players" --plays "$plays" --workers 1 --seed 1 --out "$work/run-$3" >/dev/null 2>&1 ||
    { echo "$1 $2 failed" >&2; exit 1; }
  awk '$1 == "plays_per_second_per_worker" { print $2 }' "$work/run-$3/settings.txt"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/fast" && : >"$work/full" && : >"$work/base"
for ((r = 1; r <= rounds; r++)); do
  rate "$game" --simulate fast >>"$work/fast"
  rate "$game" --simulate-full full >>"$work/full"
  cmp -s "$work/run-fast/plays.csv" "$work/run-full/plays.csv" || { echo "the two games wrote different plays.csv" >&2; exit 1; }
  if [ -n "$baseline" ]; then rate "$baseline" --simulate base >>"$work/base"; fi
done
fast="$(median <"$work/fast")" full="$(median <"$work/full")"
awk -v fast="$fast" -v full="$full" -v n="$rounds" 'BEGIN {
  printf "plays/s per worker, median of %d rounds:\nfull game:            %.1f\nsimulation-only game: %.1f\nratio:                %.2f\n", n, full, fast, fast / full
}'
if [ -n "$baseline" ]; then
  base="$(median <"$work/base")"
  awk -v fast="$fast" -v base="$base" 'BEGIN { printf "baseline --simulate:  %.1f\nratio to the baseline: %.2f\n", base, fast / base }'
fi
