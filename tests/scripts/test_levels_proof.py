#!/usr/bin/env python3
"""The table of levels in levels/README.md says what the route search finds: the levels it shows
proven within 200,000 moments are searched again (scripts/prove.py --check) and must give the
same cells. The others take the search up to a minute each; `make prove` runs them all.

    python3 test_levels_proof.py --game GAMEDIR --build BUILDDIR [--word-key W --position-key P]
"""

import argparse
import os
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
    _, rows, _ = prove.readme_table()
    # Every level has its one row: the table test checks that; the search's cells are checked here.
    quick = []
    for row in rows:
        moments = row[prove.SEARCHED][-1].replace(",", "") if len(row) == len(prove.COLUMNS) else ""
        if moments.isdigit() and int(moments) <= QUICK:
            quick.append(row[0])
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
