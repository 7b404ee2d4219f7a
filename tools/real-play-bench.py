#!/usr/bin/env python3
"""Frames as the player gets them, for every campaign level, side by side.

Runs game_play_bench (the real application playing a campaign level by its route, see
tests/game_player/PlayBench.cpp) for each level and renderer profile: this build with its speed-ups,
this build with them off and, given a second build folder, that build too. The runs of a level are
interleaved round by round, which one goes first alternating, so that a machine shared with other
work slows them alike; the ratios are the medians of the rounds' own ratios.

Run it on an X display, e.g.

    xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX -noreset" \\
        tools/real-play-bench.py build --other ../old/build --rounds 5

A second build folder without game_play_bench (a build from before the bench) gets one compiled
from this tree's source against its own game library, with this build's compiler flags.
"""

import argparse
import os
import re
import shlex
import statistics
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def campaign_levels():
    levels = []
    with open(os.path.join(SOURCE, "data/levels/Campaign/campaign.maps")) as maps:
        for line in maps:
            name = line.strip()
            if name and not name.startswith("#"):
                levels.append(name)
    return levels


def cmake_cache_value(build, key):
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith(key + ":"):
                return line.split("=", 1)[1].strip()
    raise SystemExit(f"{build}/CMakeCache.txt names no {key}")


def bench_for_other(this_build, other_build):
    """The other build's bench; compiled from this tree's source when that build has none of its own."""
    bench = os.path.join(other_build, "tests/game_play_bench")
    if os.path.exists(os.path.join(other_build, "tests/game_player/CMakeFiles/game_play_bench.dir")):
        return bench
    other_source = cmake_cache_value(other_build, "CMAKE_HOME_DIRECTORY")
    target = os.path.join(this_build, "tests/game_player/CMakeFiles/game_play_bench.dir")
    flags = {}
    with open(os.path.join(target, "flags.make")) as made:
        for line in made:
            if " = " in line and not line.startswith("#"):
                key, value = line.split(" = ", 1)
                flags[key.strip()] = value.strip()
    with open(os.path.join(target, "link.txt")) as link:
        shared = [word for word in shlex.split(link.read()) if word.endswith(".so") or ".so." in word]
    # The other tree's game headers first; this tree's for the bench's own (tests/game_player).
    includes = [word for word in shlex.split(flags["CXX_INCLUDES"]) if word != "-I" + SOURCE]
    libraries = [os.path.join(other_build, "game", name) for name in ("libkorvanth_game.a", "libkorvanth_core.a")]
    # A scratch name of this process's own: two benches started side by side compile it at once.
    scratch = "%s.new.%d" % (bench, os.getpid())
    command = (["c++"] + shlex.split(flags["CXX_FLAGS"]) + shlex.split(flags["CXX_DEFINES"]) +
               ["-I" + other_source, "-I" + SOURCE] + includes +
               [os.path.join(SOURCE, "tests/game_player", name) for name in ("PlayBench.cpp", "FramePasses.cpp", "RouteFile.cpp")] +
               ["-o", scratch] + libraries + shared)
    print("compiling the bench for", other_build, file=sys.stderr)
    subprocess.run(command, check=True)
    # Whole or not at all, even under a run of the bench started before.
    os.replace(scratch, bench)
    return bench


def sky_and_ground(level, folder):
    """The level reduced to its sky and ground: the same header, and of its blocks only the start pad
    and the ground tiles (block kind 0, tile kinds 0 and 4). Written into the folder; returns its path."""
    kept = []
    with open(os.path.join(SOURCE, "data/levels/Campaign", level), encoding="latin-1") as source:
        in_blocks = False
        for line in source:
            if in_blocks:
                words = line.split()
                if len(words) < 4 or words[0] != "0" or words[3] not in ("0", "4"):
                    continue
            elif line.rstrip("\r\n") == "blocks:":
                in_blocks = True
            kept.append(line)
    path = os.path.join(folder, level)
    with open(path, "w", encoding="latin-1") as reduced:
        reduced.writelines(kept)
    return path


def run_once(build, bench, level, profile, seconds, settings, threads, home, level_file=None):
    """One run's figures, or None when the run failed or outlived its time-out (a frame that stalls
    for minutes does that); the failure is printed and the round goes on without it. The route is
    the level's own, also when another level file (its sky-and-ground scene) is played."""
    env = dict(os.environ, ALSOFT_DRIVERS="null", LP_NUM_THREADS=str(threads),
               KORVANTH_RENDERER_PROFILE=profile, XDG_CONFIG_HOME=home + "/config",
               XDG_DATA_HOME=home + "/data", XDG_STATE_HOME=home + "/state")
    command = [bench, level_file or os.path.join(SOURCE, "data/levels/Campaign", level),
               os.path.join(SOURCE, "tests/game_player/routes", level.rsplit(".", 1)[0] + ".route"),
               str(seconds)] + ([settings] if settings else [])
    try:
        done = subprocess.run(command, cwd=os.path.join(build, "bin"), env=env, capture_output=True,
                              text=True, timeout=120 + 4 * seconds)
    except subprocess.TimeoutExpired:
        print(f"{' '.join(command)} outlived its {120 + 4 * seconds:g} s and was stopped", flush=True)
        return None
    line = next((l for l in done.stdout.splitlines() if l.startswith("level=")), None)
    if done.returncode != 0 or line is None:
        print(f"{' '.join(command)} failed ({done.returncode}):\n{done.stderr[-2000:]}", flush=True)
        return None
    return {key: value for key, value in re.findall(r'(\w+)=("[^"]*"|\S+)', line)}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="this build folder")
    parser.add_argument("--other", help="a second build folder to compare with")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=6.0, help="timed play per run, after 1 s of warm-up")
    parser.add_argument("--levels", help="comma-separated level numbers or files (default: the campaign)")
    parser.add_argument("--profiles", default="software,hardware")
    parser.add_argument("--no-off", action="store_true", help="leave out the runs with the speed-ups off")
    parser.add_argument("--threads", type=int, default=2, help="LP_NUM_THREADS for every run")
    parser.add_argument("--variant", action="append", default=[], metavar="NAME=SETTINGS",
                        help="also this build with changed settings, e.g. flush0=solidsFlushFromTiles=0")
    parser.add_argument("--base", action="store_true",
                        help="also this build on each level's sky-and-ground scene (its header, start pad "
                             "and ground tiles only), played by the level's route")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    bench = os.path.join(build, "tests/game_play_bench")
    other = os.path.abspath(args.other) if args.other else None
    other_bench = bench_for_other(build, other) if other else None
    levels = campaign_levels()
    if args.levels:
        wanted = [name if name.endswith(".klf") else f"level{name}.klf" for name in args.levels.split(",")]
        levels = [level for level in levels if level in wanted]
    profiles = args.profiles.split(",")

    variants = [("this", build, bench, "")]
    if args.base:
        variants.append(("base", build, bench, ""))
    if not args.no_off:
        variants.append(("off", build, bench, "off"))
    for variant in args.variant:
        name, settings = variant.split("=", 1)
        variants.append((name, build, bench, settings))
    if other:
        variants.append(("other", other, other_bench, ""))

    print(f"load average at the start: {' '.join(f'{x:.2f}' for x in os.getloadavg())}; "
          f"LP_NUM_THREADS={args.threads}; {args.seconds:g} s timed per run", flush=True)
    results = {}  # (level, profile, variant) -> {round: run}
    failures = []
    with tempfile.TemporaryDirectory(prefix="korvanth-play-bench-") as home:
        base_files = {}
        if args.base:
            os.makedirs(home + "/base")
            base_files = {level: sky_and_ground(level, home + "/base") for level in levels}
        for round_index in range(args.rounds):
            for level_index, level in enumerate(levels):
                for profile_index, profile in enumerate(profiles):
                    # Which variant goes first alternates from round to round for the same level, and
                    # from one level to the next within a round.
                    turn = round_index + level_index + profile_index
                    order = variants if turn % 2 == 0 else list(reversed(variants))
                    for name, folder, program, settings in order:
                        run = run_once(folder, program, level, profile, args.seconds, settings, args.threads, home,
                                       base_files[level] if name == "base" else None)
                        if run is None:
                            failures.append(f"round {round_index + 1} {level} {profile} {name}")
                            continue
                        results.setdefault((level, profile, name), {})[round_index] = run
                        print(f"round {round_index + 1} {level} {profile} {name}: {run['fps']} fps, "
                              f"p95 {run['p95_ms']} ms, longest {run.get('longest_ms', '?')} ms, "
                              f"cpu {run['cpu_ms']} ms/frame, peak {run.get('peak_mb', '?')} MB, "
                              f"{run['flushes']} flushes",
                              flush=True)
    print(f"load average at the end: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")

    if failures:
        print(f"{len(failures)} runs failed and are left out: " + "; ".join(failures))

    def median_of(runs, key):
        return statistics.median(float(run[key]) for run in runs.values()) if runs else float("nan")

    def ratio(level, profile, name, key):
        """The median of the rounds' ratios, each this build's frames per second over the other's (or
        the other's processor time per frame over this build's): above 1, this build is faster."""
        mine = results.get((level, profile, "this"), {})
        theirs = results.get((level, profile, name), {})
        pairs = [(mine[r], theirs[r]) for r in sorted(mine) if r in theirs]  # rounds where both ran
        if not pairs:
            return float("nan")
        if key == "fps":
            return statistics.median(float(a["fps"]) / float(b["fps"]) for a, b in pairs)
        return statistics.median(float(b[key]) / float(a[key]) for a, b in pairs)

    names = [name for name, *_ in variants]
    others = [name for name in names if name != "this"]
    header = ["level", "tiles", "profile"]
    for name in names:
        header += [f"{name} fps", f"{name} p95 ms", f"{name} cpu ms", f"{name} peak MB"]
    # The median frame's ratio too: a single frame that stalls for seconds (the software rasteriser does
    # that now and then, in any build) decides its run's frames per second but leaves the median be.
    header += [f"this / {name} fps" for name in others] + [f"this / {name} cpu" for name in others]
    header += [f"this / {name} median frame" for name in others]
    print()
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for level in levels:
        for profile in profiles:
            any_run = next((run for name in names for run in results.get((level, profile, name), {}).values()),
                           {"tiles": "?"})
            row = [level.rsplit(".", 1)[0], any_run["tiles"], profile]
            for name in names:
                row += [f"{median_of(results.get((level, profile, name), {}), key):.1f}"
                        for key in ("fps", "p95_ms", "cpu_ms", "peak_mb")]
            row += [f"{ratio(level, profile, name, 'fps'):.2f}x" for name in others]
            row += [f"{ratio(level, profile, name, 'cpu_ms'):.2f}x" for name in others]
            row += [f"{ratio(level, profile, name, 'median_ms'):.2f}x" for name in others]
            print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
