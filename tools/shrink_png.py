#!/usr/bin/env python3
"""Makes the player's PNG pictures small for docs/screenshots: the colours cut to 5 bits a channel
(the banding is not visible at this size) and the rows stored with the PNG filter that suits each
best, deflated hard; --half first halves them (each pixel the mean of four).
Usage: tools/shrink_png.py [--half] FILE.png [...] (rewritten in place)."""
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG"
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, path + ": only 8-bit RGB(A) pictures"
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(row)
        previous = row
    if step == 4:
        rows = [bytearray(v for i, v in enumerate(r) if i % 4 != 3) for r in rows]
    return width, height, rows


def write(path, width, height, rows):
    out, previous = bytearray(), bytearray(width * 3)
    for row in rows:
        sub = bytearray((row[i] - (row[i - 3] if i >= 3 else 0)) & 255 for i in range(len(row)))
        up = bytearray((row[i] - previous[i]) & 255 for i in range(len(row)))
        cost = lambda r: sum(v if v < 128 else 256 - v for v in r)
        kind, body = min(((0, row), (1, sub), (2, up)), key=lambda k: cost(k[1]))
        out.append(kind)
        out += body
        previous = row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(out), 9))
                           + chunk(b"IEND", b""))


def halve(width, height, rows):
    out = []
    for y in range(0, height - 1, 2):
        a, b = rows[y], rows[y + 1]
        row = bytearray()
        for x in range(0, width - 1, 2):
            for c in range(3):
                i, j = 3 * x + c, 3 * x + 3 + c
                row.append((a[i] + a[j] + b[i] + b[j] + 2) // 4)
        out.append(row)
    return width // 2, height // 2, out


half = "--half" in sys.argv[1:]
for path in [a for a in sys.argv[1:] if a != "--half"]:
    width, height, rows = read(path)
    if half:
        width, height, rows = halve(width, height, rows)
    rows = [bytearray(v & 0xF8 | v >> 5 for v in row) for row in rows]
    write(path, width, height, rows)
