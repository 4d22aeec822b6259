#!/usr/bin/env python3
"""Draws the program's pictures: the icons, logos and document-format pictures, and the
mouse cursors. Each picture is written as an SVG file and rendered to a PNG of its resource
size with rsvg-convert, so the build makes them from this script alone; the PNGs are then
written again with unfiltered rows, which the program decodes faster.

    draw_pictures.py OUT_DIR [--rsvg-convert PATH]

writes OUT_DIR/svg/NAME.svg and OUT_DIR/png/NAME.png for every picture; the pictures the
program decodes as GIF (the about box's logo) go there as NAME.gif instead, made from their
PNG by the small encoder below.
"""

import argparse
import concurrent.futures
import os
import struct
import subprocess
import sys
import zlib

INK = "#2e3436"
GREY = "#888a85"
LIGHT = "#d3d7cf"
PAPER = "#ffffff"
BLUE = "#3465a4"
SKY = "#729fcf"
RED = "#cc0000"
GREEN = "#4e9a06"
ORANGE = "#f57900"
YELLOW = "#edd400"
BROWN = "#8f5902"
SAND = "#e9b96e"
FONT = "Liberation Sans"


# ---------------------------------------------------------------- primitives (24-unit box)

def rect(x, y, w, h, fill="none", stroke=INK, sw=1.0, rx=0, extra=""):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="{sw}" {extra}/>')


def line(x1, y1, x2, y2, stroke=INK, sw=1.0, extra="", cap="round"):
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{stroke}" '
            f'stroke-width="{sw}" stroke-linecap="{cap}" {extra}/>')


def path(d, fill="none", stroke=INK, sw=1.0, extra=""):
    return (f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" '
            f'stroke-linejoin="round" stroke-linecap="round" {extra}/>')


def circle(cx, cy, r, fill="none", stroke=INK, sw=1.0):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}"/>'


def ellipse(cx, cy, rx, ry, fill="none", stroke=INK, sw=1.0):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{sw}"/>')


def text(x, y, size, s, fill=INK, weight="bold", style="normal", anchor="middle", family=FONT):
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" font-weight="{weight}" '
            f'font-style="{style}" text-anchor="{anchor}" fill="{fill}">{s}</text>')


def group(body, transform):
    return f'<g transform="{transform}">{body}</g>'


def page(x=4.5, y=2.5, w=15, h=19, fold=4, fill=PAPER):
    d = f"M{x},{y} h{w - fold} l{fold},{fold} v{h - fold} h{-w} z"
    corner = f"M{x + w - fold},{y} v{fold} h{fold}"
    return path(d, fill, GREY) + path(corner, LIGHT, GREY)


def folder(open_=False):
    back = path("M2.5,6.5 v13 h19 v-11 h-9 l-2,-2 z", SAND, BROWN)
    if not open_:
        return back + path("M2.5,9.5 h19 v10 h-19 z", "#fcaf3e", BROWN)
    return back + path("M2.5,19.5 l3,-9 h17 l-3,9 z", "#fcaf3e", BROWN)


def floppy(x=0, y=0, s=1.0):
    body = (path("M3.5,3.5 h14 l3,3 v14 h-17 z", BLUE, "#204a87") +
            rect(7, 3.5, 9, 6, PAPER, "#204a87", 0.8) + rect(13, 4.5, 2, 4, "#204a87", "none") +
            rect(6.5, 13, 11, 7.5, PAPER, "#204a87", 0.8) +
            line(8, 15.5, 16, 15.5, GREY, 0.8) + line(8, 17.5, 16, 17.5, GREY, 0.8))
    return group(body, f"translate({x},{y}) scale({s})")


def arrow_head(x, y, angle, size=3.0, fill=INK):
    d = f"M0,0 L{-size},{-size * 0.7} L{-size},{size * 0.7} z"
    return group(path(d, fill, fill, 0.5), f"translate({x},{y}) rotate({angle})")


def magnifier(sign=None):
    body = (circle(10, 10, 6.5, "#eef4fb", INK, 1.8) +
            line(14.8, 14.8, 21, 21, INK, 3.0))
    if sign in ("+", "-"):
        body += line(6.5, 10, 13.5, 10, INK, 1.8)
    if sign == "+":
        body += line(10, 6.5, 10, 13.5, INK, 1.8)
    return body


def glyph(x, y, s=2.2, flip=False, fill=BROWN):
    """One rock-pattern glyph: a small triangle (upside down when flipped)."""
    if flip:
        d = f"M{x - s},{y - s * 0.8} h{2 * s} l{-s},{1.6 * s} z"
    else:
        d = f"M{x - s},{y + s * 0.8} h{2 * s} l{-s},{-1.6 * s} z"
    return path(d, fill, fill, 0.4)


def frame_box():
    return rect(2.5, 2.5, 19, 19, "#fdf6e3", GREY, 1.0)


def bricks(x, y, w, h, row=3.0, brick=5.0, stroke=BROWN, fill=SAND):
    out = [rect(x, y, w, h, fill, stroke, 0.8)]
    r = 0
    yy = y + row
    while yy < y + h - 0.1:
        out.append(line(x, yy, x + w, yy, stroke, 0.6))
        yy += row
    yy = y
    while yy < y + h - 0.1:
        off = (brick / 2) if r % 2 else 0
        xx = x + off + brick
        while xx < x + w - 0.1:
            out.append(line(xx, yy, xx, min(yy + row, y + h), stroke, 0.6))
            xx += brick
        yy += row
        r += 1
    return "".join(out)


def text_lines(align):
    lengths = [14, 10, 14, 8]
    out = []
    for i, n in enumerate(lengths):
        y = 5 + i * 4.5
        if align == "fill":
            n = 16
        if align == "left" or align == "fill":
            x = 4
        elif align == "right":
            x = 20 - n
        else:
            x = 12 - n / 2
        out.append(line(x, y, x + n, y, INK, 2.0))
    return "".join(out)


def vertical_align(where):
    y = {"top": 5, "vcenter": 10.5, "bottom": 16}[where]
    return (rect(3.5, 3.5, 17, 17, PAPER, GREY) + rect(6, y, 12, 3, BLUE, "none") +
            line(6, y + 1.5, 18, y + 1.5, BLUE, 0))


def letter(s, weight="bold", style="normal", fill=INK, size=17, y=18.5):
    return text(12, y, size, s, fill, weight, style)


def color_bar(color):
    return rect(3, 19, 18, 3.5, color, INK, 0.6)


def chess_pattern(shift, mirror):
    """Glyphs in rows; every other row shifted by shift of a step; mirrored rows flip."""
    out = [frame_box()]
    step = 6.0
    for r in range(3):
        y = 6.5 + r * step
        off = (shift * step) if r % 2 else 0
        for c in range(3):
            x = 6.5 + c * step + off
            if x > 19:
                x -= 3 * step
            out.append(glyph(x, y, 2.0, mirror and r % 2 == 1))
    return "".join(out)


def curve(points, stroke=RED, sw=1.5):
    d = "M" + " L".join(f"{x},{y}" for x, y in points)
    return path(d, "none", stroke, sw)


LOG_CURVE = [(14, 3), (17, 5), (15, 7), (19, 9), (16, 11), (18, 13), (15, 15), (17.5, 17),
             (16, 19), (18, 21)]


def well_sheet():
    """A small well-log sheet: a header band, a lithology column and a log curve."""
    return (page(3.5, 1.5, 17, 21, 4) + rect(5.5, 4, 8, 2.5, SKY, "none") +
            bricks(5.5, 8, 6, 13, 2.6, 3.0) + line(13, 8, 13, 21, GREY, 0.5) +
            curve([(x - 1, y + 1) for x, y in LOG_CURVE[2:]], RED, 1.2))


def hand(closed):
    if closed:
        return (path("M5,11 q0,-3 3,-3 h8 q3,0 3,3 v5 q0,5 -6,5 h-2 q-6,0 -6,-5 z", "#fce9d8", INK) +
                line(9, 8, 9, 12, INK, 0.8) + line(12, 8, 12, 12, INK, 0.8) +
                line(15, 8, 15, 12, INK, 0.8))
    return path("M7,21 q-4,-4 -4,-8 v-3 q0,-1.5 1.5,-1.5 q1.5,0 1.5,1.5 v3 v-9 q0,-1.5 1.5,-1.5 "
                "q1.5,0 1.5,1.5 v7 v-8.5 q0,-1.5 1.5,-1.5 q1.5,0 1.5,1.5 v8.5 v-7 q0,-1.5 1.5,-1.5 "
                "q1.5,0 1.5,1.5 v7 v-4 q0,-1.5 1.5,-1.5 q1.5,0 1.5,1.5 v8 q0,6 -6,7 z",
                "#fce9d8", INK)


def gear():
    import math
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        r = 10 if i % 2 == 0 else 7.5
        for da in (-0.12, 0.12):
            pts.append((12 + r * math.cos(a + da), 12 + r * math.sin(a + da)))
    d = "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in pts) + " z"
    return path(d, "#babdb6", INK, 1.0) + circle(12, 12, 3.2, PAPER, INK, 1.0)


def printer():
    return (rect(6.5, 2.5, 11, 7, PAPER, GREY) + rect(2.5, 9, 19, 9, "#babdb6", INK, 1.0, 1.5) +
            rect(6.5, 15, 11, 6.5, PAPER, GREY) + line(8, 17.5, 16, 17.5, GREY, 0.8) +
            circle(18.5, 11.5, 0.9, GREEN, "none"))


def clipboard():
    return (rect(4.5, 4, 15, 18, SAND, BROWN, 1.0, 1.5) + rect(8.5, 2.5, 7, 3.5, "#babdb6", INK, 0.8, 1) +
            rect(7, 8, 10, 12, PAPER, GREY, 0.8) + line(8.5, 11, 15.5, 11, GREY, 0.8) +
            line(8.5, 14, 15.5, 14, GREY, 0.8) + line(8.5, 17, 13, 17, GREY, 0.8))


def curved_arrow(reverse):
    body = path("M6,16 A7,7 0 1 1 17,17", "none", BLUE, 2.4) + arrow_head(6, 17, 100, 4.0, BLUE)
    if reverse:
        body = group(body, "translate(24,0) scale(-1,1)")
    return body


def template_page():
    return path("M5.5,2.5 h9 l4,4 v15 h-13 z", PAPER, BLUE, 1.0, 'stroke-dasharray="2,1.2"')


def bars():
    return (line(3, 21, 21, 21, INK, 1.0) + rect(5, 12, 3, 9, BLUE, "none") +
            rect(10, 6, 3, 15, ORANGE, "none") + rect(15, 9, 3, 12, GREEN, "none"))


def pane(inner):
    return rect(2.5, 2.5, 19, 19, PAPER, INK, 1.0) + rect(2.5, 2.5, 19, 3.5, SKY, INK, 1.0) + inner


# ------------------------------------------------------------------ icons (24-unit design)

ICONS = {
    "ICON_KERRIN2": well_sheet(),
    "ICON_CHECKBOX_0": rect(4.5, 4.5, 15, 15, PAPER, INK, 1.2, 1.5),
    "ICON_CHECKBOX_1": rect(4.5, 4.5, 15, 15, PAPER, INK, 1.2, 1.5) +
        path("M7.5,12 l3,3.5 l6,-7.5", "none", GREEN, 2.5),
    "ICON_FILE_CREATE": page() + circle(17.5, 17.5, 4.5, GREEN, "#2e6b02") +
        line(17.5, 15, 17.5, 20, PAPER, 1.6) + line(15, 17.5, 20, 17.5, PAPER, 1.6),
    "ICON_FILE_OPEN": folder(True),
    "ICON_FILE_SAVE": floppy(),
    "ICON_FILE_PDF": page() + rect(2.5, 11, 17, 7, RED, "none", 0, 1) +
        text(11, 16.8, 6, "PDF", PAPER),
    "ICON_FILE_UNDO": curved_arrow(False),
    "ICON_FILE_REDO": curved_arrow(True),
    "ICON_FILE_HELP": circle(12, 12, 9.5, BLUE, "#204a87") + text(12, 17.5, 15, "?", PAPER),
    "ICON_FILE_IMPORT": rect(3.5, 11.5, 17, 10, PAPER, INK) + line(3.5, 15, 20.5, 15, GREY, 0.8) +
        line(3.5, 18, 20.5, 18, GREY, 0.8) + line(9, 11.5, 9, 21.5, GREY, 0.8) +
        line(12, 1.5, 12, 9, GREEN, 2.5) + arrow_head(12, 11, 90, 4.0, GREEN),
    "ICON_FILE_COPY": page(2.5, 1.5, 12, 15, 3) + page(9.5, 7.5, 12, 15, 3),
    "ICON_FILE_PASTE": clipboard(),
    "ICON_FILE_VALUES": rect(3.5, 3.5, 17, 17, PAPER, INK) +
        "".join(line(3.5, y, 20.5, y, GREY, 0.8) for y in (7.75, 12, 16.25)) +
        line(10, 3.5, 10, 20.5, GREY, 0.8) +
        "".join(text(6.75, y, 3.8, "=", BLUE) for y in (6.9, 11.2, 15.4, 19.6)) +
        "".join(line(12, y, 18.5, y, INK, 1.0) for y in (5.6, 9.9, 14.1, 18.4)),
    "ICON_FILE_PRINT": printer(),
    "ICON_FILE_PANE_STRUCT": pane(line(6, 8, 6, 18, GREY, 0.8) + line(6, 11, 9, 11, GREY, 0.8) +
        line(6, 15, 9, 15, GREY, 0.8) + line(6, 18, 9, 18, GREY, 0.8) +
        rect(10, 9.5, 8, 3, BLUE, "none") + rect(10, 13.5, 8, 3, ORANGE, "none") +
        rect(10, 16.8, 8, 2.6, GREEN, "none")),
    "ICON_FILE_PANE_ROCK": pane(bricks(4.5, 8, 15, 11.5, 2.875, 5.0)),
    "ICON_FILE_PANE_STATS": pane(group(bars(), "translate(3.6,6) scale(0.7)")),
    "ICON_FILE_OPTIONS": gear(),
    "ICON_TEMPLATE_OPEN": template_page() + group(folder(True), "translate(8,9) scale(0.6)"),
    "ICON_TEMPLATE_SAVE": template_page() + floppy(9, 9, 0.6),
    "ICON_TEMPLATE_REMOVE": template_page() + circle(17, 17, 5, RED, "#a40000") +
        line(14.8, 14.8, 19.2, 19.2, PAPER, 1.8) + line(19.2, 14.8, 14.8, 19.2, PAPER, 1.8),
    "ICON_PEN_COLOR": path("M6,16 l9,-11 l3,2.5 l-9,11 l-3.5,1 z", YELLOW, INK) + color_bar(RED),
    "ICON_PEN_WIDTH": line(3, 6, 21, 6, INK, 1.0) + line(3, 11, 21, 11, INK, 2.5) +
        line(3, 17.5, 21, 17.5, INK, 4.5),
    "ICON_PEN_STYLE": line(3, 6, 21, 6, INK, 2.0) +
        line(3, 12, 21, 12, INK, 2.0, 'stroke-dasharray="4,3"', "butt") +
        line(3.5, 18, 21, 18, INK, 2.0, 'stroke-dasharray="0.1,3.5"'),
    "ICON_BRUSH": path("M4,13 l7,-7 l7,7 l-7,7 z", "#babdb6", INK) + path("M11,6 l-3,-3", "none", INK) +
        path("M17,12 q4,3 3,7 q-2,1 -2,-2 z", BLUE, "#204a87") + color_bar(BLUE),
    "ICON_CURVE_RULLER": curve([(3, 9), (7, 4), (11, 8), (15, 3), (21, 7)], RED, 1.6) +
        rect(2.5, 13.5, 19, 7, "#fce94f", INK) +
        "".join(line(x, 13.5, x, 13.5 + (4 if i % 2 == 0 else 2.5), INK, 0.8)
                for i, x in enumerate(range(5, 21, 3))),
    "ICON_CURVE_FILL": path("M3,21 V14 L7,8 L11,12 L15,5 L21,10 V21 z", SKY, "none") +
        curve([(3, 14), (7, 8), (11, 12), (15, 5), (21, 10)], RED, 1.6) + line(3, 21, 21, 21, INK),
    "ICON_FONT_DIALOG": text(8, 18, 16, "A", INK, "bold", "normal") +
        text(17, 18, 11, "a", BLUE, "normal", "italic"),
    "ICON_FONT_LEFT": text_lines("left"),
    "ICON_FONT_HCENTER": text_lines("center"),
    "ICON_FONT_RIGHT": text_lines("right"),
    "ICON_FONT_FILL": text_lines("fill"),
    "ICON_FONT_TOP": vertical_align("top"),
    "ICON_FONT_VCENTER": vertical_align("vcenter"),
    "ICON_FONT_BOTTOM": vertical_align("bottom"),
    "ICON_FONT_ROTATE": group(text(0, 0, 14, "A", INK), "translate(11,14) rotate(-45) translate(0,5)") +
        path("M18,4 A9,9 0 0 1 21,14", "none", BLUE, 1.5) + arrow_head(21, 14.5, 100, 3.0, BLUE),
    "ICON_FONT_BOLD": letter("B"),
    "ICON_FONT_ITALIC": letter("I", "normal", "italic"),
    "ICON_FONT_UNDERLINE": letter("U", "normal", y=17) + line(5, 21, 19, 21, INK, 1.8),
    "ICON_FONT_STRIKE": letter("S", "normal") + line(4, 12.5, 20, 12.5, RED, 1.8),
    "ICON_FONT_SUBSCRIPT": text(9, 16, 14, "x", INK, "normal") + text(18, 21, 9, "2", BLUE),
    "ICON_FONT_SUPERSCRIPT": text(9, 20, 14, "x", INK, "normal") + text(18, 10, 9, "2", BLUE),
    "ICON_FONT_COLOR": letter("A", size=15, y=16) + color_bar(RED),
    "ICON_EDIT_MODE_EDIT": path("M6,3 v16 l4,-4 l3,6.5 l2.5,-1 l-3,-6.5 h5.5 z", PAPER, INK, 1.2),
    "ICON_EDIT_MODE_EDGE": rect(3, 3, 18, 8, SAND, "none") + rect(3, 13, 18, 8, SKY, "none") +
        line(3, 12, 21, 12, RED, 2.0) + line(12, 6, 12, 18, INK, 1.2) +
        arrow_head(12, 4.5, -90, 3.0) + arrow_head(12, 19.5, 90, 3.0),
    "ICON_EDIT_MODE_STRUCT": rect(3.5, 2.5, 17, 5, SKY, INK) + rect(3.5, 9.5, 8, 12, SAND, INK) +
        rect(12.5, 9.5, 8, 12, "#8ae234", INK),
    "ICON_EDIT_MODE_PAINT": path("M14,3 l6,6 l-8,8 l-6,-6 z", "#babdb6", INK) +
        path("M8,13 q-5,1 -5,8 q6,0 7,-5 z", RED, INK),
    "ICON_EDIT_MODE_HAND": hand(False),
    "ICON_EDIT_MODE_LINE": line(4, 20, 20, 4, INK, 2.0) + rect(2.5, 18.5, 3, 3, PAPER, INK, 0.8) +
        rect(18.5, 2.5, 3, 3, PAPER, INK, 0.8),
    "ICON_EDIT_MODE_RECT": rect(3.5, 5.5, 17, 13, SKY, INK, 1.5),
    "ICON_EDIT_MODE_ELLIPSE": ellipse(12, 12, 9, 6.5, SKY, INK, 1.5),
    "ICON_EDIT_MODE_TEXT": text(12, 19.5, 19, "T", INK, "bold", "normal", family="Liberation Serif"),
    "ICON_EDIT_ZOOM": magnifier(),
    "ICON_EDIT_ZOOM_IN": magnifier("+"),
    "ICON_EDIT_ZOOM_OUT": magnifier("-"),
    "ICON_EDIT_VIEW_GRID": rect(3.5, 3.5, 17, 17, PAPER, INK) +
        "".join(line(3.5 + 17 * i / 4, 3.5, 3.5 + 17 * i / 4, 20.5, SKY, 0.8) +
                line(3.5, 3.5 + 17 * i / 4, 20.5, 3.5 + 17 * i / 4, SKY, 0.8) for i in (1, 2, 3)),
    "ICON_EDIT_SNAP": path("M5,4 v9 a7,7 0 0 0 14,0 v-9 h-4.5 v9 a2.5,2.5 0 0 1 -5,0 v-9 z", RED, INK) +
        rect(5, 4, 4.5, 3.5, "#babdb6", INK) + rect(14.5, 4, 4.5, 3.5, "#babdb6", INK),
    "ICON_ROCK_CLOSED": folder(False) + group(bricks(0, 0, 12, 6, 2, 4), "translate(6,12)"),
    "ICON_ROCK_OPENED": folder(True) + group(bricks(0, 0, 12, 5, 2.5, 4), "translate(7,12)"),
    "ICON_ROCK_WIDTH": bricks(7, 3, 10, 12, 3, 5) + line(3, 19, 21, 19, INK, 1.5) +
        arrow_head(2.5, 19, 180, 3.0) + arrow_head(21.5, 19, 0, 3.0) +
        line(7, 15, 7, 21, GREY, 0.8) + line(17, 15, 17, 21, GREY, 0.8),
    "ICON_ROCK_STYLE_SINGLE": frame_box() + glyph(12, 12, 4.5),
    "ICON_ROCK_STYLE_RANDOM": frame_box() + "".join(glyph(x, y, 1.8) for x, y in
        [(6, 6), (15, 5.5), (10, 11), (18, 12), (5.5, 16), (13, 18), (18.5, 18.5)]),
    "ICON_ROCK_STYLE_CHESS0": chess_pattern(0.0, False),
    "ICON_ROCK_STYLE_CHESS1": chess_pattern(0.5, False),
    "ICON_ROCK_STYLE_CHESS2": chess_pattern(1.0 / 3.0, False),
    "ICON_ROCK_STYLE_CHESS0_YMIRROR": chess_pattern(0.0, True),
    "ICON_ROCK_STYLE_CHESS1_YMIRROR": chess_pattern(0.5, True),
    "ICON_ROCK_STYLE_CHESS2_YMIRROR": chess_pattern(1.0 / 3.0, True),
    "ICON_ROCK_STYLE_GRID": frame_box() +
        "".join(line(2.5, y, 21.5, y, GREY, 0.6) for y in (9, 15)) +
        "".join(line(x, 2.5, x, 21.5, GREY, 0.6) for x in (9, 15)) +
        "".join(glyph(5.75 + 6 * c, 5.75 + 6 * r, 1.8) for r in range(3) for c in range(3)),
    "ICON_ROCK_STYLE_COUNT": frame_box() + glyph(8, 12, 3.5) + text(17, 15.5, 9, "n", BLUE),
}

# Sizes of the resource pictures (the registry scales most of them to the icon size).
SIZE_48 = {2, *range(5, 24), 28, 29, *range(46, 51), 55, 58, 60, 61, *range(63, 73)}
SIZE_22 = {56, 57}
SIZE_32 = {59}

ICON_IDS = [
    "LOGO_BIG", "LOGO_SMALL", "ICON_KERRIN2", "ICON_CHECKBOX_0", "ICON_CHECKBOX_1",
    "ICON_FILE_CREATE", "ICON_FILE_OPEN", "ICON_FILE_SAVE", "ICON_FILE_PDF", "ICON_FILE_UNDO",
    "ICON_FILE_REDO", "ICON_FILE_HELP", "ICON_FILE_IMPORT", "ICON_FILE_COPY", "ICON_FILE_PASTE",
    "ICON_FILE_VALUES", "ICON_FILE_PRINT", "ICON_FILE_PANE_STRUCT", "ICON_FILE_PANE_ROCK",
    "ICON_FILE_PANE_STATS", "ICON_FILE_OPTIONS", "ICON_TEMPLATE_OPEN", "ICON_TEMPLATE_SAVE",
    "ICON_TEMPLATE_REMOVE", "ICON_PEN_COLOR", "ICON_PEN_WIDTH", "ICON_PEN_STYLE", "ICON_BRUSH",
    "ICON_CURVE_RULLER", "ICON_CURVE_FILL", "ICON_FONT_DIALOG", "ICON_FONT_LEFT",
    "ICON_FONT_HCENTER", "ICON_FONT_RIGHT", "ICON_FONT_FILL", "ICON_FONT_TOP",
    "ICON_FONT_VCENTER", "ICON_FONT_BOTTOM", "ICON_FONT_ROTATE", "ICON_FONT_BOLD",
    "ICON_FONT_ITALIC", "ICON_FONT_UNDERLINE", "ICON_FONT_STRIKE", "ICON_FONT_SUBSCRIPT",
    "ICON_FONT_SUPERSCRIPT", "ICON_FONT_COLOR", "ICON_EDIT_MODE_EDIT", "ICON_EDIT_MODE_EDGE",
    "ICON_EDIT_MODE_STRUCT", "ICON_EDIT_MODE_PAINT", "ICON_EDIT_MODE_HAND", "ICON_EDIT_MODE_LINE",
    "ICON_EDIT_MODE_RECT", "ICON_EDIT_MODE_ELLIPSE", "ICON_EDIT_MODE_TEXT", "ICON_EDIT_ZOOM",
    "ICON_EDIT_ZOOM_IN", "ICON_EDIT_ZOOM_OUT", "ICON_EDIT_VIEW_GRID", "ICON_EDIT_SNAP",
    "ICON_ROCK_CLOSED", "ICON_ROCK_OPENED", "ICON_ROCK_WIDTH", "ICON_ROCK_STYLE_SINGLE",
    "ICON_ROCK_STYLE_RANDOM", "ICON_ROCK_STYLE_CHESS0", "ICON_ROCK_STYLE_CHESS1",
    "ICON_ROCK_STYLE_CHESS2", "ICON_ROCK_STYLE_CHESS0_YMIRROR", "ICON_ROCK_STYLE_CHESS1_YMIRROR",
    "ICON_ROCK_STYLE_CHESS2_YMIRROR", "ICON_ROCK_STYLE_GRID", "ICON_ROCK_STYLE_COUNT",
]


def icon_size(number):
    if number in SIZE_48:
        return 48
    if number in SIZE_22:
        return 22
    if number in SIZE_32:
        return 32
    return 24


# ------------------------------------------------------------ logos and format pictures

def logo(w, h, big):
    """The program's name beside a small well-log sheet."""
    out = [rect(0.5, 0.5, w - 1, h - 1, "#f4f7fb", BLUE, 1.0, 8)]
    scale = h * (0.75 if big else 0.8) / 24
    out.append(group(well_sheet(), f"translate({w * 0.03},{h * 0.1}) scale({scale})"))
    tx = w * 0.03 + 22 * scale
    if big:
        out.append(text(tx, h * 0.45, h * 0.19, "Kerrin", INK, anchor="start"))
        out.append(text(tx, h * 0.68, h * 0.19, "2", RED, anchor="start"))
        out.append(text(tx, h * 0.85, h * 0.065, "well-log sheets", GREY, "normal", anchor="start"))
    else:
        out.append(text(tx, h * 0.5, h * 0.2, "Kerrin 2", INK, anchor="start"))
        out.append(text(tx, h * 0.72, h * 0.1, "well-log sheets", GREY, "normal", anchor="start"))
    return "".join(out)


def format_picture(w, h, label, color, body):
    scale = h * 0.8 / 24
    return (rect(0.5, 0.5, w - 1, h - 1, "none", "none", 0) +
            group(body, f"translate({w * 0.05},{h * 0.1}) scale({scale})") +
            rect(w * 0.42, h * 0.55, w * 0.55, h * 0.3, color, "none", 0, h * 0.05) +
            text(w * 0.695, h * 0.78, h * 0.22, label, PAPER))


def about_logo(w, h):
    """The about box's logo: the sheet and a few log curves, in flat colours."""
    out = [rect(0.5, 0.5, w - 1, h - 1, PAPER, BLUE, 1.0, 6)]
    scale = h * 0.8 / 24
    out.append(group(well_sheet(), f"translate({w * 0.03},{h * 0.1}) scale({scale})"))
    x0 = w * 0.03 + 22 * scale
    for i, (color, phase) in enumerate(((RED, 0), (GREEN, 3), (BLUE, 6))):
        pts = " ".join(f"{x0 + 4 + k * (w - x0 - 10) / 12:.1f},"
                       f"{h * (0.25 + 0.2 * i) + (4 if (k + phase) % 3 == 0 else -3 if (k + phase) % 3 == 1 else 0):.1f}"
                       for k in range(13))
        out.append(f'<polyline points="{pts}" fill="none" stroke="{color}" stroke-width="2"/>')
    return "".join(out)


# Pictures the program decodes as GIF.
GIFS = {
    "LOGO_ABOUT": (150, 60, about_logo(150, 60)),
}

BIG = {
    "LOGO_BIG": (402, 302, logo(402, 302, True)),
    "LOGO_SMALL": (243, 141, logo(243, 141, False)),
    "ICON_FORMAT_KRX": (200, 126, format_picture(200, 126, "KRX", BLUE, well_sheet())),
    "ICON_FORMAT_KRD": (200, 200, format_picture(200, 200, "KRD", BROWN, well_sheet())),
    "ICON_FORMAT_KVX": (200, 186, format_picture(200, 186, "KVX", GREEN, page() +
                        "".join(rect(7, 6 + i * 4, 9, 2.5, SKY, "none") for i in range(3)))),
}


# ---------------------------------------------------------------- cursors (32 × 32 px)

def pointer():
    """The arrow pointer with its tip at (1, 1)."""
    return path("M1,1 v17 l4,-4 l3,7 l3,-1.3 l-3,-6.7 h5.6 z", INK, PAPER, 1.0)


def rotate_arrow(kind):
    """A curved double-headed arrow: bowed left, up, right or down, or around a corner."""
    def both(d, a, b):
        return (path(d, "none", PAPER, 4.0) + path(d, "none", INK, 1.8) +
                arrow_head(*a, 5.0, INK) + arrow_head(*b, 5.0, INK))

    if kind == "L":
        return both("M9,3 Q1,10 9,17", (10, 2.2, -40), (10, 17.8, 40))
    if kind == "R":
        return both("M3,3 Q11,10 3,17", (2, 2.2, 220), (2, 17.8, 140))
    if kind == "T":
        return both("M3,9 Q10,1 17,9", (2.2, 10, 130), (17.8, 10, 50))
    if kind == "B":
        return both("M3,3 Q10,11 17,3", (2.2, 2, 230), (17.8, 2, -50))
    # corners: a quarter circle around the corner point
    if kind == "LT":
        return both("M14,6 A8,8 0 0 0 6,14", (15.5, 6, 0), (6, 15.5, 90))
    if kind == "RT":
        return both("M4,7 A8,8 0 0 1 12,15", (2.5, 7, 180), (12, 16.5, 90))
    if kind == "LB":
        return both("M6,5 A8,8 0 0 0 14,13", (6, 3.5, -90), (15.5, 13, 0))
    return both("M12,5 A8,8 0 0 1 4,13", (12, 3.5, -90), (2.5, 13, 180))


def four_way():
    d = "M24,16 v12 M18,22 h12"
    return (path(d, "none", PAPER, 4.0) + path(d, "none", INK, 1.5) +
            arrow_head(24, 15, -90, 3.0) + arrow_head(24, 29, 90, 3.0) +
            arrow_head(17, 22, 180, 3.0) + arrow_head(31, 22, 0, 3.0))


def cursor_hand(closed):
    # the hand drawn so a fingertip (open) or the knuckles (closed) reach the hot spot (6, 0)
    if closed:
        return group(hand(True), "translate(1,-7)")
    return group(hand(False), "translate(-0.5,-1.5)")


CURSORS = {
    "CURSOR_NODE": pointer() + rect(17.5, 19.5, 8, 8, PAPER, INK, 1.5),
    "CURSOR_MOVING": pointer() + four_way(),
    "CURSOR_OPEN_HAND": cursor_hand(False),
    "CURSOR_CLOSE_HAND": cursor_hand(True),
    "CURSOR_ROTATE_L": rotate_arrow("L"),
    "CURSOR_ROTATE_T": rotate_arrow("T"),
    "CURSOR_ROTATE_R": rotate_arrow("R"),
    "CURSOR_ROTATE_B": rotate_arrow("B"),
    "CURSOR_ROTATE_LT": rotate_arrow("LT"),
    "CURSOR_ROTATE_RT": rotate_arrow("RT"),
    "CURSOR_ROTATE_LB": rotate_arrow("LB"),
    "CURSOR_ROTATE_RB": rotate_arrow("RB"),
}


# ---------------------------------------------------------- fold bar tools (16 × 16 px)

def fold_arrow(up):
    """A green arrow, its head up or down."""
    d = "M8,2 L14,8.5 H10.5 V14 H5.5 V8.5 H2 z"
    return group(path(d, "#73d216", GREEN, 1.0), "" if up else "rotate(180 8 8)")


FOLDBAR = {
    "FOLDBAR_UP": fold_arrow(True),
    "FOLDBAR_DOWN": fold_arrow(False),
    "FOLDBAR_DELETE": line(3.5, 3.5, 12.5, 12.5, RED, 3.0) + line(12.5, 3.5, 3.5, 12.5, RED, 3.0),
}


# ------------------------------------------------------- rock pane tools (24 × 24 px)

def rock_tool(importing):
    """A brick pattern with a green arrow going in (import) or a blue one coming out."""
    body = bricks(2.5, 11.5, 19, 10, 2.5, 4.75)
    if importing:
        return body + line(12, 1.5, 12, 7.5, GREEN, 2.5) + arrow_head(12, 9.5, 90, 4.0, GREEN)
    return body + line(12, 9.5, 12, 3.5, BLUE, 2.5) + arrow_head(12, 1.5, -90, 4.0, BLUE)


ROCK_TOOLS = {
    "ROCK_IMPORT": rock_tool(True),
    "ROCK_EXPORT": rock_tool(False),
}


# ------------------------------------------------------------------------------ output

def svg(width, height, view, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {view[0]} {view[1]}">{body}</svg>\n')


def pictures():
    """(name, width, height, svg text) of every picture."""
    for number, name in enumerate(ICON_IDS):
        if name in BIG:
            continue
        s = icon_size(number)
        yield name, s, s, svg(s, s, (24, 24), ICONS[name])
    for name, (w, h, body) in BIG.items():
        yield name, w, h, svg(w, h, (w, h), body)
    for name, body in CURSORS.items():
        yield name, 32, 32, svg(32, 32, (32, 32), body)
    for name, body in FOLDBAR.items():
        yield name, 16, 16, svg(16, 16, (16, 16), body)
    for name, body in ROCK_TOOLS.items():
        yield name, 24, 24, svg(24, 24, (24, 24), body)
    for name, (w, h, body) in GIFS.items():
        yield name, w, h, svg(w, h, (w, h), body)


# ------------------------------------------------------------------------- GIF encoding

def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA PNG, as rsvg-convert writes."""
    with open(path, "rb") as f:
        return read_png_bytes(f.read(), path)


def read_png_bytes(data, path="PNG"):
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, color, interlace) != (8, 6, 0):
                raise ValueError(f"{path}: not a plain 8-bit RGBA PNG")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def write_unfiltered(path):
    """Writes the PNG again with its rows unfiltered and deflated at the best level: the same
    pixels and chunks, decoded in half the time (undoing rsvg's filters cost the program's
    start more than inflating the longer stream), and as small or smaller."""
    width, height, rows = read_png(path)
    with open(path, "rb") as f:
        data = f.read()
    pos, out, idat = 8, bytearray(data[:8]), zlib.compress(b"".join(b"\0" + row for row in rows), 9)
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind != b"IDAT":
            out += data[pos:pos + 12 + length]
        elif idat:
            out += png_chunk(b"IDAT", idat)
            idat = b""
        pos += 12 + length
    if read_png_bytes(bytes(out)) != (width, height, rows):
        raise ValueError(f"{path}: the unfiltered PNG does not give the same pixels")
    with open(path, "wb") as f:
        f.write(out)


def lzw(indices, min_size):
    """GIF's variable-length LZW of the pixel indices, as data sub-blocks."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    size = min_size + 1

    def put(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 255)
            bits >>= 8
            nbits -= 8

    table, next_code = {}, end + 1
    put(clear)
    prefix = indices[0]
    for k in indices[1:]:
        if (prefix, k) in table:
            prefix = table[(prefix, k)]
            continue
        put(prefix)
        if next_code == 4096:
            put(clear)
            table, next_code, size = {}, end + 1, min_size + 1
        else:
            table[(prefix, k)] = next_code
            if next_code == 1 << size:
                size += 1
            next_code += 1
        prefix = k
    put(prefix)
    put(end)
    if nbits:
        out.append(bits & 255)
    blocks = bytearray()
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks) + b"\0"


def write_gif(png_path, gif_path):
    """The PNG on white, in a palette of 216 evenly spaced colours, as a GIF89a."""
    width, height, rows = read_png(png_path)
    levels = [0, 51, 102, 153, 204, 255]
    palette = bytearray()
    for r in levels:
        for g in levels:
            for b in levels:
                palette += bytes((r, g, b))
    palette += bytes(3 * (256 - 216))
    indices = []
    for row in rows:
        for x in range(width):
            r, g, b, a = row[x * 4:x * 4 + 4]
            # rsvg writes premultiplied-free RGBA: put it on white
            r, g, b = ((c * a + 255 * (255 - a)) // 255 for c in (r, g, b))
            indices.append(36 * ((r + 25) // 51) + 6 * ((g + 25) // 51) + (b + 25) // 51)
    with open(gif_path, "wb") as f:
        f.write(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0) + bytes(palette))
        f.write(b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + bytes([8]))
        f.write(lzw(indices, 8))
        f.write(b";")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--rsvg-convert", default="rsvg-convert")
    args = parser.parse_args()
    svg_dir = os.path.join(args.out, "svg")
    png_dir = os.path.join(args.out, "png")
    os.makedirs(svg_dir, exist_ok=True)
    os.makedirs(png_dir, exist_ok=True)
    jobs = []
    for name, w, h, text_ in pictures():
        svg_path = os.path.join(svg_dir, name + ".svg")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(text_)
        png_path = os.path.join(png_dir, name + ".png")
        jobs.append([args.rsvg_convert, "-w", str(w), "-h", str(h), "-o", png_path, svg_path])
    # a few renderers at a time: each run is mostly start-up
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for job in pool.map(lambda cmd: subprocess.run(cmd, check=True), jobs):
            pass
    for name in GIFS:
        png_path = os.path.join(png_dir, name + ".png")
        write_gif(png_path, os.path.join(png_dir, name + ".gif"))
        os.remove(png_path)
    with concurrent.futures.ProcessPoolExecutor(max_workers=4) as pool:
        names = [n for n in os.listdir(png_dir) if n.endswith(".png")]
        list(pool.map(write_unfiltered, [os.path.join(png_dir, n) for n in names]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
