#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that no animal figure is cut by its picture's frame.

    python3 tools/check_picture_edges.py [--band N]

Reads assets/animals/<animal>.bmp and counts, for each picture, the pixels
of the dark outline ink (#2a1a12, each channel within 60, which takes in
ink blended a little with what lies under it but not the parchment's
brown rim, whose colour is no figure's) that lie within N pixels of the
picture's edge (3 unless told: the outer rows and columns 0, 1 and 2). Prints one line per picture and exits with status 1 if any
picture has ink there. Needs Pillow (Debian package python3-pil).
"""
import sys
from pathlib import Path

from PIL import Image

ANIMALS = ['rat', 'ox', 'tiger', 'rabbit', 'dragon', 'snake',
           'horse', 'goat', 'monkey', 'rooster', 'dog', 'pig']
INK = (42, 26, 18)
TOLERANCE = 60


def is_ink(pixel):
    return all(abs(c - i) <= TOLERANCE for c, i in zip(pixel, INK))


def ink_at_edge(image, band):
    width, height = image.size
    pixels = image.load()
    found = []
    for y in range(height):
        for x in range(width):
            if min(x, y, width - 1 - x, height - 1 - y) < band and is_ink(pixels[x, y]):
                found.append((x, y))
    return found


def main(arguments):
    band = 3
    if arguments[:1] == ['--band']:
        band = int(arguments[1])
    root = Path(__file__).resolve().parent.parent
    failed = False
    for name in ANIMALS:
        image = Image.open(root / 'assets/animals' / f'{name}.bmp').convert('RGB')
        found = ink_at_edge(image, band)
        failed |= bool(found)
        where = ''
        if found:
            sides = sorted({'top' if y < band else 'bottom' if y >= image.height - band else
                            'left' if x < band else 'right' for x, y in found})
            where = ' at the ' + ', '.join(sides)
        print(f'{name:8} {len(found):3} ink pixels within {band} of the edge{where}')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
