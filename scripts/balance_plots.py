#!/usr/bin/python3
"""Draws the progression pictures of one or two simulator runs.

Usage: balance_plots.py OUT_DIR RUN_DIR [RUN_DIR]
Each RUN_DIR holds the simulator's plays.csv and settings.txt. With two runs both are drawn on the
same axes, the first in blue and the second in orange, so a sheet change can be judged at a glance.
"""
import csv
import html
import os
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COLOURS = ["tab:blue", "tab:orange"]
INT_COLUMNS = ["player", "play", "level", "strength", "speed", "stamina", "offline", "sets",
               "bosses", "perfect", "video", "upgrades"]
FLOAT_COLUMNS = ["skill", "score", "coins_before", "coins_after", "earned", "next_price",
                 "time_played_s"]


class BadRun(Exception):
    pass


def load_run(run_dir):
    path = os.path.join(run_dir, "plays.csv")
    try:
        with open(path, newline="", encoding="utf-8") as f:
            rows = list(csv.DictReader(f))
    except OSError as e:
        raise BadRun(f"{path}: {e.strerror}") from e
    if not rows:
        raise BadRun(f"{path}: no plays")
    for n, row in enumerate(rows, start=2):
        try:
            for c in INT_COLUMNS:
                row[c] = int(row[c])
            for c in FLOAT_COLUMNS:
                row[c] = float(row[c])
        except (KeyError, ValueError, TypeError) as e:
            raise BadRun(f"{path}: line {n}: bad or missing column ({e})") from e
    settings = ""
    try:
        with open(os.path.join(run_dir, "settings.txt"), encoding="utf-8") as f:
            settings = f.read()
    except OSError:
        pass
    return {"dir": run_dir, "rows": rows, "settings": settings}


def by_play(rows, column):
    """Values of a column grouped by play number."""
    groups = {}
    for r in rows:
        groups.setdefault(r["play"], []).append(r[column])
    return sorted(groups.items())


def quantile(values, q):
    s = sorted(values)
    if len(s) == 1:
        return s[0]
    pos = q * (len(s) - 1)
    lo = int(pos)
    hi = min(lo + 1, len(s) - 1)
    return s[lo] + (s[hi] - s[lo]) * (pos - lo)


def band(ax, xs, groups, colour, label):
    med = [statistics.median(g) for g in groups]
    lo = [quantile(g, 0.1) for g in groups]
    hi = [quantile(g, 0.9) for g in groups]
    ax.plot(xs, med, color=colour, label=f"{label} median")
    ax.fill_between(xs, lo, hi, color=colour, alpha=0.2, label=f"{label} 10-90 %")


def label_of(run, i):
    return os.path.basename(os.path.normpath(run["dir"])) or f"run {i + 1}"


def plot_by_play(runs, column, title, ylabel, path, log=False):
    fig, ax = plt.subplots(figsize=(8, 5))
    for i, run in enumerate(runs):
        grouped = by_play(run["rows"], column)
        band(ax, [p for p, _ in grouped], [g for _, g in grouped], COLOURS[i], label_of(run, i))
    ax.set_title(title)
    ax.set_xlabel("play")
    ax.set_ylabel(ylabel)
    if log:
        ax.set_yscale("symlog")
    ax.grid(alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def plot_level_by_time(runs, path):
    """Level against time played, the time axis cut into equal bins so players line up."""
    fig, ax = plt.subplots(figsize=(8, 5))
    for i, run in enumerate(runs):
        rows = run["rows"]
        end = max(r["time_played_s"] for r in rows) / 60.0
        bins = 40
        width = end / bins if end > 0 else 1.0
        groups = {}
        for r in rows:
            b = min(int(r["time_played_s"] / 60.0 / width), bins - 1)
            groups.setdefault(b, []).append(r["level"])
        keys = sorted(groups)
        band(ax, [(k + 0.5) * width for k in keys], [groups[k] for k in keys], COLOURS[i],
             label_of(run, i))
    ax.set_title("Player level against time played")
    ax.set_xlabel("minutes played")
    ax.set_ylabel("level")
    ax.grid(alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def plot_price_vs_earned(runs, path):
    fig, ax = plt.subplots(figsize=(8, 5))
    for i, run in enumerate(runs):
        for column, style in (("earned", "-"), ("next_price", "--")):
            grouped = by_play(run["rows"], column)
            ax.plot([p for p, _ in grouped], [statistics.median(g) for _, g in grouped],
                    style, color=COLOURS[i],
                    label=f"{label_of(run, i)} {'coins a play earns' if column == 'earned' else 'cheapest next upgrade'}")
    ax.set_title("Cheapest next upgrade against the coins a play earns (medians)")
    ax.set_xlabel("play")
    ax.set_ylabel("coins")
    ax.set_yscale("log")
    ax.grid(alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def unlock_plays(rows, column):
    """For each item index: the play numbers at which players first owned it."""
    first = {}
    for r in sorted(rows, key=lambda r: (r["player"], r["play"])):
        flags = r.get(column, "")
        for idx, ch in enumerate(flags):
            if ch == "1":
                first.setdefault((r["player"], idx), r["play"])
    players = {r["player"] for r in rows}
    count = max((len(r.get(column, "")) for r in rows), default=0)
    per_item = []
    for idx in range(count):
        plays = [first[(p, idx)] for p in players if (p, idx) in first]
        per_item.append((idx, plays, len(plays) / max(len(players), 1)))
    return per_item


def plot_unlocks(runs, path):
    fig, axes = plt.subplots(2, 1, figsize=(9, 8))
    for ax, column, name in ((axes[0], "skins", "skin"), (axes[1], "actions", "action")):
        for i, run in enumerate(runs):
            items = unlock_plays(run["rows"], column)
            xs = [idx + (i * 0.3) for idx, plays, _ in items if plays]
            med = [statistics.median(plays) for _, plays, _ in items if plays]
            ax.scatter(xs, med, color=COLOURS[i], label=f"{label_of(run, i)} median play owned")
            never = [idx + (i * 0.3) for idx, plays, _ in items if not plays]
            if never:
                ax.scatter(never, [0] * len(never), marker="x", color=COLOURS[i],
                           label=f"{label_of(run, i)} owned by nobody")
        ax.set_title(f"Play at which each {name} is first owned")
        ax.set_xlabel(f"{name} number")
        ax.set_ylabel("play")
        ax.grid(alpha=0.3)
        ax.legend(fontsize="small")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def summary(run):
    rows = run["rows"]
    last = {}
    for r in rows:
        if r["play"] > last.get(r["player"], {"play": -1})["play"]:
            last[r["player"]] = r
    ends = list(last.values())
    return {
        "players": len(last),
        "plays": len(rows),
        "final level median": statistics.median(r["level"] for r in ends),
        "final level 10 %": quantile([r["level"] for r in ends], 0.1),
        "final level 90 %": quantile([r["level"] for r in ends], 0.9),
        "minutes played median": round(statistics.median(r["time_played_s"] for r in ends) / 60, 1),
    }


def write_page(out_dir, runs, pictures):
    parts = ["<!doctype html><meta charset='utf-8'><title>Balance run</title>",
             "<style>body{font-family:sans-serif;max-width:900px;margin:auto}"
             "pre{background:#eee;padding:8px}img{max-width:100%}</style>",
             "<h1>Balance run</h1>"]
    for i, run in enumerate(runs):
        parts.append(f"<h2 style='color:{COLOURS[i].replace('tab:', '')}'>"
                     f"{html.escape(label_of(run, i))}</h2>")
        parts.append(f"<pre>{html.escape(run['settings'])}</pre>")
        parts.append("<table>" + "".join(
            f"<tr><td>{html.escape(k)}</td><td>{v}</td></tr>" for k, v in summary(run).items())
            + "</table>")
    for name, caption in pictures:
        parts.append(f"<h3>{html.escape(caption)}</h3><img src='{name}' alt='{html.escape(caption)}'>")
    with open(os.path.join(out_dir, "index.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(parts))


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    out_dir, run_dirs = argv[1], argv[2:]
    try:
        runs = [load_run(d) for d in run_dirs]
    except BadRun as e:
        print(f"balance: {e}", file=sys.stderr)
        return 1
    os.makedirs(out_dir, exist_ok=True)
    pictures = [
        ("level_by_play.png", "Player level against play number"),
        ("level_by_time.png", "Player level against time played"),
        ("coins_by_play.png", "Coins in hand after each play"),
        ("price_vs_earned.png", "Cheapest next upgrade against the coins a play earns"),
        ("unlocks.png", "Play at which each skin and action is first owned"),
        ("sets_by_play.png", "Sets reached per play"),
    ]
    plot_by_play(runs, "level", pictures[0][1], "level", os.path.join(out_dir, pictures[0][0]))
    plot_level_by_time(runs, os.path.join(out_dir, pictures[1][0]))
    plot_by_play(runs, "coins_after", pictures[2][1], "coins", os.path.join(out_dir, pictures[2][0]),
                 log=True)
    plot_price_vs_earned(runs, os.path.join(out_dir, pictures[3][0]))
    plot_unlocks(runs, os.path.join(out_dir, pictures[4][0]))
    plot_by_play(runs, "sets", pictures[5][1], "sets", os.path.join(out_dir, pictures[5][0]))
    write_page(out_dir, runs, pictures)
    print(f"balance: pictures and index.html in {out_dir}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
