"""Line-level precision and recall against CMUdict's perfect rhymes."""

from dataclasses import dataclass

from entries import distinct_pronunciations
from pronounce import heard_tail, last_stress, rhyme_tails, tail_from


def share(part, whole):
    """part / whole, and 1 where there is nothing to count."""
    return part / whole if whole else 1.0


@dataclass
class Score:
    precision_sum: float = 0.0
    precision_n: int = 0
    recall_sum: float = 0.0
    recall_n: int = 0

    def add(self, other):
        self.precision_sum += other.precision_sum
        self.precision_n += other.precision_n
        self.recall_sum += other.recall_sum
        self.recall_n += other.recall_n

    @property
    def precision(self):
        return share(self.precision_sum, self.precision_n)

    @property
    def recall(self):
        return share(self.recall_sum, self.recall_n)


def rhyme_sets(rhyme_file):
    """The words shown for each rhyme tail of each group (a block may run over
    several lines and screens): {(letters, block key): {word: tails}}."""
    sets = {}
    for screen in rhyme_file.screens:
        for line in screen.lines:
            for e in line.entries:
                words = sets.setdefault((screen.letters, e.block_key), {})
                words.setdefault(e.word, set()).add(heard_tail(e.tail))
    return sets


def words_by_tail(words, cmudict):
    """Every perfect-rhyme tail, from the last primary stress and from the last
    stressed syllable, of every pronunciation of the words that is no casual
    form of another (las' for last)."""
    index = {}
    for word in words:
        for _, pron in distinct_pronunciations(cmudict[word]):
            for tail in rhyme_tails(pron):
                index.setdefault(heard_tail(tail), set()).add(word)
    return index


def score_file(rhyme_file, index):
    """Mean over the words shown: the share of a word's line partners that are
    perfect rhymes (precision; a word alone on its line has none to judge) and
    of its perfect rhymes that are its line partners (recall)."""
    score = Score()
    for words in rhyme_sets(rhyme_file).values():
        for word, tails in words.items():
            shown = set(words) - {word}
            true = set().union(*(index.get(t, set()) for t in tails)) - {word}
            hits = len(shown & true)
            if shown:
                score.precision_sum += hits / len(shown)
                score.precision_n += 1
            if true:
                score.recall_sum += hits / len(true)
                score.recall_n += 1
    return score


def last_stress_index(words, cmudict):
    """The words by the tail from the last stressed syllable of each of their
    pronunciations."""
    index = {}
    for word in words:
        for pron in cmudict[word]:
            tail = tail_from(pron, last_stress(pron))
            if tail is not None:
                index.setdefault(heard_tail(tail), set()).add(word)
    return index


@dataclass
class CommonWordScore:
    """For the most frequent one-syllable words of the .1 files: their rhymes
    at the last stressed syllable that stand in their group, and their
    line-mates that rhyme with them."""
    words: int = 0
    rhymes: int = 0
    rhymes_in_group: int = 0
    mates: int = 0
    rhyming_mates: int = 0

    @property
    def group_recall(self):
        return share(self.rhymes_in_group, self.rhymes)

    @property
    def mate_precision(self):
        return share(self.rhyming_mates, self.mates)


def _single_entries(files):
    """Each one-syllable entry of the .1 files with the words of its group and
    of its line block."""
    for f in files:
        if f.rhyme_type != 1:
            continue
        groups, blocks = {}, rhyme_sets(f)
        for s in f.screens:
            groups.setdefault(s.letters, set()).update(
                e.word for line in s.lines for e in line.entries)
        for s in f.screens:
            for e in (e for line in s.lines for e in line.entries if e.syllables == 1):
                yield e, groups[s.letters], set(blocks[(s.letters, e.block_key)])


def score_common_words(files, word_set, cmudict, how_many):
    """The CommonWordScore of the how_many most frequent one-syllable words."""
    found = list(_single_entries(files))
    counts = {e.word: e.count for e, _, _ in found}
    common = set(sorted(counts, key=lambda w: (-counts[w], w))[:how_many])
    rhymes_of = last_stress_index(word_set, cmudict)
    groups, mates = {}, {}
    for e, group, block in found:
        if e.word in common:
            groups.setdefault((e.word, heard_tail(e.tail)), set()).update(group)
            mates.setdefault(e.word, set()).update(block - {e.word})
    score = CommonWordScore(words=len(common))
    for (word, tail), group in groups.items():
        rhymes = rhymes_of.get(tail, set()) - {word}
        score.rhymes += len(rhymes)
        score.rhymes_in_group += len(rhymes & group)
    for word, found_mates in mates.items():
        tails = set().union(*(rhyme_tails(p) for p in cmudict[word]))
        score.mates += len(found_mates)
        score.rhyming_mates += sum(
            1 for m in found_mates
            if tails & set().union(*(rhyme_tails(p) for p in cmudict[m])))
    return score


def lone_word_counts(rhyme_file):
    """(word lines holding one word, word lines, line blocks of one word, line blocks)."""
    lines = [line for s in rhyme_file.screens for line in s.lines]
    blocks = list(rhyme_sets(rhyme_file).values())
    return (sum(1 for line in lines if len(line.entries) == 1), len(lines),
            sum(1 for b in blocks if len(b) == 1), len(blocks))
