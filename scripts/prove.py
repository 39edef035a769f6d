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

BUILD is a build folder holding the built game and sk-routesearch. --readme writes the table into
levels/README.md between its proof markers (with --only, the rows of those levels); --check compares the levels it ran with the table
there instead and fails on a difference. --json writes every level's report.
"""

import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
README = os.path.join(ROOT, "levels", "README.md")
START = "<!-- proof table: scripts/prove.py BUILD --readme writes it -->"
END = "<!-- end of the proof table -->"
HEADER = ("| level | moves | ticks to the door | moments | dead ends | decisions |\n"
          "|---|---|---|---|---|---|\n")


def listed():
    names = []
    with open(os.path.join(ROOT, "levels", "levels.list"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                names.append(line.split(" ", 1)[1])
    return names


def search(build, name, states, how):
    """Runs one search of a level (`how` is --analyse or --guided); returns its report with the
    seconds and KiB it took."""
    began = time.monotonic()
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
        proc = subprocess.Popen(
            [os.path.join(build, "tools", "soak", "sk-routesearch"), "--dir",
             os.path.join(build, "game"), "--stage", name, how, "--json", "--states",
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


def prove(build, name, states):
    """The analysis of one level; where it gives up before it finds a route, the guided search
    looks for one, which proves the level can be finished (not by the shortest route)."""
    report = search(build, name, states, "--analyse")
    if report.get("found") or "gave up" not in report.get("failure", ""):
        return report
    guided = search(build, name, states, "--guided")
    guided["analysed"] = False
    guided["analysis"] = report["moments"]
    guided["wall"] = round(guided["wall"] + report["wall"], 1)
    guided["kib"] = max(guided["kib"], report["kib"])
    return guided


def row(r):
    """The level's row of the table, from its report."""
    name = r["stage"]
    if not r.get("found"):
        why = r.get("failure", "no route")
        if "gave up" in why:
            why = f"not proven: no route within {r.get('analysis', r['moments']):,} moments"
            if r.get("guided"):
                why += f", nor by the guided search within {r['moments']:,}"
        return f"| {name} | {why} | | | | |"
    moves, ticks = str(r["moves"]), str(r["ticks"])
    moments = f"{r['moments']:,}"
    if r.get("guided"):
        ticks += ", a route found by the guided search"
        moments = f"more than {r['analysis']:,}"
    elif not r.get("shortest"):
        ticks += " (not known to be the shortest)"
    if r.get("analysed"):
        share = 100.0 * r["deadends"] / r["moments"] if r["moments"] else 0.0
        dead = f"{share:.0f}%"
        if r.get("undecided"):
            dead += f" ({r['undecided']:,} cut short)"
        decisions = str(len(r["decisions"]))
    else:
        dead = decisions = "analysis stopped"
        if not r.get("guided"):
            moments = f"more than {r['moments']:,}"
    return f"| {name} | {moves} | {ticks} | {moments} | {dead} | {decisions} |"


def readme_table():
    with open(README, encoding="utf-8") as f:
        text = f.read()
    if START not in text or END not in text:
        sys.exit(f"prove.py: {README} has no proof markers")
    head, rest = text.split(START, 1)
    table, tail = rest.split(END, 1)
    return head, table, tail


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

    print(HEADER, end="")
    for r in reports:
        print(row(r) + f"  {r['wall']} s, {r.get('kib', 0) // 1024} MB")
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(reports, f, indent=1)

    failures = [f"{r['stage']}: {r.get('failure', 'no route')}" for r in reports
                if not r.get("found")]
    if args.readme:
        head, table, tail = readme_table()
        # The rows of the levels not run stay as they are (with --only).
        rows = {}
        for line in table.splitlines():
            m = re.match(r"\| (LEVEL \d+|Tut\d+) \|", line)
            if m:
                rows[m.group(1)] = line
        for r in reports:
            rows[r["stage"]] = row(r)
        body = "".join(rows[n] + "\n" for n in listed() if n in rows)
        with open(README, "w", encoding="utf-8") as f:
            f.write(head + START + "\n" + HEADER + body + END + tail)
    elif args.check:
        _, table, _ = readme_table()
        written = {}
        for line in table.splitlines():
            m = re.match(r"\| (LEVEL \d+|Tut\d+) \|", line)
            if m:
                written[m.group(1)] = line.strip()
        for r in reports:
            if written.get(r["stage"]) != row(r):
                failures.append(f"{r['stage']}: the table in levels/README.md says\n  "
                                f"{written.get(r['stage'], 'nothing')}\nbut the search finds\n  "
                                f"{row(r)}")
    for f in failures:
        print("prove.py: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
