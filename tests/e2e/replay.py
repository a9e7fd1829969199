"""The program's bytes replayed into a second terminal emulator (pyte).

The replay driver runs the program on a pseudo-terminal of a given terminal type
and window size, and writes the screen model each time the program waits for a
key. The keys of a scripted session and of a map run are typed one at a time;
at each wait, everything the program has sent so far is fed to the emulator and
its screen compared with the model, cell by cell with the colours:

- inside the program's screen (80 x 25; the map's is the window's size), each
  cell shows the model's character in the model's colours, as the terminal
  type's own colour model shows them;
- outside it, in a larger window, every cell is the terminal's own blank in its
  default colours;
- after the end, the program's last screen was sent (the emulator shows it: pyte
  has no alternate screen, see below), or, on a terminal type without an
  alternate screen, the window is left clear;
- mouse reports are asked for only where the description has a mouse (kmous).

What pyte lacks or does otherwise, and how this check deals with it:
- no alternate screen: the switches are ignored, so after the end the emulator
  still shows what was last drawn on the program's screen; the return to the
  shell's screen itself is not checked here;
- lines brought in by insert line, delete line and scrolling come in the
  default colours, and erasing the display touches only cells already written:
  terminals that erase in the pen's colours (xterm, rxvt, the Linux console,
  tmux) fill them with the pen's background, and so does the screen below;
- direct colours only in the form with semicolons ("38;2;R;G;B"): the form with
  colons that xterm-direct sends is rewritten to it before the replay.

    python3 replay.py DRIVER SCENEGEN TERM
"""

import curses
import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios

import pyte

SIZES = [(80, 25), (100, 30)]

KEYS = {
    "Enter": b"\r", "Tab": b"\t", "Esc": b"\x1b", "Space": b" ",
    "Up": b"\x1b[A", "Down": b"\x1b[B", "Right": b"\x1b[C", "Left": b"\x1b[D",
    "PgUp": b"\x1b[5~", "PgDn": b"\x1b[6~", "S-Up": b"\x1b[1;2A", "S-Left": b"\x1b[1;2D",
}


def typed(text):
    return [ch.encode() for ch in text]


def keys(*names):
    return [KEYS[name] for name in names]


# The session: the name, the move dialog with both corrections, the tag browser
# (rows and pages up and down, tags, a kind's first object), the move, a report
# with the listing of one kind, page by page, and the end from the menu.
SESSION = (
    typed("abc") + keys("Enter")
    + typed("2") + keys("Enter") + typed("12.5") + keys("Enter", "Down", "Enter")
    + typed("-3") + keys("Enter", "Tab", "Enter")
    + keys("Up") * 3 + keys("Down") * 12 + keys("PgDn", "PgDn", "Down", "Down", "Enter", "Space")
    + keys("PgUp", "Up", "Up") + keys("PgDn") * 8 + keys("Down") * 3 + keys("Up") * 3
    + typed("9") + keys("Down", "Enter", "Down", "Down", "Esc", "Left", "Left", "Enter")
    + typed("3")
    + typed("1") + typed("y") + keys("Enter") + typed("1") + keys("Enter")
    + keys("Space") * 3
    + typed("0") + keys("Enter")
    + typed("5")
)

# The map: nudges and their undoing, zooms, cursor moves and a pan, tags (one
# cell, a kind), corrections typed, and the quit question answered yes.
MAP = (
    keys("S-Up", "S-Left") + typed("uu") + typed("+++") + keys("Right", "Right", "Down")
    + keys("Tab", "Space", "Tab", "Space") + typed("k9") + typed("-")
    + keys("Left") * 3 + typed("++") + keys("Right") * 45 + keys("Up") * 12 + typed("0")
    + typed("m12.5") + keys("Enter") + typed("-3") + keys("Enter")
    + typed("q") + typed("y")
)

# CP437's glyphs for the control codes, and 127.
LOW_GLYPHS = (" \u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640"
              "\u266a\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191"
              "\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc")


def glyph(pc):
    if pc < 32:
        return LOW_GLYPHS[pc]
    if pc == 127:
        return "\u2302"
    if pc == 255:
        return " "
    return bytes([pc]).decode("cp437")


# The PC's sixteen colours, in its own (BIOS) numbering.
PC_RGB = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
          0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
# pyte's names of the eight ANSI colours, as BIOS numbers.
NAME_TO_BIOS = {"black": 0, "blue": 1, "green": 2, "cyan": 3, "red": 4, "magenta": 5,
                "brown": 6, "white": 7}
ANSI_TO_BIOS = [0, 4, 2, 6, 1, 5, 3, 7]
# The first sixteen colours of pyte's 256-colour table, by their ANSI number.
PALETTE_16 = {pyte.graphics.FG_BG_256[n]: ANSI_TO_BIOS[n & 7] + (n & 8) for n in range(16)}


def nearest_pc_colour(hex_colour):
    value = int(hex_colour, 16)
    parts = lambda v: ((v >> 16) & 255, (v >> 8) & 255, v & 255)
    r, g, b = parts(value)
    return min(range(16), key=lambda c: sum((x - y) ** 2 for x, y in
                                            zip((r, g, b), parts(PC_RGB[c]))))


def seen_colour(name, bold):
    """The BIOS colour a cell's colour shows as; None for the default colour."""
    if name == "default":
        return None
    if name.startswith("bright") and name[6:] in NAME_TO_BIOS:
        return NAME_TO_BIOS[name[6:]] + 8
    if name in NAME_TO_BIOS:
        # A terminal of eight colours shows a bold foreground in the light colour.
        return NAME_TO_BIOS[name] + (8 if bold else 0)
    if name in PALETTE_16:
        return PALETTE_16[name]
    return nearest_pc_colour(name)


class Terminal(pyte.Screen):
    """pyte's screen with the lines brought in and the display erased in the pen's
    colours, as a terminal that erases so (bce) does."""

    def select_graphic_rendition(self, *attrs):
        # pyte takes the light colours 90..97 for bold and keeps the bold when the
        # colour changes again; here they are colours of their own ("bright...").
        attrs = list(attrs) or [0]
        i = 0
        while i < len(attrs):
            attr = attrs[i]
            if attr in (38, 48):
                width = 3 if attrs[i + 1:i + 2] == [5] else 5
                super().select_graphic_rendition(*attrs[i:i + width])
                i += width
                continue
            if attr in pyte.graphics.FG_AIXTERM:
                self.cursor.attrs = self.cursor.attrs._replace(
                    fg="bright" + pyte.graphics.FG_AIXTERM[attr])
            else:
                super().select_graphic_rendition(attr)
            i += 1

    def _fill(self, rows):
        for y in rows:
            line = self.buffer[y]
            for x in range(self.columns):
                line[x] = self.cursor.attrs

    def _margins(self):
        return self.margins or pyte.screens.Margins(0, self.lines - 1)

    def erase_in_display(self, how=0, *args, **kwargs):
        super().erase_in_display(how, *args, **kwargs)
        y = self.cursor.y
        self._fill({0: range(y + 1, self.lines), 1: range(y)}.get(how, range(self.lines)))

    def insert_lines(self, count=None):
        top, bottom = self._margins()
        y, count = self.cursor.y, count or 1
        super().insert_lines(count)
        if top <= y <= bottom:
            self._fill(range(y, min(y + count, bottom + 1)))

    def delete_lines(self, count=None):
        top, bottom = self._margins()
        y, count = self.cursor.y, count or 1
        super().delete_lines(count)
        if top <= y <= bottom:
            self._fill(range(max(bottom - count + 1, y), bottom + 1))

    def index(self):
        _, bottom = self._margins()
        at_bottom = self.cursor.y == bottom
        super().index()
        if at_bottom:
            self._fill([bottom])

    def reverse_index(self):
        top, _ = self._margins()
        at_top = self.cursor.y == top
        super().reverse_index()
        if at_top:
            self._fill([top])


DIRECT_COLOUR = re.compile(rb"([34]8):2:(?:[0-9]*:)?([0-9]+):([0-9]+):([0-9]+)")


def semicolon_form(data):
    return DIRECT_COLOUR.sub(rb"\1;2;\2;\3;\4", data)


class Failures(Exception):
    pass


class Description:
    """What the terminal type's description says, read by terminfo itself."""

    def __init__(self, term):
        curses.setupterm(term, sys.stdout.fileno() if sys.stdout.isatty() else -1)
        self.colours = curses.tigetnum("colors")
        self.mouse = bool(curses.tigetstr("kmous"))
        self.alternate = bool(curses.tigetstr("smcup"))


NO_RGB = 0xFFFFFFFF
CUBE_LEVELS = [0, 0x5F, 0x87, 0xAF, 0xD7, 0xFF]


def palette_256():
    colours = [(r << 16) | (g << 8) | b for r in CUBE_LEVELS for g in CUBE_LEVELS
               for b in CUBE_LEVELS]
    return colours + [(8 + 10 * i) * 0x010101 for i in range(24)]


def own_colour_problem(rgb, shown):
    """A cell's own colour on a terminal of 256 colours or more: the colour itself
    (direct colour) or the nearest of the cube and the greys."""
    distance = lambda a, b: sum((((a >> s) & 255) - ((b >> s) & 255)) ** 2 for s in (16, 8, 0))
    nearest = min(palette_256(), key=lambda c: distance(rgb, c))
    try:
        seen = int(shown.fg, 16)
    except ValueError:
        return "foreground %s, not the cell's own colour %06x" % (shown.fg, rgb)
    if seen not in (rgb, nearest):
        return "foreground %06x, not %06x (nearest %06x)" % (seen, rgb, nearest)
    return None


def cell_problem(model_cell, shown, colours):
    """Why the emulator's cell does not show the model's, or None."""
    pc, fg, bg, rgb = model_cell
    fg_seen = seen_colour(shown.fg, shown.bold)
    bg_seen = seen_colour(shown.bg, False)
    if shown.reverse:
        fg_seen, bg_seen = bg_seen, fg_seen
    if colours < 8:
        # No colours: the highlight (a light background) in reverse video; a
        # character in its background's colour shows nothing.
        if shown.fg != "default" or shown.bg != "default":
            return "a colour on a terminal without colours"
        # The highlight (white) in reverse video, any other background (the
        # map's tagged objects) underlined.
        if shown.reverse != (bg == 7):
            return "reverse video %s" % ("missing" if bg == 7 else "where none belongs")
        if shown.underscore != (bg not in (0, 7)):
            return "underline %s" % ("missing" if bg not in (0, 7) else "where none belongs")
        if fg == bg and rgb == NO_RGB:
            return None if shown.data == " " else "a character that should not show"
    else:
        if bg_seen != bg:
            return "background %s, not %s" % (bg_seen, bg)
        if rgb != NO_RGB and colours >= 256:
            problem = own_colour_problem(rgb, shown)
            if problem:
                return problem
        elif fg == bg:
            return None  # nothing to see but the background
        elif fg_seen != fg and not (colours == 8 and fg == 8 and fg_seen == 7):
            # (Eight colours show dark grey as light grey, dim, not as black in bold.)
            return "foreground %s, not %s" % (fg_seen, fg)
    if shown.data != glyph(pc) and not (glyph(pc) == " " and shown.data in " \u00a0"):
        return "%r, not %r" % (shown.data, glyph(pc))
    return None


def is_default_blank(shown):
    return (shown.data == " " and shown.fg == "default" and shown.bg == "default"
            and not shown.reverse)


def compare(screen, model, colours, what, cursor=True):
    problems = []
    row, column, cells = model
    for y in range(screen.lines):
        line = screen.buffer[y]
        for x in range(screen.columns):
            shown = line[x]
            if y < len(cells) and x < len(cells[y]):
                problem = cell_problem(cells[y][x], shown, colours)
            else:
                problem = None if is_default_blank(shown) else \
                    "outside the program's screen: %r fg %s bg %s%s" % (
                        shown.data, shown.fg, shown.bg, " reverse" if shown.reverse else "")
            if problem:
                problems.append("row %d column %d: %s" % (y + 1, x + 1, problem))
    if cursor and not problems and (screen.cursor.y + 1, screen.cursor.x + 1) != (row, column):
        problems.append("cursor at %d,%d, not %d,%d" % (
            screen.cursor.y + 1, screen.cursor.x + 1, row, column))
    if problems:
        raise Failures("%s: %d cells differ, first: %s\n%s" % (
            what, len(problems), "; ".join(problems[:4]), screen_text(screen)))


def screen_text(screen):
    return "\n".join("    |" + line.rstrip() for line in screen.display)


def parse_model(line):
    parts = line.split()
    kind, row, column = parts[0], int(parts[1]), int(parts[2])
    cells = []
    for text in parts[3:]:
        cells.append([(int(text[i:i + 2], 16), int(text[i + 2], 16), int(text[i + 3], 16),
                       int(text[i + 4:i + 12], 16)) for i in range(0, len(text), 12)])
    return kind, (row, column, cells)


def run(driver, folder, term, size, arguments, script, description, what):
    columns, rows = size
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
    model_read, model_write = os.pipe()
    environment = {key: value for key, value in os.environ.items()
                   if key in ("PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS")}
    environment.update(TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=folder)

    def child_setup():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)
        os.dup2(model_write, 3)

    process = subprocess.Popen([driver] + arguments, cwd=folder, env=environment,
                               stdin=slave, stdout=slave, stderr=slave,
                               preexec_fn=child_setup, pass_fds=(model_write, 3))
    os.close(slave)
    os.close(model_write)
    screen = Terminal(columns, rows)
    stream = pyte.ByteStream(screen)
    sent = bytearray()  # every byte the program has sent
    fed = 0
    pending = b""
    keys_left = list(script)
    checkpoints = 0
    end_model = None
    pty_open = True

    def read_terminal(block):
        nonlocal pty_open
        while pty_open:
            if not block:
                ready, _, _ = select.select([master], [], [], 0)
                if not ready:
                    return
            try:
                data = os.read(master, 65536)
            except OSError:
                data = b""
            if not data:
                pty_open = False
                return
            sent.extend(data)
            block = False

    def feed():
        nonlocal fed
        stream.feed(semicolon_form(bytes(sent[fed:])))
        fed = len(sent)

    try:
        while True:
            watched = [model_read] + ([master] if pty_open else [])
            ready, _, _ = select.select(watched, [], [], 30)
            if not ready:
                raise Failures("%s: no answer within 30 s after %d checkpoints" % (
                    what, checkpoints))
            if master in ready:
                read_terminal(True)
            if model_read not in ready:
                continue
            chunk = os.read(model_read, 1 << 20)
            if not chunk:
                break
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                kind, model = parse_model(line.decode())
                if kind == "end":
                    end_model = model
                    continue
                # Everything sent before the wait is waiting on the terminal.
                read_terminal(False)
                feed()
                checkpoints += 1
                compare(screen, model, description.colours,
                        "%s, checkpoint %d" % (what, checkpoints))
                if not keys_left:
                    raise Failures("%s: the program waits for a key after the script\n%s" % (
                        what, screen_text(screen)))
                os.write(master, keys_left.pop(0))
        while pty_open:
            read_terminal(True)
        status = process.wait(timeout=30)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(master)
        os.close(model_read)
    feed()
    if status != 0:
        raise Failures("%s: ended with status %d\n%s" % (what, status, screen_text(screen)))
    if keys_left:
        raise Failures("%s: ended with %d keys of the script left" % (what, len(keys_left)))
    if end_model is None:
        raise Failures("%s: no last screen" % what)
    mouse_on = b"\x1b[?1000h" in sent
    if mouse_on and not description.mouse:
        raise Failures("%s: mouse reports asked for of a terminal without a mouse" % what)
    if arguments and description.mouse and not mouse_on:
        raise Failures("%s: the map asked for no mouse reports" % what)
    if description.alternate:
        # pyte has no alternate screen: it still shows the program's last screen.
        # The cursor has gone to the bottom row for the shell.
        compare(screen, end_model, description.colours, what + ", after the end", cursor=False)
    else:
        problems = [(y + 1, x + 1) for y in range(rows) for x in range(columns)
                    if not is_default_blank(screen.buffer[y][x])]
        if problems:
            raise Failures("%s: after the end %d cells are not the terminal's blank, first "
                           "row %d column %d\n%s" % (what, len(problems), problems[0][0],
                                                     problems[0][1], screen_text(screen)))
    return checkpoints


def main():
    driver, scenegen = (os.path.abspath(path) for path in sys.argv[1:3])
    term = sys.argv[3]
    description = Description(term)
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        sample = os.path.join(folder, "ABC.SC1")
        subprocess.run([scenegen, sample, "11", "30,30,3,4,5,3,2,2,30"], check=True,
                       stdout=subprocess.DEVNULL)
        original = open(sample, "rb").read()
        for size in SIZES:
            for arguments, script, name in (([], SESSION, "session"),
                                            (["map", "abc"], MAP, "map")):
                # Each run starts from the same scenery and no files of the last.
                for leftover in os.listdir(folder):
                    os.remove(os.path.join(folder, leftover))
                open(sample, "wb").write(original)
                what = "%s %s at %dx%d" % (term, name, size[0], size[1])
                try:
                    checkpoints = run(driver, folder, term, size, arguments, script,
                                      description, what)
                    print("ok: %s, %d checkpoints" % (what, checkpoints))
                except Failures as failure:
                    print("FAIL: %s" % failure)
                    failed += 1
    if failed:
        print("%d of %d runs failed" % (failed, 2 * len(SIZES)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
