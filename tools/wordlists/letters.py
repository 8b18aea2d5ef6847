"""Search letters: the consonant sounds after a group's stressed vowel."""

SPELLED_AS = {"JH": "J", "HH": "H"}
# With no consonant the group is named by its vowel code; AT, IT, OB and UP
# give one letter so that typing "up" never lands on the open group (duh).
OPEN_LETTERS = {"AT": "A", "IT": "I", "OB": "O", "UP": "U"}
SHORT_OO_MARK = "U"


def cluster_letters(cluster, voiced_th=False, hard_ng=False):
    """Letters for a consonant cluster. voiced_th spells DH as DH (not TH) and
    hard_ng spells NG G as NGG (not NG); both only serve to tell groups apart."""
    out, i = [], 0
    while i < len(cluster):
        p = cluster[i]
        nxt = cluster[i + 1] if i + 1 < len(cluster) else None
        if p == "NG" and nxt == "K":
            out.append("N")
        elif p == "NG" and nxt == "G":
            out.append("NGG" if hard_ng else "NG")
            i += 1
        elif p == "K" and nxt == "S" and i == 0:
            out.append("X")
            i += 1
        elif p == "DH":
            out.append("DH" if voiced_th else "TH")
        else:
            out.append(SPELLED_AS.get(p, p))
        i += 1
    return "".join(out)


def group_letters(code, short_oo, cluster, distinguish=False):
    prefix = SHORT_OO_MARK if short_oo else ""
    if not cluster:
        return prefix or OPEN_LETTERS.get(code, code)
    return prefix + cluster_letters(cluster, voiced_th=distinguish, hard_ng=distinguish)


def resolve_letters(code, keys):
    """Letters for each (short_oo, cluster) key of one file. Where two keys would
    share letters, a key with DH or NG G takes its distinguishing spelling;
    keys that still share letters form one group."""
    plain = {key: group_letters(code, *key) for key in keys}
    sharing = {}
    for key, letters in plain.items():
        sharing.setdefault(letters, set()).add(key)
    resolved = {}
    for key, letters in plain.items():
        distinct = group_letters(code, *key, distinguish=True)
        resolved[key] = distinct if len(sharing[letters]) > 1 else letters
    return resolved
