"""The page: a summary table at the top, the terms explained, then the pictures."""
import html
import os

from . import charts, stats
from .data import SINK_NAMES, SINKS, SOURCE_NAMES, SOURCES, items, run_overlay

GLOSSARY = [
    ("play", "one flight from the title to the result screen, upgrades at the title before it."),
    ("session", "plays in a row without leaving the game; between sessions the player is away and "
     "the offline earnings grow."),
    ("day", "a day of the player's own calendar, counted from the first start: day 1 is the day "
     "of the first start (time away moves it on, the simulator's machine time does not)."),
    ("hours played", "time in flights and on the result screens, the sum over plays; time away is "
     "not counted."),
    ("level", "the player level that levelUpScore's scores raise; a level is reached when the "
     "player's level is at least that number."),
    ("set", "one group of targets on the track (meteorites, gold meteorites), ended by a boss "
     "planet or an invisible marker; sets reached counts the groups a flight got into "
     "(planetCreate.json says what each set holds)."),
    ("boss", "the boss planet that ends some sets; a play breaks a boss when its beam destroys it."),
    ("strength, speed, stamina, offline", "the four status upgrades bought with coins at the "
     "title; offline raises what the player earns while away."),
    ("cheapest next upgrade", "the lowest price among the four status upgrades after a play."),
    ("affordable", "coins in hand after a play reach the cheapest next upgrade's price."),
    ("share of players (survival-correct)", "each player is counted until they stop (runs end "
     "after a number of plays or days, and players play at different speeds); a player who stops "
     "before reaching a level is left out from then on instead of counted as never reaching it "
     "(the Kaplan-Meier estimate). A share "
     "ends where fewer than 5 % of the players are still watched, and 'by the end' means there. "
     "Medians of a value across players are drawn only while every "
     "player still plays; the dotted line marks where the first player stops."),
    ("median player, 10 % to 90 %", "half the players are at or below the median; the band holds "
     "the middle 80 % of players."),
    ("coin sources and sinks", "coins in from each source (the result at x1, the extra of the x3 "
     "video, gold meteorite drops, the lucky box, the chest room, offline earnings) and coins "
     "spent on each upgrade."),
    ("not owned by any player", "no simulated player owned that item by the end of the run."),
]


def level_rows(run, limit=30):
    out = []
    top = stats.max_level(run)
    levels = list(range(2, top + 1))
    if len(levels) > limit:
        step = -(-len(levels) // limit)
        levels = sorted(set(levels[::step] + [top]))
    for level in levels:
        by_hours = stats.km_curve(stats.level_observations(run, level, stats.hours))
        by_day = stats.km_curve(stats.level_observations(run, level, stats.days))
        med_h = stats.time_to_share(by_hours, 0.5)
        med_d = stats.time_to_share(by_day, 0.5)
        out.append({"level": level, "median hours": med_h, "median day": med_d,
                    "share at end": by_hours[-1][1] if by_hours else 0.0})
    return out


def item_rows(run, item_lists):
    out = []
    for column in ("skins", "actions"):
        names = item_lists[column]
        for k in range(stats.item_count(run, column)):
            steps = stats.km_curve(stats.item_observations(run, column, k, stats.days))
            name = (f"{names[k]['name']} ({names[k]['condition']})" if k < len(names) else f"#{k}")
            seen = max(stats.last_seen(run, stats.days))
            shares = [stats.share_at(steps, d - 1) if d - 1 <= seen else None for d in (1, 3, 7)]
            out.append({"kind": column[:-1], "item": name, "day 1": shares[0], "day 3": shares[1],
                        "day 7": shares[2]})
    return out


def ledger_rows(run):
    totals = {c: sum(r[c] for r in run["rows"]) for c in SOURCES + SINKS}
    income = sum(totals[c] for c in SOURCES) or 1.0
    spent = sum(totals[c] for c in SINKS) or 1.0
    rows = [("in", SOURCE_NAMES[c], totals[c], totals[c] / income) for c in SOURCES]
    rows += [("spent", SINK_NAMES[c] + " upgrade", totals[c], totals[c] / spent) for c in SINKS]
    return rows


def pct(v):
    return "—" if v is None else f"{v * 100:.0f} %"


def num(v, digits=2):
    return "—" if v is None else f"{v:.{digits}f}"


def table(header, rows):
    head = "".join(f"<th>{html.escape(h)}</th>" for h in header)
    body = "".join("<tr>" + "".join(f"<td>{html.escape(str(c))}</td>" for c in row) + "</tr>"
                   for row in rows)
    return f"<table><tr>{head}</tr>{body}</table>"


def summary_html(run, item_lists):
    parts = [f"<p>{len(run['players'])} players, {len(run['rows'])} plays; every player plays "
             f"until {stats.everyone_until(run, stats.hours):.2f} hours played "
             f"(the longest {max(stats.last_seen(run, stats.hours)):.2f}).</p>"]
    parts.append("<h3>Time to each level</h3><p>Hours played and day by which half the players "
                 "reached the level (— : fewer than half did while watched), and the share who "
                 "reached it by the end.</p>")
    parts.append(table(["level", "hours played (median player)", "day (median player)",
                        "% reached by the end"],
                       [(r["level"], num(r["median hours"]),
                         "—" if r["median day"] is None else r["median day"] + 1, pct(r["share at end"]))
                        for r in level_rows(run)]))
    parts.append("<h3>Share owning each item</h3><p>By the end of day 1, 3 and 7 of the player's "
                 "calendar (— : no player was watched that long).</p>")
    parts.append(table(["kind", "item (unlocked by)", "day 1", "day 3", "day 7"],
                       [(r["kind"], r["item"], pct(r["day 1"]), pct(r["day 3"]), pct(r["day 7"]))
                        for r in item_rows(run, item_lists)]))
    if run["ledger"]:
        parts.append("<h3>Coins by source and by upgrade</h3><p>Share of all coins earned (in) "
                     "and of all coins spent (spent), over every play of every player.</p>")
        parts.append(table(["", "source or upgrade", "coins", "share"],
                           [(a, b, f"{c:,.0f}", pct(d)) for a, b, c, d in ledger_rows(run)]))
    else:
        parts.append("<p>This run's plays.csv has no coin ledger columns: the ledger picture and "
                     "table are left out.</p>")
    return "\n".join(parts)


def pictures(runs, item_lists, out_dir):
    """Draws every picture the runs allow; returns [(file, caption)]."""
    plan = [("levels_by_hours.png", "Level by hours played", charts.plot_levels_by_hours, False)]
    if all(r["sessions"] for r in runs):
        plan.append(("levels_by_day.png", "Level by day", charts.plot_levels_by_day, False))
    plan.append(("unlocks.png", "When each skin and action is first owned", None, False))
    if all(r["ledger"] for r in runs):
        plan.append(("ledger.png", "Coin ledger over time: sources and sinks", charts.plot_ledger, False))
    plan += [("affordable.png", "Plays and minutes until the next upgrade is affordable",
              charts.plot_affordable, False),
             ("bosses.png", "Bosses", charts.plot_bosses, False),
             ("coins.png", "Coins in hand, prices and earnings", charts.plot_coins, False)]
    out = []
    for name, caption, draw, _ in plan:
        path = os.path.join(out_dir, name)
        if draw is None:
            charts.plot_unlocks(runs, item_lists, path)
        else:
            draw(runs, path)
        out.append((name, caption))
    return out


STYLE = ("<style>body{font-family:sans-serif;max-width:1000px;margin:auto;padding:0 1em}"
         "pre{background:#eee;padding:8px;overflow:auto}img{max-width:100%}"
         "table{border-collapse:collapse;margin:0.5em 0}td,th{border:1px solid #ccc;padding:2px 8px;"
         "text-align:right}td:first-child,th:first-child{text-align:left}dt{font-weight:bold}</style>")


def write_page(out_dir, runs, assets, extra_html=""):
    os.makedirs(out_dir, exist_ok=True)
    item_lists = {k: items(assets, run_overlay(runs[0], assets), k) for k in ("skins", "actions")}
    title = "Balance comparison" if len(runs) > 1 else "Balance run"
    parts = [f"<!doctype html><meta charset='utf-8'><title>{title}</title>", STYLE, f"<h1>{title}</h1>"]
    parts.append(extra_html)
    for i, run in enumerate(runs):
        colour = charts.COLOURS[i].replace("tab:", "")
        parts.append(f"<h2 style='color:{colour}'>Summary: {html.escape(charts.label_of(run, i))}</h2>")
        parts.append(summary_html(run, item_lists))
    parts.append("<h2>Terms</h2><dl>" + "".join(
        f"<dt>{html.escape(t)}</dt><dd>{html.escape(d)}</dd>" for t, d in GLOSSARY) + "</dl>")
    parts.append("<h2>Pictures</h2>")
    for name, caption in pictures(runs, item_lists, out_dir):
        parts.append(f"<h3>{html.escape(caption)}</h3><img src='{name}' alt='{html.escape(caption)}'>")
    for i, run in enumerate(runs):
        parts.append(f"<h2>Settings: {html.escape(charts.label_of(run, i))}</h2>"
                     f"<pre>{html.escape(run['settings_text'])}</pre>")
    with open(os.path.join(out_dir, "index.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
    return os.path.join(out_dir, "index.html")
