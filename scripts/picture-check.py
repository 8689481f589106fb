#!/usr/bin/env python3
# Fails when a PNG is missing, empty or flat (too few distinct colours (under 100), or too little
# brightness variance): the check behind the screenshot and gallery scripts.
#
#   scripts/picture-check.py shot.png
#
# Standard library only. Other checks use it as a module: flatness(png_bytes) returns the
# figures and the fault (None when the picture is fine).
import struct, sys, zlib


def flatness(data):
    # (width, height, colours, brightness sd, fault or None) for a PNG's bytes.
    if len(data) < 8 or data[:8] != b"\x89PNG\r\n\x1a\n":
        return 0, 0, 0, 0.0, "empty or not a PNG"
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                return width, height, 0, 0.0, "expected 8-bit RGB or RGBA"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    colours, lum = set(), []
    for y in range(0, height, 2):
        row = rows[y]
        for x in range(0, width, 2):
            r, g, b = row[x * bpp], row[x * bpp + 1], row[x * bpp + 2]
            colours.add((r >> 3, g >> 3, b >> 3))
            lum.append(0.299 * r + 0.587 * g + 0.114 * b)
    mean = sum(lum) / len(lum)
    sd = (sum((v - mean) ** 2 for v in lum) / len(lum)) ** 0.5
    return width, height, len(colours), sd, "the picture is flat" if len(colours) < 100 or sd < 20 else None


if __name__ == "__main__":
    path = sys.argv[1]
    try:
        data = open(path, "rb").read()
    except OSError as e:
        sys.exit(f"picture-check: {e}")
    width, height, colours, sd, fault = flatness(data)
    if not width:
        sys.exit(f"picture-check: {path} is {fault}")
    if fault and not colours:
        sys.exit(f"picture-check: {fault}")
    print(f"picture-check: {path}: {width}x{height}, {colours} colours, brightness sd {sd:.1f}")
    if fault:
        sys.exit(f"picture-check: {fault}")
