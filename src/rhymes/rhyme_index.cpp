/*
 * Turns a rhyme data file into lines and finds groups of lines in it. Loading appends line after
 * line to one buffer and notes only where each ends, so a line is read back as a slice between two
 * ends. A search normalises the typed letters, tries them against the lines in up to three ways,
 * and gives back a position and a count instead of text. The same search code therefore serves
 * lines held as strings and as views, and the lines are copied only when a caller wants the group
 * itself.
 */
#include "rhymes/rhyme_index.h"

#include <algorithm>
#include <string_view>

#include "runtime/errors.h"
#include "runtime/strings.h"

namespace quol {
namespace {

// Ends the letters in a header, so a search that includes it matches them whole: "-T" and two
// blanks does not match a header of "-TH".
const std::string kTwoBlanks = "  ";

// Closes the data file when loading ends, normally or by an error, so that a
// failed lookup cannot leave its file number open for the next one.
class ClosesFilesOnExit {
public:
    explicit ClosesFilesOnExit(TextFiles& files) : files_(files) {}
    ~ClosesFilesOnExit() { files_.CloseAllFiles(); }
    ClosesFilesOnExit(const ClosesFilesOnExit&) = delete;
    ClosesFilesOnExit& operator=(const ClosesFilesOnExit&) = delete;

private:
    TextFiles& files_;
};

// The position found counts from 1 and serves as a length, so the entry keeps one blank: "-T  as
// in cat" gives 3 and "-t ". Not found is 0, which gives an empty entry.
std::string IndexEntry(const std::string& header) {
    return LowerCase(LeftPart(header, FindText(header, kTwoBlanks)));
}

struct Respelling {
    std::string_view spelled;
    std::string_view written;
};

// Spellings of one consonant sound, replaced wherever they stand, in this order.
constexpr Respelling kRespellings[] = {
    {"TCH", "CH"}, {"DGE", "J"}, {"DG", "J"}, {"CK", "K"}, {"PH", "F"}, {"CT", "KT"},
};
// Spellings replaced only at the start of the letters, right after the vowel.
constexpr Respelling kRespellingsAfterTheVowel[] = {{"GH", ""}, {"H", ""}, {"KS", "X"}};

// The search resumes after the text just written, so a replacement is not itself respelled by the
// same rule: CKCK becomes KCK, then KK.
void ReplaceAll(std::string& letters, const Respelling& respelling) {
    for (std::size_t at = letters.find(respelling.spelled); at != std::string::npos;
         at = letters.find(respelling.spelled, at + respelling.written.size())) {
        letters.replace(at, respelling.spelled.size(), respelling.written);
    }
}

void ReplaceAtTheStart(std::string& letters, const Respelling& respelling) {
    if (!letters.starts_with(respelling.spelled)) return;
    // A silent letter is dropped only before others, so that some letters remain.
    if (respelling.written.empty() && letters.size() == respelling.spelled.size()) return;
    letters.replace(0, respelling.spelled.size(), respelling.written);
}

// The group that starts at `first`: it and the lines up to the next header, at most 25.
template <typename Line>
LineSpan GroupFrom(const std::vector<Line>& lines,
                   typename std::vector<Line>::const_iterator first) {
    if (first == lines.end()) return {};
    auto end =
        std::find_if(first + 1, lines.end(), [](const Line& line) { return IsGroupHeader(line); });
    const auto kept = std::min(end - first, static_cast<std::ptrdiff_t>(kMaxGroupLines));
    return {static_cast<std::size_t>(first - lines.begin()), static_cast<std::size_t>(kept)};
}

// Matches the key anywhere in a line, not just in headers or at their start: T and two blanks also
// finds "-ST  ".
template <typename Line>
LineSpan FindGroupSpan(const std::vector<Line>& lines, const std::string& key) {
    // The key is never empty: it ends in two blanks.
    return GroupFrom(lines, std::find_if(lines.begin(), lines.end(), [&](const Line& line) {
                         return std::string_view(line).find(key) != std::string_view::npos;
                     }));
}

std::vector<std::string> LinesOf(const std::vector<std::string>& lines, const LineSpan& span) {
    const auto first = lines.begin() + static_cast<std::ptrdiff_t>(span.first);
    return {first, first + static_cast<std::ptrdiff_t>(span.count)};
}

}  // namespace

std::string RhymeFileName(std::string_view vowelCode, RhymeType type) {
    return std::string(vowelCode) + '.' + RhymeTypeDigit(type);
}

std::string_view RhymeText::Line(std::size_t index) const {
    const std::size_t start = index == 0 ? 0 : lineEnds_[index - 1];
    return std::string_view(text_).substr(start, lineEnds_[index] - start);
}

std::vector<std::string> RhymeText::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(LineCount());
    for (std::size_t i = 0; i < LineCount(); ++i) lines.emplace_back(Line(i));
    return lines;
}

void RhymeText::ReadLine(TextFiles& files, int fileNumber) {
    files.AppendTextLine(fileNumber, text_);
    // 32 bits are enough because the loader refuses files over 32769000 bytes.
    lineEnds_.push_back(static_cast<std::uint32_t>(text_.size()));
}

RhymeText LoadRhymeText(TextFiles& files, const std::string& fileName) {
    // The result always holds a value here: a file over this limit raises an error before the
    // check that returns nothing.
    return *LoadRhymeTextWithin(files, fileName, kMaxRhymeFileBytes);
}

std::optional<RhymeText> LoadRhymeTextWithin(TextFiles& files, const std::string& fileName,
                                             std::uintmax_t maxBytes) {
    files.OpenTextFile(fileName, kRhymeFileNumber);
    // Made only after the open succeeds; from here on, each return and each error closes the file.
    ClosesFilesOnExit closer(files);
    const std::uintmax_t length = files.FileLength(kRhymeFileNumber);
    // Tested before the caller's own limit, so a file too large for the tables is an error even
    // where a smaller limit would have given nothing.
    if (length > kMaxRhymeFileBytes) RaiseError(error::kOutOfMemory);
    if (length > maxBytes) return std::nullopt;
    RhymeText text;
    // The lines take no more than the file's bytes, so the buffer is not moved.
    text.Reserve(static_cast<std::size_t>(length));
    while (text.LineCount() < kMaxRhymeLines && !files.AtEndOfFile(kRhymeFileNumber)) {
        text.ReadLine(files, kRhymeFileNumber);
    }
    return text;
}

std::vector<std::string> LoadRhymeLines(TextFiles& files, const std::string& fileName) {
    return LoadRhymeText(files, fileName).Lines();
}

std::string RhymeFileLimitPassed(int errorNumber) {
    if (errorNumber == error::kIllegalFunctionCall) {
        return "a line over " + std::to_string(kMaxStringLength) + " bytes";
    }
    if (errorNumber == error::kOutOfMemory) {
        return "over " + std::to_string(kMaxRhymeFileBytes) + " bytes";
    }
    return {};
}

bool IsGroupHeader(std::string_view line) { return line.starts_with('-'); }

std::vector<std::string> BuildGroupNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (names.size() == kMaxGroups) break;
        // A header without two blanks still adds its empty entry, so the nth name belongs to the
        // nth header.
        if (IsGroupHeader(line)) names.push_back(IndexEntry(line));
    }
    return names;
}

std::string SearchLetters(const std::string& typed) {
    return TrimLeft(TrimRight(UpperCase(typed)));
}

std::string MakeSearchKey(const std::string& typed) {
    return Concat(SearchLetters(typed), kTwoBlanks);
}

std::string RespelledLetters(std::string letters) {
    // Order matters: DG before DGE would leave JE instead of J. The rules for the start see the
    // result of these, so CKS becomes KS and then X.
    for (const Respelling& respelling : kRespellings) ReplaceAll(letters, respelling);
    for (const Respelling& respelling : kRespellingsAfterTheVowel) {
        ReplaceAtTheStart(letters, respelling);
    }
    return letters;
}

std::string HeaderLetters(std::string_view header) {
    const std::size_t blanks = header.find(kTwoBlanks);
    // At position 0 the length below would wrap round to a huge number and take in the rest of the
    // line.
    if (blanks == std::string_view::npos || blanks == 0) return {};
    return std::string(header.substr(1, blanks - 1));
}

template <typename Line>
LineSpan FindNamedGroupSpan(const std::vector<Line>& lines, const std::string& letters) {
    const std::string header = "-" + letters + kTwoBlanks;
    return GroupFrom(lines, std::find_if(lines.begin(), lines.end(), [&](const Line& line) {
                         return line.starts_with(header);
                     }));
}

template <typename Line>
LineSpan FindTypedGroupSpan(const std::vector<Line>& lines, const std::string& typed) {
    const std::string letters = SearchLetters(typed);
    // The exact name goes first, so a file's own "-CK" group wins over "-K". Typed "tch" tries
    // TCH, then CH.
    LineSpan span = FindNamedGroupSpan(lines, letters);
    if (span.count == 0) span = FindNamedGroupSpan(lines, RespelledLetters(letters));
    // Uses the letters as typed, not respelled. This is how "-t" typed with its hyphen is found,
    // since the named searches would look for "--T". Nothing typed leaves a key of two blanks,
    // which finds the first line that has them.
    if (span.count == 0) span = FindGroupSpan(lines, MakeSearchKey(letters));
    return span;
}

// The template bodies are in this file, so other files can link only against the line types named
// here; a new line type needs its own pair.
template LineSpan FindNamedGroupSpan(const std::vector<std::string>&, const std::string&);
template LineSpan FindNamedGroupSpan(const std::vector<std::string_view>&, const std::string&);
template LineSpan FindTypedGroupSpan(const std::vector<std::string>&, const std::string&);
template LineSpan FindTypedGroupSpan(const std::vector<std::string_view>&, const std::string&);

std::vector<std::string> FindTypedGroup(const std::vector<std::string>& lines,
                                        const std::string& typed) {
    return LinesOf(lines, FindTypedGroupSpan(lines, typed));
}

}  // namespace quol
