"""Which words go into the lists: common, real, pronounceable, not slurs."""

import re

from spelling import is_vowel_letter

LETTERS = re.compile(r"[a-z]+")
MIN_LETTERS = 2   # single letters are names of letters, not rhyming words


def is_candidate(word, cmudict, lexicon, slurs):
    return (len(word) >= MIN_LETTERS and LETTERS.fullmatch(word) is not None
            and any(is_vowel_letter(word, i) for i in range(len(word)))
            and word in cmudict and word in lexicon and word not in slurs)


def select_words(frequencies, cmudict, lexicon, slurs, limit):
    """The first `limit` candidates of (word, count) pairs, most frequent first."""
    chosen = []
    for word, count in frequencies:
        if is_candidate(word, cmudict, lexicon, slurs):
            chosen.append((word, count))
            if len(chosen) == limit:
                break
    return chosen
