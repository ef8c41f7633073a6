"""Running the simulator: on this machine, or as player ranges on a Dask cluster."""
import os
import shutil
import subprocess
import tempfile

from .data import BadRun


def build(root, jobs):
    build_dir = os.path.join(root, "build", "release")
    steps = [["cmake", "-S", root, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
              "-DSTARVANE_BUILD_APP=ON", "-DSTARVANE_BUILD_TESTS=OFF", "-DSTARVANE_BUILD_BENCH=OFF"],
             ["cmake", "--build", build_dir, "-j", str(jobs), "--target", "starvane"]]
    for cmd in steps:
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise BadRun(f"building the game failed ({' '.join(cmd)}):\n{done.stderr.strip()}")
    return os.path.join(build_dir, "src", "app", "starvane")


def simulate_args(opts, out, sheets, player_range=None):
    args = ["--simulate", "--players", str(opts.players), "--seed", str(opts.seed), "--out", out]
    if opts.plays is not None:
        args += ["--plays", str(opts.plays)]
    if opts.days is not None:
        args += ["--days", str(opts.days)]
    if sheets:
        args += ["--sheets", sheets]
    if opts.workers is not None:
        args += ["--workers", str(opts.workers)]
    if player_range:
        args += ["--player-range", f"{player_range[0]}:{player_range[1]}"]
    if opts.assets:
        args += ["--assets", opts.assets]
    return args


def run_local(game, args):
    # The simulator's progress bar and its own error line go straight to the terminal.
    done = subprocess.run([game] + args, stdout=subprocess.DEVNULL)
    if done.returncode != 0:
        raise BadRun(f"the simulator stopped (exit {done.returncode}): its line above says why")


def shard_task(game, args):
    """Runs on a Dask worker: one player range into a folder of its own; returns its files."""
    out = tempfile.mkdtemp(prefix="starvane-shard-")
    try:
        full = list(args) + ["--out", out]
        done = subprocess.run([game] + full, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              text=True)
        if done.returncode != 0:
            tail = [l for l in done.stderr.splitlines() if l.strip()]
            return {"error": tail[-1] if tail else f"exit {done.returncode}"}
        with open(os.path.join(out, "plays.csv"), encoding="utf-8") as f:
            csv_text = f.read()
        settings = ""
        if os.path.exists(os.path.join(out, "settings.txt")):
            with open(os.path.join(out, "settings.txt"), encoding="utf-8") as f:
                settings = f.read()
        return {"csv": csv_text, "settings": settings}
    finally:
        shutil.rmtree(out, ignore_errors=True)


def ranges(players, shards):
    shards = max(1, min(shards, players))
    cuts = [players * k // shards for k in range(shards + 1)]
    return [(cuts[k], cuts[k + 1]) for k in range(shards)]


def merge(results, out_dir, extra_settings):
    """Concatenates the shards' plays.csv in player order, the header once."""
    os.makedirs(out_dir, exist_ok=True)
    header = None
    with open(os.path.join(out_dir, "plays.csv"), "w", encoding="utf-8", newline="") as f:
        for res in results:
            first, _, body = res["csv"].partition("\n")
            if header is None:
                header = first
                f.write(first + "\n")
            elif first != header:
                raise BadRun("the shards wrote different columns: are all workers' games the same build?")
            f.write(body)
    settings = [l for l in results[0]["settings"].splitlines() if not l.startswith("player_range")]
    with open(os.path.join(out_dir, "settings.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(settings + extra_settings) + "\n")


def run_dask(game, opts, out_dir, sheets):
    try:
        import cloudpickle
        from distributed import Client
    except ImportError as e:
        raise BadRun(f"--scheduler needs Dask distributed (Debian python3-distributed): {e}") from e
    import sys
    # The workers need not have this tool on their path: the task travels by value.
    cloudpickle.register_pickle_by_value(sys.modules[__name__])
    try:
        client = Client(opts.scheduler, timeout=opts.connect_timeout)
    except (OSError, TimeoutError) as e:
        raise BadRun(f"--scheduler {opts.scheduler}: cannot reach the scheduler ({e})") from e
    try:
        shards = opts.shards or max(1, sum(client.nthreads().values()))
        parts = ranges(opts.players, shards)
        remote_game = opts.worker_game or game
        futures = []
        for a, b in parts:
            args = [x for x in simulate_args(opts, "X", sheets, (a, b))]
            i = args.index("--out")
            del args[i:i + 2]
            futures.append(client.submit(shard_task, remote_game, args, key=f"starvane-{a}-{b}",
                                         pure=False))
        results = client.gather(futures)
    finally:
        client.close()
    for (a, b), res in zip(parts, results):
        if "error" in res:
            raise BadRun(f"players {a}:{b} on a worker: {res['error']}")
    merge(results, out_dir, [f"scheduler {opts.scheduler}", f"shards {len(parts)}"])


def simulate(game, opts, out_dir, sheets=None):
    sheets = os.path.abspath(sheets) if sheets else None
    if opts.scheduler:
        run_dask(game, opts, out_dir, sheets)
    else:
        run_local(game, simulate_args(opts, out_dir, sheets))
