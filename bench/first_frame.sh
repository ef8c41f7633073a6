#!/usr/bin/env bash
# Times the game's first window frame against the least an SDL2 + OpenGL program can do to show
# one (bench/first_frame/minimal_gl.cpp), in the same run and on the same X server, and compares
# their peak memory. Each program is started RUNS times, alternating; the game shows one frame
# (--frames 1) on a fresh save and closes. Two times for each: launch to the return of the first
# buffer swap (both print a "startup: first-frame" line with STARVANE_STARTUP_TRACE set), and the
# whole process, launch to exit. Two peaks of memory: at the first frame (the kernel's high-water
# mark of resident memory, which both print on that line) and over the whole run.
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

# One timed start: prints "whole-microseconds whole-run-peak-KiB first-frame-microseconds
# first-frame-peak-MiB".
timed() {
  local mem="$work/mem" t0 t1 frame peak
  t0=$(now_ns)
  STARVANE_STARTUP_TRACE=1 /usr/bin/time -f "%M" -o "$mem" "$@" >/dev/null 2>"$work/err" || {
    echo "failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  }
  t1=$(now_ns)
  frame=$(awk '/^startup: first-frame/ {print $3; exit}' "$work/err")
  peak=$(awk '/^startup: first-frame/ {for (i = 1; i < NF; i++) if ($i == "peak") {print $(i + 1); exit}}' "$work/err")
  if [ -z "$frame" ] || [ -z "$peak" ]; then
    echo "no first-frame line with its peak from: $*" >&2
    exit 1
  fi
  echo "$(( (t1 - t0) / 1000 )) $(tail -n 1 "$mem") $(( (frame - t0) / 1000 )) $peak"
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
    rows = [line.split() for line in open(path) if line.strip()]
    return ([int(r[0]) / 1000.0 for r in rows], [int(r[1]) / 1024.0 for r in rows],
            [int(r[2]) / 1000.0 for r in rows], [float(r[3]) for r in rows])
mt, mw, mf, mm = load(sys.argv[1])
gt, gw, gf, gm = load(sys.argv[2])
def line(name, v, unit):
    return f"{name:<28} min {min(v):8.1f}  median {statistics.median(v):8.1f}  max {max(v):8.1f} {unit}"
print(f"runs: {len(mt)} each, alternating, same X server")
print(line("minimal SDL2+GL first frame", mf, "ms"))
print(line("starvane first frame", gf, "ms"))
print(line("minimal SDL2+GL whole run", mt, "ms"))
print(line("starvane whole run", gt, "ms"))
print(line("minimal SDL2+GL peak at frame", mm, "MiB"))
print(line("starvane peak at frame", gm, "MiB"))
print(line("minimal SDL2+GL peak of run", mw, "MiB"))
print(line("starvane peak of run", gw, "MiB"))
rf = statistics.median(gf) / statistics.median(mf)
rt = statistics.median(gt) / statistics.median(mt)
rm = statistics.median(gm) / statistics.median(mm)
rw = statistics.median(gw) / statistics.median(mw)
print(f"first frame: {rf:.2f}x the minimal program (goal <= 2.00x: {'met' if rf <= 2.0 else 'not met'})")
print(f"whole run, start to exit: {rt:.2f}x the minimal program")
print(f"peak memory at the first frame: {rm:.2f}x the minimal program (goal <= 1.50x: {'met' if rm <= 1.5 else 'not met'})")
print(f"peak memory over the whole run: {rw:.2f}x the minimal program")
PY
