"""Groups, lines, screens, the order of the headers and the fitting."""

import unittest
from dataclasses import replace

from checks import file_problems, unreachable_headers
from entries import Entry
from examples import ExampleRule
from layout import (Screen, make_groups, make_screens, order_screens, render, screen_chunks,
                    with_pointers, wrap)
from pointers import link_files
from rhymefile import build_file, fit


def entry(word, count=1, cluster=("T",), remainder=(), variant=0, short=False, shown=None,
          needs_partner=False):
    return Entry(word, count, variant, "AT", 1 if not remainder else 2, short, cluster,
                 remainder, ("AE",) + cluster + remainder, 1, shown or word, needs_partner)


NO_VULGAR = ExampleRule(frozenset())


def labels(screens):
    return [s.label for s in screens]


def screens_for(*names):
    return [Screen(name.rstrip("0123456789"), int(name[-1]) if name[-1].isdigit() else 1, 1)
            for name in names]


class LinesTest(unittest.TestCase):
    def test_wrap_keeps_lines_within_78_and_marks_continuation(self):
        words = [entry("w%03d" % i) for i in range(40)]
        lines = [line.text for line in wrap(words)]
        self.assertGreater(len(lines), 1)
        self.assertTrue(all(len(t) <= 78 for t in lines))
        self.assertTrue(all(t.endswith(",") for t in lines[:-1]))
        self.assertFalse(lines[-1].endswith(","))
        # the rows after the first begin with one blank and never hold two
        self.assertEqual([t[:1] == " " for t in lines], [False] + [True] * (len(lines) - 1))
        self.assertFalse(any("  " in t for t in lines))
        self.assertEqual(", ".join(t.strip().rstrip(",") for t in lines).split(", "),
                         [e.word for e in words])

    def test_groups_blocks_and_order(self):
        entries = [entry("cat", 5), entry("hat", 9), entry("scat", 1),
                   entry("chapel", 3, ("P",), ("AH", "L")), entry("happy", 8, ("P",), ("IY",)),
                   entry("snappy", 2, ("P",), ("IY",)), entry("lone", 1, ("Z",))]
        entries += [entry("alone", 2, ("N",))]
        rule = ExampleRule(frozenset(), common_count=2)
        groups = {g.letters: g for g in make_groups("AT", entries, rule)}
        self.assertNotIn("Z", groups)                     # a rare word alone is left out
        self.assertIn("N", groups)                        # a common one keeps its group
        blocks = [[e.word for e in b.ordered()] for b in groups["P"].blocks]
        self.assertEqual(blocks, [["happy", "snappy"], ["chapel"]])  # most frequent first
        self.assertEqual([e.word for e in groups["T"].blocks[0].ordered()],
                         ["hat", "cat", "scat"])

    def test_a_word_keeps_one_line_per_group(self):
        entries = [entry("read", 5, ("D",), ("AH",), variant=0), entry("read", 5, ("D",), ("IY",), variant=1),
                   entry("reedy", 1, ("D",), ("IY",)), entry("needy", 1, ("D",), ("IY",))]
        (group,) = make_groups("E", entries, NO_VULGAR)
        self.assertEqual([[e.word for e in b.entries] for b in group.blocks],
                         [["read", "reedy", "needy"]])


class HeaderOrderTest(unittest.TestCase):
    def test_open_group_first_then_letters_read_backwards(self):
        order = order_screens(screens_for("ST", "T", "NT", "A", "D", "FT", "T2", "ND"), "AT")
        self.assertEqual(labels(order), ["A", "D", "ND", "T", "T2", "FT", "NT", "ST"])

    def test_fix_up_moves_a_header_found_inside_an_earlier_one(self):
        # W  occurs in -OW  , and the open group must come first otherwise
        order = order_screens(screens_for("W", "OW", "T"), "OW")
        self.assertEqual(labels(order), ["W", "OW", "T"])

    def test_every_header_is_findable(self):
        entries = [entry(w, 1, c) for c in [("T",), ("N", "T"), ("S", "T"), ("P", "S", "T"),
                                            ("NG",), ("NG", "K"), ("D",), ()]
                   for w in ("x" + "".join(c).lower(), "y" + "".join(c).lower())]
        lines = build_file("AT", 1, entries, NO_VULGAR).lines()
        self.assertEqual(unreachable_headers(lines), [])


class ScreensTest(unittest.TestCase):
    def test_a_set_that_fits_a_screen_is_not_split(self):
        rows = lambda name, n: [name + str(i) for i in range(n)]
        chunks = screen_chunks([rows("a", 15), rows("b", 10), rows("c", 30)])
        self.assertEqual([len(c) for c in chunks], [15, 10, 21, 9])
        self.assertEqual(chunks[1][0], "b0")
        self.assertEqual(screen_chunks([]), [])

    def test_a_large_group_is_split_with_numbered_headers(self):
        entries = [entry("word%04d" % i, 1000 - i) for i in range(300)]
        (group,) = make_groups("AT", entries, NO_VULGAR)
        screens = make_screens(group)
        self.assertEqual(labels(screens), ["T", "T2", "T3"])
        headers = [s.header(NO_VULGAR) for s in screens]
        self.assertEqual(headers[0], "-T  as in word0000 (1 of 3)")
        self.assertTrue(headers[1].startswith("-T2  as in "))
        self.assertTrue(all(len(s.lines) <= 21 for s in screens))
        self.assertEqual(file_problems("".join(l + "\r\n" for l in render(screens, NO_VULGAR))
                                       .encode()), [])

    def test_four_letters_cannot_take_a_screen_number(self):
        entries = [entry("word%04d" % i, 1, ("N", "K", "T", "S")) for i in range(300)]
        (group,) = make_groups("AT", entries, NO_VULGAR)
        self.assertEqual(make_screens(group), [])
        few = make_groups("AT", entries[:5], NO_VULGAR)[0]
        self.assertEqual(labels(make_screens(few)), ["NKTS"])

    def test_header_examples(self):
        rule = ExampleRule(frozenset({"blat"}), {"cat": 10, "hat": 20, "at": 10, "tat": 50,
                                                 "bat": 10, "gnat": 10, "mat": 10},
                           frozenset({"bat"}))
        cases = [  # (entries of the group, header; None when the group is left out)
            ([entry("blat", 9), entry("cat", 2), entry("hat", 3)], "-T  as in hat"),
            ([entry("at", 9), entry("tat", 8), entry("cat", 2)], "-T  as in cat"),
            # read two ways, or at an earlier stress than the last
            ([entry("bat", 9), entry("gnat", 8, needs_partner=True),
              entry("mat", 2)], "-T  as in mat"),
            ([entry("tat", 9), entry("vat", 8)], "-T  as in tat"),   # nothing ordinary
            ([entry("blat", 9), entry("blat", 8, variant=1)], None),
        ]
        for entries, header in cases:
            with self.subTest(header=header):
                groups = make_groups("AT", entries, rule)
                self.assertEqual([make_screens(g)[0].header(rule) for g in groups],
                                 [header] if header else [])


class FittingTest(unittest.TestCase):
    def test_weakest_groups_go_until_the_file_fits(self):
        clusters = [(a, b) for a in "PBTDKGFVSZMN" for b in "MNLRPBTDKGF" if a != b][:105]
        self.assertEqual(len(clusters), 105)
        entries = [entry(w + "".join(c).lower(), n, c)
                   for n, c in enumerate(clusters, 1) for w in ("a", "b")]
        screens, dropped = fit(make_groups("AT", entries, NO_VULGAR))
        self.assertEqual(len(screens), 100)
        # the five clusters with the lowest counts are the ones dropped
        self.assertEqual(sorted(e.count for e in dropped), [1, 1, 2, 2, 3, 3, 4, 4, 5, 5])

    def test_common_words_are_the_last_to_go(self):
        # 98 groups of two common words (count 50); three headers too many
        # among a common word alone (count 40), rare groups of several words
        # whose sums are higher (3 x 30) and the rare sets that give the -LM
        # group a second screen
        clusters = [(a, b) for a in "PBTDKGFVSZMN" for b in "MNLRPBTDKGF" if a != b]
        entries = [entry(w + "".join(c).lower(), 50, c)
                   for c in clusters[:98] for w in ("a", "b")]
        entries.append(entry("lone", 40, ("L", "P")))
        entries += [entry(w + "lb", 30, ("L", "B")) for w in ("a", "b", "c")]
        entries += [entry(w + "lt", 30, ("L", "T")) for w in ("a", "b", "c")]
        entries += [entry("lm%02d" % i, 50 if i < 2 else 1, ("L", "M"), ("IY", "Z" * i))
                    for i in range(23)]
        rule = ExampleRule(frozenset(), common_count=40)
        screens, dropped = fit(make_groups("AT", entries, rule), rule.is_common)
        self.assertEqual(len(screens), 100)
        self.assertIn("lone", [e.word for s in screens for line in s.lines for e in line.entries])
        self.assertEqual(sorted(e.word for e in dropped),
                         ["alb", "alt", "blb", "blt", "clb", "clt", "lm21", "lm22"])
        self.assertEqual(len([s for s in screens if s.letters == "LM"]), 1)

    def test_line_limit_also_binds(self):
        entries = [entry("w%05d" % i, 1, (c,)) for c in "PBTDKG" for i in range(2000)]
        rhyme_file = build_file("AT", 1, entries, NO_VULGAR)
        lines = rhyme_file.lines()
        self.assertLessEqual(len(lines), 1000)
        self.assertTrue(rhyme_file.dropped)
        self.assertEqual(file_problems("".join(l + "\r\n" for l in lines).encode()), [])


if __name__ == "__main__":
    unittest.main()


class PointersTest(unittest.TestCase):
    @staticmethod
    def file_of(code, words_and_tails, letters=("R",)):
        entries = [replace(entry(w, 5, letters, ("IY",)), code=code, tail=tuple(t.split()))
                   for w, t in words_and_tails]
        return build_file(code, 2, entries, NO_VULGAR)

    def test_a_sound_spelled_into_two_files_points_both_ways(self):
        very = self.file_of("EH", [("very", "EH R IY"), ("berry", "EH R IY")])
        marry = self.file_of("AT", [("marry", "AE R IY"), ("carry", "AE R IY")])
        scary = self.file_of("A", [("scary", "EY R IY"), ("wary", "EY R IY")])
        link_files([very, marry, scary])
        self.assertEqual(very.lines()[0], "-R  as in berry; also A.2 -R, AT.2 -R")
        self.assertEqual(marry.lines()[0], "-R  as in carry; also A.2 -R, EH.2 -R")

    def test_other_sounds_and_the_copied_u_file_get_no_pointer(self):
        cases = [("AH", "AA R IY", "O", "AO R IY"),   # starry, story: not said alike
                 ("U", "UW T IY", "OO", "UW T IY")]   # the U file is copied into OO
        for code, tail, other_code, other_tail in cases:
            with self.subTest(code=code, other=other_code):
                a = self.file_of(code, [("aa", tail), ("ab", tail)])
                b = self.file_of(other_code, [("ba", other_tail), ("bb", other_tail)])
                link_files([a, b])
                self.assertNotIn("also", a.lines()[0] + b.lines()[0])

    def test_pointers_that_do_not_fit_the_width_are_left_out(self):
        header = "-R  as in " + "x" * 40
        self.assertEqual(with_pointers(header, ["AT.2 -R", "A.2 -RZ", "OB.2 -R"]),
                         header + "; also AT.2 -R, A.2 -RZ")
        self.assertEqual(with_pointers("-R" + "x" * 72, ["AT.2 -R"]), "-R" + "x" * 72)
