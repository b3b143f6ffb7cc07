#!/usr/bin/env python3
"""Writes images/square_tiles.xpm: the square cell tiles in three sizes."""

COLOURS = [("=", "#C0C0C0"), ("+", "#808080"), ("*", "#FFFFFF"),
           ("x", "#FF0000"), ("m", "#FFFF00"), ("u", "#C0C000")]


def raised(n, fill):
    rows = []
    for y in range(n):
        row = []
        for x in range(n):
            if y == 0:
                row.append("*" if x <= n - 2 else "=")
            elif y == n - 1:
                row.append("=" if x == 0 else "+")
            else:
                row.append("*" if x == 0 else ("+" if x == n - 1 else fill))
        rows.append("".join(row))
    return rows


def flat(n, fill):
    return ["+" * n] + ["+" + fill * (n - 1) for _ in range(n - 1)]


def strip(n):
    tiles = [raised(n, "="), flat(n, "="), flat(n, "x"),
             raised(n, "m"), raised(n, "*"), raised(n, "u")]
    return ["".join(t[y] for t in tiles) for y in range(n)]


def xpm(name, n):
    lines = [f'"{6 * n} {n} 6 1",'] + [f'"{c} c {v}",' for c, v in COLOURS]
    lines += [f'"{row}",' for row in strip(n)]
    lines[-1] = lines[-1].rstrip(",")
    return f"static const char* const {name}[] = {{\n" + "\n".join(lines) + "\n};\n"


with open("images/square_tiles.xpm", "w") as f:
    f.write("/* XPM */\n")
    for name, n in [("square_small_xpm", 16), ("square_medium_xpm", 20), ("square_large_xpm", 24)]:
        f.write(xpm(name, n))
