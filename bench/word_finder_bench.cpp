// Prints the median time to read the word lists into the word finder, and of a
// word lookup once they are read, on the data folder given (the real lists).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rhymes/word_finder.h"
#include "runtime/text_files.h"

namespace {

using Microseconds = std::chrono::duration<double, std::micro>;

constexpr int kRuns = 31;
constexpr int kLookupRuns = 301;

Microseconds MedianOf(int runs, const std::function<void()>& step) {
    std::vector<Microseconds> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(std::chrono::steady_clock::now() - start);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<std::size_t>(runs / 2)];
}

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

    const Microseconds read = MedianOf(kRuns, [&] { finder.emplace(files); });
    const Microseconds lookup = MedianOf(kLookupRuns, [&] { sink = finder->Find("night").size(); });
    const Microseconds unknown =
        MedianOf(kRuns, [&] { sink = finder->CloseSpellings("nite").size(); });

    std::printf("word finder: %zu word lists, median of %d runs (lookups %d)\n",
                finder->FilesRead(), kRuns, kLookupRuns);
    std::printf("  read the lists      %9.1f us\n", read.count());
    std::printf("  look up night       %9.1f us\n", lookup.count());
    std::printf("  close spellings     %9.1f us  (nite)\n", unknown.count());
}
