"""The limits every rhyme file must hold, checked on the text as written."""

import re
from pathlib import Path

# The browser's own limits, so that the two cannot drift apart.
LIMITS_HEADER = Path(__file__).resolve().parents[2] / "src" / "rhymes" / "rhyme_index.h"
_CONSTANT = re.compile(r"constexpr std::size_t (kMax\w+) = (\d+);")


def read_limits(text):
    """The kMax... constants of a C++ header: {name: value}."""
    return {name: int(value) for name, value in _CONSTANT.findall(text)}


_LIMITS = read_limits(LIMITS_HEADER.read_text("ascii"))
MAX_LINES = _LIMITS["kMaxRhymeLines"]
MAX_HEADERS = _LIMITS["kMaxGroups"]
MAX_GROUP_LINES = _LIMITS["kMaxShownGroupLines"]   # the header included
MAX_LINE_WIDTH = _LIMITS["kMaxLineWidth"]
MAX_INDEX_ENTRY = _LIMITS["kMaxIndexEntry"]        # "-", the letters, the kept blank
TWO_BLANKS = "  "


def index_entry(header):
    """The browser's index entry: up to and including the first of two blanks."""
    p = header.find(TWO_BLANKS)
    return header[:p + 1].lower() if p >= 0 else ""


def header_letters(header):
    return header[1:header.find(TWO_BLANKS)]


def first_line_containing(lines, key):
    return next((i for i, line in enumerate(lines) if key in line), None)


def decode_lines(data):
    """Split CR LF lines; returns (lines, problems)."""
    problems = []
    if data and not data.endswith(b"\r\n"):
        problems.append("the last line does not end in CR LF")
    body = data[:-2] if data.endswith(b"\r\n") else data
    raw = body.split(b"\r\n") if body or data else []
    if any(b"\r" in line or b"\n" in line for line in raw):
        problems.append("a bare CR or LF inside a line")
    if any(byte > 127 for byte in data):
        problems.append("bytes outside ASCII")
    return [line.decode("ascii", "replace") for line in raw], problems


def _line_problems(number, line):
    problems = []
    if len(line) > MAX_LINE_WIDTH:
        problems.append("line %d is %d characters long" % (number, len(line)))
    is_header = line.startswith("-")
    if is_header and TWO_BLANKS not in line:
        problems.append("header on line %d has no two blanks" % number)
    rest = line[line.find(TWO_BLANKS) + 2:] if is_header and TWO_BLANKS in line else line
    if TWO_BLANKS in rest or (is_header and rest.startswith(" ")):
        problems.append("two blanks in a row on line %d" % number)
    if is_header and len(index_entry(line)) > MAX_INDEX_ENTRY:
        problems.append("index entry of line %d is longer than %d" % (number, MAX_INDEX_ENTRY))
    return problems


def _group_problems(lines):
    problems, start = [], None
    for i, line in enumerate(lines + ["-"]):
        if line.startswith("-"):
            if start is not None and i - start > MAX_GROUP_LINES:
                problems.append("group on line %d has %d lines" % (start + 1, i - start))
            start = i
    if lines and not lines[0].startswith("-"):
        problems.append("the file does not start with a header")
    return problems


def unreachable_headers(lines):
    """Headers that typing their own letters would not land on."""
    return [i + 1 for i, line in enumerate(lines) if line.startswith("-")
            and TWO_BLANKS in line
            and first_line_containing(lines, search_key_of(header_letters(line).lower())) != i]


def search_key_of(typed):
    """The browser's key for what the user typed."""
    return typed.upper().rstrip() + TWO_BLANKS


def file_problems(data):
    """Every broken limit of a file's bytes; empty when the file is good."""
    lines, problems = decode_lines(data)
    if len(lines) > MAX_LINES:
        problems.append("%d lines" % len(lines))
    headers = sum(1 for line in lines if line.startswith("-"))
    if headers > MAX_HEADERS:
        problems.append("%d headers" % headers)
    for number, line in enumerate(lines, 1):
        problems += _line_problems(number, line)
    problems += _group_problems(lines)
    problems += ["header on line %d is not findable" % n for n in unreachable_headers(lines)]
    return problems
