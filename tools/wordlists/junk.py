"""Words that are no rhyming words for this list: names, places, fragments,
letter names and foreign words."""

# SCOWL levels 50 and up hold the rarer words; there a word that the subtitles
# mostly write with a capital is a name or a place (tony, carl, chez, zee).
RARE_LEVEL = 50
# Two-letter words above this level are fragments and foreign words (en, de, ne).
TWO_LETTER_LEVEL = 40


def is_junk(word, level, capitalised, stoplist, real=frozenset()):
    """real: words the rules would take for junk that are not (sprite, ye)."""
    return word not in real and (
        word in stoplist or (level >= RARE_LEVEL and word in capitalised)
        or (len(word) == 2 and level > TWO_LETTER_LEVEL))


def clean_lexicon(levels, capitalised, stoplist, real=frozenset()):
    """The words of {word: SCOWL level} that are not junk."""
    return {w for w, level in levels.items()
            if not is_junk(w, level, capitalised, stoplist, real)}
