"""The command line of scripts/balance."""
import argparse
import html
import os
import sys

from . import compare, fit, page, runner
from .data import BadRun, load_run

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DESCRIPTION = """Runs simulated players through the real headless game and draws their progress
into OUT/index.html: a summary table, the terms explained, then the pictures."""
EPILOG = """modes:
  (default)            simulate, then draw OUT/index.html from OUT/run
  --from-run DIR       draw the page of an earlier run (a folder holding plays.csv)
  --compare A B        paired comparison: A and B are each a folder of changed sheets (simulated
                       with the same players and seed into OUT/NAME) or an earlier run's folder
  --fit SHEET.COLUMN[@FROM] --target 'level L by hour T'
                       scale the column's values (only rows whose first field is at least FROM)
                       until the target is met, by bisection over runs; the fitted sheet is
                       written beside the pictures as OUT/SHEET.json
targets: 'level L by hour T' (hours played) or 'level L by day D' (the player's calendar, day 1
first), optionally ending 'for P %' (default 50 %: the median player), e.g.
  scripts/balance --fit levelUpScore.score@10 --target 'level 10 by hour 3'
The game is built in build/release with STARVANE_JOBS jobs (default: every core), unless --game
names a binary."""


def positive(text):
    try:
        value = int(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a whole number: {text!r}") from None
    if value < 1:
        raise argparse.ArgumentTypeError(f"must be at least 1: {text}")
    return value


def scale_range(text):
    lo, sep, hi = text.partition(":")
    try:
        lo_v, hi_v = float(lo), float(hi)
    except ValueError:
        lo_v = hi_v = 0
    if not sep or not 0 < lo_v < hi_v:
        raise argparse.ArgumentTypeError(f"expected LOW:HIGH with 0 < LOW < HIGH, got {text!r}")
    return lo_v, hi_v


def parser():
    p = argparse.ArgumentParser(prog="balance", description=DESCRIPTION, epilog=EPILOG,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--players", type=positive, default=1000, help="simulated players (1000)")
    p.add_argument("--plays", type=positive, help="plays per player at most (200 without --days)")
    p.add_argument("--days", type=positive, help="days of each player's own calendar to play")
    p.add_argument("--seed", type=int, default=1, help="seed of the players (1)")
    p.add_argument("--sheets", metavar="DIR", help="folder of changed data files for the run")
    p.add_argument("--out", metavar="DIR", default=os.path.join(ROOT, "build", "balance"))
    p.add_argument("--workers", type=positive, help="passed on to starvane --simulate --workers")
    p.add_argument("--assets", metavar="DIR", help="another data folder (passed on as --assets)")
    p.add_argument("--game", metavar="BINARY", help="use this starvane instead of building one")
    p.add_argument("--from-run", metavar="DIR", help="draw the page of an earlier run")
    p.add_argument("--compare", nargs=2, metavar=("A", "B"))
    p.add_argument("--fit", metavar="SHEET.COLUMN[@FROM]")
    p.add_argument("--target", metavar="'level L by hour T'")
    p.add_argument("--fit-range", type=scale_range, default=(0.25, 4.0), metavar="LOW:HIGH",
                   help="scales the bisection searches between (0.25:4)")
    p.add_argument("--fit-steps", type=positive, default=10, help="bisection steps at most (10)")
    p.add_argument("--fit-tolerance", type=float, default=2.0, metavar="POINTS",
                   help="stop within this many percentage points of the target (2)")
    p.add_argument("--scheduler", metavar="ADDRESS",
                   help="run player ranges on the Dask scheduler at ADDRESS (tcp://host:8786)")
    p.add_argument("--shards", type=positive, help="player ranges sent to Dask (workers' threads)")
    p.add_argument("--worker-game", metavar="BINARY", help="the starvane path on the Dask workers "
                   "(default: the same path as here)")
    p.add_argument("--connect-timeout", type=float, default=10.0, help=argparse.SUPPRESS)
    return p


def check(opts, p):
    modes = [m for m in ("from_run", "compare", "fit") if getattr(opts, m)]
    if len(modes) > 1:
        p.error(f"--{modes[0].replace('_', '-')} and --{modes[1].replace('_', '-')} do not go together")
    if opts.fit and not opts.target:
        p.error("--fit needs --target, e.g. --target 'level 10 by hour 3'")
    if opts.target and not opts.fit:
        p.error("--target goes with --fit")
    if opts.compare and opts.sheets:
        p.error("--sheets does not go with --compare: give each side's sheets folder as A or B")
    if (opts.shards or opts.worker_game) and not opts.scheduler:
        p.error("--shards and --worker-game go with --scheduler")
    if opts.plays is None and opts.days is None:
        opts.plays = 200


def say(text):
    print(f"balance: {text}", file=sys.stderr)


def run_from(game, opts, source, out_dir):
    """A folder holding plays.csv is an earlier run; any other is a folder of changed sheets."""
    if os.path.isfile(os.path.join(source, "plays.csv")):
        return source
    if not os.path.isdir(source):
        raise BadRun(f"{source}: neither a run (no plays.csv) nor a folder of sheets")
    runner.simulate(game(), opts, out_dir, source)
    return out_dir


def main(argv):
    p = parser()
    opts = p.parse_args(argv)
    check(opts, p)
    assets = os.path.abspath(opts.assets) if opts.assets else os.path.join(ROOT, "assets")
    built = []

    def game():
        if not built:
            if opts.game:
                built.append(os.path.abspath(opts.game))
            else:
                jobs = int(os.environ.get("STARVANE_JOBS") or len(os.sched_getaffinity(0)))
                built.append(runner.build(ROOT, jobs))
        return built[0]

    try:
        parsed = None
        if opts.fit:
            parsed = (fit.parse_fit(opts.fit), fit.parse_target(opts.target))
        os.makedirs(opts.out, exist_ok=True)
        if opts.from_run:
            runs = [load_run(opts.from_run)]
            where = page.write_page(opts.out, runs, assets)
        elif opts.compare:
            dirs = []
            for i, source in enumerate(opts.compare):
                name = os.path.basename(os.path.normpath(source)) or f"run{i + 1}"
                if i == 1 and dirs and name == os.path.basename(os.path.normpath(dirs[0])):
                    name += "-2"
                dirs.append(run_from(game, opts, source, os.path.join(opts.out, name)))
            runs = [load_run(d) for d in dirs]
            compare.check_pair(*runs)
            labels = [os.path.basename(os.path.normpath(d)) for d in dirs]
            if labels[0] == labels[1]:
                labels[1] += " (B)"
            for run, label in zip(runs, labels):
                run["label"] = label
            where = page.write_page(opts.out, runs, assets,
                                    compare.comparison_html(runs[0], runs[1], assets, *labels))
        elif opts.fit:
            where = run_fit(game, opts, assets, *parsed)
        else:
            run_dir = os.path.join(opts.out, "run")
            runner.simulate(game(), opts, run_dir, opts.sheets)
            where = page.write_page(opts.out, [load_run(run_dir)], assets)
    except BadRun as e:
        say(str(e))
        return 1
    say(f"page written: {where}")
    return 0


def run_fit(game, opts, assets, curve, target):
    base = os.path.abspath(opts.sheets) if opts.sheets else None
    steps_dir = os.path.join(opts.out, "fit")
    count = [0]

    def evaluate(scale):
        count[0] += 1
        step = os.path.join(steps_dir, f"step-{count[0]:02d}")
        fit.write_overlay(os.path.join(step, "sheets"), assets, base, curve, scale)
        runner.simulate(game(), opts, os.path.join(step, "run"), os.path.join(step, "sheets"))
        return fit.measure(load_run(os.path.join(step, "run")), target), step

    lo, hi = opts.fit_range
    best, tried = fit.bisect(evaluate, target["share"], lo, hi, opts.fit_steps,
                             opts.fit_tolerance / 100.0, say)
    scale, share, step = best
    name = curve["sheet"] + ".json"
    fitted = os.path.join(opts.out, name)
    with open(os.path.join(step, "sheets", name), encoding="utf-8") as src, \
            open(fitted, "w", encoding="utf-8") as dst:
        dst.write(src.read())
    met = abs(share - target["share"]) <= opts.fit_tolerance / 100.0
    what = (f"{curve['column']} of {name}" + (f" from {curve['from']:g} on" if curve["from"] is not None
                                             else ""))
    rows = [(f"{s:.4f}", f"{v * 100:.1f} %", os.path.relpath(d, opts.out)) for s, v, d in tried]
    extra = (f"<h2>Fit</h2><p>{html.escape(what)} scaled by {scale:.4f}: "
             f"{share * 100:.1f} % of players reach level {target['level']} by {target['unit']} "
             f"{target['time']:g} (target {target['share'] * 100:.0f} %"
             f"{', met' if met else ', NOT met within the steps'}). The fitted sheet is "
             f"<a href='{name}'>{name}</a>; the page below is its run.</p>"
             + page.table(["scale", "share reaching the target", "run"], rows))
    say(f"fit: scale {scale:.4f} gives {share * 100:.1f} % (target {target['share'] * 100:.0f} %)"
        f"{'' if met else ', not met within the steps'}; fitted sheet {fitted}")
    return page.write_page(opts.out, [load_run(os.path.join(step, "run"))], assets, extra)
