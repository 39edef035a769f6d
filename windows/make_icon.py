#!/usr/bin/env python3
"""Writes the Windows icon of the game (an .ico file) from one frame of a sprite sheet.

    make_icon.py SHEET.png X Y W H OUT.ico

The frame at X, Y (W x H pixels) is centred in a square, its magenta (the game's mask colour)
becomes transparent, and it is scaled without smoothing to 16, 24, 32, 48 and 256 pixels. The small
sizes are stored as 32-bit bitmaps, which every version of Windows reads; 256 as PNG.
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictures import read_png  # noqa: E402

MASK = (255, 0, 255)


def square_frame(rows, x0, y0, w, h):
    side = max(w, h)
    ox, oy = (side - w) // 2, (side - h) // 2
    out = [[(0, 0, 0, 0)] * side for _ in range(side)]
    for y in range(h):
        for x in range(w):
            r, g, b, a = rows[y0 + y][x0 + x]
            out[oy + y][ox + x] = (0, 0, 0, 0) if (r, g, b) == MASK else (r, g, b, a)
    return out


def scaled(pixels, size):
    side = len(pixels)
    return [[pixels[y * side // size][x * side // size] for x in range(size)] for y in range(size)]


def bitmap_entry(pixels):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def png_entry(pixels):
    size = len(pixels)
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 7:
        raise SystemExit(__doc__)
    sheet, x, y, w, h, out = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
    frame = square_frame(read_png(sheet), x, y, w, h)
    images = []
    for size in (16, 24, 32, 48, 256):
        pixels = scaled(frame, size)
        images.append((size, png_entry(pixels) if size == 256 else bitmap_entry(pixels)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for size, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        body += data
    with open(out, "wb") as f:
        f.write(directory + body)


if __name__ == "__main__":
    main()
