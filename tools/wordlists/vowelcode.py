"""The vowel-sound code of a stressed vowel, from its phoneme and its spelling.

CMUdict is American and mixes AA and AO (caught K AA1 T, taught T AO1 T); the
spelled vowel of the stressed syllable decides where the phoneme alone cannot.
"""

from dataclasses import dataclass

from pronounce import VOWELS, base
from spelling import is_vowel_letter

DIRECT = {"EY": "A", "AE": "AT", "AH": "UP", "AW": "OW", "AY": "I",
          "OY": "OY", "OW": "O", "IY": "E"}
# a + r + these keeps the long a of care (vary, various, parent, caring, area)
LONG_A_AFTER_R = ("y", "ent", "ing", "ed", "er")
LONG_A_DIGRAPHS = ("ai", "ea", "ae", "ay")
ER_STEM_SUFFIXES = ("y", "ing", "ed", "er", "est", "al", "ence", "ent")


@dataclass(frozen=True)
class Spelled:
    """The letters around the stressed vowel: before it, its own, after it."""
    before: str
    vowel: str
    after: str

    @classmethod
    def of(cls, word, span):
        if span is None:
            return cls(word, "", "")
        start, end = span
        return cls(word[:start], word[start:end], word[end:])

    def is_vowel_after(self, i):
        """Whether letter i after the vowel is a vowel letter, by the spelling's rule."""
        return is_vowel_letter(self.before + self.vowel + self.after,
                               len(self.before) + len(self.vowel) + i)


def _r_then_vowel(after):
    return after[:1] == ("R",) and len(after) > 1 and after[1] in VOWELS


def _r_closes(after):
    return after[:1] == ("R",) and not _r_then_vowel(after)


def _long_a_before_r(spelled):
    if spelled.vowel in LONG_A_DIGRAPHS:
        return True
    rest = spelled.after[1:] if spelled.after.startswith("r") else None
    if spelled.vowel != "a" or rest is None:
        return False
    return rest.startswith(LONG_A_AFTER_R) or (
        len(rest) > 1 and rest[0] in "ie" and spelled.is_vowel_after(2))


def after_w(spelled):
    """The vowel letters follow a w sound: w, wh or qu."""
    return spelled.before.endswith(("w", "wh", "qu"))


def _w_rule(spelled):
    """a after w or qu sounds as in want, watch, quality; not in walk, war,
    water, nor as aw (squawk)."""
    after = spelled.after
    if not spelled.vowel.startswith("a") or not after_w(spelled):
        return False
    # walk, walls; but swallow and wallet, whose double l is one consonant
    before_l_consonant = (after[:1] == "l" and len(after) > 1 and not spelled.is_vowel_after(1)
                          and not (after[1] == "l" and len(after) > 2 and spelled.is_vowel_after(2)))
    return not (before_l_consonant or after.startswith(("r", "ter", "w")))


def _ou_ght(spelled):
    return spelled.vowel == "ou" and spelled.after.startswith("ght")


def _code_ih(after, spelled):
    if _r_closes(after) or (_r_then_vowel(after) and "e" in spelled.vowel):
        return "E"
    return "IT"


def _code_eh(after, spelled):
    if _r_closes(after):
        return "A"
    if not _r_then_vowel(after):
        return "EH"
    if spelled.vowel == "a" and spelled.after.startswith("rr"):
        return "AT"
    if _long_a_before_r(spelled):
        return "A"
    return "AT" if "a" in spelled.vowel else "EH"


def _code_aa(after, spelled):
    if _ou_ght(spelled):
        return "AH"
    if "o" in spelled.vowel and "a" not in spelled.vowel:
        return "OB"
    if after[:1] == ("R",):
        return "AH"
    return "OB" if _w_rule(spelled) else "AH"


def _code_ao(after, spelled):
    if after[:1] == ("R",):
        return "O"
    if _w_rule(spelled):
        return "OB"
    if "a" in spelled.vowel or _ou_ght(spelled):
        return "AH"
    return "OB"


SPELLING_RULES = {"IH": _code_ih, "EH": _code_eh, "AA": _code_aa, "AO": _code_ao}


def vowel_code(vowel, after, spelled, yod, er_stem):
    """The code for a stressed vowel.

    vowel: the phoneme without digit; after: the phonemes after it;
    spelled: its Spelled letters; yod: a Y sound comes right before it;
    er_stem: the word is an ER-final stem plus a suffix (furry, stirring).
    """
    if vowel in DIRECT:
        return DIRECT[vowel]
    if vowel in SPELLING_RULES:
        return SPELLING_RULES[vowel](after, spelled)
    if vowel == "ER":
        return "UP" if after[:1] and after[0] in VOWELS and not er_stem else "UR"
    if vowel in ("UW", "UH"):
        return "U" if yod else "OO"
    raise ValueError("not a vowel: " + vowel)


def is_short_oo(vowel, after):
    """UH not before R is the short oo of book and put."""
    return vowel == "UH" and after[:1] != ("R",)


def _stems(word):
    for suffix in ER_STEM_SUFFIXES:
        if word.endswith(suffix) and len(word) > len(suffix) + 1:
            stem = word[:-len(suffix)]
            yield stem
            if stem.endswith("rr"):
                yield stem[:-1]


def is_er_stem_word(word, cmudict, lexicon):
    """True when the word is a known word ending in a stressed ER plus a suffix."""
    for stem in _stems(word):
        if stem in lexicon and any(base(p[-1]) == "ER" and p[-1].endswith("1")
                                   for p in cmudict.get(stem, ())):
            return True
    return False
