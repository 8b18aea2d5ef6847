// Prints the median time of a whole quolrhyme process looking up one word on
// the data folder given (the real lists), from its start to its end.
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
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
    const std::vector<std::string> command = {QUOL_QUOLRHYME, "--data", argv[1], "night"};
    bool failed = false;
    const Milliseconds median = quol::bench::MedianTime(kRuns, [&] { failed |= !RunOnce(command); });
    if (failed) {
        std::fprintf(stderr, "quolrhyme_bench: quolrhyme night failed\n");
        return 1;
    }
    std::printf("quolrhyme: whole process, median of %d runs\n", kRuns);
    std::printf("  quolrhyme night     %9.2f ms\n", median.count());
}
