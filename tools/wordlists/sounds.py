"""The sounds file: every listed word's pronunciations, syllable counts and
commonness rank, and the common words that stand in no list, for the near
rhymes, syllable counts and rhyme schemes that the lists cannot give."""

import re

from entries import distinct_pronunciations
from pronounce import last_stress, rhyme_part, vowel_positions

FILE_NAME = "SOUNDS.TXT"
COMMON_WORDS = 20000
LISTED, COMMON = "L", "C"
WORD = re.compile(r"[a-z]+")   # the file stays ASCII and its words look-up keys

HEADER = (
    "; QUOLVANTESSA sounds of the rhyme lists' words, made with them from the same sources\n"
    "; word<TAB>rank<TAB>L (in a list) or C (common, in none)"
    "<TAB>syllables phonemes<TAB>...\n")


def ranks(frequencies):
    """Each word's place in the frequency list, 1 the most frequent."""
    return {word: place for place, (word, _) in enumerate(frequencies, 1)}


def common_unlisted(frequencies, cmudict, listed, slurs):
    """The words of the COMMON_WORDS most frequent that the dictionary knows, less the listed."""
    known = [w for w, _ in frequencies if w in cmudict and WORD.fullmatch(w)]
    return [w for w in known[:COMMON_WORDS] if w not in listed and w not in slurs]


def sung_forms(pron):
    """The pronunciation, and for fire, hour and power (a final AY or AW + ER0,
    which the lists rhyme as one syllable) also that one-syllable form."""
    part = rhyme_part(pron, last_stress(pron))
    if part is None or part.rhyme_type != 1 or part.after[:1] != ("ER",):
        return [pron]
    at = part.stress + 1
    return [pron, pron[:at] + ["R"] + pron[at + 1:]]


def pronunciation_field(pron):
    return "%d %s" % (len(vowel_positions(pron)), " ".join(pron))


def word_line(word, rank, kind, prons):
    forms = []
    for _, pron in distinct_pronunciations(prons):
        forms += [f for f in sung_forms(pron) if f not in forms]
    fields = [word, str(rank), kind] + [pronunciation_field(p) for p in forms]
    return "\t".join(fields) + "\n"


def sounds_text(listed, frequencies, cmudict, slurs):
    """The file's bytes: a line a word, in byte order of the words."""
    place = ranks(frequencies)
    kinds = {w: LISTED for w in listed}
    kinds.update((w, COMMON) for w in common_unlisted(frequencies, cmudict, listed, slurs))
    lines = [word_line(w, place.get(w, len(place) + 1), kinds[w], cmudict[w])
             for w in sorted(kinds)]
    return (HEADER + "".join(lines)).encode("ascii")


def write_sounds(folder, listed, frequencies, cmudict, slurs):
    (folder / FILE_NAME).write_bytes(sounds_text(listed, frequencies, cmudict, slurs))
