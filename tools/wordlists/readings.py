"""The readings of a word that a listener hears, from CMUdict's
pronunciations: dictionary variants nobody says left out, and the secondary
stresses CMUdict puts on a weak ending said as weak."""

from pathlib import Path

import pronounce
from pronounce import base, last_stress, rhyme_parts, said_alike, vowel_positions

HERE = Path(__file__).resolve().parent
WRONG_READINGS_FILE = HERE / "wrong-readings.txt"
ADDITIONS_FILE = HERE / "additions.txt"
# The spelling list's level for an added word it lacks: the common words.
ADDED_LEVEL = 35

# Endings read weak even where CMUdict marks a secondary stress on them: pit'ied
# does not rhyme with need, combat'ive not with give.
WEAK_SUFFIXES = (("IY", ("ied", "ieds")), ("IH", ("ive", "ives")))
# A final -o after the stress is weak too (tomor'row with sor'row, not with
# know), except as the second word of a compound (over'flow, rain'bow).
WEAK_FINALS = ((), ("S",), ("Z",))


def parse_wrong_readings(text):
    """{word: CMUdict variant numbers (1 the first) no listener says}, from
    lines "word number ..."; # starts a comment line."""
    wrong = {}
    for line in text.splitlines():
        fields = line.split()
        if fields and not line.startswith("#"):
            wrong.setdefault(fields[0], set()).update(int(n) for n in fields[1:])
    return wrong


def load_wrong_readings(path=WRONG_READINGS_FILE):
    return parse_wrong_readings(Path(path).read_text("ascii"))


def parse_additions(text):
    """{word: [pronunciations]} from lines "word PHONEMES"; # starts a comment line."""
    added = {}
    for line in text.splitlines():
        fields = line.split()
        if fields and not line.startswith("#"):
            added.setdefault(fields[0], []).append(fields[1:])
    return added


def load_additions(path=ADDITIONS_FILE):
    return parse_additions(Path(path).read_text("ascii"))


def with_additions(cmudict, levels, added):
    """The dictionary and the spelling list's levels with the added readings
    and words (smite, flyer, briar; anybody with the vowel of body)."""
    cmudict, levels = dict(cmudict), dict(levels)
    for word, prons in added.items():
        own = cmudict.get(word, [])
        cmudict[word] = own + [p for p in prons if p not in own]
        levels.setdefault(word, ADDED_LEVEL)
    return cmudict, levels


def _demoted(pron, i):
    return pron[:i] + [base(pron[i]) + "0"] + pron[i + 1:]


def weak_suffix_stress(word, pron):
    """The index of a secondary stress on a weak suffix in the last syllable,
    or None."""
    last = vowel_positions(pron)[-1:]
    if not last or not pron[last[0]].endswith("2"):
        return None
    vowel = base(pron[last[0]])
    for suffix_vowel, spellings in WEAK_SUFFIXES:
        if vowel == suffix_vowel and word.endswith(spellings):
            return last[0]
    return None


def weak_final_o(word, pron, cmudict, words):
    """The index of a secondary OW that ends the word (or its plural) after
    the primary stress, other than in a compound of two words, or None."""
    positions = vowel_positions(pron)
    if len(positions) < 2 or pron[positions[-1]] != "OW2":
        return None
    i = positions[-1]
    if tuple(pron[i + 1:]) not in WEAK_FINALS or "1" not in "".join(pron[:i]):
        return None
    return None if _is_compound(word, pron, cmudict, words) else i


def _is_compound(word, pron, cmudict, words):
    """Whether the word is two known words whose second says the pronunciation's
    last syllable (rain'bow; not shad'ow, whose "ow" says another vowel)."""
    said = [base(p) for p in pron]
    for cut in range(2, len(word) - 1):
        first, second = word[:cut], word[cut:]
        if first in words and second in words and any(
                len(vowel_positions(p)) == 1 and said[-len(p):] == [base(x) for x in p]
                for p in cmudict.get(second, ())):
            return True
    return False


# Vowels a listener takes as one in a compound's second word (caught and cot;
# room with either oo), and the weak vowels whose secondaries other rules read.
HEARD_ALIKE = ({"AA", "AO"}, {"UH", "UW"})
WEAK_VOWELS = frozenset(("AH", "IH", "IY", "ER"))
# Letters of each word of a compound: pro'ton is not pro + ton.
MIN_FIRST, MIN_SECOND = 4, 3


def _vowels_differ(said, own):
    a, b = base(said), base(own)
    return a != b and a not in WEAK_VOWELS and not any({a, b} <= s for s in HEARD_ALIKE)


def _second_word_vowel(pron, first_prons, second_prons):
    """(index, vowel) where pron is a first word said as it is alone followed
    by a one-syllable second word whose secondary vowel alone differs from
    the second word's own; None otherwise."""
    said = [base(p) for p in pron]
    if any(said[len(pron) - len(s):] == [base(p) for p in s] for s in second_prons):
        return None                   # said as one of the second word's readings (rain'bow)
    for first in first_prons:
        n = len(first)
        if said[:n] != [base(p) for p in first]:
            continue
        for second in second_prons:
            if len(second) != len(pron) - n or len(vowel_positions(second)) != 1:
                continue
            diffs = [i for i in range(len(second)) if said[n + i] != base(second[i])]
            if (len(diffs) == 1 and pron[n + diffs[0]].endswith("2")
                    and _vowels_differ(pron[n + diffs[0]], second[diffs[0]])):
                return n + diffs[0], base(second[diffs[0]]) + "2"
    return None


def compound_vowel(word, pron, cmudict, words):
    """worm'hole, thun'der-bolt: a compound of two known words, said as they
    are alone but for the vowel of its second word, which CMUdict gives
    another vowel than that word has (AO for hole): the second word's vowel,
    as (index, vowel), or None."""
    for cut in range(MIN_FIRST, len(word) - MIN_SECOND + 1):
        first, second = word[:cut], word[cut:]
        if first in words and second in words:
            found = _second_word_vowel(pron, cmudict.get(first, ()), cmudict.get(second, ()))
            if found:
                return found
    return None


PLURAL_ENDINGS = (["Z"], ["S"])
# The vowels an unstressed syllable says; an unstressed EY or AE in a singular
# (impersonator, rectangle) is a full vowel CMUdict left unmarked.
UNSTRESSED_VOWELS = frozenset(("AH", "IH", "UW"))


def _plural_of(pron, singular):
    said = [base(p) for p in pron]
    n = len(singular)
    return said[:n] == [base(p) for p in singular] and said[n:] in PLURAL_ENDINGS


def plural_secondary(word, pron, cmudict):
    """The index of a secondary stress that a plural has inside the word, after
    its primary, where its singular says that vowel as an unstressed syllable
    does (ref'u-gees stressed on its u, ref'u-gee not): the plural is read as
    the singular.
    None when there is none; a last vowel's stress stays (val'i-dates)."""
    positions = vowel_positions(pron)
    primary = next((i for i in positions if pron[i].endswith("1")), None)
    if primary is None or not word.endswith("s"):
        return None
    for singular in cmudict.get(word[:-1], ()):
        if _plural_of(pron, singular):
            inner = [i for i in positions[:-1] if i > primary and pron[i].endswith("2")
                     and singular[i].endswith("0") and base(singular[i]) in UNSTRESSED_VOWELS]
            if inner:
                return inner[0]
    return None


def reduced_secondary(pron, earlier):
    """The index of a secondary stress where the pronunciation differs from an
    earlier one only in that vowel (week'end said with IH): the weak reading
    of the same syllable. None when there is none."""
    for other in earlier:
        if len(other) != len(pron):
            continue
        diffs = [i for i, (a, b) in enumerate(zip(pron, other)) if a != b]
        if len(diffs) == 1 and pron[diffs[0]].endswith("2") and other[diffs[0]].endswith("2"):
            return diffs[0]
    return None


def heard(word, prons, cmudict, words, wrong=frozenset()):
    """The pronunciations a listener hears, in CMUdict's order; cmudict and
    words (the known words) tell compounds, wrong holds the variant numbers of
    the word to leave out. None when every one is listed."""
    out = []
    for number, pron in enumerate(prons, 1):
        if number in wrong:
            continue
        fixed = compound_vowel(word, pron, cmudict, words)
        if fixed:
            pron = pron[:fixed[0]] + [fixed[1]] + pron[fixed[0] + 1:]
        for weak in (weak_suffix_stress(word, pron), weak_final_o(word, pron, cmudict, words),
                     reduced_secondary(pron, prons[:number - 1]),
                     plural_secondary(word, pron, cmudict)):
            if weak is not None:
                pron = _demoted(pron, weak)
        out.append(pron)
    return out


def _with_stresses_of(pron, start, part):
    """pron, whose phonemes from start on say part, with part's stress digits
    there; its primary a secondary where pron has a primary before it."""
    demote = any(p.endswith("1") for p in pron[:start])
    said = [base(p) + ("2" if demote and e.endswith("1") else e[-1]) if pronounce.is_vowel(p)
            else p for p, e in zip(pron[start:], part)]
    return pron[:start] + said + pron[start + len(part):]


# Endings after which a word is said as its stem (dedicat'ed as dedicate).
INFLECTIONS = ("s", "es", "d", "ed", "ing")


def _known_parts(word, words):
    """(known word, whether it ends the word): the words the word ends in, the
    longest first, then its stem before an inflection, with or without an e."""
    for cut in range(1, len(word) - MIN_SECOND + 1):
        if word[cut:] in words:
            yield word[cut:], True
    for ending in INFLECTIONS:
        stem = word[:-len(ending)]
        if word.endswith(ending) and len(stem) >= MIN_SECOND:
            for known in (stem, stem + "e"):
                if known in words:
                    yield known, False


def known_word_reading(word, prons, readings, words):
    """(index, pronunciation) for a word that no rhyme type holds (more than two
    vowels after its stress): the first of its readings that ends in a known
    word, or is its stem before an inflection, said as that word is alone,
    given that word's stresses, where the vowel that word rhymes on is full
    in it (dis'lo-cat-ed with located, ded'i-cat-ed with dedicate; not
    cap'i-tal-ist with list). None when there is none."""
    for known, at_end in _known_parts(word, words):
        for part in readings.get(known, ()):
            stress = last_stress(part)
            if stress is None or not rhyme_parts(part):
                continue
            for i, pron in enumerate(prons):
                start = len(pron) - len(part) if at_end else 0
                if (len(pron) > len(part) and said_alike(pron[start:start + len(part)], part)
                        and base(pron[start + stress]) not in pronounce.WEAK_VOWELS):
                    fixed = _with_stresses_of(pron, start, part)
                    if rhyme_parts(fixed):
                        return i, fixed
    return None


def _held_by_no_rhyme_type(prons):
    return not any(rhyme_parts(p) for p in prons)


def heard_dictionary(cmudict, words, wrong):
    """The dictionary with every word's pronunciations as heard, without the
    words none of whose readings is heard; words are the known words a
    compound is made of."""
    readings = {w: heard(w, prons, cmudict, words, wrong.get(w, ())) for w, prons in cmudict.items()}
    for word in sorted(words):
        prons = readings.get(word)
        if prons and _held_by_no_rhyme_type(prons):
            found = known_word_reading(word, prons, readings, words)
            if found:
                readings[word] = prons[:found[0]] + [found[1]] + prons[found[0] + 1:]
    return {w: prons for w, prons in readings.items() if prons}
