"""The word that names a screen's sound in its header: "as in WORD"."""

from dataclasses import dataclass, field

from marks import unmarked

COMMON_LEVEL = 35     # SCOWL's levels up to 35 are the common words
MIN_LETTERS = 3       # shorter words are fragments (re, em) more often than not
# Common words that still leave the sound unclear: yeh or yah; thee or thuh.
POOR_EXAMPLES = frozenset(("yeah", "the"))


@dataclass(frozen=True)
class ExampleRule:
    vulgar: frozenset
    levels: dict = field(default_factory=dict)   # SCOWL word: its lowest level
    read_two_ways: frozenset = frozenset()        # close, excuse: the sound is unclear
    common_count: int = 0                         # the least count of a common word

    def is_common(self, entry):
        return entry.count >= self.common_count

    def is_clean(self, entry):
        return entry.word not in self.vulgar

    def is_ordinary(self, entry):
        """A common word of three letters or more that stands here as most
        readers say it: read one way only, at its last stressed syllable,
        which is its strongest (restaurant leaves the sound of aunt unclear)."""
        return (self.is_clean(entry) and entry.word not in POOR_EXAMPLES
                and entry.word not in self.read_two_ways
                and len(entry.word) >= MIN_LETTERS
                and self.levels.get(entry.word, COMMON_LEVEL + 1) <= COMMON_LEVEL
                and self.is_common(entry)
                and entry.at_primary and not entry.needs_partner)

    def best(self, entries):
        """The most frequent ordinary word, else the most frequent clean one,
        as written (Africa); None when every word is vulgar."""
        clean = [e for e in entries if self.is_clean(e)]
        if not clean:
            return None
        best = min(clean, key=lambda e: (not self.is_ordinary(e), -e.count, e.word))
        return best.word if best.shown.islower() else unmarked(best.shown)
