// Reads each input as a rhyme data file and looks a group up in it twice: once
// step by step (load, index, key, group), once as a whole lookup under the
// shell's error trap with a scripted user typing the search letters and then
// "n"; then looks the letters up as a word with the word finder. Traps when a
// table limit, a line rule or the file table breaks its promise.
//
// Input: one byte choosing how many copies of the body make the file, the
// typed search letters up to the first LF, then the body.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/browser.h"
#include "app/pages.h"
#include "app/shell.h"
#include "rhymes/rhyme_index.h"
#include "rhymes/word_finder.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/main_loop.h"
#include "runtime/strings.h"
#include "support/scripted_terminal.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

constexpr const char* kVowelCode = "AT";
constexpr RhymeType kRhymeType = RhymeType::Single;
// A line feed is ignored at the prompt, so it is free to end the typed letters.
constexpr char kTypedEnd = '\n';
// Copies let short inputs reach the 1000-line and 32767-byte limits.
constexpr int kMaxCopies = 64;
constexpr int kIllegalFunctionCall = 5;
constexpr char kEndOfFileMark = 26;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

struct FuzzInput {
    std::string typed;
    std::string file;
};

FuzzInput Split(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t end = rest.find(kTypedEnd);
    FuzzInput input;
    input.typed = std::string(rest.substr(0, end));
    if (end == std::string_view::npos) return input;
    const std::string_view body = rest.substr(end + 1);
    for (int copy = 0; copy <= data[0] % kMaxCopies; ++copy) input.file += body;
    return input;
}

// The data folder: made once, removed when the process ends.
const test::TempFolder& Folder() {
    static const test::TempFolder folder;
    return folder;
}

// The next lookup can open file number 1.
void RequireNoFileOpen(TextFiles& files) {
    try {
        files.OpenTextFile(RhymeFileName(kVowelCode, kRhymeType), kRhymeFileNumber);
    } catch (const RuntimeError&) {
        Require(false);
    }
    files.CloseAllFiles();
}

std::string WithoutLineCodes(std::string_view text) {
    std::string kept;
    for (char c : text) {
        if (c != '\0' && c != '\r' && c != '\n') kept += c;
    }
    return kept;
}

// Every line within the limits and the line rules; with the whole file read,
// every byte before the end mark is in a line, except NULs and line ends.
void CheckLines(const std::vector<std::string>& lines, const std::string& file) {
    Require(lines.size() <= kMaxRhymeLines);
    std::string joined;
    for (const std::string& line : lines) {
        Require(line.size() <= kMaxStringLength);
        Require(line.find('\0') == std::string::npos);
        Require(line.find(kEndOfFileMark) == std::string::npos);
        for (std::size_t cr = line.find('\r'); cr != std::string::npos;
             cr = line.find('\r', cr + 1)) {
            Require(cr > 0 && line[cr - 1] == '\n');
        }
        joined += line;
    }
    if (lines.size() < kMaxRhymeLines) {
        Require(WithoutLineCodes(joined) ==
                WithoutLineCodes(file.substr(0, file.find(kEndOfFileMark))));
    }
}

// Each name is the lower-cased start of its header, up to the first of two blanks.
void CheckGroupNames(const std::vector<std::string>& names, const std::vector<std::string>& lines) {
    std::vector<std::string> headers;
    for (const std::string& line : lines) {
        if (IsGroupHeader(line)) headers.push_back(line);
    }
    Require(names.size() == std::min(headers.size(), kMaxGroups));
    for (std::size_t g = 0; g < names.size(); ++g) {
        const std::string& name = names[g];
        const std::string& header = headers[g];
        Require(name.size() <= header.size());
        Require(LowerCase(header.substr(0, name.size())) == name);
        if (!name.empty()) Require(header.compare(name.size() - 1, 2, "  ") == 0);
    }
}

void CheckKey(const std::string& key, const std::string& typed) {
    Require(key.size() >= 2 && key.size() <= typed.size() + 2);
    Require(key.compare(key.size() - 2, 2, "  ") == 0);
    Require(UpperCase(key) == key);
}

// Where the typed letters' group starts: the first header they name, else
// the first their respelling names, else the first line holding the key;
// past the lines when there is none.
std::size_t GroupStart(const std::vector<std::string>& lines, const std::string& typed) {
    const std::string letters = SearchLetters(typed);
    for (const std::string& named : {letters, RespelledLetters(letters)}) {
        const std::string header = "-" + named + "  ";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].starts_with(header)) return i;
        }
    }
    const std::string key = MakeSearchKey(typed);
    std::size_t first = 0;
    while (first < lines.size() && lines[first].find(key) == std::string::npos) ++first;
    return first;
}

// The group is its first line and the lines after it up to a header, 25 at most.
void CheckGroup(const std::vector<std::string>& group, const std::vector<std::string>& lines,
                std::size_t first) {
    if (first == lines.size()) {
        Require(group.empty());
        return;
    }
    Require(!group.empty() && group.size() <= kMaxGroupLines);
    for (std::size_t i = 0; i < group.size(); ++i) {
        Require(group[i] == lines[first + i]);
        if (i > 0) Require(!IsGroupHeader(group[i]));
    }
    const std::size_t next = first + group.size();
    if (group.size() < kMaxGroupLines && next < lines.size()) Require(IsGroupHeader(lines[next]));
}

// Returns the error number the load raised, 0 when none.
int LookUpStepByStep(const FuzzInput& input) {
    TextFiles files(Folder().Path());
    std::vector<std::string> lines;
    try {
        lines = LoadRhymeLines(files, RhymeFileName(kVowelCode, kRhymeType));
    } catch (const RuntimeError& error) {
        // Only a line over the string limit can fail.
        Require(error.Number() == kIllegalFunctionCall && input.file.size() > kMaxStringLength);
        RequireNoFileOpen(files);
        return error.Number();
    }
    RequireNoFileOpen(files);
    CheckLines(lines, input.file);
    CheckGroupNames(BuildGroupNames(lines), lines);
    const std::string key = MakeSearchKey(input.typed);
    CheckKey(key, input.typed);
    CheckGroup(FindTypedGroup(lines, input.typed), lines, GroupStart(lines, input.typed));
    return 0;
}

// The typed text looked up as a word: each group found is what its letters
// find, and its line holds the word. The file's read fails the same way.
void LookUpAsAWord(const FuzzInput& input, int loadError) {
    TextFiles files(Folder().Path());
    const WordFinder finder(files);
    RequireNoFileOpen(files);
    const auto unreadHere = std::count_if(
        finder.UnreadFiles().begin(), finder.UnreadFiles().end(), [](const UnreadFile& file) {
            return file.fileName == RhymeFileName(kVowelCode, kRhymeType);
        });
    Require(finder.FilesRead() == (loadError == 0 ? 1u : 0u) &&
            (unreadHere == 1) == (loadError != 0));
    const std::string word = WordKey(input.typed);
    for (const FoundGroup& group : finder.Find(input.typed)) {
        Require(group.part < group.parts.size() && !group.parts[group.part].lines.empty());
        for (const GroupPart& part : group.parts) Require(part.lines.size() <= kMaxGroupLines);
        const LineSpan& set = group.rhymes;
        Require(set.count > 0 && set.first + set.count <= group.lines.size());
        std::vector<std::string> words;
        for (std::size_t row = set.first; row < set.first + set.count; ++row) {
            const std::vector<std::string> ofRow = WordsOfLine(group.lines[row]);
            words.insert(words.end(), ofRow.begin(), ofRow.end());
        }
        Require(std::any_of(words.begin(), words.end(),
                            [&](const std::string& written) { return WordKey(written) == word; }));
    }
    const std::vector<std::string> close = finder.CloseSpellings(input.typed);
    Require(close.size() <= 3 && std::find(close.begin(), close.end(), word) == close.end());
}

// Leaves the trap's loop where the main menu would come next.
struct LookupOver {};

void LookUpAsTheUser(const FuzzInput& input, int loadError) {
    ScriptedTerminal terminal;
    terminal.Type(input.typed);
    terminal.Type("\rn");
    Console console(terminal);
    App app(console, Folder().Path());
    app.shell.VowelCode = kVowelCode;
    app.shell.RhymeType = kRhymeType;
    try {
        RunWithErrorTrap(
            console, app.trap, [&app] { BrowseRhymeFile(app); }, [] { throw LookupOver{}; },
            [&app] { ShowErrorPage(app); });
    } catch (const LookupOver&) {
    } catch (const ScriptExhausted&) {
        // Ctrl+C among the typed keys waits for a last key; no error page here waits.
        Require(!app.trap.Running());
    } catch (const ProgramEnd& end) {
        // Ctrl+C that found its last key.
        Require(end.status == 0);
    }
    // A group too long for the screen pages on: only the load can fail.
    Require(app.shell.TrappedError == loadError);
    const Cursor& cursor = console.Display().cursor;
    Require(cursor.row >= 1 && cursor.row <= kScreenRows);
    Require(cursor.column >= 1 && cursor.column <= kPendingWrapColumn);
    RequireNoFileOpen(app.files);
}

}  // namespace
}  // namespace quol

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quol;
    const FuzzInput input = Split(data, size);
    Folder().Write(RhymeFileName(kVowelCode, kRhymeType), input.file);
    const int loadError = LookUpStepByStep(input);
    LookUpAsTheUser(input, loadError);
    LookUpAsAWord(input, loadError);
    return 0;
}
