#!/usr/bin/env python3
"""Writes the LAS import benchmarks' files: LAS 2.0, 20 curves (the depth and 19 values) x
250,000 rows (about 50 MB) or the rows asked for, its header in code page 866 (Cyrillic names
and units), about 1 % NULL values. Usage: make_las_import.py OUT [ROWS]"""
import random
import sys

ROWS = 250_000
VALUES = 19


def main(path, rows=ROWS):
    rnd = random.Random(2026)
    names = ["ГК", "НГК", "ПС", "КС", "БК"] + [f"C{i}" for i in range(VALUES - 5)]
    head = [
        "~VERSION INFORMATION",
        " VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0",
        " WRAP.   NO  : ONE LINE PER DEPTH STEP",
        "~WELL INFORMATION",
        " STRT.M  1000.0000 : НАЧАЛЬНАЯ ГЛУБИНА",
        f" STOP.M  {1000 + 0.1 * (rows - 1):.4f} : КОНЕЧНАЯ ГЛУБИНА",
        " STEP.M  0.1000 : ШАГ",
        " NULL.   -999.25 : ПРОПУСК",
        " WELL.   Скважина 1 : СКВАЖИНА",
        "~CURVE INFORMATION",
        " DEPT.M  : ГЛУБИНА",
    ] + [f" {n}.мкР/ч  : КРИВАЯ {i}" for i, n in enumerate(names)] + ["~A"]
    with open(path, "wb") as out:
        out.write(("\n".join(head) + "\n").encode("cp866"))
        lines = []
        for r in range(rows):
            cells = [f"{1000 + 0.1 * r:.4f}"]
            for _ in range(VALUES):
                cells.append("-999.25" if rnd.random() < 0.01 else f"{rnd.uniform(-500, 500):.4f}")
            lines.append(" ".join(cells))
            if len(lines) == 10_000:
                out.write(("\n".join(lines) + "\n").encode("ascii"))
                lines = []
        if lines:
            out.write(("\n".join(lines) + "\n").encode("ascii"))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else ROWS)
