#!/usr/bin/env python3
"""Reads the built DATA.BIN with a reader of its own, written apart from the game's, and checks that
every picture, sound and table the game fetches through the pak is there and fits the way the game
slices it. Also checks the loose files of the game folder's Music folder.

    python3 test_pak_reader.py --game GAMEDIR --build BUILDDIR --word-key W --position-key P
"""

import argparse
import os
import struct
import sys

# Everything start-up fetches through the pak, with the cell grid of the strips: (width, height,
# frames). None for a single picture, "sound" for an Ogg Vorbis file, "keys" for the key names.
PAK_FILES = [
    ("fsfont.bmp", (8, 8, 95)),
    ("fspointer.png", None),
    ("fsarrows.png", (16, 16, 2)),
    ("Back.png", (192, 96, 12)),
    ("optAlpha.png", (16, 16, 59)),
    ("optAlpha2.png", (16, 16, 59)),
    ("Items.png", (48, 48, 64)),
    ("tessarlg.jpg", None),
    ("Ruzo.ogg", "sound"),
    ("Hammer.bmp", None),
    ("Drill.bmp", None),
    ("Shovel.bmp", None),
    ("Pick.bmp", None),
    ("Knife.bmp", None),
    ("Replay.bmp", None),
    ("map.png", (32, 32, 36)),
    ("map2.png", (64, 64, 2)),
    ("Player.png", (48, 72, 130)),
    ("Bricks.png", (48, 24, 21)),
    ("Enemies.png", (48, 48, 30)),
    ("HDigBlok.png", (24, 48, 36)),
    ("VDigBlok.png", (48, 24, 18)),
    ("Editor.png", None),
    ("Editor2.png", None),
    ("XDoor.png", (96, 96, 32)),
    ("Doors.png", (48, 96, 30)),
    ("status.png", (96, 96, 24)),
    ("ScoreBar.png", None),
    ("arrow.png", (32, 32, 10)),
    ("Title.jpg", None),
    ("Options1.jpg", None),
    ("Options2.jpg", (295, 44, 6)),
    ("F1.png", None),
    ("quit.png", None),
    ("F1-Edit.png", None),
    ("Options.ogg", "sound"),
    ("buttons.png", (75, 75, 3)),
    ("Jump.ogg", "sound"),
    ("HitFloor.ogg", "sound"),
    ("Drill.ogg", "sound"),
    ("Pick.ogg", "sound"),
    ("Fall.ogg", "sound"),
    ("Item.ogg", "sound"),
    ("Knife.ogg", "sound"),
    ("Boome.ogg", "sound"),
    ("Scoop.ogg", "sound"),
    ("Hammer.ogg", "sound"),
    ("Ladder.ogg", "sound"),
    ("Floor.ogg", "sound"),
    ("CrtWall.ogg", "sound"),
    ("CloseCof.ogg", "sound"),
    ("Killed.ogg", "sound"),
    ("KillEnmy.ogg", "sound"),
    ("Pony.ogg", "sound"),
    ("CrtPony.ogg", "sound"),
    ("RLDoor.ogg", "sound"),
    ("PushSton.ogg", "sound"),
    ("RollStop.ogg", "sound"),
    ("AllDozo.ogg", "sound"),
    ("Exiting.ogg", "sound"),
    ("CrtEnmy.ogg", "sound"),  # the mummies' creation sound: loaded at start-up, never played
    ("keys.cfg", "keys"),
]

# Read loose from the game folder's Music folder, never through the pak.
LOOSE_MUSIC = [
    ("KRYLogo.jpg", None),
    ("Title.ogg", "sound"),
    ("Song1.ogg", "sound"),
    ("Song2.ogg", "sound"),
    ("Song3.ogg", "sound"),
]

MAX_ENTRIES = 1000
CR = 13


class Failure(Exception):
    pass


def parse_key(text):
    try:
        value = int(text, 16) if text.lower().startswith("0x") else int(text, 10)
    except ValueError:
        raise Failure("bad key %r: expected decimal or 0x hex" % text)
    if not 0 <= value <= 0xFFFFFFFF:
        raise Failure("key %r is not a 32-bit value" % text)
    return value


def unscramble(block, key):
    if key == 0:
        return bytes(block)
    # Byte k meets key byte k mod 4: one XOR of two little-endian numbers does the whole block.
    mask = (struct.pack("<I", key) * ((len(block) + 3) // 4))[:len(block)]
    value = int.from_bytes(block, "little") ^ int.from_bytes(mask, "little")
    return value.to_bytes(len(block), "little")


class Archive:
    """A resource pak: header word, scrambled entries, plain count, scrambled directory text."""

    def __init__(self, path, word_key, position_key):
        with open(path, "rb") as f:
            self.raw = f.read()
        self.path = path
        self.word_key = word_key
        self.base = 0
        if os.path.basename(path).upper().endswith((".EXE", ".SCR")):
            if len(self.raw) < 10:
                raise Failure("%s: too short for a trailer" % path)
            (word,) = struct.unpack_from("<I", self.raw, len(self.raw) - 10)
            self.base = (word - 1 - position_key) & 0xFFFFFFFF
        if self.base + 4 > len(self.raw):
            raise Failure("%s: the archive's base lies outside the file" % path)
        (header,) = struct.unpack_from("<I", self.raw, self.base)
        d = header ^ position_key
        self.dir_pos = self.base + d - 1
        if d == 0 or self.dir_pos + 4 > len(self.raw):
            raise Failure("%s: header word gives directory position %d outside the file of %d "
                          "bytes (wrong position key?)" % (path, d, len(self.raw)))
        (self.count,) = struct.unpack_from("<i", self.raw, self.dir_pos)
        text = unscramble(self.raw[self.dir_pos + 4:], word_key)
        fields = text.split(bytes([CR]))
        loose_tail = fields.pop()  # whatever follows the last CR is not a field
        if len(fields) % 3 != 0:
            raise Failure("%s: directory text holds %d fields, not whole records (wrong word "
                          "key?)" % (path, len(fields)))
        self.entries = []
        for i in range(0, len(fields), 3):
            name, offset, size = fields[i:i + 3]
            try:
                offset, size = int(offset.decode("ascii")), int(size.decode("ascii"))
            except (UnicodeDecodeError, ValueError):
                raise Failure("%s: record %d has a non-decimal offset or size (wrong word key?)"
                              % (path, i // 3 + 1))
            self.entries.append((name.decode("latin-1"), offset, size))
        self.loose_tail = loose_tail

    def check_structure(self):
        """The count matches the records, and every entry lies between the header and the count."""
        problems = []
        if self.count != len(self.entries):
            problems.append("count %d but %d records" % (self.count, len(self.entries)))
        if self.count > MAX_ENTRIES:
            problems.append("count %d exceeds the %d the game reads" % (self.count, MAX_ENTRIES))
        for name, offset, size in self.entries:
            if offset < 4 or size < 0 or self.base + offset + size > self.dir_pos:
                problems.append("entry %r at %d size %d lies outside the data area"
                                % (name, offset, size))
            if not name or name in (".", "..") or any(c in name for c in "\\/:\n"):
                problems.append("entry name %r is not a plain file name" % name)
        upper = [n.upper() for n, _, _ in self.entries]
        for n in sorted(set(u for u in upper if upper.count(u) > 1)):
            problems.append("entry %r is stored more than once" % n)
        if problems:
            raise Failure("%s: %s" % (self.path, "; ".join(problems)))

    def find(self, name):
        for entry_name, offset, size in self.entries:
            if entry_name.upper() == name.upper():
                return entry_name, offset, size
        return None

    def extract(self, name):
        found = self.find(name)
        if found is None:
            raise Failure("%s does not list %s" % (self.path, name))
        _, offset, size = found
        start = self.base + offset
        return unscramble(self.raw[start:start + size], self.word_key)


def picture_size(name, data):
    """(width, height) of a PNG, JPEG or BMP file; the format must match the file's extension."""
    ext = name.lower().rsplit(".", 1)[-1]
    if ext == "png":
        if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
            raise Failure("%s is not a PNG file" % name)
        return struct.unpack_from(">II", data, 16)
    if ext == "bmp":
        if data[:2] != b"BM" or len(data) < 26:
            raise Failure("%s is not a BMP file" % name)
        width, height = struct.unpack_from("<ii", data, 18)
        return width, abs(height)
    if ext == "jpg":
        if data[:2] != b"\xff\xd8":
            raise Failure("%s is not a JPEG file" % name)
        pos = 2
        while pos + 4 <= len(data):
            if data[pos] != 0xFF:
                raise Failure("%s: broken JPEG marker at byte %d" % (name, pos))
            marker = data[pos + 1]
            if marker == 0xFF:
                pos += 1
                continue
            (length,) = struct.unpack_from(">H", data, pos + 2)
            if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
                if pos + 9 > len(data):
                    break
                height, width = struct.unpack_from(">HH", data, pos + 5)
                return width, height
            if marker in (0xD9, 0xDA):
                break
            pos += 2 + length
        raise Failure("%s: no SOF marker" % name)
    raise Failure("%s: not a picture the game decodes" % name)


def check_asset(name, kind, data):
    if kind == "sound":
        if data[:4] != b"OggS":
            raise Failure("%s does not start with OggS" % name)
        return
    if kind == "keys":
        check_key_names(name, data)
        return
    width, height = picture_size(name, data)
    if width <= 0 or height <= 0:
        raise Failure("%s is %d x %d pixels" % (name, width, height))
    if kind is None:
        return
    cell_w, cell_h, frames = kind
    if width % cell_w or height % cell_h:
        raise Failure("%s is %d x %d, not a whole grid of %d x %d cells"
                      % (name, width, height, cell_w, cell_h))
    cells = (width // cell_w) * (height // cell_h)
    if cells < frames:
        raise Failure("%s holds %d cells of %d x %d, needs %d frames"
                      % (name, cells, cell_w, cell_h, frames))


def check_key_names(name, data):
    """Lines "display name,scancode"; the default keys (cursor keys and space) must be named."""
    codes = set()
    lines = [l.rstrip(b"\r") for l in data.split(b"\n")]
    if lines and lines[-1] == b"":
        lines.pop()
    if not lines or len(lines) > 100:
        raise Failure("%s has %d lines, expected 1 to 100" % (name, len(lines)))
    for number, line in enumerate(lines, 1):
        label, comma, code = line.partition(b",")
        if not comma or not label or not code.strip().isdigit():
            raise Failure("%s line %d is not 'name,scancode': %r" % (name, number, line))
        codes.add(int(code))
    missing = sorted({200, 203, 205, 208, 57} - codes)
    if missing:
        raise Failure("%s names no key for scancodes %s" % (name, missing))


def find_loose(folder, name):
    """The game's file names are case-insensitive: any letter case of `name` in `folder` will do."""
    if not os.path.isdir(folder):
        return None
    for entry in os.listdir(folder):
        if entry.lower() == name.lower():
            return os.path.join(folder, entry)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="the built game folder")
    parser.add_argument("--build", required=True, help="the CMake build folder")
    parser.add_argument("--word-key", required=True)
    parser.add_argument("--position-key", required=True)
    args = parser.parse_args()

    passed = 0
    failed = 0

    def check(label, action):
        nonlocal passed, failed
        try:
            action()
        except Failure as e:
            failed += 1
            print("FAIL %s: %s" % (label, e))
        else:
            passed += 1

    try:
        word_key = parse_key(args.word_key)
        position_key = parse_key(args.position_key)
        path = find_loose(args.game, "DATA.BIN")
        if path is None:
            raise Failure("no DATA.BIN in %s" % args.game)
        archive = Archive(path, word_key, position_key)
    except (Failure, OSError) as e:
        print("FAIL DATA.BIN: %s" % e)
        print("0 passed, 1 failed")
        return 1

    check("DATA.BIN directory", archive.check_structure)
    for name, kind in PAK_FILES:
        check(name, lambda name=name, kind=kind: check_asset(name, kind, archive.extract(name)))

    music = os.path.join(args.game, "Music")

    def check_loose(name, kind):
        found = find_loose(music, name)
        if found is None:
            raise Failure("missing from %s" % music)
        with open(found, "rb") as f:
            check_asset(name, kind, f.read())

    for name, kind in LOOSE_MUSIC:
        check("Music/" + name, lambda name=name, kind=kind: check_loose(name, kind))

    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
