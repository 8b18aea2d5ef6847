"""Which words go into the lists: common, real, pronounceable, not slurs."""

import re
from dataclasses import dataclass

from spelling import is_vowel_letter

LETTERS = re.compile(r"[a-z]+")
MIN_LETTERS = 2   # single letters are names of letters, not rhyming words
# Every one of the most frequent words the dictionary and the spelling list
# know is in; past them only words of the spelling list's common levels, as
# the rarer levels there hold mostly jargon (myocardial, ligation, ischemic).
COMMON_RANK = 20000
RARE_LEVEL = 40


@dataclass(frozen=True)
class Choice:
    """What decides whether a word is chosen."""
    cmudict: dict
    lexicon: set                  # the spelling list's words that are not junk
    levels: dict                  # SCOWL word: its lowest level
    slurs: frozenset
    capitalised: dict = None      # the words written with a capital: {word: as written}

    def is_known(self, word):
        """In the dictionary and the spelling list (or the curated capitalised
        words): what the common rank counts."""
        return LETTERS.fullmatch(word) is not None and word in self.cmudict and (
            word in self.levels or word in (self.capitalised or {}))

    def is_candidate(self, word, common):
        if word in (self.capitalised or {}):
            return word in self.cmudict
        return (len(word) >= MIN_LETTERS and LETTERS.fullmatch(word) is not None
                and any(is_vowel_letter(word, i) for i in range(len(word)))
                and word in self.cmudict and word in self.lexicon and word not in self.slurs
                and (common or self.levels.get(word, RARE_LEVEL + 1) <= RARE_LEVEL))


def select_words(frequencies, choice, limit, common_rank=COMMON_RANK):
    """The first `limit` candidates of (word, count) pairs, most frequent
    first, and the count of the last of the common_rank most frequent known
    words (that of the last word chosen when there are fewer)."""
    chosen, known, common_count = [], 0, None
    for word, count in frequencies:
        if choice.is_known(word):
            known += 1
            if known == common_rank:
                common_count = count
        if choice.is_candidate(word, known <= common_rank):
            chosen.append((word, count))
            if len(chosen) == limit:
                break
    return chosen, common_count if common_count is not None else chosen[-1][1]
