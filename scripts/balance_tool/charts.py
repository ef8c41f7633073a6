"""The pictures of the page. Each takes the runs (one, or two to compare) and writes one PNG."""
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import FuncFormatter, MaxNLocator  # noqa: E402

from . import stats  # noqa: E402
from .data import SINK_NAMES, SINKS, SOURCE_NAMES, SOURCES  # noqa: E402

COLOURS = ["tab:blue", "tab:orange"]
BINS = 40


def label_of(run, i):
    return run.get("label") or os.path.basename(os.path.normpath(run["dir"])) or f"run {i + 1}"


def integer_axis(axis):
    axis.set_major_locator(MaxNLocator(integer=True))


def save(fig, path):
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def mark_dropout(ax, t, colour, unit):
    ax.axvline(t, color=colour, linestyle=":", linewidth=1.5)
    ax.annotate(f"first player stops\n({t:.2f} {unit})" if unit == "h" else
                f"first player stops\nafter day {t - 0.5:g}", (t, 0.98 - 0.12 * COLOURS.index(colour)),
                xycoords=("data", "axes fraction"),
                ha="left", va="top", fontsize="small", color=colour)


def hour_grid(runs):
    """Points in hours played: as fine while every player still plays as after, however early
    the first player stops."""
    end = max(max(stats.last_seen(run, stats.hours)) for run in runs) or 1.0
    first = min(stats.everyone_until(run, stats.hours) for run in runs)
    points = [end * (k + 1) / BINS for k in range(BINS)]
    points += [first * (k + 1) / BINS for k in range(BINS)] if first > 0 else []
    return sorted(set(points))


def levels_to_show(runs):
    top = max(stats.max_level(run) for run in runs)
    if top <= 8:
        return list(range(2, top + 1))
    step = max(1, round((top - 1) / 6))
    return sorted(set(list(range(1 + step, top + 1, step)) + [top]))


def level_style(runs, i, j):
    """One run: a colour per level. Two: the run's colour, a dash per level."""
    count = len(levels_to_show(runs))
    if len(runs) == 1:
        return {"color": plt.get_cmap("viridis")(j / max(count - 1, 1) * 0.9)}
    return {"color": COLOURS[i], "linestyle": ["-", "--", "-.", ":"][j % 4],
            "alpha": 0.45 + 0.55 * (j + 1) / count}


def levels_while_everyone_plays(run, grid, when):
    """The grid points every player reaches, and the players' levels at each."""
    until = stats.everyone_until(run, when)
    xs = [t for t in grid if t <= until]
    return until, xs, [[stats.value_at(p, t, "level", when, 1) for p in run["players"].values()]
                       for t in xs]


def plot_levels_by_hours(runs, path):
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(9, 9))
    grid = hour_grid(runs)
    for i, run in enumerate(runs):
        colour = COLOURS[i]
        until, xs, groups = levels_while_everyone_plays(run, grid, stats.hours)
        if xs:
            top.plot(xs, [stats.quantile(g, 0.5) for g in groups], color=colour,
                     label=f"{label_of(run, i)}: median player")
            top.fill_between(xs, [stats.quantile(g, 0.1) for g in groups],
                             [stats.quantile(g, 0.9) for g in groups], color=colour, alpha=0.2,
                             label=f"{label_of(run, i)}: 10 % to 90 % of players")
        mark_dropout(top, until, colour, "h")
        for j, level in enumerate(levels_to_show(runs)):
            steps = stats.km_curve(stats.level_observations(run, level, stats.hours))
            ys = [stats.share_at(steps, t) * 100 for t in grid]
            bottom.plot(grid, ys, label=f"{label_of(run, i)}: level {level}",
                        **level_style(runs, i, j))
        ends = stats.last_seen(run, stats.hours)
        bottom.plot(grid, [100.0 * sum(1 for e in ends if e >= t) / len(ends) for t in grid],
                    color="grey", linestyle=(0, (1, 3)) if i else ":",
                    label=f"{label_of(run, i)}: players still playing")
        mark_dropout(bottom, until, colour, "h")
    top.set_title("Level against hours played (only while every player still plays)")
    top.set_xlabel("hours played (time in flights and results, not time away)")
    top.set_ylabel("player level")
    integer_axis(top.yaxis)
    top.legend(fontsize="small", loc="lower right")
    bottom.set_title("Share of players who reached each level, by hours played")
    bottom.set_xlabel("hours played")
    bottom.set_ylabel("% of players at this level or above")
    bottom.set_ylim(0, 100)
    bottom.legend(fontsize="x-small", ncol=2, loc="lower right")
    for ax in (top, bottom):
        ax.grid(alpha=0.3)
    save(fig, path)


def day_range(runs):
    return list(range(0, max(max(stats.last_seen(run, stats.days)) for run in runs) + 1))


def plot_levels_by_day(runs, path):
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(9, 8))
    day_list = day_range(runs)
    width = 0.8 / len(runs)
    for i, run in enumerate(runs):
        colour = COLOURS[i]
        until, xs, groups = levels_while_everyone_plays(run, day_list, stats.days)
        med = [stats.quantile(g, 0.5) for g in groups]
        lo = [m - stats.quantile(g, 0.1) for m, g in zip(med, groups)]
        hi = [stats.quantile(g, 0.9) - m for m, g in zip(med, groups)]
        top.bar([d + 1 + (i - (len(runs) - 1) / 2) * width for d in xs], med, width, color=colour,
                yerr=[lo, hi], capsize=3, label=f"{label_of(run, i)}: median, whiskers 10 % to 90 %")
        if until < day_list[-1]:
            mark_dropout(top, until + 1.5, colour, "day")
        for j, level in enumerate(levels_to_show(runs)):
            steps = stats.km_curve(stats.level_observations(run, level, stats.days))
            bottom.plot([d + 1 for d in day_list], [stats.share_at(steps, d) * 100 for d in day_list],
                        marker="o", label=f"{label_of(run, i)}: level {level}",
                        **level_style(runs, i, j))
    top.set_xlim(0.5, day_list[-1] + 1.5)
    top.set_title("Player level at the end of each day (only days every player reaches)")
    top.set_xlabel("day of the player's own calendar (day 1 = the day of the first start)")
    top.set_ylabel("player level")
    bottom.set_title("Share of players who reached each level by the end of each day")
    bottom.set_xlabel("day")
    bottom.set_ylabel("% of players at this level or above")
    bottom.set_ylim(0, 100)
    bottom.legend(fontsize="x-small", ncol=2, loc="lower right")
    top.legend(fontsize="small")
    for ax in (top, bottom):
        integer_axis(ax.xaxis)
        ax.grid(alpha=0.3)
    integer_axis(top.yaxis)
    save(fig, path)


def plot_unlocks(runs, item_lists, path):
    """When each skin and action is first owned: a dot at the median player, a line from 10 % to
    90 %, and the share owning it at the end; an item nobody owns says so in words."""
    kinds = [("skins", "Skins"), ("actions", "Actions")]
    heights = [max(len(item_lists[k]), stats.item_count(runs[0], k)) for k, _ in kinds]
    fig, axes = plt.subplots(2, 1, figsize=(10, 0.32 * sum(heights) + 3),
                             gridspec_kw={"height_ratios": heights})
    end = max(max(stats.last_seen(run, stats.hours)) for run in runs)
    for ax, (column, title) in zip(axes, kinds):
        names = item_lists[column]
        count = max(stats.item_count(run, column) for run in runs)
        labels = [f"{names[k]['name']} ({names[k]['condition']})" if k < len(names) else f"#{k}"
                  for k in range(count)]
        for i, run in enumerate(runs):
            offset = (i - (len(runs) - 1) / 2) * 0.3
            for k in range(count):
                steps = stats.km_curve(stats.item_observations(run, column, k, stats.hours))
                y = k + offset
                final = steps[-1][1] if steps else 0.0
                if not steps:
                    ax.text(0, y, f"not owned by any player ({label_of(run, i)})" if len(runs) > 1
                            else "not owned by any player", va="center", fontsize="x-small",
                            color=COLOURS[i])
                    continue
                lo, med, hi = (stats.time_to_share(steps, q) for q in (0.1, 0.5, 0.9))
                if lo is None:
                    ax.plot([steps[0][0]], [y], "|", color=COLOURS[i], markersize=10)
                else:
                    ax.plot([lo, hi if hi is not None else end], [y, y], color=COLOURS[i],
                            linestyle="-" if hi is not None else "--", linewidth=1)
                if med is not None:
                    ax.plot([med], [y], "o", color=COLOURS[i])
                ax.text(end * 1.01, y, f"{final * 100:.0f} %", va="center", fontsize="x-small",
                        color=COLOURS[i])
        ax.set_yticks(range(count))
        ax.set_yticklabels(labels, fontsize="small")
        ax.invert_yaxis()
        ax.set_xlim(0, end * 1.12)
        ax.set_title(f"{title}: hours played until first owned (dot: half the players own it; "
                     "line: 10 % to 90 %, dashed when 90 % never own it;\n"
                     "bar: first owner when under 10 % own it; right: % owning it by the end)",
                     fontsize="small")
        ax.set_xlabel("hours played")
        ax.grid(alpha=0.3, axis="x")
    save(fig, path)


def time_bins(run):
    """(key of each row's bin, axis label, bin labels): days when the run has them, else hours."""
    if run["sessions"] and max(stats.last_seen(run, stats.days)) > 0:
        return (lambda r: r["day"]), "day (day 1 = the day of the first start)", lambda k: k + 1
    end = max(stats.last_seen(run, stats.hours)) or 1.0
    step = end / 12
    return (lambda r: min(int(stats.hours(r) / step), 11)), "hours played", lambda k: round(
        (k + 0.5) * step, 2)


def plot_ledger(runs, path):
    fig, axes = plt.subplots(len(runs), 1, figsize=(9, 5 * len(runs)), squeeze=False)
    for i, (ax, run) in enumerate(zip(axes[:, 0], runs)):
        key, xlabel, xlabel_of = time_bins(run)
        sums, active = {}, {}
        for r in run["rows"]:
            k = key(r)
            bucket = sums.setdefault(k, {c: 0.0 for c in SOURCES + SINKS})
            for c in SOURCES + SINKS:
                bucket[c] += r[c]
            active.setdefault(k, set()).add(r["player"])
        keys = sorted(sums)
        xs = [xlabel_of(k) for k in keys]
        width = (xs[1] - xs[0]) * 0.8 if len(xs) > 1 else 0.8
        base = [0.0] * len(keys)
        cmap = plt.get_cmap("tab10")
        for j, c in enumerate(SOURCES):
            ys = [sums[k][c] / len(active[k]) for k in keys]
            ax.bar(xs, ys, width, bottom=base, color=cmap(j), label=f"in: {SOURCE_NAMES[c]}")
            base = [b + y for b, y in zip(base, ys)]
        base = [0.0] * len(keys)
        for j, c in enumerate(SINKS):
            ys = [-sums[k][c] / len(active[k]) for k in keys]
            ax.bar(xs, ys, width, bottom=base, color=cmap(j + 6), hatch="//",
                   label=f"out: {SINK_NAMES[c]} upgrade")
            base = [b + y for b, y in zip(base, ys)]
        ax.axhline(0, color="black", linewidth=0.8)
        ax.set_title(f"{label_of(run, i)}: coins in (above 0) and spent (below 0) per player still "
                     "playing", fontsize="medium")
        ax.set_xlabel(xlabel)
        ax.set_ylabel("coins per player")
        ax.yaxis.set_major_formatter(FuncFormatter(lambda v, _: f"{v:,.0f}"))
        if run["sessions"]:
            integer_axis(ax.xaxis)
        ax.grid(alpha=0.3, axis="y")
        ax.legend(fontsize="x-small", ncol=2)
    save(fig, path)


def waits(plays):
    """For each play, (hours played, plays and minutes until the cheapest upgrade is affordable)
    or None when the player stopped first: affordable means coins in hand after a play reach
    the cheapest next upgrade's price."""
    out = []
    for i, r in enumerate(plays):
        wait = None
        for j in range(i, len(plays)):
            if plays[j]["coins_after"] >= plays[j]["next_price"]:
                wait = (j - i, (plays[j]["time_played_s"] - r["time_played_s"]) / 60.0)
                break
        out.append((stats.hours(r), wait))
    return out


def plot_affordable(runs, path):
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(9, 8))
    step = (max(max(stats.last_seen(run, stats.hours)) for run in runs) or 1.0) / BINS
    for i, run in enumerate(runs):
        bins = {}
        for plays in run["players"].values():
            for h, wait in waits(plays):
                bins.setdefault(min(int(h / step), BINS - 1), []).append(wait)
        keys = sorted(bins)
        xs = [(k + 0.5) * step for k in keys]
        for ax, part in ((top, 0), (bottom, 1)):
            groups = [[w[part] for w in bins[k] if w is not None] for k in keys]
            pairs = [(x, g) for x, g in zip(xs, groups) if g]
            ax.plot([x for x, _ in pairs], [stats.quantile(g, 0.5) for _, g in pairs], color=COLOURS[i],
                    label=f"{label_of(run, i)}: median play")
            ax.fill_between([x for x, _ in pairs], [stats.quantile(g, 0.1) for _, g in pairs],
                            [stats.quantile(g, 0.9) for _, g in pairs], color=COLOURS[i], alpha=0.2,
                            label=f"{label_of(run, i)}: 10 % to 90 % of plays")
        mark_dropout(top, stats.everyone_until(run, stats.hours), COLOURS[i], "h")
    top.set_title("Plays until the cheapest next upgrade is affordable (0: it already is)")
    top.set_ylabel("plays to wait")
    integer_axis(top.yaxis)
    bottom.set_title("Minutes of play until the cheapest next upgrade is affordable")
    bottom.set_ylabel("minutes played to wait")
    for ax in (top, bottom):
        ax.set_xlabel("hours played when the wait starts")
        ax.grid(alpha=0.3)
        ax.legend(fontsize="small")
    save(fig, path)


def plot_bosses(runs, path):
    """How many bosses a play breaks, by the player's level, and the bosses a player has broken
    in all by hours played."""
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(9, 8))
    width = 0.8 / len(runs)
    for i, run in enumerate(runs):
        per_level = {}
        for r in run["rows"]:
            per_level.setdefault(r["level"], []).append(r["bosses"])
        levels = sorted(per_level)
        base = [0.0] * len(levels)
        xs = [lv + (i - (len(runs) - 1) / 2) * width for lv in levels]
        for n, shade in zip(range(1, 4), (0.35, 0.65, 1.0)):
            ys = [100.0 * sum(1 for b in per_level[lv] if (b >= n if n == 3 else b == n)) /
                  len(per_level[lv]) for lv in levels]
            ax_label = f"{label_of(run, i)}: {n}{'+' if n == 3 else ''} boss{'es' if n > 1 else ''}"
            top.bar(xs, ys, width, bottom=base, color=COLOURS[i], alpha=shade, label=ax_label)
            base = [b + y for b, y in zip(base, ys)]
        # By day where the run has days: a week's players stop at very different hours played.
        by_day = all(r["sessions"] for r in runs) and max(day_range(runs)) > 0
        when, unit = (stats.days, "day") if by_day else (stats.hours, "h")
        until = stats.everyone_until(run, when)
        grid = [d for d in day_range(runs) if d <= until] if by_day else [
            t for t in hour_grid(runs) if t <= until]
        totals = [[sum(r["bosses"] for r in p if when(r) <= t) for p in run["players"].values()]
                  for t in grid]
        xs = [t + 1 for t in grid] if by_day else grid
        if grid:
            bottom.plot(xs, [stats.quantile(g, 0.5) for g in totals], color=COLOURS[i],
                        marker="o" if by_day else None, label=f"{label_of(run, i)}: median player")
            bottom.fill_between(xs, [stats.quantile(g, 0.1) for g in totals],
                                [stats.quantile(g, 0.9) for g in totals], color=COLOURS[i], alpha=0.2,
                                label=f"{label_of(run, i)}: 10 % to 90 %")
        mark_dropout(bottom, until + 1.5 if by_day else until, COLOURS[i], unit)
    if not any(r["bosses"] for run in runs for r in run["rows"]):
        for ax in (top, bottom):
            ax.text(0.5, 0.5, "no play broke a boss", transform=ax.transAxes, ha="center")
            ax.set_ylim(0, 1)
    else:
        top.set_ylim(bottom=0)
        bottom.set_ylim(bottom=0)
    top.set_title("Share of plays that break bosses, by the player's level during the play")
    top.set_xlabel("player level")
    top.set_ylabel("% of plays at that level")
    integer_axis(top.xaxis)
    bottom.set_title(f"Bosses broken in all, {'by the end of each day' if by_day else 'by hours played'}"
                     " (only while every player still plays)")
    bottom.set_xlabel("day (day 1 = the day of the first start)" if by_day else "hours played")
    if by_day:
        integer_axis(bottom.xaxis)
    bottom.set_ylabel("bosses broken so far")
    integer_axis(bottom.yaxis)
    for ax in (top, bottom):
        ax.grid(alpha=0.3)
        ax.legend(fontsize="x-small", ncol=2)
    save(fig, path)


def plot_coins(runs, path):
    fig, ax = plt.subplots(figsize=(9, 5))
    grid = hour_grid(runs)
    for i, run in enumerate(runs):
        xs = [t for t in grid if t <= stats.everyone_until(run, stats.hours)]
        for column, style, what in (("coins_after", "-", "coins in hand"),
                                    ("next_price", "--", "price of the cheapest next upgrade"),
                                    ("earned", ":", "coins the last play earned")):
            ys = [stats.quantile([stats.value_at(p, t, column, stats.hours, p[0][column])
                                  for p in run["players"].values()], 0.5) for t in xs]
            ax.plot(xs, ys, style, color=COLOURS[i], label=f"{label_of(run, i)}: {what}")
        mark_dropout(ax, stats.everyone_until(run, stats.hours), COLOURS[i], "h")
    ax.set_title("Coins of the median player by hours played (only while every player still plays)")
    ax.set_xlabel("hours played")
    ax.set_ylabel("coins (log scale)")
    ax.set_yscale("log")
    ax.grid(alpha=0.3)
    ax.legend(fontsize="small")
    save(fig, path)
