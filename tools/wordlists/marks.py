"""Syllable marks for double and triple rhymes: ' before the second rhyming
syllable and - before the third (hap'py, beau'ti-ful, cov'er-ing)."""

from pronounce import base, said_alike, vowel_positions
from spelling import STEM_E_SUFFIXES, is_vowel_letter

SECOND_MARK = "'"
THIRD_MARK = "-"
# A morpheme boundary before these endings wins over the consonant rules.
SUFFIXES = ("ing", "ings", "est", "ish", "ed")
HISSING_ENDINGS = ("sh", "ch", "ss", "x", "z")
# Endings that begin with a consonant and go whole after a word, and what
# may follow them.
CONSONANT_SUFFIXES = ("less", "ness", "ful", "ly", "ment")
SUFFIX_FOLLOWERS = ("", "s", "es", "ly", "ness")
ING_FOLLOWERS = ("ly", "ful", "ness")      # endings that may follow an -ing
# Prefixes a stem may follow before its suffix (unrelat'ed, maladjust'ed).
PREFIXES = ("un", "non", "dis", "mis", "mal", "re", "in", "tele")
# Endings that stay whole before a further suffix (fa'mous-ly, hope'less-ness,
# addi'tion-al, commis'sion-er, parish'ion-er).
WHOLE_ENDINGS = ("ous", "less", "ness", "ful", "ion")
LEFT_STICKY = ("gh", "ck", "x")            # stay with the vowel before them
IGH_T = "ight"
GLIDES = ("w", "y")                        # stay left after a, e, o: flow'er, play'er
DIGRAPHS = ("ch", "sh", "th", "ph", "wh", "qu", "ng")
SOFTENED = ("c", "t", "s", "g")              # before i + vowel: na'tion, spe'cial
ONSETS = frozenset(
    "b c d f g h j k l m n p r s t v w y z ch sh th ph wh qu "
    "bl br cl cr dr dw fl fr gl gr kl kn pl pr tr tw wr sc sk sl sm sn sp st sw "
    "chr phr sch scr shr spl spr squ str thr".split())


def unmarked(shown):
    """The word without its syllable marks."""
    return shown.replace(SECOND_MARK, "").replace(THIRD_MARK, "")


def _units(letters):
    units, i = [], 0
    while i < len(letters):
        step = 2 if letters[i:i + 2] in DIGRAPHS else 1
        units.append(letters[i:i + step])
        i += step
    return units


def _onset_start(units, keep_one):
    """Index of the first unit of the longest valid onset at the end of units."""
    for u in range(len(units)):
        if "".join(units[u:]) in ONSETS and not (keep_one and u == 0):
            return u
    return len(units)


def _is_doubled_word(stem, lexicon):
    """A word with its last letter doubled (runn, padd)."""
    return len(stem) >= 2 and stem[-1] == stem[-2] and stem[:-1] in lexicon


def _undoubled_stem(word, b_start, lexicon):
    """run'ning, unwit'ting, but add'ed: the doubled letter came with the
    suffix when only the stem without it is a word, alone or after a prefix."""
    stem = word[:b_start]
    return stem not in lexicon and (_is_doubled_word(stem, lexicon) or any(
        stem.startswith(p) and _is_doubled_word(stem[len(p):], lexicon) for p in PREFIXES))


def _ends_in_consonant_l(stem):
    return len(stem) >= 2 and stem[-1] == "l" and not is_vowel_letter(stem, len(stem) - 2)


def _is_word_form(stem, lexicon):
    """want'ed, mak'ing, hap'pi-est, run'ning: a word as it stands before the
    suffix, having lost its e, turned its y into i or doubled its last letter.
    An -le that loses its e keeps its l with the suffix (fid'dling, no'blest)."""
    return (stem in lexicon or (stem + "e" in lexicon and not _ends_in_consonant_l(stem))
            or (stem.endswith("i") and stem[:-1] + "y" in lexicon)
            or _is_doubled_word(stem, lexicon))


def _stem_is_word(stem, lexicon):
    """A word form, or one after a prefix or a word (unrelat'ed, weight'lift-ing);
    har'vest, cei'ling and na'ked only look like they have suffixes."""
    return _is_word_form(stem, lexicon) or any(
        (stem[:i] in PREFIXES or stem[:i] in lexicon) and _is_word_form(stem[i:], lexicon)
        for i in range(2, len(stem) - 2))


def _is_hissing_plural(ending, stem, lexicon):
    """nour'ish-es, pol'ish-es: -es after a word as it stands that ends in a
    hissing sound (not fa'ces, whose stem lost its e)."""
    return ending == "es" and stem.endswith(HISSING_ENDINGS) and stem in lexicon


def _is_suffix(word, b_start, lexicon):
    """A syllabic ending after a stem that is a word; -ed makes a syllable only
    after t or d (want'ed, bab'bled), and none follows qu, whose u is a w sound
    (con'quest, van'quish)."""
    ending, stem = word[b_start:], word[:b_start]
    if ending.startswith("ing") and ending[3:] in ING_FOLLOWERS:
        ending = "ing"                # mean'ing-ful, alarm'ing-ly
    if _is_hissing_plural(ending, stem, lexicon):
        return True
    return (ending in SUFFIXES and not stem.endswith("qu")
            and (ending != "ed" or stem[-1:] in ("t", "d"))
            and _stem_is_word(stem, lexicon))


def _after_sticky(word, pos, end):
    """Skip the letters that stay with the vowel before them; after igh a t
    stays too (bright'er, eight'y, night'in-gale; but daugh'ter)."""
    while pos < end:
        if word.startswith(IGH_T, pos - 1):
            pos += len(IGH_T) - 1
        elif word.startswith(LEFT_STICKY, pos):
            pos += next(len(s) for s in LEFT_STICKY if word.startswith(s, pos))
        elif word[pos] in GLIDES and word[pos - 1] in "aeo":
            pos += 1
        else:
            return pos
    return pos


def split_consonants(word, a_end, b_span, stressed_short, lexicon):
    """Where the syllable boundary falls in the consonant letters between a
    vowel ending at a_end and the vowel letters of b_span."""
    b_start, b_end = b_span
    if _is_suffix(word, b_start, lexicon):
        return b_start - 1 if _undoubled_stem(word, b_start, lexicon) else b_start
    whole = next((p for p in range(a_end + 1, b_start + 1)
                  if word[:p].endswith(WHOLE_ENDINGS)), None)
    if whole is not None:
        return whole
    pos = _after_sticky(word, a_end, b_start)
    stressed_short = stressed_short and pos == a_end
    rest = word[pos:b_start]
    if not rest:
        return pos
    b_letters = word[b_start:b_end]
    if b_letters.startswith("i") and len(b_letters) > 1 and rest.endswith(SOFTENED):
        # con'scious: sc says one sound after another consonant (but lus'cious)
        return b_start - 2 if rest.endswith("sc") and len(rest) > 2 else b_start - 1
    for i in range(len(rest) - 1):
        if rest[i] == rest[i + 1]:
            return pos + i + 1
    if b_letters == "e" and word[b_end:] in ("", "s", "d") and rest.endswith("l") and len(rest) > 1:
        return b_start - 2
    return _onset_split(word, pos, rest, stressed_short)


def _onset_split(word, pos, rest, keep_one):
    """The boundary in the consonant letters rest, starting at pos, that gives
    the next syllable the longest valid onset; a qu kept after a short vowel
    still gives it the u, a w sound (liq'uid, aq'ue-duct)."""
    units = _units(rest)
    cut = pos + len("".join(units[:_onset_start(units, keep_one)]))
    return cut - 1 if word[pos:cut].endswith("qu") else cut


def _first_word_reading(pron, first_prons):
    """The reading of a compound's first word that the pronunciation begins
    with, said as it is alone, or None (don is not said in donate)."""
    return next((f for f in first_prons if said_alike(pron[:len(f)], f)), None)


def compound_joins(word, pron, cmudict, lexicon):
    """Where a compound of two words joins before a vowel with secondary
    stress (bull'fight, some'one, week'end): {index of that vowel: letter
    position}, the first word said as it is alone holding the vowels before
    it. A second word that begins with a vowel after a first word's
    unstressed syllable is an ending that takes its consonant (med'i-cate,
    liq'ui-date, not medic + ate)."""
    vowels = [pron[i] for i in vowel_positions(pron)]
    joins = {}
    for p in range(2, len(word) - 1):
        first, second = word[:p], word[p:]
        if not (first in lexicon and second in lexicon and first in cmudict):
            continue
        said = _first_word_reading(pron, cmudict[first])
        if said is None:
            continue
        first_vowels = [said[i] for i in vowel_positions(said)]
        n = len(first_vowels)
        if (0 < n < len(vowels) and vowels[n].endswith("2")
                and not (is_vowel_letter(word, p) and first_vowels[-1].endswith("0"))):
            joins.setdefault(n, p)
    return joins


# Sounds of the letters ng that belong to two syllables.
SPLIT_NG_SOUNDS = (("NG", "G"), ("N", "G"), ("N", "JH"))


def _keeps_soft_e(word, b_span):
    """An e after c or g that the dictionary reads with the a of -able or
    -ably: it belongs to the stem, whose c or g it keeps soft."""
    b_start, b_end = b_span
    return (word[b_start - 1:b_start] in ("c", "g") and word[b_start:b_end] == "ea"
            and word[b_end:].startswith("bl"))


def _ng_word_before_ing(word, at, sounds, lexicon):
    """hang'ings: an -ing after a word ending in ng keeps the ng with the word
    where the dictionary says NG G (not in ran'ging)."""
    return (("NG", "G") in sounds and word[at + 2:] in ("ing", "ings")
            and word[:at + 2] in lexicon)


def hard_ng_splits(word, pron, alignment, lexicon):
    """fin'ger, pen'guin, intan'gi-ble: where an ng says NG G, N G or N JH
    between two vowels, with no silent e between, the n and the g go to
    different syllables, but for an -ing after a word (hang'ings).
    {index of the later vowel: letter position}."""
    vowels = vowel_positions(pron)
    splits = {}
    for k in range(len(vowels) - 1):
        between = [base(p) for p in pron[vowels[k] + 1:vowels[k + 1]]]
        a, b = alignment.vowel_spans[k], alignment.vowel_spans[k + 1]
        silent_e = any(a and b and a[1] <= x and y <= b[0] for x, y in alignment.silent_spans)
        sounds = set(zip(between, between[1:]))
        if (sounds & set(SPLIT_NG_SOUNDS) and a and b and not silent_e
                and not _keeps_soft_e(word, b)):    # strange'ly, change'a-ble: the stem keeps e
            at = word.find("ng", a[1], b[0])
            if at >= 0 and not _ng_word_before_ing(word, at, sounds, lexicon):
                splits[k + 1] = at + 1
    return splits


def er_splits(word, pron, alignment):
    """whis'per-ers, mys'ter-y: the r of an unstressed ER stays with its vowel
    before the next one. {index of the later vowel: letter position}."""
    vowels = vowel_positions(pron)
    splits = {}
    for k in range(len(vowels) - 1):
        a, b = alignment.vowel_spans[k], alignment.vowel_spans[k + 1]
        if pron[vowels[k]] == "ER0" and a and b and word[a[1]:b[0]] == "r":
            splits[k + 1] = a[1] + 1
    return splits


SYLLABIC_M_ENDINGS = ((("M",), "m"), (("M", "Z"), "ms"))


def syllabic_m_split(word, pron, alignment):
    """rhyth'm, sarcas'm: a last vowel that the spelling leaves out before a
    final m is that m. {index of the vowel: letter position}."""
    vowels = vowel_positions(pron)
    if len(vowels) < 2 or alignment.vowel_spans[-1] is not None:
        return {}
    after = tuple(base(p) for p in pron[vowels[-1] + 1:])
    for sounds, letters in SYLLABIC_M_ENDINGS:
        if after == sounds and word.endswith(letters):
            return {len(vowels) - 1: len(word) - len(letters)}
    return {}


# The sounds and letters of an -er ending after a word (post'er, research'ers).
AGENT_ENDINGS = ((["ER"], "er"), (["ER", "Z"], "ers"))
OWN_ENDINGS = ("ing", "ed")        # cornering, pondered: the -er word is a stem itself


def _said_as(said, word, cmudict):
    return any([base(p) for p in pron] == said for pron in cmudict.get(word, ()))


def agent_er_split(word, pron, cmudict, lexicon, counts):
    """post'er, contain'er, mak'er, research'ers: an -er said after a word as
    that word is said alone goes after the word, where the word is at least
    as frequent as the -er word (not af'ter, mis'ter, in'ner) and the -er word
    takes no endings of its own (not cor'ner, pon'der); so does one after a
    compound of two words said so (songwrit'er, dressmak'ers).
    {index of the last vowel: letter position}."""
    vowels = vowel_positions(pron)
    said = [base(p) for p in pron]
    for sounds, ending in AGENT_ENDINGS:
        stem = word[:len(word) - len(ending)]
        if (len(vowels) < 2 or not word.endswith(ending) or said[vowels[-1]:] != sounds
                or any(stem + "er" + e in lexicon for e in OWN_ENDINGS)):
            continue
        if any(_is_said_stem(said[:vowels[-1]], w, stem + "er", cmudict, lexicon, counts)
               for w in (stem, stem + "e")):
            return {len(vowels) - 1: len(stem)}
    return {}


MIN_COMPOUND_PART = 3   # letters of each word of a compound stem (song + write)


def _is_said_stem(said, stem, er_word, cmudict, lexicon, counts):
    """Whether said is the stem of er_word as it is said alone, a word at
    least as frequent as er_word; or a compound whose second word is such a
    stem of er_word's end (song + write of songwriter; not school + mast, as
    mas'ter is no mast + er)."""
    if stem in lexicon:
        return counts.get(stem, 0) >= counts.get(er_word, 0) and _said_as(said, stem, cmudict)
    for cut in range(MIN_COMPOUND_PART, len(stem) - MIN_COMPOUND_PART + 1):
        first, second, second_er = stem[:cut], stem[cut:], er_word[cut:]
        if (first in lexicon and second in lexicon
                and not any(second_er + e in lexicon for e in OWN_ENDINGS)
                and any(_is_said_stem(said[len(f):], second, second_er, cmudict, lexicon, counts)
                        for f in cmudict.get(first, ()) if said[:len(f)] == [base(p) for p in f])):
            return True
    return False


def _suffix_after_word(word, p, lexicon, counts):
    """Whether a consonant suffix at p ends the word (or one ending follows)
    after a word as it stands that is at least as frequent (not simp'ly)."""
    suffix = next((x for x in CONSONANT_SUFFIXES if word.startswith(x, p)), None)
    if suffix is None or word[p + len(suffix):] not in SUFFIX_FOLLOWERS:
        return False
    stem = word[:p]
    return stem in lexicon and counts.get(stem, 0) >= counts.get(word[:p + len(suffix)], 0)


def consonant_suffix_split(word, alignment, lexicon, counts):
    """sleep'less, dark'ness, deep'ly: a suffix that begins with a consonant
    goes whole after a word, whatever onset its letters would make, but for a
    word whose last vowel letter is silent before it.
    {index of the suffix's vowel: letter position}."""
    return {k: span[0] - 1 for k, span in enumerate(alignment.vowel_spans)
            if span and span[0] >= 2 and _suffix_after_word(word, span[0] - 1, lexicon, counts)
            and not _after_silent_vowel(alignment, span[0] - 1)}


def _after_silent_vowel(alignment, p):
    """typ'i-cally, ba'si-cally: where the stem's last vowel letter is not
    said, the silent-letter rules place the mark."""
    return any(end in (p - 1, p) for _, end in alignment.silent_spans)


def fixed_boundaries(word, pron, alignment, cmudict, lexicon, counts):
    """The boundaries the sounds and the stems decide before the letters do:
    compound joins, then hard ng splits, a consonant suffix or an -er after a
    word, the r of ER and a syllabic m."""
    return {**syllabic_m_split(word, pron, alignment), **er_splits(word, pron, alignment),
            **agent_er_split(word, pron, cmudict, lexicon, counts),
            **consonant_suffix_split(word, alignment, lexicon, counts),
            **hard_ng_splits(word, pron, alignment, lexicon),
            **compound_joins(word, pron, cmudict, lexicon)}


def boundary(word, alignment, k, stressed_short, lexicon, fixed):
    """Letter position of the boundary between rhyming vowels k and k + 1: one
    the sounds fix, else by the letters; None when either vowel is a syllabic
    consonant without vowel letters (rhythm)."""
    a, b = alignment.vowel_spans[k], alignment.vowel_spans[k + 1]
    if k + 1 in fixed:
        return fixed[k + 1]
    if a is None or b is None:
        return None
    silent = [s for s in alignment.silent_spans if a[1] <= s[0] and s[1] <= b[0]]
    if _keeps_soft_e(word, b):
        return b[0] + 1               # replace'a-ble: the e keeps the c soft
    if silent and word[silent[-1][0]:] == "ally":
        return silent[-1][0] - 1      # ba'si-cally: the c goes with the silent a
    if silent and silent[-1] in alignment.dropped_spans:
        # a vowel a casual reading drops: the syllable before ends where it
        # does when the vowel is said (nat'ural-ly, per'sonal-ly, occa'sional-ly)
        return split_consonants(word, a[1], silent[-1], stressed_short, lexicon)
    if silent and _is_syncope(word, a, silent[-1], stressed_short, lexicon):
        return a[1] + len(_units(word[a[1]:silent[-1][0]])[0])   # sev'eral, choc'olate
    if silent:
        return silent[-1][1]          # hope'less: the silent e stays with its stem
    return split_consonants(word, a[1], b, stressed_short, lexicon)


def _is_syncope(word, a_span, silent_span, stressed_short, lexicon):
    """A middle vowel not said after a stressed short vowel and a consonant
    (sev'eral, tem'pera-ture, choc'olate): the short vowel keeps one consonant,
    as it does when the vowel is said; the e that ends a word (some'thing) or
    a stem before a suffix and the vowel of busi'ness stay as they are."""
    return (stressed_short and silent_span[0] > a_span[1]
            and not word[silent_span[1]:].startswith(STEM_E_SUFFIXES)
            and word[:silent_span[1]] not in lexicon)


def mark_word(word, alignment, stressed, rhyme_type, stressed_short, lexicon, fixed):
    """The word with its syllable marks; stressed is the index of the stressed
    vowel among the pronunciation's vowels. A mark without a boundary, or one
    that would not fall strictly inside the word after the mark before it, is
    left out."""
    positions = [boundary(word, alignment, stressed + k, stressed_short and k == 0, lexicon,
                          fixed)
                 for k in range(rhyme_type - 1)]
    out, last = [], 0
    for mark, pos in zip((SECOND_MARK, THIRD_MARK), positions):
        if pos is not None and last < pos < len(word):
            out += [word[last:pos], mark]
            last = pos
    out.append(word[last:])
    return "".join(out)
