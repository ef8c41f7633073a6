"""Small runs written by hand, and a stand-in game that records how it was called."""
import csv
import os
import stat
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "scripts"))

HEADER = ("player,skill,policy,play,score,coins_before,coins_after,earned,next_price,level,strength,"
          "speed,stamina,offline,sets,bosses,perfect,video,upgrades,time_played_s,skins,actions,"
          "video_result,video_offline,video_status,day,session,away_s,clock_s,src_result,src_video,"
          "src_drops,src_lucky,src_chest,src_offline,sink_strength,sink_speed,sink_stamina,"
          "sink_offline,free_upgrades").split(",")


def row(player, play, level, hours, day=0, skins="1000", actions="10", coins=100.0, price=200.0,
        skill=0.5, src=(10, 0, 0, 0, 0, 0), sink=(0, 0, 0, 0), bosses=0):
    values = [player, skill, "cheapest", play, 10, coins, coins, 10, price, level, 1, 1, 1, 1, 2,
              bosses, 0, 0, 0, hours * 3600, skins, actions, 0.3, 0.3, 0.3, day, 1, 0,
              day * 86400 + hours * 3600]
    return values + list(src) + list(sink) + [0]


def write_run(folder, rows, settings="players 2\nplays 3\nseed 1\nsheets (shipped)\n", header=HEADER):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "plays.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(header)
        for r in rows:
            w.writerow(r[:len(header)])
    with open(os.path.join(folder, "settings.txt"), "w", encoding="utf-8") as f:
        f.write(settings)
    return folder


def two_players(folder, settings=None, level_of_1=3):
    """Player 0 plays three plays and reaches level 3 and the lucky-box skin; player 1 stops after
    one play at level 2."""
    rows = [row(0, 1, 2, 0.1), row(0, 2, 3, 0.2, day=1, skins="1001"),
            row(0, 3, 3, 0.3, day=2, skins="1001", bosses=1),
            row(1, 1, level_of_1 if level_of_1 < 3 else 2, 0.05)]
    return write_run(folder, rows, **({"settings": settings} if settings else {}))


def fake_game(folder):
    """A game binary that writes its arguments to calls.txt and a one-row plays.csv per player."""
    path = os.path.join(folder, "fake-starvane")
    script = f"""#!/usr/bin/python3
import sys, os
args = sys.argv[1:]
with open({os.path.join(folder, 'calls.txt')!r}, "a") as f:
    f.write(" ".join(args) + "\\n")
out = args[args.index("--out") + 1]
players = int(args[args.index("--players") + 1])
a, b = 0, players
if "--player-range" in args:
    a, b = map(int, args[args.index("--player-range") + 1].split(":"))
os.makedirs(out, exist_ok=True)
sys.path.insert(0, {HERE!r})
import fixture
rows = [fixture.row(p, 1, 2, 0.1) for p in range(a, b)]
fixture.write_run(out, rows, settings=f"players {{players}}\\nplays 1\\nseed 1\\nsheets (shipped)\\n")
"""
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return path


def tempdir(test):
    d = tempfile.TemporaryDirectory(prefix="balance-test-")
    test.addCleanup(d.cleanup)
    return d.name
