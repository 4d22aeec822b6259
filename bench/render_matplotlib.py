#!/usr/bin/python3
"""The 8 curves of bench_render drawn by matplotlib with its defaults, for comparison.

8 side-by-side axes, one curve of 1,000,000 samples each (values sweeping over 0 to 120, 1000 m
at 0.001 m), depth downwards, a 19.2 x 10.8 in figure at 100 dpi (1920 x 1080 px), lines of
1.5 pt, path simplification on (the default); saved as PNG and as PDF. Times drawing and
saving inside the process, imports and data apart (best of 3, wall and processor time),
and prints the files' sizes.
Run with /usr/bin/python3 (the Debian matplotlib)."""
import math
import os
import tempfile
import time

import numpy as np
import matplotlib

matplotlib.use("agg")
import matplotlib.pyplot as plt  # noqa: E402

TRACKS = 8
SAMPLES = 1_000_000
STEP = 0.001
TRACK_WIDTH = 40.0
PERIOD = 20_000

depths = np.arange(SAMPLES, dtype=np.float64) * STEP
index = np.arange(SAMPLES, dtype=np.float64)
curves = [1.5 * TRACK_WIDTH * (1 + np.sin(2 * np.pi * (index + t * 1000) / PERIOD))
          for t in range(TRACKS)]


def draw(path):
    fig, axes = plt.subplots(1, TRACKS, figsize=(19.2, 10.8), dpi=100, sharey=True)
    for ax, values in zip(axes, curves):
        ax.plot(values, depths, linewidth=1.5, color="red")
    axes[0].set_ylim(depths[-1], depths[0])
    fig.savefig(path, dpi=100)
    plt.close(fig)


for ext in ("png", "pdf"):
    path = os.path.join(tempfile.gettempdir(), "kerrin_bench_render_matplotlib." + ext)
    best = best_cpu = math.inf
    for _ in range(3):
        start, start_cpu = time.perf_counter(), time.process_time()
        draw(path)
        best = min(best, time.perf_counter() - start)
        best_cpu = min(best_cpu, time.process_time() - start_cpu)
    print(f"matplotlib {ext} {best * 1e3:9.1f} ms (cpu {best_cpu * 1e3:.1f} ms)  "
          f"{os.path.getsize(path)} bytes")
    os.remove(path)
