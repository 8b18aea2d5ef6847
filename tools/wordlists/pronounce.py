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


# Vowels on which the dictionary marks secondary stresses that no reader
# rhymes on: finals (company, catcher), before a vowel (idiot, liberal), before
# a plural ending (companies, amateurs) and -ism (racism).
WEAK_SECONDARY_VOWELS = frozenset(("IY", "ER", "IH"))
PLURAL_ENDINGS = (("S",), ("Z",))


def is_weak_secondary(pron, i):
    if not pron[i].endswith("2") or base(pron[i]) not in WEAK_SECONDARY_VOWELS:
        return False
    after = tuple(base(p) for p in pron[i + 1:])
    return (not after or after[0] in VOWELS or after in PLURAL_ENDINGS
            or (after[0] == "Z" and "M" in after[1:3]))


# After the stress these say one weak vowel, whichever CMUdict writes.
WEAK_VOWELS = frozenset(("AH", "IH"))


def weak_alike(phonemes):
    """Phonemes (no digits) of syllables after the stress, with their weak
    vowels written alike: hap'pi-ness and unhap'pi-ness sound the same."""
    return tuple("weak" if p in WEAK_VOWELS else p for p in phonemes)


def _phonemes_alike(a, b):
    return base(a) == base(b) or (a.endswith("0") and b.endswith("0")
                                  and {base(a), base(b)} <= WEAK_VOWELS)


def said_alike(phonemes, others):
    """Two runs of phonemes said alike, stress aside; the weak vowels AH and
    IH unstressed are one (the medic of medicate)."""
    return len(phonemes) == len(others) and all(map(_phonemes_alike, phonemes, others))


def heard_tail(tail):
    """A tail from the stressed vowel on as an ear compares it."""
    return tail[:1] + weak_alike(tail[1:]) if tail else tail


def last_primary_stress(pron):
    """Index of the last vowel with primary stress, or None."""
    stressed = [i for i, p in enumerate(pron) if p.endswith("1")]
    return stressed[-1] if stressed else None


def last_stress(pron):
    """Index of the last stressed vowel, primary or secondary, leaving out weak
    secondaries; None when there is none (the, a)."""
    stressed = [i for i, p in enumerate(pron)
                if p.endswith(("1", "2")) and not is_weak_secondary(pron, i)]
    return stressed[-1] if stressed else None


def tail_from(pron, stress):
    return tuple(base(p) for p in pron[stress:]) if stress is not None else None


def rhyme_tail(pron):
    """The phonemes from the last primary stress on, without stress digits:
    two pronunciations rhyme perfectly when their tails are equal."""
    return tail_from(pron, last_primary_stress(pron))


def rhyme_tails(pron):
    """The tails a pronunciation rhymes on: from its last primary stress and
    from its last stressed syllable (celebrate rhymes with both elaborate and wait)."""
    return {heard_tail(t) for t in (rhyme_tail(pron), tail_from(pron, last_stress(pron))) if t}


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


def said_syllables(pron, part):
    """The syllables of a pronunciation as said where it rhymes: fire's final
    ER joins the vowel before it (fire with squire)."""
    vowels = len(vowel_positions(pron))
    return vowels - 1 if _r_colour_ending(part.vowel, part.after) else vowels


def rhyme_part(pron, stress):
    """Split a pronunciation at the stressed vowel with index stress, or None
    when there is none or more than two vowels follow it."""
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


def rhyme_parts(pron):
    """(part, needs_partner) for each stress a pronunciation rhymes on: its last
    stressed syllable, and its last primary stress where that comes earlier
    (midnight rhymes on -night, and on -idnight only if another word does)."""
    last, primary = last_stress(pron), last_primary_stress(pron)
    parts = [(rhyme_part(pron, last), False)]
    if primary is not None and primary != last:
        parts.append((rhyme_part(pron, primary), True))
    return [(part, needs) for part, needs in parts if part is not None]
