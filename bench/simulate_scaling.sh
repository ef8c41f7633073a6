#!/usr/bin/env bash
# How the balance simulator scales over the cores: the same work per worker run on one worker and
# then on every core, in the same run; prints both rates and their ratio to cores x the one-worker
# rate (1.0 is perfect scaling).
#   bench/simulate_scaling.sh [PLAYERS_PER_WORKER] [PLAYS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
install_deps
per="${1:-3}" plays="${2:-40}"
build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTARVANE_BUILD_TESTS=OFF -DSTARVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target starvane >/dev/null
game="$build/src/app/starvane"
cores="$(nproc)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rate() {  # rate WORKERS -> plays per second of PLAYERS_PER_WORKER x WORKERS players
  "$game" --simulate --players $(("$per" * "$1")) --plays "$plays" --workers "$1" --seed 1 --out "$work/w$1" 2>/dev/null
  awk '$1 == "plays_per_second" { print $2 }' "$work/w$1/settings.txt"
}
one="$(rate 1)"
all="$(rate "$cores")"
awk -v one="$one" -v all="$all" -v cores="$cores" 'BEGIN {
  printf "one worker: %.1f plays/s\n%d workers: %.1f plays/s\nratio to %d x one worker: %.2f\n", one, cores, all, cores, all / (cores * one)
}'
