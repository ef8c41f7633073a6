#!/bin/sh
# The simulation-only game plays to the same plays.csv as the full game, byte for byte (the
# simulated seconds included), for several seeds; between them the runs hold players of every
# upgrade policy, and each run reaches the reward windows and videos that follow a play.
# usage: simulatemodes.sh STARVANE WORK_DIR
set -eu
game="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "simulatemodes: $*"; exit 1; }

for seed in 1 4 9; do
  for mode in simulate simulate-full; do
    "$game" --"$mode" --players 9 --plays 15 --seed "$seed" --workers 3 --out "$work/$mode-$seed" \
      2>"$work/$mode-$seed.txt" || fail "--$mode --seed $seed failed: $(cat "$work/$mode-$seed.txt")"
  done
  grep -q "^game simulation-only$" "$work/simulate-$seed/settings.txt" || fail "seed $seed: the fast run says $(grep '^game' "$work/simulate-$seed/settings.txt")"
  grep -q "^game full$" "$work/simulate-full-$seed/settings.txt" || fail "seed $seed: the full run says $(grep '^game' "$work/simulate-full-$seed/settings.txt")"
  fast="$work/simulate-$seed/plays.csv" full="$work/simulate-full-$seed/plays.csv"
  [ "$(wc -l <"$fast")" -eq 136 ] || fail "seed $seed: $(wc -l <"$fast") lines, expected a header and 135 rows"
  cmp -s "$fast" "$full" || fail "seed $seed: the modes differ: $(diff "$fast" "$full" | head -6)"
  # Videos and chest rooms come after the flight: the comparison covers the windows the bot waits out.
  awk -F, 'NR > 1 && $18 == 1 { v++ } END { exit v > 0 ? 0 : 1 }' "$fast" || fail "seed $seed: no result was tripled by a video"
done
# Sessions: the game is quit and started again after a time away, and the offline window pays.
for mode in simulate simulate-full; do
  "$game" --"$mode" --players 4 --days 2 --plays 40 --seed 3 --workers 2 --out "$work/$mode-days" \
    2>"$work/$mode-days.txt" || fail "--$mode --days 2 failed: $(cat "$work/$mode-days.txt")"
done
cmp -s "$work/simulate-days/plays.csv" "$work/simulate-full-days/plays.csv" ||
  fail "with sessions the modes differ: $(diff "$work/simulate-days/plays.csv" "$work/simulate-full-days/plays.csv" | head -6)"
awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "src_offline") c = i; next } $c > 0 { n++ }
  END { exit n > 0 ? 0 : 1 }' "$work/simulate-days/plays.csv" || fail "with sessions no offline earnings were paid"
policies="$(cat "$work"/simulate-[0-9]*/plays.csv | awk -F, 'NR > 1 && $3 != "policy" { print $3 }' | sort -u | tr '\n' ' ')"
[ "$policies" = "balanced cheapest strength " ] || fail "the runs hold the policies $policies"
echo "simulatemodes: ok"
