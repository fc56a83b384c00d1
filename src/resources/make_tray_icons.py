#!/usr/bin/env python3
"""Draws the notification-area pictures and the window layer's small images as .ico files.

Usage: make_tray_icons.py OUTPUT_DIR

Writes TrayStill.ico (a clock face with twelve hour marks and no hand), TrayFrame1.ico to
TrayFrame9.ico (the same face with one hand: 12 o'clock in frame 1, turned 45 degrees further
clockwise in each following frame, so frame 9 equals frame 1), TrayPaused.ico (the still face
with a pause mark, two upright bars, over its middle), and Delete.ico and
DeleteDisabled.ico (the Delete button's cross, in colour and greyed).

Every file holds a 16x16 picture in 16 colours, which the notification area has always
understood, and 16, 24, 32 and 48 pixel pictures in 32-bit colour with soft edges for
displays that scale. Standard library only.
"""
import math
import os
import struct
import sys

from icondraw import dib_header, and_mask, render, seg_distance, true_colour_image, write_ico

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
PAUSE = (128, 0, 0)
CROSS = (255, 0, 0)
CROSS_DISABLED = (128, 128, 128)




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


def paused_shader():
    """The still face under a pause mark: two bars, wide enough to stay two at 16 pixels, with
    nothing between them (the face's centre dot would join them into one letter)."""
    face = clock_shader(None)

    def shade(x, y):
        if 0.27 <= y <= 0.73 and (0.30 <= x <= 0.44 or 0.56 <= x <= 0.70):
            return PAUSE
        if math.hypot(x - 0.5, y - 0.5) < 0.06:
            return FACE
        return face(x, y)
    return shade


def cross_shader(colour):
    def shade(x, y):
        d = min(seg_distance(x, y, 0.22, 0.22, 0.78, 0.78), seg_distance(x, y, 0.78, 0.22, 0.22, 0.78))
        return colour if d < 0.09 else None
    return shade




def nearest_vga(c):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(VGA[i], c)))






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
    return true_colour_image(render(shade, size, SAMPLES), size, lambda p: p[3] >= 128)




def write_tray_ico(path, shade):
    write_ico(path, [image_16_colours(shade, 16)] + [image_true_colour(shade, s) for s in (16, 24, 32, 48)])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_tray_ico(os.path.join(out, "TrayStill.ico"), clock_shader(None))
    write_tray_ico(os.path.join(out, "TrayPaused.ico"), paused_shader())
    for frame in range(1, 10):
        write_tray_ico(os.path.join(out, "TrayFrame%d.ico" % frame), clock_shader(((frame - 1) * 45) % 360))
    write_tray_ico(os.path.join(out, "Delete.ico"), cross_shader(CROSS))
    write_tray_ico(os.path.join(out, "DeleteDisabled.ico"), cross_shader(CROSS_DISABLED))


if __name__ == "__main__":
    main()
