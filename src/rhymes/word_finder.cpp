#include "rhymes/word_finder.h"

#include <algorithm>
#include <bit>
#include <compare>
#include <cstdint>
#include <string_view>
#include <utility>

#include "rhymes/rhyme_index.h"
#include "runtime/errors.h"
#include "runtime/strings.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quol {
namespace {

constexpr std::size_t kMaxCloseSpellings = 3;
constexpr std::size_t kMaxEdits = 2;
constexpr std::string_view kExampleLead = "as in ";
constexpr std::string_view kSeeAlsoSeparator = ", ";
// Typed after a word that is spelled like a vowel code, so that it is taken as a word.
constexpr char kWordMark = '!';

bool IsSyllableMark(char c) { return c == '\'' || c == '-'; }
bool IsWordSeparator(char c) { return c == ',' || c == ' '; }

// The word after "as in " in the header's free text; empty when there is none.
std::string HeaderExample(const std::string& header) {
    const std::size_t lead = header.find(kExampleLead);
    if (lead == std::string::npos) return {};
    const std::size_t start = lead + kExampleLead.size();
    return header.substr(start, header.find_first_of(" ;", start) - start);
}

// The groups after "; also " in the header's free text, split at ", ".
std::vector<std::string> HeaderSeeAlso(const std::string& header) {
    std::vector<std::string> groups;
    const std::size_t lead = header.find(kSeeAlsoLead);
    if (lead == std::string::npos) return groups;
    for (std::size_t start = lead + kSeeAlsoLead.size(); start < header.size();) {
        const std::size_t end = std::min(header.find(kSeeAlsoSeparator, start), header.size());
        if (end > start) groups.push_back(header.substr(start, end - start));
        start = end + kSeeAlsoSeparator.size();
    }
    return groups;
}

std::size_t SizeDifference(std::string_view a, std::string_view b) {
    return a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
}

// Edits (insertions, deletions, substitutions, and swaps of two neighbouring
// letters, the commonest slip) from one word to others, or kMaxEdits + 1 once
// it is clear there are more. Its rows are kept, as it is asked of every word.
class EditCounter {
public:
    explicit EditCounter(std::string_view from) : a_(from) {}

    std::size_t To(std::string_view b) {
        const std::size_t tooMany = kMaxEdits + 1;
        if (SizeDifference(a_, b) > kMaxEdits) return tooMany;
        for (std::vector<std::size_t>* row : {&beforePrevious_, &previous_, &current_})
            row->assign(b.size() + 1, 0);
        for (std::size_t j = 0; j <= b.size(); ++j) previous_[j] = j;
        std::size_t previousLeast = 0;
        for (std::size_t i = 1; i <= a_.size(); ++i) {
            current_[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const std::size_t substitution = previous_[j - 1] + (a_[i - 1] == b[j - 1] ? 0 : 1);
                current_[j] = std::min({substitution, previous_[j] + 1, current_[j - 1] + 1});
                if (i > 1 && j > 1 && a_[i - 1] == b[j - 2] && a_[i - 2] == b[j - 1])
                    current_[j] = std::min(current_[j], beforePrevious_[j - 2] + 1);
            }
            // A swap reaches back two rows, so one row over the limit ends nothing.
            const std::size_t least = *std::min_element(current_.begin(), current_.end());
            if (least > kMaxEdits && previousLeast > kMaxEdits) return tooMany;
            previousLeast = least;
            std::swap(beforePrevious_, previous_);
            std::swap(previous_, current_);
        }
        return std::min(previous_[b.size()], tooMany);
    }

private:
    std::string_view a_;
    std::vector<std::size_t> beforePrevious_, previous_, current_;
};

// A word of the lists near the typed one, ordered as the spellings are
// offered: its fields in the order they rank. Fewest edits first; among
// equals, a word that starts as the typed one does (a first letter is seldom
// the slip), then one of the same letters (two swapped), then one of its
// length (a slip of the finger seldom adds or drops a letter), then the alphabet.
struct CloseSpelling {
    std::size_t edits;
    bool otherFirstLetter;
    bool otherLetters;
    std::size_t lengthDifference;
    std::string spelling;
    auto operator<=>(const CloseSpelling&) const = default;
};

// The word typed, without the blanks around it or the vowel-code mark after it.
std::string WithoutBlanksOrMark(const std::string& text) {
    std::string word = TrimLeft(TrimRight(text));
    if (word.ends_with(kWordMark)) word.pop_back();
    return word;
}

char FoldedCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Where the key's letters end in the text when the text's letters, syllable
// marks left out and A-Z in lower case, begin with them.
std::optional<std::size_t> KeyLettersEnd(std::string_view text, std::string_view key) {
    std::size_t at = 0;
    for (std::size_t matched = 0; matched < key.size(); ++at) {
        if (at == text.size()) return std::nullopt;
        if (IsSyllableMark(text[at])) continue;
        if (FoldedCase(text[at]) != key[matched]) return std::nullopt;
        ++matched;
    }
    return at;
}

bool LettersBeginWith(std::string_view text, std::string_view key) {
    return KeyLettersEnd(text, key).has_value();
}

// Whether the written word's key is the key, without making the word's key.
bool IsWordOfKey(std::string_view written, std::string_view key) {
    const auto letters =
        std::count_if(written.begin(), written.end(), [](char c) { return !IsSyllableMark(c); });
    return static_cast<std::size_t>(letters) == key.size() && LettersBeginWith(written, key);
}

// What stands between the words of bytes whose lines are apart: a word
// separator or a line end.
bool EndsAWord(char c) { return IsWordSeparator(c) || c == '\r' || c == '\n'; }

// Whether the bytes from `at` on begin with the key's letters; with lines
// apart, only where they are a whole word, marks around it.
bool KeyBeginsAt(std::string_view bytes, std::size_t at, std::string_view key, bool linesApart) {
    if (FoldedCase(bytes[at]) != key.front()) return false;
    const std::optional<std::size_t> end = KeyLettersEnd(bytes.substr(at + 1), key.substr(1));
    if (!end) return false;
    if (!linesApart) return true;
    std::size_t before = at;
    while (before > 0 && IsSyllableMark(bytes[before - 1])) --before;
    std::size_t after = at + 1 + *end;
    while (after < bytes.size() && IsSyllableMark(bytes[after])) ++after;
    return (before == 0 || EndsAWord(bytes[before - 1])) &&
           (after == bytes.size() || EndsAWord(bytes[after]));
}

#if defined(__SSE2__)
// KeyHits sixteen bytes at a time, up to the last whole block with a byte
// after it; where it stopped. A byte is looked at only where the key's first
// letter stands before its second or a mark, in either case; setting the case
// bit makes a few other bytes look like letters too, which the look rejects.
std::size_t AddBlockHits(std::string_view bytes, std::string_view key, bool linesApart,
                         std::vector<std::size_t>& hits) {
    const auto caseBlind = [](char c) { return _mm_set1_epi8(static_cast<char>(c | 0x20)); };
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i first = caseBlind(key.front());
    const __m128i second = caseBlind(key.size() > 1 ? key[1] : key.front());
    const __m128i apostrophe = _mm_set1_epi8('\'');
    const __m128i hyphen = _mm_set1_epi8('-');
    const auto load = [&](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
    };
    std::size_t at = 0;
    for (; at + 17 <= bytes.size(); at += 16) {
        __m128i starts = _mm_cmpeq_epi8(_mm_or_si128(load(at), caseBit), first);
        if (key.size() > 1) {
            const __m128i next = load(at + 1);
            const __m128i marks =
                _mm_or_si128(_mm_cmpeq_epi8(next, apostrophe), _mm_cmpeq_epi8(next, hyphen));
            starts = _mm_and_si128(
                starts, _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(next, caseBit), second), marks));
        }
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(starts)); mask != 0;
             mask &= mask - 1) {
            const std::size_t start = at + static_cast<std::size_t>(std::countr_zero(mask));
            if (KeyBeginsAt(bytes, start, key, linesApart)) hits.push_back(start);
        }
    }
    return at;
}
#endif

// Where the key's letters begin in the bytes, in order, marks between them and
// in either case: where its word may stand.
std::vector<std::size_t> KeyHits(std::string_view bytes, std::string_view key, bool linesApart) {
    std::vector<std::size_t> hits;
    std::size_t at = 0;
#if defined(__SSE2__)
    at = AddBlockHits(bytes, key, linesApart, hits);
#endif
    for (; at < bytes.size(); ++at) {
        if (KeyBeginsAt(bytes, at, key, linesApart)) hits.push_back(at);
    }
    return hits;
}

// The lines that hold the offsets into the bytes the lines are views of, each
// once and in order; an offset past the lines kept has none.
std::vector<std::size_t> LinesAt(std::string_view bytes, const std::vector<std::string_view>& lines,
                                 const std::vector<std::size_t>& offsets) {
    std::vector<std::size_t> found;
    const auto startOf = [&](std::string_view line) {
        return static_cast<std::size_t>(line.data() - bytes.data());
    };
    for (const std::size_t offset : offsets) {
        const auto after = std::upper_bound(
            lines.begin(), lines.end(), offset,
            [&](std::size_t at, std::string_view line) { return at < startOf(line); });
        if (after == lines.begin()) continue;
        const auto line = static_cast<std::size_t>(after - 1 - lines.begin());
        if (offset >= startOf(lines[line]) + lines[line].size()) continue;
        if (found.empty() || found.back() != line) found.push_back(line);
    }
    return found;
}

// The written word's key, into a string kept from word to word so that a pass
// over every word of the lists makes no string a word.
void SetToWordKey(std::string_view written, std::string& key) {
    key.clear();
    for (const char c : written) {
        if (!IsSyllableMark(c)) key += FoldedCase(c);
    }
}

// Calls the action with each word of the line, as written.
template <typename Action>
void ForEachWord(std::string_view line, Action action) {
    std::size_t start = 0;
    for (std::size_t at = 0; at <= line.size(); ++at) {
        if (at < line.size() && !IsWordSeparator(line[at])) continue;
        if (at > start) action(line.substr(start, at - start));
        start = at + 1;
    }
}

// A word key's hash (32-bit FNV-1a), for the lists' word filters.
std::uint32_t HashOf(std::string_view key) {
    std::uint32_t hash = 2166136261u;
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// The filter's bits for the key: three, from one hash split in two.
constexpr int kFilterBitsPerKey = 3;
template <typename Action>
void ForEachFilterBit(std::string_view key, std::size_t bits, Action action) {
    const std::uint32_t hash = HashOf(key);
    const std::uint32_t step = (hash >> 16) | 1u;
    for (int i = 0; i < kFilterBitsPerKey; ++i) {
        action((hash + static_cast<std::uint32_t>(i) * step) & (bits - 1));
    }
}

}  // namespace

std::string WordKey(const std::string& text) {
    std::string key;
    SetToWordKey(WithoutBlanksOrMark(text), key);
    return key;
}

bool IsWordText(const std::string& text) {
    bool hasLetter = false;
    for (const char c : WithoutBlanksOrMark(text)) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !IsSyllableMark(c)) return false;
        hasLetter |= letter;
    }
    return hasLetter;
}

bool IsSameGroup(const FoundGroup& a, const FoundGroup& b) {
    return a.fileName == b.fileName && a.letters == b.letters;
}

std::vector<FoundGroup> OfRhymeType(std::vector<FoundGroup> groups, RhymeType type) {
    std::erase_if(groups, [&](const FoundGroup& group) { return group.rhymeType != type; });
    return groups;
}

std::vector<std::string> WordsOfLine(const std::string& line) {
    std::vector<std::string> words;
    ForEachWord(line, [&](std::string_view word) { words.emplace_back(word); });
    return words;
}

namespace {

// Whether the predicate holds for a word of the group's own set, as written,
// that is not the key's word; it is asked of each in turn until it does.
template <typename Predicate>
bool AnyPerfectRhyme(const FoundGroup& group, std::string_view key, Predicate predicate) {
    bool found = false;
    for (std::size_t row = group.rhymes.first;
         !found && group.rhymes.Holds(row) && row < group.lines.size(); ++row) {
        ForEachWord(group.lines[row], [&](std::string_view written) {
            // As WordKey reads a written word: without a vowel-code mark after it.
            const std::string_view unmarked =
                written.ends_with(kWordMark) ? written.substr(0, written.size() - 1) : written;
            found = found || (!IsWordOfKey(unmarked, key) && predicate(written));
        });
    }
    return found;
}

}  // namespace

std::vector<std::string> PerfectRhymes(const FoundGroup& group, const std::string& word) {
    std::vector<std::string> rhymes;
    AnyPerfectRhyme(group, WordKey(word), [&](std::string_view rhyme) {
        rhymes.emplace_back(rhyme);
        return false;
    });
    return rhymes;
}

bool HasPerfectRhymes(const FoundGroup& group, const std::string& word) {
    return AnyPerfectRhyme(group, WordKey(word), [](std::string_view) { return true; });
}

WordFinder::WordFinder(TextFiles& files) {
    files_.reserve(kRhymeTypes.size() * kVowelCodes.size());
    std::uintmax_t bytesLeft = kMaxBytesOfAllLists;
    for (const RhymeType type : kRhymeTypes) {
        for (std::string_view code : kVowelCodes) {
            const std::string name = RhymeFileName(code, type);
            std::optional<ListText> text;
            try {
                // A list larger than what is left is not read at all.
                text = ListText::LoadWithin(files, name, bytesLeft);
            } catch (const RuntimeError& error) {
                unread_.push_back({name, error.Number()});
                continue;
            }
            if (!text) {
                cut_.push_back({name, "left out: past the " + std::to_string(kMaxBytesOfAllLists) +
                                          " bytes all lists may hold"});
                continue;
            }
            bytesLeft -= text->LineBytes();
            const std::optional<WordCut> wordCut = WordCutOf(*text);
            if (wordCut) {
                cut_.push_back({name, "only its first " + std::to_string(kMaxWordsOfAList) +
                                          " words are looked up"});
            }
            files_.push_back({type, std::string(code), std::move(*text), wordCut, std::nullopt});
        }
    }
}

namespace {

// Whether one of the line's first `words` words is the key's.
bool HoldsWord(std::string_view line, std::string_view key, std::size_t words) {
    bool holds = false;
    ForEachWord(line, [&](std::string_view written) {
        if (words == 0) return;
        --words;
        holds = holds || IsWordOfKey(written, key);
    });
    return holds;
}

// Calls the action with each word of the word lines, the lines of a group
// after its header, as written, and the number of its line.
template <typename Action>
void ForEachListedWord(const std::vector<std::string_view>& lines, Action action) {
    bool inGroup = false;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        if (IsGroupHeader(lines[line])) {
            inGroup = true;
        } else if (inGroup) {
            ForEachWord(lines[line], [&](std::string_view word) { action(line, word); });
        }
    }
}

}  // namespace

// A list of few bytes cannot hold more words than are looked up: every word
// takes a letter, and a blank, comma or line end after it, but a line's last.
std::optional<WordFinder::WordCut> WordFinder::WordCutOf(const ListText& text) {
    if (text.Bytes().size() + kMaxRhymeLines <= 2 * kMaxWordsOfAList) return std::nullopt;
    std::optional<WordCut> cut;
    std::size_t words = 0, lineOfWord = SIZE_MAX, ofLine = 0;
    ForEachListedWord(text.Lines(), [&](std::size_t line, std::string_view) {
        ofLine = line == lineOfWord ? ofLine + 1 : 1;
        lineOfWord = line;
        if (++words == kMaxWordsOfAList + 1) cut = WordCut{line, ofLine - 1};
    });
    return cut;
}

std::vector<WordFinder::WordPlace> WordFinder::PlacesOfWord(const RhymeFile& file,
                                                            const Lines& lines,
                                                            const std::vector<std::size_t>& held,
                                                            std::string_view key) {
    std::vector<WordPlace> places;
    std::optional<std::size_t> header, lastHeader;
    std::size_t scanned = 0;
    for (const std::size_t line : held) {
        if (file.wordCut && line > file.wordCut->line) break;
        for (; scanned <= line; ++scanned) {
            if (IsGroupHeader(lines[scanned])) header = scanned;
        }
        const std::size_t words =
            file.wordCut && line == file.wordCut->line ? file.wordCut->wordsLookedUp : SIZE_MAX;
        if (!header || *header == line || !HoldsWord(lines[line], key, words)) continue;
        // A word counts once in a group, at its first line.
        if (header == lastHeader) continue;
        places.push_back({*header, line});
        lastHeader = header;
    }
    return places;
}

std::optional<FoundGroup> WordFinder::GroupAt(const RhymeFile& file, const Lines& lines,
                                              const WordPlace& place) {
    const std::string letters = HeaderLetters(lines[place.header]);
    if (letters.empty()) return std::nullopt;
    const LineSpan span = FindTypedGroupSpan(lines, letters);
    if (span.first != place.header || place.line >= span.first + span.count) return std::nullopt;
    GroupParts group = PartsOfGroup(lines, span);
    std::vector<std::string> wordLines = WordLinesOf(group.parts);
    const std::size_t row =
        WordLinesBefore(group.parts, group.found) + (place.line - place.header - 1);
    const GroupPart& first = group.parts.front();
    const std::string exampleHeader =
        first.lines.empty() ? std::string(lines[place.header]) : first.lines.front();
    const LineSpan rhymes = SetAt(wordLines, row);
    return FoundGroup{
        .rhymeType = file.rhymeType,
        .vowelCode = file.vowelCode,
        .fileName = RhymeFileName(file.vowelCode, file.rhymeType),
        .letters = first.letters,
        .example = HeaderExample(exampleHeader),
        .parts = std::move(group.parts),
        .part = group.found,
        .lines = std::move(wordLines),
        .rhymes = rhymes,
        .seeAlso = HeaderSeeAlso(exampleHeader),
    };
}

// Some ten bits a word keep the filter's false hits near 2 %.
void WordFinder::KeepWordFilters() {
    constexpr std::size_t kBitsPerWord = 10;
    std::string key;
    for (RhymeFile& file : files_) {
        const Lines lines = file.text.Lines();
        std::size_t words = 0;
        ForEachListedWord(lines, [&](std::size_t, std::string_view) { ++words; });
        WordFilter filter(std::bit_ceil(std::max<std::size_t>(words * kBitsPerWord, 64)));
        ForEachListedWord(lines, [&](std::size_t, std::string_view written) {
            SetToWordKey(written, key);
            ForEachFilterBit(key, filter.size(), [&](std::size_t bit) { filter[bit] = true; });
        });
        file.wordFilter = std::move(filter);
    }
}

bool WordFinder::MayHold(const RhymeFile& file, std::string_view key) {
    if (!file.wordFilter) return true;
    bool all = true;
    ForEachFilterBit(key, file.wordFilter->size(),
                     [&](std::size_t bit) { all = all && (*file.wordFilter)[bit]; });
    return all;
}

std::vector<FoundGroup> WordFinder::Find(const std::string& word) const {
    std::vector<FoundGroup> groups;
    const std::string key = WordKey(word);
    if (key.empty()) return groups;
    for (const RhymeFile& file : files_) {
        if (!MayHold(file, key)) continue;
        const std::string_view bytes = file.text.Bytes();
        const std::vector<std::size_t> hits = KeyHits(bytes, key, file.text.LinesApart());
        if (hits.empty()) continue;
        const Lines lines = file.text.Lines();
        for (const WordPlace& place : PlacesOfWord(file, lines, LinesAt(bytes, lines, hits), key)) {
            std::optional<FoundGroup> group = GroupAt(file, lines, place);
            // The same group is found again through another of its parts.
            const bool found = group && std::ranges::any_of(groups, [&](const FoundGroup& other) {
                                   return IsSameGroup(other, *group);
                               });
            if (group && !found) groups.push_back(std::move(*group));
        }
    }
    return groups;
}

std::vector<std::string_view> WordFinder::FileLines(const std::string& fileName) const {
    for (const RhymeFile& file : files_) {
        if (RhymeFileName(file.vowelCode, file.rhymeType) == fileName) return file.text.Lines();
    }
    return {};
}

std::vector<std::string> WordFinder::CloseSpellings(const std::string& word) const {
    const std::string key = WordKey(word);
    // Every short word is near nothing: no letters, no spellings.
    if (key.empty()) return {};
    std::vector<CloseSpelling> near;
    EditCounter editsFromKey(key);
    std::string candidate;
    for (const RhymeFile& file : files_) {
        ForEachListedWord(file.text.Lines(), [&](std::size_t, std::string_view written) {
            SetToWordKey(written, candidate);
            const std::size_t edits = editsFromKey.To(candidate);
            if (candidate.empty() || edits < 1 || edits > kMaxEdits) return;
            near.push_back({
                .edits = edits,
                .otherFirstLetter = candidate.front() != key.front(),
                .otherLetters = !std::is_permutation(candidate.begin(), candidate.end(),
                                                     key.begin(), key.end()),
                .lengthDifference = SizeDifference(candidate, key),
                .spelling = candidate,
            });
        });
    }
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    std::vector<std::string> spellings;
    for (std::size_t i = 0; i < near.size() && i < kMaxCloseSpellings; ++i) {
        spellings.push_back(near[i].spelling);
    }
    return spellings;
}

}  // namespace quol
