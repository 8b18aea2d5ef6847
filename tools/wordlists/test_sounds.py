"""The sounds file on a handful of words."""

import unittest

from sounds import sounds_text

CMUDICT = {
    "read": [["R", "EH1", "D"], ["R", "IY1", "D"]],
    "going": [["G", "OW1", "IH0", "NG"], ["G", "OW1", "IH0", "N"]],
    "month": [["M", "AH1", "N", "TH"]],
    "the": [["DH", "AH0"]],
    "slur": [["S", "L", "ER1"]],
    "x-ray": [["EH1", "K", "S", "R", "EY2"]],
    "fire": [["F", "AY1", "ER0"]],
    "fiery": [["F", "AY1", "ER0", "IY0"]],
}
FREQUENCIES = [("the", 90), ("nocmu", 80), ("going", 70), ("slur", 60), ("x-ray", 50),
               ("month", 40), ("read", 30), ("fire", 20), ("fiery", 10)]


class SoundsText(unittest.TestCase):
    def lines(self):
        text = sounds_text({"read", "going", "fire", "fiery"}, FREQUENCIES, CMUDICT,
                           frozenset({"slur"}))
        return [line for line in text.decode("ascii").splitlines() if not line.startswith(";")]

    def test_listed_and_common_words_with_rank_and_syllables(self):
        self.assertEqual(self.lines(), [
            "fiery\t9\tL\t3 F AY1 ER0 IY0",          # ER0 opens a syllable here
            "fire\t8\tL\t2 F AY1 ER0\t1 F AY1 R",    # sung as one syllable too
            "going\t3\tL\t2 G OW1 IH0 NG",          # the casual goin' is left out
            "month\t6\tC\t1 M AH1 N TH",
            "read\t7\tL\t1 R EH1 D\t1 R IY1 D",     # a heteronym keeps both
            "the\t1\tC\t1 DH AH0",
        ])


if __name__ == "__main__":
    unittest.main()
