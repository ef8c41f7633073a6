"""Small runs of the real program through the tool: a page, a paired comparison of one changed
constant, a fit that reaches its target, and a run spread over a Dask cluster on 127.0.0.1."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import fixture
from test_page import run_cli

GAME = os.environ.get("STARVANE_GAME", "")


def scratch(test):
    base = os.environ.get("STARVANE_BALANCE_SCRATCH")
    if not base:
        return fixture.tempdir(test)
    os.makedirs(base, exist_ok=True)
    d = tempfile.mkdtemp(prefix=test.id().rsplit(".", 1)[-1] + "-", dir=base)
    test.addCleanup(shutil.rmtree, d, True)
    return d


def small(*args):
    return ["--game", GAME, "--workers", "2", "--seed", "3"] + list(args)


@unittest.skipUnless(os.access(GAME, os.X_OK), "STARVANE_GAME names no program")
class RealRuns(unittest.TestCase):
    def test_page_and_a_paired_comparison_of_one_changed_constant(self):
        tmp = scratch(self)
        code, err = run_cli(*small("--players", "4", "--days", "1", "--out", os.path.join(tmp, "page")))
        self.assertEqual(code, 0, err)
        page = open(os.path.join(tmp, "page", "index.html"), encoding="utf-8").read()
        for picture in ("levels_by_day", "ledger", "unlocks", "bosses", "affordable"):
            self.assertIn(f"{picture}.png", page)
        self.assertIn("<td>skin</td><td>Scout (level 1)</td><td>100 %</td>", page)
        self.assertRegex(page, r"<td>in</td><td>gold meteorite drops</td><td>[\d,]+</td>")

        sheets = os.path.join(tmp, "richer")
        os.makedirs(sheets)
        economy = json.load(open(os.path.join(fixture.ROOT, "assets", "Sheets", "economy.json")))
        economy["economy"]["resultCoinPerScore"] = 6
        with open(os.path.join(sheets, "economy.json"), "w") as f:
            json.dump(economy, f)
        code, err = run_cli(*small("--players", "4", "--days", "1", "--compare",
                                   os.path.join(tmp, "page", "run"), sheets,
                                   "--out", os.path.join(tmp, "cmp")))
        self.assertEqual(code, 0, err)
        page = open(os.path.join(tmp, "cmp", "index.html"), encoding="utf-8").read()
        self.assertIn("<td>economy.json</td><td>economy/resultCoinPerScore</td><td>0.6</td><td>6</td>",
                      page)
        self.assertIn("The same 4 players", page)
        # Ten times the coins per score: the result's coins per player rise.
        row = page[page.index("<td>coins from result per player</td>"):].split("</tr>")[0]
        a, b = (float(c.replace(",", "")) for c in row.split("<td>")[2:4] for c in [c.split("<")[0]])
        self.assertGreater(b, 5 * a)

        code, err = run_cli(*small("--players", "3", "--days", "1", "--compare",
                                   os.path.join(tmp, "page", "run"), sheets,
                                   "--out", os.path.join(tmp, "cmp3")))
        self.assertEqual(code, 1)
        self.assertIn("players differs (4 against 3)", err)

    def test_fit_reaches_its_target(self):
        tmp = scratch(self)
        code, err = run_cli(*small("--players", "8", "--plays", "12", "--fit", "levelUpScore.score@3",
                                   "--target", "level 4 by hour 0.02", "--out", tmp))
        self.assertEqual(code, 0, err)
        found = re.search(r"fit: scale ([\d.]+) gives 50.0 % \(target 50 %\); fitted sheet", err)
        self.assertIsNotNone(found, err)
        scale = float(found.group(1))
        self.assertLess(scale, 1.0)  # the shipped curve leaves fewer than half there by then
        fitted = json.load(open(os.path.join(tmp, "levelUpScore.json")))["sheets"][0]["list"]
        self.assertEqual([r["score"] for r in fitted[:3]], [8, 25, round(25 + (44 - 25) * scale)])
        page = open(os.path.join(tmp, "index.html"), encoding="utf-8").read()
        self.assertIn("target 50 %, met", page)


@unittest.skipUnless(os.access(GAME, os.X_OK), "STARVANE_GAME names no program")
class DaskRun(unittest.TestCase):
    def start(self, *cmd):
        proc = subprocess.Popen(list(cmd), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)

        def stop():
            proc.terminate()
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        self.addCleanup(stop)
        return proc

    def test_player_ranges_on_two_workers_give_the_one_machine_run_byte_for_byte(self):
        tmp = scratch(self)
        address_file = os.path.join(tmp, "scheduler.json")
        self.start(sys.executable, "-m", "distributed.cli.dask_scheduler", "--host", "127.0.0.1",
                   "--port", "0", "--dashboard-address", ":0", "--scheduler-file", address_file)
        for _ in range(2):
            self.start(sys.executable, "-m", "distributed.cli.dask_worker", "--nthreads", "1",
                       "--no-dashboard", "--no-nanny", "--host", "127.0.0.1",
                       "--scheduler-file", address_file,
                       "--local-directory", tmp)
        deadline = time.time() + 60
        while not os.path.exists(address_file) and time.time() < deadline:
            time.sleep(0.2)
        address = json.load(open(address_file))["address"]
        from distributed import Client
        with Client(address, timeout=30) as client:
            client.wait_for_workers(2, timeout=60)

        args = ["--players", "7", "--plays", "3"]
        code, err = run_cli(*small(*args, "--out", os.path.join(tmp, "one")))
        self.assertEqual(code, 0, err)
        code, err = run_cli(*small(*args, "--scheduler", address, "--shards", "3",
                                   "--out", os.path.join(tmp, "dask")))
        self.assertEqual(code, 0, err)
        one = open(os.path.join(tmp, "one", "run", "plays.csv"), "rb").read()
        spread = open(os.path.join(tmp, "dask", "run", "plays.csv"), "rb").read()
        self.assertEqual(one.count(b"\n"), 1 + 7 * 3)
        self.assertEqual(one, spread)
        settings = open(os.path.join(tmp, "dask", "run", "settings.txt")).read()
        self.assertIn("shards 3", settings)

    def test_an_unreachable_scheduler_is_one_line(self):
        code, err = run_cli(*small("--players", "2", "--plays", "1", "--scheduler",
                                   "tcp://127.0.0.1:9", "--connect-timeout", "2",
                                   "--out", scratch(self)))
        self.assertEqual(code, 1)
        self.assertIn("--scheduler tcp://127.0.0.1:9: cannot reach the scheduler", err)


if __name__ == "__main__":
    unittest.main()
