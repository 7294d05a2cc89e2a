#!/usr/bin/env python3
"""Draws the chart's button pictures (KV_*.png) into src/chartview/pictures.

The pictures are simple pixel drawings made for Ruvelo. Run from the
repository root after changing a drawing:

    python3 tools/chartpictures/make_pictures.py

Only the standard library is used (PNG written with zlib).
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "chartview", "pictures")

CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
GREY = (128, 128, 128, 255)
SILVER = (192, 192, 192, 255)
WHITE = (255, 255, 255, 255)
RED = (208, 32, 32, 255)
BLUE = (32, 64, 208, 255)
GREEN = (32, 150, 48, 255)
NAVY = (0, 0, 128, 255)
ORANGE = (230, 140, 20, 255)
AQUA = (0, 190, 220, 255)


class Pic:
    def __init__(self, w=16, h=16):
        self.w, self.h = w, h
        self.px = [[CLEAR] * w for _ in range(h)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.dot(x, y, c)
                elif fill:
                    self.dot(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def candle(self, x, top, y0, y1, bottom, c, fill):
        self.line(x + 1, top, x + 1, bottom, c)
        self.rect(x, y0, x + 2, y1, c, fill)

    def save(self, name):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png)


def candles(fill_up, fill_dn, bars=False):
    p = Pic()
    specs = [(1, 3, 5, 10, 13, fill_up), (6, 1, 3, 8, 11, fill_dn), (11, 4, 6, 12, 14, fill_up)]
    for x, top, y0, y1, bottom, fill in specs:
        if bars:
            p.line(x + 1, top, x + 1, bottom, BLACK)
            p.dot(x, y0, BLACK)
            p.dot(x + 2, y1, BLACK)
        else:
            p.candle(x, top, y0, y1, bottom, BLACK, fill)
    return p


def draw_all():
    pics = {}
    pics["KV_CANDLE0"] = candles(WHITE, BLACK)
    pics["KV_CANDLEB"] = candles(None, None, bars=True)
    pics["KV_CANDLE1"] = candles(RED, BLUE)
    pics["KV_CANDLE2"] = candles(WHITE, GREY)
    pics["KV_CANDLE4"] = candles(ORANGE, GREEN)
    for name, style in (("KV_LINE0", 0), ("KV_LINE1", 1), ("KV_LINE2", 2), ("KV_LINE4", 4)):
        p = Pic()
        if style in (0, 1, 2):
            p.line(8, 1, 8, 14, BLACK)
            if style != 1:
                p.rect(6, 4, 10, 11, BLACK)
        if style in (1, 2):
            p.line(1, 8, 14, 8, RED)
        if style == 4:
            p.line(1, 12, 14, 3, GREY)
        pics[name] = p
    for name, log in (("KV_LOGAR0", False), ("KV_LOGAR1", True)):
        p = Pic()
        p.line(2, 1, 2, 14, BLACK)
        ys = [2, 5, 7, 9, 10, 11, 12, 13] if log else [2, 5, 8, 11, 14]
        for y in ys:
            p.line(3, y, 5, y, BLACK)
        p.line(6, 13, 14, 3, BLUE)
        pics[name] = p
    for name, inv in (("KV_INVERT0", False), ("KV_INVERT1", True)):
        p = Pic()
        pts = [(1, 13), (5, 8), (9, 10), (14, 2)]
        if inv:
            pts = [(x, 15 - y) for x, y in pts]
        for a, b in zip(pts, pts[1:]):
            p.line(a[0], a[1], b[0], b[1], BLUE)
        p.line(14, 6, 14, 9, GREY)
        pics[name] = p
    for name, col in (("KV_ERASE1", GREY), ("KV_ERASE2", RED)):
        p = Pic()
        p.line(2, 13, 13, 2, BLACK)
        p.rect(9, 2, 13, 6, col, col)
        pics[name] = p
    for name, wide in (("KV_LEGEND1", True), ("KV_LEGEND2", False)):
        p = Pic()
        for i, y in enumerate((3, 7, 11)):
            p.line(2, y, 4, y, (RED, BLUE, GREEN)[i])
            p.line(6, y, 13 if wide else 9, y, BLACK)
        pics[name] = p
    for name, run in (("KV_ANIME0", False), ("KV_ANIME1", True)):
        p = Pic()
        p.rect(1, 2, 14, 13, BLACK)
        if run:
            for i in range(5):
                p.line(5 + i, 4 + i, 5 + i, 11 - i, GREEN)
        else:
            p.line(5, 4, 5, 11, BLACK)
            for i in range(4):
                p.line(6 + i, 5 + i, 6 + i, 10 - i, GREY)
        pics[name] = p
    for name, col in (("KV_NEWED0", GREY), ("KV_NEWED1", RED)):
        p = Pic()
        p.rect(2, 3, 13, 12, BLACK, WHITE)
        p.line(4, 10, 11, 5, col)
        p.line(4, 11, 6, 11, col)
        pics[name] = p
    for name, on in (("KV_VSPLIT0", False), ("KV_VSPLIT1", True)):
        p = Pic(14, 14)
        col = BLUE if on else GREY
        p.line(6, 1, 6, 12, col)
        p.line(3, 4, 6, 1, col)
        p.line(9, 4, 6, 1, col)
        p.line(3, 9, 6, 12, col)
        p.line(9, 9, 6, 12, col)
        pics[name] = p
    p = Pic(44, 16)
    p.rect(1, 2, 42, 13, NAVY)
    for x in range(4, 40, 6):
        p.line(x, 10, x + 3, 5, BLUE)
    pics["KV_GETINDEX"] = p
    p = Pic()
    p.line(1, 12, 14, 12, GREY)
    p.line(3, 11, 3, 5, RED)
    p.line(1, 7, 3, 5, RED)
    p.line(5, 7, 3, 5, RED)
    p.line(12, 5, 12, 11, BLUE)
    p.line(10, 9, 12, 11, BLUE)
    p.line(14, 9, 12, 11, BLUE)
    pics["KV_TRADEAV"] = p
    p = Pic()
    p.line(1, 9, 14, 3, BLUE)
    p.line(1, 10, 14, 14, RED)
    pics["KV_DIVER"] = p
    p = Pic()
    p.line(1, 12, 7, 6, GREY)
    p.line(7, 6, 14, 9, GREY)
    p.line(1, 9, 7, 3, BLACK)
    p.line(7, 3, 14, 6, BLACK)
    pics["KV_OLD"] = p
    p = Pic()
    p.rect(1, 1, 14, 14, BLACK, SILVER)
    p.rect(3, 3, 7, 7, NAVY, NAVY)
    p.rect(8, 8, 12, 12, ORANGE, ORANGE)
    pics["KV_BKCOLOR"] = p
    p = Pic()
    p.rect(4, 3, 6, 12, BLACK, BLACK)
    p.rect(9, 3, 11, 12, BLACK, BLACK)
    pics["KV_STOP"] = p
    p = Pic()
    for i in range(6):
        p.line(4 + i, 2 + i, 4 + i, 13 - i, GREEN)
    pics["KV_MOVE"] = p
    p = Pic()
    for x in range(16):
        for y in range(16):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if 36 <= d <= 52:
                p.dot(x, y, BLACK)
    p.line(8, 8, 8, 3, BLACK)
    p.line(8, 8, 11, 8, RED)
    pics["KV_CLOCK"] = p
    return pics


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, pic in draw_all().items():
        pic.save(name)
