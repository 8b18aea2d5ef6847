#include "rhymes/word_finder.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <utility>

#include "rhymes/rhyme_index.h"
#include "runtime/errors.h"
#include "runtime/strings.h"

namespace quol {
namespace {

constexpr std::size_t kMaxCloseSpellings = 3;
constexpr std::size_t kMaxEdits = 2;
constexpr std::string_view kExampleLead = "as in ";
constexpr std::string_view kSeeAlsoSeparator = ", ";
// Typed after a word that is spelled like a vowel code, so that it is taken as a word.
constexpr char kWordMark = '!';
// About the number of distinct words of the shipped lists and their letters,
// so that the index is neither rehashed nor moved while it is built.
constexpr std::size_t kExpectedWords = 32768;
constexpr std::size_t kExpectedLetters = 1 << 19;
constexpr std::uint32_t kNoPlace = UINT32_MAX;
// A place's line numbers and a file's number are 16 bits wide.
static_assert(kMaxRhymeLines <= UINT16_MAX);
static_assert(kRhymeTypes.size() * kVowelCodes.size() <= UINT16_MAX);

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
        for (std::vector<std::size_t>* row : {&beforePrevious_, &previous_, &current_}) row->assign(b.size() + 1, 0);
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

// The same group found again through another of its parts.
bool IsAmong(const FoundGroup& group, const std::vector<FoundGroup>& groups) {
    return std::ranges::any_of(groups, [&](const FoundGroup& other) {
        return other.fileName == group.fileName && other.letters == group.letters;
    });
}

// The word typed, without the blanks around it or the vowel-code mark after it.
std::string WithoutBlanksOrMark(const std::string& text) {
    std::string word = TrimLeft(TrimRight(text));
    if (word.ends_with(kWordMark)) word.pop_back();
    return word;
}

char FoldedCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Writes the word's key from out on and returns its end: no longer than the word.
char* WriteWordKey(std::string_view word, char* out) {
    for (const char c : word) {
        if (!IsSyllableMark(c)) *out++ = FoldedCase(c);
    }
    return out;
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

}  // namespace

std::string WordKey(const std::string& text) {
    const std::string word = WithoutBlanksOrMark(text);
    std::string key(word.size(), '\0');
    key.resize(static_cast<std::size_t>(WriteWordKey(word, key.data()) - key.data()));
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

std::vector<FoundGroup> OfRhymeType(std::vector<FoundGroup> groups, const std::string& rhymeType) {
    std::erase_if(groups, [&](const FoundGroup& group) { return group.rhymeType != rhymeType; });
    return groups;
}

std::vector<std::string> WordsOfLine(const std::string& line) {
    std::vector<std::string> words;
    ForEachWord(line, [&](std::string_view word) { words.emplace_back(word); });
    return words;
}

std::vector<std::string> PerfectRhymes(const FoundGroup& group, const std::string& word) {
    const std::string key = WordKey(word);
    std::vector<std::string> rhymes;
    for (std::size_t row = group.rhymes.first;
         row < group.rhymes.first + group.rhymes.count && row < group.lines.size(); ++row) {
        ForEachWord(group.lines[row], [&](std::string_view written) {
            if (WordKey(std::string(written)) != key) rhymes.emplace_back(written);
        });
    }
    return rhymes;
}

WordFinder::WordFinder(TextFiles& files) : words_(kExpectedWords, kExpectedLetters) {
    lastPlaces_.reserve(kExpectedWords);
    places_.reserve(kExpectedWords);
    std::uintmax_t bytesLeft = kMaxBytesOfAllLists;
    for (std::string_view type : kRhymeTypes) {
        for (std::string_view code : kVowelCodes) {
            const std::string name = RhymeFileName(std::string(code), std::string(type));
            std::optional<RhymeText> text;
            try {
                // A list larger than what is left is not read at all.
                text = LoadRhymeTextWithin(files, name, bytesLeft);
            } catch (const RuntimeError& error) {
                unread_.push_back({name, error.Number()});
                continue;
            }
            if (!text) {
                cut_.push_back({name, "left out: past the " + std::to_string(kMaxBytesOfAllLists) +
                                          " bytes all lists may hold"});
                continue;
            }
            bytesLeft -= text->Bytes();
            files_.push_back({std::string(type), std::string(code), std::move(*text),
                              static_cast<std::uint32_t>(places_.size())});
            IndexWords(static_cast<std::uint16_t>(files_.size() - 1));
        }
    }
}

void WordFinder::IndexWords(std::uint16_t file) {
    const RhymeText& text = files_[file].text;
    std::optional<std::uint16_t> header;
    std::string keys;  // room for the key of any word of the line, so that no key allocates
    std::size_t words = 0;
    for (std::uint16_t i = 0; i < text.LineCount() && words <= kMaxWordsOfAList; ++i) {
        const std::string_view line = text.Line(i);
        if (IsGroupHeader(line)) {
            header = i;
        } else if (header) {
            keys.resize(line.size());
            ForEachWord(line, [&](std::string_view word) {
                if (++words > kMaxWordsOfAList) return;
                const char* end = WriteWordKey(word, keys.data());
                AddPlace({keys.data(), static_cast<std::size_t>(end - keys.data())}, file,
                         *header, i);
            });
        }
    }
    if (words > kMaxWordsOfAList) {
        cut_.push_back({RhymeFileName(files_[file].vowelCode, files_[file].rhymeType),
                        "only its first " + std::to_string(kMaxWordsOfAList) + " words are looked up"});
    }
}

// A word counts once in a group, at its first line.
void WordFinder::AddPlace(std::string_view key, std::uint16_t file, std::uint16_t header,
                          std::uint16_t line) {
    if (key.empty()) return;
    const std::uint32_t word = words_.Add(key);
    if (word == lastPlaces_.size()) lastPlaces_.push_back(kNoPlace);
    const std::uint32_t last = lastPlaces_[word];
    if (last != kNoPlace && last >= files_[file].firstPlace && places_[last].header == header) {
        return;
    }
    lastPlaces_[word] = static_cast<std::uint32_t>(places_.size());
    places_.push_back({header, line, last});
}

const WordFinder::RhymeFile& WordFinder::FileOf(std::uint32_t place) const {
    const auto after = std::upper_bound(
        files_.begin(), files_.end(), place,
        [](std::uint32_t at, const RhymeFile& file) { return at < file.firstPlace; });
    return *(after - 1);
}

std::optional<FoundGroup> WordFinder::GroupAt(std::uint32_t at) const {
    const WordPlace& place = places_[at];
    const RhymeFile& file = FileOf(at);
    const std::vector<std::string> lines = file.text.Lines();
    const std::string letters = HeaderLetters(lines[place.header]);
    if (letters.empty()) return std::nullopt;
    const LineSpan span = FindTypedGroupSpan(lines, letters);
    if (span.first != place.header || place.line >= span.first + span.count) return std::nullopt;
    GroupParts group = PartsOfGroup(lines, span);
    std::vector<std::string> wordLines = WordLinesOf(group.parts);
    const std::size_t row =
        WordLinesBefore(group.parts, group.found) + (place.line - place.header - 1);
    const GroupPart& first = group.parts.front();
    const std::string& exampleHeader =
        first.lines.empty() ? lines[place.header] : first.lines.front();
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

std::vector<FoundGroup> WordFinder::Find(const std::string& word) const {
    std::vector<FoundGroup> groups;
    const std::optional<std::uint32_t> number = words_.Find(WordKey(word));
    if (!number) return groups;
    std::vector<std::uint32_t> places;  // the word's places, the last first
    for (std::uint32_t at = lastPlaces_[*number]; at != kNoPlace; at = places_[at].previous) {
        places.push_back(at);
    }
    for (auto at = places.rbegin(); at != places.rend(); ++at) {
        std::optional<FoundGroup> group = GroupAt(*at);
        if (group && !IsAmong(*group, groups)) groups.push_back(std::move(*group));
    }
    return groups;
}

std::vector<std::string> WordFinder::FileLines(const std::string& fileName) const {
    for (const RhymeFile& file : files_) {
        if (RhymeFileName(file.vowelCode, file.rhymeType) == fileName) return file.text.Lines();
    }
    return {};
}

std::vector<std::string> WordFinder::CloseSpellings(const std::string& word) const {
    const std::string key = WordKey(word);
    // Every short word is near nothing: no letters, no spellings.
    if (key.empty()) return {};
    // Fewest edits first; among equals, a word that starts as the typed one
    // does (a first letter is seldom the slip), then one of the same letters
    // (two swapped), then one of its length (a slip of the finger seldom adds
    // or drops a letter), then the alphabet.
    std::vector<std::tuple<std::size_t, bool, bool, std::size_t, std::string_view>> near;
    EditCounter editsFromKey(key);
    for (std::uint32_t number = 0; number < words_.Size(); ++number) {
        const std::string_view candidate = words_.Word(number);
        const std::size_t edits = editsFromKey.To(candidate);
        if (edits < 1 || edits > kMaxEdits) continue;
        const bool otherFirstLetter = candidate.substr(0, 1) != std::string_view(key).substr(0, 1);
        const bool sameLetters = std::is_permutation(candidate.begin(), candidate.end(), key.begin(), key.end());
        near.emplace_back(edits, otherFirstLetter, !sameLetters, SizeDifference(candidate, key), candidate);
    }
    std::sort(near.begin(), near.end());
    std::vector<std::string> spellings;
    for (std::size_t i = 0; i < near.size() && i < kMaxCloseSpellings; ++i) {
        spellings.emplace_back(std::get<std::string_view>(near[i]));
    }
    return spellings;
}

}  // namespace quol
