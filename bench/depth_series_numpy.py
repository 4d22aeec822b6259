#!/usr/bin/python3
"""numpy's mean, std and median of the values that bench_depth_series uses, for comparison.

Run with /usr/bin/python3 (the Debian numpy)."""
import timeit

import numpy as np

SAMPLES = 1_000_000
i = np.arange(SAMPLES, dtype=np.uint64)
values = ((i * np.uint64(2654435761)) % np.uint64(4294967296)).astype(np.float64) / 4294967296.0 * 100

for name, fn in (("mean", np.mean), ("std", np.std), ("median", np.median)):
    runs = 20
    seconds = min(timeit.repeat(lambda: fn(values), number=runs, repeat=5)) / runs
    print(f"numpy {name:<7} {seconds * 1e3:8.3f} ms  value {fn(values)!r}")
total = min(timeit.repeat(lambda: (np.mean(values), np.std(values), np.median(values)),
                          number=10, repeat=5)) / 10
print(f"numpy all three {total * 1e3:8.3f} ms")
