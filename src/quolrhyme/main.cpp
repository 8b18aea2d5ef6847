// quolrhyme: the groups of the word lists that hold each word given, as text
// or JSON, for scripts and editors.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "quolrhyme/data_folder.h"
#include "quolrhyme/options.h"
#include "quolrhyme/report.h"
#include "rhymes/word_finder.h"
#include "runtime/errors.h"
#include "runtime/text_files.h"

namespace quol::rhyme_command {
namespace {

constexpr int kAllFound = 0;
constexpr int kSomeNotFound = 1;
constexpr int kUsageOrData = 2;

constexpr const char* kUsage =
    "Usage: quolrhyme [--type 1|2|3] [--json] [--data DIR] WORD...\n"
    "Print, for each word, every group of the rhyme word lists that holds it:\n"
    "a heading line, then the group's lines as the word list writes them.\n"
    "\n"
    "  --type 1|2|3  only single, double or triple rhymes\n"
    "  --json        one JSON array of the groups found\n"
    "  --data DIR    the folder of the 45 word lists (else QUOLVANTESSA_DATA,\n"
    "                else the installed data folder)\n"
    "  --help        this text\n"
    "  --version     the version\n"
    "\n"
    "Exit status: 0 when every word was found, 1 when one was not, 2 for a\n"
    "usage error or an unreadable data folder.\n";

void Complain(const std::string& message) {
    std::cerr << "quolrhyme: " << PrintableText(message) << '\n';
}

// The terminal's width when standard output is one; lines are left whole otherwise.
std::optional<std::size_t> TerminalWidth() {
    winsize size{};
    if (::isatty(STDOUT_FILENO) == 0 || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 ||
        size.ws_col == 0) {
        return std::nullopt;
    }
    return size.ws_col;
}

std::filesystem::path ProgramFolder() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
}

void ReportUnreadFiles(const WordFinder& finder, const std::filesystem::path& folder) {
    for (const UnreadFile& file : finder.UnreadFiles()) {
        const std::string limit = RhymeFileLimitPassed(file.errorNumber);
        Complain((folder / file.fileName).string() + ": " + ErrorMessage(file.errorNumber) +
                 (limit.empty() ? "" : ", " + limit) + "; its words are left out");
    }
}

// Said before a folder is found to hold no list read: the limits may be why.
void ReportCutLists(const WordFinder& finder, const std::filesystem::path& folder) {
    for (const CutList& cut : finder.CutLists()) Complain((folder / cut.fileName).string() + ": " + cut.notice);
}

// Writes every word's groups; the status says whether each word was found.
int LookUp(const WordFinder& finder, const Options& options) {
    const std::optional<std::size_t> width = options.json ? std::nullopt : TerminalWidth();
    int status = kAllFound;
    std::string json;
    for (const std::string& word : options.words) {
        const std::vector<FoundGroup> all = finder.Find(word);
        const std::vector<FoundGroup> groups =
            options.rhymeType ? OfRhymeType(all, *options.rhymeType) : all;
        for (const FoundGroup& group : groups) {
            if (options.json) {
                json += (json.empty() ? "[\n" : ",\n") + GroupAsJson(word, group);
            } else {
                std::cout << GroupAsText(word, group, width);
            }
        }
        if (groups.empty()) {
            status = kSomeNotFound;
            Complain(NotFoundMessage(
                word, all, all.empty() ? finder.CloseSpellings(word) : std::vector<std::string>{}));
        }
    }
    if (options.json) std::cout << (json.empty() ? "[" : json + "\n") << "]\n";
    return status;
}

int Run(const std::vector<std::string>& arguments) {
    const ParsedOptions parsed = ParseOptions(arguments);
    if (!parsed.error.empty()) {
        Complain(parsed.error);
        std::cerr << "Try 'quolrhyme --help'.\n";
        return kUsageOrData;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::cout << kUsage;
        return kAllFound;
    }
    if (options.version) {
        std::cout << "quolrhyme (QUOLVANTESSA) 1.0\n";
        return kAllFound;
    }
    const DataFolder folder =
        FindDataFolder(options.dataFolder, std::getenv("QUOLVANTESSA_DATA"), ProgramFolder());
    if (!folder.error.empty()) {
        Complain(folder.error);
        return kUsageOrData;
    }
    TextFiles files(folder.path);
    const WordFinder finder(files);
    ReportCutLists(finder, folder.path);
    if (finder.FilesRead() == 0) {
        Complain("the data folder " + folder.path.string() +
                 " holds no readable word list (A.1 ... UR.3)");
        return kUsageOrData;
    }
    ReportUnreadFiles(finder, folder.path);
    return LookUp(finder, options);
}

}  // namespace
}  // namespace quol::rhyme_command

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return quol::rhyme_command::Run({argv + 1, argv + argc});
}
