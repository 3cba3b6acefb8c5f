#!/usr/bin/env python3
"""Draws the program's icon, for Windows and for Linux desktops.

usage: make_icon.py ico OUTPUT.ico       the Windows icon, all sizes in one file
       make_icon.py hicolor FOLDER       FOLDER/NxN/apps/molvane.png for the
                                         hicolor theme of Linux desktops
       make_icon.py pixels OUTPUT.h      a C++ header with the RGBA pixels of
                                         the sizes a window hands its manager

The icon is a blue tile holding a white register card with three ruled
lines and a gold padlock over its lower right corner: the sealed register.
Each size is drawn from the same shapes with 4 x 4 samples per pixel, so
the small sizes are smooth rather than scaled-down copies.
"""
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 256)
HICOLOR_SIZES = (16, 24, 32, 48, 64, 128, 256)
WINDOW_SIZES = (16, 32, 48)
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


def write_ico(path):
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
    with open(path, "wb") as file:
        file.write(out)


def rgba(size):
    """The icon at `size` pixels as RGBA bytes, top row first."""
    return b"".join(bytes((r, g, b, a)) for row in draw(size) for (b, g, r, a) in row)


def png(size):
    """A PNG file (8-bit RGBA, no interlace) of the icon at `size` pixels."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    pixels = rgba(size)
    stride = size * 4
    raw = b"".join(b"\0" + pixels[y * stride:(y + 1) * stride] for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_hicolor(folder):
    for size in HICOLOR_SIZES:
        apps = os.path.join(folder, f"{size}x{size}", "apps")
        os.makedirs(apps, exist_ok=True)
        with open(os.path.join(apps, "molvane.png"), "wb") as file:
            file.write(png(size))


def write_pixels(path):
    lines = ["// Drawn by src/main/make_icon.py; do not edit.", "#pragma once", "",
             "namespace molvane::icon {", ""]
    for size in WINDOW_SIZES:
        pixels = rgba(size)
        lines.append(f"inline constexpr unsigned char kRgba{size}[] = {{")
        for start in range(0, len(pixels), 24):
            lines.append("    " + ", ".join(str(b) for b in pixels[start:start + 24]) + ",")
        lines.append("};")
        lines.append("")
    lines.append("}  // namespace molvane::icon")
    with open(path, "w", encoding="ascii") as file:
        file.write("\n".join(lines) + "\n")


def main():
    writers = {"ico": write_ico, "hicolor": write_hicolor, "pixels": write_pixels}
    if len(sys.argv) != 3 or sys.argv[1] not in writers:
        sys.exit(__doc__)
    writers[sys.argv[1]](sys.argv[2])


if __name__ == "__main__":
    main()
