#!/usr/bin/python3
"""The log sheet of bench_text_pdf drawn by matplotlib's PDF backend, for comparison.

8 tracks of 25 mm with a 10,000-point curve each, a frame and a two-line label, on a
210 x 1000 mm page; path simplification off. Prints the time from building the figure to the
written file (best of 5) and the file's size. Run with /usr/bin/python3 (Debian matplotlib)."""
import math
import os
import tempfile
import time

import matplotlib

matplotlib.use("pdf")
matplotlib.rcParams["path.simplify"] = False
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.patches import Rectangle  # noqa: E402

TRACKS, POINTS = 8, 10_000
PAGE_W, PAGE_H = 210.0, 1000.0
TRACK_X, TRACK_W = 5.0, 25.0
CURVE_TOP, CURVE_STEP = 30.0, 0.096
MM = 72 / 25.4


def curve_x(i, k):
    v = 0.5 + 0.45 * math.sin(k * 0.002 * (i + 1)) + 0.05 * math.sin(k * 0.37 + i)
    return TRACK_X + i * TRACK_W + 2 + 21 * v


curves = [([curve_x(i, k) for k in range(POINTS)], [CURVE_TOP + k * CURVE_STEP for k in range(POINTS)])
          for i in range(TRACKS)]


def draw(path):
    fig = plt.figure(figsize=(PAGE_W / 25.4, PAGE_H / 25.4))
    ax = fig.add_axes((0, 0, 1, 1))
    ax.set_xlim(0, PAGE_W)
    ax.set_ylim(PAGE_H, 0)
    ax.axis("off")
    for i, (xs, ys) in enumerate(curves):
        x = TRACK_X + i * TRACK_W
        ax.add_patch(Rectangle((x, CURVE_TOP), TRACK_W, POINTS * CURVE_STEP, fill=False,
                               linewidth=0.2 * MM, edgecolor="black"))
        ax.text(x + TRACK_W / 2, 10, f"$\\bf{{Curve\\ {i + 1}}}$\nAPI", ha="center", va="top", fontsize=9)
        ax.plot(xs, ys, linewidth=0.25 * MM, color=(0, 0, 200 / 255))
    fig.savefig(path)
    plt.close(fig)


path = os.path.join(tempfile.gettempdir(), "kerrin_bench_sheet_matplotlib.pdf")
best = math.inf
for _ in range(5):
    start = time.perf_counter()
    draw(path)
    best = min(best, time.perf_counter() - start)
print(f"matplotlib pdf log sheet {best * 1e3:9.1f} ms  {os.path.getsize(path)} bytes")
os.remove(path)
