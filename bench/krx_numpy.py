#!/usr/bin/python3
"""numpy's compressed archive of the numbers of bench_krx's documents, the peer of its jobs.

The 8 curves of bench_render (1,000,000 samples each, values sweeping over 0 to 120) as 8
float64 arrays, or with save-sheet the 8 curves of the full sheet of bench_render and
bench_print (1,000,000 samples each, 50 + 40 sin(0.0007 i + t)): saved with
numpy.savez_compressed, or loaded back with numpy.load, every array read whole.
Usage: krx_numpy.py save|save-sheet|load PATH. Prints job_ms (the saving or the loading alone;
making the numbers and the imports apart) and bytes, the file's size.
Run with /usr/bin/python3 (the Debian numpy)."""
import os
import sys
import time

import numpy as np

TRACKS = 8
SAMPLES = 1_000_000
TRACK_WIDTH = 40.0
PERIOD = 20_000


def main(mode, path):
    if mode == "save":
        index = np.arange(SAMPLES, dtype=np.float64)
        curves = {f"C{t}": 1.5 * TRACK_WIDTH * (1 + np.sin(2 * np.pi * (index + t * 1000) / PERIOD))
                  for t in range(TRACKS)}
        start = time.perf_counter()
        np.savez_compressed(path, **curves)
    elif mode == "save-sheet":
        index = np.arange(SAMPLES, dtype=np.float64)
        curves = {f"C{t}": 50 + 40 * np.sin(index * 0.0007 + t) for t in range(TRACKS)}
        start = time.perf_counter()
        np.savez_compressed(path, **curves)
    else:
        start = time.perf_counter()
        with np.load(path) as archive:
            curves = {name: archive[name] for name in archive.files}
        assert len(curves) == TRACKS and all(len(c) == SAMPLES for c in curves.values())
    print(f"job_ms={(time.perf_counter() - start) * 1e3:.3f}")
    print(f"bytes={os.path.getsize(path)}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
