"""Vowel codes, rhyme types, search letters and casual variants."""

import unittest

import fixture
from entries import distinct_pronunciations, is_reduced, make_entries, pronunciation_entries
from letters import cluster_letters, group_letters, resolve_letters
from pronounce import rhyme_parts
from junk import is_junk
from readings import (ADDED_LEVEL, heard, heard_dictionary, parse_additions,
                      parse_wrong_readings, with_additions)
from vowelcode import is_er_stem_word

LEXICON = {"fur", "stir", "hurry", "furry", "stirring"}
CMU_EXTRA = {"fur": [["F", "ER1"]], "stir": [["S", "T", "ER1"]]}


def entry(word, pron, cmudict=CMU_EXTRA, lexicon=LEXICON):
    return pronunciation_entries(word, 1, 0, pron.split(), cmudict, lexicon)[0]


class VowelCodeTest(unittest.TestCase):
    # (word, pronunciation, code): one row or more for each rule of the table
    CASES = [
        ("day", "D EY1", "A"), ("cat", "K AE1 T", "AT"), ("love", "L AH1 V", "UP"),
        ("cow", "K AW1", "OW"), ("night", "N AY1 T", "I"), ("boy", "B OY1", "OY"),
        ("go", "G OW1", "O"), ("see", "S IY1", "E"),
        ("near", "N IH1 R", "E"), ("beard", "B IH1 R D", "E"), ("hero", "HH IH1 R OW0", "E"),
        ("mirror", "M IH1 R ER0", "IT"), ("city", "S IH1 T IY0", "IT"),
        ("care", "K EH1 R", "A"), ("marry", "M EH1 R IY0", "AT"),
        ("fairy", "F EH1 R IY0", "A"), ("vary", "V EH1 R IY0", "A"),
        ("parent", "P EH1 R AH0 N T", "A"), ("various", "V EH1 R IY0 AH0 S", "A"),
        ("charity", "CH EH1 R IH0 T IY0", "AT"), ("very", "V EH1 R IY0", "EH"),
        ("bed", "B EH1 D", "EH"),
        ("hurry", "HH ER1 IY0", "UP"), ("furry", "F ER1 IY0", "UR"),
        ("stirring", "S T ER1 IH0 NG", "UR"), ("person", "P ER1 S AH0 N", "UR"),
        ("cute", "K Y UW1 T", "U"), ("food", "F UW1 D", "OO"), ("book", "B UH1 K", "OO"),
        ("bought", "B AA1 T", "AH"), ("hot", "HH AA1 T", "OB"), ("sorry", "S AA1 R IY0", "OB"),
        ("car", "K AA1 R", "AH"), ("want", "W AA1 N T", "OB"), ("quality", "K W AA1 L AH0 T IY0", "OB"),
        ("father", "F AA1 DH ER0", "AH"), ("calm", "K AA1 M", "AH"),
        ("for", "F AO1 R", "O"), ("war", "W AO1 R", "O"), ("wanted", "W AO1 N T IH0 D", "OB"),
        ("law", "L AO1", "AH"), ("walk", "W AO1 K", "AH"), ("water", "W AO1 T ER0", "AH"),
        ("thought", "TH AO1 T", "AH"), ("dog", "D AO1 G", "OB"), ("coffee", "K AO1 F IY0", "OB"),
        ("swallow", "S W AA1 L OW0", "OB"), ("squawk", "S K W AO1 K", "AH"),
    ]

    def test_codes(self):
        for word, pron, code in self.CASES:
            with self.subTest(word=word):
                self.assertEqual(entry(word, pron).code, code)

    def test_er_before_a_vowel_opens_an_r_group(self):
        self.assertEqual(entry("hurry", "HH ER1 IY0").cluster, ("R",))
        self.assertEqual(entry("furry", "F ER1 IY0").cluster, ())

    def test_er_stem_needs_a_known_stem_with_stressed_er(self):
        self.assertTrue(is_er_stem_word("furry", CMU_EXTRA, LEXICON))
        self.assertFalse(is_er_stem_word("furry", CMU_EXTRA, set()))
        self.assertFalse(is_er_stem_word("hurry", CMU_EXTRA, LEXICON))

    def test_short_oo_is_uh_not_before_r(self):
        self.assertTrue(entry("book", "B UH1 K").short_oo)
        self.assertFalse(entry("poor", "P UH1 R").short_oo)
        self.assertFalse(entry("food", "F UW1 D").short_oo)


class OneFilePerRhymeTest(unittest.TestCase):
    def test_a_rhyme_spelled_alike_goes_where_most_of_its_frequency_is(self):
        cmudict = {"hurry": [["HH", "ER1", "IY0"]], "furry": [["F", "ER1", "IY0"]],
                   "worry": [["W", "ER1", "IY0"]], **CMU_EXTRA}
        entries, moves = make_entries([("hurry", 9), ("furry", 5), ("worry", 1)], cmudict, LEXICON)
        self.assertEqual([(e.word, e.code, e.cluster) for e in entries],
                         [("hurry", "UP", ("R",)), ("furry", "UP", ("R",)),
                          ("worry", "UP", ("R",))])   # worry is spelled apart: no move
        self.assertEqual([(m.code, m.moved) for m in moves], [("UP", (("furry", "UR"),))])


class RhymeTypeTest(unittest.TestCase):
    # (pronunciation, [(type, vowel, cluster, remainder, needs a partner)], the
    # last stressed syllable's part first
    CASES = [
        ("K AE1 T", [(1, "AE", ("T",), (), False)]),
        ("HH AE1 P IY0", [(2, "AE", ("P",), ("IY",), False)]),
        ("K R IH1 T IH0 K AH0 L", [(3, "IH", ("T",), ("IH", "K", "AH", "L"), False)]),
        ("F AY1 ER0", [(1, "AY", ("R",), (), False)]),              # fire: one syllable
        ("T AY1 ER0 D", [(1, "AY", ("R", "D"), (), False)]),        # tired
        ("AH0 N D ER0 S T AE1 N D", [(1, "AE", ("N", "D"), (), False)]),  # understand
        # celebrate, midnight: the secondary stress after the primary, then the primary
        ("S EH1 L AH0 B R EY2 T", [(1, "EY", ("T",), (), False),
                                  (3, "EH", ("L",), ("AH", "B", "R", "EY", "T"), True)]),
        ("M IH1 D N AY2 T", [(1, "AY", ("T",), (), False),
                             (2, "IH", ("D", "N"), ("AY", "T"), True)]),
        ("K AE1 M P F AY2 ER0", [(1, "AY", ("R",), (), False),
                                 (3, "AE", ("M", "P", "F"), ("AY", "ER"), True)]),
        # everybody, about: no usable primary, the last stress alone
        ("EH1 V R IY0 B AA2 D IY0", [(2, "AA", ("D",), ("IY",), False)]),
        ("AH0 B AW2 T", [(1, "AW", ("T",), (), False)]),
        # weak secondaries do not count: company, catcher, idiot, companies, racism
        ("K AH1 M P AH0 N IY2", [(3, "AH", ("M", "P"), ("AH", "N", "IY"), False)]),
        ("K AE1 CH ER2", [(2, "AE", ("CH",), ("ER",), False)]),
        ("IH1 D IY2 AH0 T", [(3, "IH", ("D",), ("IY", "AH", "T"), False)]),
        ("K AH1 M P AH0 N IY2 Z", [(3, "AH", ("M", "P"), ("AH", "N", "IY", "Z"), False)]),
        ("R EY1 S IH2 Z AH0 M", [(3, "EY", ("S",), ("IH", "Z", "AH", "M"), False)]),
        # but these secondaries do: magazine, homework, relationship
        ("M AE2 G AH0 Z IY1 N", [(1, "IY", ("N",), (), False)]),
        ("HH OW1 M W ER2 K", [(1, "ER", ("K",), (), False),
                              (2, "OW", ("M", "W"), ("ER", "K"), True)]),
        ("R IY0 L EY1 SH AH0 N SH IH2 P", [(1, "IH", ("P",), (), False),
                                           (3, "EY", ("SH",), ("AH", "N", "SH", "IH", "P"), True)]),
        ("DH AH0", []),
    ]

    def test_parts(self):
        for pron, parts in self.CASES:
            with self.subTest(pron=pron):
                self.assertEqual(
                    [(p.rhyme_type, p.vowel, p.cluster, p.remainder, needs)
                     for p, needs in rhyme_parts(pron.split())], parts)


class LettersTest(unittest.TestCase):
    CASES = [
        (("T",), "T"), (("N", "T"), "NT"), (("NG",), "NG"), (("NG", "K"), "NK"),
        (("NG", "K", "S"), "NKS"), (("K", "S"), "X"), (("K", "S", "T"), "XT"),
        (("JH",), "J"), (("HH",), "H"), (("DH",), "TH"), (("NG", "G"), "NG"),
        (("CH",), "CH"), (("ZH",), "ZH"), (("S", "K", "S"), "SKS"),
    ]

    def test_cluster_letters(self):
        for cluster, letters in self.CASES:
            with self.subTest(cluster=cluster):
                self.assertEqual(cluster_letters(cluster), letters)

    def test_open_and_short_oo_letters(self):
        cases = [("AT", False, (), "A"), ("IT", False, (), "I"), ("OB", False, (), "O"),
                 ("UP", False, (), "U"), ("AH", False, (), "AH"), ("OO", False, (), "OO"),
                 ("OO", True, ("K",), "UK"), ("OO", True, ("T",), "UT")]
        for code, short, cluster, letters in cases:
            with self.subTest(code=code, cluster=cluster):
                self.assertEqual(group_letters(code, short, cluster), letters)

    def test_clashes_take_the_distinguishing_spelling_throughout_the_file(self):
        keys = {(False, ("TH",)), (False, ("DH",)), (False, ("NG",)), (False, ("NG", "G")),
                (False, ("DH", "Z")), (False, ("NG", "G", "W"))}
        self.assertEqual(resolve_letters("E", keys), {
            (False, ("TH",)): "TH", (False, ("DH",)): "DH", (False, ("NG",)): "NG",
            (False, ("NG", "G")): "NGG", (False, ("DH", "Z")): "DHZ",
            (False, ("NG", "G", "W")): "NGGW"})
        # with no clash, the plain spelling throughout
        self.assertEqual(resolve_letters("E", {(False, ("DH", "Z")), (False, ("NG", "G"))}),
                         {(False, ("DH", "Z")): "THZ", (False, ("NG", "G")): "NG"})


class VariantsTest(unittest.TestCase):
    def test_casual_forms(self):
        cases = [(("AE", "S"), ("AE", "S", "T"), True),          # las' for last
                 (("OW", "IH", "N"), ("OW", "IH", "NG"), True),  # goin'
                 (("EH", "V", "R", "IY"), ("EH", "V", "ER", "IY"), True),
                 (("IY", "D"), ("EH", "D"), False),              # read / read
                 (("AE", "S", "T"), ("AE", "S"), False),
                 (("AE", "N"), ("AE", "NG"), True),
                 (("AE", "N", "Z"), ("AE", "NG", "Z"), False)]   # only a final NG
        for tail, fuller, reduced in cases:
            with self.subTest(tail=tail, fuller=fuller):
                self.assertEqual(is_reduced(tail, fuller), reduced)

    def test_heteronyms_stay_casual_forms_go(self):
        cmu = fixture.cmudict()
        self.assertEqual([v for v, _ in distinct_pronunciations(cmu["read"])], [0, 1])
        self.assertEqual([v for v, _ in distinct_pronunciations(cmu["last"])], [0])
        self.assertEqual([v for v, _ in distinct_pronunciations(cmu["going"])], [0])

    def test_a_casual_form_is_kept_where_no_rhyme_type_holds_the_fuller_one(self):
        # (pronunciations, the variants kept)
        cases = [(["N AE1 CH ER0 AH0 L IY0", "N AE1 CH R AH0 L IY0"], [0, 1]),
                 # only the first casual form that a rhyme type holds
                 (["P ER1 S AH0 N AH0 L IY0", "P ER1 S AH0 N L IY0", "P ER1 S N AH0 L IY0"],
                  [0, 1]),
                 (["L AE1 S T", "L AE1 S"], [0]),        # the fuller form rhymes: las' goes
                 (["EH1 V ER0 IY0", "EH1 V R IY0"], [0])]
        for prons, kept in cases:
            with self.subTest(prons=prons[0]):
                self.assertEqual([v for v, _ in distinct_pronunciations(
                    [p.split() for p in prons])], kept)

    def test_a_kept_casual_form_is_marked_as_said_from_the_fuller_one(self):
        # (word, fuller pronunciation, casual one, marks)
        cases = [("naturally", "N AE1 CH ER0 AH0 L IY0", "N AE1 CH R AH0 L IY0", "nat'ural-ly"),
                 ("nationally", "N AE1 SH AH0 N AH0 L IY0", "N AE1 SH N AH0 L IY0",
                  "na'tional-ly"),
                 ("personally", "P ER1 S AH0 N AH0 L IY0", "P ER1 S AH0 N L IY0",
                  "per'so-nally"),                    # the a silent, as in ba'si-cally
                 # of two alike vowels, the one the casual form drops
                 ("frantically", "F R AE1 N T AH0 K AH0 L IY0", "F R AE1 N T AH0 K L IY0",
                  "fran'ti-cally"),
                 ("occasionally", "AH0 K EY1 ZH AH0 N AH0 L IY0", "AH0 K EY1 ZH N AH0 L IY0",
                  "occa'sional-ly"),
                 # two vowels dropped, one before the stress
                 ("politically", "P AH0 L IH1 T IH0 K AH0 L IY0", "P L IH1 T IH0 K L IY0",
                  "polit'i-cally")]
        for word, fuller, casual, shown in cases:
            with self.subTest(word=word):
                cmudict = {word: [fuller.split(), casual.split()]}
                made = pronunciation_entries(word, 1, 1, casual.split(), cmudict, set())
                self.assertEqual(made[0].shown, shown)


if __name__ == "__main__":
    unittest.main()


class ReadingsTest(unittest.TestCase):
    CMUDICT = {"rain": [["R", "EY1", "N"]], "bow": [["B", "AW1"], ["B", "OW1"]],
               "shad": [["SH", "AE1", "D"]], "ow": [["AW1"]], "worm": [["W", "ER1", "M"]],
               "hole": [["HH", "OW1", "L"]], "pro": [["P", "R", "OW1"]], "ton": [["T", "AH1", "N"]],
               "tool": [["T", "UW1", "L"]], "box": [["B", "AA1", "K", "S"]],
               "refugee": [["R", "EH1", "F", "Y", "UW0", "JH", "IY0"]],
               "rectangle": [["R", "EH1", "K", "T", "AE0", "NG", "G", "AH0", "L"]],
               "validate": [["V", "AE1", "L", "AH0", "D", "EY0", "T"]]}
    WORDS = set(CMUDICT)
    # (word, CMUdict pronunciations, variants to leave out, the readings heard)
    CASES = [
        ("pitied", ["P IH1 T IY2 D"], (), ["P IH1 T IY0 D"]),
        ("combatives", ["K AH0 M B AE1 T IH2 V Z"], (), ["K AH0 M B AE1 T IH0 V Z"]),
        ("gasoline", ["G AE1 S AH0 L IY2 N"], (), ["G AE1 S AH0 L IY2 N"]),   # -ine stays
        ("tomorrow", ["T AH0 M AA1 R OW2"], (), ["T AH0 M AA1 R OW0"]),
        ("shadows", ["SH AE1 D OW2 Z"], (), ["SH AE1 D OW0 Z"]),       # shad + ow says AW
        ("rainbow", ["R EY1 N B OW2"], (), ["R EY1 N B OW2"]),         # a compound
        ("hello", ["HH AH0 L OW1"], (), ["HH AH0 L OW1"]),             # a primary stress
        ("weekend", ["W IY1 K EH2 N D", "W IY1 K IH2 N D"], (),
         ["W IY1 K EH2 N D", "W IY1 K IH0 N D"]),
        ("fried", ["F R AY1 D", "F R IY1 D"], {2}, ["F R AY1 D"]),
        ("skier", ["S K AY1 R", "S K IY1 ER0"], {1}, ["S K IY1 ER0"]),
        ("pirouette", ["P IH2 R UW0 EH1"], {1}, []),                  # no reading left
        # a compound's second word keeps its own vowel
        ("wormhole", ["W ER1 M HH AO2 L"], (), ["W ER1 M HH OW2 L"]),
        ("proton", ["P R OW1 T AA2 N"], (), ["P R OW1 T AA2 N"]),       # pro + ton: too short
        ("toolbox", ["T UW1 L B AO2 K S"], (), ["T UW1 L B AO2 K S"]),  # caught and cot alike
        # a plural's inner secondary stress that its singular says unstressed
        ("refugees", ["R EH1 F Y UW2 JH IY0 Z"], (), ["R EH1 F Y UW0 JH IY0 Z"]),
        ("rectangles", ["R EH1 K T AE2 NG G AH0 L Z"], (), ["R EH1 K T AE2 NG G AH0 L Z"]),
        ("validates", ["V AE1 L AH0 D EY2 T S"], (), ["V AE1 L AH0 D EY2 T S"]),  # a last vowel
    ]

    def test_readings_heard(self):
        for word, prons, wrong, expected in self.CASES:
            with self.subTest(word=word):
                self.assertEqual(heard(word, [p.split() for p in prons], self.CMUDICT,
                                       self.WORDS, wrong), [p.split() for p in expected])

    def test_a_word_no_rhyme_type_holds_rhymes_from_a_known_word_it_is_made_of(self):
        cmudict = {"located": [["L", "OW1", "K", "EY2", "T", "AH0", "D"]],
                   "cautionary": [["K", "AO1", "SH", "AH0", "N", "EH2", "R", "IY0"]],
                   "list": [["L", "IH1", "S", "T"]], "ism": [["IH1", "Z", "AH0", "M"]],
                   "dedicate": [["D", "EH1", "D", "AH0", "K", "EY2", "T"]]}
        # (word, its one pronunciation, the reading heard)
        cases = [("dislocated", "D IH1 S L OW0 K EY0 T IH0 D", "D IH1 S L OW2 K EY2 T IH0 D"),
                 ("precautionary", "P R IH0 K AO1 SH AH0 N EH0 R IY0",
                  "P R IH0 K AO1 SH AH0 N EH2 R IY0"),
                 ("dedicated", "D EH1 D AH0 K EY0 T AH0 D", "D EH1 D AH0 K EY2 T AH0 D"),
                 # the vowel the ending rhymes on is weak here: no rhyme with list, prism
                 ("capitalist", "K AE1 P AH0 T AH0 L IH0 S T", "K AE1 P AH0 T AH0 L IH0 S T"),
                 ("terrorism", "T EH1 R ER0 IH2 Z AH0 M", "T EH1 R ER0 IH2 Z AH0 M"),
                 # relocated rhymes as it is: nothing changes
                 ("relocated", "R IY0 L OW1 K EY2 T AH0 D", "R IY0 L OW1 K EY2 T AH0 D")]
        for word, pron, expected in cases:
            with self.subTest(word=word):
                heard_words = heard_dictionary({**cmudict, word: [pron.split()]},
                                               set(cmudict) | {word}, {})
                self.assertEqual(heard_words[word], [expected.split()])

    def test_additions_add_readings_and_spelling_list_words_once(self):
        added = parse_additions("# comment\nsmite S M AY1 T\nflyer F L AY1 ER0\n"
                                "anybody EH1 N IY0 B AA2 D IY0\n")
        cmudict = {"flyer": [["F", "L", "AY1", "ER0"]],
                   "anybody": [["EH1", "N", "IY0", "B", "AH0", "D", "IY0"]]}
        merged, levels = with_additions(cmudict, {"anybody": 10}, added)
        self.assertEqual(merged["smite"], [["S", "M", "AY1", "T"]])
        self.assertEqual(merged["flyer"], cmudict["flyer"])          # already there
        self.assertEqual(merged["anybody"], cmudict["anybody"] + added["anybody"])
        self.assertEqual(levels, {"anybody": 10, "smite": ADDED_LEVEL, "flyer": ADDED_LEVEL})
        self.assertEqual(len(cmudict["anybody"]), 1)                 # the input is not changed

    def test_wrong_readings_file_format(self):
        self.assertEqual(parse_wrong_readings("# comment\nfried 2\nskier 1 3\n"),
                         {"fried": {2}, "skier": {1, 3}})


class JunkTest(unittest.TestCase):
    def test_junk_rules_and_the_words_they_would_take(self):
        # (word, SCOWL level, written with a capital, junk)
        cases = [("tony", 50, True, True), ("tony", 35, True, False),  # a rare name; a common one
                 ("sprite", 50, True, False),                         # listed as a real word
                 ("en", 60, False, True), ("ye", 50, False, False), ("up", 10, False, False),
                 ("re", 10, False, True)]                             # stoplisted
        for word, level, capital, junk in cases:
            with self.subTest(word=word, level=level):
                self.assertEqual(is_junk(word, level, {word} if capital else set(), {"re"},
                                         {"sprite", "ye"}), junk)
