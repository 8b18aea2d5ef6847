"""The word lists beside this file: slurs and vulgar words in ROT13, so that
the repository does not show them verbatim, junk words and the words written
with a capital as they are."""

import codecs
from pathlib import Path

HERE = Path(__file__).resolve().parent
SLURS_FILE = HERE / "slurs.rot13"
VULGAR_FILE = HERE / "vulgar.rot13"
JUNK_FILE = HERE / "junk.txt"
CAPITALISED_FILE = HERE / "capitalised.txt"
REAL_WORDS_FILE = HERE / "real-words.txt"


def parse_list(text):
    """The words of a list: one a line, # starts a comment line."""
    return frozenset(line.strip() for line in text.splitlines()
                     if line.strip() and not line.startswith("#"))


def parse_rot13_list(text):
    return frozenset(codecs.decode(word, "rot13") for word in parse_list(text))


def load(path):
    return parse_rot13_list(Path(path).read_text("ascii"))


def load_plain(path):
    return parse_list(Path(path).read_text("ascii"))
