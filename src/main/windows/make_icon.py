#!/usr/bin/env python3
"""Draws the program's icon and writes it as a Windows .ico file.

usage: make_icon.py OUTPUT.ico

The icon is a blue tile holding a white register card with three ruled
lines and a gold padlock over its lower right corner: the sealed register.
Each size is drawn from the same shapes with 4 x 4 samples per pixel, so
the small sizes are smooth rather than scaled-down copies.
"""
import struct
import sys

SIZES = (16, 24, 32, 48, 256)
SAMPLES = 4

BLUE = (0x1E, 0x5A, 0xA8)
WHITE = (0xFF, 0xFF, 0xFF)
GREY = (0x8C, 0x9B, 0xB0)
GOLD = (0xE8, 0xA8, 0x20)
DARK = (0x5A, 0x3C, 0x08)


def rounded_box(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def ring(x, y, cx, cy, outer, inner):
    d = (x - cx) ** 2 + (y - cy) ** 2
    return inner ** 2 <= d <= outer ** 2 and y <= cy


def colour_at(x, y):
    """The colour at (x, y) in the unit square, or None outside the icon."""
    if rounded_box(x, y, 0.60, 0.62, 0.94, 0.94, 0.04):
        if rounded_box(x, y, 0.74, 0.72, 0.80, 0.84, 0.02):
            return DARK
        return GOLD
    if ring(x, y, 0.77, 0.62, 0.13, 0.08) or (
            (0.64 <= x <= 0.69 or 0.85 <= x <= 0.90) and 0.58 <= y <= 0.63):
        return GOLD
    if rounded_box(x, y, 0.22, 0.16, 0.78, 0.86, 0.05):
        for top in (0.32, 0.46, 0.60):
            if 0.30 <= x <= 0.70 and top <= y <= top + 0.05:
                return GREY
        return WHITE
    if rounded_box(x, y, 0.04, 0.04, 0.96, 0.96, 0.16):
        return BLUE
    return None


def draw(size):
    """The icon at `size` pixels as rows of (b, g, r, a), top row first."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = colour_at((px + (sx + 0.5) / SAMPLES) / size,
                                       (py + (sy + 0.5) / SAMPLES) / size)
                    if colour is not None:
                        covered += 1
                        for i in range(3):
                            total[i] += colour[i]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                r, g, b = (t // covered for t in total)
                row.append((b, g, r, covered * 255 // (SAMPLES * SAMPLES)))
        rows.append(row)
    return rows


def bitmap(size):
    """A 32-bit DIB for the icon directory: header, colours bottom-up, and
    an all-zero AND mask (the alpha channel carries the shape)."""
    pixels = b"".join(bytes(p) for row in reversed(draw(size)) for p in row)
    mask_row = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(pixels), 0, 0, 0, 0)
    return header + pixels + bytes(mask_row * size)


def main():
    images = [bitmap(size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        dimension = size if size < 256 else 0
        out += struct.pack("<BBBBHHII", dimension, dimension, 0, 0, 1, 32,
                           len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    with open(sys.argv[1], "wb") as file:
        file.write(out)


if __name__ == "__main__":
    main()
