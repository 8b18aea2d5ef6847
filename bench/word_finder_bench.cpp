// Prints the median time to read the word lists into the word finder, and of a
// word lookup once they are read, on the data folder given (the real lists).
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "median_time.h"
#include "rhymes/word_finder.h"
#include "runtime/text_files.h"

namespace {

using quol::bench::Microseconds;

constexpr int kRuns = 31;
constexpr int kLookupRuns = 301;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: word_finder_bench DATA-FOLDER\n");
        return 2;
    }
    quol::TextFiles files{std::filesystem::path(argv[1])};
    std::optional<quol::WordFinder> finder;
    // Keeps the results alive, so that the timed calls are not optimised away.
    volatile std::size_t sink = 0;

    const Microseconds read = quol::bench::MedianTime(kRuns, [&] { finder.emplace(files); });
    const Microseconds lookup =
        quol::bench::MedianTime(kLookupRuns, [&] { sink = finder->Find("night").size(); });
    const Microseconds unknown =
        quol::bench::MedianTime(kRuns, [&] { sink = finder->CloseSpellings("nite").size(); });
    // As the program looks words up: with the lists' word filters kept.
    const Microseconds filters = quol::bench::MedianTime(kRuns, [&] { finder->KeepWordFilters(); });
    const Microseconds filtered =
        quol::bench::MedianTime(kLookupRuns, [&] { sink = finder->Find("night").size(); });

    std::printf("word finder: %zu word lists, median of %d runs (lookups %d)\n",
                finder->FilesRead(), kRuns, kLookupRuns);
    std::printf("  read the lists      %9.1f us\n", read.count());
    std::printf("  look up night       %9.1f us\n", lookup.count());
    std::printf("  close spellings     %9.1f us  (nite)\n", unknown.count());
    std::printf("  keep word filters   %9.1f us\n", filters.count());
    std::printf("  look up night       %9.1f us  (word filters kept)\n", filtered.count());
}
