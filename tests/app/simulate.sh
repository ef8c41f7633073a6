#!/bin/sh
# A small balance run through the real program: plays.csv holds its columns and one row per play,
# the same rows whatever the number of workers, no player's level ever falls, the progress bar
# reaches the end; days of sessions end on time and ranges of players add up to the whole run; bad
# or misnamed sheets stop the run before any player starts, and so does anything under a sheet's
# name that is not a regular file.
# usage: simulate.sh STARVANE WORK_DIR ASSET_DIR
set -eu
game="$1" work="$2" assets="$3"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "simulate: $*"; exit 1; }

"$game" --simulate --players 4 --plays 20 --seed 5 --workers 2 --out "$work/run" 2>"$work/progress.txt" ||
  fail "the run failed: $(cat "$work/progress.txt")"
csv="$work/run/plays.csv"
header="player,skill,policy,play,score,coins_before,coins_after,earned,next_price,level,strength,speed,stamina,offline,sets,bosses,perfect,video,upgrades,time_played_s,skins,actions,video_result,video_offline,video_status,day,session,away_s,clock_s,src_result,src_video,src_drops,src_lucky,src_chest,src_offline,sink_strength,sink_speed,sink_stamina,sink_offline,free_upgrades"
[ "$(head -n 1 "$csv")" = "$header" ] || fail "header is $(head -n 1 "$csv")"
awk -F, 'NR == 1 { cols = NF; next }
  {
    rows++
    if (NF != cols) { print "row " NR " has " NF " cells, the header " cols; bad = 1 }
    p = $1
    if (p in play && $4 != play[p] + 1) { print "player " p ": play " $4 " follows " play[p]; bad = 1 }
    if (!(p in play) && $4 != 1) { print "player " p " starts at play " $4; bad = 1 }
    if (p in level && $10 + 0 < level[p] + 0) { print "player " p " fell from level " level[p] " to " $10; bad = 1 }
    play[p] = $4; level[p] = $10
  }
  END { if (rows != 80) { print rows " rows, expected 80"; bad = 1 } exit bad }' "$csv" || fail "bad rows"
grep -q "players 4/4" "$work/progress.txt" || fail "no finished progress line: $(cat "$work/progress.txt")"
grep -q "^workers 2$" "$work/run/settings.txt" || fail "settings.txt: $(cat "$work/run/settings.txt")"
# The players' games run side by side on threads in one process: however they are spread, each
# plays the same, so the rows do not depend on the number of workers.
"$game" --simulate --players 4 --plays 20 --seed 5 --workers 4 --out "$work/run4" 2>/dev/null ||
  fail "the four-worker run failed"
cmp -s "$csv" "$work/run4/plays.csv" || fail "four workers wrote other rows than two: $(diff "$csv" "$work/run4/plays.csv" | head -5)"

# Days of sessions, capped at twelve plays: a player's ranges of players run apart give the rows
# of the whole run, so the pieces put together in player order are the whole run byte for byte.
"$game" --simulate --players 4 --days 1 --plays 12 --seed 5 --workers 2 --out "$work/days" 2>/dev/null ||
  fail "the run of days failed"
awk -F, 'NR > 1 { n[$1]++; if ($27 > 1 && $28 > 0) later++ }
  END { for (p in n) if (n[p] > 12) { print "player " p " played " n[p]; bad = 1 }
        if (!later) { print "no later session came back after a time away"; bad = 1 } exit bad }' \
  "$work/days/plays.csv" || fail "bad sessions"
grep -q "^economy.videoRate 3$" "$work/days/settings.txt" || fail "settings.txt lists no economy: $(cat "$work/days/settings.txt")"
head -n 1 "$work/days/plays.csv" >"$work/joined.csv"
for range in 0:1 1:3 3:4; do
  "$game" --simulate --players 4 --player-range "$range" --days 1 --plays 12 --seed 5 --workers 2 \
    --out "$work/range-$range" 2>/dev/null || fail "the range $range failed"
  grep -q "^player_range $range$" "$work/range-$range/settings.txt" || fail "settings.txt of $range"
  tail -n +2 "$work/range-$range/plays.csv" >>"$work/joined.csv"
done
cmp -s "$work/days/plays.csv" "$work/joined.csv" ||
  fail "the ranges put together differ from the whole run: $(diff "$work/days/plays.csv" "$work/joined.csv" | head -5)"
code=0
"$game" --simulate --players 4 --player-range 2:5 --out "$work/past" 2>"$work/past.txt" || code=$?
[ "$code" -ne 0 ] && grep -q "player-range" "$work/past.txt" || fail "a range past the players: $code $(cat "$work/past.txt")"

mkdir "$work/bad"
printf '{"sheets":[{"name":"levelUpScore","list":[{"level":1,"score":"eight"}]}]}\n' >"$work/bad/levelUpScore.json"
code=0
"$game" --simulate --players 2 --plays 2 --out "$work/bad-run" --sheets "$work/bad" 2>"$work/bad.txt" || code=$?
[ "$code" -eq 3 ] || fail "a bad sheet exits $code: $(cat "$work/bad.txt")"
grep -q "levelUpScore.json" "$work/bad.txt" || fail "the error names no file: $(cat "$work/bad.txt")"
grep -q "/sheets/0/list/0/score" "$work/bad.txt" || fail "the error names no field: $(cat "$work/bad.txt")"
[ -z "$(ls -A "$work/bad-run" 2>/dev/null)" ] || fail "a refused run wrote $(ls "$work/bad-run")"

mkdir "$work/misnamed"
cp "$work/bad/levelUpScore.json" "$work/misnamed/levelUpScores.json"
code=0
"$game" --simulate --players 2 --plays 2 --out "$work/misnamed-run" --sheets "$work/misnamed" 2>"$work/misnamed.txt" ||
  code=$?
[ "$code" -eq 2 ] || fail "a misnamed sheet exits $code: $(cat "$work/misnamed.txt")"
grep -q "levelUpScores.json has the name of no data file" "$work/misnamed.txt" || fail "$(cat "$work/misnamed.txt")"
# Beside a good sheet, a FIFO, a link to /dev/zero and a folder with a sheet's name: each is refused,
# none is passed over for the shipped sheet (and the FIFO is never waited on).
for kind in fifo zero folder; do
  dir="$work/$kind"
  mkdir "$dir"
  cp "$assets/Sheets/levelUpScore.json" "$dir/"
  case $kind in
    fifo) mkfifo "$dir/bonusPrice.json" ;;
    zero) ln -s /dev/zero "$dir/bonusPrice.json" ;;
    folder) mkdir "$dir/bonusPrice.json" ;;
  esac
  code=0
  timeout 60 "$game" --simulate --players 2 --plays 2 --out "$work/$kind-run" --sheets "$dir" 2>"$work/$kind.txt" ||
    code=$?
  [ "$code" -eq 2 ] || fail "a $kind named like a sheet exits $code: $(cat "$work/$kind.txt")"
  grep -q "bonusPrice.json is not a regular file" "$work/$kind.txt" || fail "$kind: $(cat "$work/$kind.txt")"
  [ ! -e "$work/$kind-run" ] || fail "a refused run made $work/$kind-run"
done
echo "simulate: ok"
