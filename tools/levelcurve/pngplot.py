"""A tiny line-chart drawer that writes PNG files with nothing but the standard library.

    chart = Chart(960, 360, "Win rate per level", y_max=1.0, y_format="{:.0%}")
    chart.series("regular", [(1, 1.0), (2, 0.9)], colour=(40, 110, 220), dots=True)
    chart.save("win-rate.png")

Axes, grid, labels and a legend come from a 5x7 bitmap font (upper-case letters, digits and a
few signs; lower case is drawn as upper case). Not a general plotting library: one chart per
file, x is the level number, y starts at 0.
"""

import struct
import zlib

# 5x7 glyphs, one string of five bits per row, top row first.
_FONT = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11100", "10010", "10001", "10001", "10001", "10010", "11100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    ",": ["00000", "00000", "00000", "00000", "01100", "00100", "01000"],
    "%": ["11000", "11001", "00010", "00100", "01000", "10011", "00011"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    ":": ["00000", "01100", "01100", "00000", "01100", "01100", "00000"],
    "(": ["00010", "00100", "01000", "01000", "01000", "00100", "00010"],
    ")": ["01000", "00100", "00010", "00010", "00010", "00100", "01000"],
    "/": ["00000", "00001", "00010", "00100", "01000", "10000", "00000"],
    "=": ["00000", "00000", "11111", "00000", "11111", "00000", "00000"],
    "x": ["00000", "10001", "01010", "00100", "01010", "10001", "00000"],
    " ": ["00000"] * 7,
}

WHITE = (255, 255, 255)
INK = (40, 40, 48)
GRID = (226, 228, 234)


def write_png(path, width, height, pixels):
    """pixels: a bytearray of width*height RGB triples, top row first."""
    raw = bytearray()
    stride = width * 3
    for y in range(height):
        raw.append(0)  # filter: none
        raw += pixels[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


class Canvas:
    def __init__(self, width, height, background=WHITE):
        self.width, self.height = width, height
        self.pixels = bytearray(bytes(background) * (width * height))

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 3
            self.pixels[i:i + 3] = bytes(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, thick=1):
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            for ox in range(thick):
                for oy in range(thick):
                    self.put(x0 + ox - thick // 2, y0 + oy - thick // 2, colour)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def text(self, x, y, s, colour=INK, scale=1):
        for ch in s:
            glyph = _FONT.get(ch) or _FONT.get(ch.upper()) or _FONT[" "]
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale,
                                  colour)
            x += 6 * scale

    @staticmethod
    def text_width(s, scale=1):
        return len(s) * 6 * scale


class Chart:
    """One chart: series of (x, y) points over a shared x range, y from 0 to y_max."""

    def __init__(self, width, height, title, y_max, y_format="{:g}", x_label="LEVEL", y_ticks=5):
        self.width, self.height = width, height
        self.title, self.y_max, self.y_format = title, y_max, y_format
        self.x_label, self.y_ticks = x_label, y_ticks
        self._series = []

    def series(self, name, points, colour, dots=False, thick=2):
        """name: its legend entry (None: none)."""
        self._series.append((name, [p for p in points if p[1] is not None], colour, dots, thick))

    def save(self, path):
        c = Canvas(self.width, self.height)
        left, right, top, bottom = 64, 16, 52, 40
        pw, ph = self.width - left - right, self.height - top - bottom
        xs = [x for _, pts, _, _, _ in self._series for x, _ in pts] or [0, 1]
        x_min, x_max = min(xs), max(xs)
        if x_max == x_min:
            x_max = x_min + 1
        y_max = self.y_max or 1

        def px(x):
            return left + (x - x_min) / (x_max - x_min) * pw

        def py(y):
            return top + ph - min(max(y, 0), y_max) / y_max * ph

        c.text(left, 10, self.title, INK, 2)
        for i in range(self.y_ticks + 1):
            v = y_max * i / self.y_ticks
            y = int(py(v))
            c.line(left, y, left + pw, y, GRID)
            label = self.y_format.format(v)
            c.text(left - 6 - Canvas.text_width(label), y - 3, label)
        step = _nice_step((x_max - x_min) / 10)
        x = (int(x_min // step) + 1) * step if x_min % step else x_min
        while x <= x_max:
            gx = int(px(x))
            c.line(gx, top, gx, top + ph, GRID)
            label = "{:g}".format(x)
            c.text(gx - Canvas.text_width(label) // 2, top + ph + 6, label)
            x += step
        c.text(left + pw - Canvas.text_width(self.x_label), top + ph + 20, self.x_label)
        c.line(left, top + ph, left + pw, top + ph, INK)
        c.line(left, top, left, top + ph, INK)
        for name, pts, colour, dots, thick in self._series:
            if dots:
                for x, y in pts:
                    c.rect(int(px(x)) - 1, int(py(y)) - 1, int(px(x)) + 2, int(py(y)) + 2, _tint(colour))
            else:
                for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
                    c.line(px(x0), py(y0), px(x1), py(y1), colour, thick)
        # The legend, under the title.
        lx = left
        for name, _, colour, dots, _ in self._series:
            if name is None:
                continue
            c.rect(lx, 35, lx + 14, 41, _tint(colour) if dots else colour)
            c.text(lx + 18, 34, name)
            lx += Canvas.text_width(name) + 34
        write_png(path, self.width, self.height, c.pixels)


def _tint(colour):
    """A paler shade, for the per-level dots under a band's line."""
    return tuple(int(v + (255 - v) * 0.55) for v in colour)


def _nice_step(raw):
    for step in (1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000):
        if step >= raw:
            return step
    return 1000
