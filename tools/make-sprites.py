#!/usr/bin/env python3
"""Draws the game's interface sprites into assets/sprites/ as PNG files.

Only the Python standard library is used (zlib and struct for the PNG container), so the pictures can be
remade anywhere: python3 tools/make-sprites.py [output folder]. The output is the same on every run.

Icons are white on transparent, so the interface tints them with the image's colour; the splash is a whole
picture (drawn with a white tint).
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


# A 5x7 pixel font for the letters of the title, one string of five bits per row.
LETTERS = {
    "J": ["00111", "00010", "00010", "00010", "10010", "10010", "01100"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
}


def splash(width=270, height=480, title="JOBRUNNER", cell=4):
    """The splash picture: the game's blue with its title in white block letters across the middle, a track
    running into the distance below it. Portrait, half the default window's size."""
    blue, white, light = (0x2E, 0x6F, 0xD8, 255), (255, 255, 255, 255), (0x5B, 0x8F, 0xE6, 255)
    pixels = bytearray(bytes(blue) * (width * height))

    def put(x, y, colour):
        if 0 <= x < width and 0 <= y < height:
            i = (y * width + x) * 4
            pixels[i:i + 4] = bytes(colour)

    # The track: a lighter band that narrows towards the horizon.
    horizon, bottom = height // 2 + 40, height
    for y in range(horizon, bottom):
        t = (y - horizon) / (bottom - horizon)
        half = int(10 + t * width * 0.42)
        for x in range(width // 2 - half, width // 2 + half):
            put(x, y, light)
    # The title, centred above the track.
    advance = 6 * cell
    left = (width - (len(title) * advance - cell)) // 2
    top = height // 2 - 7 * cell - 20
    for n, letter in enumerate(title):
        for row, bits in enumerate(LETTERS[letter]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(cell):
                        for dx in range(cell):
                            put(left + n * advance + col * cell + dx, top + row * cell + dy, white)
    return width, height, pixels


def disc(size=128, inner=0.0, samples=4):
    """A white disc, or a ring when `inner` (a fraction of the radius) is above 0, with smooth edges: the
    joystick's background ring and its handle."""
    centre = size / 2.0
    outer_r = size * 0.48
    inner_r = outer_r * inner
    pixels = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            total = 0
            for sy in range(samples):
                for sx in range(samples):
                    r = math.hypot(x + (sx + 0.5) / samples - centre, y + (sy + 0.5) / samples - centre)
                    total += inner_r <= r <= outer_r
            i = (y * size + x) * 4
            pixels[i:i + 4] = bytes((255, 255, 255, round(255 * total / (samples * samples))))
    return size, size, pixels


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "sprites")
    os.makedirs(out, exist_ok=True)
    sprites = (("loading", loading_ring()), ("splash", splash()), ("joystick_ring", disc(inner=0.8)),
               ("joystick_knob", disc()))
    for name, (w, h, px) in sprites:
        path = os.path.join(out, name + ".png")
        write_png(path, w, h, px)
        print("wrote", path)


if __name__ == "__main__":
    main()
