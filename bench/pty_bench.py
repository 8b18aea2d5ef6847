#!/usr/bin/env python3
"""Runs the program in a pseudo-terminal and prints figures (medians of several runs).

Figures, not pass/fail: start to first full screen and private dirty memory,
each beside the pager `less` on a text file that fills the same screen (the two
started by turns in one run), peak memory, CPU used while idling, and for single
steps of a session the bytes the terminal receives, the screen cells they change
and the time until the last of them arrives. A small terminal model follows the
output to tell which cells changed.
"""
import argparse
import codecs
import fcntl
import os
import pty
import re
import select
import statistics
import shutil
import struct
import tempfile
import termios
import time

ROWS, COLUMNS = 25, 80
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# An update is over once the terminal has received nothing for this long; it
# outlasts the gap between the frames of a link's flash (one 1/18.2 s tick).
QUIET_SECONDS = 0.1

DOWN, PAGE_DOWN, ESCAPE = "\x1b[B", "\x1b[6~", "\x1b"

CONTROL_SEQUENCE = re.compile(r"\x1b\[([0-?]*)[ -/]*([@-~])")
CHARACTER_SET = re.compile(r"\x1b([()])(.)")
STRING_SEQUENCE = re.compile(r"\x1b[\]P_^].*?(\x07|\x1b\\)", re.S)
INCOMPLETE = re.compile(r"\x1b(\[[0-?]*[ -/]*|[()]|[\]P_^].*)?\Z", re.S)


class Pen:
    """The attributes the next printed character gets."""

    def __init__(self, fg=None, bg=None, bold=False, blink=False, reverse=False, underline=False):
        self.fg, self.bg = fg, bg
        self.bold, self.blink, self.reverse, self.underline = bold, blink, reverse, underline

    def copy(self):
        return Pen(self.fg, self.bg, self.bold, self.blink, self.reverse, self.underline)

    def erasing(self):
        """Erased cells keep only the background (back-colour erase)."""
        return Pen(bg=self.bg)

    def select(self, parameters):
        codes = [int(code) if code else 0 for code in parameters.split(";")]
        while codes:
            code = codes.pop(0)
            if code in (38, 48) and len(codes) >= 2 and codes[0] == 5:
                self._colour(code == 38, codes[1])
                del codes[:2]
            else:
                self._select_one(code)

    def _select_one(self, code):
        switched_on = {1: "bold", 4: "underline", 5: "blink", 7: "reverse"}
        switched_off = {22: "bold", 24: "underline", 25: "blink", 27: "reverse"}
        if code == 0:
            self.__init__()
        elif code in switched_on:
            setattr(self, switched_on[code], True)
        elif code in switched_off:
            setattr(self, switched_off[code], False)
        elif 30 <= code <= 37 or 40 <= code <= 47:
            self._colour(code < 40, code % 10)
        elif 90 <= code <= 97 or 100 <= code <= 107:
            self._colour(code < 100, code % 10 + 8)
        elif code in (39, 49):
            self._colour(code == 39, None)

    def _colour(self, foreground, colour):
        if foreground:
            self.fg = colour
        else:
            self.bg = colour

    def look(self, character):
        """What a cell with this character shows: a blank's foreground shows nothing."""
        fg, bg = (self.bg, self.fg) if self.reverse else (self.fg, self.bg)
        if character == " " and not self.underline:
            return (bg, self.blink)
        return (fg, bg, self.bold, self.blink, self.underline)


class ScreenModel:
    """Just enough of an xterm to follow the program's output, cell by cell."""

    def __init__(self, rows=ROWS, columns=COLUMNS):
        self.rows, self.columns = rows, columns
        self.pen = Pen()
        self.cells = [self._blank_line() for _ in range(rows)]
        self.row = self.column = 0
        self.wrap_pending = False
        self.top, self.bottom = 0, rows - 1
        self.line_drawing = {"(": False, ")": False}
        self.shifted = False
        self.inserting = False
        self.last_printed = " "
        self.saved = (0, 0)
        self._unparsed = ""
        self._decoder = codecs.getincrementaldecoder("utf-8")("replace")

    # --- what is shown ---------------------------------------------------------------
    def text(self):
        return "\n".join("".join(character for character, _ in line) for line in self.cells)

    def looks(self):
        return [[(character, pen.look(character)) for character, pen in line] for line in self.cells]

    # --- input -------------------------------------------------------------------------
    def feed(self, data):
        text = self._unparsed + self._decoder.decode(data)
        position = 0
        while position < len(text):
            escape = text.find("\x1b", position)
            end = len(text) if escape < 0 else escape
            for character in text[position:end]:
                self._character(character)
            if escape < 0:
                position = end
                break
            consumed = self._escape(text, escape)
            if consumed == 0:
                break
            position = escape + consumed
        self._unparsed = text[position:]

    def _escape(self, text, start):
        """Acts on the sequence at `start`; returns its length, 0 while incomplete."""
        for pattern, action in ((CONTROL_SEQUENCE, self._control_sequence),
                                (CHARACTER_SET, self._character_set),
                                (STRING_SEQUENCE, None)):
            match = pattern.match(text, start)
            if match:
                if action:
                    action(*match.groups()[:2])
                return match.end() - start
        if INCOMPLETE.match(text, start):
            return 0
        self._short_escape(text[start + 1])
        return 2

    def _character(self, character):
        controls = {"\r": self._carriage_return, "\n": self._index, "\b": self._backspace,
                    "\t": self._tab, "\x0e": lambda: self._shift(True),
                    "\x0f": lambda: self._shift(False)}
        if character in controls:
            controls[character]()
        elif character >= " ":
            self._print(character)

    def _print(self, character):
        if self.wrap_pending:
            self._carriage_return()
            self._index()
        self.last_printed = character
        if self.line_drawing[")" if self.shifted else "("]:
            character = "acs:" + character
        if self.inserting:
            self._insert_characters(1)
        self.cells[self.row][self.column] = (character, self.pen.copy())
        if self.column == self.columns - 1:
            self.wrap_pending = True
        else:
            self.column += 1

    # --- cursor ------------------------------------------------------------------------
    def _move(self, row, column):
        self.row = min(max(row, 0), self.rows - 1)
        self.column = min(max(column, 0), self.columns - 1)
        self.wrap_pending = False

    def _carriage_return(self):
        self._move(self.row, 0)

    def _backspace(self):
        self._move(self.row, self.column - 1)

    def _tab(self):
        self._move(self.row, (self.column // 8 + 1) * 8)

    def _shift(self, shifted):
        self.shifted = shifted

    def _index(self):
        if self.row == self.bottom:
            self._scroll_up(1)
        else:
            self._move(self.row + 1, self.column)

    def _reverse_index(self):
        if self.row == self.top:
            self._scroll_down(1)
        else:
            self._move(self.row - 1, self.column)

    # --- erasing and scrolling -------------------------------------------------------
    def _blank(self):
        return (" ", self.pen.erasing())

    def _blank_line(self):
        return [self._blank() for _ in range(self.columns)]

    def _erase(self, row, first, last):
        for column in range(first, min(last, self.columns)):
            self.cells[row][column] = self._blank()

    def _scroll_up(self, count, top=None):
        top = self.top if top is None else top
        for _ in range(count):
            del self.cells[top]
            self.cells.insert(self.bottom, self._blank_line())

    def _scroll_down(self, count, top=None):
        top = self.top if top is None else top
        for _ in range(count):
            del self.cells[self.bottom]
            self.cells.insert(top, self._blank_line())

    def _erase_display(self, mode):
        if mode == 0:
            self._erase_line(0)
            rows = range(self.row + 1, self.rows)
        elif mode == 1:
            self._erase_line(1)
            rows = range(0, self.row)
        else:
            rows = range(self.rows)
        for row in rows:
            self._erase(row, 0, self.columns)

    def _erase_line(self, mode):
        first, last = {0: (self.column, self.columns), 1: (0, self.column + 1)}.get(mode, (0, self.columns))
        self._erase(self.row, first, last)

    def _delete_characters(self, count):
        line = self.cells[self.row]
        count = min(count, self.columns - self.column)
        del line[self.column:self.column + count]
        line.extend(self._blank() for _ in range(count))

    def _insert_characters(self, count):
        line = self.cells[self.row]
        count = min(count, self.columns - self.column)
        line[self.column:self.column] = [self._blank() for _ in range(count)]
        del line[self.columns:]

    def _lines(self, count, insert):
        if self.top <= self.row <= self.bottom:
            (self._scroll_down if insert else self._scroll_up)(count, top=self.row)
            self._move(self.row, 0)

    # --- sequences ---------------------------------------------------------------------
    def _control_sequence(self, parameters, final):
        if parameters.startswith(("?", ">", "=")):
            return  # private modes: cursor visibility, keypad and the like
        numbers = [int(number) if number else 0 for number in parameters.split(";")]
        count = max(numbers[0], 1)
        second = numbers[1] if len(numbers) > 1 else 0
        actions = {
            "A": lambda: self._move(self.row - count, self.column),
            "B": lambda: self._move(self.row + count, self.column),
            "C": lambda: self._move(self.row, self.column + count),
            "D": lambda: self._move(self.row, self.column - count),
            "G": lambda: self._move(self.row, count - 1),
            "d": lambda: self._move(count - 1, self.column),
            "H": lambda: self._move(count - 1, max(second, 1) - 1),
            "f": lambda: self._move(count - 1, max(second, 1) - 1),
            "J": lambda: self._erase_display(numbers[0]),
            "K": lambda: self._erase_line(numbers[0]),
            "X": lambda: self._erase(self.row, self.column, self.column + count),
            "P": lambda: self._delete_characters(count),
            "@": lambda: self._insert_characters(count),
            "L": lambda: self._lines(count, insert=True),
            "M": lambda: self._lines(count, insert=False),
            "S": lambda: self._scroll_up(count),
            "T": lambda: self._scroll_down(count),
            "b": lambda: [self._print(self.last_printed) for _ in range(count)],
            "m": lambda: self.pen.select(parameters),
            "r": lambda: self._set_region(count - 1, (second or self.rows) - 1),
            "h": lambda: self._set_insert_mode(numbers, True),
            "l": lambda: self._set_insert_mode(numbers, False),
            "s": self._save_cursor,
            "u": self._restore_cursor,
        }
        if final in actions:
            actions[final]()

    def _set_region(self, top, bottom):
        if top < bottom:
            self.top, self.bottom = top, min(bottom, self.rows - 1)
        self._move(0, 0)

    def _set_insert_mode(self, modes, on):
        if 4 in modes:
            self.inserting = on

    def _save_cursor(self):
        self.saved = (self.row, self.column)

    def _restore_cursor(self):
        self._move(*self.saved)

    def _character_set(self, slot, designation):
        self.line_drawing[slot] = designation == "0"

    def _short_escape(self, final):
        actions = {"7": self._save_cursor, "8": self._restore_cursor, "D": self._index,
                   "E": lambda: (self._carriage_return(), self._index()),
                   "M": self._reverse_index, "c": self.__init__}
        if final in actions:
            actions[final]()


def changed_cells(before, after):
    return sum(a != b for line_before, line_after in zip(before, after)
               for a, b in zip(line_before, line_after))


class Session:
    def __init__(self, program, folder, term, arguments=(), environment=None):
        self.start = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.environ["TERM"] = term
            os.environ.setdefault("LANG", "C.UTF-8")
            os.environ.update(environment or {})
            os.execv(program, [program, *arguments])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        self.screen = ScreenModel()
        self.received = 0
        self.last_arrival = self.start

    def _read_once(self, timeout):
        """Reads what arrives within `timeout`; False when the terminal is gone."""
        ready, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        if not ready:
            return True
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:
            return False
        self.last_arrival = time.monotonic()
        self.received += len(chunk)
        self.screen.feed(chunk)
        return bool(chunk)

    def read_for(self, seconds):
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            if not self._read_once(left):
                return

    def wait_for(self, text, seconds=10.0):
        """Reads until the screen shows `text`, then until the update is over."""
        deadline = time.monotonic() + seconds
        while text not in self.screen.text():
            if time.monotonic() > deadline or not self._read_once(deadline - time.monotonic()):
                raise RuntimeError(f"timed out waiting for {text!r}")
        self._settle()

    def _settle(self):
        """Reads until nothing has arrived for QUIET_SECONDS."""
        while True:
            before = self.received
            if not self._read_once(QUIET_SECONDS) or self.received == before:
                return

    def step(self, keys, text):
        """Sends keys, waits for `text`: (bytes received, cells changed, seconds to the last byte)."""
        looks_before, received_before = self.screen.looks(), self.received
        sent = time.monotonic()
        os.write(self.fd, keys.encode())
        self.wait_for(text)
        changed = changed_cells(looks_before, self.screen.looks())
        return self.received - received_before, changed, self.last_arrival - sent

    def cpu_seconds(self):
        with open(f"/proc/{self.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS

    def _proc_kib(self, name, field):
        """The KiB of the line "field: N kB" in the child's /proc/PID/name; 0 without it."""
        with open(f"/proc/{self.pid}/{name}") as lines:
            for line in lines:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        return 0

    def peak_memory_kib(self):
        return self._proc_kib("status", "VmHWM")

    def private_dirty_kib(self):
        return self._proc_kib("smaps_rollup", "Private_Dirty")

    def idle_cpu(self, seconds):
        before = self.cpu_seconds()
        self.read_for(seconds)
        return self.cpu_seconds() - before

    def close(self):
        try:
            os.kill(self.pid, 15)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


class Run:
    """One session's figures, and its steps' (bytes, cells changed, milliseconds)."""

    def __init__(self):
        self.figures, self.steps = {}, {}

    def step(self, name, result):
        received, changed, seconds = result
        self.steps[name] = (received, changed, seconds * 1000)


# The pager's file: as many lines of text as the screen has rows, each as wide as the screen.
PAGER_LINES = [f"line {row:2d} " + "pager text " * 7 for row in range(1, ROWS + 1)]
# No input preprocessor, no history file: the pager starts nothing and writes nothing.
PAGER_ENVIRONMENT = {"LESSOPEN": "", "LESSCLOSE": "", "LESS": "", "LESSHISTFILE": "-"}


def pager_start(args, folder):
    """The pager's start to its first full screen (ms) and its private dirty memory (KiB)."""
    session = Session(args.pager, folder, args.term, ["pager.txt"], PAGER_ENVIRONMENT)
    try:
        session.wait_for(PAGER_LINES[ROWS - 2][:COLUMNS - 1].rstrip())
        return (session.last_arrival - session.start) * 1000, session.private_dirty_kib()
    finally:
        session.close()


def one_run(args, pager_folder):
    run = Run()
    figures = run.figures
    idle = f"{args.idle:g} s"
    session = Session(args.program, args.data, args.term)
    try:
        session.wait_for("Press any key to continue")
        figures["start to first full screen (ms)"] = start = (session.last_arrival - session.start) * 1000
        figures["private dirty memory at the first screen (KiB)"] = dirty = session.private_dirty_kib()
        if pager_folder:
            pager_ms, pager_dirty = pager_start(args, pager_folder)
            figures["less: start to first full screen (ms)"] = pager_ms
            figures["start to first full screen, to less's"] = start / pager_ms
            figures["less: private dirty memory at the first screen (KiB)"] = pager_dirty
            figures["private dirty memory, to less's"] = dirty / pager_dirty
        session.step(" ", "chime")
        session.step(" ", "X to exit.")
        figures[f"CPU used idling {idle} in the main menu (s)"] = session.idle_cpu(args.idle)
        session.step("1", "vowel sound desired -")
        run.step("index page (1, at, Enter)", session.step("at\r", "Enter search letter group"))
        figures[f"CPU used idling {idle} in the browser's prompt (s)"] = session.idle_cpu(args.idle)
        run.step("group page of a lookup (t, Enter)", session.step("t\r", "Y/N"))
        session.step("n", "X to exit.")
        # The first word typed reads the word lists; later ones find them read.
        session.step("1", "vowel sound desired -")
        run.step("group page of the first word typed (1, night, Enter)",
                 session.step("night\r", "Y/N"))
        session.step("n", "X to exit.")
        session.step("1", "vowel sound desired -")
        run.step("group page of a later word (1, light, Enter)", session.step("light\r", "Y/N"))
        session.step("n", "X to exit.")
        session.step("1", "vowel sound desired -")
        session.step("celebrate\r", "(1 of 3)")
        run.step("next part of a split group (celebrate, PgDn)", session.step(PAGE_DOWN, "(2 of 3)"))
        session.step("n", "X to exit.")
        session.step("h", "INSTRUCTIONS")
        session.step("c", "HELP: CONTENTS")
        figures[f"CPU used idling {idle} in the help viewer (s)"] = session.idle_cpu(args.idle)
        session.step("W", "HELP: CONTENTS")
        run.step("link followed, with its 4-tick flash (Enter)",
                 session.step("\r", "WHERE THE WORD LISTS COME FROM"))
        run.step("one-line scroll in the viewer (Down)", session.step(DOWN, "are kept."))
        # The topic is three lines longer than the window: PgDn moves to its last
        # page, and from there into the topic it continues in.
        run.step("page down to the topic's last page (PgDn, 2 lines on)",
                 session.step(PAGE_DOWN, "Press PgDn for the licences."))
        run.step("page down into the next topic (PgDn)", session.step(PAGE_DOWN, "LICENCES"))
        session.step(ESCAPE, "X to exit.")
        figures["peak memory (KiB)"] = session.peak_memory_kib()
    finally:
        session.close()
    return run


def shown_value(value):
    return f"{value:.0f}" if value >= 100 else f"{value:.3g}"


def make_pager_folder():
    folder = tempfile.mkdtemp(prefix="quol-bench-")
    with open(os.path.join(folder, "pager.txt"), "w") as text:
        text.write("\n".join(line[:COLUMNS - 1] for line in PAGER_LINES) + "\n")
    return folder


def print_tables(runs, args):
    print(f"Medians of {args.runs} runs, TERM={args.term}, {ROWS}x{COLUMNS} pty;"
          f" CPU time counts in clock ticks of {1 / CLOCK_TICKS:g} s.")
    print()
    print("| figure | value |")
    print("|---|---:|")
    for name in runs[0].figures:
        value = statistics.median(run.figures[name] for run in runs)
        print(f"| {name} | {shown_value(value)} |")
    print()
    print("| step | bytes to the terminal | cells changed | time to the last byte (ms) |")
    print("|---|---:|---:|---:|")
    for name in runs[0].steps:
        received, changed, milliseconds = (
            statistics.median(run.steps[name][index] for run in runs) for index in range(3))
        print(f"| {name} | {received:g} | {changed:g} | {milliseconds:.1f} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("program")
    parser.add_argument("data")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=5.0)
    parser.add_argument("--term", default="xterm-256color")
    parser.add_argument("--pager", default=shutil.which("less"))
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    # A program just built has page-cache pages not yet written back, which
    # count as its private dirty memory: write them back first.
    os.sync()
    pager_folder = make_pager_folder() if args.pager else None
    try:
        runs = [one_run(args, pager_folder) for _ in range(args.runs)]
    finally:
        if pager_folder:
            shutil.rmtree(pager_folder)
    print_tables(runs, args)


if __name__ == "__main__":
    main()
