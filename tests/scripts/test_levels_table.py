#!/usr/bin/env python3
"""The table of levels in levels/README.md says what the game does: every level and tutorial of
levels/levels.list has exactly one row, and the solution ticks of each
row are the ticks `sandkeep-sim verify` replays its solution in, on a copy of the built game.

    python3 test_levels_table.py --game GAMEDIR --build BUILDDIR [--word-key W --position-key P]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import prove  # noqa: E402  (the list of levels, read one way)


def listed_entries():
    return prove.listed()


def table_rows():
    rows = []
    with open(os.path.join(ROOT, "levels", "README.md"), encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if line.startswith("|") and len(cells) == 4 and re.fullmatch(r"(LEVEL \d+|Tut\d+)",
                                                                          cells[0]):
                rows.append((cells[0], cells[3]))
    return rows


def verified_ticks(game):
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "game")
        shutil.copytree(game, copy)
        run = subprocess.run([os.path.join(copy, "sandkeep-sim"), "verify", "--dir", copy],
                             capture_output=True, text=True, check=False)
    ticks = {}
    for line in run.stdout.splitlines():
        m = re.fullmatch(r"(LEVEL \d+|Tut\d+): completed after (\d+) ticks", line)
        if m:
            ticks[m.group(1)] = m.group(2)
    return run.returncode, ticks, run.stdout


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--word-key")
    ap.add_argument("--position-key")
    args = ap.parse_args()

    failures = []
    entries = listed_entries()
    rows = table_rows()
    names = [name for name, _ in rows]
    for name in entries:
        if names.count(name) != 1:
            failures.append(f"{name} has {names.count(name)} rows in the table, not one")
    for name in names:
        if name not in entries:
            failures.append(f"the table has a row for {name}, which levels.list does not name")

    code, ticks, out = verified_ticks(args.game)
    if code != 0:
        failures.append("sandkeep-sim verify failed:\n" + out)
    for name, written in rows:
        if name in ticks and ticks[name] != written:
            failures.append(f"{name}: the table says {written or 'nothing'} solution ticks, "
                            f"verify replays it in {ticks[name]}")

    for f in failures:
        print("FAIL " + f)
    print(f"{len(rows)} rows checked against {len(ticks)} verified solutions")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
