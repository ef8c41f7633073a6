#!/usr/bin/env python3
"""The browser build's first frame against the page that clears WebGL2 once, alone and repeated:
the same measure as tests/web/browser_test.py (each load a fresh headless chromium, the pages
alternating), over more rounds, with every round's figures, the machine's load, and each page's
timeline (its fetches and the marks the game sets on its way to the first frame).

Given two game folders (a build to compare with first, this one second), the three pages
alternate in every round: the ratio of each to the baseline comes from the same rounds.

Usage: bench/web_first_frame.py BASELINE_DIR GAME_DIR [OTHER_GAME_DIR] [--rounds N] [--timelines]
  BASELINE_DIR holds baseline.html, clear_once.js and clear_once.wasm (tests/web/run.sh copies
  them to build/web-test/baseline); GAME_DIR is a scripts/web output (build/web).
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test  # noqa: E402


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def print_timeline(name, timeline):
    print("  %s" % name)
    for at, what in timeline:
        print("    %8.1f  %s" % (at, what))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("baseline")
    ap.add_argument("games", nargs="+")
    ap.add_argument("--rounds", type=int, default=browser_test.FIRST_FRAME_ROUNDS)
    ap.add_argument("--timelines", action="store_true", help="print every load's timeline, not only the median's")
    a = ap.parse_args()
    if len(a.games) > 2:
        ap.error("one or two game folders")
    # One folder per page, served side by side from one server.
    served = tempfile.mkdtemp(prefix="starvane-served-")
    folders = {"base": a.baseline}
    folders.update(("game%d" % i, g) for i, g in enumerate(a.games))
    for sub, folder in folders.items():
        os.makedirs(os.path.join(served, sub))
        for name in os.listdir(folder):
            os.symlink(os.path.join(os.path.abspath(folder), name), os.path.join(served, sub, name))
    server = browser_test.Server(served)
    pages = ["base/baseline.html"] + ["game%d/index.html" % i for i in range(len(a.games))]
    try:
        print("load before: %s" % load())
        times, timelines = browser_test.first_frame_rounds(server, a.rounds, pages)
        print("load after: %s" % load())
    finally:
        server.close()
        shutil.rmtree(served, ignore_errors=True)
    for i, game in enumerate(a.games):
        print("%s: %s" % (game, browser_test.first_frame_line(times, pages[1 + i], pages[0])))
    for page in pages:
        print("timelines of %s (%s):" % (page, "every load" if a.timelines else "the median load"))
        mid = times[page].index(browser_test.median(times[page]))
        for i, timeline in enumerate(timelines[page]):
            if a.timelines or i == mid:
                print_timeline("round %d, first frame %.0f ms" % (i + 1, times[page][i]), timeline)
    return 0


if __name__ == "__main__":
    sys.exit(main())
