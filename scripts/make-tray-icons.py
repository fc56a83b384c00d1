#!/usr/bin/env python3
"""Draws the notification-area pictures and the window layer's small images as .ico files.

Usage: make-tray-icons.py OUTPUT_DIR

Writes TrayStill.ico (a clock face with twelve hour marks and no hand), TrayFrame1.ico to
TrayFrame9.ico (the same face with one hand: 12 o'clock in frame 1, turned 45 degrees further
clockwise in each following frame, so frame 9 equals frame 1), and Delete.ico and
DeleteDisabled.ico (the Delete button's cross, in colour and greyed).

Every file holds a 16x16 picture in 16 colours, which the notification area has always
understood, and 16, 24, 32 and 48 pixel pictures in 32-bit colour with soft edges for
displays that scale. Standard library only.
"""
import math
import os
import struct
import sys

SAMPLES = 4

# The 16-colour picture uses the standard VGA palette; every colour drawn below is in it.
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
RIM = (0, 0, 128)
FACE = (255, 255, 255)
MARK = (0, 0, 0)
HAND = (128, 0, 0)
CROSS = (255, 0, 0)
CROSS_DISABLED = (128, 128, 128)


def seg_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def clock_shader(hand_angle):
    """Colour at a point of the unit square (0..1), or None for transparent."""
    def shade(x, y):
        cx = cy = 0.5
        r = math.hypot(x - cx, y - cy)
        if r > 0.49:
            return None
        if hand_angle is not None:
            a = math.radians(hand_angle)
            hx, hy = cx + 0.36 * math.sin(a), cy - 0.36 * math.cos(a)
            if seg_distance(x, y, cx, cy, hx, hy) < 0.055:
                return HAND
        if r > 0.40:
            return RIM
        for hour in range(12):
            a = math.radians(hour * 30)
            ox, oy = math.sin(a), -math.cos(a)
            inner = 0.28 if hour % 3 == 0 else 0.31
            if seg_distance(x, y, cx + inner * ox, cy + inner * oy, cx + 0.38 * ox, cy + 0.38 * oy) < 0.035:
                return MARK
        if r < 0.06:
            return MARK
        return FACE
    return shade


def cross_shader(colour):
    def shade(x, y):
        d = min(seg_distance(x, y, 0.22, 0.22, 0.78, 0.78), seg_distance(x, y, 0.78, 0.22, 0.22, 0.78))
        return colour if d < 0.09 else None
    return shade


def render(shade, size, samples):
    """Rows top to bottom of (r, g, b, a)."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = shade((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(v // hits for v in acc) + (255 * hits // (samples * samples),))
        rows.append(row)
    return rows


def nearest_vga(c):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(VGA[i], c)))


def and_mask(rows, size, opaque):
    stride = ((size + 31) // 32) * 4
    out = b""
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, px in enumerate(row):
            if not opaque(px):
                bits[x // 8] |= 0x80 >> (x % 8)
        out += bytes(bits)
    return out


def dib_header(size, bpp, colours):
    # BITMAPINFOHEADER: height counts the colour and mask halves.
    return struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0, 0, 0, 0, colours, 0)


def image_16_colours(shade, size):
    rows = render(shade, size, 1)   # no blending: each pixel takes one palette colour
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in VGA)
    stride = ((size * 4 + 31) // 32) * 4
    xor = b""
    for row in reversed(rows):
        line = bytearray(stride)
        for x, (r, g, b, a) in enumerate(row):
            index = nearest_vga((r, g, b)) if a else 0
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        xor += bytes(line)
    data = dib_header(size, 4, 16) + palette + xor + and_mask(rows, size, lambda p: p[3] > 0)
    return size, 16, 4, data


def image_true_colour(shade, size):
    rows = render(shade, size, SAMPLES)
    xor = b"".join(struct.pack("<BBBB", b, g, r, a) for row in reversed(rows) for (r, g, b, a) in row)
    data = dib_header(size, 32, 0) + xor + and_mask(rows, size, lambda p: p[3] >= 128)
    return size, 0, 32, data


def write_ico(path, shade):
    images = [image_16_colours(shade, 16)] + [image_true_colour(shade, s) for s in (16, 24, 32, 48)]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    directory = b""
    blobs = b""
    for size, colours, bpp, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bpp, len(data), offset)
        offset += len(data)
        blobs += data
    with open(path, "wb") as f:
        f.write(header + directory + blobs)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_ico(os.path.join(out, "TrayStill.ico"), clock_shader(None))
    for frame in range(1, 10):
        write_ico(os.path.join(out, "TrayFrame%d.ico" % frame), clock_shader(((frame - 1) * 45) % 360))
    write_ico(os.path.join(out, "Delete.ico"), cross_shader(CROSS))
    write_ico(os.path.join(out, "DeleteDisabled.ico"), cross_shader(CROSS_DISABLED))


if __name__ == "__main__":
    main()
