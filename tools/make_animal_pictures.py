#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds the twelve animal pictures of the zodiac pages.

    python3 tools/make_animal_pictures.py [--preview DIR] [animal ...]

Each picture is drawn by hand as an SVG, assets/src/animals/<animal>.svg,
on a 100 x 120 canvas with a transparent ground: the robed animal with its
ribbons and its object, outlined in dark ink, and its earthly-branch
character as red brush strokes in its corner. The tool renders every SVG
with rsvg-convert (Debian package librsvg2-bin) at exactly 100 x 120
pixels, lays it over an aged-parchment ground that it makes itself (cream
in the middle, mottled light brown, darkening to a brown rim; the mottling
is noise from a fixed seed per animal, so every run gives the same
pixels) and writes assets/animals/<animal>.bmp: an uncompressed 24-bit
Windows bitmap of 36054 bytes, bottom row first, blue-green-red.

To redraw a picture, edit its SVG and run the command above; the same
sources and the same rsvg-convert give the same bytes (the committed
pictures were made with rsvg-convert 2.54.7). With --preview DIR
the tool also writes each finished picture, and a sheet of those it
made, as PNG scaled up four times for looking at. Naming animals (rat,
ox, ...) makes only their pictures; without names it makes all twelve.

Needs rsvg-convert and Pillow (Debian package python3-pil), which reads
rsvg-convert's PNG and writes the bitmaps (with 0 pixels per metre, as the
committed ones have) and the previews.
"""
import io
import math
import random
import shutil
import subprocess
import sys
from pathlib import Path

from PIL import Image

WIDTH = 100
HEIGHT = 120
ZOOM = 4

# The animals in the zodiac's order, each with the seed of its parchment.
ANIMALS = [
    ('rat', 1101), ('ox', 1102), ('tiger', 1103), ('rabbit', 1104),
    ('dragon', 1105), ('snake', 1106), ('horse', 1107), ('goat', 1108),
    ('monkey', 1109), ('rooster', 1110), ('dog', 1111), ('pig', 1112),
]

# The parchment's colours, as (red, green, blue).
CREAM = (248, 236, 204)
MOTTLE = (221, 193, 146)
RIM = (139, 88, 44)


# ----------------------------------------------------------- the parchment

def smooth(t):
    return t * t * (3 - 2 * t)


def value_noise(rng, cell):
    """Smoothly interpolated random values on a grid of `cell` pixels, in 0..1."""
    columns = WIDTH // cell + 2
    lines = HEIGHT // cell + 2
    grid = [[rng.random() for _ in range(columns)] for _ in range(lines)]
    field = []
    for y in range(HEIGHT):
        gy, fy = divmod(y / cell, 1)
        gy = int(gy)
        sy = smooth(fy)
        row = []
        for x in range(WIDTH):
            gx, fx = divmod(x / cell, 1)
            gx = int(gx)
            sx = smooth(fx)
            top = grid[gy][gx] + (grid[gy][gx + 1] - grid[gy][gx]) * sx
            bottom = grid[gy + 1][gx] + (grid[gy + 1][gx + 1] - grid[gy + 1][gx]) * sx
            row.append(top + (bottom - top) * sy)
        field.append(row)
    return field


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def parchment(seed):
    rng = random.Random(seed)
    coarse = value_noise(rng, 16)
    middle = value_noise(rng, 7)
    fine = value_noise(rng, 3)
    edge = value_noise(rng, 9)
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            n = 0.5 * coarse[y][x] + 0.33 * middle[y][x] + 0.17 * fine[y][x]
            # Light-brown stains where the noise runs high.
            stain = min(1.0, max(0.0, (n - 0.50) * 3.2))
            colour = mix(CREAM, MOTTLE, stain * 0.85)
            # Towards the edges the sheet darkens to a brown rim; the rim's
            # inner line wanders with its own noise.
            distance = min(x + 0.5, WIDTH - x - 0.5, y + 0.5, HEIGHT - y - 0.5)
            corner = math.hypot(max(0.0, 14 - x - 0.5, x + 0.5 - (WIDTH - 14)),
                                max(0.0, 14 - y - 0.5, y + 0.5 - (HEIGHT - 14)))
            depth = max(0.0, 1 - (distance + 4 * edge[y][x]) / 13) ** 1.6 + max(0.0, corner - 6) / 30
            colour = mix(colour, RIM, min(1.0, depth))
            row.append(colour)
        rows.append(row)
    return rows


# --------------------------------------------------------------- rendering

def render_svg(svg):
    """The SVG drawn at the picture's size, as rows of (r, g, b, a)."""
    tool = shutil.which('rsvg-convert')
    if tool is None:
        raise SystemExit('rsvg-convert is missing: apt-get install librsvg2-bin')
    result = subprocess.run([tool, '--width', str(WIDTH), '--height', str(HEIGHT), '--format', 'png', str(svg)],
                            check=True, capture_output=True)
    drawing = Image.open(io.BytesIO(result.stdout)).convert('RGBA')
    if drawing.size != (WIDTH, HEIGHT):
        raise SystemExit(f'{svg}: rendered at {drawing.size[0]} x {drawing.size[1]}, expected {WIDTH} x {HEIGHT}')
    pixels = list(drawing.getdata())
    return [pixels[y * WIDTH:(y + 1) * WIDTH] for y in range(HEIGHT)]


def picture(svg, seed):
    """The drawing laid over its parchment, as an RGB image."""
    ground = parchment(seed)
    drawing = render_svg(svg)
    pixels = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            r, g, b, a = drawing[y][x]
            t = a / 255
            back = ground[y][x]
            pixels.append(tuple(int(round(c * t + back[i] * (1 - t))) for i, c in enumerate((r, g, b))))
    image = Image.new('RGB', (WIDTH, HEIGHT))
    image.putdata(pixels)
    return image


def zoomed(image, factor):
    return image.resize((image.width * factor, image.height * factor), Image.Resampling.NEAREST)


def sheet(pictures, columns, gap):
    lines = (len(pictures) + columns - 1) // columns
    width = columns * WIDTH + (columns + 1) * gap
    height = lines * HEIGHT + (lines + 1) * gap
    out = Image.new('RGB', (width, height), (255, 192, 128))
    for index, image in enumerate(pictures):
        out.paste(image, (gap + (index % columns) * (WIDTH + gap), gap + (index // columns) * (HEIGHT + gap)))
    return out


def main(arguments):
    preview = None
    if arguments[:1] == ['--preview']:
        preview = Path(arguments[1])
        arguments = arguments[2:]
    known = [name for name, _ in ANIMALS]
    for name in arguments:
        if name not in known:
            raise SystemExit(f'unknown animal {name!r}; the animals are: {" ".join(known)}')
    wanted = [(name, seed) for name, seed in ANIMALS if not arguments or name in arguments]
    root = Path(__file__).resolve().parent.parent
    sources = root / 'assets/src/animals'
    target = root / 'assets/animals'
    target.mkdir(parents=True, exist_ok=True)
    done = []
    for name, seed in wanted:
        image = picture(sources / f'{name}.svg', seed)
        # An uncompressed 24-bit bitmap: 14-byte file header, 40-byte info
        # header, bottom row first, blue-green-red.
        path = target / f'{name}.bmp'
        image.save(path, 'BMP', dpi=(0, 0))
        assert path.stat().st_size == 36054
        done.append(image)
        if preview:
            preview.mkdir(parents=True, exist_ok=True)
            zoomed(image, ZOOM).save(preview / f'{name}.png')
    if preview:
        zoomed(sheet(done, 6, 6), 2).save(preview / 'sheet.png')
    print(f'wrote {len(done)} pictures to {target}')


if __name__ == '__main__':
    main(sys.argv[1:])
