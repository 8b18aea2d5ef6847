"""One rhyme file: its groups fitted into the browser's limits, in order."""

from dataclasses import dataclass, field

from checks import MAX_HEADERS, MAX_LINES
from examples import ExampleRule
from layout import Group, make_groups, make_screens, order_screens, render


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


@dataclass(frozen=True)
class _Cut:
    """What one step of the fitting takes out of a group: the whole group, or
    its last sets, enough to take it down a screen."""
    letters: str
    kept: Group         # the group after the cut; None when the whole group goes
    gone: list          # the entries taken out
    common: int         # how many of them are common words

    @property
    def rank(self):
        return (self.common, sum(e.count for e in self.gone), self.letters)


def _cut(group, gone, is_common, kept=None):
    return _Cut(group.letters, kept, gone, sum(1 for e in gone if is_common(e)))


def _cuts(group, screens, is_common):
    """The ways to make a group smaller: whole, and for a group of several
    screens its rarest sets, from the last, until it needs one screen fewer."""
    whole = [e for s in screens for line in s.lines for e in line.entries]
    cuts = [_cut(group, whole, is_common)]
    for n in range(len(group.blocks) - 1, 0, -1):
        kept = Group(group.letters, group.blocks[:n])
        if len(make_screens(kept)) < len(screens):
            gone = [e for b in group.blocks[n:] for e in b.entries]
            cuts.append(_cut(group, gone, is_common, kept))
            break
    return cuts


def fit(groups, is_common=lambda entry: False):
    """Screens of the groups within the limits. Each step takes out what loses
    the fewest common words, then the least summed frequency: a whole group,
    or the rarest sets of a group of several screens, enough to save it a
    screen; so rare groups of several words go before a common word alone.
    Returns (screens, entries left out)."""
    left_out, screens_of, groups_of = [], {}, {}
    for g in groups:
        screens = make_screens(g)
        if screens:
            screens_of[g.letters], groups_of[g.letters] = screens, g
        else:
            left_out += [e for b in g.blocks for e in b.entries]
    cuts_of = {name: _cuts(g, screens_of[name], is_common) for name, g in groups_of.items()}
    while _over_limits(screens_of.values()):
        cut = min((c for cuts in cuts_of.values() for c in cuts), key=lambda c: c.rank)
        left_out += cut.gone
        if cut.kept is None:
            del screens_of[cut.letters], cuts_of[cut.letters]
        else:
            screens_of[cut.letters] = make_screens(cut.kept)
            cuts_of[cut.letters] = _cuts(cut.kept, screens_of[cut.letters], is_common)
    return [s for screens in screens_of.values() for s in screens], left_out


def build_file(code, rhyme_type, entries, rule):
    """rule chooses the header examples."""
    screens, dropped = fit(make_groups(code, entries, rule), rule.is_common)
    return RhymeFile(code, rhyme_type, order_screens(screens, code), dropped, rule)
