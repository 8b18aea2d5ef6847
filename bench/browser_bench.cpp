// Prints the median time to load, index and search a 1000-line rhyme file.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "median_time.h"
#include "rhymes/rhyme_index.h"
#include "runtime/text_files.h"
#include "support/temp_folder.h"

namespace {

using quol::bench::Microseconds;

constexpr int kRuns = 301;
constexpr int kGroups = 100;
constexpr int kWordLinesPerGroup = 9;

// 100 groups of a header and 9 word lines: 1000 lines, as full as the tables allow.
std::string RhymeFile() {
    std::string file;
    for (int group = 1; group <= kGroups; ++group) {
        file += "-G" + std::to_string(group) + "  free text of the header\r\n";
        for (int line = 1; line <= kWordLinesPerGroup; ++line) {
            file += "word'one word'two word'three word'four word'five word'six " +
                    std::to_string(line) + "\r\n";
        }
    }
    return file;
}

}  // namespace

int main() {
    const quol::test::TempFolder folder;
    folder.Write("OW.1", RhymeFile());

    quol::TextFiles files(folder.Path());
    std::vector<std::string> lines = quol::LoadRhymeLines(files, "OW.1");
    // The last group is the slowest to find: every line before it is scanned.
    const std::string typed = "g100";
    // Keeps the results alive, so that the timed calls are not optimised away.
    volatile std::size_t sink = 0;

    const Microseconds load =
        quol::bench::MedianTime(kRuns, [&] { lines = quol::LoadRhymeLines(files, "OW.1"); });
    const Microseconds index =
        quol::bench::MedianTime(kRuns, [&] { sink = quol::BuildGroupNames(lines).size(); });
    const Microseconds search =
        quol::bench::MedianTime(kRuns, [&] { sink = quol::FindTypedGroup(lines, typed).size(); });

    std::printf("browser: %zu-line file, median of %d runs\n", lines.size(), kRuns);
    std::printf("  load     %9.1f us\n", load.count());
    std::printf("  index    %9.1f us\n", index.count());
    std::printf("  search   %9.1f us  (the last group)\n", search.count());
}
