#!/usr/bin/python3
"""The 8 curves of bench_render drawn by matplotlib with its defaults, the peer of its jobs.

8 side-by-side axes, one curve of 1,000,000 samples each (values sweeping over 0 to 120, 1000 m
at 0.001 m), depth downwards, a 19.2 x 10.8 in figure at 100 dpi (1920 x 1080 px), lines of
1.5 pt; saved as PNG or as PDF, with path simplification on (the default) or off.
Usage: render_matplotlib.py png|pdf|pdf-full PATH. Prints job_ms (making the numbers, drawing
and saving; imports apart) and bytes, the file's size.
Run with /usr/bin/python3 (the Debian matplotlib)."""
import os
import sys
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


def main(kind, path):
    matplotlib.rcParams["path.simplify"] = kind != "pdf-full"
    start = time.perf_counter()
    depths = np.arange(SAMPLES, dtype=np.float64) * STEP
    index = np.arange(SAMPLES, dtype=np.float64)
    curves = [1.5 * TRACK_WIDTH * (1 + np.sin(2 * np.pi * (index + t * 1000) / PERIOD))
              for t in range(TRACKS)]
    fig, axes = plt.subplots(1, TRACKS, figsize=(19.2, 10.8), dpi=100, sharey=True)
    for ax, values in zip(axes, curves):
        ax.plot(values, depths, linewidth=1.5, color="red")
    axes[0].set_ylim(depths[-1], depths[0])
    fig.savefig(path, dpi=100)
    plt.close(fig)
    print(f"job_ms={(time.perf_counter() - start) * 1e3:.3f}")
    print(f"bytes={os.path.getsize(path)}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
