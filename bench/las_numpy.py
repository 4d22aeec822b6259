#!/usr/bin/python3
"""numpy.loadtxt over the data section of bench_las's file, the peer of its whole processes.

Usage: las_numpy.py PATH. Prints job_ms (finding the data section and reading it; the imports
apart) and the rows read. Run with /usr/bin/python3 (the Debian numpy)."""
import sys
import time

import numpy


def main(path):
    start = time.perf_counter()
    with open(path) as f:
        skip = next(i for i, line in enumerate(f) if line.startswith("~A")) + 1
    data = numpy.loadtxt(path, skiprows=skip)
    print(f"job_ms={(time.perf_counter() - start) * 1e3:.3f}")
    print(f"rows={len(data)}")


if __name__ == "__main__":
    main(sys.argv[1])
