"""Vowel letters of a spelling and their alignment with CMUdict's vowels."""

from dataclasses import dataclass

from pronounce import is_vowel

VOWEL_LETTERS = frozenset("aeiou")
# Endings after which a stem's e is silent: hope-less, love-ly.
STEM_E_SUFFIXES = ("ly", "ness", "ment", "less", "ful")
SIBILANT_LETTERS = "cgsxzh"    # faces, pages, boxes, wishes
# The vowels a leading i, y or u can say when it is a syllable of its own.
HIATUS_SOUNDS = {"i": ("IY", "IH", "AY"), "y": ("IY", "IH", "AY"), "u": ("UW", "UH", "AH")}

# Alignment costs: a silent final e is common, a vowel without letters rare.
COST_SILENT_FINAL_E = 1
COST_SILENT_STEM_E = 2
COST_SILENT_E = 3
# A sounded final e (recipe, apache) loses to a hiatus split with the e silent
# (appreci-ate, alli-ance) but not to a vowel without letters.
COST_SOUNDED_FINAL_E = 4
COST_SPLIT = 2
COST_SILENT_OTHER = 4
COST_SILENT_FIRST = 2
COST_NO_LETTERS = 4
COST_SYLLABIC_L = 3
# An e alone never says these vowels (fore-go-ing, not fo-re-going; genre says AA); before a
# w it says UW (new), which is not among them.
E_NEVER_SAYS = frozenset(("OW", "AO", "AW", "OY"))
COST_E_AS_BACK_VOWEL = 6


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


def _is_final_e(word, span):
    start, end = span
    return word[start:end] == "e" and word[end:] in ("", "s", "d")


def _silent_cost(word, span, later_groups):
    start, end = span
    if _is_final_e(word, span):
        return COST_SILENT_FINAL_E
    if word[start:end] == "a" and word[end:] == "lly":
        return COST_SILENT_STEM_E     # the a of -ically is mostly not said (basically)
    if word[start:end] == "e" and later_groups:
        return COST_SILENT_STEM_E if word[end:].startswith(STEM_E_SUFFIXES) else COST_SILENT_E
    return COST_SILENT_OTHER


def _is_sounded_final_e(word, span, ed_said):
    """Whether a final e after a consonant would be a vowel of its own, which
    is rare (recipe): not the e of a syllabic l or r (table, acre), of -es
    after a hissing sound (faces) or of an -ed that the pronunciation ends in
    a vowel and D for (wanted, crooked; not influenced, biased)."""
    start, end = span
    if not _is_final_e(word, span) or start < 2 or is_vowel_letter(word, start - 1):
        return False
    before, ending = word[start - 1], word[end:]
    if before in "lr" and not is_vowel_letter(word, start - 2):
        return False
    return (ending == "" or (ending == "s" and before not in SIBILANT_LETTERS)
            or (ending == "d" and not ed_said))


def _hiatus_cut(word, span, first_vowel):
    """Where a run of vowel letters splits into two syllables, or None: a
    leading i, y or u is a syllable of its own when the pronunciation says it
    (se-ri-ous, cru-el, appreci-ate), otherwise the last letter starts the
    second one (go-ing, see-ing)."""
    start, end = span
    sounds = HIATUS_SOUNDS.get(word[start])
    if sounds is None:
        return end - 1
    return start + 1 if first_vowel[:2] in sounds else None


def _e_as_back_vowel(word, span, vowel):
    start, end = span
    return word[start:end] == "e" and vowel.rstrip("012") in E_NEVER_SAYS


@dataclass(frozen=True)
class Alignment:
    vowel_spans: tuple   # one (start, end) or None per CMUdict vowel; a syllabic l is its own span
    silent_spans: tuple  # vowel-letter runs that are not pronounced
    dropped_spans: tuple = ()  # among them, a vowel a casual reading drops (nat'ural-ly)


def _moves(word, groups, i, vowels, ed_said):
    """The ways vowel-letter run i can take up the vowels still to align:
    (vowels used, cost, spans). Costs are scaled by 100 so that a small
    tie-break can be added: syncope drops a middle vowel (busi-ness, fam-ily)
    rather than the last one."""
    span = groups[i]
    start, end = span
    last = i + 1 == len(groups)
    if vowels:
        yield 1, 100 * (COST_SOUNDED_FINAL_E * _is_sounded_final_e(word, span, ed_said)
                        + COST_E_AS_BACK_VOWEL * _e_as_back_vowel(word, span, vowels[0])), (span,)
    silent = _silent_cost(word, span, not last) + (COST_SILENT_FIRST if i == 0 else 0)
    yield 0, 100 * silent + int(last), ()
    cut = _hiatus_cut(word, span, vowels[0]) if end - start >= 2 and len(vowels) >= 2 else None
    if cut is not None:
        # a tie goes to the split that keeps the letters of a primary stress whole
        # (re-appear-ance, not reap-pe-ar-ance)
        yield 2, 100 * COST_SPLIT + vowels[1].endswith("1"), ((start, cut), (cut, end))


def _syllabic_l(word, groups, i):
    """The span of the l that says an unstressed vowel before vowel-letter run i
    (lit-tl-est, fid-dl-ing), or None."""
    start = groups[i - 1][1] if i > 0 else 0
    end = groups[i][0] if i < len(groups) else len(word)
    if end - start >= 2 and word[end - 1] == "l" and not is_vowel_letter(word, end - 2):
        return (end - 1, end)
    return None


def _bare_cost(syllabic_l):
    """A vowel without vowel letters is a syllabic consonant: an l after a
    consonant, or late in the word (rhythm)."""
    return 100 * (COST_SYLLABIC_L if syllabic_l else COST_NO_LETTERS)


def align(word, pron):
    """Cheapest monotone alignment of vowel-letter runs with the pronunciation's vowels."""
    groups = vowel_groups(word)
    vowels = [p for p in pron if is_vowel(p)]
    n = len(vowels)
    ed_said = len(pron) >= 2 and pron[-1] == "D" and is_vowel(pron[-2])
    inf = float("inf")
    best = {(0, 0): (0, None)}
    syllabic_ls = [_syllabic_l(word, groups, i) for i in range(len(groups) + 1)]
    for i in range(len(groups) + 1):
        for j in range(n + 1):
            if (i, j) not in best:
                continue
            cost = best[(i, j)][0]
            steps = []
            if i < len(groups):
                steps += [((i + 1, j + used), cost + c, ("group", spans, i))
                          for used, c, spans in _moves(word, groups, i, vowels[j:], ed_said)]
            if j < n:
                syllabic_l = syllabic_ls[i] if vowels[j].endswith("0") else None
                steps.append(((i, j + 1), cost + _bare_cost(syllabic_l) + n - j,
                              ("bare", (syllabic_l,), None)))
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
