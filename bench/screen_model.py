"""Just enough of an xterm to follow a program's output cell by cell: the
benchmarks replay what the program sent through it, after the timing, to count
the cells a step changed and to price its lower bound."""
import codecs
import re

ROWS, COLUMNS = 25, 80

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
    def shown(self):
        """The cells, the cursor (row, column; column 80 while the wrap is pending) and the pen."""
        cells = [[(character, pen.copy()) for character, pen in line] for line in self.cells]
        column = self.columns if self.wrap_pending else self.column
        return cells, (self.row, column), self.pen.copy()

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


def changed_cells(before, after, look):
    """How many cells of `after` look unlike the same cells of `before`."""
    return sum(look(a) != look(b) for line_before, line_after in zip(before, after)
               for a, b in zip(line_before, line_after))
