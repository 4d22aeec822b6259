#!/usr/bin/python3
"""Draws the reference picture of the shape rendering test, independently of the C++ code.

The picture (see reference_picture() in lib_gx/tests/shape_render_test.cpp) is drawn by the
raster rules the bitmap surface documents, at 96 dpi without anti-aliasing:
- a page length v in mm lies at device pixel int(v * 96 / 25.4), truncated toward zero;
- a filled rectangle between device corners (l, t) and (r, b) covers columns l .. r - 1 and
  rows t .. b - 1;
- a filled polygon covers the pixels whose centres lie inside it (even-odd), its corners
  lying on the centres of their device pixels;
- a filled ellipse covers the pixels whose centres lie inside the ellipse inscribed in the
  device rectangle;
- a one-pixel line from device (x1, y) to (x2, y) lights row y from x1 to x2, ends included
  (round ends of half a pixel), and a vertical one likewise.

Run: /usr/bin/python3 scripts/make_shape_reference.py  (writes lib_gx/tests/fixtures/shapes.png)
"""
import os
import struct
import zlib

import numpy as np

WIDTH, HEIGHT = 226, 170  # the white background covers every pixel
PPM = 96 / 25.4


def dev(v):
    return int(v * PPM)


def fill_rect(img, x, y, w, h, color):
    l, t, r, b = dev(x), dev(y), dev(x + w), dev(y + h)
    img[max(t, 0):max(b, 0), max(l, 0):max(r, 0)] = color


def fill_polygon(img, points, color):
    pts = [(dev(x) + 0.5, dev(y) + 0.5) for x, y in points]
    n = len(pts)
    for py in range(HEIGHT):
        cy = py + 0.5
        for px in range(WIDTH):
            cx = px + 0.5
            inside = False
            for i in range(n):
                (x0, y0), (x1, y1) = pts[i - 1], pts[i]
                if (y0 > cy) != (y1 > cy):
                    if cx < x0 + (cy - y0) * (x1 - x0) / (y1 - y0):
                        inside = not inside
            if inside:
                img[py, px] = color


def fill_ellipse(img, x, y, w, h, color):
    l, t, r, b = dev(x), dev(y), dev(x + w), dev(y + h)
    cx, cy, rx, ry = (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2
    for py in range(HEIGHT):
        for px in range(WIDTH):
            dx, dy = (px + 0.5 - cx) / rx, (py + 0.5 - cy) / ry
            if dx * dx + dy * dy < 1:
                img[py, px] = color


def hairline(img, a, b, color):
    (x1, y1), (x2, y2) = (dev(a[0]), dev(a[1])), (dev(b[0]), dev(b[1]))
    img[min(y1, y2):max(y1, y2) + 1, min(x1, x2):max(x1, x2) + 1] = color


def write_png(path, img):
    raw = b"".join(b"\x00" + img[y].astype(np.uint8).tobytes() for y in range(HEIGHT))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    img = np.zeros((HEIGHT, WIDTH, 3), dtype=np.uint8)  # RGB
    fill_rect(img, 0, 0, 60, 45, (255, 255, 255))
    fill_rect(img, 5, 5, 20, 10, (255, 0, 0))
    fill_polygon(img, [(30.3, 5.2), (50.6, 7.6), (40.2, 20.4)], (0, 160, 0))
    fill_ellipse(img, 5, 20, 20, 15, (0, 0, 255))
    fill_rect(img, 18, 30, 10, 10, (255, 200, 0))  # paints over the ellipse
    hairline(img, (30, 30), (55, 30), (0, 0, 0))
    hairline(img, (45, 25), (45, 42), (0, 0, 0))
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    write_png(os.path.join(root, "lib_gx", "tests", "fixtures", "shapes.png"), img)


if __name__ == "__main__":
    main()
