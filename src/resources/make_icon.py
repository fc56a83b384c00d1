#!/usr/bin/env python3
"""Draws the program icon, a clock face, at every size Windows asks for and writes one .ico.

Usage: make_icon.py OUTPUT.ico

Standard library only, so that the build needs nothing beyond python3. Each size is drawn from
the same geometry with 4x4 supersampling, so small sizes stay crisp and large ones smooth.
Sizes up to 64 are stored as 32-bit bitmaps (what every loader reads); 256 as PNG.
"""
import math
import struct
import sys
import zlib

from icondraw import render, seg_distance, true_colour_image, write_ico

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
SAMPLES = 4  # 2 for the 256 image, where a pixel is small enough

RIM = (0x1F, 0x4E, 0x8C)        # blue case
FACE = (0xFB, 0xFB, 0xF4)       # off-white dial
MARK = (0x33, 0x33, 0x33)       # hour marks and hands
SECOND = (0xD0, 0x21, 0x21)     # red second hand and hub




def shade(x, y, size):
    """Colour and coverage of one sample point; coordinates in pixels of an icon of `size`."""
    c = size / 2.0
    r = size / 2.0 - max(0.5, size / 64.0)
    u, v = (x - c) / r, (y - c) / r          # unit circle coordinates
    d = math.hypot(u, v)
    if d > 1.0:
        return None
    rim = max(0.10, 1.5 / r)                 # at least about a pixel and a half of case
    if d > 1.0 - rim:
        return RIM
    hand = max(0.045, 0.75 / r)              # half width of the hands

    def on_hand(angle_deg, length, width):
        a = math.radians(angle_deg)
        return seg_distance(u, v, 0, 0, length * math.sin(a), -length * math.cos(a)) < width

    if size >= 24 and on_hand(200, 0.72, hand * 0.55):
        return SECOND
    small = size < 24
    if d < max(0.09, (0.9 if small else 1.2) / r):
        return MARK if small else SECOND     # a red dot would swamp a 16-pixel face
    if on_hand(300, 0.58 if small else 0.50, hand * 1.2):   # hour hand at ten
        return MARK
    if on_hand(60, 0.80 if small else 0.74, hand):          # minute hand at ten past
        return MARK
    # Hour marks: all twelve on larger icons, the four quarters on the smallest.
    step = 30 if size >= 24 else 90
    for deg in range(0, 360, step):
        inner = 0.70 if deg % 90 == 0 else 0.78
        a = math.radians(deg)
        if seg_distance(u, v, inner * math.sin(a), -inner * math.cos(a),
                        0.86 * math.sin(a), -0.86 * math.cos(a)) < hand * 0.8:
            return MARK
    return FACE






def png_entry(rows, size):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    raw = b''.join(b'\0' + b''.join(bytes(px) for px in row) for row in rows)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    images = []
    for size in SIZES:
        rows = render(lambda u, v: shade(u * size, v * size, size), size, SAMPLES if size <= 64 else 2)
        if size >= 256:
            images.append((size, 0, 32, png_entry(rows, size)))
        else:
            images.append(true_colour_image(rows, size))
    write_ico(sys.argv[1], images)


if __name__ == '__main__':
    main()
