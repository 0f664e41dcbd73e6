#!/usr/bin/env python3
"""Makes the wizard's search animation and its hidden sound.

    python3 wizard/media/make_media.py wizard/media

writes searchcard.avi (the animation on the welcome page: a magnifier passing over three cards,
each frame a PNG picture in an AVI file) and tovrel.wav (a short two-tone chime, 16-bit PCM).
Both are committed beside this script; the build copies them into the program's folder as
searchcard.avi and tovrel.dll, the names the wizard opens. Only the standard library is used.
"""
import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT, FRAMES, FPS = 400, 56, 16, 8

# Colours the drawing uses: index -> (r, g, b).
BACK, CARD, EDGE, LIGHT_OFF, LIGHT_ON, RING, HANDLE, GLASS = range(8)
PALETTE = [
    (239, 239, 239),  # the window's background
    (236, 242, 248),
    (40, 80, 120),
    (120, 150, 180),
    (60, 200, 90),
    (50, 60, 70),
    (110, 80, 50),
    (214, 232, 250),
]
CARDS = [(70, 12), (170, 12), (270, 12)]  # top-left corners, each 60 x 34


def in_card(x, y):
    for left, top in CARDS:
        if left <= x < left + 60 and top <= y < top + 34:
            return left, top
    return None


def lens_centre(frame):
    """The magnifier sweeps from left to right and back."""
    t = frame / FRAMES
    return 40 + (WIDTH - 80) * (0.5 - 0.5 * math.cos(2 * math.pi * t)), 26


def pixel(x, y, frame):
    cx, cy = lens_centre(frame)
    d = math.hypot(x - cx, y - cy)
    if 15 <= d <= 19:
        return RING
    # The handle, down and to the right of the ring.
    u, v = x - cx, y - cy
    if 13 <= u <= 28 and abs(v - u) <= 2.5 and v > 12:
        return HANDLE
    card = in_card(x, y)
    under_lens = d < 15
    if card:
        left, top = card
        lx, ly = x - left, y - top
        if lx < 2 or ly < 2 or lx >= 58 or ly >= 32:
            return EDGE
        if 8 <= lx < 26 and 10 <= ly < 18:
            return EDGE  # the card's port
        if 36 <= lx < 52 and ly in (10, 11, 15, 16, 20, 21):
            lit = under_lens and ly < 12
            return LIGHT_ON if lit else LIGHT_OFF
        return CARD
    return GLASS if under_lens else BACK


def png_frame(frame):
    """One frame as a PNG picture (RGBA, which players hand on without converting colours)."""
    rows = bytearray()
    for y in range(HEIGHT):
        rows.append(0)  # no filter
        for x in range(WIDTH):
            rows.extend(PALETTE[pixel(x, y, frame)] + (255,))

    def png_chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)) +
            png_chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + png_chunk(b"IEND", b""))


def chunk(fourcc, data):
    pad = b"\x00" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def riff_list(kind, fourcc, data):
    return kind + struct.pack("<I", len(data) + 4) + fourcc + data


def write_avi(path):
    frames = [png_frame(f) for f in range(FRAMES)]
    largest = max(len(f) for f in frames)
    avih = struct.pack("<IIIIIIIIII4I", 1000000 // FPS, largest * FPS, 0, 0x10, FRAMES, 0, 1, largest,
                       WIDTH, HEIGHT, 0, 0, 0, 0)
    strh = b"vids" + b"MPNG" + struct.pack("<IHHIIIIIIIIhhhh", 0, 0, 0, 0, 1, FPS, 0, FRAMES, largest,
                                           0xFFFFFFFF, 0, 0, 0, WIDTH, HEIGHT)
    strf = struct.pack("<IiiHH4sIiiII", 40, WIDTH, HEIGHT, 1, 32, b"MPNG", WIDTH * HEIGHT * 4, 2835, 2835, 0, 0)
    hdrl = riff_list(b"LIST", b"hdrl",
                     chunk(b"avih", avih) + riff_list(b"LIST", b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi_body, index, offset = b"", b"", 4
    for data in frames:
        piece = chunk(b"00dc", data)
        index += b"00dc" + struct.pack("<III", 0x10, offset, len(data))
        movi_body += piece
        offset += len(piece)
    body = hdrl + riff_list(b"LIST", b"movi", movi_body) + chunk(b"idx1", index)
    with open(path, "wb") as f:
        f.write(riff_list(b"RIFF", b"AVI ", body))


def write_wav(path, rate=11025):
    """Two rising tones with a soft start and a fading end."""
    samples = bytearray()
    for freq, length in ((880.0, 0.16), (1318.5, 0.28)):
        n = int(rate * length)
        for i in range(n):
            t = i / rate
            envelope = min(1.0, i / (0.01 * rate)) * math.exp(-5.0 * t)
            value = 0.45 * envelope * math.sin(2 * math.pi * freq * t)
            samples += struct.pack("<h", int(value * 32767))
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    body = b"WAVE" + chunk(b"fmt ", fmt) + chunk(b"data", bytes(samples))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_avi(os.path.join(folder, "searchcard.avi"))
    write_wav(os.path.join(folder, "tovrel.wav"))


if __name__ == "__main__":
    main()
