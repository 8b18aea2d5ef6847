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


def group_letters(code, short_oo, cluster, voiced_th=False, hard_ng=False):
    prefix = SHORT_OO_MARK if short_oo else ""
    if not cluster:
        return prefix or OPEN_LETTERS.get(code, code)
    return prefix + cluster_letters(cluster, voiced_th, hard_ng)


def _has_hard_ng(cluster):
    return any(a == "NG" and b == "G" for a, b in zip(cluster, cluster[1:]))


def resolve_letters(code, keys):
    """Letters for each (short_oo, cluster) key of one file. Where two keys would
    share letters and one has DH (or NG G), every DH (or NG G) of the file takes
    its distinguishing spelling, so that one sound has one spelling in a file;
    keys that still share letters form one group."""
    sharing = {}
    for key in keys:
        sharing.setdefault(group_letters(code, *key), set()).add(key)
    clashing = [cluster for same in sharing.values() if len(same) > 1 for _, cluster in same]
    voiced_th = any("DH" in cluster for cluster in clashing)
    hard_ng = any(_has_hard_ng(cluster) for cluster in clashing)
    return {key: group_letters(code, *key, voiced_th=voiced_th, hard_ng=hard_ng) for key in keys}
