"""The generator's own check of a file's bytes against the browser's limits."""

import unittest

from checks import file_problems, index_entry, unreachable_headers

GOOD = ["-A  as in day", "day, say", "-T  as in late", "gate, late", "-NT  as in paint",
        "faint, paint"]


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode("ascii")


class FileProblemsTest(unittest.TestCase):
    def test_good_and_empty_files_pass(self):
        self.assertEqual(file_problems(crlf(GOOD)), [])
        self.assertEqual(file_problems(b""), [])

    def test_each_broken_limit_is_found(self):
        cases = [
            ("bare LF", "\n".join(GOOD).encode() + b"\n", "CR LF"),
            ("no final line end", crlf(GOOD)[:-2], "last line"),
            ("not ASCII", crlf(GOOD) + b"caf\xe9, ole\r\n", "ASCII"),
            ("79 characters", crlf(GOOD + ["x" * 79]), "79 characters"),
            ("1001 lines", crlf((["-T  as in a"] + ["a, b"] * 9) * 100 + ["a, b"]), "1001 lines"),
            ("101 headers", crlf(["-%s  as in x" % n for n in
                                  [a + b for a in "BCDFGHJKLM" for b in "BCDFGHJKLMN"][:101]]),
             "101 headers"),
            ("23-line group", crlf(["-T  as in a"] + ["a, b"] * 22), "23 lines"),
            ("7-character index entry", crlf(["-NKTHS  as in strengths", "a, b"]),
             "index entry"),
            ("two blanks in a word line", crlf(GOOD + ["day,  say"]), "two blanks"),
            ("three blanks after the letters", crlf(["-T   as in a", "a, b"]), "two blanks"),
            ("header without its two blanks", crlf(["-T as in a", "a, b"]), "no two blanks"),
            ("word line before any header", crlf(["a, b"] + GOOD), "start with a header"),
            ("header found inside an earlier one", crlf(["-NT  as in a", "a, b", "-T  as in c",
                                                         "c, d"]), "not findable"),
            ("word line that a search lands on", crlf(["-A  as in a", "X  b, c", "-X  as in x",
                                                       "x, y"]), "not findable"),
        ]
        for name, data, expected in cases:
            with self.subTest(name):
                problems = file_problems(data)
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_index_entry_keeps_the_first_blank(self):
        self.assertEqual(index_entry("-OW  as in cow"), "-ow ")
        self.assertEqual(index_entry("-OW as in cow"), "")

    def test_unreachable_headers_are_numbered(self):
        self.assertEqual(unreachable_headers(["-ST  as in a", "a, b", "-T  as in c", "c, d"]), [3])
        self.assertEqual(unreachable_headers(GOOD), [])


if __name__ == "__main__":
    unittest.main()
