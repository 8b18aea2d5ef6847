"""Line-level precision and recall against CMUdict's perfect rhymes."""

from dataclasses import dataclass

from pronounce import rhyme_tail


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
        return self.precision_sum / self.precision_n if self.precision_n else 1.0

    @property
    def recall(self):
        return self.recall_sum / self.recall_n if self.recall_n else 1.0


def rhyme_sets(rhyme_file):
    """The words shown for each rhyme tail of each group (a block may run over
    several lines and screens): {(letters, block key): {word: tails}}."""
    sets = {}
    for screen in rhyme_file.screens:
        for line in screen.lines:
            for e in line.entries:
                words = sets.setdefault((screen.letters, e.block_key), {})
                words.setdefault(e.word, set()).add(e.tail)
    return sets


def words_by_tail(words, cmudict):
    """Every perfect-rhyme tail of every CMUdict pronunciation of the words."""
    index = {}
    for word in words:
        for pron in cmudict[word]:
            tail = rhyme_tail(pron)
            if tail is not None:
                index.setdefault(tail, set()).add(word)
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
