"""One rhyme file: its groups fitted into the browser's limits, in order."""

from dataclasses import dataclass, field

from checks import MAX_HEADERS, MAX_LINES
from examples import ExampleRule
from layout import make_groups, make_screens, order_screens, render


@dataclass
class RhymeFile:
    code: str
    rhyme_type: int
    screens: list = field(default_factory=list)
    dropped: list = field(default_factory=list)   # entries left out to fit
    examples: ExampleRule = ExampleRule(frozenset())  # chooses the header examples

    @property
    def name(self):
        return "%s.%d" % (self.code, self.rhyme_type)

    @property
    def group_count(self):
        return len({s.letters for s in self.screens})

    def lines(self):
        return render(self.screens, self.examples)

    def text(self):
        lines = self.lines()
        return "".join(line + "\r\n" for line in lines).encode("ascii")


def _size(screen_sets):
    headers = sum(len(screens) for screens in screen_sets)
    lines = headers + sum(len(s.lines) for screens in screen_sets for s in screens)
    return headers, lines


def _over_limits(screen_sets):
    headers, lines = _size(screen_sets)
    return headers > MAX_HEADERS or lines > MAX_LINES


def fit(groups):
    """Screens of the groups within the limits: whole groups with the lowest
    summed frequency go first. Returns (screens, entries left out)."""
    left_out, screens_of = [], {}
    for g in groups:
        screens = make_screens(g)
        if screens:
            screens_of[g.letters] = screens
        else:
            left_out += [e for b in g.blocks for e in b.entries]
    weakest_first = sorted((g for g in groups if g.letters in screens_of),
                           key=lambda g: (g.total_count, g.letters))
    while _over_limits(screens_of.values()):
        screens = screens_of.pop(weakest_first.pop(0).letters)
        left_out += [e for s in screens for line in s.lines for e in line.entries]
    return [s for screens in screens_of.values() for s in screens], left_out


def build_file(code, rhyme_type, entries, rule):
    """rule chooses the header examples."""
    screens, dropped = fit(make_groups(code, entries, rule))
    return RhymeFile(code, rhyme_type, order_screens(screens, code), dropped, rule)
