"""The survival-correct shares, the fit's search and its flag syntax, without the game."""
import unittest

import fixture  # noqa: F401  (puts the tool on the path)
from balance_tool import fit, stats
from balance_tool.data import BadRun, load_run


class SurvivalShares(unittest.TestCase):
    def test_a_player_who_stops_early_is_not_counted_as_never_reaching(self):
        # One player reaches the level at hour 1; the other stops at hour 0.5 without it. A naive
        # share over all players says 50 % by hour 2; nobody watched past 0.5 h failed, so 100 %.
        steps = stats.km_curve([(1.0, 3.0), (None, 0.5)])
        self.assertEqual(stats.share_at(steps, 0.9), 0.0)
        self.assertEqual(stats.share_at(steps, 2.0), 1.0)

    def test_shares_and_median_times_against_hand_counts(self):
        # Four players watched to hour 4: reached at 1, 2, never, never; one more stops at 1.5.
        obs = [(1.0, 4.0), (2.0, 4.0), (None, 4.0), (None, 4.0), (None, 1.5)]
        steps = stats.km_curve(obs)
        cases = [(0.5, 0.0), (1.0, 1 / 5), (1.9, 1 / 5), (2.0, 1 - (4 / 5) * (2 / 3)), (9.0, 1 - (4 / 5) * (2 / 3))]
        for t, share in cases:
            with self.subTest(t=t):
                self.assertAlmostEqual(stats.share_at(steps, t), share)
        self.assertEqual(stats.time_to_share(steps, 0.2), 1.0)
        self.assertIsNone(stats.time_to_share(steps, 0.5))
        self.assertEqual(stats.km_curve([(None, 1.0), (None, 2.0)]), [])

    def test_the_share_ends_where_too_few_players_are_left_to_tell(self):
        # 39 of 40 players stop at hour 1 without the level; the last reaches it at hour 5. On
        # that one player alone the estimate would jump to 100 %.
        obs = [(None, 1.0)] * 38 + [(0.5, 1.0), (5.0, 10.0)]
        steps = stats.km_curve(obs)
        self.assertEqual([t for t, _ in steps], [0.5])
        self.assertAlmostEqual(steps[0][1], 1 / 40)
        # With two more players watched to hour 10 (3 of 42) the estimate holds on at 5 h.
        t, share = stats.km_curve(obs + [(None, 10.0)] * 2)[-1]
        self.assertEqual(t, 5.0)
        self.assertAlmostEqual(share, 1 - (41 / 42) * (2 / 3))

    def test_medians_stop_where_the_first_player_stops(self):
        run = load_run(fixture.two_players(fixture.tempdir(self)))
        self.assertAlmostEqual(stats.everyone_until(run, stats.hours), 0.05)
        self.assertEqual(stats.everyone_until(run, stats.days), 0)
        plays = run["players"][0]
        self.assertEqual([stats.value_at(plays, t, "level", stats.hours, 1) for t in (0.0, 0.15, 5.0)],
                         [1, 2, 3])


    def test_a_session_past_the_last_midnight_counts_to_the_last_day(self):
        rows = [fixture.row(0, 1, 2, 0.1, day=0), fixture.row(0, 2, 3, 0.2, day=2)]
        run = load_run(fixture.write_run(fixture.tempdir(self), rows,
                                         settings="players 1\nplays 0\ndays 2\nseed 1\n"))
        self.assertEqual([r["day"] for r in run["players"][0]], [0, 1])


class FitSearch(unittest.TestCase):
    def test_bisection_reaches_a_target_on_a_falling_share(self):
        calls = []

        def share(scale):
            calls.append(scale)
            return max(0.0, min(1.0, 1.5 - scale)), f"step{len(calls)}"

        (scale, value, _), tried = fit.bisect(share, 0.5, 0.25, 4.0, 20, 0.01, lambda _: None)
        self.assertAlmostEqual(value, 0.5, delta=0.01)
        self.assertAlmostEqual(scale, 1.0, delta=0.01)
        self.assertLess(len(tried), 20)

    def test_a_target_outside_the_range_is_refused_after_the_two_ends(self):
        with self.assertRaisesRegex(BadRun, "outside the scale range.*widen --fit-range"):
            fit.bisect(lambda s: (0.9, ""), 0.5, 0.25, 4.0, 10, 0.01, lambda _: None)

    def test_flag_syntax(self):
        self.assertEqual(fit.parse_fit("levelUpScore.score@10"),
                         {"sheet": "levelUpScore", "column": "score", "from": 10.0})
        self.assertEqual(fit.parse_fit("bonusPrice.bonusPrice")["from"], None)
        self.assertEqual(fit.parse_target("level 10 by hour 3"),
                         {"level": 10, "unit": "hour", "time": 3.0, "share": 0.5})
        self.assertEqual(fit.parse_target("level 4 by day 2 for 80 %")["share"], 0.8)
        for bad in ("levelUpScore", "levelUpScore.score@", "x.y@ten"):
            with self.subTest(fit=bad), self.assertRaisesRegex(BadRun, "expected SHEET.COLUMN"):
                fit.parse_fit(bad)
        for bad in ("level ten by hour 3", "level 10 at hour 3", "level 10 by hour 3 for 100 %"):
            with self.subTest(target=bad), self.assertRaises(BadRun):
                fit.parse_target(bad)

    def test_scaling_moves_only_the_rows_from_the_level_on_and_keeps_the_curve_rising(self):
        assets = fixture.os.path.join(fixture.ROOT, "assets")
        curve = fit.parse_fit("levelUpScore.score@3")
        shipped = [r["score"] for r in fit.scaled_sheet(assets, None, curve, 1.0)[1]["sheets"][0]["list"]]
        for scale in (0.01, 0.5, 2.0):
            with self.subTest(scale=scale):
                name, doc = fit.scaled_sheet(assets, None, curve, scale)
                scores = [r["score"] for r in doc["sheets"][0]["list"]]
                self.assertEqual(name, "levelUpScore.json")
                self.assertEqual(scores[:2], shipped[:2])
                self.assertEqual(scores[2], round(25 + (shipped[2] - 25) * scale) if scale > 0.1 else 26)
                self.assertTrue(all(b > a for a, b in zip(scores, scores[1:])))
        with self.assertRaisesRegex(BadRun, "no row from 999 on"):
            fit.scaled_sheet(assets, None, fit.parse_fit("levelUpScore.score@999"), 2.0)
        with self.assertRaisesRegex(BadRun, "a row has no field points"):
            fit.scaled_sheet(assets, None, fit.parse_fit("levelUpScore.points"), 2.0)

if __name__ == "__main__":
    unittest.main()
