"""Paired comparison of two runs of the same players: refusal when they are not, and the tables."""
import html
import os

from . import charts, stats
from .data import MACHINE_KEYS, SOURCES, BadRun, find_shipped, flatten, read_json, run_overlay
from .page import table

# What makes two runs the same players playing for the same time; the sheets may differ.
PAIR_KEYS = ["players", "plays", "days", "seed", "player_range"]


def check_pair(a, b):
    for key in PAIR_KEYS:
        va, vb = a["settings"].get(key), b["settings"].get(key)
        if va != vb:
            raise BadRun(f"cannot compare {a['dir']} with {b['dir']}: {key} differs "
                         f"({va or 'not set'} against {vb or 'not set'}); a comparison needs runs "
                         "of the same players, plays, days and seed")
    pa, pb = sorted(a["players"]), sorted(b["players"])
    if pa != pb:
        raise BadRun(f"cannot compare {a['dir']} with {b['dir']}: they hold different players "
                     f"({len(pa)} against {len(pb)})")
    habits = ["skill", "policy", "video_result", "video_offline", "video_status"]
    for p in pa:
        ra, rb = a["players"][p][0], b["players"][p][0]
        for h in habits:
            if ra.get(h) != rb.get(h):
                raise BadRun(f"cannot compare {a['dir']} with {b['dir']}: player {p} has another "
                             f"{h} ({ra.get(h)} against {rb.get(h)}): not the same players")


def changed_values(a, b, assets):
    """[(file, path in the file, value in A, value in B)] for every sheet value that differs, and
    every setting outside the machine's that differs."""
    oa, ob = run_overlay(a, assets), run_overlay(b, assets)
    names = set()
    for overlay in (oa, ob):
        if overlay:
            names.update(n for n in os.listdir(overlay) if n.endswith(".json"))
    out = []
    for name in sorted(names):
        docs = []
        for overlay in (oa, ob):
            path = os.path.join(overlay, name) if overlay and os.path.isfile(
                os.path.join(overlay, name)) else find_shipped(assets, name)
            docs.append(flatten(read_json(path)) if path else {})
        for key in sorted(set(docs[0]) | set(docs[1])):
            va, vb = docs[0].get(key, "(none)"), docs[1].get(key, "(none)")
            if va != vb:
                out.append((name, key, va, vb))
    sa, sb = a["settings"], b["settings"]
    for key in sorted(set(sa) | set(sb)):
        if key in MACHINE_KEYS or key == "sheets":
            continue
        if sa.get(key) != sb.get(key):
            out.append(("settings.txt", key, sa.get(key, "(none)"), sb.get(key, "(none)")))
    return out


def final(run, column):
    return {p: plays[-1][column] for p, plays in run["players"].items()}


def metrics(run, levels):
    out = {}
    ends = [plays[-1] for plays in run["players"].values()]
    out["final level, median player"] = stats.quantile([r["level"] for r in ends], 0.5)
    out["plays per player, median"] = stats.quantile([len(p) for p in run["players"].values()], 0.5)
    out["hours played per player, median"] = stats.quantile([stats.hours(r) for r in ends], 0.5)
    for level in levels:
        steps = stats.km_curve(stats.level_observations(run, level, stats.hours))
        out[f"hours played until half reach level {level}"] = stats.time_to_share(steps, 0.5)
    out["coins earned per player"] = sum(r["earned"] for r in run["rows"]) / len(run["players"])
    if run["ledger"]:
        for c in SOURCES:
            out[f"coins from {c[4:]} per player"] = sum(r[c] for r in run["rows"]) / len(run["players"])
    out["bosses broken per player"] = sum(r["bosses"] for r in run["rows"]) / len(run["players"])
    return out


def fmt(v):
    if v is None:
        return "not reached by half"
    return f"{v:,.2f}" if isinstance(v, float) else str(v)


def comparison_html(a, b, assets, label_a, label_b):
    levels = charts.levels_to_show([a, b])
    ma, mb = metrics(a, levels), metrics(b, levels)
    rows = []
    for key in ma:
        va, vb = ma[key], mb.get(key)
        diff = "—" if va is None or vb is None else fmt(vb - va)
        rows.append((key, fmt(va), fmt(vb), diff))
    la, lb = final(a, "level"), final(b, "level")
    deltas = [lb[p] - la[p] for p in la]
    ahead = sum(1 for d in deltas if d > 0)
    behind = sum(1 for d in deltas if d < 0)
    parts = ["<h2>What differs</h2>",
             f"<p>The same {len(la)} players (same seed, skills, policies and habits) played both "
             f"runs. {html.escape(label_b)} against {html.escape(label_a)}: {ahead} players end at a "
             f"higher level, {behind} at a lower one, {len(la) - ahead - behind} at the same; "
             f"median change of a player's final level {stats.quantile(deltas, 0.5):+g}.</p>",
             table(["measure", label_a, label_b, f"{label_b} − {label_a}"], rows)]
    changed = changed_values(a, b, assets)
    parts.append("<h3>Changed sheet values and settings</h3>")
    if changed:
        parts.append(table(["file", "value", label_a, label_b],
                           [(f, k, str(va), str(vb)) for f, k, va, vb in changed]))
    else:
        parts.append("<p>No sheet value or setting differs between the two runs.</p>")
    return "\n".join(parts)
