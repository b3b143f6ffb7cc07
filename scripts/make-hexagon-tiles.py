#!/usr/bin/env python3
"""Writes images/hexagon_tiles.xpm: the hexagon cell tiles and their outline
in three sizes.

A strip is 7 * tw + 2 by th + 2 pixels: six cell tiles of tw x th at the top
(closed, open, red, yellow, white, olive), two transparent rows below them,
and the outline tile, (tw + 2) x (th + 2), at the right end.
"""

COLOURS = [(" ", "None"), ("=", "#C0C0C0"), ("+", "#808080"), ("*", "#FFFFFF"),
           ("x", "#FF0000"), ("m", "#FFFF00"), ("u", "#C0C000")]

WHITE, LIGHT, GREY = "*", "=", "+"


def cell_run(tw, th, y):
    """Opaque run (first, last) of row y of a cell tile: pointed top and
    bottom of s = tw / 4 rows, full rows between."""
    s = tw // 4
    if s <= y < th - s:
        return 0, tw - 1
    k = y if y < s else th - 1 - y
    return tw // 2 - 1 - 2 * k, tw // 2 + 2 * k


def cell_tile(tw, th, fill, raised):
    s = tw // 4
    rows = []
    for y in range(th):
        a, b = cell_run(tw, th, y)
        row = [" "] * tw
        for x in range(a, b + 1):
            row[x] = fill
        if y < s:
            for x in (a, a + 1, b - 1, b):
                row[x] = WHITE if raised else GREY
        elif y == s:
            row[0] = WHITE if raised else GREY
            row[tw - 1] = LIGHT if raised else GREY
        elif y <= th - s - 2:
            row[0] = WHITE if raised else GREY
            if raised:
                row[tw - 1] = GREY
        elif y == th - s - 1:
            row[0] = LIGHT if raised else GREY
            if raised:
                row[tw - 1] = GREY
        elif raised:
            for x in (a, a + 1, b - 1, b):
                row[x] = GREY
        rows.append("".join(row))
    return rows


def outline_tile(tw, th):
    """A hexagon one pixel larger than a cell tile on every side: white rim
    upper left, grey rim lower right, light grey inside."""
    t, u, s = tw + 2, th + 2, tw // 4
    rows = []
    for y in range(u):
        row = [" "] * t

        def paint(a, b, left, left_colour, right, right_colour):
            for x in range(a, b + 1):
                row[x] = LIGHT
            n = b - a + 1
            for i in range(min(left, n)):
                row[a + i] = left_colour
            for i in range(min(right, n)):
                row[b - i] = right_colour

        if y < s:
            paint(t // 2 - 1 - 2 * y, t // 2 + 2 * y, 4, WHITE, 4, WHITE)
        elif y == s:
            paint(0, t - 2, 4, WHITE, 3, WHITE)
        elif y == s + 1:
            paint(0, t - 1, 2, WHITE, 1, GREY)
        elif y <= u - s - 3:
            paint(0, t - 1, 2, WHITE, 2, GREY)
        elif y == u - s - 2:
            paint(0, t - 1, 1, WHITE, 2, GREY)
        elif y == u - s - 1:
            paint(1, t - 1, 3, GREY, 4, GREY)
        else:
            k = u - 1 - y
            paint(t // 2 - 1 - 2 * k, t // 2 + 2 * k, 4, GREY, 4, GREY)
        rows.append("".join(row))
    return rows


def strip(tw):
    th = tw + 2
    tiles = [cell_tile(tw, th, LIGHT, True), cell_tile(tw, th, LIGHT, False),
             cell_tile(tw, th, "x", False), cell_tile(tw, th, "m", True),
             cell_tile(tw, th, WHITE, True), cell_tile(tw, th, "u", True)]
    outline = outline_tile(tw, th)
    rows = []
    for y in range(th + 2):
        cells = "".join(t[y] for t in tiles) if y < th else " " * (6 * tw)
        rows.append(cells + outline[y])
    return rows


def xpm(name, tw):
    rows = strip(tw)
    lines = [f'"{len(rows[0])} {len(rows)} {len(COLOURS)} 1",']
    lines += [f'"{c} c {v}",' for c, v in COLOURS]
    lines += [f'"{row}",' for row in rows]
    lines[-1] = lines[-1].rstrip(",")
    return f"static const char* const {name}[] = {{\n" + "\n".join(lines) + "\n};\n"


with open("images/hexagon_tiles.xpm", "w") as f:
    f.write("/* XPM */\n")
    for name, tw in [("hexagon_small_xpm", 16), ("hexagon_medium_xpm", 20), ("hexagon_large_xpm", 24)]:
        f.write(xpm(name, tw))
