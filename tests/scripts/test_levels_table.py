#!/usr/bin/env python3
"""The table of levels in levels/README.md says what the game does: every level and tutorial of
levels/levels.list has exactly one row, each row has every column, and the ticks to the door and
to completion of each row are those `sandkeep-sim verify` replays its solution in, on a copy of
the built game.

    python3 test_levels_table.py --game GAMEDIR --build BUILDDIR [--word-key W --position-key P]
"""

import argparse
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import prove  # noqa: E402  (the list of levels and the table, read one way)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--word-key")
    ap.add_argument("--position-key")
    args = ap.parse_args()

    failures = []
    entries = prove.listed()
    _, rows, _ = prove.readme_table()
    names = [row[0] for row in rows]
    for name in entries:
        if names.count(name) != 1:
            failures.append(f"{name} has {names.count(name)} rows in the table, not one")
    for row in rows:
        if row[0] not in entries:
            failures.append(f"the table has a row for {row[0]}, which levels.list does not name")
        if len(row) != len(prove.COLUMNS):
            failures.append(f"{row[0]}: the row has {len(row)} cells, the table "
                            f"{len(prove.COLUMNS)}")

    code, ticks, out = prove.verified(args.game)
    if code != 0:
        failures.append("sandkeep-sim verify failed:\n" + out)
    for row in rows:
        if row[0] in ticks and row[prove.SOLUTION] != prove.solution(ticks[row[0]]):
            failures.append(f"{row[0]}: the table says {' and '.join(row[prove.SOLUTION])} ticks "
                            f"to the door and to completion, verify replays it in "
                            f"{' and '.join(prove.solution(ticks[row[0]]))}")

    for f in failures:
        print("FAIL " + f)
    print(f"{len(rows)} rows checked against {len(ticks)} verified solutions")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
