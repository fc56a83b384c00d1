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

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
SAMPLES = 4  # 2 for the 256 image, where a pixel is small enough

RIM = (0x1F, 0x4E, 0x8C)        # blue case
FACE = (0xFB, 0xFB, 0xF4)       # off-white dial
MARK = (0x33, 0x33, 0x33)       # hour marks and hands
SECOND = (0xD0, 0x21, 0x21)     # red second hand and hub


def seg_distance(px, py, ax, ay, bx, by):
    """Distance from point p to the segment a-b."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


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


def render(size):
    """Rows of (r, g, b, a) from the top, straight alpha."""
    rows = []
    samples = SAMPLES if size <= 64 else 2
    n = samples * samples
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    colour = shade(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples, size)
                    if colour:
                        hits += 1
                        for i in range(3):
                            acc[i] += colour[i]
            if hits:
                row.append(tuple(round(a / hits) for a in acc) + (round(255 * hits / n),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bmp_entry(rows, size):
    """BITMAPINFOHEADER (double height: colour + AND mask), BGRA bottom-up, then the mask."""
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, px in enumerate(row):
            if px[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + pixels + bytes(mask)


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
        rows = render(size)
        images.append((size, png_entry(rows, size) if size >= 256 else bmp_entry(rows, size)))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dim = 0 if size >= 256 else size
        out += struct.pack('<BBBBHHII', dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(data for _, data in images)
    with open(sys.argv[1], 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
