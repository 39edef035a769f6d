#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a layer above its own.

The layers, from the bottom: platform (the runtime), data (the file formats and the world model),
game (the shared game state and the routines several subsystems call), render (drawing), replay
(solutions), play and editor (side by side: neither includes the other), shell (start-up, the
state machine, the menus), app (the programs). A file may include its own folder and any folder
below it. Run by the build before the game's libraries are compiled, and as a test.

    scripts/check-layers.py SRC_DIR
"""
import pathlib
import re
import sys

RANK = {"platform": 0, "data": 1, "game": 2, "render": 3, "replay": 4, "play": 5, "editor": 5,
        "shell": 6, "app": 7}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    src = pathlib.Path(sys.argv[1])
    bad = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        layer = path.relative_to(src).parts[0]
        if layer not in RANK:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m or m.group(1) not in RANK or m.group(1) == layer:
                continue
            if RANK[m.group(1)] >= RANK[layer]:
                bad.append(f"{path}:{number}: {layer}/ includes {m.group(1)}/, which is not below it")
    for b in bad:
        print(b, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
