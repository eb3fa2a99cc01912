#!/usr/bin/env python3
"""Writes the game's textures, content/Textures/*.png, from the procedural recipes below.

Surfaces (tiling, RGB): stone walls, flagstone and wooden floors, carpet, wood, iron, cloth,
parchment, bone. Interface pictures (RGBA): the coin, key and lock icons and the rounded button
background. Every picture is made here from seeded noise and shapes; the PNG files are written by
this script's own encoder (zlib + struct), so the output is the same byte for byte on every run.

    tools/make_textures.py            rewrite the textures
    tools/make_textures.py --check    exit 1 when a texture differs from what the recipes give
"""
import math
import os
import random
import struct
import sys
import zlib

import generated_files

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TEXTURES = os.path.join(ROOT, "content", "Textures")


# ---- PNG ------------------------------------------------------------------------------------------

def png(width, height, rows, alpha):
    """The PNG file of rows (lists of (r, g, b[, a]) in 0..1), 8 bits a channel."""
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter: none
        for px in row:
            for c in px[:4 if alpha else 3]:
                raw.append(max(0, min(255, int(c * 255 + 0.5))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


# ---- noise ----------------------------------------------------------------------------------------

class Noise:
    """Tileable value noise: a lattice of period cells, smoothly interpolated."""

    def __init__(self, seed, period):
        rnd = random.Random(seed)
        self.period = period
        self.grid = [[rnd.random() for _ in range(period)] for _ in range(period)]

    def at(self, u, v):
        """u, v in lattice cells; wraps at the period."""
        x0, y0 = int(math.floor(u)), int(math.floor(v))
        fx, fy = u - x0, v - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        p = self.period
        g = self.grid
        a = g[y0 % p][x0 % p] + (g[y0 % p][(x0 + 1) % p] - g[y0 % p][x0 % p]) * fx
        b = g[(y0 + 1) % p][x0 % p] + (g[(y0 + 1) % p][(x0 + 1) % p] - g[(y0 + 1) % p][x0 % p]) * fx
        return a + (b - a) * fy


def fractal(seed, size, octaves=4, base=4):
    """A function (x, y) -> 0..1 of fractal noise tiling over size pixels."""
    layers = [Noise(seed * 31 + i, base << i) for i in range(octaves)]

    def f(x, y):
        total, weight, amp = 0.0, 0.0, 1.0
        for i, layer in enumerate(layers):
            cells = base << i
            total += amp * layer.at(x * cells / size, y * cells / size)
            weight += amp
            amp *= 0.5
        return total / weight
    return f


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def scale(c, k):
    return tuple(x * k for x in c)


def image(size, shade):
    return [[shade(x, y) for x in range(size)] for y in range(size)]


# ---- surfaces -------------------------------------------------------------------------------------

def blocks(size, rows, columns, seed, mortar, stagger=True):
    """For each pixel: (block id, distance to the nearest joint in pixels)."""
    rnd = random.Random(seed)
    row_h = size / rows
    col_w = size / columns
    shades = [[rnd.random() for _ in range(columns)] for _ in range(rows)]

    def at(x, y):
        r = int(y // row_h)
        shift = col_w / 2 if stagger and r % 2 else 0
        xs = (x + shift) % size
        c = int(xs // col_w)
        dy = min(y - r * row_h, (r + 1) * row_h - y)
        dx = min(xs - c * col_w, (c + 1) * col_w - xs)
        return shades[r][c], min(dx, dy)
    return at


def stone_wall(size=128):
    grain = fractal(1, size, 5, 4)
    cut = blocks(size, 4, 2, 11, 2)

    def shade(x, y):
        tone, joint = cut(x + 0.5, y + 0.5)
        n = grain(x, y)
        base = mix((0.5, 0.43, 0.35), (0.74, 0.66, 0.55), 0.35 + 0.4 * tone)
        c = scale(base, 0.72 + 0.5 * n)
        if joint < 2.2:
            return scale((0.36, 0.31, 0.26), 0.8 + 0.4 * n)
        if joint < 4:  # worn edges
            c = scale(c, 0.82 + 0.05 * joint)
        return c
    return image(size, shade)


def flagstone(size=128):
    grain = fractal(2, size, 5, 4)
    cut = blocks(size, 2, 2, 12, 2)
    stain = fractal(3, size, 3, 2)

    def shade(x, y):
        tone, joint = cut(x + 0.5, y + 0.5)
        n = grain(x, y)
        base = mix((0.44, 0.35, 0.27), (0.64, 0.53, 0.42), 0.3 + 0.5 * tone)
        c = scale(base, (0.75 + 0.45 * n) * (0.85 + 0.3 * stain(x, y)))
        if joint < 2.5:
            return scale((0.26, 0.2, 0.15), 0.8 + 0.4 * n)
        return c
    return image(size, shade)


def wood_planks(size=128, seed=4, dark=False):
    grain = fractal(seed, size, 4, 4)
    rnd = random.Random(seed)
    planks = 4
    tones = [rnd.random() for _ in range(planks)]
    ends = [rnd.random() * size for _ in range(planks)]

    def shade(x, y):
        p = int(x * planks // size)
        local = x - p * size / planks
        n = grain(x * 0.25 + p * 7, y * 2.0)
        streak = 0.5 + 0.5 * math.sin((local * 0.9 + n * 9.0) * 1.3)
        base = (0.42, 0.26, 0.13) if not dark else (0.3, 0.18, 0.09)
        c = scale(base, 0.75 + 0.25 * tones[p] + 0.2 * streak + 0.2 * (n - 0.5))
        if local < 1.5 or local > size / planks - 1.0:
            return scale(base, 0.4)
        if abs(((y - ends[p]) % size)) < 1.2:  # plank ends
            return scale(base, 0.45)
        return c
    return image(size, shade)


def carpet(size=128):
    fuzz = fractal(5, size, 3, 16)

    def shade(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        n = fuzz(x, y)
        c = (0.62, 0.1, 0.1)
        if 6 <= edge < 14:
            c = (0.85, 0.65, 0.2)  # the gold border
        elif edge >= 14:
            u, v = (x - size / 2) / (size / 2 - 14), (y - size / 2) / (size / 2 - 14)
            if abs(abs(u) + abs(v) - 0.55) < 0.06 or abs(u) + abs(v) < 0.12:
                c = (0.85, 0.65, 0.2)
        weave = 0.92 + 0.08 * ((x + y) % 2)
        return scale(c, weave * (0.85 + 0.3 * n))
    return image(size, shade)


def iron(size=128):
    grain = fractal(6, size, 5, 8)
    streaks = fractal(7, size, 3, 2)

    def shade(x, y):
        n = grain(x, y)
        c = scale((0.42, 0.44, 0.48), 0.7 + 0.45 * n + 0.15 * streaks(x * 0.2, y * 3))
        # Rivets along the plate edges.
        for rx, ry in ((8, 8), (size - 8, 8), (8, size - 8), (size - 8, size - 8), (size // 2, 8),
                       (size // 2, size - 8), (8, size // 2), (size - 8, size // 2)):
            d = math.hypot(x - rx, y - ry)
            if d < 4:
                return scale((0.7, 0.72, 0.76), 1.1 - d * 0.12)
        if min(x, y, size - 1 - x, size - 1 - y) < 2:
            return scale(c, 0.55)
        return c
    return image(size, shade)


def cloth(size=128):
    fuzz = fractal(8, size, 3, 8)

    def shade(x, y):
        warp = 0.5 + 0.5 * math.sin(x * math.pi / 2)
        weft = 0.5 + 0.5 * math.sin(y * math.pi / 2)
        v = 0.8 + 0.1 * (warp if (x // 2 + y // 2) % 2 else weft) + 0.15 * (fuzz(x, y) - 0.5)
        return (v, v, v)
    return image(size, shade)


def parchment(size=128):
    blotch = fractal(9, size, 5, 2)

    def shade(x, y):
        n = blotch(x, y)
        return scale((0.93, 0.84, 0.64), 0.8 + 0.3 * n)
    return image(size, shade)


def bone(size=64):
    grain = fractal(10, size, 4, 4)

    def shade(x, y):
        n = grain(x, y * 0.3)
        return scale((0.93, 0.9, 0.8), 0.82 + 0.25 * n)
    return image(size, shade)


# ---- interface pictures ---------------------------------------------------------------------------

def coverage(d):
    """Anti-aliased coverage of a pixel whose centre is d pixels inside a shape's edge."""
    return max(0.0, min(1.0, d + 0.5))


def over(dst, src, a):
    return tuple(d + (s - d) * a for d, s in zip(dst[:3], src[:3])) + (max(dst[3], a) if len(dst) > 3 else a,)


def rounded_rect_distance(x, y, w, h, r):
    """Signed distance inside (positive) a w by h rectangle at the origin with corner radius r."""
    qx = abs(x - w / 2) - (w / 2 - r)
    qy = abs(y - h / 2) - (h / 2 - r)
    outside = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0)
    return r - outside


def button(size=64):
    r = 16

    def shade(x, y):
        d = rounded_rect_distance(x + 0.5, y + 0.5, size, size, r)
        a = coverage(d)
        # The tint colours it; a darker rim gives it an edge.
        v = 1.0 if d >= 2.5 else 0.72
        return (v, v, v, a)
    return [[shade(x, y) for x in range(size)] for y in range(size)]


def coin(size=64):
    c = size / 2

    def shade(x, y):
        d = c - 2 - math.hypot(x + 0.5 - c, y + 0.5 - c)
        a = coverage(d)
        light = 0.85 + 0.3 * ((c - y) / c) * 0.5 - 0.15 * ((x - c) / c)
        col = scale((1.0, 0.78, 0.18), light)
        if 2 < d < 6:
            col = scale((0.8, 0.55, 0.1), light)
        inner = abs(x + 0.5 - c) < 4 and abs(y + 0.5 - c) < 12  # an embossed bar
        if inner:
            col = scale((1.0, 0.9, 0.45), light)
        return col + (a,)
    return [[shade(x, y) for x in range(size)] for y in range(size)]


def key_icon(size=64):
    gold = (0.98, 0.8, 0.25)

    def shade(x, y):
        px, py = x + 0.5, y + 0.5
        ring = 9 - abs(math.hypot(px - 18, py - 32) - 11)  # the bow, a ring
        shaft = min(5 - abs(py - 32), px - 28, 58 - px)
        bit1 = min(4 - abs(px - 50), py - 32, 44 - py)
        bit2 = min(3 - abs(px - 41), py - 32, 41 - py)
        d = max(ring / 2.5, shaft, bit1, bit2)
        return scale(gold, 0.85 + 0.2 * (1 - py / size)) + (coverage(d),)
    return [[shade(x, y) for x in range(size)] for y in range(size)]


def lock_icon(size=64):
    body = (0.85, 0.7, 0.25)
    steel = (0.72, 0.74, 0.78)

    def shade(x, y):
        px, py = x + 0.5, y + 0.5
        box = rounded_rect_distance(px - 12, py - 28, 40, 30, 5)
        shackle = min(5 - abs(math.hypot(px - 32, py - 28) - 13), 28 - py + 1)
        hole = 3.5 - math.hypot(px - 32, py - 40)
        slot = min(2 - abs(px - 32), py - 40, 50 - py)
        if box > 0 and max(hole, slot) > 0:
            return (0.15, 0.1, 0.05, 1.0)
        if box > -0.5:
            return scale(body, 0.9 + 0.15 * (1 - py / size)) + (coverage(box),)
        return steel + (coverage(shackle),)
    return [[shade(x, y) for x in range(size)] for y in range(size)]


SURFACES = {
    "StoneWall": stone_wall,
    "Flagstone": flagstone,
    "WoodFloor": lambda: wood_planks(128, 4),
    "Wood": lambda: wood_planks(128, 14, dark=True),
    "Carpet": carpet,
    "Iron": iron,
    "Cloth": cloth,
    "Parchment": parchment,
    "Bone": bone,
}
ICONS = {
    "Button": button,
    "Coin": coin,
    "Key": key_icon,
    "Lock": lock_icon,
}


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(TEXTURES, exist_ok=True)
    stale = []
    for table, alpha in ((SURFACES, False), (ICONS, True)):
        for name, make in sorted(table.items()):
            rows = make()
            path = os.path.join(TEXTURES, name + ".png")
            generated_files.update(path, png(len(rows[0]), len(rows), rows, alpha), check, stale)
    return generated_files.finish(stale, check, "tools/make_textures.py")


if __name__ == "__main__":
    sys.exit(main())
