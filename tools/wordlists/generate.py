#!/usr/bin/env python3
"""Write the 45 rhyme files from CMUdict, SUBTLEX frequencies and SCOWL.

    python3 tools/wordlists/generate.py --sources scratch/wordlist-sources --out data
"""

import argparse
import sys
from dataclasses import dataclass
from pathlib import Path

import sources
import stoplist
from checks import file_problems, unreachable_headers
from entries import file_codes, make_entries
from figures import Score, score_file, words_by_tail
from rhymefile import build_file
from selection import select_words

CODES = "A AH AT E EH I IT O OB OO OY OW U UP UR".split()
RHYME_TYPES = (1, 2, 3)
DEFAULT_WORDS = 33000   # about 30,000 of them find a rhyme partner


@dataclass
class Inputs:
    cmudict: dict
    frequencies: list
    lexicon: set
    slurs: frozenset
    vulgar: frozenset


def load_inputs(folder):
    return Inputs(sources.load_cmudict(folder), sources.load_subtlex(folder),
                  sources.load_scowl(folder), stoplist.load(stoplist.SLURS_FILE),
                  stoplist.load(stoplist.VULGAR_FILE))


def build_files(inputs, words, all_variants):
    """All 45 files, in code and type order."""
    by_file = {}
    for entry in make_entries(words, inputs.cmudict, inputs.lexicon, all_variants):
        for code in file_codes(entry):
            by_file.setdefault((code, entry.rhyme_type), []).append(entry)
    return [build_file(code, t, by_file.get((code, t), [])) for code in CODES for t in RHYME_TYPES]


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
        lines = f.lines(inputs.vulgar)
        figures = [len(shown_words(f)), f.group_count, len(f.screens), len(lines),
                   len(f.dropped), len(unreachable_headers(lines))]
        score = score_file(f, index)
        total.add(score)
        sums = [a + b for a, b in zip(sums, figures)]
        print(_row(f.name, *figures, score))
    print(_row("all", len(shown), *sums[1:], total))
    dropped = {e.word for f in files for e in f.dropped} - shown
    print("chosen words: %d (down to a count of %d); shown: %d; not shown: %d, of them "
          "%d only left out to fit; files that needed the fit: %d" % (
              len(words), words[-1][1], len(shown), len(words) - len(shown), len(dropped),
              sum(1 for f in files if f.dropped)))
    return total


def write_files(files, out, vulgar):
    """Write the files, or none of them when any breaks a limit."""
    texts = {f.name: f.text(vulgar) for f in files}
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
    words = select_words(inputs.frequencies, inputs.cmudict, inputs.lexicon,
                         inputs.slurs, args.words)
    files = build_files(inputs, words, not args.first_pronunciation)
    report(files, inputs, words)
    return 0 if write_files(files, args.out, inputs.vulgar) else 1


if __name__ == "__main__":
    sys.exit(main())
