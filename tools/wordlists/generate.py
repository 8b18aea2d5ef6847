#!/usr/bin/env python3
"""Write the 45 rhyme files from CMUdict, SUBTLEX frequencies and SCOWL.

    python3 tools/wordlists/generate.py --sources scratch/wordlist-sources --out data
"""

import argparse
import sys
from dataclasses import dataclass
from pathlib import Path

import markcheck
import readings
import sources
import stoplist
from checks import file_problems, unreachable_headers
from entries import (file_codes, keep_partnered, make_entries, read_two_ways,
                     written_with_capitals)
from examples import ExampleRule
from figures import (Score, lone_word_counts, score_common_words, score_file,
                     words_by_tail)
from junk import clean_lexicon
from pointers import link_files
from rhymefile import build_file
from selection import Choice, select_words
from sounds import write_sounds

CODES = "A AH AT E EH I IT O OB OO OY OW U UP UR".split()
RHYME_TYPES = (1, 2, 3)
DEFAULT_WORDS = 33000   # over 31,000 of them find a rhyme partner
COMMON_WORDS = 1000     # how many one-syllable words the rhyme figures follow


@dataclass
class Inputs:
    cmudict: dict
    frequencies: list
    levels: dict             # SCOWL word: its lowest level
    slurs: frozenset
    vulgar: frozenset
    lexicon: set             # the words the lists may hold and the marks take as stems
    capitalised: dict        # the curated words written with a capital: {word: as written}

    def choice(self):
        return Choice(self.cmudict, self.lexicon, self.levels, self.slurs, self.capitalised)


def make_inputs(cmudict, frequencies, levels, capitalised, slurs, vulgar, junk,
                wrong_readings=None, written=frozenset(), real_words=frozenset(), added=None):
    """capitalised: the words the frequency list writes with a capital;
    wrong_readings: {word: CMUdict variant numbers to leave out}; written: the
    curated words the lists write with a capital, as written; real_words: the
    words the junk rules would take for junk that are not; added: {word:
    pronunciations} the sources lack."""
    cmudict, levels = readings.with_additions(cmudict, levels, added or {})
    lexicon = clean_lexicon(levels, capitalised, junk, real_words)
    heard = readings.heard_dictionary(cmudict, lexicon, wrong_readings or {})
    return Inputs(heard, frequencies, levels, slurs, vulgar, lexicon,
                  {w.lower(): w for w in written})


def load_inputs(folder):
    return make_inputs(sources.load_cmudict(folder), sources.load_subtlex(folder),
                       sources.load_scowl(folder), sources.load_capitalised(folder),
                       stoplist.load(stoplist.SLURS_FILE), stoplist.load(stoplist.VULGAR_FILE),
                       stoplist.load_plain(stoplist.JUNK_FILE), readings.load_wrong_readings(),
                       stoplist.load_plain(stoplist.CAPITALISED_FILE),
                       stoplist.load_plain(stoplist.REAL_WORDS_FILE),
                       readings.load_additions())


def build_files(inputs, words, common_count, all_variants):
    """All 45 files, in code and type order, and the Moves that put each
    rhyme into one file; common_count is the least count of a common word."""
    examples = ExampleRule(inputs.vulgar, inputs.levels,
                           read_two_ways([w for w, _ in words], inputs.cmudict), common_count)
    entries, moves = make_entries(words, inputs.cmudict, inputs.lexicon, all_variants)
    entries = [written_with_capitals(e, inputs.capitalised) for e in entries]
    by_file = {}
    for entry in entries:
        for code in file_codes(entry):
            by_file.setdefault((code, entry.rhyme_type), []).append(entry)
    files = [build_file(code, t, keep_partnered(by_file.get((code, t), [])), examples)
             for code in CODES for t in RHYME_TYPES]
    link_files(files)
    return files, moves


def shown_words(rhyme_file):
    return {e.word for s in rhyme_file.screens for line in s.lines for e in line.entries}


def _row(name, words, groups, headers, lines, dropped, unreachable, score):
    return "%-7s %7d %6d %7d %6d %7d %11d %9.3f %6.3f" % (
        name, words, groups, headers, lines, dropped, unreachable, score.precision, score.recall)


def report(files, inputs, words):
    """Print the figures of every file and of the whole set."""
    shown = set().union(*(shown_words(f) for f in files))
    index = words_by_tail(shown, inputs.cmudict)
    total = Score()
    print("%-7s %7s %6s %7s %6s %7s %11s %9s %6s" % (
        "file", "words", "groups", "headers", "lines", "dropped", "unreachable",
        "precision", "recall"))
    sums = [0] * 6
    for f in files:
        lines = f.lines()
        figures = [len(shown_words(f)), f.group_count, len(f.screens), len(lines),
                   len(f.dropped), len(unreachable_headers(lines))]
        score = score_file(f, index)
        total.add(score)
        sums = [a + b for a, b in zip(sums, figures)]
        print(_row(f.name, *figures, score))
    print(_row("all", len(shown), *sums[1:], total))
    print("headers without an example: %d" % sum(
        1 for f in files for line in f.lines()
        if line.startswith("-") and " as in " not in line))
    dropped = {e.word for f in files for e in f.dropped} - shown
    print("chosen words: %d (down to a count of %d); shown: %d; not shown: %d, of them "
          "%d only left out to fit; files that needed the fit: %d" % (
              len(words), words[-1][1], len(shown), len(words) - len(shown), len(dropped),
              sum(1 for f in files if f.dropped)))
    report_common_words(files, inputs, [w for w, _ in words])
    report_lone_words(files)
    report_marks(files, inputs)
    return total


def report_moves(moves):
    """The rhymes that their letters spread over files, and where they went."""
    print("one file for one rhyme: %d clusters moved, %d entries" % (
        len(moves), sum(len(m.moved) for m in moves)))
    for m in moves:
        tail, ending, _ = m.key
        print("  %s -%s -> %s: %s" % (" ".join(tail), ending, m.code,
                                      ", ".join("%s (%s)" % w for w in m.moved)))


def report_marks(files, inputs):
    texts = [(f.rhyme_type, f.text().decode("ascii")) for f in files
             if f.rhyme_type > 1]
    print(markcheck.summary(*markcheck.check_texts(
        texts, markcheck.common_words(inputs.levels), inputs.cmudict)))


def report_common_words(files, inputs, word_set):
    score = score_common_words(files, word_set, inputs.cmudict, COMMON_WORDS)
    print("the %d most frequent one-syllable words of the .1 files: %d of their %d rhymes at "
          "the last stressed syllable stand in their group (%.1f %%); %d of their %d "
          "line-mates rhyme with them (%.1f %%)" % (
              score.words, score.rhymes_in_group, score.rhymes, 100 * score.group_recall,
              score.rhyming_mates, score.mates, 100 * score.mate_precision))


def report_lone_words(files):
    for rhyme_type in RHYME_TYPES[1:]:
        sums = [sum(c) for c in zip(*(lone_word_counts(f) for f in files
                                      if f.rhyme_type == rhyme_type))]
        print("type %d: %d of %d word lines hold one word (%.1f %%); %d of %d line blocks "
              "(%.1f %%)" % (rhyme_type, sums[0], sums[1], 100 * sums[0] / sums[1],
                             sums[2], sums[3], 100 * sums[2] / sums[3]))


def write_files(files, out):
    """Write the files, or none of them when any breaks a limit."""
    texts = {f.name: f.text() for f in files}
    problems = ["%s: %s" % (name, p) for name, text in texts.items() for p in file_problems(text)]
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return False
    out.mkdir(parents=True, exist_ok=True)
    for name, text in texts.items():
        (out / name).write_bytes(text)
    return True


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sources", required=True, type=Path,
                        help="the folder the npm packages were installed into (--prefix)")
    parser.add_argument("--out", required=True, type=Path, help="folder for the 45 files")
    parser.add_argument("--words", type=int, default=DEFAULT_WORDS,
                        help="how many of the most frequent words to choose")
    parser.add_argument("--first-pronunciation", action="store_true",
                        help="use only the first CMUdict pronunciation of each word")
    return parser.parse_args(argv)


def main(argv=None):
    args = parse_args(argv)
    inputs = load_inputs(args.sources)
    words, common_count = select_words(inputs.frequencies, inputs.choice(), args.words)
    files, moves = build_files(inputs, words, common_count, not args.first_pronunciation)
    report(files, inputs, words)
    report_moves(moves)
    if not write_files(files, args.out):
        return 1
    write_sounds(args.out, set().union(*(shown_words(f) for f in files)), inputs.frequencies,
                 inputs.cmudict, inputs.slurs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
