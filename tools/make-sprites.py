#!/usr/bin/env python3
"""Draws the game's interface sprites into assets/sprites/ as PNG files.

Only the Python standard library is used (zlib and struct for the PNG container), so the pictures can be
remade anywhere: python3 tools/make-sprites.py [output folder]. The output is the same on every run.

Sprites are white on transparent: the interface tints them with the image's colour.
"""

import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, rgba):
    """Writes 8-bit RGBA pixels (rows top first, as a bytes-like of width * height * 4) as a PNG file."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    stride = width * 4
    raw = b"".join(b"\x00" + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(height))
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def loading_ring(size=128, samples=4):
    """A spinner: a ring whose opacity falls from a round, solid head to nothing along its tail.

    The head sits at the top and the tail trails clockwise behind it, so the ring reads right when it turns
    anticlockwise, which a positive turn about the interface's z axis does."""
    centre = size / 2.0
    outer = size * 0.45
    inner = size * 0.31
    mid = (outer + inner) / 2.0
    half = (outer - inner) / 2.0
    head = (centre, centre - mid)  # top of the ring, in pixel coordinates (y down)
    tail_turn = 0.8  # how much of the full turn the fading tail covers
    pixels = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            total = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    px = x + (sx + 0.5) / samples
                    py = y + (sy + 0.5) / samples
                    dx, dy = px - centre, py - centre
                    r = math.hypot(dx, dy)
                    if math.hypot(px - head[0], py - head[1]) <= half:
                        total += 1.0  # the round head
                        continue
                    if r < inner or r > outer:
                        continue
                    # Angle behind the head, going clockwise on the screen (0 at the head; y points down).
                    behind = math.atan2(dx, -dy) % (2.0 * math.pi)
                    t = behind / (2.0 * math.pi * tail_turn)
                    if t < 1.0:
                        total += (1.0 - t) ** 1.5
            alpha = round(255 * total / (samples * samples))
            i = (y * size + x) * 4
            pixels[i:i + 4] = bytes((255, 255, 255, alpha))
    return size, size, pixels


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "sprites")
    os.makedirs(out, exist_ok=True)
    w, h, px = loading_ring()
    path = os.path.join(out, "loading.png")
    write_png(path, w, h, px)
    print("wrote", path)


if __name__ == "__main__":
    main()
