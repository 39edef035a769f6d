#!/usr/bin/env python3
"""A short run of scripts/killloop.py: the real game killed ten times in the middle of its
writes leaves no torn file, and the next start leaves no temporary file or pak copy behind.

    python3 test_killloop.py --game GAMEDIR --build BUILDDIR [--word-key W --position-key P]
"""

import argparse
import os
import subprocess
import sys

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "killloop.py")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game")
    ap.add_argument("--build", required=True)
    ap.add_argument("--word-key")
    ap.add_argument("--position-key")
    args = ap.parse_args()
    return subprocess.run([sys.executable, SCRIPT, "--build", args.build, "--kills", "10"]).returncode


if __name__ == "__main__":
    sys.exit(main())
