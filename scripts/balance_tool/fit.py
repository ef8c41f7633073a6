"""Scaling one curve of a sheet until the players meet a target, by bisection over runs.

  --fit SHEET.COLUMN[@FROM]     the values of COLUMN in SHEET.json, only in the rows whose first
                                field is at least FROM (levelUpScore's first field is the level);
                                what scales is each value's rise above the row before FROM, so a
                                rising curve stays rising
  --target 'level L by hour T'  or 'level L by day D', optionally '... for P %' (default 50: the
                                median player); the share is survival-correct
More needed score makes fewer players reach a level in time, so the share falls as the scale grows.
"""
import copy
import json
import math
import os
import re
import shutil

from . import stats
from .data import BadRun, find_shipped, read_json, sheet_rows

FIT_RE = re.compile(r"^([A-Za-z0-9_]+)\.([A-Za-z0-9_]+)(?:@(-?\d+(?:\.\d+)?))?$")
TARGET_RE = re.compile(r"^\s*level\s+(\d+)\s+by\s+(hour|day)s?\s+(\d+(?:\.\d+)?)"
                       r"(?:\s+for\s+(\d+(?:\.\d+)?)\s*%)?\s*$")


def parse_fit(text):
    m = FIT_RE.match(text or "")
    if not m:
        raise BadRun(f"--fit {text!r}: expected SHEET.COLUMN or SHEET.COLUMN@FROM, "
                     "for example levelUpScore.score@10")
    return {"sheet": m.group(1), "column": m.group(2),
            "from": float(m.group(3)) if m.group(3) is not None else None}


def parse_target(text):
    m = TARGET_RE.match(text or "")
    if not m:
        raise BadRun(f"--target {text!r}: expected 'level L by hour T' or 'level L by day D', "
                     "optionally followed by 'for P %'")
    share = float(m.group(4)) / 100 if m.group(4) else 0.5
    if not 0 < share < 1:
        raise BadRun(f"--target {text!r}: the share must be between 0 and 100 %")
    return {"level": int(m.group(1)), "unit": m.group(2), "time": float(m.group(3)), "share": share}


def measure(run, target):
    """The survival-correct share of players past the level by the time."""
    if target["unit"] == "hour":
        steps = stats.km_curve(stats.level_observations(run, target["level"], stats.hours))
        return stats.share_at(steps, target["time"])
    # 'by day D' is by the end of day D of the player's calendar, day 1 being the first.
    steps = stats.km_curve(stats.level_observations(run, target["level"], stats.days))
    return stats.share_at(steps, target["time"] - 1)


def scaled_sheet(assets, base_overlay, curve, scale):
    name = curve["sheet"] + ".json"
    path = os.path.join(base_overlay, name) if base_overlay and os.path.isfile(
        os.path.join(base_overlay, name)) else find_shipped(assets, name)
    if path is None:
        raise BadRun(f"--fit: no data file {name} under {assets}")
    doc = copy.deepcopy(read_json(path))
    touched = 0
    # The rise above the last row left alone is what scales, so a rising curve (as the loader
    # wants levelUpScore) keeps rising from that row on; with no such row the values scale as such.
    base = prev_old = prev_new = None
    for row in sheet_rows(doc, path):
        if curve["column"] not in row:
            raise BadRun(f"--fit: {path}: a row has no field {curve['column']}")
        value = row[curve["column"]]
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise BadRun(f"--fit: {path}: {curve['column']} is not a number")
        key = next(iter(row.values()))
        if curve["from"] is not None and not (isinstance(key, (int, float)) and key >= curve["from"]):
            prev_old = prev_new = value
            continue
        if base is None:
            base = prev_old if prev_old is not None else 0
        new = base + (value - base) * scale
        if isinstance(value, int):
            new = round(new)
            if prev_new is not None and value > prev_old:
                new = max(new, prev_new + 1)
        row[curve["column"]] = new
        prev_old, prev_new = value, new
        touched += 1
    if not touched:
        raise BadRun(f"--fit: {path}: no row from {curve['from']:g} on")
    return name, doc


def write_overlay(folder, assets, base_overlay, curve, scale):
    if base_overlay:
        shutil.copytree(base_overlay, folder, dirs_exist_ok=True)
    os.makedirs(folder, exist_ok=True)
    name, doc = scaled_sheet(assets, base_overlay, curve, scale)
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    return name


def bisect(evaluate, target, lo, hi, steps, tolerance, log):
    """EVALUATE(scale) -> (share, run dir); the share falls as the scale rises. Returns the step
    whose share lies nearest the target."""
    tried = []

    def probe(scale):
        share, where = evaluate(scale)
        tried.append((scale, share, where))
        log(f"fit: scale {scale:.4f}: {share * 100:.1f} % (target {target * 100:.1f} %)")
        return share

    s_lo, s_hi = probe(lo), probe(hi)
    if not (s_lo >= target - tolerance and s_hi <= target + tolerance):
        raise BadRun(f"--fit: the target is outside the scale range: {s_lo * 100:.1f} % at scale "
                     f"{lo:g} and {s_hi * 100:.1f} % at {hi:g}, target {target * 100:.1f} % "
                     "(widen --fit-range)")
    for _ in range(steps):
        best = min(tried, key=lambda t: abs(t[1] - target))
        if abs(best[1] - target) <= tolerance:
            break
        mid = math.sqrt(lo * hi)
        s_mid = probe(mid)
        if s_mid > target:
            lo = mid
        else:
            hi = mid
    best = min(tried, key=lambda t: abs(t[1] - target))
    return best, tried
