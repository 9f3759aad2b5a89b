#!/usr/bin/env python3
"""Draws Vantrel's icon and the command panel's caption images.

Writes, next to this script's parent folder (resources/):
  vantrel.ico       MAINICON: one 32x32 image, 32 bits per pixel, transparency
                    from its 1-bit AND mask (opaque pixels have alpha 255).
  group_images.bmp  GROUPIMAGES: three 16x16 caption images side by side in a
                    48x16 24-bit bitmap; magenta (255, 0, 255) marks the
                    transparent pixels.

Standard library only and fully deterministic: running it again yields the
same bytes.  `--check` compares instead of writing and fails on a difference.

Shapes are drawn on a supersampled canvas.  Every subsample takes the colour
of the topmost shape covering it; a pixel is opaque when at least half of its
subsamples are covered and then gets their mean colour.  Inner edges are thus
smoothed while the outline stays crisp, as a 1-bit mask needs.
"""

import math
import struct
import sys
from pathlib import Path

SUBSAMPLES = 4
KEY_COLOUR = (255, 0, 255)


# --- shapes: predicates over continuous pixel coordinates ------------------

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def polygon(points):
    def inside(x, y):
        result = False
        n = len(points)
        for i in range(n):
            xa, ya = points[i]
            xb, yb = points[(i + 1) % n]
            if (ya > y) != (yb > y):
                if x < xa + (y - ya) * (xb - xa) / (yb - ya):
                    result = not result
        return result
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def ring(outer, inner):
    return minus(outer, inner)


def vertical_gradient(top_colour, bottom_colour, y0, y1):
    def colour(x, y):
        t = min(max((y - y0) / (y1 - y0), 0.0), 1.0)
        return tuple(a + (b - a) * t for a, b in zip(top_colour, bottom_colour))
    return colour


def radial_gradient(inner_colour, outer_colour, cx, cy, r):
    def colour(x, y):
        t = min(math.hypot(x - cx, y - cy) / r, 1.0)
        return tuple(a + (b - a) * t for a, b in zip(inner_colour, outer_colour))
    return colour


def along(origin, direction, points):
    """Maps (u, v) points, u along `direction` and v across it, to pixels."""
    ox, oy = origin
    dx, dy = direction
    norm = math.hypot(dx, dy)
    ux, uy = dx / norm, dy / norm
    vx, vy = -uy, ux
    return [(ox + u * ux + v * vx, oy + u * uy + v * vy) for u, v in points]


# --- canvas ------------------------------------------------------------------

class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.samples = [None] * (width * height * SUBSAMPLES * SUBSAMPLES)

    def fill(self, shape, colour):
        paint = colour if callable(colour) else (lambda x, y: colour)
        n = SUBSAMPLES
        row_length = self.width * n
        for sy in range(self.height * n):
            y = (sy + 0.5) / n
            for sx in range(row_length):
                x = (sx + 0.5) / n
                if shape(x, y):
                    self.samples[sy * row_length + sx] = paint(x, y)

    def pixels(self):
        """Rows of (r, g, b) tuples, or None where the pixel is transparent."""
        n = SUBSAMPLES
        row_length = self.width * n
        rows = []
        for py in range(self.height):
            row = []
            for px in range(self.width):
                covered = []
                for sy in range(py * n, py * n + n):
                    for sx in range(px * n, px * n + n):
                        sample = self.samples[sy * row_length + sx]
                        if sample is not None:
                            covered.append(sample)
                if 2 * len(covered) < n * n:
                    row.append(None)
                    continue
                row.append(tuple(
                    int(round(sum(c[i] for c in covered) / len(covered)))
                    for i in range(3)))
            rows.append(row)
        return rows


# --- the pictures ----------------------------------------------------------

OUTLINE = (52, 60, 74)


def outlined(canvas, outer, inner, outline, fill):
    canvas.fill(outer, outline)
    canvas.fill(inner, fill)


def pixels_where(test):
    """A pixel-exact shape: test(px, py) on whole pixel coordinates."""
    return lambda x, y: test(int(x), int(y))


def draw_main_icon():
    """A hosts file: a sheet of address lines with a globe in front of it."""
    c = Canvas(32, 32)

    # The sheet, its top-right corner folded down along a pixel diagonal.
    x0, y0, x1, y1, fold = 3, 1, 23, 30, 7
    fold_x = x1 - fold

    def beyond_fold(px, py):
        return px - fold_x > py - y0

    c.fill(minus(rect(x0, y0, x1, y1), pixels_where(beyond_fold)), OUTLINE)
    c.fill(minus(rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1), pixels_where(lambda px, py: px - fold_x >= py - y0)),
           vertical_gradient((255, 255, 255), (222, 228, 238), y0, y1))
    c.fill(pixels_where(lambda px, py: fold_x < px < x1 - 1 and py < y0 + fold - 1 and px - fold_x < py - y0),
           (200, 210, 226))
    fold_edge = (134, 146, 166)
    c.fill(rect(fold_x, y0 + 1, fold_x + 1, y0 + fold), fold_edge)
    c.fill(rect(fold_x, y0 + fold - 1, x1 - 2, y0 + fold), fold_edge)

    # Hosts lines: an address column and a name column.
    for i, name_length in enumerate((5, 8, 6, 7, 5)):
        y = 8 + 4 * i
        c.fill(rect(6, y, 11, y + 2), (70, 110, 170))
        c.fill(rect(13, y, min(13 + name_length, fold_x if i == 0 else x1 - 3), y + 2), (150, 160, 176))

    # The globe: ocean, a meridian, the equator and two parallels.
    gx, gy, r = 23.5, 22.5, 8.5
    c.fill(circle(gx, gy, r), (18, 52, 110))
    ocean = circle(gx, gy, r - 1)
    c.fill(ocean, radial_gradient((130, 198, 255), (28, 96, 196), gx - 3, gy - 3, 12))
    grid = (220, 240, 255)
    c.fill(both(ocean, ring(ellipse(gx, gy, 4.5, r - 1), ellipse(gx, gy, 3.5, r - 2))), grid)
    c.fill(both(ocean, rect(gx - 0.5, 0, gx + 0.5, 32)), grid)
    for row in (gy - 4.5, gy - 0.5, gy + 3.5):
        c.fill(both(ocean, rect(0, row, 32, row + 1)), grid)
    return c.pixels()


def draw_window_panes():
    """Caption image 0: a window of four coloured panes."""
    c = Canvas(16, 16)
    c.fill(rounded_rect(1, 1, 15, 15, 2.0), (58, 62, 72))
    panes = (
        ((2.5, 2.5, 7.5, 7.5), (255, 112, 96), (214, 38, 28)),     # red
        ((8.5, 2.5, 13.5, 7.5), (126, 222, 110), (40, 150, 48)),   # green
        ((2.5, 8.5, 7.5, 13.5), (110, 170, 255), (28, 88, 206)),   # blue
        ((8.5, 8.5, 13.5, 13.5), (255, 236, 110), (236, 176, 16)), # yellow
    )
    for (x0, y0, x1, y1), light, dark in panes:
        c.fill(rect(x0, y0, x1, y1), vertical_gradient(light, dark, y0, y1))
    return c.pixels()


def draw_arrow_onto_drive():
    """Caption image 1: a blue arrow pointing down onto a disk drive."""
    c = Canvas(16, 16)
    # The drive: a flat box with a slot and a green light.
    outlined(c, rounded_rect(0.5, 10, 15.5, 15.5, 1.2), rounded_rect(1.5, 11, 14.5, 14.5, 0.6),
             OUTLINE, vertical_gradient((226, 230, 236), (150, 158, 170), 11, 14.5))
    c.fill(rect(3, 12.5, 9, 13.5), (82, 90, 104))
    c.fill(rect(11.5, 12, 13.5, 14), (60, 220, 80))
    # The arrow, its tip resting on the drive.
    outer = polygon([(5.5, 0.5), (10.5, 0.5), (10.5, 5), (14, 5), (8, 11), (2, 5), (5.5, 5)])
    inner = polygon([(6.5, 1.5), (9.5, 1.5), (9.5, 6), (11.6, 6), (8, 9.6), (4.4, 6), (6.5, 6)])
    outlined(c, outer, inner, (16, 48, 128), vertical_gradient((110, 180, 255), (24, 92, 220), 1.5, 9.6))
    return c.pixels()


def draw_paper_and_pencil():
    """Caption image 2: a sheet of paper with a pencil across it."""
    c = Canvas(16, 16)
    outlined(c, rect(1, 0.5, 12, 15.5), rect(2, 1.5, 11, 14.5), (96, 104, 118), (252, 252, 252))
    for y in (3, 5, 7, 9, 11):
        c.fill(rect(3, y, 10, y + 1), (166, 176, 192))

    # The pencil, lying from the upper right down to its tip at the lower left.
    origin, direction = (4.2, 14.6), (1.0, -1.0)
    half = 1.9
    body = [(4.4, -half), (12.2, -half), (12.2, half), (4.4, half)]
    c.fill(polygon(along(origin, direction, [(0, 0), (4.4, -half - 0.9), (14.6, -half - 0.9),
                                             (14.6, half + 0.9), (4.4, half + 0.9)])), (60, 50, 40))
    c.fill(polygon(along(origin, direction, [(0.9, 0), (4.4, -half), (4.4, half)])), (236, 200, 150))
    c.fill(polygon(along(origin, direction, [(0.9, 0), (2.1, -0.7), (2.1, 0.7)])), (44, 44, 48))
    c.fill(polygon(along(origin, direction, body)), (250, 190, 40))
    c.fill(polygon(along(origin, direction, [(4.4, -half), (12.2, -half), (12.2, -0.4), (4.4, -0.4)])),
           (255, 222, 110))
    c.fill(polygon(along(origin, direction, [(12.2, -half), (13.0, -half), (13.0, half), (12.2, half)])),
           (190, 196, 206))
    c.fill(polygon(along(origin, direction, [(13.0, -half), (13.8, -half), (13.8, half), (13.0, half)])),
           (240, 128, 150))
    return c.pixels()


# --- file formats ------------------------------------------------------------

def ico_bytes(rows):
    """An icon file with one 32-bpp image and its AND mask, rows bottom-up."""
    height, width = len(rows), len(rows[0])
    colour = bytearray()
    mask = bytearray()
    mask_stride = ((width + 31) // 32) * 4
    for row in reversed(rows):
        for pixel in row:
            if pixel is None:
                colour += bytes((0, 0, 0, 0))
            else:
                r, g, b = pixel
                colour += bytes((b, g, r, 255))
        bits = bytearray(mask_stride)
        for x, pixel in enumerate(row):
            if pixel is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    image = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0,
                        len(colour) + len(mask), 0, 0, 0, 0) + colour + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image), 6 + 16)
    return header + entry + bytes(image)


def bmp_bytes(rows):
    """A 24-bit bitmap; transparent pixels get the key colour."""
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for pixel in row:
            r, g, b = KEY_COLOUR if pixel is None else pixel
            line += bytes((b, g, r))
        data += line + bytes(stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    return struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset) + info + bytes(data)


def strip(images):
    """Places same-sized images side by side."""
    return [sum((image[y] for image in images), []) for y in range(len(images[0]))]


def avoid_key_colour(rows):
    """An opaque pixel must never be mistaken for the key colour."""
    return [[None if p is None else (p if p != KEY_COLOUR else (254, 0, 254)) for p in row]
            for row in rows]


def main(argv):
    check = "--check" in argv[1:]
    out_dir = Path(__file__).resolve().parent.parent
    outputs = {
        "vantrel.ico": ico_bytes(draw_main_icon()),
        "group_images.bmp": bmp_bytes(avoid_key_colour(strip(
            [draw_window_panes(), draw_arrow_onto_drive(), draw_paper_and_pencil()]))),
    }
    stale = []
    for name, data in outputs.items():
        path = out_dir / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.write_bytes(data)
    if stale:
        print("out of date, rerun resources/tools/draw_images.py: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
