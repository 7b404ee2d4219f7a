#!/usr/bin/env python3
"""How the campaign's lanes hold a hand that never steers: the heading table of docs/campaign.md.

Runs game_campaign_jitter with the heading held off the route's by each of the given angles for the
whole route (KORV_ROUTE_HEADING_DEG, to the right for a positive angle, to the left for a negative
one), on every difficulty, and prints a Markdown table: per level and angle the replays of 20 that
reach the portal without a fall, easy / medium / hard. The key noise is the test's own (±120 ms).

Run it on an X display from the source tree, after building game_campaign_jitter, e.g.

    xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX -noreset" \\
        tools/heading-table.py build --jobs 4

--levels 6,17 measures only those levels; --falls lists where the failed replays fell.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DIFFICULTIES = ["easy", "medium", "hard"]
RATE = re.compile(r"^(level\d+)\.klf (easy|medium|hard) \+-\d+ ms(?:, frames of \d+ ms)?, heading (\S+) degrees off: "
                  r"(\d+)/(\d+) ")
FALL = re.compile(r"^\s+replay (\d+): (.*)$")
TEST = re.compile(r"^\[\s+(?:OK|FAILED)\s+\] .*/(level\d+)_(easy|medium|hard)\b")


def level_names():
    """The campaign's levels in campaign.maps order, each with its name from the level's file."""
    folder = os.path.join(SOURCE, "data", "levels", "Campaign")
    names = []
    with open(os.path.join(folder, "campaign.maps"), encoding="utf-8") as maps:
        for line in maps:
            line = line.strip()
            if not line.endswith(".klf"):
                continue
            title = line
            with open(os.path.join(folder, line), encoding="utf-8") as level:
                for header in level:
                    if header.startswith("levelName:"):
                        title = header.split(":", 1)[1].strip()
                        break
            names.append((line[: -len(".klf")], title))
    return names


def measure(binary, angle, difficulty, levels, replays):
    """Runs one angle on one difficulty; returns {level: (held, replays)} and {level: [falls]}."""
    pattern = "*_" + difficulty
    if levels:
        pattern = ":".join("*/%s_%s" % (level, difficulty) for level in levels)
    env = dict(os.environ, ALSOFT_DRIVERS="null", KORV_ROUTE_HEADING_DEG=angle,
               KORV_JITTER_REPLAYS=str(replays))
    env.pop("KORV_JITTER_MS", None)
    out = subprocess.run([binary, "--gtest_filter=" + pattern], cwd=os.path.join(os.path.dirname(binary), "..", "bin"),
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
    rates, falls, pending = {}, {}, []
    for line in out.splitlines():
        rate = RATE.match(line)
        if rate:
            rates[rate.group(1)] = (int(rate.group(4)), int(rate.group(5)))
            continue
        fall = FALL.match(line)
        if fall:
            pending.append("replay %s: %s" % fall.groups())
            continue
        test = TEST.match(line)
        if test and pending:  # the summary at the end names the failed tests again, without falls
            falls[test.group(1)] = pending
            pending = []
    missing = [level for level in (levels or [n for n, _ in level_names()]) if level not in rates]
    if missing:
        sys.exit("no figure for %s (%s, heading %s); the run said:\n%s" %
                 (", ".join(missing), difficulty, angle, out[-3000:]))
    return rates, falls


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", help="the build folder (with tests/game_campaign_jitter)")
    parser.add_argument("--angles", default="2,-2,3,-3", help="headings held off, in degrees")
    parser.add_argument("--levels", default="", help="level numbers to measure (all by default)")
    parser.add_argument("--replays", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=4, help="runs at once")
    parser.add_argument("--falls", action="store_true", help="list where failed replays fell")
    args = parser.parse_args()

    binary = os.path.abspath(os.path.join(args.build, "tests", "game_campaign_jitter"))
    if not os.access(binary, os.X_OK):
        sys.exit("%s is not built: cmake --build %s --target game_campaign_jitter" % (binary, args.build))
    angles = [a.strip() for a in args.angles.split(",") if a.strip()]
    levels = ["level" + n.strip() for n in args.levels.split(",") if n.strip()]
    runs = [(angle, difficulty) for angle in angles for difficulty in DIFFICULTIES]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {run: pool.submit(measure, binary, run[0], run[1], levels, args.replays) for run in runs}
        for run, future in futures.items():
            results[run] = future.result()

    def label(angle):
        degrees = angle.lstrip("+-")
        return "%s° %s" % (degrees, "left" if angle.startswith("-") else "right")

    print("| Level | Name | " + " | ".join(label(a) + " (easy / medium / hard)" for a in angles) + " |")
    print("|---|---|" + "---|" * len(angles))
    for level, title in level_names():
        if levels and level not in levels:
            continue
        cells = []
        for angle in angles:
            cells.append(" / ".join(str(results[(angle, d)][0][level][0]) for d in DIFFICULTIES))
        print("| %s | %s | %s |" % (level[len("level"):], title, " | ".join(cells)))
    if args.falls:
        for (angle, difficulty), (_, falls) in results.items():
            for level, lines in sorted(falls.items()):
                for line in lines:
                    print("%s %s heading %s: %s" % (level, difficulty, angle, line))


if __name__ == "__main__":
    main()
