#!/usr/bin/python3
"""Python's readers of bench_excel's workbooks, the peers of its whole processes.

Usage: excel_python.py xlrd|openpyxl PATH. xlrd: every row of every sheet of an xls as
values; openpyxl: an xlsx in read-only mode, every row's values. Prints job_ms (the reading
alone; the imports apart) and cells. Run with /usr/bin/python3 (the Debian xlrd, openpyxl)."""
import sys
import time


def main(mode, path):
    if mode == "xlrd":
        import xlrd
        start = time.perf_counter()
        book = xlrd.open_workbook(path)
        rows = [sheet.row_values(r) for sheet in book.sheets() for r in range(sheet.nrows)]
    else:
        import openpyxl
        start = time.perf_counter()
        book = openpyxl.load_workbook(path, read_only=True)
        rows = [row for sheet in book for row in sheet.iter_rows(values_only=True)]
    print(f"job_ms={(time.perf_counter() - start) * 1e3:.3f}")
    print(f"cells={sum(v is not None and v != '' for row in rows for v in row)}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
