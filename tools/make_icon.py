#!/usr/bin/env python3
"""Builds the program icon from its pixel-grid sources.

assets/src/icon-32.txt and assets/src/icon-16.txt are the drawings, one
character a pixel: '.' transparent, K black, W white, C cyan, L light grey,
D dark grey. The tool writes assets/vellimor.ico with three images (32 x 32
and 16 x 16 in 16 colours, 32 x 32 in black and white, each with its
transparency mask) and the PNG copies installed into the hicolor theme.
Standard library only, so it runs wherever python3 does.

    python3 tools/make_icon.py [repository root]
"""
import struct
import sys
import zlib
from pathlib import Path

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


def write_png(path, rows):
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for ch in row:
            if ch == '.':
                raw += bytes((0, 0, 0, 0))
            else:
                raw += bytes(VGA[COLOUR_INDEX[ch]]) + b'\xff'

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    path.write_bytes(png)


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
    write_png(root / 'assets/vellimor-32.png', big)
    write_png(root / 'assets/vellimor-16.png', small)


if __name__ == '__main__':
    main()
