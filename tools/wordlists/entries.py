"""Rhyme entries: one for each usable pronunciation of each chosen word."""

from collections import Counter
from dataclasses import dataclass, replace

from marks import fixed_boundaries, mark_word
from pronounce import (VOWELS, WEAK_VOWELS, base, last_stress, rhyme_parts, rhyme_tail, said_syllables,
                       tail_from, vowel_positions, weak_alike)
from spelling import Alignment, align, vowel_groups
from vowelcode import Spelled, after_w, is_er_stem_word, is_short_oo, vowel_code

SHORT_VOWEL_CODES = frozenset(("AT", "EH", "IT", "UP", "OB"))
# /ju:/ rhymes with /u:/: the U groups are written into the OO files as well.
ALSO_WRITTEN_AS = {"U": "OO"}
# The vowels whose code the spelling decides, so that one rhyme spelled alike
# can fall into two files (hawk, squawk; hurry, furry).
SPELLED_VOWELS = frozenset(("IH", "EH", "AA", "AO", "ER"))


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
    vowel: str = ""              # the stressed phoneme
    ending: str = ""             # the stressed vowel's letters and those after them
    after_w: bool = False        # the vowel letters follow a w sound (want, was)
    at_primary: bool = True      # the rhyme starts at the word's primary stress

    @property
    def rhyme_key(self):
        """Entries with the same key go into one file."""
        return ((self.tail, self.ending, self.after_w)
                if self.vowel in SPELLED_VOWELS and self.ending else None)

    @property
    def group_key(self):
        return (self.short_oo, self.cluster)

    @property
    def block_key(self):
        """Entries that sound the same from the stressed vowel on share a line:
        the weak vowels after it alike (hap'pi-ness, unhap'pi-ness)."""
        return (self.short_oo, self.cluster, weak_alike(self.remainder))


def make_entry(word, count, variant, pron, part, needs_partner, cmudict, lexicon, counts,
               code=None):
    """The entry of one pronunciation rhyming at the stress of part, with the
    code its letters give or the one given; counts are the chosen words'."""
    alignment = _alignment(word, pron, cmudict.get(word, ())[:variant])
    stressed = vowel_positions(pron).index(part.stress)
    spelled = Spelled.of(word, alignment.vowel_spans[stressed])
    yod = part.stress > 0 and pron[part.stress - 1] == "Y"
    er_stem = part.vowel == "ER" and is_er_stem_word(word, cmudict, lexicon)
    code = code or vowel_code(part.vowel, part.after, spelled, yod, er_stem)
    cluster = part.cluster
    if part.vowel == "ER" and code == "UP":
        cluster = ("R",) + cluster   # hur'ry: the R opens the next syllable
    short = is_short_oo(part.vowel, part.after)
    short_vowel = code in SHORT_VOWEL_CODES or short
    shown = (word if part.rhyme_type == 1 else
             mark_word(word, alignment, stressed, part.rhyme_type, short_vowel, lexicon,
                       fixed_boundaries(word, pron, alignment, cmudict, lexicon, counts)))
    return Entry(word, count, variant, code, part.rhyme_type, short, cluster,
                 part.remainder, tail_from(pron, part.stress), said_syllables(pron, part), shown,
                 needs_partner, part.vowel, spelled.vowel + spelled.after if spelled.vowel else "",
                 after_w(spelled), pron[part.stress].endswith("1"))


def _alignment(word, pron, earlier):
    """The letters aligned with the vowels; for a casual form kept as a word's
    reading (nat'ural-ly, polit'i-cally), those of the fuller form it is said
    from, with the letters of the vowels it drops silent, where they are runs
    of their own (not the a of vir'tual-ly)."""
    tail = rhyme_tail(pron)
    fuller = next((p for p in earlier if tail is not None and rhyme_tail(p) is not None
                   and is_reduced(tail, rhyme_tail(p))), None)
    if fuller is None:
        return align(word, pron)
    full = align(word, fuller)
    kept = _kept_vowels(pron, fuller)
    if kept is None:
        return align(word, pron)
    dropped = tuple(span for k, span in enumerate(full.vowel_spans) if k not in kept)
    if any(span not in vowel_groups(word) for span in dropped):
        return align(word, pron)
    return Alignment(tuple(full.vowel_spans[k] for k in sorted(kept)),
                     tuple(sorted(full.silent_spans + dropped)), dropped)


def _kept_vowels(pron, fuller):
    """The indices among the fuller form's vowels of those the casual form
    says, walking both phoneme by phoneme (fran'tical-ly drops the a of -cal,
    not the i); None when the casual form says a phoneme the fuller lacks."""
    kept, k, j = set(), 0, 0
    for phoneme in (base(p) for p in fuller):
        said = base(pron[j]) if j < len(pron) else None
        if phoneme == said or (phoneme, said) == ("ER", "R"):
            if phoneme == said and phoneme in VOWELS:
                kept.add(k)
            j += 1
        elif phoneme not in VOWELS:
            return None
        k += phoneme in VOWELS
    return kept if j == len(pron) else None


def is_reduced(tail, fuller):
    """A casual form of a fuller tail: one phoneme dropped (las' for last,
    han's for hands), a final NG said as N (goin'), or ER said as R (ev'ry).
    A weak vowel dropped before a final L is a reading of its own: cruel,
    fuel and jewel said in one syllable rhyme with cool."""
    if len(tail) == len(fuller) - 1:
        return any(fuller[:i] + fuller[i + 1:] == tail for i in range(len(fuller))
                   if not _is_syllable_before_l(fuller, i))
    if len(tail) != len(fuller) or tail == fuller:
        return False
    diffs = [i for i in range(len(tail)) if tail[i] != fuller[i]]
    i = diffs[0]
    return len(diffs) == 1 and (
        (i == len(tail) - 1 and (fuller[i], tail[i]) == ("NG", "N"))
        or (fuller[i], tail[i]) == ("ER", "R"))


def distinct_pronunciations(prons):
    """The pronunciations that are not casual forms of an earlier one. Where
    no rhyme type holds the fuller form (more than two vowels after its
    stress), the first casual form that one holds is the reading kept:
    per'son-al-ly said pers'nal-ly, nat'ur-al-ly said nat'ral-ly."""
    kept, held = [], False
    for variant, pron in enumerate(prons):
        tail = rhyme_tail(pron)
        fuller = [p for p in prons[:variant] if rhyme_tail(p) is not None
                  and is_reduced(tail, rhyme_tail(p))] if tail is not None else []
        if not fuller or (not held and not any(rhyme_parts(p) for p in fuller)
                          and rhyme_parts(pron)):
            kept.append((variant, pron))
            held = held or bool(rhyme_parts(pron))
    return kept


def _is_syllable_before_l(tail, i):
    return tail[i] in WEAK_VOWELS and tail[i + 1:] == ("L",)


@dataclass(frozen=True)
class Move:
    """Entries with one rhyme key that their letters would put in other files."""
    key: tuple          # the Entry.rhyme_key
    code: str           # the file's code they all take: that of most of their frequency
    moved: tuple        # (word, the code it moved from)


def code_moves(entries):
    """The Moves that put each rhyme key into one file."""
    by_key = {}
    for e in entries:
        if e.rhyme_key:
            by_key.setdefault(e.rhyme_key, []).append(e)
    moves = []
    for key, members in sorted(by_key.items()):
        weight = Counter()
        for e in members:
            weight[e.code] += e.count
        if len(weight) > 1:
            code = min(weight, key=lambda c: (-weight[c], c))
            moved = tuple(sorted({(e.word, e.code) for e in members if e.code != code}))
            moves.append(Move(key, code, moved))
    return moves


def _entry_arguments(words, cmudict, lexicon, all_variants):
    counts = dict(words)
    for word, count in words:
        prons = distinct_pronunciations(cmudict[word]) if all_variants else [(0, cmudict[word][0])]
        for variant, pron in prons:
            for part, needs in rhyme_parts(pron):
                yield word, count, variant, pron, part, needs, cmudict, lexicon, counts


def _reading(pron):
    """The rhyming part of a pronunciation as a reader hears it: the weak
    vowels after the stress alike (rabbit with AH or IH)."""
    tail = tail_from(pron, last_stress(pron))
    return tail[:1] + tuple("weak" if p in VOWELS else p for p in tail[1:])


def read_two_ways(words, cmudict):
    """The words whose stressed pronunciations rhyme differently (close,
    excuse, read; not that, whose other reading is unstressed)."""
    return frozenset(w for w in words if len({
        _reading(p) for _, p in distinct_pronunciations(cmudict[w])
        if last_stress(p) is not None}) > 1)


def make_entries(words, cmudict, lexicon, all_variants=True):
    """Entries for (word, count) pairs, in the order given, each rhyme key in
    one file; and the Moves that did that."""
    made = [(args, make_entry(*args))
            for args in _entry_arguments(words, cmudict, lexicon, all_variants)]
    moves = code_moves([e for _, e in made])
    moved_keys = {m.key: m.code for m in moves}
    entries = []
    for args, e in made:
        code = moved_keys.get(e.rhyme_key)
        entries.append(make_entry(*args, code=code) if code and code != e.code else e)
    return entries, moves


def pronunciation_entries(word, count, variant, pron, cmudict, lexicon, counts=None):
    """The entries of one pronunciation, the one of its last stress first."""
    return [make_entry(word, count, variant, pron, part, needs, cmudict, lexicon, counts or {})
            for part, needs in rhyme_parts(pron)]


def keep_partnered(entries):
    """The entries of one file without those that need a partner and have
    none: no other word in their block."""
    words = {}
    for e in entries:
        words.setdefault(e.block_key, set()).add(e.word)
    return [e for e in entries if not e.needs_partner or len(words[e.block_key]) > 1]


def written_with_capitals(entry, written):
    """The entry shown with the capitals of the word as written ({word: as
    written}), its marks kept: May, Decem'ber."""
    form = written.get(entry.word)
    if form is None:
        return entry
    letters = iter(form)
    shown = "".join(next(letters) if c.isalpha() else c for c in entry.shown)
    return replace(entry, shown=shown)


def file_codes(entry):
    """The vowel-sound codes of the files an entry is written into."""
    also = ALSO_WRITTEN_AS.get(entry.code)
    return (entry.code, also) if also else (entry.code,)
