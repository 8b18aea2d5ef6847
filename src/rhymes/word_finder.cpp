#include "rhymes/word_finder.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "rhymes/rhyme_index.h"
#include "runtime/errors.h"
#include "runtime/strings.h"

namespace quol {
namespace {

constexpr std::size_t kMaxCloseSpellings = 3;
constexpr std::size_t kMaxEdits = 2;
constexpr std::string_view kExampleLead = "as in ";
// About the number of distinct words of the shipped lists, so that the index
// is not rehashed while it is built.
constexpr std::size_t kExpectedWords = 32768;

bool IsSyllableMark(char c) { return c == '\'' || c == '-'; }
bool IsWordSeparator(char c) { return c == ',' || c == ' '; }

std::string_view WithoutBlanksAround(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The word after "as in " in the header's free text; empty when there is none.
std::string HeaderExample(const std::string& header) {
    const std::size_t lead = header.find(kExampleLead);
    if (lead == std::string::npos) return {};
    const std::size_t start = lead + kExampleLead.size();
    return header.substr(start, header.find(' ', start) - start);
}

// Edits (insertions, deletions, substitutions) from a to b, or kMaxEdits + 1
// once it is clear there are more.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    const std::size_t tooMany = kMaxEdits + 1;
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > kMaxEdits)
        return tooMany;
    std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({substitution, previous[j] + 1, current[j - 1] + 1});
        }
        if (*std::min_element(current.begin(), current.end()) > kMaxEdits) return tooMany;
        std::swap(previous, current);
    }
    return std::min(previous[b.size()], tooMany);
}

void AppendWordKey(std::string& key, std::string_view word) {
    for (const char c : word) {
        if (!IsSyllableMark(c)) key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

// Calls the action with each word of the line, as written.
template <typename Action>
void ForEachWord(std::string_view line, Action action) {
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t stop = std::find_if(line.begin() + static_cast<std::ptrdiff_t>(start),
                                              line.end(), IsWordSeparator) -
                                 line.begin();
        if (stop > start) action(line.substr(start, stop - start));
        start = stop + 1;
    }
}

}  // namespace

std::string WordKey(const std::string& text) {
    std::string key;
    AppendWordKey(key, WithoutBlanksAround(text));
    return key;
}

std::vector<std::string> WordsOfLine(const std::string& line) {
    std::vector<std::string> words;
    ForEachWord(line, [&](std::string_view word) { words.emplace_back(word); });
    return words;
}

WordFinder::WordFinder(TextFiles& files) {
    places_.reserve(kExpectedWords);
    for (std::string_view type : kRhymeTypes) {
        for (std::string_view code : kVowelCodes) {
            const std::string name = RhymeFileName(std::string(code), std::string(type));
            try {
                files_.push_back(
                    {std::string(type), std::string(code), LoadRhymeLines(files, name)});
            } catch (const RuntimeError& error) {
                unread_.push_back({name, error.Number()});
                continue;
            }
            IndexWords(static_cast<std::uint32_t>(files_.size() - 1));
        }
    }
}

void WordFinder::IndexWords(std::uint32_t file) {
    const std::vector<std::string>& lines = files_[file].lines;
    std::optional<std::uint32_t> header;
    std::string key;  // one buffer for every word's key
    for (std::uint32_t i = 0; i < lines.size(); ++i) {
        if (IsGroupHeader(lines[i])) {
            header = i;
        } else if (header) {
            ForEachWord(lines[i], [&](std::string_view word) {
                key.clear();
                AppendWordKey(key, word);
                AddPlace(key, {file, *header, i});
            });
        }
    }
}

// A word counts once in a group, at its first line.
void WordFinder::AddPlace(const std::string& key, const WordPlace& place) {
    if (key.empty()) return;
    auto found = places_.find(key);
    if (found == places_.end()) found = places_.emplace(key, std::vector<WordPlace>{}).first;
    std::vector<WordPlace>& places = found->second;
    if (!places.empty() && places.back().file == place.file &&
        places.back().header == place.header) {
        return;
    }
    places.push_back(place);
}

std::optional<FoundGroup> WordFinder::GroupAt(const WordPlace& place) const {
    const RhymeFile& file = files_[place.file];
    const std::string& header = file.lines[place.header];
    const std::string letters = HeaderLetters(header);
    if (letters.empty()) return std::nullopt;
    const LineSpan span = FindTypedGroupSpan(file.lines, letters);
    if (span.first != place.header || place.line >= span.first + span.count) return std::nullopt;
    const auto first = file.lines.begin() + static_cast<std::ptrdiff_t>(span.first);
    return FoundGroup{
        .rhymeType = file.rhymeType,
        .vowelCode = file.vowelCode,
        .fileName = RhymeFileName(file.vowelCode, file.rhymeType),
        .letters = "-" + letters,
        .example = HeaderExample(header),
        .lines = {first + 1, first + static_cast<std::ptrdiff_t>(span.count)},
        .line = place.line - place.header - 1,
    };
}

std::vector<FoundGroup> WordFinder::Find(const std::string& word) const {
    std::vector<FoundGroup> groups;
    const auto found = places_.find(WordKey(word));
    if (found == places_.end()) return groups;
    for (const WordPlace& place : found->second) {
        if (auto group = GroupAt(place)) groups.push_back(std::move(*group));
    }
    return groups;
}

std::vector<std::string> WordFinder::CloseSpellings(const std::string& word) const {
    const std::string key = WordKey(word);
    // Every short word is near nothing: no letters, no spellings.
    if (key.empty()) return {};
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const auto& [candidate, places] : places_) {
        const std::size_t edits = EditDistance(key, candidate);
        if (edits >= 1 && edits <= kMaxEdits) near.emplace_back(edits, candidate);
    }
    std::sort(near.begin(), near.end());
    std::vector<std::string> spellings;
    for (std::size_t i = 0; i < near.size() && i < kMaxCloseSpellings; ++i) {
        spellings.push_back(near[i].second);
    }
    return spellings;
}

}  // namespace quol
