#!/usr/bin/env python3
"""The page bot's step speed against the native headless bot's, several rounds, each in a fresh
headless chromium: the browser test's own measure (tests/web/browser_test.py), repeated. Given
several built pages (scripts/web --out DIR), the rounds alternate between them, so builds can be
compared on the same machine load; the medians come last.

With --profile FILE the page's run of each round is sampled by the browser's profiler (the page
should be built with emcc's --profiling-funcs for names) and the self time of the functions
sampled inside the bot's steps is printed, the largest first; the figures of such a round are
slowed by the sampling.

Usage: bench/web_steps.py NATIVE_STARVANE WEB_DIR... [--rounds N] [--plays N] [--profile FILE] [--top N]
"""
import argparse
import collections
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test  # noqa: E402


# The page's bot steps go through the game host's step (the page's own step loop may be inlined).
STEP_MARK = "app::GameHost::Step("


def step_self_times(profile):
    """Milliseconds of self time per function name, of the samples taken inside the bot's steps."""
    nodes = {n["id"]: n for n in profile["nodes"]}
    parent = {}
    for n in nodes.values():
        for child in n.get("children", []):
            parent[child] = n["id"]
    inside = {}

    def in_steps(node):
        if node not in inside:
            name = nodes[node]["callFrame"]["functionName"]
            inside[node] = STEP_MARK in name or (node in parent and in_steps(parent[node]))
        return inside[node]

    sys.setrecursionlimit(100000)
    times = collections.Counter()
    for node, delta in zip(profile["samples"], profile["timeDeltas"]):
        if in_steps(node):
            times[nodes[node]["callFrame"]["functionName"] or "(anonymous)"] += delta / 1000.0
    return times


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("native")
    ap.add_argument("web_dirs", nargs="+")
    ap.add_argument("--plays", type=int, default=browser_test.MEASURE_PLAYS)
    ap.add_argument("--rounds", type=int, default=4)
    ap.add_argument("--profile")
    ap.add_argument("--top", type=int, default=40)
    args = ap.parse_args()
    servers = [browser_test.Server(os.path.abspath(d)) for d in args.web_dirs]
    ratios = {d: [] for d in args.web_dirs}
    try:
        for r in range(args.rounds):
            for web_dir, server in zip(args.web_dirs, servers):
                profile_dir = tempfile.mkdtemp(prefix="starvane-chromium-")
                browser = browser_test.Browser(profile_dir)
                try:
                    load = open("/proc/loadavg").read().split()[0]
                    m = browser_test.measure_steps(browser, server, args.native, args.profile, args.plays)
                    ratios[web_dir].append(m["ratio"])
                    print("round %d, %s, load %s: %s%s" % (r + 1, web_dir, load, m["line"],
                                                           "" if m["same"] else "; PLAYS DIFFER"), flush=True)
                finally:
                    browser.close()
                    shutil.rmtree(profile_dir, ignore_errors=True)
                if args.profile:
                    times = step_self_times(json.load(open(args.profile)))
                    total = sum(times.values())
                    print("  %.0f ms sampled inside the steps" % total)
                    for name, ms in times.most_common(args.top):
                        print("  %5.1f %%  %8.1f ms  %s" % (100 * ms / total, ms, name[:150]))
    finally:
        for server in servers:
            server.close()
    for web_dir, rs in ratios.items():
        print("%s: native/page per round %s, median %.2f" % (web_dir, " ".join("%.2f" % x for x in rs),
                                                             sorted(rs)[len(rs) // 2] if len(rs) % 2 else
                                                             (sorted(rs)[len(rs) // 2 - 1] + sorted(rs)[len(rs) // 2]) / 2))

if __name__ == "__main__":
    main()
