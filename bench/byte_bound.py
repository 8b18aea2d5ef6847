"""The fewest bytes that turn one screen into the next with the entry's strings.

The model, what each step's "bytes to the bound" figure divides by:

- The terminal shows the screen before (cells, pen, cursor, as the screen model
  followed them), and must show the screen after: every cell whose look differs,
  and the cursor where the program left it. Cursor visibility, keypad and other
  modes are not counted, nor the line-drawing set's shifts.
- A changed cell costs its glyph's bytes (UTF-8 or the one line-drawing byte).
  A run of blanks that look alike, from a changed one to the last changed one,
  costs the least of a space a cell, one ech, or one el when it reaches the row's
  end; a run of one single-byte glyph may go by rep.
- Before a cell is written the pen must show it: a blank needs its background,
  any other cell every attribute. A change costs the cheaper of the strings of
  the attributes that differ (setaf, setab, bold, blink, rev) and sgr0 followed
  by those the cell needs; sgr0 is the only way to turn one off.
- Between the changed cells the cursor moves by the cheapest of cup, vpa, hpa,
  cr and the one-step and counted moves (cud1/cud, cuu1/cuu, cuf1/cuf, cub1/cub),
  or writes the unchanged cells again if that is shorter (from the cursor, or from
  the row's start). Writing the last column leaves the wrap pending (am and
  xenl, as on every entry the bench runs on): the next cell on the following
  row costs no move, and any other is reached by cr, hpa or cup first, since
  terminals that hold the wrap differ on where a relative move from there goes.
  After an ech or el the cursor stays where it was.
- Rows of blanks at the bottom may go with one ed from their first row instead.
- Three ways to start are priced and the cheapest counts: as the screen stands;
  erased in the background most blanks of the next screen have (that pen, then
  clear, or cup home and ed), which is what a full redraw may cost at best; or
  one block of rows scrolled in a region (csr, cup, ind/indn or ri/rin, csr back:
  never the whole terminal, which would push its top row into the scrollback),
  for each shift, each run of rows that reappear whole and the run of rows
  where the shift changes fewest cells; the rows scrolled in are erased in the
  pen as it stands or, where the entry erases in the pen (bce), after a change
  to the background of any blank they show.
- A step that shows several screens a tick or more apart (the link's flash:
  four frames, then the topic) must send each of them: its bound is the sum of
  each one's bound from the one before. pty_bench.py finds where they part in
  the bytes by the reads' times (pty_time's reads file).
"""
import curses

from screen_model import COLUMNS, ROWS, Pen


class Entry:
    """The strings of the terminfo entry of `term`, as bytes; b"" where it has none."""

    def __init__(self, term):
        curses.setupterm(term)
        self.strings = {}
        self.bce = curses.tigetflag("bce") > 0
        self.auto_margins = curses.tigetflag("am") > 0

    def __getitem__(self, name):
        if name not in self.strings:
            value = curses.tigetstr(name)
            self.strings[name] = value or b""
        return self.strings[name]

    def filled(self, name, *parameters):
        value = self[name]
        return curses.tparm(value, *parameters) if value else b""

    def length(self, name, *parameters):
        """The filled string's length; None when the entry has no such string."""
        value = self.filled(name, *parameters) if parameters else self[name]
        return len(value) if value else None


def cheapest(*costs):
    costs = [cost for cost in costs if cost is not None]
    return min(costs) if costs else None


def steps_or_jump(entry, step, jump, count):
    if count == 0:
        return 0
    stepped = entry.length(step)
    return cheapest(stepped * count if stepped else None, entry.length(jump, count))


def move_cost(entry, start, to):
    """The cheapest motion from `start` (None: unknown) to `to`, both (row, column)."""
    absolute = entry.length("cup", to[0], to[1])
    if start is None:
        return absolute
    row, column = start
    if column == COLUMNS:
        return from_pending_wrap(entry, row, to, absolute)
    if (row, column) == to:
        return 0
    rows, columns = to[0] - row, to[1] - column
    vertical = 0 if rows == 0 else cheapest(
        steps_or_jump(entry, "cud1", "cud", rows) if rows > 0 else steps_or_jump(entry, "cuu1", "cuu", -rows),
        entry.length("vpa", to[0]))
    horizontal = 0 if columns == 0 else cheapest(
        steps_or_jump(entry, "cuf1", "cuf", columns) if columns > 0 else steps_or_jump(entry, "cub1", "cub", -columns),
        entry.length("hpa", to[1]))
    return_first = entry.length("cr")
    if return_first is not None:
        forward = steps_or_jump(entry, "cuf1", "cuf", to[1])
        horizontal = cheapest(horizontal, return_first + forward if forward is not None else None)
    relative = None if vertical is None or horizontal is None else vertical + horizontal
    return cheapest(absolute, relative)


def from_pending_wrap(entry, row, to, absolute):
    """From the last column of `row` with the wrap pending: the next character
    goes to the next row by itself; else back to the row's start, or straight to
    the column, and on from there (a relative move from the pending wrap itself
    goes where terminals differ)."""
    if entry.auto_margins and to == (row + 1, 0):
        return 0
    returned = move_cost(entry, (row, 0), to) + len(entry["cr"]) if entry["cr"] else None
    column = entry.length("hpa", to[1])
    straight = column + move_cost(entry, (row, to[1]), to) if column is not None else None
    return cheapest(absolute, returned, straight)


SWITCHES = (("bold", "bold"), ("blink", "blink"), ("reverse", "rev"), ("underline", "smul"))


def pen_cost(entry, pen, wanted, blank):
    """The cheapest change from `pen` (None: unknown) to one that shows `wanted`."""
    def sets(base):
        cost = 0
        if not blank and wanted.fg != base.fg:
            cost += entry.length("setaf", wanted.fg) or 0
        if wanted.bg != base.bg:
            cost += entry.length("setab", wanted.bg) or 0
        if not blank:
            cost += sum(entry.length(name) or 0 for field, name in SWITCHES
                        if getattr(wanted, field) and not getattr(base, field))
        return cost

    reset = (entry.length("sgr0") or 0) + sets(Pen())
    if pen is None:
        return reset
    if not blank and any(getattr(pen, field) and not getattr(wanted, field) for field, _ in SWITCHES):
        return reset
    if (wanted.fg is None and pen.fg is not None and not blank) or (wanted.bg is None and pen.bg is not None):
        return reset
    return min(sets(pen), reset)


def glyph_cost(character):
    return 1 if character.startswith("acs:") else len(character.encode())


def is_blank(cell):
    character, pen = cell
    return character == " " and not pen.underline


def look(cell):
    """What a cell shows: its character and the attributes that show on it."""
    return cell[0], cell[1].look(cell[0])


def after_pen(pen, wanted, blank):
    """The pen after a change to show `wanted`: a blank keeps the foreground it found."""
    if blank and pen is not None:
        kept = Pen(pen.fg, wanted.bg, pen.bold, pen.blink, pen.reverse, pen.underline)
        if not kept.reverse and not kept.underline:
            return kept
    return wanted.copy()


class Pricer:
    """Prices writing the changed cells of one start, row by row."""

    def __init__(self, entry, shown, target, cursor, pen):
        self.entry, self.shown, self.target = entry, shown, target
        self.position, self.pen, self.cost = cursor, pen, 0

    def changed(self, row, column):
        return look(self.shown[row][column]) != look(self.target[row][column])

    def pen_for(self, cell):
        blank = is_blank(cell)
        if self.pen is None or look((cell[0], self.pen)) != look(cell):
            self.cost += pen_cost(self.entry, self.pen, cell[1], blank)
            self.pen = after_pen(self.pen, cell[1], blank)

    def rewritten(self, row, first, column):
        """The bytes that write the cells from `first` to `column` again; None if the pen cannot."""
        gap = self.target[row][first:column]
        if self.pen is None or any(look((c, self.pen)) != look((c, p)) for c, p in gap):
            return None
        return sum(glyph_cost(c) for c, _ in gap)

    def move(self, row, column):
        moved = move_cost(self.entry, self.position, (row, column))
        if self.position is not None:
            at_row, at_column = self.position[0], min(self.position[1], COLUMNS - 1)
            if at_row == row and at_column < column:
                moved = cheapest(moved, self.rewritten(row, at_column, column))
            # To the row's start, and the cells before the target again.
            again = self.rewritten(row, 0, column)
            if again is not None:
                moved = cheapest(moved, move_cost(self.entry, self.position, (row, 0)) + again)
        self.cost += moved
        self.position = (row, column)

    def blank_run(self, row, column):
        """The blanks from `column` that look alike, up to the last changed one; their count.
        Erasing a blank that shows already costs nothing more."""
        first = look(self.target[row][column])
        end = last_changed = column
        while end < COLUMNS and look(self.target[row][end]) == first:
            if self.changed(row, end):
                last_changed = end
            end += 1
        return last_changed + 1 - column

    def write_row(self, row):
        column = 0
        while column < COLUMNS:
            if not self.changed(row, column):
                column += 1
                continue
            cell = self.target[row][column]
            self.move(row, column)
            self.pen_for(cell)
            if is_blank(cell):
                run = self.blank_run(row, column)
                erased = cheapest(self.entry.length("ech", run),
                                  self.entry.length("el") if column + run == COLUMNS else None)
                if erased is not None and erased < run:
                    self.cost += erased
                    column += run
                    continue
            repeated = self.repeat_run(row, column)
            if repeated:
                column += repeated
            else:
                self.cost += glyph_cost(cell[0])
                column += 1
            self.position = (row, column)

    def repeat_run(self, row, column):
        """Repeats a run of one single-byte glyph with rep where that is shorter; the cells it covered."""
        cell = self.target[row][column]
        end = column
        while end < COLUMNS and self.target[row][end] == cell:
            end += 1
        run = end - column
        repeated = self.entry.length("rep", ord(cell[0][-1]), run) if glyph_cost(cell[0]) == 1 else None
        if repeated is None or repeated >= run:
            return 0
        self.cost += repeated
        return run

    def erase_below(self, row):
        """One ed from `row` on: rows of blanks like the last row's first cell."""
        blank = self.target[ROWS - 1][0]
        self.move(row, 0)
        self.pen_for(blank)
        self.cost += self.entry.length("ed")

    def total(self, cursor):
        tail = blank_tail(self.target)
        best = None
        for ed_row in ([None, tail] if tail is not None and self.entry["ed"] else [None]):
            pricer = Pricer(self.entry, self.shown, self.target, self.position, self.pen)
            pricer.cost = self.cost
            for row in range(ROWS if ed_row is None else ed_row):
                pricer.write_row(row)
            if ed_row is not None:
                pricer.erase_below(ed_row)
            pricer.cost += move_cost(self.entry, pricer.position, (cursor[0], min(cursor[1], COLUMNS - 1)))
            best = cheapest(best, pricer.cost)
        return best


def blank_tail(target):
    """The first of the rows at the bottom that are blanks like the last row's first cell."""
    first = target[ROWS - 1][0]
    if not is_blank(first):
        return None
    row = ROWS
    while row > 0 and all(look(cell) == look(first) for cell in target[row - 1]):
        row -= 1
    return row if row < ROWS else None


def erased_screen(pen, rows=ROWS):
    return [[(" ", pen.erasing()) for _ in range(COLUMNS)] for _ in range(rows)]


def common_background(target):
    counts = {}
    for line in target:
        for cell in line:
            if is_blank(cell):
                counts[cell[1].bg] = counts.get(cell[1].bg, 0) + 1
    return max(counts, key=counts.get) if counts else None


def full_redraw(entry, target, cursor, pen):
    background = common_background(target) if entry.bce else None
    wanted = Pen(bg=background)
    start = Pricer(entry, erased_screen(wanted), target, (0, 0), pen)
    start.pen_for((" ", wanted))
    start.cost += cheapest(entry.length("clear"),
                           (entry.length("cup", 0, 0) or 0) + entry.length("ed") if entry["ed"] else None)
    return start.total(cursor)


def scroll_cost(entry, top, bottom, by):
    count = abs(by)
    moves = (steps_or_jump(entry, "ind", "indn", count) if by > 0 else steps_or_jump(entry, "ri", "rin", count))
    if moves is None or not entry["csr"]:
        return None
    return (entry.length("csr", top, bottom) + entry.length("cup", bottom if by > 0 else top, 0) + moves
            + entry.length("csr", 0, ROWS - 1))


def scrolled(shown, top, bottom, by, pen, bce):
    fill = Pen(bg=pen.bg if (bce and pen is not None) else None)
    rows = [list(line) for line in shown]
    blank = [(" ", fill) for _ in range(COLUMNS)]
    for row in range(top, bottom + 1):
        source = row + by
        rows[row] = list(shown[source]) if top <= source <= bottom else list(blank)
    return rows


def row_looks(row):
    return [look(cell) for cell in row]


def matching_blocks(shown, target, by):
    """Each run of target rows that show shown's rows `by` below them, with a row
    among them that does not show already where it stands."""
    blocks, start, gains = [], None, False
    for row in range(ROWS + 1):
        same = row < ROWS and 0 <= row + by < ROWS and row_looks(target[row]) == row_looks(shown[row + by])
        if same:
            start = row if start is None else start
            gains |= row_looks(target[row]) != row_looks(shown[row])
        elif start is not None:
            if gains:
                blocks.append((start, row))
            start, gains = None, False
    return blocks


def changed_count(shown_row, target_row):
    return sum(look(a) != look(b) for a, b in zip(shown_row, target_row))


def most_saving_block(shown, target, by):
    """The run of target rows where showing shown's rows `by` below them changes fewest cells, if any."""
    best, best_gain, gain, start = None, 0, 0, 0
    for row in range(ROWS):
        if not 0 <= row + by < ROWS:
            gain, start = 0, row + 1
            continue
        if gain <= 0:
            gain, start = 0, row
        gain += changed_count(shown[row], target[row]) - changed_count(shown[row + by], target[row])
        if gain > best_gain:
            best, best_gain = (start, row + 1), gain
    return best


def scroll_starts(entry, shown, target, cursor, pen):
    blocks = set()
    for by in range(-(ROWS - 1), ROWS):
        if by:
            saving = most_saving_block(shown, target, by)
            blocks |= {(by, block) for block in matching_blocks(shown, target, by) + ([saving] if saving else [])}
    for by, block in blocks:
        # The region holds the block and the rows it moves from (or into).
        top, bottom = (block[0], block[1] - 1 + by) if by > 0 else (block[0] + by, block[1] - 1)
        if top == 0 and bottom == ROWS - 1:
            continue
        overhead = scroll_cost(entry, top, bottom, by)
        if overhead is None:
            continue
        for fill, cost in scroll_fills(entry, target, top, bottom, by, pen):
            start = Pricer(entry, scrolled(shown, top, bottom, by, fill, entry.bce), target, None, fill)
            start.cost = overhead + cost
            yield start.total(cursor)


def scroll_fills(entry, target, top, bottom, by, pen):
    """The pens a scroll may fill its new rows in, with what changing to each
    costs: the pen as it stands, or one of a blank those rows show."""
    fills = [(pen, 0)]
    if not entry.bce:
        return fills
    new_rows = range(bottom - by + 1, bottom + 1) if by > 0 else range(top, top - by)
    for background in {cell[1].bg for row in new_rows for cell in target[row] if is_blank(cell)}:
        wanted = Pen(bg=background)
        fills.append((after_pen(pen, wanted, True), pen_cost(entry, pen, wanted, True)))
    return fills


def lower_bound(entry, before, after):
    """The fewest bytes from the screen `before` (None: unknown) to `after`: each
    (cells, cursor, pen), as the screen model's shown() gives them."""
    cells, cursor, _ = after
    if before is None:
        return full_redraw(entry, cells, cursor, None)
    shown, start, pen = before
    in_place = Pricer(entry, shown, cells, start, pen).total(cursor)
    return cheapest(in_place, full_redraw(entry, cells, cursor, pen),
                    *scroll_starts(entry, shown, cells, cursor, pen))
