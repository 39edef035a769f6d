#!/usr/bin/env python3
"""The level sources and their compiler: every source in levels/ compiles without a warning and
decompiles back to itself; odd stage files survive decompiling and compiling byte for byte; broken
sources are refused with the line at fault named; and LEVELS.BIN holds every level under its entry
name. Stage files are read here with a reader of this script's own, apart from the game's.

    python3 test_levels_roundtrip.py --game GAMEDIR --build BUILDDIR --word-key W --position-key P
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import Checks  # noqa: E402
from test_pak_reader import Archive, Failure, parse_key  # noqa: E402

LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "levels")
# A stage of the tests' own that holds every tile and every kind of thing a level can hold, so
# that the round trip covers all of them whatever the shipped levels happen to use.
EVERY_KIND = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data-files",
                          "every-kind.txt")
TILE_CODES = {0, 1, 2, 3, 4, 88, 99}


def level_list():
    """(source file, entry name) of every line of levels/levels.list."""
    out = []
    with open(os.path.join(LEVELS, "levels.list"), encoding="ascii") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            src, entry = line.split(None, 1)
            out.append((src, entry.strip()))
    return out


def decode(data):
    """A stage file as a dict, or raises ValueError. Tile blocks follow the rooms row by row."""
    pos = 0

    def take(n):
        nonlocal pos
        if pos + n > len(data):
            raise ValueError("stage file ends at %d, needs %d" % (len(data), pos + n))
        chunk = data[pos:pos + n]
        pos += n
        return list(chunk)

    s = {"header": take(4)}
    if sum(s["header"]) != 21:
        raise ValueError("header does not sum to 21")
    (r,) = take(1)
    pairs = take(2 * r)
    s["rooms"] = [(pairs[2 * i], pairs[2 * i + 1]) for i in range(r)]
    s["tiles"] = {}
    for row in range(6):
        for col in range(6):
            if (col, row) in s["rooms"]:
                s["tiles"][(col, row)] = take(768)
    for name, width in (("enemies", 6), ("traps", 7), ("items", 6)):
        (n,) = take(1)
        s[name] = [take(width) for _ in range(n)]
    s["player"] = take(4)
    s["exit"] = take(5)
    s["theme"], s["background"] = take(2)
    (n,) = take(1)
    s["decorations"] = [take(5) for _ in range(n)]
    s["size"] = pos
    return s


def encode(s):
    out = bytearray(s["header"])
    out.append(len(s["rooms"]))
    for c, r in s["rooms"]:
        out += bytes([c, r])
    for row in range(6):
        for col in range(6):
            if (col, row) in s["rooms"]:
                out += bytes(s["tiles"][(col, row)])
    for name in ("enemies", "traps", "items"):
        out.append(len(s[name]))
        for rec in s[name]:
            out += bytes(rec)
    out += bytes(s["player"]) + bytes(s["exit"]) + bytes([s["theme"], s["background"]])
    out.append(len(s["decorations"]))
    for rec in s["decorations"]:
        out += bytes(rec)
    return bytes(out)


def odd_stage(rng):
    """A stage no editor would make: rooms out of order, any tile code, unknown kinds and frames."""
    cells = [(c, r) for r in range(6) for c in range(6)]
    rooms = rng.sample(cells, rng.randint(0, 5))
    tiles = {}
    for room in rooms:
        tiles[room] = [rng.choice([0, 0, 0, 1, 2, 3, 99, 4, 88, rng.randint(0, 255)])
                       for _ in range(768)]
    rec = lambda n: [rng.randint(0, 255) for _ in range(n)]  # noqa: E731
    return {
        "header": rng.choice([[4, 7, 9, 1], [1, 2, 3, 15], [0, 0, 0, 21], [21, 0, 0, 0]]),
        "rooms": rooms,
        "tiles": tiles,
        "enemies": [rec(6) for _ in range(rng.randint(0, 6))],
        "traps": [rec(7) for _ in range(rng.randint(0, 6))],
        "items": [rec(6) for _ in range(rng.randint(0, 6))],
        "player": rec(4),
        "exit": rec(5),
        "theme": rng.randint(0, 255),
        "background": rng.randint(0, 255),
        "decorations": [rec(5) for _ in range(rng.randint(0, 6))],
    }


def usual_stage():
    """A small stage the way the editor writes it, for the broken-source cases to start from."""
    tiles = [1 if (y in (0, 23) or x in (0, 31)) else 0 for y in range(24) for x in range(32)]
    return {"header": [4, 7, 9, 1], "rooms": [(0, 0)], "tiles": {(0, 0): tiles},
            "enemies": [[5, 19, 0, 22, 0, 0]], "traps": [], "items": [[8, 19, 6, 48, 0, 0]],
            "player": [2, 19, 0, 0], "exit": [20, 17, 1, 0, 0], "theme": 0, "background": 0,
            "decorations": []}


class Compiler:
    def __init__(self, path, tmp):
        self.path = path
        self.tmp = tmp
        self.n = 0

    def _file(self, suffix, content=None):
        self.n += 1
        p = os.path.join(self.tmp, "f%d%s" % (self.n, suffix))
        if content is not None:
            with open(p, "wb") as f:
                f.write(content)
        return p

    def compile(self, text, *options):
        """(exit code, stage bytes or None, stderr) for a source given as bytes."""
        src = self._file(".txt", text)
        out = self._file(".stg")
        r = subprocess.run([self.path, "compile", *options, src, out], capture_output=True,
                           text=True, timeout=60)
        data = open(out, "rb").read() if r.returncode == 0 else None
        return r.returncode, data, r.stderr.replace(src, "SRC")

    def decompile(self, data):
        """(exit code, source bytes or None, stderr) for a stage file given as bytes."""
        stg = self._file(".stg", data)
        out = self._file(".txt")
        r = subprocess.run([self.path, "decompile", stg, out], capture_output=True, text=True,
                           timeout=60)
        text = open(out, "rb").read() if r.returncode == 0 else None
        return r.returncode, text, r.stderr


# Broken sources: (what, change to the canonical text of usual_stage(), line that must be named).
# Each change maps the list of lines to a new list; line numbers are 1-based.
def broken_cases(lines):
    grid = lines.index("room 0 0") + 1  # first grid line, 0-based
    enemy = next(i for i, l in enumerate(lines) if l.startswith("enemy"))
    player = lines.index("player room 0 0 at 2 19")

    def put(i, text):
        return lambda ls: ls[:i] + [text] + ls[i + 1:]

    return [
        ("a grid row one short", put(grid + 3, lines[grid + 3][:-1]), grid + 4),
        ("a grid row with a letter that is no tile", put(grid + 5, "#x" + lines[grid + 5][2:]),
         grid + 6),
        ("a '?' cell without its code line", put(grid + 2, "#?" + lines[grid + 2][2:]), grid),
        ("a code line for a cell that is not '?'",
         lambda ls: ls[:grid + 24] + ["code 1 1 77"] + ls[grid + 24:], grid + 25),
        ("a code line giving a code the grid draws",
         lambda ls: ls[:grid + 2] + ["#?" + ls[grid + 2][2:]] + ls[grid + 3:grid + 24] +
         ["code 1 2 1"] + ls[grid + 24:], grid + 25),
        ("a room cut short", lambda ls: ls[:grid + 10], grid + 10),
        ("a number above 255", put(enemy, "enemy stupid room 0 0 at 256 19"), enemy + 1),
        ("an unknown enemy kind", put(enemy, "enemy sleepy room 0 0 at 5 19"), enemy + 1),
        ("an unknown field", put(enemy, "enemy stupid room 0 0 at 5 19 speed 3"), enemy + 1),
        ("a field given twice", put(enemy, "enemy stupid room 0 0 at 5 19 at 6 19"), enemy + 1),
        ("a missing position", put(enemy, "enemy stupid room 0 0"), enemy + 1),
        ("an unknown line", put(enemy, "monster stupid room 0 0 at 5 19"), enemy + 1),
        ("a second player", lambda ls: ls[:player] + [ls[player]] + ls[player:], player + 2),
        ("no player", lambda ls: ls[:player] + ls[player + 1:], len(lines) - 1),
        ("a header not summing to 21", lambda ls: ["header 4 7 9 2"] + ls, 1),
        ("a room outside the grid", put(grid - 1, "room 6 0"), grid),
        ("a room given twice",
         lambda ls: ls[:grid + 24] + [""] + ls[grid - 1:grid + 24] + ls[grid + 24:], grid + 26),
        ("256 enemies",
         lambda ls: ls[:enemy] + ["enemy stupid room 0 0 at 5 19"] * 256 + ls[enemy + 1:],
         enemy + 256),
    ]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--word-key", required=True)
    ap.add_argument("--position-key", required=True)
    args = ap.parse_args()
    t = Checks()
    levelc = os.path.join(args.build, "tools", "levelc", "sk-levelc")
    if not os.access(levelc, os.X_OK):
        print(f"FAIL the level compiler {levelc} must exist")
        return 1

    listed = level_list()
    sources = sorted(f for f in os.listdir(LEVELS) if f.endswith(".txt"))
    t.check("every source in levels/ is listed in levels.list, and only those",
            sorted(s for s, _ in listed) == sources, f"{sources} vs {listed}")
    entries = [e for _, e in listed]
    t.check("the shipped levels and the first tutorial are listed",
            {"LEVEL 1", "LEVEL 2", "LEVEL 3", "Tut1"} <= set(entries), f"{entries}")

    with tempfile.TemporaryDirectory(prefix="sk-levels-") as tmp:
        c = Compiler(levelc, tmp)
        compiled = {}
        for src, entry in listed:
            text = open(os.path.join(LEVELS, src), "rb").read()
            rc, data, err = c.compile(text, "--werror")
            t.check(f"{src} compiles without a warning", rc == 0 and err == "", err.strip())
            if data is None:
                continue
            compiled[entry] = data
            rc, back, err = c.decompile(data)
            t.check(f"{src} decompiles back to itself byte for byte", back == text, err.strip())

        text = open(EVERY_KIND, "rb").read()
        rc, fixture, err = c.compile(text, "--werror")
        t.check("every-kind.txt compiles without a warning", rc == 0 and err == "", err.strip())
        if fixture is not None:
            rc, back, err = c.decompile(fixture)
            t.check("every-kind.txt decompiles back to itself byte for byte", back == text,
                    err.strip())

        # Together the levels and the every-kind stage show every tile and every kind of thing a
        # level holds.
        seen = {k: set() for k in ("tiles", "enemies", "traps", "items", "decorations")}
        stages = dict(compiled)
        if fixture is not None:
            stages["every-kind.txt"] = fixture
        for entry, data in stages.items():
            try:
                s = decode(data)
            except ValueError as e:
                t.check(f"{entry} reads as a stage file", False, str(e))
                continue
            t.check(f"{entry} is exactly one stage long", s["size"] == len(data))
            for tiles in s["tiles"].values():
                seen["tiles"] |= set(tiles)
            seen["enemies"] |= {e[2] for e in s["enemies"]}
            seen["traps"] |= {tr[2] for tr in s["traps"]}
            seen["items"] |= {i[2] for i in s["items"]}
            seen["decorations"] |= {d[2] for d in s["decorations"]}
            gold = sum(1 for i in s["items"] if i[2] == 6)
            t.check(f"{entry}: the exit door asks for the gold the level holds",
                    s["exit"][2] == gold, f"{s['exit'][2]} vs {gold}")
        for what, want in (("tiles", TILE_CODES), ("enemies", set(range(4))),
                           ("traps", set(range(8))), ("items", set(range(7))),
                           ("decorations", {0, 1})):
            t.check(f"the levels and every-kind.txt together hold every kind of {what}",
                    seen[what] == want,
                    f"{sorted(seen[what])}")

        # Stage files no editor would write still go through the text and back unchanged.
        rng = random.Random(20240611)
        for n in range(40):
            data = encode(odd_stage(rng))
            rc, text, err = c.decompile(data)
            ok = rc == 0
            if ok:
                rc, again, err = c.compile(text)
                ok = again == data
                if ok:
                    ok = c.decompile(again)[1] == text
            t.check(f"odd stage {n} survives decompiling and compiling", ok, err.strip())

        rc, _, err = c.decompile(encode(usual_stage()) + b"\0")
        t.check("decompile refuses bytes after the stage, which no text could keep",
                rc != 0 and "1 byte follows" in err, err.strip())
        whole = encode(usual_stage())
        for cut in (0, 3, 5, 100, len(whole) - 1):
            rc, _, err = c.decompile(whole[:cut])
            t.check(f"decompile refuses a stage cut to {cut} bytes", rc != 0 and "not a stage" in err,
                    err.strip())

        # A broken source is refused, naming its line.
        rc, canonical, _ = c.decompile(whole)
        lines = canonical.decode("ascii").split("\n")[:-1]
        for what, change, line in broken_cases(lines):
            rc, _, err = c.compile(("\n".join(change(lines)) + "\n").encode("ascii"))
            t.check(f"{what} is refused at line {line}",
                    rc != 0 and err.startswith(f"SRC:{line}: error: "), err.strip())

        # Lenient reading: extra blank lines and spaces and fields at their usual values compile
        # to the same stage as the canonical text.
        loose = []
        for l in lines:
            if l.startswith("enemy"):
                l = "  " + l.replace(" at ", "   at ") + " frame 22"
            loose += [l] if l.startswith(("#", "room")) else [l, ""]
        rc, data, err = c.compile(("\r\n".join(["", "header 4 7 9 1"] + loose)).encode())
        t.check("a looser spelling compiles to the same stage", data == whole, err.strip())

        # Warnings: what the editor would never leave, named by line, and fatal with --werror.
        trap = lines.index("player room 0 0 at 2 19")
        with_floor = lines[:trap] + ["trap floor room 0 0 at 10 18", ""] + lines[trap:]
        src = ("\n".join(with_floor) + "\n").encode()
        rc, data, err = c.compile(src)
        t.check("a trap floor without its hidden cells compiles with a warning on its line",
                rc == 0 and f"SRC:{trap + 1}: warning: the trap floor needs tile code 88" in err,
                err.strip())
        rc, _, err = c.compile(src, "--werror")
        t.check("with --werror the warning stops the compile", rc != 0 and "error" in err)

    try:
        archive = Archive(os.path.join(args.game, "LEVELS.BIN"), parse_key(args.word_key),
                          parse_key(args.position_key))
        archive.check_structure()
        for entry, data in compiled.items():
            found = archive.find(entry)
            t.check(f"LEVELS.BIN lists \"{entry}\" under that name",
                    found is not None and found[0] == entry, f"{found}")
            if found is not None:
                t.check(f"LEVELS.BIN holds the compiled \"{entry}\"", archive.extract(entry) == data)
    except Failure as e:
        t.check("LEVELS.BIN reads as an archive", False, str(e))

    print(f"{t.passed} passed, {t.failed} failed")
    return 1 if t.failed else 0


if __name__ == "__main__":
    sys.exit(main())
