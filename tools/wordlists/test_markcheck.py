"""The check that flags doubtful syllable marks in the files as written."""

import unittest

from markcheck import flags

LEXICON = {"bull", "fight", "week", "end", "news", "paper", "just", "ice"}
CMUDICT = {
    "bull": [["B", "UH1", "L"]], "fight": [["F", "AY1", "T"]], "week": [["W", "IY1", "K"]],
    "end": [["EH1", "N", "D"]], "news": [["N", "UW1", "Z"]],
    "paper": [["P", "EY1", "P", "ER0"]], "just": [["JH", "AH1", "S", "T"]],
    "ice": [["AY1", "S"]],
    "bullfight": [["B", "UH1", "L", "F", "AY2", "T"]], "weekend": [["W", "IY1", "K", "EH2", "N", "D"]],
    "newspaper": [["N", "UW1", "Z", "P", "EY2", "P", "ER0"]],
    "justice": [["JH", "AH1", "S", "T", "AH0", "S"]],
}


class FlagsTest(unittest.TestCase):
    CASES = [  # (shown, rhyme type, flags)
        ("hap'py", 2, []),
        ("bul'lfight", 2, ["compound"]), ("bull'fight", 2, []),
        ("wee'kend", 2, ["compound"]),
        ("newspa'per", 2, []),                  # the join lies before the rhyme
        ("jus'tice", 2, []),                    # just + ice is not how it is said
        ("fa'mou-sly", 3, ["-ous -less -ness"]), ("fa'mous-ly", 3, []),
        ("hope'les-sness", 3, ["-ous -less -ness"]),
        ("appre'cia-te", 3, ["final e"]), ("ta'ble", 2, []),
        ("adverti'se-ment", 3, ["e before a suffix"]),
        ("aqu'e-duct", 3, ["after qu"]),
        ("littl'est", 3, ["mark count"]),
    ]

    def test_flags(self):
        for shown, rhyme_type, found in self.CASES:
            with self.subTest(shown=shown):
                self.assertEqual(flags(shown, rhyme_type, LEXICON, CMUDICT), found)


if __name__ == "__main__":
    unittest.main()
