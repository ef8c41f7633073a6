"""Reading a simulator run (plays.csv, settings.txt) and the sheets that name its items."""
import csv
import json
import os

INT_COLUMNS = ["player", "play", "level", "strength", "speed", "stamina", "offline", "sets",
               "bosses", "perfect", "video", "upgrades"]
FLOAT_COLUMNS = ["skill", "score", "coins_before", "coins_after", "earned", "next_price",
                 "time_played_s"]
# Written by simulators that play sessions and keep a coin ledger; an older run lacks them and its
# page leaves out the pictures that need them.
SESSION_INT = ["day", "session", "free_upgrades"]
SESSION_FLOAT = ["video_result", "video_offline", "video_status", "away_s", "clock_s"]
SOURCES = ["src_result", "src_video", "src_drops", "src_lucky", "src_chest", "src_offline"]
SINKS = ["sink_strength", "sink_speed", "sink_stamina", "sink_offline"]
SOURCE_NAMES = {"src_result": "result (x1)", "src_video": "result video (extra x2)",
                "src_drops": "gold meteorite drops", "src_lucky": "lucky box",
                "src_chest": "chest room", "src_offline": "offline earnings"}
SINK_NAMES = {"sink_strength": "strength", "sink_speed": "speed", "sink_stamina": "stamina",
              "sink_offline": "offline"}
# Lines of settings.txt that describe the machine or the run's speed, not what was simulated.
MACHINE_KEYS = {"cores", "workers", "seconds", "plays_per_second", "plays_per_second_per_worker",
                "rss_after_first_player_kib", "rss_at_end_kib", "peak_rss_kib", "player_range",
                "scheduler", "shards"}


class BadRun(Exception):
    """A run, sheet or request the tool cannot use; the message is the line shown to the user."""


def parse_settings(text):
    settings = {}
    for line in text.splitlines():
        key, _, value = line.partition(" ")
        if key:
            settings[key] = value.strip()
    return settings


def load_run(run_dir):
    path = os.path.join(run_dir, "plays.csv")
    try:
        with open(path, newline="", encoding="utf-8") as f:
            reader = csv.DictReader(f)
            rows = list(reader)
            header = reader.fieldnames or []
    except OSError as e:
        raise BadRun(f"{path}: {e.strerror}") from e
    if not rows:
        raise BadRun(f"{path}: no plays")
    missing = [c for c in INT_COLUMNS + FLOAT_COLUMNS + ["skins", "actions"] if c not in header]
    if missing:
        raise BadRun(f"{path}: missing column {missing[0]}")
    sessions = all(c in header for c in SESSION_INT + SESSION_FLOAT)
    ledger = all(c in header for c in SOURCES + SINKS)
    ints = INT_COLUMNS + (SESSION_INT if sessions else [])
    floats = FLOAT_COLUMNS + (SESSION_FLOAT if sessions else []) + (SOURCES + SINKS if ledger else [])
    for n, row in enumerate(rows, start=2):
        try:
            for c in ints:
                row[c] = int(row[c])
            for c in floats:
                row[c] = float(row[c])
        except (ValueError, TypeError) as e:
            raise BadRun(f"{path}: line {n}: bad value ({e})") from e
        if not sessions:
            row["day"], row["session"], row["clock_s"] = 0, 1, row["time_played_s"]
    settings_text = ""
    try:
        with open(os.path.join(run_dir, "settings.txt"), encoding="utf-8") as f:
            settings_text = f.read()
    except OSError:
        pass
    settings = parse_settings(settings_text)
    try:
        last_day = int(settings.get("days", "0")) - 1
    except ValueError:
        last_day = -1
    players = {}
    for r in rows:
        # A session begun late on the last day may end past midnight; it still counts to that day.
        if last_day >= 0 and r["day"] > last_day:
            r["day"] = last_day
        players.setdefault(r["player"], []).append(r)
    for plays in players.values():
        plays.sort(key=lambda r: r["play"])
    return {"dir": run_dir, "rows": rows, "players": players, "settings_text": settings_text,
            "settings": settings, "sessions": sessions, "ledger": ledger}


def find_shipped(assets, name):
    """The shipped data file called NAME anywhere under the assets folder, or None."""
    for folder, _, files in sorted(os.walk(assets)):
        if name in files:
            return os.path.join(folder, name)
    return None


def sheet_path(assets, overlay, name):
    """Where the run read NAME from: the changed-sheets folder when it holds one, else shipped."""
    if overlay and os.path.isfile(os.path.join(overlay, name)):
        return os.path.join(overlay, name)
    return find_shipped(assets, name)


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        raise BadRun(f"{path}: {e.strerror}") from e
    except ValueError as e:
        raise BadRun(f"{path}: not JSON ({e})") from e


def sheet_rows(doc, path):
    try:
        return doc["sheets"][0]["list"]
    except (KeyError, IndexError, TypeError) as e:
        raise BadRun(f"{path}: no sheets/0/list") from e


CONDITIONS = {"Level": "level {n}", "LuckyBox": "lucky box", "ChestRoom": "chest room"}


def items(assets, overlay, kind):
    """Names and unlock conditions of the skins or actions, in the order of the CSV's flags."""
    name, label = ("skinList.json", "skinName") if kind == "skins" else ("actionList.json", "content")
    path = sheet_path(assets, overlay, name)
    if path is None:
        return []
    out = []
    for row in sheet_rows(read_json(path), path):
        pattern = row.get("unlockPattern", "")
        cond = CONDITIONS.get(pattern, pattern).format(n=row.get("unlockLevel", "?"))
        out.append({"name": str(row.get(label, f"#{row.get('no', len(out))}")), "condition": cond})
    return out


def run_overlay(run, assets):
    """The changed-sheets folder a run was simulated with, or None for the shipped sheets."""
    sheets = run["settings"].get("sheets", "(shipped)")
    if sheets in ("", "(shipped)"):
        return None
    if not os.path.isabs(sheets):
        sheets = os.path.join(run["dir"], sheets) if not os.path.isdir(sheets) else sheets
    return sheets


def flatten(value, prefix=""):
    """Every number or string of a JSON document by its path, for listing what changed."""
    if isinstance(value, dict):
        out = {}
        for k, v in value.items():
            out.update(flatten(v, f"{prefix}/{k}" if prefix else str(k)))
        return out
    if isinstance(value, list):
        out = {}
        for i, v in enumerate(value):
            out.update(flatten(v, f"{prefix}/{i}"))
        return out
    return {prefix: value}


def sheet_values(assets, overlay):
    """file -> {path: value} for every file of the changed-sheets folder and its shipped twin."""
    if not overlay:
        return {}
    out = {}
    for name in sorted(os.listdir(overlay)):
        if name.endswith(".json"):
            out[name] = flatten(read_json(os.path.join(overlay, name)))
    return out
