#!/usr/bin/env python3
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

Standard library only apart from rsvg-convert.
"""
import math
import random
import shutil
import struct
import subprocess
import sys
import zlib
from pathlib import Path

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


# ---------------------------------------------------------------- PNG in/out

def read_png_rgba(data):
    """Decodes an 8-bit RGBA or RGB PNG (as rsvg-convert writes it) into rows of (r, g, b, a)."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit('rsvg-convert did not write a PNG')
    pos = 8
    idat = bytearray()
    width = height = colour_type = None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour_type, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour_type not in (2, 6) or interlace:
                raise SystemExit(f'unexpected PNG form: depth {depth}, colour type {colour_type}')
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    channels = 4 if colour_type == 6 else 3
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    offset = 0
    for _ in range(height):
        kind = raw[offset]
        line = bytearray(raw[offset + 1:offset + 1 + stride])
        offset += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + channels]) + ((255,) if channels == 3 else ())
                     for x in range(width)])
        previous = line
    return width, height, rows


def write_png(path, rows):
    height = len(rows)
    width = len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    path.write_bytes(png)


# ------------------------------------------------------------------- the BMP

def bmp_bytes(rows):
    """An uncompressed 24-bit bitmap: 14-byte file header, 40-byte info header, bottom row first."""
    height = len(rows)
    width = len(rows[0])
    row_size = (width * 3 + 3) // 4 * 4
    image_size = row_size * height
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(row_size - len(line))
        pixels += line
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, image_size, 0, 0, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + image_size, 0, 0, 14 + 40)
    return header + info + bytes(pixels)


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
    tool = shutil.which('rsvg-convert')
    if tool is None:
        raise SystemExit('rsvg-convert is missing: apt-get install librsvg2-bin')
    result = subprocess.run([tool, '--width', str(WIDTH), '--height', str(HEIGHT), '--format', 'png', str(svg)],
                            check=True, capture_output=True)
    width, height, rows = read_png_rgba(result.stdout)
    if (width, height) != (WIDTH, HEIGHT):
        raise SystemExit(f'{svg}: rendered at {width} x {height}, expected {WIDTH} x {HEIGHT}')
    return rows


def picture(svg, seed):
    ground = parchment(seed)
    drawing = render_svg(svg)
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            r, g, b, a = drawing[y][x]
            t = a / 255
            back = ground[y][x]
            row.append(tuple(int(round(c * t + back[i] * (1 - t))) for i, c in enumerate((r, g, b))))
        rows.append(row)
    return rows


def zoomed(rows, factor):
    out = []
    for row in rows:
        line = [pixel for pixel in row for _ in range(factor)]
        out.extend([line] * factor)
    return out


def sheet(pictures, columns, gap):
    lines = (len(pictures) + columns - 1) // columns
    width = columns * WIDTH + (columns + 1) * gap
    height = lines * HEIGHT + (lines + 1) * gap
    out = [[(255, 192, 128)] * width for _ in range(height)]
    for index, rows in enumerate(pictures):
        left = gap + (index % columns) * (WIDTH + gap)
        top = gap + (index // columns) * (HEIGHT + gap)
        for y, row in enumerate(rows):
            out[top + y][left:left + WIDTH] = row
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
        rows = picture(sources / f'{name}.svg', seed)
        data = bmp_bytes(rows)
        assert len(data) == 36054
        (target / f'{name}.bmp').write_bytes(data)
        done.append(rows)
        if preview:
            preview.mkdir(parents=True, exist_ok=True)
            write_png(preview / f'{name}.png', zoomed(rows, ZOOM))
    if preview:
        write_png(preview / 'sheet.png', zoomed(sheet(done, 6, 6), 2))
    print(f'wrote {len(done)} pictures to {target}')


if __name__ == '__main__':
    main(sys.argv[1:])
