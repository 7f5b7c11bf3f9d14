#!/usr/bin/env python3
"""Draws the game's icon, packaging/orbitcafe.png: a cup on a rounded square with an orbit and a
small planet around it. Plain Python (zlib only), four samples a pixel for smooth edges."""

import math
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 4


def rounded_square(x, y):
    r, m = 48, 8
    cx = min(max(x, m + r), SIZE - m - r)
    cy = min(max(y, m + r), SIZE - m - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def cup(x, y):
    top, bottom = 86, 200
    if not top <= y <= bottom:
        return False
    t = (y - top) / (bottom - top)
    half = 52 - 14 * t
    return abs(x - 128) <= half


def lid(x, y):
    return 74 <= y <= 90 and abs(x - 128) <= 58


def sleeve(x, y):
    return 122 <= y <= 164 and cup(x, y)


def orbit(x, y):
    # A tilted ellipse around the cup, drawn as a band.
    a = math.radians(-18)
    dx, dy = x - 128, y - 142
    u = dx * math.cos(a) - dy * math.sin(a)
    v = dx * math.sin(a) + dy * math.cos(a)
    d = math.sqrt((u / 104) ** 2 + (v / 36) ** 2)
    # The half behind the cup is hidden by it.
    return abs(d - 1) < 0.045 and not (v < 0 and (cup(x, y) or lid(x, y)))


def planet(x, y):
    return (x - 214) ** 2 + (y - 96) ** 2 <= 15 ** 2


def colour(x, y):
    if planet(x, y):
        return (255, 214, 92, 255)
    if orbit(x, y):
        return (255, 255, 255, 255)
    if lid(x, y):
        return (90, 60, 48, 255)
    if sleeve(x, y):
        return (238, 120, 52, 255)
    if cup(x, y):
        return (250, 246, 238, 255)
    if rounded_square(x, y):
        shade = y / SIZE
        return (int(40 + 30 * shade), int(150 - 40 * shade), int(170 - 30 * shade), 255)
    return (0, 0, 0, 0)


def main(path):
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    for i in range(3):
                        acc[i] += c[i] * c[3]
                    acc[3] += c[3]
            alpha = acc[3] / (SAMPLES * SAMPLES)
            rgb = [int(acc[i] / acc[3]) if acc[3] else 0 for i in range(3)]
            row += bytes(rgb + [int(alpha)])
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "orbitcafe.png")
