#!/usr/bin/env python3
"""Print a seeded sample of listed words with their top near rhymes, to judge by eye.

    python3 tools/wordlists/near_sample.py build/quolrhyme build/data   # seed 20, as judged
"""

import json
import random
import subprocess
import sys
from pathlib import Path

SAMPLE = 50
SHOWN = 10
MOST_COMMON = 5000   # the words a songwriter is likely to look up


def listed_words(sounds_file):
    """The listed words of the sounds file among the MOST_COMMON most frequent."""
    words = []
    for line in Path(sounds_file).read_text("ascii").splitlines():
        fields = line.split("\t")
        if not line.startswith(";") and fields[2] == "L" and int(fields[1]) <= MOST_COMMON:
            words.append(fields[0])
    return words


def top_near_rhymes(program, data, word):
    """The first pronunciation's near rhymes, best first."""
    out = subprocess.run([program, "--data", data, "--near", "--json", word],
                         capture_output=True, text=True, check=True).stdout
    return [(r["word"], r["cost"]) for r in json.loads(out)[0]["near"][:SHOWN]]


def main(argv):
    program, data = argv[1], argv[2]
    seed = int(argv[3]) if len(argv) > 3 else 20
    sample = random.Random(seed).sample(listed_words(Path(data) / "SOUNDS.TXT"), SAMPLE)
    for word in sorted(sample):
        rhymes = ", ".join("%s %d" % r for r in top_near_rhymes(program, data, word))
        print("%s: %s" % (word, rhymes))


if __name__ == "__main__":
    main(sys.argv)
