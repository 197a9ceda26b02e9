#!/usr/bin/env python3
"""Draws keypiano.png, the program's icon: a row of piano keys under a note on a warm tile."""
import struct
import zlib

SIZE = 64


def colour_at(x, y):
    # Tile with rounded corners; transparent outside.
    r = 10
    cx = min(max(x, r), SIZE - 1 - r)
    cy = min(max(y, r), SIZE - 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    # Keys fill the lower part: eight white keys, black keys between most of them.
    top, bottom, left, right = 28, 58, 6, 58
    if top <= y < bottom and left <= x < right:
        key_width = (right - left) / 8
        offset = (x - left) % key_width
        index = int((x - left) // key_width)
        if y < top + 18:
            for gap in (1, 2, 4, 5, 6):
                edge = left + gap * key_width
                if abs(x - edge) < key_width * 0.3:
                    return (20, 20, 28, 255)
        if offset < 1.0 and index > 0:
            return (90, 90, 100, 255)
        return (250, 250, 245, 255)
    # An eighth note above the keys.
    if (x - 27) ** 2 / 36 + (y - 20) ** 2 / 16 <= 1:
        return (30, 30, 40, 255)
    if 31 <= x <= 33 and 6 <= y <= 20:
        return (30, 30, 40, 255)
    if 33 <= x <= 40 and 6 <= y <= 9 + (x - 33) // 2:
        return (30, 30, 40, 255)
    shade = 200 - y
    return (216, 150 + shade // 8, 40, 255)


def png(width, height, pixel):
    raw = b"".join(
        b"\x00" + b"".join(struct.pack("4B", *pixel(x, y)) for x in range(width))
        for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


if __name__ == "__main__":
    with open("keypiano.png", "wb") as out:
        out.write(png(SIZE, SIZE, colour_at))
