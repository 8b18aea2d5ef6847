"""Vowel letters of a spelling and their alignment with CMUdict's vowels."""

from dataclasses import dataclass

from pronounce import is_vowel

VOWEL_LETTERS = frozenset("aeiou")

# Alignment costs: a silent final e is common, a vowel without letters rare.
COST_SILENT_FINAL_E = 1
COST_SILENT_E = 2
COST_SPLIT = 2
COST_SILENT_OTHER = 4
COST_SILENT_FIRST = 2
COST_NO_LETTERS = 4


def is_vowel_letter(word, i):
    """a e i o u, but u after q is a consonant; y is a vowel after a consonant."""
    letter = word[i]
    if letter == "u":
        return i == 0 or word[i - 1] != "q"
    if letter == "y":
        return i > 0 and not is_vowel_letter(word, i - 1)
    return letter in VOWEL_LETTERS


def vowel_groups(word):
    """Spans (start, end) of the runs of vowel letters."""
    spans, start = [], None
    for i in range(len(word)):
        if is_vowel_letter(word, i):
            start = i if start is None else start
        elif start is not None:
            spans.append((start, i))
            start = None
    if start is not None:
        spans.append((start, len(word)))
    return spans


def _silent_cost(word, span, later_groups):
    start, end = span
    if word[start:end] == "e":
        if word[end:] in ("", "s", "d"):
            return COST_SILENT_FINAL_E
        if later_groups:  # the e of a stem before a suffix: hope-less, love-ly
            return COST_SILENT_E
    return COST_SILENT_OTHER


@dataclass(frozen=True)
class Alignment:
    vowel_spans: tuple   # one (start, end) or None per CMUdict vowel
    silent_spans: tuple  # vowel-letter runs that are not pronounced


def _moves(word, groups, i, vowels_left):
    """The ways vowel-letter run i can take up vowels: (vowels used, cost, spans).
    Costs are scaled by 100 so that a small tie-break can be added: syncope
    drops a middle vowel (busi-ness, fam-ily) rather than the last one."""
    span = groups[i]
    start, end = span
    last = i + 1 == len(groups)
    yield 1, 0, (span,)
    silent = _silent_cost(word, span, not last) + (COST_SILENT_FIRST if i == 0 else 0)
    yield 0, 100 * silent + int(last), ()
    if end - start >= 2 and vowels_left >= 2:
        # hiatus: a leading i or u is a syllable of its own (se-ri-ous, cru-el),
        # otherwise the last letter starts the second one (go-ing, see-ing)
        cut = start + 1 if word[start] in "iu" else end - 1
        yield 2, 100 * COST_SPLIT, ((start, cut), (cut, end))


def align(word, pron):
    """Cheapest monotone alignment of vowel-letter runs with the pronunciation's vowels."""
    groups = vowel_groups(word)
    n = sum(1 for p in pron if is_vowel(p))
    inf = float("inf")
    best = {(0, 0): (0, None)}
    for i in range(len(groups) + 1):
        for j in range(n + 1):
            if (i, j) not in best:
                continue
            cost = best[(i, j)][0]
            steps = []
            if i < len(groups):
                steps += [((i + 1, j + used), cost + c, ("group", spans, i))
                          for used, c, spans in _moves(word, groups, i, n - j)
                          if j + used <= n]
            if j < n:
                # a vowel without letters is a syllabic consonant late in the word (rhythm)
                steps.append(((i, j + 1), cost + 100 * COST_NO_LETTERS + n - j,
                              ("bare", (None,), None)))
            for state, c, how in steps:
                if c < best.get(state, (inf,))[0]:
                    best[state] = (c, (i, j, how))
    return _trace(best, len(groups), n, groups)


def _trace(best, i, j, groups):
    vowel_spans, silent = [], []
    while (i, j) != (0, 0):
        pi, pj, (kind, spans, group) = best[(i, j)][1]
        if kind == "group" and not spans:
            silent.append(groups[group])
        vowel_spans[:0] = list(spans)
        i, j = pi, pj
    return Alignment(tuple(vowel_spans), tuple(reversed(silent)))
