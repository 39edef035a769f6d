#!/usr/bin/env python3
"""The proof table in levels/README.md says what the route search finds: every level and tutorial
of levels/levels.list has exactly one row, and the levels the table shows proven within 200,000
moments are searched again (scripts/prove.py --check) and must give the same row. The others take
the search up to a minute each; `make prove` runs them all.

    python3 test_levels_proof.py --game GAMEDIR --build BUILDDIR [--word-key W --position-key P]
"""

import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import prove  # noqa: E402  (the script under test)

QUICK = 200000


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--word-key")
    ap.add_argument("--position-key")
    args = ap.parse_args()

    failures = []
    _, table, _ = prove.readme_table()
    rows = {}
    for line in table.splitlines():
        m = re.match(r"\| (LEVEL \d+|Tut\d+) \| (.*)", line)
        if m:
            if m.group(1) in rows:
                failures.append(f"{m.group(1)} has more than one row in the proof table")
            rows[m.group(1)] = line
    names = prove.listed()
    for name in names:
        if name not in rows:
            failures.append(f"{name} has no row in the proof table")
    for name in rows:
        if name not in names:
            failures.append(f"the proof table has a row for {name}, which levels.list does not name")

    quick = []
    for name, line in rows.items():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        moments = cells[3].replace(",", "") if len(cells) == 6 else ""
        if moments.isdigit() and int(moments) <= QUICK:
            quick.append(name)
    if len(quick) < 10:
        failures.append(f"only {len(quick)} levels are quick to prove; the table may be wrong")
    else:
        run = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "prove.py"),
                              args.build, "--check", "--jobs", str(min(4, os.cpu_count() or 2)),
                              "--only", ",".join(quick)], capture_output=True, text=True,
                             check=False)
        if run.returncode != 0:
            failures.append("prove.py --check failed:\n" + run.stdout + run.stderr)

    for f in failures:
        print("FAIL: " + f)
    print(f"{len(quick)} levels proven again, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
