"""CMUdict phoneme helpers: stress, the rhyming part of a pronunciation."""

from dataclasses import dataclass

VOWELS = frozenset("AA AE AH AO AW AY EH ER EY IH IY OW OY UH UW".split())
MAX_SYLLABLES_AFTER_STRESS = 2


def base(phoneme):
    """The phoneme without its stress digit."""
    return phoneme.rstrip("012")


def is_vowel(phoneme):
    return base(phoneme) in VOWELS


def vowel_positions(pron):
    return [i for i, p in enumerate(pron) if is_vowel(p)]


def last_primary_stress(pron):
    """Index of the last vowel with primary stress, or None."""
    stressed = [i for i, p in enumerate(pron) if p.endswith("1")]
    return stressed[-1] if stressed else None


def rhyme_tail(pron):
    """The phonemes from the last primary stress on, without stress digits:
    two pronunciations rhyme perfectly when their tails are equal."""
    stress = last_primary_stress(pron)
    if stress is None:
        return None
    return tuple(base(p) for p in pron[stress:])


@dataclass(frozen=True)
class RhymePart:
    rhyme_type: int          # 1 single, 2 double, 3 triple
    vowel: str               # stressed vowel, no digit
    stress: int              # its index in the pronunciation
    after: tuple             # phonemes after it, no digits
    cluster: tuple           # consonants that close the stressed syllable's group
    remainder: tuple         # the later syllables (types 2 and 3)


def _r_colour_ending(vowel, after):
    # fire, hour, power: the final ER0 sounds as an R closing one syllable.
    return vowel in ("AY", "AW") and after[:1] == ("ER",) and not any(
        p in VOWELS for p in after[1:])


def rhyme_part(pron):
    """Split a pronunciation at its last primary stress, or None when it has
    none or more than two vowels follow it."""
    stress = last_primary_stress(pron)
    if stress is None:
        return None
    vowel = base(pron[stress])
    after = tuple(base(p) for p in pron[stress + 1:])
    if _r_colour_ending(vowel, after):
        return RhymePart(1, vowel, stress, after, ("R",) + after[1:], ())
    later_vowels = [i for i, p in enumerate(after) if p in VOWELS]
    if len(later_vowels) > MAX_SYLLABLES_AFTER_STRESS:
        return None
    if not later_vowels:
        return RhymePart(1, vowel, stress, after, after, ())
    first = later_vowels[0]
    return RhymePart(1 + len(later_vowels), vowel, stress, after, after[:first], after[first:])
