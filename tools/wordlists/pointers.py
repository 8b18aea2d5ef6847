"""Pointers between files: a sound that the spelling puts into two or more
vowel files (very, marry, scary; caught, not) is named in the header of each
of its groups, "; also AT.2 -R, A.2 -R"."""

from pronounce import heard_tail

# Vowels that many speakers say alike: the ones of caught and cot (not before
# R: for and far stay apart), and those of merry, marry and Mary before R.
SAID_ALIKE = {"AO": "AA"}
SAID_ALIKE_BEFORE_R = {"AE": "EH", "EY": "EH"}
# A U file's groups are also written into the OO file, so a pointer between
# the two names the same words.
WRITTEN_TWICE = frozenset(("U", "OO"))


def sound_key(tail):
    """The sound from the stressed vowel on, as many speakers say it."""
    heard = heard_tail(tail)
    alike = SAID_ALIKE_BEFORE_R if heard[1:2] == ("R",) else SAID_ALIKE
    return (alike.get(heard[0], heard[0]),) + heard[1:]


def _group_sounds(rhyme_file):
    """{letters: {sound key: summed count}} of the file's groups."""
    sounds = {}
    for screen in rhyme_file.screens:
        group = sounds.setdefault(screen.letters, {})
        for line in screen.lines:
            for e in line.entries:
                key = sound_key(e.tail)
                group[key] = group.get(key, 0) + e.count
    return sounds


def link_files(files):
    """Set each screen's pointers to the groups of other files of its rhyme
    type that hold the same sound, the one sharing the most frequency first."""
    sounds = {f.name: _group_sounds(f) for f in files}
    for f in files:
        others = [g for g in files if g.rhyme_type == f.rhyme_type and g.code != f.code
                  and {g.code, f.code} != WRITTEN_TWICE]
        for letters, mine in sounds[f.name].items():
            pointers = []
            for g in others:
                for their_letters, theirs in sounds[g.name].items():
                    shared = sum(min(mine[k], theirs[k]) for k in mine.keys() & theirs.keys())
                    if shared:
                        pointers.append((-shared, "%s -%s" % (g.name, their_letters)))
            for screen in f.screens:
                if screen.letters == letters:
                    screen.also = [p for _, p in sorted(pointers)]
