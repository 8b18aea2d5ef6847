// Prints the median time of whole quolrhyme processes on the data folder given
// (the real lists and sounds file), from each one's start to its end, run by
// turns: night, a group of one part, and celebrate, a group of three parts
// printed whole; then the modes of the sounds file, each beside night.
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

struct Command {
    const char* label;
    std::vector<std::string> arguments;  // after the data folder
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quolrhyme_bench DATA-FOLDER\n");
        return 2;
    }
    const std::vector<Command> commands = {
        {"quolrhyme night", {"night"}},
        {"quolrhyme celebrate", {"celebrate"}},
        {"--near orange", {"--near", "orange"}},
        {"--mosaic highway", {"--mosaic", "highway"}},
        {"--scheme, 40 lines", {"--scheme", QUOL_LYRIC}},
    };
    bool failed = false;
    std::vector<std::function<void()>> steps;
    for (const Command& command : commands) {
        std::vector<std::string> arguments = {QUOL_QUOLRHYME, "--data", argv[1]};
        arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
        steps.push_back([&failed, arguments] { failed |= !RunOnce(arguments); });
    }
    const std::vector<quol::bench::Microseconds> medians =
        quol::bench::MedianTimesByTurns(kRuns, steps);
    if (failed) {
        std::fprintf(stderr, "quolrhyme_bench: a run failed\n");
        return 1;
    }
    std::printf("quolrhyme: whole process, median of %d runs by turns, and its ratio to night\n",
                kRuns);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        std::printf("  %-20s %9.2f ms  %5.2f\n", commands[i].label,
                    Milliseconds(medians[i]).count(), medians[i] / medians[0]);
    }
}
