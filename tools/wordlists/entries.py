"""Rhyme entries: one for each usable pronunciation of each chosen word."""

from dataclasses import dataclass

from marks import mark_word
from pronounce import rhyme_parts, rhyme_tail, tail_from, vowel_positions
from spelling import align
from vowelcode import Spelled, is_er_stem_word, is_short_oo, vowel_code

SHORT_VOWEL_CODES = frozenset(("AT", "EH", "IT", "UP", "OB"))
# /ju:/ rhymes with /u:/: the U groups are written into the OO files as well.
ALSO_WRITTEN_AS = {"U": "OO"}


@dataclass(frozen=True)
class Entry:
    word: str
    count: int
    variant: int        # which CMUdict pronunciation, 0 for the first
    code: str           # vowel-sound code of the file
    rhyme_type: int
    short_oo: bool
    cluster: tuple      # consonants naming the group
    remainder: tuple    # later syllables: one line per remainder
    tail: tuple         # phonemes from the stress on, for the perfect-rhyme figures
    syllables: int
    shown: str          # the word as written, with its syllable marks
    needs_partner: bool = False  # an earlier stress than the last: kept only with a partner

    @property
    def group_key(self):
        return (self.short_oo, self.cluster)

    @property
    def block_key(self):
        return (self.short_oo, self.cluster, self.remainder)


def make_entry(word, count, variant, pron, part, needs_partner, cmudict, lexicon):
    """The entry of one pronunciation rhyming at the stress of part."""
    alignment = align(word, pron)
    stressed = vowel_positions(pron).index(part.stress)
    spelled = Spelled.of(word, alignment.vowel_spans[stressed])
    yod = part.stress > 0 and pron[part.stress - 1] == "Y"
    er_stem = part.vowel == "ER" and is_er_stem_word(word, cmudict, lexicon)
    code = vowel_code(part.vowel, part.after, spelled, yod, er_stem)
    cluster = part.cluster
    if part.vowel == "ER" and code == "UP":
        cluster = ("R",) + cluster   # hur'ry: the R opens the next syllable
    short = is_short_oo(part.vowel, part.after)
    short_vowel = code in SHORT_VOWEL_CODES or short
    shown = (word if part.rhyme_type == 1 else
             mark_word(word, alignment, stressed, part.rhyme_type, short_vowel, lexicon))
    return Entry(word, count, variant, code, part.rhyme_type, short, cluster,
                 part.remainder, tail_from(pron, part.stress), len(vowel_positions(pron)), shown,
                 needs_partner)


def is_reduced(tail, fuller):
    """A casual form of a fuller tail: one phoneme dropped (las' for last,
    han's for hands), a final NG said as N (goin'), or ER said as R (ev'ry)."""
    if len(tail) == len(fuller) - 1:
        return any(fuller[:i] + fuller[i + 1:] == tail for i in range(len(fuller)))
    if len(tail) != len(fuller) or tail == fuller:
        return False
    diffs = [i for i in range(len(tail)) if tail[i] != fuller[i]]
    i = diffs[0]
    return len(diffs) == 1 and (
        (i == len(tail) - 1 and (fuller[i], tail[i]) == ("NG", "N"))
        or (fuller[i], tail[i]) == ("ER", "R"))


def distinct_pronunciations(prons):
    """The pronunciations that are not casual forms of an earlier one."""
    kept = []
    for variant, pron in enumerate(prons):
        tail = rhyme_tail(pron)
        if tail is None or not any(is_reduced(tail, rhyme_tail(p)) for p in prons[:variant]
                                   if rhyme_tail(p) is not None):
            kept.append((variant, pron))
    return kept


def make_entries(words, cmudict, lexicon, all_variants=True):
    """Entries for (word, count) pairs, in the order given."""
    entries = []
    for word, count in words:
        prons = distinct_pronunciations(cmudict[word]) if all_variants else [(0, cmudict[word][0])]
        for variant, pron in prons:
            entries += pronunciation_entries(word, count, variant, pron, cmudict, lexicon)
    return entries


def pronunciation_entries(word, count, variant, pron, cmudict, lexicon):
    """The entries of one pronunciation, the one of its last stress first."""
    return [make_entry(word, count, variant, pron, part, needs, cmudict, lexicon)
            for part, needs in rhyme_parts(pron)]


def keep_partnered(entries):
    """The entries of one file without those that need a partner and have
    none: no other word in their block."""
    words = {}
    for e in entries:
        words.setdefault(e.block_key, set()).add(e.word)
    return [e for e in entries if not e.needs_partner or len(words[e.block_key]) > 1]


def file_codes(entry):
    """The vowel-sound codes of the files an entry is written into."""
    also = ALSO_WRITTEN_AS.get(entry.code)
    return (entry.code, also) if also else (entry.code,)
