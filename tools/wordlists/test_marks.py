"""Vowel-letter alignment and the syllable marks of double and triple rhymes."""

import unittest

from entries import pronunciation_entries
from spelling import align, vowel_groups

LEXICON = {"mean", "wit", "run", "pad", "add", "kiss", "fall", "want", "cheat", "make", "happy", "cover", "relate", "weight", "lift", "fiddle", "hang", "rang", "love", "nourish"}


def marked(word, pron):
    return pronunciation_entries(word, 1, 0, pron.split(), {}, LEXICON)[-1].shown


def spelled_vowels(word, pron):
    spans = align(word, pron.split()).vowel_spans
    return [word[s[0]:s[1]] if s else None for s in spans]


class AlignmentTest(unittest.TestCase):
    def test_vowel_letter_runs(self):
        cases = [("quality", ["a", "i", "y"]),   # u after q is a consonant
                 ("gym", ["y"]), ("yes", ["e"]), ("player", ["a", "e"]),
                 ("beautiful", ["eau", "i", "u"])]
        for word, runs in cases:
            with self.subTest(word=word):
                self.assertEqual([word[s:e] for s, e in vowel_groups(word)], runs)

    def test_alignment_with_cmudict_vowels(self):
        cases = [
            ("table", "T EY1 B AH0 L", ["a", "e"]),
            ("makes", "M EY1 K S", ["a"]),                          # silent e
            ("hopeless", "HH OW1 P L AH0 S", ["o", "e"]),           # stem e silent
            ("going", "G OW1 IH0 NG", ["o", "i"]),
            ("seeing", "S IY1 IH0 NG", ["ee", "i"]),                # hiatus split
            ("serious", "S IH1 R IY0 AH0 S", ["e", "i", "ou"]),
            ("business", "B IH1 Z N AH0 S", ["u", "e"]),            # syncope in the middle
            ("family", "F AE1 M L IY0", ["a", "y"]),
            ("rhythm", "R IH1 DH AH0 M", ["y", None]),              # syllabic m
            ("littlest", "L IH1 T AH0 L AH0 S T", ["i", "l", "e"]),  # syllabic l
            ("appreciate", "AH0 P R IY1 SH IY0 EY2 T", ["a", "e", "i", "a"]),  # e silent, i a syllable
            ("bearable", "B EH1 R AH0 B AH0 L", ["ea", "a", "e"]),  # the e of -ble is sounded
            ("dioxide", "D AY0 AA1 K S AY2 D", ["i", "o", "i"]),
            ("learned", "L ER1 N IH0 D", ["ea", "e"]),                # a sounded -ed
            ("cacciatore", "K AA0 CH AH0 T AO1 R IY0", ["a", "ia", "o", "e"]),  # this i says no vowel
            ("aggressively", "AH0 G R EH1 S IH0 V L IY0", ["a", "e", "i", "y"]),  # stem e before -ly
            ("reappearance", "R IY2 AH0 P IH1 R AH0 N S", ["e", "a", "ea", "a"]),  # stress whole
            ("foregoing", "F AO0 R G OW1 IH0 NG", ["o", "o", "i"]),  # an e never says OW
            ("genre", "ZH AA1 N R AH0", ["e", "e"]),                 # but may say AA
        ]
        for word, pron, vowels in cases:
            with self.subTest(word=word):
                self.assertEqual(spelled_vowels(word, pron), vowels)


class MarksTest(unittest.TestCase):
    CASES = [
        ("happy", "HH AE1 P IY0", "hap'py"),             # a double letter splits
        ("unhappy", "AH0 N HH AE1 P IY0", "unhap'py"),   # earlier syllables unmarked
        ("beautiful", "B Y UW1 T AH0 F AH0 L", "beau'ti-ful"),
        ("covering", "K AH1 V ER0 IH0 NG", "cov'er-ing"),
        ("nation", "N EY1 SH AH0 N", "na'tion"),          # t before i + vowel goes right
        ("action", "AE1 K SH AH0 N", "ac'tion"),
        ("table", "T EY1 B AH0 L", "ta'ble"),             # consonant + le goes right
        ("mother", "M AH1 DH ER0", "moth'er"),            # th is one consonant
        ("master", "M AE1 S T ER0", "mas'ter"),           # a stressed short vowel keeps one
        ("city", "S IH1 T IY0", "cit'y"),
        ("lemon", "L EH1 M AH0 N", "lem'on"),
        ("story", "S T AO1 R IY0", "sto'ry"),             # long vowel: maximal onset
        ("going", "G OW1 IH0 NG", "go'ing"),
        ("hopeless", "HH OW1 P L AH0 S", "hope'less"),
        ("business", "B IH1 Z N AH0 S", "busi'ness"),
        # a short vowel keeps one consonant before a vowel not said
        ("several", "S EH1 V R AH0 L", "sev'eral"),
        ("temperature", "T EH1 M P R AH0 CH ER0", "tem'pera-ture"),
        ("lovemaking", "L AH1 V M EY2 K IH0 NG", "love'mak-ing"),   # but not a word's e
        ("wanted", "W AO1 N T IH0 D", "want'ed"),         # morpheme boundary
        ("making", "M EY1 K IH0 NG", "mak'ing"),          # after a stem that lost its e
        ("happiest", "HH AE1 P IY0 AH0 S T", "hap'pi-est"),  # or turned y into i
        ("harvest", "HH AA1 R V AH0 S T", "har'vest"),    # no suffix without a stem word
        ("ceiling", "S IY1 L IH0 NG", "cei'ling"),
        ("naked", "N EY1 K AH0 D", "na'ked"),
        ("unrelated", "AH0 N R IH0 L EY1 T IH0 D", "unrelat'ed"),  # a stem after a prefix
        ("weightlifting", "W EY1 T L IH2 F T IH0 NG", "weight'lift-ing"),  # or after a word
        ("running", "R AH1 N IH0 NG", "run'ning"),        # doubled by the suffix
        ("unwittingly", "AH0 N W IH1 T IH0 NG L IY0", "unwit'ting-ly"),  # after a prefix
        ("padded", "P AE1 D IH0 D", "pad'ded"),
        ("added", "AE1 D AH0 D", "add'ed"),
        ("falling", "F AO1 L IH0 NG", "fall'ing"),
        ("babbled", "B AE1 B AH0 L D", "bab'bled"),       # -ed is no syllable here
        ("influenced", "IH1 N F L UW0 AH0 N S T", "in'flu-enced"),   # nor here: u, e split
        ("biased", "B AY1 AH0 S T", "bi'ased"),
        ("crooked", "K R UH1 K IH0 D", "crook'ed"),      # -ed said after k: oo stays whole
        ("player", "P L EY1 ER0", "play'er"),             # y after a vowel stays left
        ("pocket", "P AA1 K AH0 T", "pock'et"),           # ck stays left
        ("fighter", "F AY1 T ER0", "fight'er"),           # so does t after igh
        ("eighty", "EY1 T IY0", "eight'y"),
        ("daughter", "D AO1 T ER0", "daugh'ter"),         # but not after augh
        ("taxi", "T AE1 K S IY0", "tax'i"),
        ("serious", "S IH1 R IY0 AH0 S", "se'ri-ous"),
        ("rhythm", "R IH1 DH AH0 M", "rhyth'm"),          # the m says the vowel
        ("intangible", "IH2 N T AE1 N JH AH0 B AH0 L", "intan'gi-ble"),  # n and g apart
        ("strangely", "S T R EY1 N JH L IY0", "strange'ly"),    # but after a silent e
        ("prisms", "P R IH1 Z AH0 M Z", "pris'ms"),
        ("additional", "AH0 D IH1 SH AH0 N AH0 L", "addi'tion-al"),   # -tion stays whole
        ("commissioner", "K AH0 M IH1 SH AH0 N ER0", "commis'sion-er"),
        ("parishioner", "P ER0 IH1 SH AH0 N ER0", "parish'ion-er"),
        ("littlest", "L IH1 T AH0 L AH0 S T", "lit'tl-est"),   # an l says the vowel
        ("fiddling", "F IH1 D AH0 L IH0 NG", "fid'dl-ing"),
        ("fiddling", "F IH1 D L IH0 NG", "fid'dling"),        # or is no syllable
        ("citywide", "S IH1 T IY0 W AY2 D", "cit'y-wide"),   # w after y is no glide
        # the final e of -ate, -ance, -one is silent; i, y, u before a vowel split off
        ("appreciate", "AH0 P R IY1 SH IY0 EY2 T", "appre'ci-ate"),
        ("accentuate", "AE0 K S EH1 N CH UW0 EY2 T", "accen'tu-ate"),
        ("affiliates", "AH0 F IH1 L IY0 EY2 T S", "affil'i-ates"),
        ("alliance", "AH0 L AY1 AH0 N S", "alli'ance"),
        ("anyone", "EH1 N IY0 W AH2 N", "an'y-one"),
        ("recipe", "R EH1 S AH0 P IY0", "rec'i-pe"),       # sounded when nothing splits
        ("faces", "F EY1 S AH0 Z", "fa'ces"),             # -es after a hissing sound
        ("nourishes", "N ER1 IH0 SH IH0 Z", "nour'ish-es"),   # after a word as it stands
        ("conscious", "K AA1 N SH AH0 S", "con'scious"),  # sc is one sound after n
        ("luscious", "L AH1 SH AH0 S", "lus'cious"),
        ("cheated", "CH IY1 T IH0 D", "cheat'ed"),         # a sounded -ed keeps ea whole
        ("aggressively", "AH0 G R EH1 S IH0 V L IY0", "aggres'sive-ly"),
        ("advertisement", "AE0 D V ER1 T AH0 Z M AH0 N T", "adver'tise-ment"),
        ("liquid", "L IH1 K W AH0 D", "liq'uid"),         # the u of qu goes right
        ("aqueduct", "AE1 K W AH0 D AH2 K T", "aq'ue-duct"),
        ("conquest", "K AA1 N K W EH0 S T", "con'quest"),  # no -est after qu
        ("famously", "F EY1 M AH0 S L IY0", "fa'mous-ly"),  # -ous, -less, -ness stay whole
        ("hopelessness", "HH OW1 P L AH0 S N AH0 S", "hope'less-ness"),
        ("basically", "B EY1 S IH0 K L IY0", "ba'si-cally"),   # the a of -ically is silent
        ("penguin", "P EH1 NG G W IH0 N", "pen'guin"),          # an ng said NG G splits
        ("singer", "S IH1 NG ER0", "sing'er"),                  # but not one said NG
        ("hangings", "HH AE1 NG G IH0 NG Z", "hang'ings"),     # nor -ing after a word
        ("ranging", "R EY1 N JH IH0 NG", "ran'ging"),           # whose ng says N JH here
        ("replaceable", "R IH0 P L EY1 S AH0 B AH0 L", "replace'a-ble"),  # e keeps c soft
        ("changeable", "CH EY1 N JH AH0 B AH0 L", "change'a-ble"),
        ("meaningful", "M IY1 N IH0 NG F AH0 L", "mean'ing-ful"),  # -ing before -ful, -ly
        ("difference", "D IH1 F ER0 AH0 N S", "dif'fer-ence"),   # the r stays with its ER
    ]

    def test_marks(self):
        for word, pron, shown in self.CASES:
            with self.subTest(word=word):
                self.assertEqual(marked(word, pron), shown)

    def test_compounds_are_marked_where_their_words_join(self):
        cmudict = {"bull": [["B", "UH1", "L"]], "hall": [["HH", "AO1", "L"]],
                   "some": [["S", "AH1", "M"]], "week": [["W", "IY1", "K"]],
                   "news": [["N", "UW1", "Z"]], "pass": [["P", "AE1", "S"]],
                   "medic": [["M", "EH1", "D", "IH0", "K"]],
                   "womb": [["W", "UW1", "M"]]}
        lexicon = LEXICON | set(cmudict) | {"fight", "way", "one", "end", "paper", "age",
                                            "ate", "at", "bat"}
        cases = [
            ("bullfight", "B UH1 L F AY2 T", "bull'fight"),
            ("hallway", "HH AO1 L W EY2", "hall'way"),
            ("someone", "S AH1 M W AH2 N", "some'one"),
            ("weekend", "W IY1 K EH2 N D", "week'end"),
            ("newspaper", "N UW1 Z P EY2 P ER0", "news'pa-per"),
            ("passage", "P AE1 S AH0 JH", "pas'sage"),   # no secondary stress: no compound
            # an ending after an unstressed syllable takes its consonant
            ("medicate", "M EH1 D AH0 K EY2 T", "med'i-cate"),
            # the first word as it is said alone: womb is not said in wombat
            ("wombat", "W AA1 M B AE2 T", "wom'bat"),
        ]
        for word, pron, shown in cases:
            with self.subTest(word=word):
                entries = pronunciation_entries(word, 1, 0, pron.split(), cmudict, lexicon)
                self.assertEqual(entries[-1].shown, shown)

    def test_er_after_a_word_said_alone(self):
        cmudict = {"post": [["P", "OW1", "S", "T"]], "contain": [["K", "AH0", "N", "T", "EY1", "N"]],
                   "make": [["M", "EY1", "K"]], "corn": [["K", "AO1", "R", "N"]],
                   "aft": [["AE1", "F", "T"]], "cat": [["K", "AE1", "T"]],
                   "song": [["S", "AO1", "NG"]], "write": [["R", "AY1", "T"]],
                   "school": [["S", "K", "UW1", "L"]], "mast": [["M", "AE1", "S", "T"]]}
        lexicon = set(cmudict) | {"cornering", "mastered"}
        counts = {"post": 50, "poster": 10, "contain": 20, "container": 20, "make": 90,
                  "maker": 5, "corn": 10, "corner": 40, "aft": 1, "after": 900, "cat": 30,
                  "write": 80, "writer": 20, "mast": 90, "master": 20}
        cases = [
            ("poster", "P OW1 S T ER0", "post'er"),
            ("containers", "K AH0 N T EY1 N ER0 Z", "contain'ers"),   # a plural too
            ("maker", "M EY1 K ER0", "mak'er"),               # after a stem that lost its e
            ("corner", "K AO1 R N ER0", "cor'ner"),           # cornering: no word + er
            ("after", "AE1 F T ER0", "af'ter"),               # aft is the rarer word
            ("cater", "K EY1 T ER0", "ca'ter"),               # cat is said otherwise
            ("songwriter", "S AO1 NG R AY2 T ER0", "songwrit'er"),  # after a compound
            ("schoolmaster", "S K UW1 L M AE2 S T ER0", "schoolmas'ter"),  # mastered
        ]
        for word, pron, shown in cases:
            with self.subTest(word=word):
                entries = pronunciation_entries(word, counts.get(word, 1), 0, pron.split(),
                                                cmudict, lexicon, counts)
                self.assertEqual(entries[0].shown, shown)   # rhyming at the last stress

    def test_consonant_suffix_after_a_word(self):
        lexicon = {"sleep", "dark", "simp", "typical"}
        counts = {"sleep": 90, "sleepless": 5, "dark": 80, "darkness": 30, "simp": 1,
                  "simply": 50, "typical": 20, "typically": 10}
        cases = [
            ("sleepless", "S L IY1 P L AH0 S", "sleep'less"),     # not slee'pless
            ("darkness", "D AA1 R K N AH0 S", "dark'ness"),
            ("simply", "S IH1 M P L IY0", "sim'ply"),             # simp is the rarer word
            ("typically", "T IH1 P IH0 K L IY0", "typ'i-cally"),  # a silent a keeps its rule
        ]
        for word, pron, shown in cases:
            with self.subTest(word=word):
                entries = pronunciation_entries(word, counts[word], 0, pron.split(), {},
                                                lexicon, counts)
                self.assertEqual(entries[-1].shown, shown)

    def test_single_rhymes_are_unmarked(self):
        self.assertEqual(marked("understand", "AH0 N D ER0 S T AE1 N D"), "understand")


if __name__ == "__main__":
    unittest.main()
