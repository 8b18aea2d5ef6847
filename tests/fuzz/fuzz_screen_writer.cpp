// Draws screens made from each input with the screen writer on the small
// terminal of the test support, and traps when a byte is one the terminal
// would not take or the terminal does not end up showing a screen.
//
// Input: a byte that chooses the terminal, then the bytes the screens are
// made of (the first screen, then edits of each screen, up to eight).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "support/terminal_oracle.h"

namespace quol::test {
namespace {

constexpr std::size_t kMostScreens = 8;

const std::vector<TerminalCapabilities>& Entries() {
    static const std::vector<TerminalCapabilities> entries = [] {
        std::vector<TerminalCapabilities> loaded;
        for (const OracleTerminal& terminal : OracleTerminals())
            loaded.push_back(EntryNamed(terminal.entry));
        return loaded;
    }();
    return entries;
}

}  // namespace
}  // namespace quol::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quol;
    using namespace quol::test;
    if (size == 0) return 0;
    const std::size_t choice = data[0] % OracleTerminals().size();
    const OracleTerminal& terminal = OracleTerminals()[choice];
    std::size_t at = 1;
    ScreenMaker maker([&] { return at < size ? data[at++] : std::uint8_t{0}; });
    std::vector<Screen> screens{maker.First()};
    while (at < size && screens.size() < kMostScreens)
        screens.push_back(maker.Edited(screens.back()));
    const std::vector<std::string> found = DrawnDifferences(
        Entries()[choice], WriterSetup{terminal.utf8, terminal.rows, terminal.columns}, screens);
    if (!found.empty()) {
        std::fprintf(stderr, "%s\n", terminal.Name().c_str());
        for (const std::string& line : found) std::fprintf(stderr, "%s\n", line.c_str());
        __builtin_trap();
    }
    return 0;
}
