#include "rhymes/rhyme_index.h"

#include <algorithm>

#include "runtime/errors.h"
#include "runtime/strings.h"

namespace quol {
namespace {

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

std::string IndexEntry(const std::string& header) {
    return LowerCase(LeftPart(header, FindText(header, kTwoBlanks)));
}

}  // namespace

std::string RhymeFileName(const std::string& vowelCode, const std::string& rhymeType) {
    return vowelCode + "." + rhymeType;
}

std::vector<std::string> LoadRhymeLines(TextFiles& files, const std::string& fileName) {
    files.OpenTextFile(fileName, kRhymeFileNumber);
    ClosesFilesOnExit closer(files);
    if (files.FileLength(kRhymeFileNumber) > kMaxRhymeFileBytes) RaiseError(error::kOutOfMemory);
    std::vector<std::string> lines;
    while (lines.size() < kMaxRhymeLines && !files.AtEndOfFile(kRhymeFileNumber)) {
        lines.push_back(files.ReadTextLine(kRhymeFileNumber));
    }
    return lines;
}

bool IsGroupHeader(const std::string& line) { return LeftPart(line, 1) == "-"; }

std::vector<std::string> BuildGroupNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (names.size() == kMaxGroups) break;
        if (IsGroupHeader(line)) names.push_back(IndexEntry(line));
    }
    return names;
}

std::string MakeSearchKey(const std::string& typed) {
    return Concat(TrimRight(UpperCase(typed)), kTwoBlanks);
}

std::vector<std::string> FindGroup(const std::vector<std::string>& lines, const std::string& key) {
    auto first = std::find_if(lines.begin(), lines.end(),
                              [&](const std::string& line) { return FindText(line, key) > 0; });
    if (first == lines.end()) return {};
    auto end = std::find_if(first + 1, lines.end(), IsGroupHeader);
    const auto kept = std::min(end - first, static_cast<std::ptrdiff_t>(kMaxGroupLines));
    return {first, first + kept};
}

}  // namespace quol
