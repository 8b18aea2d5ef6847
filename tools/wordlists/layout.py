"""Turning the entries of one file into groups, screens and text lines."""

from dataclasses import dataclass, field

from checks import MAX_GROUP_LINES, MAX_INDEX_ENTRY, MAX_LINE_WIDTH, search_key_of
from letters import OPEN_LETTERS, resolve_letters

LINE_WIDTH = MAX_LINE_WIDTH
WORD_LINES_PER_SCREEN = MAX_GROUP_LINES - 1        # the header takes a row
MAX_LABEL = MAX_INDEX_ENTRY - len("-") - len(" ")  # letters plus screen number
SEPARATOR = ", "
# A row that begins with one blank goes on with the set of the row before it.
CONTINUED = " "


@dataclass
class Block:
    """Words with the same rhyme tail: one or more wrapped lines."""
    entries: list

    @property
    def top_count(self):
        return max(e.count for e in self.entries)

    def ordered(self):
        """By syllable count, then the most frequent first."""
        return sorted(self.entries, key=lambda e: (e.syllables, -e.count, e.word))

    def sort_key(self):
        return (-self.top_count, self.ordered()[0].word)


@dataclass
class Line:
    text: str
    entries: list


@dataclass
class Screen:
    letters: str
    number: int
    of: int
    lines: list = field(default_factory=list)
    also: list = field(default_factory=list)   # other files' groups of the sound: "AT.2 -R"

    @property
    def label(self):
        return self.letters + (str(self.number) if self.number > 1 else "")

    def example(self, rule):
        return rule.best([e for line in self.lines for e in line.entries])

    def header(self, rule):
        text = "-" + self.label + "  "
        example = self.example(rule)
        parts = (["as in " + example] if example else []) + (
            ["(%d of %d)" % (self.number, self.of)] if self.of > 1 else [])
        return with_pointers(text + " ".join(parts), self.also)


ALSO = "; also "


def with_pointers(header, pointers):
    """The header with as many of the pointers as fit its width."""
    for n in range(len(pointers), 0, -1):
        text = header + ALSO + ", ".join(pointers[:n])
        if len(text) <= LINE_WIDTH:
            return text
    return header


@dataclass
class Group:
    letters: str
    blocks: list

    @property
    def words(self):
        return {e.word: e.count for b in self.blocks for e in b.entries}

    @property
    def total_count(self):
        return sum(self.words.values())


def wrap(entries):
    """A block's words, comma separated, in rows of at most LINE_WIDTH: a row
    that the block continues after ends with the comma, and the rows after
    the first begin with CONTINUED."""
    lines, current = [], []
    for entry in entries:
        candidate = current + [entry]
        if current and len(_row(candidate, lines)) + 1 > LINE_WIDTH:
            lines.append(Line(_row(current, lines) + ",", current))
            candidate = [entry]
        current = candidate
    if current:
        lines.append(Line(_row(current, lines), current))
    return lines


def _row(entries, rows_before):
    return (CONTINUED if rows_before else "") + _join(entries)


def _join(entries):
    return SEPARATOR.join(e.shown for e in entries)


def _one_block_per_word(entries):
    """A word may have several pronunciations in one group: keep the one in the
    fullest block (then the earliest CMUdict variant)."""
    sizes = {}
    for e in entries:
        sizes.setdefault(e.block_key, set()).add(e.word)
    best = {}
    for e in entries:
        rank = (-len(sizes[e.block_key]), e.variant)
        if e.word not in best or rank < best[e.word][0]:
            best[e.word] = (rank, e)
    return [e for _, e in best.values()]


def make_blocks(entries):
    """One block per rhyme tail, the most frequent first."""
    by_key = {}
    for e in _one_block_per_word(entries):
        by_key.setdefault(e.block_key, []).append(e)
    return sorted((Block(found) for found in by_key.values()), key=Block.sort_key)


def make_groups(code, entries, rule):
    """The groups of one file from its entries, by search letters; a group of
    one word is left out unless the word is common (a typed word needs its
    group even with nothing to rhyme with), and so is one without a word its
    header may show."""
    letters = resolve_letters(code, {e.group_key for e in entries})
    by_letters = {}
    for e in entries:
        by_letters.setdefault(letters[e.group_key], []).append(e)
    groups = [Group(name, make_blocks(found)) for name, found in by_letters.items()]
    return [g for g in groups
            if (len(g.words) > 1 or rule.is_common(g.blocks[0].entries[0]))
            and rule.best([e for b in g.blocks for e in b.entries]) is not None]


def max_screens(letters):
    """How many screens the label length allows: T .. T999, NDZ .. NDZ9."""
    room = MAX_LABEL - len(letters)
    if room < 0:
        return 0
    return 1 if room == 0 else 10 ** room - 1


def screen_chunks(sets):
    """The rows of each set (a list of rows) in screens of at most
    WORD_LINES_PER_SCREEN rows; a set that fits on a screen is not split."""
    chunks = [[]]
    for rows in sets:
        if chunks[-1] and len(chunks[-1]) + len(rows) > WORD_LINES_PER_SCREEN:
            chunks.append([])
        for row in rows:
            if len(chunks[-1]) == WORD_LINES_PER_SCREEN:
                chunks.append([])
            chunks[-1].append(row)
    return chunks if chunks[0] else []


def make_screens(group):
    """The group cut into screens, or no screens when its letters leave no room
    for the screen numbers it needs (lengths, strengths)."""
    chunks = screen_chunks([wrap(block.ordered()) for block in group.blocks])
    if len(chunks) > max_screens(group.letters):
        return []
    return [Screen(group.letters, n + 1, len(chunks), chunk) for n, chunk in enumerate(chunks)]


def open_letters(code):
    return OPEN_LETTERS.get(code, code)


def order_screens(screens, code):
    """The open group first, then by letters read backwards, then by number;
    then the fix-up makes every header findable."""
    opening = open_letters(code)
    ordered = sorted(screens, key=lambda s: (s.letters != opening, s.letters[::-1], s.number))
    return fix_up(ordered)


def fix_up(screens):
    """Move any screen whose search key occurs in an earlier header in front of
    the first such header, until none does."""
    order = list(screens)
    for _ in range(len(order) ** 2 + 1):
        move = _first_shadowed(order)
        if move is None:
            return order
        i, j = move
        order.insert(j, order.pop(i))
    raise ValueError("headers cannot be ordered so that all are findable")


def _first_shadowed(order):
    for i, screen in enumerate(order):
        key = search_key_of(screen.label)
        for j in range(i):
            if key in "-" + order[j].label + "  ":
                return i, j
    return None


def render(screens, rule):
    """The file's lines, without line ends; rule chooses the header examples."""
    out = []
    for screen in screens:
        out.append(screen.header(rule))
        out.extend(line.text for line in screen.lines)
    return out
