#!/usr/bin/env python3
"""The proof of every shipped level and tutorial: sk-routesearch --analyse on each one of
levels/levels.list, side by side, and a table of what it found: the shortest route's moves and
ticks to the exit door, the moments reached, the share of them that are dead ends (reachable,
never winnable), and the decisions on the shortest route (moments where another move leads
only to dead ends). Where the analysis gives up before it finds a route (mummies make millions
of moments), the guided search looks for a route, not always the shortest. Fails when a level
has no route, or none was found within the moments allowed.

    scripts/prove.py BUILD [--jobs N] [--states N] [--only NAME,NAME] [--json FILE]
                           [--readme | --check]

BUILD is a build folder holding the built game and sk-routesearch. --readme writes the measures
into the table of levels in levels/README.md: the search's cells of the levels it ran, and their
shipped solutions' ticks as `sandkeep-sim verify` replays them; the idea, rooms and blind
difficulty of each row are the designer's and stay as written. --check compares the search's cells
of the levels it ran with the table instead and fails on a difference. --json writes every
level's report.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
README = os.path.join(ROOT, "levels", "README.md")
START = "<!-- levels table: scripts/prove.py BUILD --readme writes its measures -->"
END = "<!-- end of the levels table -->"
# The cells of a row: the designer's (level to blind difficulty), the shipped solution's as
# `sandkeep-sim verify` replays it, and the route search's.
COLUMNS = ["level", "rooms", "idea", "blind difficulty", "ticks to the door",
           "ticks to completion", "moves", "shortest to the door", "decisions", "dead ends",
           "moments"]
DESIGNED, SOLUTION, SEARCHED = slice(0, 4), slice(4, 6), slice(6, 11)
HEADER = ("| " + " | ".join(COLUMNS) + " |\n" + "|---" * len(COLUMNS) + "|\n")
# Leaving by the exit door takes 325 ticks after the door is reached.
WALK_OUT = 325
ROW = re.compile(r"\| (LEVEL \d+|Tut\d+) \|")


def sources():
    """Each level's name in levels.list, with its source file's path."""
    found = {}
    with open(os.path.join(ROOT, "levels", "levels.list"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                source, name = line.split(" ", 1)
                found[name] = os.path.join(ROOT, "levels", source)
    return found


def listed():
    """The names of levels.list, in its order."""
    return list(sources())


def search(build, name, states, *how):
    """Runs one search of a level (`how`: --analyse, or --along with or without --guided);
    returns its report with the seconds and KiB it took."""
    began = time.monotonic()
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
        proc = subprocess.Popen(
            [os.path.join(build, "tools", "soak", "sk-routesearch"), "--dir",
             os.path.join(build, "game"), "--stage", name, *how, "--json", "--states",
             str(states)], stdout=out, stderr=err, text=True)
        # Waited for here, for the child's own peak memory.
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        out, err = out.read(), err.read()
    seconds = time.monotonic() - began
    try:
        report = json.loads(out.strip().splitlines()[-1])
    except (ValueError, IndexError):
        report = {"stage": name, "found": False, "failure": err.strip() or "no report"}
    report["wall"] = round(seconds, 1)
    report["kib"] = usage.ru_maxrss
    return report


def settled(report, analysis, *others):
    """`report`, of the search that settled a level where its analysis gave up: with the moments
    the analysis gave up after, and the time and memory of all the searches it took."""
    runs = (report, analysis) + others
    report["analysis"] = analysis["moments"]
    report["wall"] = round(sum(r["wall"] for r in runs), 1)
    report["kib"] = max(r["kib"] for r in runs)
    return report


def prove(build, name, states):
    """The analysis of one level; where it gives up, the decisions of a route are tested move by
    move: the shortest route's if the analysis found it, else the guided search's (which proves the
    level can be finished, not by the shortest route), else the level's own route file's."""
    report = search(build, name, states, "--analyse")
    if report.get("analysed") or "gave up" not in report.get("failure", ""):
        return report
    if report.get("found"):  # the shortest route is known
        return settled(search(build, name, states, "--along"), report)
    guided = search(build, name, states, "--guided", "--along")
    route = os.path.splitext(sources()[name])[0] + ".route"
    if not guided.get("found") and os.path.exists(route):
        # No search holds it: its decisions along the route it ships with.
        return settled(search(build, name, states, "--route", route, "--along"), report, guided)
    return settled(guided, report)


def searched(r):
    """The search's cells of a level's row, from its report."""
    if not r.get("found"):
        why = r.get("failure", "no route")
        if "gave up" in why:
            why = f"not proven: no route within {r.get('analysis', r['moments']):,} moments"
            if r.get("guided"):
                why += f", nor by the guided search within {r['moments']:,}"
        return [why, "", "", "", ""]
    moves, ticks = str(r["moves"]), str(r["ticks"])
    if r.get("given"):
        moves, ticks = "its route's", ticks + ", its route's (no search found one)"
    moments = f"{r['moments']:,}"
    if r.get("guided"):
        ticks += ", a route found by the guided search"
    elif not r.get("shortest") and not r.get("given"):
        ticks += " (not known to be the shortest)"
    if "analysis" in r:  # the moments the analysis gave up after
        moments = f"more than {r['analysis']:,}"
    if r.get("analysed"):
        share = 100.0 * r["deadends"] / r["moments"] if r["moments"] else 0.0
        dead = f"{share:.0f}%"
        if r.get("undecided"):
            dead += f" ({r['undecided']:,} cut short)"
        decisions = str(len(r["decisions"]))
    elif r.get("along"):
        dead = "not counted"
        decisions = f"{len(r['decisions'])}, move by move"
        if r.get("offrouteundecided"):
            decisions += f" ({r['offrouteundecided']} of {r['offroute']} moves off it undecided)"
    else:
        dead = decisions = "analysis stopped"
        if not r.get("guided"):
            moments = f"more than {r['moments']:,}"
    return [moves, ticks, decisions, dead, moments]


def solution(completed):
    """The shipped solution's cells: its ticks to the exit door and to the level's end."""
    return [str(completed - WALK_OUT), str(completed)]


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def line(row):
    return "| " + " | ".join(row) + " |"


def readme_table():
    """levels/README.md split round its table of levels: the text before, the rows (each a list
    of cells, in the table's order, a level named twice kept twice) and the text after."""
    with open(README, encoding="utf-8") as f:
        text = f.read()
    if START not in text or END not in text:
        sys.exit(f"prove.py: {README} has no levels table markers")
    head, rest = text.split(START, 1)
    table, tail = rest.split(END, 1)
    rows = [cells(l) for l in table.splitlines() if ROW.match(l)]
    return head, rows, tail


def verified(game):
    """Replays every solution of the LEVELS.BIN of the game folder `game` on a copy of it; returns
    verify's exit code, the ticks each level completed after, and its output."""
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "game")
        shutil.copytree(game, copy)
        run = subprocess.run([os.path.join(copy, "sandkeep-sim"), "verify", "--dir", copy],
                             capture_output=True, text=True, check=False)
    ticks = {}
    for out in run.stdout.splitlines():
        m = re.fullmatch(r"(LEVEL \d+|Tut\d+): completed after (\d+) ticks", out)
        if m:
            ticks[m.group(1)] = int(m.group(2))
    return run.returncode, ticks, run.stdout


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--states", type=int, default=3000000)
    ap.add_argument("--only", default="")
    ap.add_argument("--json")
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("--readme", action="store_true")
    mode.add_argument("--check", action="store_true")
    args = ap.parse_args()

    names = listed()
    if args.only:
        wanted = [n.strip() for n in args.only.split(",") if n.strip()]
        unknown = [n for n in wanted if n not in names]
        if unknown:
            sys.exit("prove.py: not in levels.list: " + ", ".join(unknown))
        names = wanted
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        reports = list(pool.map(lambda n: prove(args.build, n, args.states), names))

    print(line(["level"] + COLUMNS[SEARCHED]))
    for r in reports:
        print(line([r["stage"]] + searched(r)) + f"  {r['wall']} s, {r.get('kib', 0) // 1024} MB")
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(reports, f, indent=1)

    failures = [f"{r['stage']}: {r.get('failure', 'no route')}" for r in reports
                if not r.get("found")]
    if args.readme:
        head, old, tail = readme_table()
        code, ticks, out = verified(os.path.join(args.build, "game"))
        if code != 0:
            failures.append("sandkeep-sim verify failed:\n" + out)
        # A new level's row may hold only the designer's cells; the measures of the levels not
        # run (with --only) stay as they are.
        rows = {}
        for row in old:
            rows[row[0]] = (row + [""] * len(COLUMNS))[:len(COLUMNS)]
        for r in reports:
            row = rows.setdefault(r["stage"], [r["stage"]] + [""] * (len(COLUMNS) - 1))
            row[SEARCHED] = searched(r)
            if r["stage"] in ticks:
                row[SOLUTION] = solution(ticks[r["stage"]])
        body = "".join(line(rows[n]) + "\n" for n in listed() if n in rows)
        with open(README, "w", encoding="utf-8") as f:
            f.write(head + START + "\n" + HEADER + body + END + tail)
    elif args.check:
        _, old, _ = readme_table()
        written = {row[0]: row for row in old}
        for r in reports:
            have = written.get(r["stage"], [])[SEARCHED]
            if have != searched(r):
                failures.append(f"{r['stage']}: the table in levels/README.md says\n  "
                                f"{line(have) if have else 'nothing'}\nbut the search finds\n  "
                                f"{line(searched(r))}")
    for f in failures:
        print("prove.py: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
