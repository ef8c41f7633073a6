"""The page, the comparison's refusals and tables, and the command line's errors, on runs written
by hand and a stand-in game."""
import contextlib
import io
import json
import os
import unittest

import fixture
from balance_tool import cli


def run_cli(*args):
    err = io.StringIO()
    with contextlib.redirect_stderr(err):
        try:
            code = cli.main(list(args))
        except SystemExit as e:
            code = e.code
    return code, err.getvalue()


class Page(unittest.TestCase):
    def test_page_names_items_explains_terms_and_draws_every_picture(self):
        tmp = fixture.tempdir(self)
        run = fixture.two_players(os.path.join(tmp, "run"))
        code, err = run_cli("--from-run", run, "--out", os.path.join(tmp, "page"))
        self.assertEqual(code, 0, err)
        page = open(os.path.join(tmp, "page", "index.html"), encoding="utf-8").read()
        for picture in ("levels_by_hours", "levels_by_day", "unlocks", "ledger", "affordable",
                        "bosses", "coins"):
            with self.subTest(picture=picture):
                self.assertTrue(os.path.getsize(os.path.join(tmp, "page", picture + ".png")) > 1000)
                self.assertIn(f"src='{picture}.png'", page)
        # Items by name and condition. Player 0 owns the fourth skin from day 2; player 1 stopped on
        # day 1 without it, so by day 3 every player still watched owns it, and nobody is
        # watched to day 7.
        self.assertIn("<td>Scout (level 1)</td>", page)
        self.assertIn("<td>Frost (level 6)</td><td>0 %</td><td>100 %</td><td>—</td>", page)
        for term in ("<dt>set</dt>", "<dt>day</dt>", "<dt>hours played</dt>", "Kaplan-Meier"):
            self.assertIn(term, page)
        # Level 3: player 0 reaches it at 0.2 h; player 1 stopped at 0.05 h, so it counts as
        # unknown, not as failing: 100 % and the median at 0.20 h.
        self.assertIn("<tr><td>3</td><td>0.20</td><td>2</td><td>100 %</td></tr>", page)
        self.assertRegex(page, r"<td>in</td><td>result \(x1\)</td><td>40</td><td>100 %</td>")

    def test_a_run_without_ledger_or_sessions_leaves_their_pictures_out(self):
        tmp = fixture.tempdir(self)
        old = fixture.HEADER[:22]
        run = fixture.write_run(os.path.join(tmp, "run"), [fixture.row(0, 1, 2, 0.1)], header=old)
        code, err = run_cli("--from-run", run, "--out", os.path.join(tmp, "page"))
        self.assertEqual(code, 0, err)
        page = open(os.path.join(tmp, "page", "index.html"), encoding="utf-8").read()
        self.assertNotIn("ledger.png", page)
        self.assertNotIn("levels_by_day.png", page)
        self.assertIn("no coin ledger columns", page)

    def test_bad_runs_are_named(self):
        tmp = fixture.tempdir(self)
        bad = fixture.write_run(os.path.join(tmp, "bad"), [fixture.row(0, 1, "two", 0.1)])
        cases = [(os.path.join(tmp, "none"), r"none/plays.csv: No such file"),
                 (bad, r"bad/plays.csv: line 2: bad value"),
                 (fixture.write_run(os.path.join(tmp, "cut"), [fixture.row(0, 1, 2, 0.1)],
                                    header=fixture.HEADER[:5]), r"missing column level")]
        for folder, message in cases:
            with self.subTest(folder=folder):
                code, err = run_cli("--from-run", folder, "--out", os.path.join(tmp, "page"))
                self.assertEqual(code, 1)
                self.assertRegex(err, "balance: .*" + message)


class Comparison(unittest.TestCase):
    def test_runs_of_other_players_or_settings_are_refused(self):
        tmp = fixture.tempdir(self)
        a = fixture.two_players(os.path.join(tmp, "a"))
        cases = [("players 3\nplays 3\nseed 1\n", "players differs \\(2 against 3\\)"),
                 ("players 2\nplays 3\nseed 2\n", "seed differs"),
                 ("players 2\nplays 3\nseed 1\ndays 7\n", "days differs \\(not set against 7\\)")]
        for settings, message in cases:
            with self.subTest(settings=settings):
                b = fixture.two_players(os.path.join(tmp, "b"), settings=settings)
                code, err = run_cli("--compare", a, b, "--out", os.path.join(tmp, "cmp"))
                self.assertEqual(code, 1)
                self.assertRegex(err, "cannot compare .*" + message)
        rows = [fixture.row(0, 1, 2, 0.1), fixture.row(1, 1, 2, 0.1, skill=0.9)]
        b = fixture.write_run(os.path.join(tmp, "skills"), rows)
        code, err = run_cli("--compare", fixture.two_players(os.path.join(tmp, "a2")), b,
                            "--out", os.path.join(tmp, "cmp"))
        self.assertRegex(err, "player 1 has another skill")
        code, err = run_cli("--compare", a, a, "--sheets", tmp)
        self.assertEqual(code, 2)
        self.assertIn("--sheets does not go with --compare", err)

    def test_paired_table_and_changed_sheet_values(self):
        tmp = fixture.tempdir(self)
        sheets = os.path.join(tmp, "cheaper")
        os.makedirs(sheets)
        economy = json.load(open(os.path.join(fixture.ROOT, "assets", "Sheets", "economy.json")))
        economy["economy"]["basePrice"] = 150
        json.dump(economy, open(os.path.join(sheets, "economy.json"), "w"))
        a = fixture.two_players(os.path.join(tmp, "a"))
        b = fixture.two_players(os.path.join(tmp, "b"), level_of_1=1,
                                settings=f"players 2\nplays 3\nseed 1\nsheets {sheets}\n"
                                         "economy.basePrice 150\n")
        code, err = run_cli("--compare", a, b, "--out", os.path.join(tmp, "cmp"))
        self.assertEqual(code, 0, err)
        page = open(os.path.join(tmp, "cmp", "index.html"), encoding="utf-8").read()
        self.assertIn("<td>economy.json</td><td>economy/basePrice</td><td>200</td><td>150</td>", page)
        self.assertIn("<td>settings.txt</td><td>economy.basePrice</td><td>(none)</td><td>150</td>", page)
        self.assertIn("0 players end at a higher level, 1 at a lower one, 1 at the same", page)
        self.assertIn("<td>final level, median player</td><td>2.50</td><td>2.00</td><td>-0.50</td>", page)


class CommandLine(unittest.TestCase):
    def test_errors_are_lines_that_name_the_flag(self):
        cases = [(["--players"], "argument --players: expected one argument"),
                 (["--players", "x"], "argument --players: not a whole number: 'x'"),
                 (["--plays", "0"], "argument --plays: must be at least 1"),
                 (["--frobnicate"], "unrecognized arguments: --frobnicate"),
                 (["--fit", "levelUpScore.score@10"], "--fit needs --target"),
                 (["--compare", "a"], "argument --compare: expected 2 arguments"),
                 (["--shards", "2"], "--shards and --worker-game go with --scheduler"),
                 (["--fit-range", "4:1"], "argument --fit-range: expected LOW:HIGH")]
        for args, message in cases:
            with self.subTest(args=args):
                code, err = run_cli(*args)
                self.assertEqual(code, 2)
                self.assertIn("balance: error: " + message, err)

    def test_simulator_flags_are_passed_on(self):
        tmp = fixture.tempdir(self)
        game = fixture.fake_game(tmp)
        code, err = run_cli("--game", game, "--players", "3", "--days", "2", "--workers", "5",
                            "--seed", "9", "--out", os.path.join(tmp, "out"))
        self.assertEqual(code, 0, err)
        call = open(os.path.join(tmp, "calls.txt")).read()
        self.assertRegex(call, r"--simulate --players 3 --seed 9 --out \S+/out/run --days 2 --workers 5\n")


if __name__ == "__main__":
    unittest.main()
