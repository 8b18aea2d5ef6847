#!/usr/bin/env python3
"""Seeded samples of the files for judging by eye: words, header examples and
marked words, drawn again the same way from the same files.

    python3 tools/wordlists/samples.py data
"""

import argparse
import random
import sys
from pathlib import Path

from markcheck import shown_words
from marks import unmarked

SEED = 2027
SIZES = {"words": 400, "headers": 200, "marks": 100}


def _texts(folder):
    return [(p.name, p.read_text("ascii")) for p in sorted(Path(folder).glob("*.[123]"))]


def population(kind, texts):
    """What a sample is drawn from: distinct words, every header, or distinct
    marked words of the double and triple files, sorted."""
    if kind == "headers":
        return sorted("%s %s" % (name, line) for name, text in texts
                      for line in text.splitlines() if line.startswith("-"))
    words = {unmarked(w) if kind == "words" else w
             for name, text in texts if kind == "words" or not name.endswith(".1")
             for w in shown_words(text)}
    return sorted(words)


def draw(kind, texts, seed=SEED):
    return random.Random(seed).sample(population(kind, texts), SIZES[kind])


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=Path)
    parser.add_argument("--seed", type=int, default=SEED)
    args = parser.parse_args(argv)
    texts = _texts(args.folder)
    for kind in SIZES:
        print("%s (seed %d):" % (kind, args.seed))
        print("\n".join(draw(kind, texts, args.seed)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
