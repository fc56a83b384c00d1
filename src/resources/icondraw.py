"""Drawing and .ico writing shared by the icon scripts (standard library only).

A picture is described by a shade function: shade(x, y) gives the colour (r, g, b) at a point
of the unit square (0..1, y downwards), or None where the picture is transparent. Rendering
supersamples it, so the same geometry serves every size.
"""
import math
import struct


def seg_distance(px, py, ax, ay, bx, by):
    """Distance from point p to the segment a-b."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def render(shade, size, samples):
    """Rows of (r, g, b, a) from the top, straight alpha, with samples x samples per pixel."""
    n = samples * samples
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
            if hits:
                row.append(tuple(round(v / hits) for v in acc) + (round(255 * hits / n),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def and_mask(rows, size, opaque):
    """The monochrome mask that older loaders use: a set bit is a transparent pixel."""
    stride = ((size + 31) // 32) * 4
    out = bytearray()
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, px in enumerate(row):
            if not opaque(px):
                bits[x // 8] |= 0x80 >> (x % 8)
        out += bits
    return bytes(out)


def dib_header(size, bpp, colours):
    # BITMAPINFOHEADER: the height counts the colour and the mask halves.
    return struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0, 0, 0, 0, colours, 0)


def true_colour_image(rows, size, opaque=lambda p: p[3] > 0):
    """One 32-bit BGRA icon image with its mask, as (size, colours, bpp, data)."""
    xor = b"".join(struct.pack("<BBBB", b, g, r, a) for row in reversed(rows) for (r, g, b, a) in row)
    return size, 0, 32, dib_header(size, 32, 0) + xor + and_mask(rows, size, opaque)


def write_ico(path, images):
    """Writes (size, colours, bpp, data) images as one .ico; a size of 256 is stored as 0."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    directory = b""
    for size, colours, bpp, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bpp, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(header + directory + b"".join(data for _, _, _, data in images))
