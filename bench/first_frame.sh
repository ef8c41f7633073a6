#!/usr/bin/env bash
# Times the game's first window frame against the least an SDL2 + OpenGL program can do to show
# one (bench/first_frame/minimal_gl.cpp), in the same run and on the same X server, and compares
# their peak memory. Each program is started RUNS times, alternating; the game shows one frame
# (--frames 1) on a fresh save and closes. Two times for each: launch to the return of the first
# buffer swap (both print a "startup: first-frame" line with STARVANE_STARTUP_TRACE set), and the
# whole process, launch to exit.
#
# usage: bench/first_frame.sh [path/to/starvane] [runs]   (without a path, builds a Release tree)
# Without a display it runs itself under xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-}"
runs="${2:-15}"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$@"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ -z "$game" ]; then
  source "$root/scripts/deps.sh"
  install_deps
  dir="$root/build/bench"
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSTARVANE_BUILD_TESTS=OFF >/dev/null
  cmake --build "$dir" -j 4 --target starvane >/dev/null
  game="$dir/src/app/starvane"
fi
minimal="$work/minimal_gl"
# shellcheck disable=SC2046
g++ -O2 -o "$minimal" "$root/bench/first_frame/minimal_gl.cpp" $(pkg-config --cflags --libs sdl2 gl)

now_ns() { date +%s%N; }

# One timed start: prints "whole-microseconds peak-KiB first-frame-microseconds".
timed() {
  local mem="$work/mem" t0 t1 frame
  t0=$(now_ns)
  STARVANE_STARTUP_TRACE=1 /usr/bin/time -f "%M" -o "$mem" "$@" >/dev/null 2>"$work/err" || {
    echo "failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  }
  t1=$(now_ns)
  frame=$(awk '/^startup: first-frame/ {print $3; exit}' "$work/err")
  if [ -z "$frame" ]; then
    echo "no first-frame line from: $*" >&2
    exit 1
  fi
  echo "$(( (t1 - t0) / 1000 )) $(tail -n 1 "$mem") $(( (frame - t0) / 1000 ))"
}

# One warm-up start each, so neither pays for a cold disk cache.
timed "$minimal" >/dev/null
timed "$game" --frames 1 --data-dir "$work/save-warm" >/dev/null

: >"$work/minimal.txt"
: >"$work/game.txt"
for i in $(seq 1 "$runs"); do
  timed "$minimal" >>"$work/minimal.txt"
  timed "$game" --frames 1 --data-dir "$work/save-$i" >>"$work/game.txt"
done

python3 - "$work/minimal.txt" "$work/game.txt" <<'PY'
import statistics, sys
def load(path):
    rows = [tuple(map(int, line.split())) for line in open(path) if line.strip()]
    return [r[0] / 1000.0 for r in rows], [r[1] / 1024.0 for r in rows], [r[2] / 1000.0 for r in rows]
mt, mm, mf = load(sys.argv[1])
gt, gm, gf = load(sys.argv[2])
def line(name, v, unit):
    return f"{name:<28} min {min(v):8.1f}  median {statistics.median(v):8.1f}  max {max(v):8.1f} {unit}"
print(f"runs: {len(mt)} each, alternating, same X server")
print(line("minimal SDL2+GL first frame", mf, "ms"))
print(line("starvane first frame", gf, "ms"))
print(line("minimal SDL2+GL whole run", mt, "ms"))
print(line("starvane whole run", gt, "ms"))
print(line("minimal SDL2+GL peak memory", mm, "MiB"))
print(line("starvane peak memory", gm, "MiB"))
rf = statistics.median(gf) / statistics.median(mf)
rt = statistics.median(gt) / statistics.median(mt)
rm = statistics.median(gm) / statistics.median(mm)
print(f"first frame: {rf:.2f}x the minimal program (goal <= 2.00x: {'met' if rf <= 2.0 else 'not met'})")
print(f"whole run, start to exit: {rt:.2f}x the minimal program")
print(f"peak memory: {rm:.2f}x the minimal program (goal <= 1.50x: {'met' if rm <= 1.5 else 'not met'})")
PY
