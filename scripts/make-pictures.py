#!/usr/bin/env python3
"""Writes the program's pictures as XPM files in images/:

  toolbar.xpm       14 toolbar pictures of 17 x 17, transparent background
  faces.xpm         6 face-button pictures of 24 x 24
  cell_icons.xpm    17 icons of 16 x 16 drawn over cell tiles, transparent
  option_icons.xpm  20 option icons of 14 x 14
  program_icon.xpm  the 32 x 32 program icon in 16 colours
  digits.xpm        the counters' digits, large 13 x 23 and small 9 x 16

and the program icon as PNG files for the desktop, images/icons/zandrel-N.png
at 32, 64 and 128 pixels (installed by `make install`).

Run from the top of the source tree. With --png DIR it also writes each
strip enlarged as a PNG into DIR, for looking at the pictures.
"""

import os
import struct
import sys
import zlib

NONE = "None"


class Pic:
    """A picture of palette characters."""

    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x0, y0, x1, y1, c):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def art(self, x0, y0, rows, colour=None):
        """Draws text art; a space leaves the pixel alone. With colour every
        other character is drawn in that colour."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch != " ":
                    self.put(x0 + dx, y0 + dy, colour or ch)

    def raised(self, x0, y0, x1, y1, light, dark, fill, width=1):
        """A raised bevel: light top and left, dark bottom and right; at the
        two corners where they meet the bevel is split on the diagonal."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                near_light = min(x - x0, y - y0)
                near_dark = min(x1 - x, y1 - y)
                if min(near_light, near_dark) >= width:
                    c = fill
                elif near_light < near_dark:
                    c = light
                elif near_dark < near_light:
                    c = dark
                else:
                    c = fill
                self.put(x, y, c)


def strip(tiles):
    h = tiles[0].h
    rows = []
    for y in range(h):
        rows.append("".join("".join(t.px[y]) for t in tiles))
    return rows


def write_xpm(path, name, rows, palette):
    """palette: list of (character, colour) in the order of the table."""
    used = {c for row in rows for c in row}
    keys = [c for c, _ in palette]
    missing = used - set(keys)
    if missing:
        raise SystemExit(f"{name}: characters without a colour: {sorted(missing)}")
    lines = [f'"{len(rows[0])} {len(rows)} {len(palette)} 1",']
    lines += [f'"{c} c {v}",' for c, v in palette]
    lines += [f'"{row}",' for row in rows]
    lines[-1] = lines[-1].rstrip(",")
    text = f"/* XPM */\nstatic const char* const {name}[] = {{\n" + "\n".join(lines) + "\n};\n"
    with open(path, "w") as f:
        f.write(text)


def write_png(path, rows, palette, scale, tile_w=None):
    """An enlarged copy of a strip; transparent pixels shown as a checkerboard,
    and a thin magenta line between the tiles."""
    colours = {}
    for c, v in palette:
        colours[c] = None if v == NONE else tuple(int(v[i:i + 2], 16) for i in (1, 3, 5))
    w, h = len(rows[0]), len(rows)
    sep = 1 if tile_w else 0
    tiles = w // tile_w if tile_w else 1
    out_w = w * scale + (tiles - 1) * sep * 2
    out_h = h * scale
    raw = bytearray()
    for y in range(out_h):
        raw.append(0)
        sy = y // scale
        for x in range(w):
            if tile_w and x and x % tile_w == 0:
                raw += bytes((255, 0, 255)) * 2
            rgb = colours[rows[sy][x]]
            for k in range(scale):
                if rgb is None:
                    checker = ((x * scale + k) // 4 + y // 4) % 2
                    raw += bytes((230, 230, 255) if checker else (255, 255, 255))
                else:
                    raw += bytes(rgb)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", out_w, out_h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------------------
# Shared shapes

DIGITS = {
    1: ["   XX   ",
        "  XXX   ",
        " XXXX   ",
        "XX XX   ",
        "   XX   ",
        "   XX   ",
        "   XX   ",
        "   XX   ",
        "   XX   ",
        " XXXXXX ",
        " XXXXXX "],
    2: [" XXXXXX ",
        "XXXXXXXX",
        "XX    XX",
        "      XX",
        "    XXX ",
        "  XXX   ",
        " XXX    ",
        "XXX     ",
        "XX      ",
        "XXXXXXXX",
        "XXXXXXXX"],
    3: ["XXXXXXX ",
        "XXXXXXXX",
        "      XX",
        "      XX",
        "  XXXXX ",
        "  XXXXX ",
        "      XX",
        "      XX",
        "      XX",
        "XXXXXXXX",
        "XXXXXXX "],
    4: ["XX   XX ",
        "XX   XX ",
        "XX   XX ",
        "XX   XX ",
        "XX   XX ",
        "XXXXXXXX",
        "XXXXXXXX",
        "     XX ",
        "     XX ",
        "     XX ",
        "     XX "],
    5: ["XXXXXXXX",
        "XXXXXXXX",
        "XX      ",
        "XX      ",
        "XXXXXXX ",
        "XXXXXXXX",
        "      XX",
        "      XX",
        "      XX",
        "XXXXXXXX",
        "XXXXXXX "],
    6: [" XXXXXX ",
        "XXXXXXX ",
        "XX      ",
        "XX      ",
        "XXXXXXX ",
        "XXXXXXXX",
        "XX    XX",
        "XX    XX",
        "XX    XX",
        "XXXXXXXX",
        " XXXXXX "],
    7: ["XXXXXXXX",
        "XXXXXXXX",
        "      XX",
        "     XX ",
        "     XX ",
        "    XX  ",
        "    XX  ",
        "   XX   ",
        "   XX   ",
        "   XX   ",
        "   XX   "],
    8: [" XXXXXX ",
        "XXXXXXXX",
        "XX    XX",
        "XX    XX",
        " XXXXXX ",
        " XXXXXX ",
        "XX    XX",
        "XX    XX",
        "XX    XX",
        "XXXXXXXX",
        " XXXXXX "],
    9: [" XXXXXX ",
        "XXXXXXXX",
        "XX    XX",
        "XX    XX",
        "XX    XX",
        "XXXXXXXX",
        " XXXXXXX",
        "      XX",
        "      XX",
        " XXXXXXX",
        " XXXXXX "],
}

QUESTION = [" XXXXXX ",
            "XXXXXXXX",
            "XX    XX",
            "      XX",
            "    XXX ",
            "   XXX  ",
            "   XX   ",
            "   XX   ",
            "        ",
            "   XX   ",
            "   XX   "]

# Small digits for the 14 x 14 option icons.
# A thin digit 1 for the option icons.
THIN_ONE = [" X ",
            "XX ",
            " X ",
            " X ",
            " X ",
            " X ",
            "XXX"]

# Bold small digit 2, two pixels wide, for the counter icons.
BOLD_TWO = [" XXXX ",
            "XX  XX",
            "    XX",
            "   XX ",
            "  XX  ",
            " XX   ",
            "XXXXXX"]
BOLD_ONE = [" XX ",
            "XXX ",
            " XX ",
            " XX ",
            " XX ",
            " XX ",
            "XXXX"]

MINE = ["       X       ",
        "       X       ",
        "   X XXXXX X   ",
        "    XXXXXXX    ",
        "   XXWWXXXXX   ",
        "   XXWWXXXXX   ",
        " XXXXXXXXXXXXX ",
        "   XXXXXXXXX   ",
        "   XXXXXXXXX   ",
        "    XXXXXXX    ",
        "   X XXXXX X   ",
        "       X       ",
        "       X       "]

FLAG = ["      FFP",
        "    FFFFP",
        "   FFFFFP",
        "    FFFFP",
        "      FFP",
        "        P",
        "        P",
        "        P",
        "      BBBB",
        "    BBBBBBBB",
        "    BBBBBBBB"]

POINTER = ["K      ",
           "KK     ",
           "KWK    ",
           "KWWK   ",
           "KWWWK  ",
           "KWWWWK ",
           "KWWWWWK",
           "KWWKKKK",
           "KWK    ",
           "KK     ",
           "K      "]

BOLT = ["   KKKK",
        "  KYYK ",
        "  KYK  ",
        " KYYKKK",
        " KYYYYK",
        "KKKYYK ",
        "  KYK  ",
        "  KYK  ",
        "  KK   ",
        "  K    "]


def mapped(rows, mapping):
    return ["".join(mapping.get(ch, ch) for ch in row) for row in rows]


# ---------------------------------------------------------------------------
# Cell icons: 17 of 16 x 16, drawn over the cell tiles

CELL_PALETTE = [(".", NONE), ("k", "#000000"), ("w", "#FFFFFF"), ("r", "#FF0000"),
                ("b", "#0000FF"), ("g", "#008000"), ("n", "#000080"), ("m", "#800000"),
                ("t", "#008080"), ("a", "#808080"), ("d", "#404040")]

DIGIT_COLOURS = {1: "b", 2: "g", 3: "r", 4: "n", 5: "m", 6: "t", 7: "k", 8: "a", 9: "d"}


def cell_flag(flag, pole):
    p = Pic(16, 16, ".")
    p.art(0, 2, mapped(FLAG, {"F": flag, "P": pole, "B": pole}))
    return p


def cell_glyph(rows, colour):
    p = Pic(16, 16, ".")
    p.art(4, 2, rows, colour)
    return p


def cell_cross(width, first, last):
    p = Pic(16, 16, ".")
    for i in range(first, last + 1):
        for k in range(width):
            x = i + k - width // 2
            p.put(x, i, "r")
            p.put(first + last - x, i, "r")
    return p


def cell_tick():
    p = Pic(16, 16, ".")
    p.art(2, 3, ["          bb",
                 "         bbb",
                 "        bbb ",
                 "       bbb  ",
                 "      bbb   ",
                 "bb   bbb    ",
                 "bbb bbb     ",
                 " bbbbb      ",
                 "  bbb       ",
                 "   b        "])
    return p


def cell_icons():
    icons = [cell_flag("r", "k")]
    for d in range(1, 10):
        icons.append(cell_glyph(DIGITS[d], DIGIT_COLOURS[d]))
    mine = Pic(16, 16, ".")
    mine.art(0, 1, mapped(MINE, {"X": "k", "W": "w"}))
    icons.append(mine)
    icons.append(cell_cross(2, 2, 13))
    icons.append(cell_glyph(QUESTION, "k"))
    icons.append(cell_cross(3, 3, 12))
    icons.append(cell_tick())
    icons.append(cell_flag("b", "k"))
    icons.append(cell_flag("m", "a"))
    assert len(icons) == 17
    return icons


# ---------------------------------------------------------------------------
# Faces: 6 of 24 x 24, the button's bevel included

FACE_PALETTE = [(".", "#C0C0C0"), ("k", "#000000"), ("w", "#FFFFFF"), ("a", "#808080"),
                ("y", "#FFFF00"), ("o", "#C0C000")]


def face_disc(p, cx, cy):
    """A yellow disc of diameter 17 with a black rim, shaded lower right."""
    r = 8.5
    for y in range(24):
        for x in range(24):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d2 = dx * dx + dy * dy
            if d2 <= r * r:
                if d2 >= (r - 1.15) ** 2:
                    p.put(x, y, "k")
                elif dx + dy > 7.0 and d2 >= (r - 2.4) ** 2:
                    p.put(x, y, "o")
                else:
                    p.put(x, y, "y")


EYES = ["XX   XX",
        "XX   XX"]
SMILE = ["X       X",
         " X     X ",
         "  XXXXX  "]
GRIN = ["X       X",
        "XX     XX",
        " XXXXXXX ",
        "  XXXXX  "]
FROWN = ["  XXXXX  ",
         " X     X ",
         "X       X"]
FLAT = ["XXXXXXX"]
X_EYES = ["X X   X X",
          " X     X ",
          "X X   X X"]
SHADES = ["XXXXXXXXXXXXX",
          " XXXXX XXXXX ",
          " XWXXX XWXXX ",
          "  XXX   XXX  "]
CLOSED_EYES = ["X  X X  X",
               " XX   XX "]
def face(kind, pressed=False):
    p = Pic(24, 24, ".")
    if pressed:
        # A pressed button: one grey line top and left, the face one pixel
        # lower and further right.
        p.rect(0, 0, 23, 0, "a")
        p.rect(0, 0, 0, 23, "a")
    else:
        p.raised(0, 0, 23, 23, "w", "a", ".", 2)
    o = 1 if pressed else 0
    cx, cy = 12 + o, 12 + o
    face_disc(p, cx, cy)
    ox, oy = 3 + o, 3 + o  # top-left of the 18 x 18 box around the disc
    k = {"X": "k", "W": "w"}
    if kind == "smile":
        p.art(ox + 5, oy + 5, EYES, "k")
        p.art(ox + 4, oy + 10, SMILE, "k")
    elif kind == "won":
        p.art(ox + 2, oy + 5, mapped(SHADES, k))
        p.art(ox + 4, oy + 10, GRIN, "k")
    elif kind == "lost":
        p.art(ox + 4, oy + 4, X_EYES, "k")
        p.art(ox + 4, oy + 10, FROWN, "k")
    elif kind == "paused":
        p.art(ox + 4, oy + 5, CLOSED_EYES, "k")
        p.art(ox + 7, oy + 11, ["XXX"], "k")
    elif kind == "flat":
        p.art(ox + 5, oy + 5, EYES, "k")
        p.art(ox + 5, oy + 11, FLAT, "k")
    return p


def faces():
    return [face("smile", pressed=True), face("won"), face("lost"), face("paused"),
            face("smile"), face("flat")]


# ---------------------------------------------------------------------------
# Toolbar: 14 pictures of 17 x 17 on a transparent background

TOOL_PALETTE = [(".", NONE), ("k", "#000000"), ("w", "#FFFFFF"), ("l", "#C0C0C0"),
                ("a", "#808080"), ("d", "#404040"), ("r", "#FF0000"), ("m", "#800000"),
                ("b", "#0000FF"), ("n", "#000080"), ("g", "#008000"), ("y", "#FFFF00"),
                ("t", "#008080")]


def honeycomb_edge(x, y):
    """Whether a pixel lies on the lines of a honeycomb of pointed-top
    hexagons 8 pixels across, rows 7 pixels apart, odd rows shifted by 4."""
    y %= 14
    x %= 8
    half, row = divmod(y, 7)
    if row >= 3:
        return x == (4 if half else 0)
    peak = 0 if half else 4
    d = min((x - peak) % 8, (peak - x) % 8)
    return row == (d + 1) // 2


def honeycomb(p, inside, ox, oy):
    """Fills the pixels for which inside(x, y) holds with a honeycomb whose
    pattern is moved by (ox, oy), and outlines the filled shape in black."""
    for y in range(p.h):
        for x in range(p.w):
            if not inside(x, y):
                continue
            around = [inside(x + dx, y + dy) if 0 <= x + dx < p.w and 0 <= y + dy < p.h else False
                      for dx, dy in ((1, 0), (0, 1), (-1, 0), (0, -1))]
            if not all(around) or honeycomb_edge(x - ox, y - oy):
                p.put(x, y, "k")
            else:
                p.put(x, y, "l")


def tool_squares():
    p = Pic(17, 17, ".")
    p.frame(0, 0, 16, 16, "k")
    p.rect(8, 0, 8, 16, "k")
    p.rect(0, 8, 16, 8, "k")
    for x, y in ((1, 1), (9, 1), (1, 9), (9, 9)):
        p.raised(x, y, x + 6, y + 6, "w", "a", "l")
    return p


def tool_hexagons():
    p = Pic(17, 17, ".")
    honeycomb(p, lambda x, y: True, 0, 1)
    return p


def tool_hexagonal():
    p = Pic(17, 17, ".")

    def field(x, y):
        # A hexagon with flat top and bottom, as the rows of the field make it.
        dy = abs(y - 8)
        return dy <= 7 and abs(x - 8) <= 8 - dy * 4 // 7

    honeycomb(p, field, 4, 3)
    return p


def board_base(fill="l"):
    """The common ground of the game type pictures: a framed field."""
    p = Pic(17, 17, ".")
    p.frame(0, 0, 16, 16, "k")
    p.rect(1, 1, 15, 15, fill)
    return p


def tool_clear():
    p = board_base("w")
    p.art(0, 3, mapped(FLAG, {"F": "r", "P": "k", "B": "k"}))
    return p


def tool_perimeter():
    p = board_base("y")
    # The rim is open from the start; the inside is still closed.
    p.rect(1, 1, 15, 1, "a")
    p.rect(1, 1, 1, 15, "a")
    p.raised(5, 5, 11, 11, "w", "a", "l")
    p.frame(4, 4, 12, 12, "k")
    return p


def tool_wrap():
    p = board_base("w")
    # An arrow leaving on the right comes back on the left; one leaving at
    # the bottom comes back at the top.
    vert = ["  g  ",
            " ggg ",
            " ggg ",
            " ggg ",
            " ggg ",
            " ggg ",
            " ggg ",
            " ggg ",
            " ggg ",
            " ggg ",
            "ggggg",
            " ggg ",
            "  g  "]
    p.art(9, 1, vert)
    p.art(1, 4, ["          bb   ",
                 "bbbbbbbbbbbbb  ",
                 "bbbbbbbbbbbbbb ",
                 "bbbbbbbbbbbbb  ",
                 "          bb   "])
    # Openings in the frame where the arrows pass through the edges.
    for y in range(5, 8):
        p.put(0, y, "b")
        p.put(16, y, "b")
    for x in range(10, 13):
        p.put(x, 0, "g")
        p.put(x, 16, "g")
    return p


def tool_cross():
    p = board_base("w")
    # The far corner is the goal; an arrow runs there from the first cell.
    p.rect(11, 11, 15, 15, "r")
    p.rect(11, 11, 15, 11, "m")
    p.rect(11, 11, 11, 15, "m")
    for i in range(2, 9):
        p.rect(i, i, i + 1, i + 1, "g")
    p.rect(4, 8, 9, 9, "g")
    p.rect(8, 4, 9, 9, "g")
    return p


def disabled(pic):
    """A greyed copy: dark pixels grey over a white shadow, the rest left out."""
    out = Pic(pic.w, pic.h, ".")
    dark = {"k", "d", "a", "m", "n", "b", "g", "t", "r"}
    for y in range(pic.h):
        for x in range(pic.w):
            if pic.get(x, y) in dark:
                out.put(x + 1, y + 1, "w")
    for y in range(pic.h):
        for x in range(pic.w):
            if pic.get(x, y) in dark:
                out.put(x, y, "a")
    return out


def tool_with(base_art, badge):
    p = Pic(17, 17, ".")
    base_art(p)
    if badge == "pointer":
        p.art(10, 6, mapped(POINTER, {"K": "k", "W": "w"}))
    else:
        p.art(10, 7, mapped(BOLT, {"K": "k", "Y": "y"}))
    return p


def marking_base(p):
    p.art(-2, 1, mapped(FLAG, {"F": "r", "P": "k", "B": "k"}))


def opening_base(p):
    # An opened cell showing a count, with the closed cell it came from
    # behind it.
    p.raised(3, 0, 14, 11, "w", "a", "l")
    p.rect(0, 3, 11, 14, "l")
    p.frame(0, 3, 11, 14, "a")
    p.art(4, 5, BOLD_ONE, "b")


def toolbar():
    perimeter, wrap, cross = tool_perimeter(), tool_wrap(), tool_cross()
    tiles = [tool_squares(), tool_hexagons(), tool_hexagonal(), tool_clear(),
             perimeter, disabled(perimeter), wrap, disabled(wrap), cross, disabled(cross),
             tool_with(marking_base, "pointer"), tool_with(marking_base, "bolt"),
             tool_with(opening_base, "pointer"), tool_with(opening_base, "bolt")]
    assert len(tiles) == 14
    return tiles


# ---------------------------------------------------------------------------
# Option icons: 20 of 14 x 14, no transparency

OPTION_PALETTE = [(".", "#C0C0C0"), ("w", "#FFFFFF"), ("k", "#000000"), ("a", "#808080"),
                  ("d", "#404040"), ("r", "#FF0000"), ("b", "#0000FF"), ("g", "#008000"),
                  ("n", "#000080"), ("y", "#FFFF00"), ("t", "#008080"), ("m", "#800000")]

SMALL_MINE = ["   X   ",
              " XXXXX ",
              " XWXXX ",
              "XXXXXXX",
              " XXXXX ",
              " XXXXX ",
              "   X   "]

SMALL_FLAG = ["  FFP ",
              "FFFFP ",
              "  FFP ",
              "    P ",
              "  BBBB"]


def option_base():
    p = Pic(14, 14, ".")
    p.raised(0, 0, 13, 13, "w", "a", ".")
    return p


def wrap_frame(p):
    """Marks a picture as wrapping around: a blue frame broken in the middle
    of each side, where the edges meet."""
    p.frame(0, 0, 13, 13, "b")
    for k in (6, 7):
        p.put(k, 0, ".")
        p.put(k, 13, ".")
        p.put(0, k, ".")
        p.put(13, k, ".")


def start_icon(wrap, start):
    p = option_base()
    mine = mapped(SMALL_MINE, {"X": "k", "W": "w"})
    if start == 0:
        # No protection: the first click may find a mine.
        p.art(3, 3, mine)
    elif start == 1:
        # Displace: the mine under the first click moves away.
        p.art(5, 2, mine)
        p.art(2, 7, ["   r",
                     "  rr",
                     " rrr",
                     "rrrr",
                     "r   "])
        p.art(1, 11, ["r"])
    else:
        # Blank: the first click opens an empty area.
        # Four opened cells, flat, each with its grey line top and left.
        p.rect(3, 3, 11, 11, "a")
        for x, y in ((4, 4), (8, 4), (4, 8), (8, 8)):
            p.rect(x, y, x + 2, y + 2, ".")
    if wrap:
        wrap_frame(p)
    return p


def finish_icon(finish):
    p = option_base()
    flag = mapped(SMALL_FLAG, {"F": "r", "P": "k", "B": "k"})
    if finish == 1:
        p.art(5, 3, BOLD_ONE, "b")
    elif finish == 2:
        p.art(4, 4, flag)
    elif finish == 0:
        p.art(2, 3, BOLD_ONE, "b")
        p.art(7, 5, flag)
    else:
        p.art(2, 2, THIN_ONE, "b")
        p.art(7, 7, flag)
        for i in range(2, 12):
            p.put(13 - i, i, "d")
    return p


def counter_icon(marks, counter):
    fill = "y" if marks else "."
    p = Pic(14, 14, fill)
    # An opened cell: grey line top and left, like the cell tiles; with the
    # marks counter the yellow of a marked cell showing its count.
    p.rect(0, 0, 13, 0, "a")
    p.rect(0, 0, 0, 13, "a")
    p.rect(13, 1, 13, 13, "d")
    p.rect(1, 13, 13, 13, "d")
    if counter == 0:
        p.art(4, 3, BOLD_TWO, "g")
    elif counter == 1:
        p.art(4, 3, BOLD_TWO, "a")
        for i in range(2, 12):
            p.put(i, 13 - i, "r")
            p.put(i + 1, 13 - i, "r")
    else:
        p.art(1, 3, BOLD_TWO, "g")
        # The count goes down as marks are set.
        p.art(8, 3, [" nn ",
                     " nn ",
                     " nn ",
                     " nn ",
                     " nn ",
                     "nnnn",
                     " nn "])
    return p


def tracking_icon(on):
    p = option_base()
    p.art(6, 2, mapped(POINTER, {"K": "k", "W": "w"}))
    if on:
        # The way the pointer came, with the button held.
        for x, y in ((1, 12), (2, 11), (4, 9), (5, 8)):
            p.put(x, y, "b")
            p.put(x + 1, y, "b")
    return p


def clearing_icon(on):
    p = option_base()
    # A broom: the handle from the top right, the bristles at the bottom left.
    handle = "m" if on else "a"
    for i in range(6):
        p.put(11 - i, 1 + i, handle)
        p.put(12 - i, 1 + i, handle)
    p.art(1, 6, ["     kk ",
                 "    kyyk",
                 "   kyyyk",
                 "  kyyyk ",
                 " kyyyk  ",
                 "kkkkk   "], None)
    fill, edge = ("y", "k") if on else ("w", "a")
    p.art(1, 6, ["     EE ",
                 "    EFFE",
                 "   EFFFE",
                 "  EFFFE ",
                 " EFFFE  ",
                 "EEEEE   "])
    for y in range(p.h):
        for x in range(p.w):
            if p.get(x, y) == "E":
                p.put(x, y, edge)
            elif p.get(x, y) == "F":
                p.put(x, y, fill)
    return p


def option_icons():
    icons = []
    for wrap in (0, 1):
        for start in (0, 1, 2):
            icons.append(start_icon(wrap, start))
    for finish in range(4):
        icons.append(finish_icon(finish))
    for marks in (0, 1):
        for counter in (0, 1, 2):
            icons.append(counter_icon(marks, counter))
    icons += [tracking_icon(False), tracking_icon(True), clearing_icon(False), clearing_icon(True)]
    assert len(icons) == 20
    return icons


# ---------------------------------------------------------------------------
# Program icon: 32 x 32 in the 16 basic colours

ICON_PALETTE = [("k", "#000000"), ("m", "#800000"), ("g", "#008000"), ("o", "#808000"),
                ("n", "#000080"), ("p", "#800080"), ("t", "#008080"), ("l", "#C0C0C0"),
                ("a", "#808080"), ("r", "#FF0000"), ("e", "#00FF00"), ("y", "#FFFF00"),
                ("b", "#0000FF"), ("f", "#FF00FF"), ("c", "#00FFFF"), ("w", "#FFFFFF")]


def program_icon():
    p = Pic(32, 32, "l")
    p.raised(0, 0, 31, 31, "w", "a", "l", 3)
    cx, cy, r = 15.5, 16.5, 7.5
    for y in range(32):
        for x in range(32):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            if dx * dx + dy * dy <= r * r:
                p.put(x, y, "k")
    # Spikes: long ones straight up, down and across, short ones on the
    # diagonals.
    for i in range(-11, 11):
        for t in (0, -1):
            p.put(int(cx + i), int(cy) + t, "k")
            p.put(int(cx) + t, int(cy + i), "k")
    for sx in (-1, 1):
        for sy in (-1, 1):
            x, y = int(cx + sx * 6.2 - 1), int(cy + sy * 6.2 - 1)
            p.rect(x, y, x + 1, y + 1, "k")
    p.rect(11, 12, 13, 14, "w")
    # A little red flag in the top right corner.
    p.art(21, 3, ["   rrk",
                  " rrrrk",
                  "rrrrrk",
                  " rrrrk",
                  "   rrk",
                  "     k",
                  "    kkk"])
    return p


# ---------------------------------------------------------------------------
# Digits of the counters: seven-segment figures, 0 to 9, minus and blank

DIGIT_PALETTE = [(" ", "#000000"), ("-", "#800000"), ("#", "#FF0000")]

SEGMENTS = {0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg", 5: "acdfg", 6: "acdefg",
            7: "abc", 8: "abcdefg", 9: "abcdfg", 10: "g", 11: ""}


def large_segments():
    """The pixels of each segment of a 13 x 23 figure: bars tapering over
    three pixels."""
    seg = {}
    seg["a"] = [(x, 1) for x in range(2, 11)] + [(x, 2) for x in range(3, 10)] + [(x, 3) for x in range(4, 9)]
    seg["g"] = [(x, 10) for x in range(3, 10)] + [(x, 11) for x in range(2, 11)] + [(x, 12) for x in range(3, 10)]
    seg["d"] = [(x, 19) for x in range(4, 9)] + [(x, 20) for x in range(3, 10)] + [(x, 21) for x in range(2, 11)]
    seg["f"] = [(1, y) for y in range(2, 11)] + [(2, y) for y in range(3, 10)] + [(3, y) for y in range(4, 9)]
    seg["b"] = [(12 - x, y) for x, y in seg["f"]]
    seg["e"] = [(x, y + 10) for x, y in seg["f"]]
    seg["c"] = [(x, y + 10) for x, y in seg["b"]]
    return seg


def small_segments():
    """The same plan on 9 x 16 with bars two pixels thick."""
    seg = {}
    seg["a"] = [(x, 1) for x in range(2, 7)] + [(x, 2) for x in range(3, 6)]
    seg["g"] = [(x, 7) for x in range(3, 6)] + [(x, 8) for x in range(3, 6)]
    seg["d"] = [(x, 13) for x in range(3, 6)] + [(x, 14) for x in range(2, 7)]
    seg["f"] = [(1, y) for y in range(2, 8)] + [(2, y) for y in range(3, 7)]
    seg["b"] = [(8 - x, y) for x, y in seg["f"]]
    seg["e"] = [(1, y) for y in range(8, 14)] + [(2, y) for y in range(9, 13)]
    seg["c"] = [(8 - x, y) for x, y in seg["e"]]
    return seg


def digit_strip(w, h, seg):
    tiles = []
    for n in range(12):
        p = Pic(w, h, " ")
        for name, pixels in seg.items():
            lit = name in SEGMENTS[n]
            for x, y in pixels:
                if lit:
                    p.put(x, y, "#")
                elif (x + y) % 2 == 0:
                    # Unlit: every other pixel, so the figure shows faintly.
                    p.put(x, y, "-")
        tiles.append(p)
    return tiles


def write_digits(png_dir):
    text = ""
    for name, w, h, seg in (("large_digits_xpm", 13, 23, large_segments()),
                            ("small_digits_xpm", 9, 16, small_segments())):
        tiles = digit_strip(w, h, seg)
        rows = strip(tiles)
        path = os.path.join("images", "digits.xpm")
        write_xpm(path, name, rows, DIGIT_PALETTE)
        part = open(path).read()
        text += part if not text else part.replace("/* XPM */\n", "")
        if png_dir:
            write_png(os.path.join(png_dir, name.replace("_xpm", ".png")), rows, DIGIT_PALETTE, 10, w)
    with open(os.path.join("images", "digits.xpm"), "w") as f:
        f.write(text)


# ---------------------------------------------------------------------------

def main():
    png_dir = None
    if len(sys.argv) == 3 and sys.argv[1] == "--png":
        png_dir = sys.argv[2]
        os.makedirs(png_dir, exist_ok=True)
    jobs = [
        ("toolbar.xpm", "toolbar_xpm", toolbar(), TOOL_PALETTE, 12),
        ("faces.xpm", "faces_xpm", faces(), FACE_PALETTE, 10),
        ("cell_icons.xpm", "cell_icons_xpm", cell_icons(), CELL_PALETTE, 10),
        ("option_icons.xpm", "option_icons_xpm", option_icons(), OPTION_PALETTE, 12),
        ("program_icon.xpm", "program_icon_xpm", [program_icon()], ICON_PALETTE, 10),
    ]
    for file, name, tiles, palette, scale in jobs:
        rows = strip(tiles)
        write_xpm(os.path.join("images", file), name, rows, palette)
        if png_dir:
            write_png(os.path.join(png_dir, file.replace(".xpm", ".png")), rows, palette, scale, tiles[0].w)
    write_digits(png_dir)
    # The desktop icon: the program icon, each pixel a square of 1, 2 or 4.
    os.makedirs(os.path.join("images", "icons"), exist_ok=True)
    for scale in (1, 2, 4):
        write_png(os.path.join("images", "icons", f"zandrel-{32 * scale}.png"),
                  strip([program_icon()]), ICON_PALETTE, scale)


if __name__ == "__main__":
    main()
