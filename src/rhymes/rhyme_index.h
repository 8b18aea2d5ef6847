// The rhyme browser's logic without the screen: loading a data file, its index
// of search-letter groups, the search key and the group it finds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rhymes/rhyme_type.h"
#include "runtime/strings.h"
#include "runtime/text_files.h"

namespace quol {

// Table limits: lines kept of a file, groups indexed, lines kept of one group.
constexpr std::size_t kMaxRhymeLines = 1000;
constexpr std::size_t kMaxGroups = 100;
constexpr std::size_t kMaxGroupLines = 25;
// What a data file may hold to be shown whole: the lines of a group's screen
// (its header included), the screen's width and the length of an index entry.
// tools/wordlists reads all of these limits from here.
constexpr std::size_t kMaxShownGroupLines = 22;
constexpr std::size_t kMaxLineWidth = 78;
constexpr std::size_t kMaxIndexEntry = 6;
// The largest file the tables can hold: 1000 lines of the longest length, each
// with its CR LF.
constexpr std::uintmax_t kMaxRhymeFileBytes = kMaxRhymeLines * (kMaxStringLength + 2);
// The data file's number while it is read.
constexpr int kRhymeFileNumber = 1;

// The fifteen vowel-sound codes, in menu order.
inline constexpr std::array<std::string_view, 15> kVowelCodes = {
    "A", "AH", "AT", "E", "EH", "I", "IT", "O", "OB", "OO", "OY", "OW", "U", "UP", "UR"};

// The data file of a sound code and rhyme type: AH and a double rhyme give AH.2.
std::string RhymeFileName(std::string_view vowelCode, RhymeType type);

// A file's lines in one buffer, each without its line end.
class RhymeText {
public:
    std::size_t LineCount() const { return lineEnds_.size(); }
    std::string_view Line(std::size_t index) const;
    std::vector<std::string> Lines() const;
    // Every line, one after the other, without the line ends.
    std::string_view Text() const { return text_; }
    // Reads the next line of the open file into the buffer.
    void ReadLine(TextFiles& files, int fileNumber);
    void Reserve(std::size_t bytes) { text_.reserve(bytes); }
    // The bytes of all the lines, line ends left out.
    std::size_t Bytes() const { return text_.size(); }

private:
    std::string text_;
    std::vector<std::uint32_t> lineEnds_;  // where each line ends in text_
};

// The file's first 1000 lines at most; a file larger than the tables can hold
// is refused with error 7 before it is read. The file is closed however this ends.
RhymeText LoadRhymeText(TextFiles& files, const std::string& fileName);
// The same, but nothing, the file left unread, when it holds more than `maxBytes`.
std::optional<RhymeText> LoadRhymeTextWithin(TextFiles& files, const std::string& fileName,
                                             std::uintmax_t maxBytes);
std::vector<std::string> LoadRhymeLines(TextFiles& files, const std::string& fileName);

// The limit a data file is over, for the error its load raised: "a line over
// 32767 bytes" for 5, "over 32769000 bytes" for 7; empty for any other error.
std::string RhymeFileLimitPassed(int errorNumber);

bool IsGroupHeader(std::string_view line);

// The index entry of each of the first 100 header lines: the line up to and
// including the first of its first two consecutive blanks, in lower case;
// empty when it has no two consecutive blanks.
std::vector<std::string> BuildGroupNames(const std::vector<std::string>& lines);

// Typed search letters as the files write them: upper-cased, without the blanks
// around them.
std::string SearchLetters(const std::string& typed);

// Typed search letters as a key: SearchLetters, then two blanks.
std::string MakeSearchKey(const std::string& typed);

// Letters spelled as words spell their sounds, written as the files write them:
// TCH as CH, DGE and DG as J, CK as K, PH as F, CT as KT; at the start GH and
// H are silent before other letters, and K+S is X.
std::string RespelledLetters(std::string letters);

// The search letters of a header, as stored: from after its "-" up to its first
// two blanks; empty when it has no two blanks.
std::string HeaderLetters(std::string_view header);

// Where a group lies among the file's lines; a count of 0 when none was found.
struct LineSpan {
    std::size_t first = 0;
    std::size_t count = 0;
    bool Holds(std::size_t line) const { return line >= first && line < first + count; }
};

// The group whose header starts with exactly these letters and two blanks.
// The searches take a file's lines as strings, or as views of the file's bytes.
template <typename Line>
LineSpan FindNamedGroupSpan(const std::vector<Line>& lines, const std::string& letters);

// The group the typed letters ask for: the group they name, else the group
// their respelling names, else the first line that holds the letters and two
// blanks (MakeSearchKey); empty when none of them is found. A group found is
// its first line, then the lines after it up to the next header line or the
// end, at most 25 lines in all.
template <typename Line>
LineSpan FindTypedGroupSpan(const std::vector<Line>& lines, const std::string& typed);
std::vector<std::string> FindTypedGroup(const std::vector<std::string>& lines,
                                        const std::string& typed);

}  // namespace quol
