#!/usr/bin/env python3
"""Writes the demo pictures under examples/: code page 437 text with CSI
sequences, as ANSI art files are. Run from anywhere; the files are
rewritten byte for byte the same every time.

  01-title.ans      block letters with shading and a drop shadow
  02-colours.ans    the 16 x 16 colour table, aixterm bright ranges included
  03-frames.ans     box-drawing frames made of the characters that /FIX and
                    /FIX2 substitute, with the two substitution tables
  04-animation.ans  a short animation drawn with cursor save and restore;
                    view it with /slow (or /tardy, /veryslow) to see it move
"""
import pathlib

ESC = "\x1b"
EXAMPLES = pathlib.Path(__file__).resolve().parent.parent / "examples"
CRLF = "\r\n"
# Every picture starts on a cleared screen, drawn from the top left corner.
CLEAR = ESC + "[2J" + ESC + "[H"


def sgr(*params):
    # At most five parameters per sequence: the renderer keeps no more.
    assert len(params) <= 5
    return ESC + "[" + ";".join(str(p) for p in params) + "m"


def csi(text):
    return ESC + "[" + text


def write(name, text):
    data = text.encode("cp437")
    (EXAMPLES / name).write_bytes(data)
    print(f"{name}: {len(data)} bytes")


# ---------------------------------------------------------------- title ---
FONT = {
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  "],
    "I": ["###", " # ", " # ", " # ", "###"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #"],
    "R": ["#### ", "#   #", "#### ", "#  # ", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", " ### "],
    "V": ["#   #", "#   #", "#   #", " # # ", "  #  "],
    "E": ["#####", "#    ", "#### ", "#    ", "#####"],
}
# Top to bottom: bright yellow, yellow, bright red, red, magenta.
LETTER_COLOURS = [93, 33, 91, 31, 35]


def block_letters(word):
    """Rows of (character, colour) cells: solid blocks shaded from bright
    yellow at the top to magenta at the bottom, with a dark grey drop shadow
    one cell right and one row down."""
    rows = [""] * 5
    for index, letter in enumerate(word):
        for row in range(5):
            rows[row] += FONT[letter][row] + (" " if index < len(word) - 1 else "")
    width = len(rows[0]) + 1
    cells = [[(" ", None)] * width for _ in range(6)]
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c == "#":
                cells[y + 1][x + 1] = ("░", 90)
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c == "#":
                cells[y][x] = ("█", LETTER_COLOURS[y])
    return cells


def render_cells(cells, margin):
    out = []
    for row in cells:
        line = " " * margin
        colour = None
        for char, fg in row:
            if fg != colour and fg is not None:
                line += sgr(0, fg, 40)
                colour = fg
            line += char
        out.append(line + sgr(0))
    return out


def shade_band(width, reverse=False):
    # A band that fades across the screen through the four shades.
    shades = "░▒▓█"
    step = width // 8
    text = "".join(shades[min(3, i // step)] * 1 for i in range(width // 2))
    text = text + text[::-1]
    return (text[::-1] if reverse else text)[:width]


def title():
    lines = [CLEAR + sgr(0, 34, 40) + shade_band(79)]
    lines.append(sgr(0, 36, 44) + " " * 79 + sgr(0))
    lines.append("")
    lines += render_cells(block_letters("TINTROVE"), 16)
    lines.append("")
    subtitle = "ANSI art viewer for POSIX terminals"
    lines.append(" " * ((79 - len(subtitle)) // 2) + sgr(0, 97, 40) + subtitle + sgr(0))
    lines.append("")
    rule = "─" * 46
    lines.append(" " * 16 + sgr(0, 90) + rule + sgr(0))
    credits = [
        ("code page 437", "block letters, shading ░▒▓█"),
        ("colours", "16 foregrounds on 16 backgrounds"),
        ("cursor", "save, restore, moves and erases"),
    ]
    for key, value in credits:
        lines.append(" " * 18 + sgr(0, 96) + f"{key:<14}" + sgr(0, 37) + value + sgr(0))
    lines.append("")
    lines.append(sgr(0, 36, 44) + " " * 79 + sgr(0))
    lines.append(sgr(0, 34, 40) + shade_band(79, reverse=True) + sgr(0))
    return CRLF.join(lines) + CRLF


# -------------------------------------------------------------- colours ---
def colours():
    foregrounds = list(range(30, 38)) + list(range(90, 98))
    backgrounds = list(range(40, 48)) + list(range(100, 108))
    lines = []
    heading = "16 x 16 colours: SGR 30-37 and aixterm 90-97 on 40-47 and aixterm 100-107"
    lines.append(CLEAR + sgr(0, 97) + " " + heading + sgr(0))
    header = " fg\\bg"
    for bg in backgrounds:
        header += f"{bg:>4}"
    lines.append(sgr(0, 37) + header + sgr(0))
    for fg in foregrounds:
        line = sgr(0, 37) + f"{fg:>5} "
        for bg in backgrounds:
            line += sgr(0, fg, bg) + " Ab "
        lines.append(line + sgr(0))
    lines.append("")
    lines.append(sgr(0, 37) + " Bold (1) brightens the foreground and stays on until a reset;"
                 + sgr(0))
    lines.append(sgr(0, 37) + " blink (5) gives no bright background: use 100-107." + sgr(0))
    samples = sgr(0) + "  " + sgr(1, 31) + " 1;31 " + sgr(32) + " 32 after 1 " + sgr(0, 5, 44) \
        + " 5;44 " + sgr(0, 7, 33) + " 7;33 reverse " + sgr(0)
    lines.append(samples)
    return CRLF.join(lines) + CRLF


# --------------------------------------------------------------- frames ---
# Every byte the two substitution tables rewrite, with its replacements.
FIX_TABLE = [
    (0x9D, 0xBE, 0xBE), (0xA9, 0xDA, 0xDA), (0xB5, 0xB4, 0xB9), (0xB6, 0xB4, 0xB9),
    (0xB7, 0xBF, 0xBB), (0xB8, 0xBF, 0xBB), (0xBA, 0xB3, 0xBA), (0xBD, 0xD9, 0xBC),
    (0xBE, 0xD9, 0xBC), (0xC6, 0xC3, 0xCC), (0xC7, 0xC3, 0xCC), (0xCF, 0xC1, 0xCA),
    (0xD0, 0xC1, 0xCA), (0xD1, 0xC2, 0xCB), (0xD2, 0xC2, 0xCB), (0xD3, 0xC0, 0xC8),
    (0xD4, 0xC0, 0xC8), (0xD5, 0xDA, 0xC9), (0xD6, 0xDA, 0xC9), (0xD7, 0xC5, 0xCE),
    (0xDD, 0xB0, 0xB0), (0xDE, 0xB0, 0xB0), (0xF5, 0x4A, 0x4A),
]


def glyph(byte):
    return bytes([byte]).decode("cp437")


def frames():
    g = glyph
    width = 77
    lines = []
    frame = sgr(0, 96, 44)
    text = sgr(0, 97, 44)
    # Outer frame: single horizontals with double verticals and the mixed
    # corners (╓ ╖ ╙ ╜ ╟ ╢ ╥ ╨ ╫), all of which the tables rewrite.
    inner = width - 2
    lines.append(CLEAR + " " + frame + g(0xD6) + "─" * inner + g(0xB7) + sgr(0))

    def row(content_cells):
        return " " + frame + g(0xBA) + content_cells + frame + g(0xBA) + sgr(0)

    def centred(s, colour=text):
        pad = inner - len(s)
        return colour + " " * (pad // 2) + s + " " * (pad - pad // 2)

    lines.append(row(centred("Box drawing: view this plain, then with /FIX and with /FIX2")))
    # The table in two panels: byte, its glyph, what /FIX and /FIX2 make of it.
    half = (len(FIX_TABLE) + 1) // 2
    panel = 36
    head = f" {'byte':<5}{'glyph':<7}{'/FIX':<7}{'/FIX2':<7}"
    lines.append(row(text + head.ljust(panel) + frame + g(0xB3) + text + head.ljust(inner - panel - 1)))
    for i in range(half):
        cells = ""
        for side, entry in enumerate((FIX_TABLE[i], FIX_TABLE[i + half] if i + half < len(FIX_TABLE) else None)):
            w = panel if side == 0 else inner - panel - 1
            if entry is None:
                cells += text + " " * w
            else:
                b, f1, f2 = entry
                cell = f" {b:02X}   {g(b):<7}{g(f1):<7}{g(f2):<7}"
                cells += text + cell.ljust(w)
            if side == 0:
                cells += frame + g(0xB3)
        lines.append(row(cells))
    lines.append(" " + frame + g(0xC7) + "─" * inner + g(0xB6) + sgr(0))
    # A small window in double-and-single mixtures, which /FIX turns into
    # single lines and /FIX2 into double lines.
    box = [
        g(0xD5) + g(0xCD) * 10 + g(0xD1) + g(0xCD) * 10 + g(0xB8),
        g(0xB3) + "  single  " + g(0xB3) + " vertical " + g(0xB3),
        g(0xC6) + g(0xCD) * 10 + g(0xD8) + g(0xCD) * 10 + g(0xB5),
        g(0xB3) + "  double  " + g(0xB3) + "  horiz.  " + g(0xB3),
        g(0xD4) + g(0xCD) * 10 + g(0xCF) + g(0xCD) * 10 + g(0xBE),
    ]
    box2 = [
        g(0xD6) + "─" * 10 + g(0xD2) + "─" * 10 + g(0xB7),
        g(0xBA) + "  double  " + g(0xBA) + " vertical " + g(0xBA),
        g(0xC7) + "─" * 10 + g(0xD7) + "─" * 10 + g(0xB6),
        g(0xBA) + "  single  " + g(0xBA) + "  horiz.  " + g(0xBA),
        g(0xD3) + "─" * 10 + g(0xD0) + "─" * 10 + g(0xBD),
    ]
    for a, b in zip(box, box2):
        content = text + "   " + sgr(0, 93, 44) + a + text + "   " + sgr(0, 92, 44) + b + text
        used = 3 + len(a) + 3 + len(b)
        extras = ""
        lines.append(row(content + " " * (inner - used) + extras))
    lines.append(" " + frame + g(0xD3) + "─" * inner + g(0xBD) + sgr(0))
    return CRLF.join(lines) + CRLF


# ------------------------------------------------------------ animation ---
def animation():
    """A ball crosses a track and back, then a bar fills. Every frame goes
    back to the saved start of the track (ESC [ u) and moves from there, so
    the drawing stays in place however the screen was left. Each carried-out
    sequence waits for the pace, which sets the speed: /slow plays it in a
    few seconds."""
    track = 60
    out = [CLEAR, sgr(0, 97), "   Cursor save and restore, with pacing", sgr(0), CRLF, CRLF]
    out.append("   " + sgr(0, 90) + "░" * track + sgr(0) + CRLF)
    out.append(csi("A") + csi("3G") + csi("s"))  # save the start of the track
    positions = list(range(track)) + list(range(track - 2, -1, -1))
    previous = None
    colours = [91, 93, 92, 96, 94, 95]
    for step, x in enumerate(positions):
        if previous is not None:
            out.append(csi("u") + (csi(f"{previous}C") if previous else "") + sgr(0, 90) + "░")
        out.append(csi("u") + (csi(f"{x}C") if x else "") + sgr(0, colours[step // 10 % 6]) + "█")
        previous = x
    out.append(csi("u") + sgr(0, 90) + "░" * track)
    # The bar: fills the row below the track a cell at a time.
    out.append(csi("u") + csi("2B") + sgr(0, 37) + "[" + " " * track + "]")
    out.append(csi("u") + csi("2B") + csi("C") + csi("s"))
    for x in range(track):
        shade = "░▒▓█"[min(3, x * 4 // track)]
        out.append(csi("u") + (csi(f"{x}C") if x else "") + sgr(0, 92, 42) + shade)
    out.append(csi("u") + csi("2B") + sgr(0, 97) + "done." + sgr(0) + CRLF)
    return "".join(out)


def main():
    EXAMPLES.mkdir(exist_ok=True)
    write("01-title.ans", title())
    write("02-colours.ans", colours())
    write("03-frames.ans", frames())
    write("04-animation.ans", animation())


if __name__ == "__main__":
    main()
