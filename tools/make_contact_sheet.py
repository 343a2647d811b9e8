#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Lays the twelve animal pictures out on one contact sheet for looking at.

    python3 tools/make_contact_sheet.py [output.png]

Reads assets/animals/<animal>.bmp and writes docs/pictures.png (or the
file named): a strip of all twelve at their natural size, 100 x 120 pixels
as the animal pages show them, and below it the same twelve enlarged three
times without smoothing, six to a row, each with its name. The ground is
the animal pages' light orange. Needs Pillow (Debian package python3-pil).
"""
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

ANIMALS = ['rat', 'ox', 'tiger', 'rabbit', 'dragon', 'snake',
           'horse', 'goat', 'monkey', 'rooster', 'dog', 'pig']
WIDTH, HEIGHT = 100, 120
ZOOM = 3
COLUMNS = 6
GAP = 12
LABEL = 16
GROUND = (255, 192, 128)  # the animal pages' back colour
INK = (60, 36, 20)


def main(arguments):
    root = Path(__file__).resolve().parent.parent
    target = Path(arguments[0]) if arguments else root / 'docs/pictures.png'
    pictures = [Image.open(root / 'assets/animals' / f'{name}.bmp').convert('RGB') for name in ANIMALS]
    for name, picture in zip(ANIMALS, pictures):
        if picture.size != (WIDTH, HEIGHT):
            raise SystemExit(f'{name}.bmp is {picture.size[0]} x {picture.size[1]}, expected {WIDTH} x {HEIGHT}')

    big_w, big_h = WIDTH * ZOOM, HEIGHT * ZOOM
    rows = (len(pictures) + COLUMNS - 1) // COLUMNS
    sheet_w = GAP + COLUMNS * (big_w + GAP)
    strip_w = GAP + len(pictures) * (WIDTH + GAP)
    sheet_w = max(sheet_w, strip_w)
    sheet_h = GAP + HEIGHT + GAP + LABEL + rows * (big_h + LABEL + GAP)
    sheet = Image.new('RGB', (sheet_w, sheet_h), GROUND)
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.load_default()

    # Natural size, in one strip.
    left = (sheet_w - strip_w) // 2 + GAP
    for picture in pictures:
        sheet.paste(picture, (left, GAP))
        left += WIDTH + GAP

    # Three times, six to a row, each named below.
    top = GAP + HEIGHT + GAP + LABEL
    for index, (name, picture) in enumerate(zip(ANIMALS, pictures)):
        x = GAP + (index % COLUMNS) * (big_w + GAP)
        y = top + (index // COLUMNS) * (big_h + LABEL + GAP)
        sheet.paste(picture.resize((big_w, big_h), Image.NEAREST), (x, y))
        draw.text((x, y + big_h + 2), name, fill=INK, font=font)

    target.parent.mkdir(parents=True, exist_ok=True)
    sheet.save(target, optimize=True)
    print(f'wrote {target}')


if __name__ == '__main__':
    main(sys.argv[1:])
