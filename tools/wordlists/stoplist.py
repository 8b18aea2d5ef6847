"""The stoplists, kept as ROT13 word lists beside this file."""

import codecs
from pathlib import Path

HERE = Path(__file__).resolve().parent
SLURS_FILE = HERE / "slurs.rot13"
VULGAR_FILE = HERE / "vulgar.rot13"


def parse_rot13_list(text):
    """Decoded words of a list: one a line, # starts a comment line."""
    return frozenset(codecs.decode(line.strip(), "rot13") for line in text.splitlines()
                     if line.strip() and not line.startswith("#"))


def load(path):
    return parse_rot13_list(Path(path).read_text("ascii"))
