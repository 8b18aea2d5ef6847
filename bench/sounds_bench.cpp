// Prints the median time to open the sounds file (map it and check every
// line), to find a word in it, and of the searches over it that the program's
// near-rhyme page and quolrhyme's modes make, on the data folder given.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "median_time.h"
#include "sounds/near_rhymes.h"
#include "sounds/sounds_file.h"

namespace {

using quol::bench::Microseconds;
using namespace quol::sounds;

constexpr int kRuns = 31;
constexpr int kFindRuns = 301;

// The near rhymes of every pronunciation of the word, as the near-rhyme page asks.
std::size_t NearRhymesOfWord(const SoundsFile& file, const std::string& word) {
    const std::optional<WordSounds> sounds = file.Find(word);
    std::size_t found = 0;
    for (const Pronunciation& ours : sounds->pronunciations)
        found += FindNearRhymes(file, *sounds, ours, {}).size();
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sounds_bench DATA-FOLDER\n");
        return 2;
    }
    const std::filesystem::path path = std::filesystem::path(argv[1]) / kSoundsFileName;
    std::optional<SoundsFile> file;
    // Keeps the results alive, so that the timed calls are not optimised away.
    volatile std::size_t sink = 0;

    const Microseconds open =
        quol::bench::MedianTime(kRuns, [&] { file.emplace(SoundsFile::Read(path)); });
    if (!file->Error().empty()) {
        std::fprintf(stderr, "sounds_bench: %s\n", file->Error().c_str());
        return 2;
    }
    const Microseconds find =
        quol::bench::MedianTime(kFindRuns, [&] { sink = file->Find("night")->rank; });
    const Microseconds night =
        quol::bench::MedianTime(kRuns, [&] { sink = NearRhymesOfWord(*file, "night"); });
    const Microseconds orange =
        quol::bench::MedianTime(kRuns, [&] { sink = NearRhymesOfWord(*file, "orange"); });
    const Microseconds highway = quol::bench::MedianTime(kRuns, [&] {
        const std::optional<WordSounds> word = file->Find("highway");
        sink = FindTwoWordRhymes(*file, *word, word->pronunciations[0]).size();
    });

    std::printf("sounds file: %zu words, median of %d runs (finds %d)\n", file->WordCount(), kRuns,
                kFindRuns);
    std::printf("| step | median (us) |\n|---|---:|\n");
    std::printf("| opening it: mapped, every line checked | %.0f |\n", open.count());
    std::printf("| finding night | %.2f |\n", find.count());
    std::printf("| near rhymes of night (one pronunciation) | %.0f |\n", night.count());
    std::printf("| near rhymes of orange (two pronunciations) | %.0f |\n", orange.count());
    std::printf("| two-word rhymes of highway | %.0f |\n", highway.count());
    return 0;
}
