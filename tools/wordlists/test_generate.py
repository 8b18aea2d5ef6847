"""The whole generator on the small fixture dictionary."""

import contextlib
import io
import tempfile
import unittest
from pathlib import Path

import fixture
import generate
import sources
from figures import score_file, words_by_tail
from layout import Line, Screen
from rhymefile import RhymeFile
from selection import select_words


def load_fixture(folder):
    fixture.install(folder)
    return generate.make_inputs(sources.load_cmudict(folder), sources.load_subtlex(folder),
                                sources.load_scowl(folder), sources.load_capitalised(folder),
                                fixture.SLURS, fixture.VULGAR, fixture.JUNK,
                                fixture.WRONG_READINGS, fixture.CAPITALISED)


class FixtureRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with tempfile.TemporaryDirectory() as folder:
            cls.inputs = load_fixture(folder)
        cls.words, common_count = select_words(cls.inputs.frequencies, cls.inputs.choice(),
                                               1000, fixture.COMMON_RANK)
        cls.files = {f.name: f for f in
                     generate.build_files(cls.inputs, cls.words, common_count, True)[0]}

    def group(self, name, letters):
        """The lines of one group, the header first."""
        lines = self.files[name].lines()
        start = next(i for i, line in enumerate(lines) if line.startswith("-" + letters + "  "))
        end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("-")),
                   len(lines))
        return lines[start:end]


class SelectionTest(FixtureRun):
    def test_chosen_words(self):
        chosen = dict(self.words)
        self.assertEqual(chosen["blat"], 950)                 # case variants add up
        # slur, not American, unknown, a letter, a rare name, a rare two-letter
        # word, stoplisted, a rare level past the common words
        for left_out in ("zorp", "dorp", "xyzzy", "t", "tony", "en", "re", "ligation"):
            self.assertNotIn(left_out, chosen)
        self.assertIn("i", chosen)          # a curated capitalised word, though one letter
        self.assertEqual([w for w, _ in self.words[:3]], ["high", "i", "blat"])
        words, common_count = select_words(self.inputs.frequencies, self.inputs.choice(), 5)
        self.assertEqual((len(words), common_count), (5, words[-1][1]))

    def test_a_rare_level_is_chosen_among_the_common_words(self):
        words, _ = select_words(self.inputs.frequencies, self.inputs.choice(), 1000, 1000)
        self.assertIn("ligation", dict(words))


class FilesTest(FixtureRun):
    def test_all_45_files(self):
        self.assertEqual(len(self.files), 45)
        self.assertIn("UR.3", self.files)

    def test_groups_of_each_rhyme_type(self):
        cases = [
            # most frequent first; vulgar blat no example
            ("AT.1", "T", ["-T  as in that", "blat, that, cat, hat, bat"]),
            ("AT.1", "ST", ["-ST  as in last", "last, fast"]),
            ("AT.2", "P", ["-P  as in happy", "hap'py, snap'py", "chap'el"]),
            ("IT.3", "T", ["-T  as in political", "crit'i-cal, polit'i-cal", "pit'i-ful"]),
            ("E.1", "TH", ["-TH  as in teeth", "teeth, beneath"]),
            ("E.1", "DH", ["-DH  as in breathe", "breathe, teethe"]),
            ("IT.2", "NG", ["-NG  as in singer", "sing'er, ring'er"]),
            ("IT.2", "NGG", ["-NGG  as in finger", "fin'ger, lin'ger"]),
            ("I.1", "R", ["-R  as in fire", "fire, hire"]),
            ("OO.1", "T", ["-T  as in cute", "cute, boot, mute"]),
            ("U.1", "T", ["-T  as in cute", "cute, mute"]),
            ("OO.1", "UK", ["-UK  as in look", "look, book"]),
            ("I.1", "T", ["-T  as in night", "night, midnight"]),   # at the last stress
            ("O.2", "N", ["-N  as in pony", "po'ny, bo'ny"]),
            ("EH.1", "N", ["-N  as in ten", "ten, men"]),
            ("A.1", "A", ["-A  as in day", "day, say"]),
            ("I.1", "I", ["-I  as in high", "high, I"]),               # written with a capital
            # the weak vowels of -tion alike, and a word alone on its line
            ("A.2", "SH", ["-SH  as in nation", "na'tion, sta'tion"]),
            # the one-syllable reading rhymes; the -ied, the final -o read weak
            ("OO.1", "L", ["-L  as in cruel", "cruel, cool"]),
            ("O.1", "O", ["-O  as in rainbow", "bow, snow, rainbow"]),    # not shadow
            ("I.1", "D", ["-D  as in fried", "fried, tried"]),
        ]
        for name, letters, lines in cases:
            with self.subTest(file=name, letters=letters):
                self.assertEqual(self.group(name, letters), lines)

    def test_heteronym_in_two_groups(self):
        # read is read two ways; fried and pitied are not heard with need
        self.assertEqual(self.group("E.1", "D"), ["-D  as in need", "read, need, seed"])
        self.assertEqual(self.group("EH.1", "D"), ["-D  as in bed", "read, bed, red"])

    def test_a_common_word_stands_alone_a_rare_one_does_not(self):
        self.assertEqual(self.group("AT.1", "S"), ["-S  as in class", "class"])
        text = b"".join(f.text() for f in self.files.values())
        for word in (b"everybody", b"orange", b"zorp"):
            with self.subTest(word=word):
                self.assertNotIn(word, text)

    def test_an_earlier_stress_needs_a_partner(self):
        self.assertNotIn("midnight", "\n".join(self.files["IT.2"].lines()))

    def test_casual_variant_makes_no_group(self):
        self.assertNotIn("last", "\n".join(self.group("AT.1", "S")))


class FiguresTest(FixtureRun):
    def score(self, name):
        shown = {e.word for f in self.files.values() for s in f.screens
                 for line in s.lines for e in line.entries}
        return score_file(self.files[name], words_by_tail(shown, self.inputs.cmudict))

    def test_precision_and_recall(self):
        cases = [("AT.1", 1.0, 1.0),
                 ("AH.1", 1 / 3, 1.0),   # law, saw, spa: spa rhymes with neither
                 ("U.1", 1.0, 0.5)]      # cute and mute miss boot, which is in OO.1
        for name, precision, recall in cases:
            with self.subTest(file=name):
                score = self.score(name)
                self.assertAlmostEqual(score.precision, precision)
                self.assertAlmostEqual(score.recall, recall)


class WriteTest(unittest.TestCase):
    def run_main(self, folder, out):
        with contextlib.redirect_stdout(io.StringIO()) as printed:
            status = generate.main(["--sources", str(folder), "--out", str(out)])
        return status, printed.getvalue()

    def test_main_writes_the_same_bytes_every_time(self):
        with tempfile.TemporaryDirectory() as tmp:
            tmp = Path(tmp)
            fixture.install(tmp / "src")
            status, printed = self.run_main(tmp / "src", tmp / "a")
            self.assertEqual(status, 0)
            self.run_main(tmp / "src", tmp / "b")
            names = sorted(p.name for p in (tmp / "a").iterdir())
            self.assertEqual(len(names), 46)  # the 45 lists and the sounds file
            for name in names:
                self.assertEqual((tmp / "a" / name).read_bytes(), (tmp / "b" / name).read_bytes())
            self.assertIn(b"\r\nblat, that, cat, hat, bat\r\n", (tmp / "a" / "AT.1").read_bytes())
            self.assertRegex(printed, r"\nall +\d+ .* 0 +\d\.\d{3} +\d\.\d{3}\n")

    def test_nothing_is_written_when_a_file_breaks_a_limit(self):
        broken = RhymeFile("A", 1, [Screen("T", 1, 1, [Line("x" * 79, [])])])
        with tempfile.TemporaryDirectory() as tmp:
            with contextlib.redirect_stderr(io.StringIO()) as errors:
                self.assertFalse(generate.write_files([broken], Path(tmp) / "out"))
            self.assertFalse((Path(tmp) / "out").exists())
            self.assertIn("A.1: line 2 is 79 characters long", errors.getvalue())


if __name__ == "__main__":
    unittest.main()
