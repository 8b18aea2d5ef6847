// The screen writer judged by what a terminal shows: its bytes applied to a
// small terminal of each entry the byte tables use, the grid then compared with
// the screen wanted, on seeded random screens and the edits between them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/terminal_oracle.h"

namespace quol::test {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

// A chain of screens from one seed: a first screen, then edits of each one.
std::vector<Screen> Chain(std::mt19937& random, int length) {
    ScreenMaker maker([&] { return static_cast<std::uint8_t>(random()); });
    std::vector<Screen> screens{maker.First()};
    while (static_cast<int>(screens.size()) < length)
        screens.push_back(maker.Edited(screens.back()));
    return screens;
}

TEST(ScreenWriterOracle, EveryEntryShowsEachScreenOfRandomChains) {
    for (const OracleTerminal& terminal : OracleTerminals()) {
        SCOPED_TRACE(terminal.Name());
        const TerminalCapabilities caps = EntryNamed(terminal.entry);
        const WriterSetup setup{terminal.utf8, terminal.rows, terminal.columns};
        std::mt19937 random(2027);
        for (int chain = 0; chain < 60; ++chain) {
            const std::vector<std::string> found = DrawnDifferences(caps, setup, Chain(random, 6));
            ASSERT_TRUE(found.empty()) << "chain " << chain << ":\n" << Joined(found);
        }
    }
}

// The oracle itself must see a wrong byte: else an empty list proves nothing.
TEST(ScreenWriterOracle, SeesWhatATerminalWouldShowWrongly) {
    const TerminalCapabilities caps = EntryNamed("xterm-256color");
    Screen wanted;
    wanted.grid.At(1, 1) = MakeCell('A', 0x1F);
    struct Row {
        const char* name;
        std::string bytes;
        std::string found;  // the start of the first difference or fault
    };
    const Row rows[] = {
        {"shown as wanted", "\x1b[H\x1b[40m\x1b[2J\x1b[97m\x1b[44mA\r", ""},
        {"a wrong colour", "\x1b[H\x1b[40m\x1b[2J\x1b[97m\x1b[41mA\r",
         "row 1 column 1 shows U+0x41 fg 15 bg 1"},
        {"a blank on the wrong background", "\x1b[H\x1b[44m\x1b[2J\x1b[97mA\r",
         "row 1 column 2 shows U+0x20 fg -1 bg 4"},
        {"the terminal's own background", "\x1b[H\x1b[2J\x1b[97m\x1b[44mA\r",
         "row 1 column 2 shows U+0x20 fg -1 bg -1"},
        {"the cursor left after the glyph", "\x1b[H\x1b[40m\x1b[2J\x1b[97m\x1b[44mA",
         "the cursor at row 1 column 2"},
        {"a control code sent", "\x1b[H\x1b[40m\x1b[2J\x1b[97m\x1b[44mA\x01\r",
         "at byte 23: the control code 0x01"},
        {"a wrap onto the next row", "\x1b[H\x1b[40m\x1b[2J\x1b[1;80H\x1b[97m\x1b[44mAB\x1b[H",
         "row 1 column 1 shows U+0x20 fg -1 bg 0"},
        // From a pending wrap: a carriage return goes where every such terminal
        // agrees; a backspace or a relative move does not.
        {"a return from a pending wrap", "\x1b[H\x1b[40m\x1b[2J\x1b[1;80H \r\x1b[97m\x1b[44mA\r",
         ""},
        {"a backspace from a pending wrap", "\x1b[H\x1b[40m\x1b[2J\x1b[1;80H \x08",
         "at byte 20: the control code 0x08 from a pending wrap"},
        {"a move up from a pending wrap", "\x1b[H\x1b[40m\x1b[2J\x1b[2;80H \x1b[A",
         "at byte 20: the control sequence ending in A from a pending wrap"},
        {"an erase from a pending wrap", "\x1b[H\x1b[40m\x1b[2J\x1b[1;80H \x1b[K",
         "at byte 20: the control sequence ending in K from a pending wrap"},
    };
    for (const Row& row : rows) {
        TerminalOracle terminal(25, 80, true, caps.bce);
        const std::optional<std::string> fault = terminal.Apply(row.bytes);
        const std::vector<std::string> found = fault
                                                   ? std::vector<std::string>{*fault}
                                                   : ShownDifferences(terminal, wanted, caps, true);
        if (row.found.empty()) {
            EXPECT_TRUE(found.empty()) << row.name << ":\n" << Joined(found);
        } else {
            ASSERT_FALSE(found.empty()) << row.name;
            EXPECT_EQ(found[0].substr(0, row.found.size()), row.found) << row.name;
        }
    }
}

}  // namespace
}  // namespace quol::test
