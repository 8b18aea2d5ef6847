// Prints the median time of whole quolrhyme processes on the data folder given
// (the real lists and sounds file), from each one's start to its end, run by
// turns: night, a group of one part, and celebrate, a group of three parts
// printed whole; then the modes of the sounds file, each beside night, and,
// given another build's quolrhyme as a peer, beside the same of the peer. Then
// the two lookups beside `grep -l` for the same word over the same 45 lists,
// by turns: on the lists, and on copies of them 10 and 100 times as long in a
// scratch folder, so that the figures show how each grows with the lists.
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "median_time.h"

namespace {

namespace fs = std::filesystem;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kRuns = 51;
constexpr int kScales[] = {1, 10, 100};

// One run with its output thrown away; false when it did not end with status 0.
// The program is looked for on PATH when it names no folder.
bool RunOnce(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    pid_t pid = 0;
    char* environment[] = {nullptr};
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

struct Command {
    const char* label;
    std::vector<std::string> arguments;  // after the data folder
};

std::vector<fs::path> WordLists(const fs::path& folder) {
    std::vector<fs::path> lists;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= 3 && name[name.size() - 2] == '.' && name.back() >= '1' &&
            name.back() <= '3') {
            lists.push_back(entry.path());
        }
    }
    return lists;
}

// Each list written `times` times over, under its own name.
void WriteCopies(const fs::path& from, const fs::path& to, int times) {
    fs::create_directory(to);
    for (const fs::path& list : WordLists(from)) {
        std::ifstream in(list, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        std::ofstream out(to / list.filename(), std::ios::binary);
        for (int i = 0; i < times; ++i) out << bytes;
    }
}

struct Lookup {
    std::string word;
    fs::path folder;
    int scale;
};

// The modes, each beside the same mode of another build (a peer given on the
// command line, such as the build before a change) when there is one.
bool PrintModes(const std::string& folder, const char* peer) {
    const std::vector<Command> commands = {
        {"quolrhyme night", {"night"}},
        {"quolrhyme celebrate", {"celebrate"}},
        {"--near orange", {"--near", "orange"}},
        {"--mosaic highway", {"--mosaic", "highway"}},
        {"--scheme, 40 lines", {"--scheme", QUOL_LYRIC}},
    };
    std::vector<const char*> programs = {QUOL_QUOLRHYME};
    if (peer != nullptr) programs.push_back(peer);
    bool failed = false;
    std::vector<std::function<void()>> steps;
    for (const Command& command : commands) {
        for (const char* program : programs) {
            std::vector<std::string> arguments = {program, "--data", folder};
            arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
            steps.push_back([&failed, arguments] { failed |= !RunOnce(arguments); });
        }
    }
    const std::vector<quol::bench::Microseconds> medians =
        quol::bench::MedianTimesByTurns(kRuns, steps);
    if (failed) return false;
    std::printf("quolrhyme: whole process, median of %d runs by turns, and its ratio to night%s\n",
                kRuns, peer != nullptr ? "; then the peer's, and ours to the peer's" : "");
    const std::size_t stride = programs.size();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const quol::bench::Microseconds ours = medians[stride * i];
        std::printf("  %-20s %9.2f ms  %5.2f", commands[i].label, Milliseconds(ours).count(),
                    ours / medians[0]);
        if (peer != nullptr) {
            const quol::bench::Microseconds theirs = medians[stride * i + 1];
            std::printf("  %9.2f ms  %5.2f  %5.2f", Milliseconds(theirs).count(),
                        theirs / medians[1], ours / theirs);
        }
        std::printf("\n");
    }
    return true;
}

bool PrintBesideGrep(const fs::path& data, const fs::path& scratch) {
    std::vector<Lookup> lookups;
    for (const int scale : kScales) {
        fs::path folder = data;
        if (scale > 1) {
            folder = scratch / ("x" + std::to_string(scale));
            WriteCopies(data, folder, scale);
        }
        for (const char* word : {"night", "celebrate"}) lookups.push_back({word, folder, scale});
    }
    bool failed = false;
    std::vector<std::function<void()>> steps;
    for (const Lookup& lookup : lookups) {
        steps.push_back([&failed, lookup] {
            failed |= !RunOnce({QUOL_QUOLRHYME, "--data", lookup.folder.string(), lookup.word});
        });
        steps.push_back([&failed, lookup] {
            std::vector<std::string> grep = {"grep", "-l", lookup.word};
            for (const fs::path& list : WordLists(lookup.folder)) grep.push_back(list.string());
            failed |= !RunOnce(grep);
        });
    }
    const std::vector<quol::bench::Microseconds> medians =
        quol::bench::MedianTimesByTurns(kRuns, steps);
    if (failed) return false;
    std::printf(
        "quolrhyme beside grep -l over the 45 lists: whole processes, median of %d runs by turns\n",
        kRuns);
    std::printf("  %-10s %6s %14s %12s %10s\n", "word", "lists", "quolrhyme ms", "grep -l ms",
                "to grep");
    for (std::size_t i = 0; i < lookups.size(); ++i) {
        const double ours = Milliseconds(medians[2 * i]).count();
        const double grep = Milliseconds(medians[2 * i + 1]).count();
        std::printf("  %-10s %5dx %14.2f %12.2f %10.2f\n", lookups[i].word.c_str(),
                    lookups[i].scale, ours, grep, ours / grep);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: quolrhyme_bench DATA-FOLDER [PEER-QUOLRHYME]\n");
        return 2;
    }
    char pattern[] = "/tmp/quolrhyme-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("quolrhyme_bench: mkdtemp");
        return 1;
    }
    const bool ran =
        PrintModes(argv[1], argc == 3 ? argv[2] : nullptr) && PrintBesideGrep(argv[1], pattern);
    std::error_code ignored;  // a scratch folder left behind is no failure of the figures
    fs::remove_all(pattern, ignored);
    if (!ran) {
        std::fprintf(stderr, "quolrhyme_bench: a run failed\n");
        return 1;
    }
}
