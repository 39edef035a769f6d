#!/usr/bin/env python3
"""The layer check: the source tree as it stands has no include that points upward, and the check
finds one in a small tree that has (play including the shell, render including play, a sibling
of play including it), while includes of the own folder and of lower layers pass."""
import argparse
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "scripts" / "check-layers.py"


def check(src):
    return subprocess.run([sys.executable, str(CHECK), str(src)], capture_output=True, text=True)


def tree(files):
    d = tempfile.TemporaryDirectory()
    for name, text in files.items():
        p = pathlib.Path(d.name) / name
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(text)
    return d


def main():
    parser = argparse.ArgumentParser()
    parser.parse_known_args()
    failures = []
    r = check(ROOT / "src")
    if r.returncode != 0:
        failures.append("the source tree has upward includes:\n" + r.stderr)
    downward = {"play/a.cpp": '#include "play/a.h"\n#include "replay/r.h"\n#include "game/game.h"\n',
                "shell/s.cpp": '#include "play/a.h"\n#include "editor/e.h"\n',
                "app/m.cpp": '#include "shell/s.h"\n'}
    with tree(downward) as d:
        r = check(d)
        if r.returncode != 0:
            failures.append("downward includes were refused:\n" + r.stderr)
    for name, text, layer in [("play/a.cpp", '#include "shell/statemachine.h"\n', "shell"),
                              ("render/b.cpp", '#include "play/player.h"\n', "play"),
                              ("editor/c.cpp", '  #include "play/player.h"\n', "play"),
                              ("data/d.h", '#include "game/game.h"\n', "game")]:
        with tree({name: "// a file\n" + text}) as d:
            r = check(d)
            if r.returncode != 1 or f"{name}:2:" not in r.stderr or f"includes {layer}/" not in r.stderr:
                failures.append(f"{name} including {layer}/ was not refused: {r.returncode} {r.stderr}")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
