#!/usr/bin/python3
"""Python's readers of bench_csv's file, the peers of its whole processes.

Usage: csv_python.py reader|pandas PATH. reader: csv.reader, every row kept in a list;
pandas: pandas.read_csv (a typed frame: numbers as float64). Prints job_ms (the reading alone;
the imports apart) and rows. Run with /usr/bin/python3 (the Debian pandas)."""
import csv
import sys
import time


def main(mode, path):
    if mode == "pandas":
        import pandas
        start = time.perf_counter()
        rows = pandas.read_csv(path, header=None, encoding="utf-8")
    else:
        start = time.perf_counter()
        with open(path, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
    print(f"job_ms={(time.perf_counter() - start) * 1e3:.3f}")
    print(f"rows={len(rows)}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
