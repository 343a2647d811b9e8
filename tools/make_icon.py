#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds the program icon from its pixel-grid sources.

assets/src/icon-32.txt and assets/src/icon-16.txt are the drawings, one
character a pixel: '.' transparent, K black, W white, C cyan, L light grey,
D dark grey. The tool writes assets/vellimor.ico with three images (32 x 32
and 16 x 16 in 16 colours, 32 x 32 in black and white, each with its
transparency mask) and the PNG copies installed into the hicolor theme:
the two drawings at their own size, and enlarged pixel for pixel (the 16
one three times for 48, the 32 one two and four times for 64 and 128).
The PNGs are written with Pillow (Debian package python3-pil); the icon
file is written here, since Pillow cannot write 4-bit icon images.

The program itself takes the five PNG images as raw pixels, which it needs
no decoder for: assets/vellimor-icon.argb holds them one after another, 16,
32, 48, 64 and 128 pixels square, each row by row from the top, a pixel as
a 32-bit little-endian word 0xAARRGGBB (every pixel is either opaque or
wholly transparent: 0x00000000).

    python3 tools/make_icon.py [repository root]
"""
import struct
import sys
from pathlib import Path

from PIL import Image

# The 16-colour palette every 4-bit icon uses, as (red, green, blue).
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]
COLOUR_INDEX = {'K': 0, 'L': 7, 'D': 8, 'C': 14, 'W': 15}
# In black and white the title bar is a white band between black lines and
# the shadow is black; white stays white, everything else drawn is black.
MONO_INDEX = {'K': 0, 'D': 0, 'L': 0, 'C': 1, 'W': 1}


def read_grid(path):
    rows = [line.rstrip('\n') for line in path.read_text().splitlines() if line.strip('\n')]
    size = len(rows)
    if any(len(row) != size for row in rows):
        raise SystemExit(f"{path}: expected a square grid of {size} x {size} characters")
    for row in rows:
        for ch in row:
            if ch != '.' and ch not in COLOUR_INDEX:
                raise SystemExit(f"{path}: unknown pixel character {ch!r}")
    return rows


def mono_grid(rows):
    """The black-and-white drawing: the cyan bar gets black lines above and below."""
    out = [list(row) for row in rows]
    size = len(rows)
    for y in range(size):
        for x in range(size):
            if rows[y][x] == 'C':
                for dy in (-1, 1):
                    yy = y + dy
                    if 0 <= yy < size and rows[yy][x] not in ('C', '.', 'K'):
                        out[yy][x] = 'K'
    return [''.join(row) for row in out]


def pack_rows(rows, bits, index):
    """Bottom-up rows of palette indexes, each padded to four bytes."""
    data = bytearray()
    for row in reversed(rows):
        bitstring = 0
        nbits = 0
        line = bytearray()
        for ch in row:
            value = index.get(ch, 0)
            bitstring = (bitstring << bits) | value
            nbits += bits
            if nbits == 8:
                line.append(bitstring)
                bitstring = nbits = 0
        if nbits:
            line.append(bitstring << (8 - nbits))
        while len(line) % 4:
            line.append(0)
        data += line
    return bytes(data)


def ico_image(rows, bits, palette, index):
    size = len(rows)
    xor = pack_rows(rows, bits, index)
    mask = pack_rows(rows, 1, {ch: 0 for ch in COLOUR_INDEX} | {'.': 1})
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, bits, 0, len(xor) + len(mask), 0, 0, 0, 0)
    colours = b''.join(struct.pack('BBBB', b, g, r, 0) for (r, g, b) in palette)
    return header + colours + xor + mask


def write_ico(path, images):
    directory = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    blobs = []
    for size, colours, bits, blob in images:
        directory += struct.pack('<BBBBHHII', size % 256, size % 256, colours % 256, 0, 1, bits, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    path.write_bytes(bytes(directory) + b''.join(blobs))


def picture(rows):
    """The drawing as a true-colour image with a transparent ground."""
    size = len(rows)
    image = Image.new('RGBA', (size, size), (0, 0, 0, 0))
    image.putdata([(0, 0, 0, 0) if ch == '.' else VGA[COLOUR_INDEX[ch]] + (255,) for row in rows for ch in row])
    return image


def write_pngs(root, rows, factors):
    image = picture(rows)
    for factor in factors:
        size = len(rows) * factor
        image.resize((size, size), Image.Resampling.NEAREST).save(root / f'assets/vellimor-{size}.png', optimize=True)


def enlarged(rows, factor):
    """The drawing enlarged pixel for pixel."""
    return [''.join(ch * factor for ch in row) for row in rows for _ in range(factor)]


def write_raw(path, drawings):
    data = bytearray()
    for rows in drawings:
        for row in rows:
            for ch in row:
                if ch == '.':
                    data += struct.pack('<I', 0)
                else:
                    r, g, b = VGA[COLOUR_INDEX[ch]]
                    data += struct.pack('<I', 0xFF000000 | r << 16 | g << 8 | b)
    path.write_bytes(bytes(data))


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    big = read_grid(root / 'assets/src/icon-32.txt')
    small = read_grid(root / 'assets/src/icon-16.txt')
    images = [
        (32, 16, 4, ico_image(big, 4, VGA, COLOUR_INDEX)),
        (16, 16, 4, ico_image(small, 4, VGA, COLOUR_INDEX)),
        (32, 2, 1, ico_image(mono_grid(big), 1, [(0, 0, 0), (255, 255, 255)], MONO_INDEX)),
    ]
    write_ico(root / 'assets/vellimor.ico', images)
    write_pngs(root, big, (1, 2, 4))
    write_pngs(root, small, (1, 3))
    write_raw(root / 'assets/vellimor-icon.argb',
              [small, big, enlarged(small, 3), enlarged(big, 2), enlarged(big, 4)])


if __name__ == '__main__':
    main()
