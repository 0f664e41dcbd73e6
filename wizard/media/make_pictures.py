#!/usr/bin/env python3
"""Draws the wizard's two pictures (the side panel and the About box's icon) as PNG files.

The pictures are committed beside this script; run it again after changing a drawing:
    python3 wizard/media/make_pictures.py wizard/media
Only the standard library is used: each picture is a function of the pixel position.
"""
import math
import struct
import sys
import zlib


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


TOP, BOTTOM = (24, 64, 104), (86, 150, 196)
CARD, CARD_EDGE, WAVE = (236, 242, 248), (40, 80, 120), (210, 228, 244)


def in_round_rect(x, y, left, top, width, height, radius):
    cx = min(max(x, left + radius), left + width - radius)
    cy = min(max(y, top + radius), top + height - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def card_and_waves(x, y, ox, oy, scale, background):
    """A management card with three signal arcs above it, placed at (ox, oy)."""
    u, v = (x - ox) / scale, (y - oy) / scale
    if in_round_rect(u, v, -30, 0, 60, 36, 5):
        inner = in_round_rect(u, v, -28, 2, 56, 32, 4)
        if not inner:
            return CARD_EDGE
        if -22 <= u <= -4 and 8 <= v <= 14:
            return CARD_EDGE  # the card's port
        if 4 <= u <= 22 and (8 <= v <= 10 or 13 <= v <= 15 or 18 <= v <= 20):
            return (120, 150, 180)  # its lights
        return CARD
    r = math.hypot(u, v + 4)
    if v < -8 and abs(u) < -v * 0.9:
        for radius in (16, 26, 36):
            if abs(r - radius) < 2.2:
                return mix(background, WAVE, 1 - abs(r - radius) / 2.2)
    return background


def side(x, y):
    background = mix(TOP, BOTTOM, y / 383)
    return card_and_waves(x, y, 76, 150, 1.6, background)


def icon(x, y):
    background = mix(TOP, BOTTOM, y / 47)
    return card_and_waves(x, y, 24, 22, 0.6, background)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    write_png(out + "/side.png", 152, 384, side)
    write_png(out + "/icon.png", 48, 48, icon)
