// quolrhyme: the groups of the word lists that hold each word given, as text
// or JSON, for scripts and editors.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "quolrhyme/data_folder.h"
#include "quolrhyme/exit_status.h"
#include "quolrhyme/options.h"
#include "quolrhyme/output.h"
#include "quolrhyme/report.h"
#include "quolrhyme/sounds_modes.h"
#include "rhymes/word_finder.h"
#include "runtime/errors.h"
#include "runtime/text_files.h"
#include "sounds/sounds_file.h"

namespace quol::rhyme_command {
namespace {

constexpr const char* kUsage =
    "Usage: quolrhyme [--type 1|2|3] [--json] [--data DIR] WORD...\n"
    "       quolrhyme --near [--all] WORD... | --mosaic WORD... | --scheme [FILE|-]\n"
    "Print, for each word, every group of the rhyme word lists that holds it:\n"
    "a heading line, then the group's lines as the word list writes them.\n"
    "\n"
    "  --type 1|2|3  only single, double or triple rhymes\n"
    "  --json        one JSON array of the groups found (or of what a mode finds)\n"
    "  --near        near rhymes, by the cost of the sounds that differ\n"
    "  --all         with --near: perfect rhymes too, at cost 0\n"
    "  --mosaic      rhymes of two words (highway: my way)\n"
    "  --scheme      each line of a lyric (FILE, or standard input) with its last\n"
    "                word, its syllables and a letter shared by lines that rhyme\n"
    "  --syllables N|N-M  only words of that many syllables\n"
    "  --common K    only the K most common words\n"
    "  --data DIR    the folder of the 45 word lists (else QUOLVANTESSA_DATA,\n"
    "                else the installed data folder)\n"
    "  --help        this text\n"
    "  --version     the version\n"
    "\n"
    "Exit status: 0 when every word was found, 1 when one was not (or a lyric\n"
    "line was too long), 2 for a usage error, an unreadable data folder or\n"
    "sounds file, or a failed write to standard output.\n";

std::filesystem::path ProgramFolder() {
    std::error_code ignored;
    // Linux's link to the running program gives its folder whatever the current directory is. If
    // it cannot be read, the path is empty and so is the folder returned.
    return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
}

void ReportUnreadFiles(const WordFinder& finder, const std::filesystem::path& folder) {
    for (const UnreadFile& file : finder.UnreadFiles()) {
        const std::string limit = RhymeFileLimitPassed(file.errorNumber);
        // The limit's text is added only when the error number stands for one.
        Complain((folder / file.fileName).string() + ": " + ErrorMessage(file.errorNumber) +
                 (limit.empty() ? "" : ", " + limit) + "; its words are left out");
    }
}

// Said before a folder is found to hold no list read: the limits may be why.
void ReportCutLists(const WordFinder& finder, const std::filesystem::path& folder) {
    for (const CutList& cut : finder.CutLists())
        Complain((folder / cut.fileName).string() + ": " + cut.notice);
}

// Writes every word's groups; the status says whether each word was found.
int LookUp(const WordFinder& finder, const Options& options, const sounds::SoundsFile* sounds,
           Output& out) {
    int status = kAllFound;
    std::string json;
    for (const std::string& word : options.words) {
        // The unfiltered result is kept for the message below: with --type 2, a word found only
        // among single rhymes has groups in all but none in groups.
        const std::vector<FoundGroup> all = finder.Find(word);
        const std::vector<FoundGroup> groups =
            options.rhymeType ? OfRhymeType(all, *options.rhymeType) : all;
        for (const FoundGroup& found : groups) {
            // Filtering changes what a group shows, not whether the word counts as found, since
            // the test below looks at the groups themselves.
            const FoundGroup group = sounds ? FilteredGroup(word, found, *sounds, options) : found;
            if (options.json) {
                // The first group opens the array and each later one brings its own comma, so the
                // text needs no trimming at the end.
                json += (json.empty() ? "[\n" : ",\n") + GroupAsJson(word, group);
            } else {
                out.WriteLines(GroupAsText(word, group));
            }
        }
        if (groups.empty()) {
            status = kSomeNotFound;
            // A missing word sets the status but does not stop the others. Close spellings are
            // searched for only when the word is in no group of any type.
            Complain(NotFoundMessage(
                word, all, all.empty() ? finder.CloseSpellings(word) : std::vector<std::string>{}));
        }
    }
    // With nothing found this writes "[]", so the output is an array in that case too.
    if (options.json) out.WriteAsIs((json.empty() ? "[" : json + "\n") + "]\n");
    return status;
}

// Called with exactly one of the three modes set: ParseOptions refuses two and Run checks for one,
// so the last return can only mean --scheme.
int WriteSoundsMode(const sounds::SoundsFile& sounds, const Options& options, Output& out) {
    if (options.near) return WriteNearRhymes(sounds, options, out);
    if (options.mosaic) return WriteTwoWordRhymes(sounds, options, out);
    return WriteScheme(sounds, options, out);
}

int Run(const std::vector<std::string>& arguments, Output& out) {
    const ParsedOptions parsed = ParseOptions(arguments);
    // Comes before --help and --version, so a faulty command line is an error even when it asks
    // for one of them.
    if (!parsed.error.empty()) {
        Complain(parsed.error);
        std::cerr << "Try 'quolrhyme --help'.\n";
        return kUsageOrData;
    }
    const Options& options = parsed.options;
    // Answered before the data folder is looked for, so the help also works where there is none.
    if (options.help) {
        out.WriteLines(kUsage);
        return kAllFound;
    }
    if (options.version) {
        out.WriteLines("quolrhyme (QUOLVANTESSA) 1.0\n");
        return kAllFound;
    }
    const DataFolder folder =
        FindDataFolder(options.dataFolder, std::getenv("QUOLVANTESSA_DATA"), ProgramFolder());
    if (!folder.error.empty()) {
        Complain(folder.error);
        return kUsageOrData;
    }
    std::optional<sounds::SoundsFile> sounds;
    // The modes return inside this block and never read the word lists. For a plain lookup the
    // sounds stay loaded for FilteredGroup. NeedsSounds must hold for each mode, or the mode would
    // be passed over and its words looked up.
    if (options.NeedsSounds()) {
        sounds = sounds::SoundsFile::Read(folder.path / sounds::kSoundsFileName);
        if (!sounds->Error().empty()) {
            Complain(NoSoundsMessage(sounds->Error()));
            return kUsageOrData;
        }
        if (options.near || options.mosaic || options.scheme)
            return WriteSoundsMode(*sounds, options, out);
    }
    TextFiles files(folder.path);
    const WordFinder finder(files);
    ReportCutLists(finder, folder.path);
    // Only a folder without one list read ends the run. If some lists fail, they are reported and
    // the lookup goes on with the rest, the status unaffected.
    if (finder.FilesRead() == 0) {
        Complain("the data folder " + folder.path.string() +
                 " holds no readable word list (A.1 ... UR.3)");
        return kUsageOrData;
    }
    ReportUnreadFiles(finder, folder.path);
    // The null pointer tells LookUp to show the groups unfiltered.
    return LookUp(finder, options, sounds ? &*sounds : nullptr, out);
}

}  // namespace
}  // namespace quol::rhyme_command

int main(int argc, char** argv) {
    using namespace quol::rhyme_command;
    // Has to come before the first output, as the standard promises its effect only there.
    std::ios::sync_with_stdio(false);
    Output out = Output::StandardOutput();
    // The program's own name is left out of the arguments.
    const int status = Run({argv + 1, argv + argc}, out);
    // Run's status is held back until the output is finished: a failed write turns even a complete
    // lookup into status 2.
    if (const std::optional<std::string> failure = out.Finish()) {
        Complain(*failure);
        return kUsageOrData;
    }
    return status;
}
