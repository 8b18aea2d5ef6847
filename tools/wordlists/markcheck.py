#!/usr/bin/env python3
"""A check of the syllable marks as shown, that flags the marks that look
wrong from the letters alone; it prints what it finds in a folder of files.

    python3 tools/wordlists/markcheck.py --sources scratch/wordlist-sources data
"""

import argparse
import re
import sys
from collections import Counter
from pathlib import Path

import sources
from examples import COMMON_LEVEL
from marks import SECOND_MARK, THIRD_MARK
from pronounce import base
from spelling import STEM_E_SUFFIXES, is_vowel_letter

FLAGGED_ENDINGS = ("ous", "less", "ness")   # a mark inside them is flagged
MIN_PART = 3          # letters of each word of a compound, both common words
_MARKS = re.compile("[%s%s]" % (SECOND_MARK, THIRD_MARK))


def _consonants_e(segment):
    return (len(segment) > 1 and segment.endswith("e")
            and not any(is_vowel_letter(segment, i) for i in range(len(segment) - 1)))


def _mark_positions(shown):
    positions, letters = [], 0
    for ch in shown:
        if ch in (SECOND_MARK, THIRD_MARK):
            positions.append(letters)
        else:
            letters += 1
    return positions


def _near_miss(positions, p):
    return p not in positions and any(abs(q - p) <= 2 for q in positions)


def _sounds(word, cmudict):
    return {tuple(base(p) for p in pron) for pron in cmudict.get(word, ())}


def _said_as_two(pron, first, second):
    """The word said as its two words, its primary stress in the first."""
    said = tuple(base(p) for p in pron)
    return any(said == a + b and any(p.endswith("1") for p in pron[:len(a)])
               for a in first for b in second)


def compound_splits(word, lexicon, cmudict):
    """Where a word is two words said as they are alone, stressed on the first
    (week-end, book-store; not just-ice, super-hero)."""
    return [p for p in range(MIN_PART, len(word) - MIN_PART + 1)
            if word[:p] in lexicon and word[p:] in lexicon
            and any(_said_as_two(pron, _sounds(word[:p], cmudict), _sounds(word[p:], cmudict))
                    for pron in cmudict.get(word, ()))]


def _rhyme_start(word, positions):
    """Where the stressed vowel letters before the first mark begin."""
    i = positions[0] if positions else len(word)
    while i > 0 and not is_vowel_letter(word, i - 1):
        i -= 1
    while i > 0 and is_vowel_letter(word, i - 1):
        i -= 1
    return i


def _before_ing(word, positions):
    """mark'ing, paint'ing: the mark before an -ing is right whatever words the
    letters hold (mar-king, pain-ting)."""
    return any(word[q:] in ("ing", "ings") for q in positions)


def flags(shown, rhyme_type, lexicon, cmudict):
    """The kinds of doubtful mark in one shown word."""
    word = _MARKS.sub("", shown)
    segments = _MARKS.split(shown)
    positions = _mark_positions(shown)
    found = []
    last = segments[-1]
    if len(segments) > 1 and _consonants_e(last) and not last.endswith(("le", "re")):
        found.append("final e")
    if any(_consonants_e(a) and b.startswith(STEM_E_SUFFIXES)
           for a, b in zip(segments, segments[1:])):
        found.append("e before a suffix")
    if any(a.endswith("qu") for a in segments[:-1]):
        found.append("after qu")
    if len(positions) != rhyme_type - 1:
        found.append("mark count")
    splits = [p for p in compound_splits(word, lexicon, cmudict)
              if p > _rhyme_start(word, positions)]   # a join inside the rhyme
    if splits and not set(splits) & set(positions) and not _before_ing(word, positions) and any(
            _near_miss(positions, p) for p in splits):
        found.append("compound")
    if any(_near_miss(positions, p) for p in range(1, len(word))
           if word[:p].endswith(FLAGGED_ENDINGS)):
        found.append("-ous -less -ness")
    return found


def shown_words(text):
    """The words of a file's word lines, a continuing row's leading blank left out."""
    for line in text.splitlines():
        if line and not line.startswith("-"):
            yield from (w for w in line.strip().rstrip(",").split(", ") if w)


def common_words(levels):
    """The words of SCOWL's common levels, as the header examples count them."""
    return {w for w, level in levels.items() if level <= COMMON_LEVEL}


def read_folder(folder):
    """(rhyme type, text) of each .2 and .3 file of a folder."""
    return [(int(path.suffix[1:]), path.read_text("ascii"))
            for path in sorted(Path(folder).glob("*.[23]"))]


def check_texts(texts, lexicon, cmudict):
    """(marked words, Counter of flag kinds, flagged words) over (rhyme type,
    text) pairs of double and triple files."""
    kinds, flagged, marked = Counter(), [], 0
    for rhyme_type, text in texts:
        for shown in shown_words(text):
            marked += 1
            found = flags(shown, rhyme_type, lexicon, cmudict)
            kinds.update(found)
            if found:
                flagged.append((shown, found))
    return marked, kinds, flagged


def summary(marked, kinds, flagged):
    return "mark check: %d of %d marked words flagged (%s)" % (
        len(flagged), marked, ", ".join("%s %d" % kv for kv in sorted(kinds.items())))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sources", required=True, type=Path)
    parser.add_argument("--list", action="store_true", help="print every flagged word")
    parser.add_argument("folder", type=Path)
    args = parser.parse_args(argv)
    marked, kinds, flagged = check_texts(read_folder(args.folder),
                                         common_words(sources.load_scowl(args.sources)),
                                         sources.load_cmudict(args.sources))
    if args.list:
        for shown, found in flagged:
            print(shown, ", ".join(found))
    print(summary(marked, kinds, flagged))
    return 0


if __name__ == "__main__":
    sys.exit(main())
