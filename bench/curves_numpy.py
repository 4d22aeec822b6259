#!/usr/bin/python3
"""numpy converting the samples of bench_curves to page millimetres, for comparison.

The same 8 curves of 1,000,000 samples (values sweeping over 3 track widths of 40 mm, 1000 m
at 0.001 m, the body at 1:200), each value v at x = v * 10 / scale + offset and each depth d
at y = d * 1000 / 200, written into one preallocated array of points; and the same with 1 % of
the values 10^6 track widths away. Run with /usr/bin/python3 (the Debian numpy)."""
import timeit

import numpy as np

TRACKS = 8
SAMPLES = 1_000_000
STEP = 0.001
TRACK_WIDTH = 40.0
SCALE = 10.0
PERIOD = 20_000


def values(curve, far):
    i = np.arange(SAMPLES, dtype=np.float64)
    v = 1.5 * TRACK_WIDTH * (1 + np.sin(2 * np.pi * (i + curve * 1000) / PERIOD))
    if far:
        v[50::100] = 1e6 * TRACK_WIDTH
    return v


depths = np.arange(SAMPLES, dtype=np.float64) * STEP
for far in (False, True):
    curves = [values(t, far) for t in range(TRACKS)]
    points = np.empty((TRACKS, SAMPLES, 2))

    def convert():
        for t, v in enumerate(curves):
            np.multiply(v, 10, out=points[t, :, 0])
            points[t, :, 0] /= SCALE
            points[t, :, 0] += t * TRACK_WIDTH
            np.multiply(depths, 1000 / 200, out=points[t, :, 1])

    runs = 10
    seconds = min(timeit.repeat(convert, number=runs, repeat=5)) / runs
    print(f"numpy far={int(far)} {seconds * 1e3:8.3f} ms for {TRACKS} x {SAMPLES} samples")
