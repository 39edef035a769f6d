#!/usr/bin/env python3
"""The asset generator writes the same bytes every time, and the game folder holds what it wrote.

Runs the built sk-assetgen twice into fresh folders and compares the trees with each other and
with the folder the build packed into DATA.BIN; reads DATA.BIN back with the keys of the build;
checks the loose music, the fonts, the strip sizes the game cuts frames from, keys.cfg, the
frames whose shapes the game's pixel-exact tests and tile layer rely on, the lengths of the
sounds and tunes, and that the review mode writes its sheets.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import Checks  # noqa: E402

MAGENTA = (255, 0, 255)

# File, cell width, cell height, frames: the game cuts these strips row by row.
STRIPS = [
    ("fsfont.bmp", 8, 8, 95), ("fsarrows.png", 16, 16, 2), ("Back.png", 192, 96, 12),
    ("optAlpha.png", 16, 16, 59), ("optAlpha2.png", 16, 16, 59), ("Items.png", 48, 48, 64),
    ("map.png", 32, 32, 36), ("map2.png", 64, 64, 2), ("Player.png", 48, 72, 130),
    ("Bricks.png", 48, 24, 21), ("Enemies.png", 48, 48, 30), ("HDigBlok.png", 24, 48, 36),
    ("VDigBlok.png", 48, 24, 18), ("XDoor.png", 96, 96, 32), ("Doors.png", 48, 96, 30),
    ("status.png", 96, 96, 24), ("arrow.png", 32, 32, 10), ("Options2.jpg", 295, 44, 6),
    ("buttons.png", 75, 75, 3),
]
# Single pictures whose size the game's drawing positions rely on.
PICTURES = [
    ("Title.jpg", 800, 600), ("Options1.jpg", 295, 264), ("Editor.png", 159, 600),
    ("Editor2.png", 641, 110), ("ScoreBar.png", 768, 24), ("Knife.bmp", 768, 24),
    ("Drill.bmp", 768, 24), ("Hammer.bmp", 768, 24), ("Pick.bmp", 768, 24),
    ("Shovel.bmp", 768, 24), ("Replay.bmp", 768, 24),
]
SOUNDS = ["Ruzo.ogg", "Options.ogg", "Jump.ogg", "HitFloor.ogg", "Drill.ogg", "Pick.ogg", "Fall.ogg",
          "Item.ogg", "Knife.ogg", "Boome.ogg", "Scoop.ogg", "Hammer.ogg", "Ladder.ogg", "Floor.ogg",
          "CrtWall.ogg", "CloseCof.ogg", "Killed.ogg", "KillEnmy.ogg", "Pony.ogg", "CrtPony.ogg",
          "RLDoor.ogg", "PushSton.ogg", "RollStop.ogg", "AllDozo.ogg", "Exiting.ogg"]
OTHER_PAK = ["fspointer.png", "tessarlg.jpg", "F1.png", "quit.png", "F1-Edit.png", "keys.cfg"]
LOOSE = ["Title.ogg", "Song1.ogg", "Song2.ogg", "Song3.ogg", "KRYLogo.jpg"]
PICTURE_SIGNS = set("#$*+%&")


def tree(root):
    """Relative path -> bytes of every file below root."""
    out = {}
    for dirpath, _, files in os.walk(root):
        for f in files:
            p = os.path.join(dirpath, f)
            with open(p, "rb") as fh:
                out[os.path.relpath(p, root)] = fh.read()
    return out


def diff(a, b):
    only_a = sorted(set(a) - set(b))
    only_b = sorted(set(b) - set(a))
    changed = sorted(k for k in set(a) & set(b) if a[k] != b[k])
    if not (only_a or only_b or changed):
        return ""
    return f"only in first {only_a[:5]}, only in second {only_b[:5]}, different {changed[:5]}"


def read_pak(path, word_key, position_key):
    """Entries (name, bytes) in directory order, decoded as the game decodes them."""
    data = open(path, "rb").read()

    def unscramble(block):
        if word_key == 0:
            return block
        key = struct.pack("<I", word_key)
        return bytes(b ^ key[k % 4] for k, b in enumerate(block))

    (header,) = struct.unpack_from("<I", data, 0)
    directory = (header ^ position_key) - 1
    (count,) = struct.unpack_from("<I", data, directory)
    fields = unscramble(data[directory + 4:]).split(b"\r")
    entries = []
    for i in range(count):
        name, offset, size = fields[3 * i:3 * i + 3]
        offset, size = int(offset), int(size)
        entries.append((name.decode("latin-1"), unscramble(data[offset:offset + size])))
    return entries


def picture_size(name, blob):
    if blob[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", blob[16:24])
    if blob[:2] == b"BM":
        w, h = struct.unpack_from("<ii", blob, 18)
        return w, abs(h)
    if blob[:2] == b"\xff\xd8":
        i = 2
        while i < len(blob):
            marker, length = blob[i + 1], struct.unpack(">H", blob[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                h, w = struct.unpack(">HH", blob[i + 5:i + 9])
                return w, h
            i += 2 + length
    raise ValueError(f"{name}: not a PNG, BMP or JPEG")


def png_pixels(blob):
    """RGB rows of an 8-bit RGB PNG (the only kind the generator writes)."""
    w, h = struct.unpack(">II", blob[16:24])
    if blob[24:26] != b"\x08\x02":
        raise ValueError("not 8-bit RGB")
    idat, i = b"", 8
    while i < len(blob):
        (length,) = struct.unpack(">I", blob[i:i + 4])
        kind = blob[i + 4:i + 8]
        if kind == b"IDAT":
            idat += blob[i + 8:i + 8 + length]
        i += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), w * 3, [], bytearray(w * 3)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 3] if x >= 3 else 0
            b = prev[x]
            c = prev[x - 3] if x >= 3 else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def pixel(rows, x, y):
    return tuple(rows[y][3 * x:3 * x + 3])


class Strip:
    """The frames of a decoded strip, cut row by row as the game cuts them."""

    def __init__(self, blob, cw, ch):
        self.w, self.h, self.rows = png_pixels(blob)
        self.cw, self.ch, self.cols = cw, ch, self.w // cw

    def at(self, frame, x, y):
        fx, fy = (frame % self.cols) * self.cw, (frame // self.cols) * self.ch
        return pixel(self.rows, fx + x, fy + y)

    def opaque(self, frame, x, y):
        return self.at(frame, x, y) != MAGENTA

    def cell(self, frame):
        fx, fy = (frame % self.cols) * self.cw, (frame // self.cols) * self.ch
        return tuple(self.rows[fy + y][3 * fx:3 * (fx + self.cw)] for y in range(self.ch))


def ogg_seconds(blob):
    """Length of a mono Ogg Vorbis file: the last page's granule position over the rate."""
    if blob[:4] != b"OggS" or blob[28:35] != b"\x01vorbis":
        return None
    (rate,) = struct.unpack_from("<I", blob, 28 + 12)
    last = blob.rfind(b"OggS")
    (granule,) = struct.unpack_from("<q", blob, last + 6)
    return granule / rate


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--word-key", required=True)
    ap.add_argument("--position-key", required=True)
    args = ap.parse_args()
    word_key, position_key = int(args.word_key, 0), int(args.position_key, 0)
    t = Checks()

    generator = os.path.join(args.build, "tools", "assetgen", "sk-assetgen")
    built = os.path.join(args.build, "tools", "assetgen", "out")
    if not os.access(generator, os.X_OK) or not os.path.isdir(built):
        print(f"FAIL the generator {generator} and its output {built} must exist")
        print("0 passed, 1 failed")
        return 1

    with tempfile.TemporaryDirectory(prefix="sk-assets-") as tmp:
        runs = []
        for n in ("first", "second"):
            out = os.path.join(tmp, n)
            r = subprocess.run([generator, out], capture_output=True, text=True, timeout=240)
            t.check(f"{n} run succeeds", r.returncode == 0, r.stderr.strip())
            runs.append(tree(out) if r.returncode == 0 else {})
        t.check("two runs write identical trees", runs[0] and diff(runs[0], runs[1]) == "",
                diff(runs[0], runs[1]))
        built_tree = tree(built)
        t.check("a run matches the folder the game was built from", diff(runs[0], built_tree) == "",
                diff(runs[0], built_tree))

    pak = {k[4:]: v for k, v in built_tree.items() if k.startswith("pak" + os.sep)}
    loose = {k[len("loose/Music/"):]: v for k, v in built_tree.items() if k.startswith("loose" + os.sep)}
    expected_pak = {s[0] for s in STRIPS} | {p[0] for p in PICTURES} | set(SOUNDS) | set(OTHER_PAK)
    missing = sorted(expected_pak - set(pak))
    t.check("every file the game loads from DATA.BIN is generated", not missing, f"missing {missing}")
    t.check("the loose music files are generated", sorted(loose) == sorted(LOOSE), f"{sorted(loose)}")

    entries = read_pak(os.path.join(args.game, "DATA.BIN"), word_key, position_key)
    names = [n for n, _ in entries]
    t.check("DATA.BIN lists the generated files in sorted order", names == sorted(pak), f"{names[:5]}...")
    bad = [n for n, b in entries if pak.get(n) != b]
    t.check("DATA.BIN entries unpack to the generated bytes", not bad, f"{bad[:5]}")
    levels = read_pak(os.path.join(args.game, "LEVELS.BIN"), word_key, position_key)
    t.check("LEVELS.BIN is a readable archive", isinstance(levels, list))

    for f in LOOSE:
        p = os.path.join(args.game, "Music", f)
        same = os.path.isfile(p) and open(p, "rb").read() == loose.get(f)
        t.check(f"Music/{f} in the game folder is the generated file", same)
    for f in ("DejaVuSansCondensed-Bold.ttf", "DejaVuSansCondensed.ttf"):
        t.check(f"{f} is in the game folder", os.path.isfile(os.path.join(args.game, f)))

    for name, cw, ch, frames in STRIPS:
        if name not in pak:
            continue
        w, h = picture_size(name, pak[name])
        cols, rows = w // cw, h // ch
        ok = w % cw == 0 and h % ch == 0 and cols * rows >= frames and cols * rows - frames < cols
        t.check(f"{name} holds {frames} cells of {cw} x {ch}", ok, f"{w} x {h}")
    for name, pw, ph in PICTURES:
        if name in pak:
            t.check(f"{name} is {pw} x {ph}", picture_size(name, pak[name]) == (pw, ph),
                    f"{picture_size(name, pak[name])}")

    # Masked strips: the corner of a sprite cell is background, in the exact mask colour.
    for name in ("Player.png", "Enemies.png", "Items.png", "optAlpha.png", "optAlpha2.png", "Doors.png"):
        _, _, rows = png_pixels(pak[name])
        t.check(f"{name} is transparent in exact magenta", pixel(rows, 0, 0) == MAGENTA, f"{pixel(rows, 0, 0)}")
    # Pictures drawn without the magenta mask must not show it.
    for name in ("Editor.png", "Editor2.png", "ScoreBar.png", "buttons.png"):
        w, h, rows = png_pixels(pak[name])
        pink = sum(1 for y in range(h) for x in range(w) if pixel(rows, x, y) == MAGENTA)
        t.check(f"{name} has no magenta", pink == 0, f"{pink} pixels")
    _, _, rows = png_pixels(pak["Bricks.png"])
    t.check("solid and breakable tiles leave their right half transparent",
            all(pixel(rows, 24 + x, 12) == MAGENTA for x in range(24)) and
            all(pixel(rows, 72 + x, 12) == MAGENTA for x in range(24)))
    _, _, rows = png_pixels(pak["fsarrows.png"])
    t.check("fsarrows.png has background in its top-left pixel",
            pixel(rows, 0, 0) != pixel(rows, 8, 8), f"{pixel(rows, 0, 0)}")

    check_frames(t, pak)
    check_sounds(t, pak, loose)
    check_review(t, generator)

    lines = pak["keys.cfg"].decode("ascii").splitlines()
    codes = []
    ok_names = True
    for line in lines:
        name, _, code = line.partition(",")
        codes.append(int(code))
        ok_names &= bool(name) and all(32 <= ord(c) <= 90 and c not in PICTURE_SIGNS for c in name)
    t.check("keys.cfg has at most 100 lines", 0 < len(lines) <= 100, f"{len(lines)}")
    t.check("key names use only letters the game fonts can draw", ok_names)
    t.check("each scancode is named once", len(codes) == len(set(codes)))
    t.check("the game keys are named", {1, 28, 57, 156, 200, 203, 205, 208} <= set(codes))

    print(f"{t.passed} passed, {t.failed} failed")
    return 0 if t.failed == 0 else 1


# Frames of the cycles the game plays, each of which must differ from the others of its cycle.
CYCLES = (
    [("Player.png", 48, 72, [b + k for k in range(4)]) for b in range(0, 116, 4)] +
    [("Player.png", 48, 72, [126, 127, 128, 129])] +
    [("Enemies.png", 48, 48, [f, f + 1]) for f in (0, 2, 4, 6, 8, 10, 12, 18, 20, 22, 24, 26, 28)] +
    [("Enemies.png", 48, 48, [14, 15]), ("Enemies.png", 48, 48, [16, 17])] +
    [("Items.png", 48, 48, [k * 8 + f for f in range(8)]) for k in range(7)] +
    [("Items.png", 48, 48, [56, 57, 58]), ("Items.png", 48, 48, [59, 60, 61])] +
    [("XDoor.png", 96, 96, list(range(31)))] +
    [("Doors.png", 48, 96, [b + k for k in range(4)]) for b in range(0, 24, 4)] +
    [("Doors.png", 48, 96, [24, 25, 26]), ("Doors.png", 48, 96, [27, 28, 29])] +
    [("arrow.png", 32, 32, list(range(10)))]
)
# Frames the game never draws; every other frame must show something.
UNUSED = {"Bricks.png": {20}, "optAlpha.png": {0}, "optAlpha2.png": {0}}  # 0: the space


def check_frames(t, pak):
    strips = {}

    def strip(name, cw, ch):
        if (name, cw, ch) not in strips:
            strips[(name, cw, ch)] = Strip(pak[name], cw, ch)
        return strips[(name, cw, ch)]

    for name, cw, ch, count in STRIPS:
        if not name.endswith(".png") or name in ("buttons.png", "fsarrows.png"):
            continue
        s = strip(name, cw, ch)
        blank = [f for f in range(count) if f not in UNUSED.get(name, set()) and
                 all(row == bytes((255, 0, 255)) * cw for row in s.cell(f))]
        t.check(f"no frame of {name} is left blank", not blank, f"blank {blank}")
    for name, cw, ch, frames in CYCLES:
        s = strip(name, cw, ch)
        cells = [s.cell(f) for f in frames]
        same = [(frames[i], frames[j]) for i in range(len(frames)) for j in range(i + 1, len(frames))
                if cells[i] == cells[j]]
        t.check(f"{name} frames {frames[0]}..{frames[-1]} are each a different step", not same,
                f"identical {same}")

    items = strip("Items.png", 48, 48)
    t.check("the stone covers its whole 2 x 2 block of solid cells",
            all(items.opaque(63, x, y) for y in range(48) for x in range(48)))
    enemies = strip("Enemies.png", 48, 48)
    for f in (12, 13):
        t.check(f"the rolled-up mummy (frame {f}) reaches the top of its box, where the player stands",
                any(enemies.opaque(f, x, y) for y in range(2) for x in range(16, 32)))
    # A pushed door is met by the player's frame drawn 12 px ahead: from where the wall stops
    # him, his picture must reach the panel's column.
    player = strip("Player.png", 48, 72)
    for tool in range(7):
        left = all(any(player.opaque(tool * 12 + k, x, y) for y in range(24, 72) for x in range(15))
                   for k in range(4))
        right = all(any(player.opaque(tool * 12 + 4 + k, x, y) for y in range(24, 72)
                        for x in range(33, 48)) for k in range(4))
        t.check(f"walking frames of tool {tool} reach a door ahead of the player", left and right)
    doors = strip("Doors.png", 48, 96)
    for length in (3, 4, 5):
        height = (length - 1) * 24
        two, one = 4 * (length - 3), 4 * length
        covered = lambda f, x0: all(doors.opaque(f, x, y) for y in range(height)
                                    for x in range(x0, x0 + 24))
        t.check(f"a closed two-way door of length {length} hides the solid cells it stands on",
                covered(two, 24) and covered(two + 3, 0))
        t.check(f"every frame of the one-way door of length {length} hides both columns",
                all(covered(one + k, 0) and covered(one + k, 24) for k in range(4)))
    xdoor = strip("XDoor.png", 96, 96)
    t.check("the open exit door's doorway is drawn, so the player can collide with it",
            all(xdoor.opaque(0, x, y) for y in range(30, 96) for x in range(26, 70)))
    status = strip("status.png", 96, 96)
    edge = [(x, 15) for x in range(21, 81)] + [(x, 72) for x in range(21, 81)] + \
           [(21, y) for y in range(15, 73)] + [(80, y) for y in range(15, 73)]
    leaks = [f for f in range(24) if not all(status.opaque(f, x, y) for x, y in edge)]
    t.check("decorations cover the edge of the glow behind them", not leaks, f"frames {leaks}")


def check_sounds(t, pak, loose):
    for name in SOUNDS + ["CrtEnmy.ogg"]:
        seconds = ogg_seconds(pak.get(name, b""))
        t.check(f"{name} is a short Ogg Vorbis sound", seconds is not None and 0.05 < seconds < 4,
                f"{seconds}")
    for name in ("Title.ogg", "Song1.ogg", "Song2.ogg", "Song3.ogg"):
        seconds = ogg_seconds(loose.get(name, b""))
        t.check(f"{name} is Ogg Vorbis and lasts a minute or more", seconds is not None and seconds >= 60,
                f"{seconds}")


def check_review(t, generator):
    with tempfile.TemporaryDirectory(prefix="sk-review-") as tmp:
        r = subprocess.run([generator, "--review", tmp], capture_output=True, text=True, timeout=600)
        t.check("the review mode succeeds", r.returncode == 0, r.stderr.strip())
        if r.returncode != 0:
            return
        sheets = {os.path.splitext(s[0])[0] for s in STRIPS if s[0].endswith(".png")}
        made = set(os.path.splitext(f)[0] for f in os.listdir(os.path.join(tmp, "strips")))
        t.check("the review numbers the frames of every strip", sheets <= made,
                f"missing {sorted(sheets - made)}")
        walk = open(os.path.join(tmp, "cycles", "walk-right-empty.png"), "rb").read()
        t.check("the review animates the cycles", walk[:8] == b"\x89PNG\r\n\x1a\n" and b"acTL" in walk)
        report = open(os.path.join(tmp, "sounds", "report.txt")).read()
        t.check("the review measures every sound", all(n in report for n in SOUNDS))


if __name__ == "__main__":
    sys.exit(main())
