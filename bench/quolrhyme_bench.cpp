// Prints the median time of a whole quolrhyme process looking up a word on the
// data folder given (the real lists), from its start to its end: night, a
// group of one part, and celebrate, a group of three parts printed whole, run
// by turns.
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "median_time.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kRuns = 51;

// One run with its output thrown away; nothing when it did not end with status 0.
bool RunOnce(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    pid_t pid = 0;
    char* environment[] = {nullptr};
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quolrhyme_bench DATA-FOLDER\n");
        return 2;
    }
    const std::vector<std::string> words = {"night", "celebrate"};
    bool failed = false;
    std::vector<std::function<void()>> steps;
    for (const std::string& word : words) {
        steps.push_back([&failed, word, folder = std::string(argv[1])] {
            failed |= !RunOnce({QUOL_QUOLRHYME, "--data", folder, word});
        });
    }
    const std::vector<quol::bench::Microseconds> medians = quol::bench::MedianTimesByTurns(kRuns, steps);
    if (failed) {
        std::fprintf(stderr, "quolrhyme_bench: a lookup failed\n");
        return 1;
    }
    std::printf("quolrhyme: whole process, median of %d runs by turns\n", kRuns);
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::printf("  quolrhyme %-10s %9.2f ms\n", words[i].c_str(), Milliseconds(medians[i]).count());
    }
    std::printf("  celebrate to night   %8.2f\n", medians[1] / medians[0]);
}
