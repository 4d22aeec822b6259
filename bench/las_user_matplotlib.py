#!/usr/bin/python3
"""The peer of bench_las_user's import: the LAS file's data section read by numpy.loadtxt and
its 19 curves drawn by matplotlib against depth (downwards) in one axes of a 19.2 x 12 in
figure at 100 dpi (1920 x 1200 px), NULLs left out, saved as PNG.

Usage: las_user_matplotlib.py LAS PNG. Prints job_ms (finding the data, reading, drawing and
saving; imports apart) and curves. Run with /usr/bin/python3 (the Debian numpy and
matplotlib)."""
import sys
import time

import numpy as np
import matplotlib

matplotlib.use("agg")
import matplotlib.pyplot as plt  # noqa: E402

NULL = -999.25


def main(path, png):
    start = time.perf_counter()
    with open(path, "rb") as f:
        skip = next(i for i, line in enumerate(f) if line.startswith(b"~A")) + 1
    data = np.loadtxt(path, skiprows=skip, encoding="cp866")
    depth = data[:, 0]
    fig, ax = plt.subplots(figsize=(19.2, 12), dpi=100)
    for c in range(1, data.shape[1]):
        values = np.where(data[:, c] == NULL, np.nan, data[:, c])
        ax.plot(values, depth, linewidth=1)
    ax.invert_yaxis()
    fig.savefig(png)
    print(f"job_ms={(time.perf_counter() - start) * 1e3:.3f}")
    print(f"curves={data.shape[1] - 1}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
