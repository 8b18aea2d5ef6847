"""The readings of a word that a listener hears, from CMUdict's
pronunciations: dictionary variants nobody says left out, and the secondary
stresses CMUdict puts on a weak ending said as weak."""

from pathlib import Path

from pronounce import base, vowel_positions

HERE = Path(__file__).resolve().parent
WRONG_READINGS_FILE = HERE / "wrong-readings.txt"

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
        for weak in (weak_suffix_stress(word, pron), weak_final_o(word, pron, cmudict, words),
                     reduced_secondary(pron, prons[:number - 1])):
            if weak is not None:
                pron = _demoted(pron, weak)
        out.append(pron)
    return out


def heard_dictionary(cmudict, words, wrong):
    """The dictionary with every word's pronunciations as heard, without the
    words none of whose readings is heard; words are the known words a
    compound is made of."""
    readings = {w: heard(w, prons, cmudict, words, wrong.get(w, ())) for w, prons in cmudict.items()}
    return {w: prons for w, prons in readings.items() if prons}
