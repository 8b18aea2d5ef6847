// The screen writer's bytes for (before, after) screens, on three real
// terminfo entries: xterm-256color (16 colours and more, bce, ech, rep, cursor
// shapes), linux (8 colours, bright as bold) and vt100 (no colours, padding,
// line drawing through its alternate character set).
#include "terminal/screen_writer.h"
#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>
#include <term.h>
// Its capability macros are common words.
#undef columns
#undef lines
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace quol {
namespace {

TerminalCapabilities Entry(const char* name) {
    int status = 0;
    if (setupterm(name, STDOUT_FILENO, &status) != 0 || status != 1) {
        ADD_FAILURE() << "no terminfo entry " << name;
        return {};
    }
    TerminalCapabilities caps = LoadedCapabilities();
    del_curterm(cur_term);
    return caps;
}

// A screen of blanks in grey on black with the cursor at the top left.
Screen Blank() { return Screen{}; }

void Put(Screen& screen, int row, int column, const std::string& text, std::uint8_t attribute) {
    for (unsigned char c : text) screen.grid.At(row, column++) = MakeCell(c, attribute);
}

// Rows `top` to `bottom` hold lines "line N" (N from `first`) in white on blue.
void Lines(Screen& screen, int top, int bottom, int first) {
    for (int row = top; row <= bottom; ++row) {
        Put(screen, row, 1, std::string(80, ' '), 0x1F);
        Put(screen, row, 2, "line " + std::to_string(first + row - top), 0x1F);
    }
}

// The bytes shown readably: ESC as \E, other controls as ^X.
std::string Readable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x1B) out += "\\E";
        else if (c < 0x20) {
            out += '^';
            out += static_cast<char>(c + '@');
        } else out += static_cast<char>(c);
    }
    return out;
}

struct Case {
    const char* name;
    std::function<void(Screen&)> before;  // applied to a blank screen
    std::function<void(Screen&)> after;   // applied to the screen before
    const char* xterm;
    const char* linux;
    const char* vt100;
};

// The update from `before` (fully shown, pen reset, cursor normal) to `after`.
std::string Update(const TerminalCapabilities& caps, const Case& c, bool utf8) {
    Screen before = Blank();
    c.before(before);
    ShownState shown;
    shown.grid = before.grid;
    shown.cursor = before.cursor;
    shown.pen = Pen{};
    shown.shapeSent = 3;  // the normal shape
    Screen after = before;
    c.after(after);
    return UpdateScreen(shown, after, caps, WriterSetup{utf8, 25, 80}).bytes;
}

void Nothing(Screen&) {}

// Each case on xterm-256color in a UTF-8 locale, on linux and vt100 without one.
TEST(ScreenWriter, UpdatesOnThreeEntries) {
    // clang-format off
    const Case cases[] = {
        {"nothing changed", Nothing, Nothing, "", "", ""},
        {"one cell", Nothing, [](Screen& s) { Put(s, 10, 40, "A", 0x07); },
         "\\E[10;40H\\E[37m\\E[40mA\\E[9A^M", "\\E[10;40H\\E[37m\\E[40mA\\E[9A^M", "\\E[10;40HA\\E[9A^M"},
        {"a changed row, its end erased", Nothing, [](Screen& s) {
             Put(s, 5, 1, std::string(80, ' '), 0x1F);
             Put(s, 5, 1, "Row five", 0x1F);
         },
         "^J^J^J^J\\E[97m\\E[44mRow five\\E[K\\E[4A^M", "^J^J^J^J\\E[1m\\E[37m\\E[44mRow five\\E[K\\E[4A^M", "^J^J^J^J\\E[1mRow five\\E[4A^M"},
        {"colours change, then only the background", Nothing, [](Screen& s) {
             Put(s, 1, 1, "X", 0x4E);
             Put(s, 1, 2, "Y", 0x1E);
         },
         "\\E[93m\\E[41mX\\E[44mY^M", "\\E[1m\\E[33m\\E[41mX\\E[44mY^M", "\\E[1mXY^M"},
        {"blink on, then off", Nothing, [](Screen& s) {
             Put(s, 1, 1, "B", 0x8E);
             Put(s, 1, 2, "b", 0x0E);
         },
         "\\E[5m\\E[93m\\E[40mB\\E(B\\E[m\\E[93m\\E[40mb^M", "\\E[1m\\E[5m\\E[33m\\E[40mB\\E[m^O\\E[1m\\E[33m\\E[40mb^M", "\\E[1m\\E[5mB\\E[m^O\\E[1mb^M"},
        {"bright colours", Nothing, [](Screen& s) { Put(s, 1, 1, "C9", 0x09); Put(s, 1, 3, "8", 0x08); },
         "\\E[94m\\E[40mC9\\E[90m8^M", "\\E[1m\\E[34m\\E[40mC9\\E[30m8^M", "\\E[1mC98^M"},
        {"line drawing and look-alikes", Nothing, [](Screen& s) {
             Put(s, 2, 1, "\xC9\xCD\xBB\x01\x82", 0x07);
         },
         "^J\\E[37m\\E[40m╔═╗☺é\\E[A^M", "^J\\E[37m\\E[40m^Nlqk^O@e\\E[A^M", "^J^Nlqk^O@e\\E[A^M"},
        {"a run of one character", Nothing, [](Screen& s) { Put(s, 3, 1, std::string(20, '='), 0x07); },
         "^J^J\\E[37m\\E[40m=\\E[19b\\E[2A^M", "^J^J\\E[37m\\E[40m====================\\E[2A^M", "^J^J====================\\E[2A^M"},
        // Three bytes a glyph in UTF-8: no repeat, and a row of them written out.
        {"a run of a line-drawing glyph", Nothing, [](Screen& s) { Put(s, 3, 1, std::string(20, '\xCD'), 0x07); },
         "^J^J\\E[37m\\E[40m════════════════════\\E[2A^M", "^J^J\\E[37m\\E[40m^Nqqqqqqqqqqqqqqqqqqqq\\E[2A^M",
         "^J^J^Nqqqqqqqqqqqqqqqqqqqq\\E[2A^M"},
        // The wrap is held after the last column: the next row's first cell
        // needs no move, any other place a return or an absolute move first,
        // along the row before any move down it.
        {"a row's last cell and the next row's first", Nothing,
         [](Screen& s) { Put(s, 5, 80, "A", 0x07); Put(s, 6, 1, "B", 0x07); },
         "\\E[5;80H\\E[37m\\E[40mAB\\E[5A^H", "\\E[5;80H\\E[37m\\E[40mAB\\E[5A^H", "\\E[5;80HAB\\E[5A^H"},
        {"a row's last cell and the next row's second", Nothing,
         [](Screen& s) { Put(s, 12, 80, "A", 0x07); Put(s, 13, 2, "B", 0x07); },
         "\\E[12;80H\\E[37m\\E[40mA^M\\E[C^JB\\E[1d^M", "\\E[12;80H\\E[37m\\E[40mA^M\\E[C^JB\\E[1d^M",
         "\\E[12;80HA^M\\E[C^JB\\E[1;1H"},
        {"the bottom-right cell", Nothing, [](Screen& s) { Put(s, 25, 80, "Z", 0x70); },
         "\\E[25;80H\\E[30m\\E[47mZ^M\\E[1d", "\\E[25;80H\\E[30m\\E[47mZ^M\\E[1d", "\\E[25;80H\\E[7mZ\\E[1;1H"},
        {"rows moved up a line", [](Screen& s) { Lines(s, 3, 20, 1); }, [](Screen& s) { Lines(s, 3, 20, 2); },
         "\\E[97m\\E[44m\\E[3;20r\\E[20;1H^J\\E[1;25r\\E[20;2Hline 19\\E[1d^M", "\\E[1m\\E[37m\\E[44m\\E[3;20r\\E[20;1H^J\\E[1;25r\\E[20;2Hline 19\\E[1d^M", "\\E[3;20r\\E[20;1H^J\\E[1;25r\\E[20;2H\\E[1mline 19\\E[1;1H"},
        {"cursor moved and hidden", Nothing, [](Screen& s) {
             s.cursor.row = 12;
             s.cursor.column = 81;
             s.cursor.visible = false;
         },
         "\\E[12;80H\\E[?25l", "\\E[12;80H\\E[?25l\\E[?1c", "\\E[12;80H"},
        {"insert cursor", Nothing, [](Screen& s) { s.cursor.shape = CursorShape::Insert; }, 
         "\\E[1 q", "\\E[?25h\\E[?8c", ""},
    };
    // clang-format on
    const TerminalCapabilities xterm = Entry("xterm-256color"), linux = Entry("linux"),
                               vt100 = Entry("vt100");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Readable(Update(xterm, c, true)), c.xterm) << "xterm-256color";
        EXPECT_EQ(Readable(Update(linux, c, false)), c.linux) << "linux";
        EXPECT_EQ(Readable(Update(vt100, c, false)), c.vt100) << "vt100";
    }
}

TEST(ScreenWriter, FirstScreenIsClearedInItsBackgroundOnce) {
    Screen screen = Blank();
    Put(screen, 1, 1, "Hi", 0x1F);
    const std::string bytes =
        Readable(UpdateScreen(ShownState{}, screen, Entry("xterm-256color"), WriterSetup{}).bytes);
    // Attributes off, then the blanks' black background and one clear: only
    // the word is written; the cursor home and of its normal shape.
    // clang-format off
    EXPECT_EQ(bytes, "\\E(B\\E[m\\E[37m\\E[40m\\E[H\\E[2J" "\\E[97m\\E[44mHi^M" "\\E[3 q");
    // clang-format on
    // Where erasing leaves the default background: attributes off once, the
    // clear, and no second reset before the rows are written.
    TerminalCapabilities withoutBce = Entry("xterm-256color");
    withoutBce.bce = false;
    const std::string plain =
        Readable(UpdateScreen(ShownState{}, screen, withoutBce, WriterSetup{}).bytes);
    EXPECT_EQ(plain.rfind("\\E(B\\E[m\\E[H\\E[2J", 0), 0u) << plain;
    EXPECT_EQ(plain.find("\\E[m", 5), std::string::npos) << plain;
}

// A screen that changes nearly whole goes by one clear in the next screen's
// background where that is shorter than changing every cell; where it is not,
// the cells are changed as they stand.
TEST(ScreenWriter, NearlyEveryCellChangedIsClearedWhereThatIsShorter) {
    const TerminalCapabilities xterm = Entry("xterm-256color");
    const Case blueToBlack{"blue lines to a black screen",
                           [](Screen& s) { Lines(s, 1, 25, 1); },
                           [](Screen& s) {
                               s = Blank();
                               Put(s, 3, 5, "Menu", 0x0E);
                           },
                           "",
                           "",
                           ""};
    EXPECT_EQ(Readable(Update(xterm, blueToBlack, true)),
              "\\E[37m\\E[40m\\E[H\\E[2J\\E[3;5H\\E[93mMenu\\E[2A^M");
    // Every cell a new letter: a clear would only add to the rows' repeats.
    const Case filled{"every cell one letter",
                      Nothing,
                      [](Screen& s) {
                          for (int row = 1; row <= 25; ++row)
                              Put(s, row, 1, std::string(80, 'x'), 0x07);
                      },
                      "",
                      "",
                      ""};
    const std::string bytes = Readable(Update(xterm, filled, true));
    EXPECT_EQ(bytes.find("\\E[2J"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("x\\E[79b"), std::string::npos) << bytes;
}

// Rows `top` to `bottom` hold lines that differ whole from one another (row N:
// "row N " and a run of one letter), so that moving them is worth a long scroll.
void DistinctLines(Screen& screen, int top, int bottom, int first) {
    for (int row = top; row <= bottom; ++row) {
        const int n = first + row - top;
        const std::string run(40, static_cast<char>('a' + (n + 26) % 26));
        const std::string text = "row " + std::to_string(n) + " " + run;
        Put(screen, row, 1, std::string(80, ' '), 0x1F);
        Put(screen, row, 2, text + "|", 0x1F);
    }
}

// The search weighs the short shifts first and skips the shifts that cannot
// save as much as the best so far: long ones must still be found.
TEST(ScreenWriter, RowsMovedFarAreScrolled) {
    const TerminalCapabilities xterm = Entry("xterm-256color");
    const struct {
        int by;
        const char* scroll;  // how the update starts
    } cases[] = {
        {12, "\\E[97m\\E[44m\\E[2;25r\\E[25;1H\\E[12S\\E[1;25r"},
        {-7, "\\E[37m\\E[40m\\E[1;24r\\E[1;1H\\E[7T\\E[1;25r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by);
        const Case moved{"moved",
                         [](Screen& s) { DistinctLines(s, 2, 24, 1); },
                         [&](Screen& s) { DistinctLines(s, 2, 24, 1 + c.by); },
                         "",
                         "",
                         ""};
        const std::string bytes = Readable(Update(xterm, moved, false));
        EXPECT_EQ(bytes.rfind(c.scroll, 0), 0u) << bytes;
    }
}

// Rows scrolled in are erased in the pen as it stands where they hold a blank
// it shows, as that needs no change of pen before the scroll; else in their first cell's.
TEST(ScreenWriter, RowsScrolledInTakeThePenAsItStandsWhereTheyHoldItsBlank) {
    const TerminalCapabilities xterm = Entry("xterm-256color");
    // Lines on blue with a shadow of black blanks at their end.
    const auto shadowedLines = [](int first) {
        Screen screen = Blank();
        Lines(screen, 2, 25, first);
        for (int row = 2; row <= 25; ++row) Put(screen, row, 79, "  ", 0x07);
        return screen;
    };
    const Screen before = shadowedLines(1), after = shadowedLines(2);
    const struct {
        const char* name;
        Pen pen;
        const char* scroll;  // how the update starts
    } cases[] = {
        {"grey on black: the shadow's", PenOf(0x07, 256), "\\E[2;25r"},
        {"white on blue: the line's", PenOf(0x1F, 256), "\\E[2;25r"},
        {"the terminal's default: the first cell's", Pen{}, "\\E[97m\\E[44m\\E[2;25r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownState shown;
        shown.grid = before.grid;
        shown.pen = c.pen;
        shown.shapeSent = 3;
        const std::string bytes = Readable(UpdateScreen(shown, after, xterm, WriterSetup{}).bytes);
        EXPECT_EQ(bytes.rfind(c.scroll, 0), 0u) << bytes;
    }
}

// A frame made taller, its rows of new words: the bottom edge and the row above
// it move down, and the rows scrolled in above them cost about what they cost
// where they stand, as they are erased in the frame's blank.
TEST(ScreenWriter, AFrameMadeTallerScrollsItsBottomEdgeDown) {
    const TerminalCapabilities xterm = Entry("xterm-256color");
    const auto frame = [](Screen& s, int bottom, char letter) {
        Put(s, 1, 1, "\xC9" + std::string(78, '\xCD') + "\xBB", 0x1C);
        for (int row = 2; row < bottom; ++row) {
            Put(s, row, 1, "\xBA" + std::string(78, ' ') + "\xBA", 0x1C);
            const char first = static_cast<char>(letter + row % 7);
            Put(s, row, 3,
                std::string(5, first) + ", " + std::string(9, letter) + ", " +
                    std::string(7, first),
                0x1F);
        }
        Put(s, bottom - 1, 3, "Search for another group? Y/N" + std::string(40, ' '), 0x1F);
        Put(s, bottom, 1, "\xC8" + std::string(78, '\xCD') + "\xBC", 0x1C);
    };
    const Case taller{"taller",
                      [&](Screen& s) { frame(s, 17, 'a'); },
                      [&](Screen& s) { frame(s, 25, 'm'); },
                      "",
                      "",
                      ""};
    const std::string bytes = Readable(Update(xterm, taller, true));
    EXPECT_NE(bytes.find("\\E[16;25r\\E[16;1H\\E[8T"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("\xE2\x95\x9A"), std::string::npos)
        << "the bottom-left corner is written again: " << bytes;
}

TEST(ScreenWriter, BottomRightCellWithoutScrollingWhereTheWrapIsNotHeld) {
    TerminalCapabilities caps = Entry("xterm-256color");
    caps.holdsWrap = false;  // writing the last cell would scroll the screen
    Case c{"bottom right", Nothing, [](Screen& s) { Put(s, 25, 80, "Z", 0x07); }, "", "", ""};
    EXPECT_EQ(Readable(Update(caps, c, true)), "\\E[25;80H\\E[37m\\E[40m\\E[?7lZ\\E[?7h\\E[1;1H");
}

// TERM comes from the environment: the refusal that names it goes to the
// terminal's stderr, so none of its bytes may act there.
TEST(TerminalEntry, AnUnknownTermIsNamedWithoutItsControlBytes) {
    const char* saved = std::getenv("TERM");
    const std::string restore = saved ? saved : "";
    ::setenv("TERM",
             "\033]0;title\a\033[31mred\x9b"
             "2J",
             1);
    std::string message;
    try {
        LoadTerminalEntry();
    } catch (const std::runtime_error& refusal) {
        message = refusal.what();
    }
    if (saved) ::setenv("TERM", restore.c_str(), 1);
    else ::unsetenv("TERM");
    EXPECT_NE(message.find("?]0;title??[31mred?2J"), std::string::npos) << message;
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << "byte " << int{byte} << " in " << message;
    }
}

// Motions are filled in and priced without tparm where their form is plain:
// the bytes and their size must be tparm's on every entry, for plain forms and
// the others alike.
TEST(TerminalEntry, ParameterizedGivesTparmsBytes) {
    const std::pair<int, int> parameters[] = {{0, 0},   {1, 0},    {9, 10},
                                              {24, 79}, {99, 100}, {3, 255}};
    for (const char* name : {"xterm-256color", "linux", "vt100"}) {
        const TerminalCapabilities caps = Entry(name);
        const std::string TerminalCapabilities::*capabilities[] = {
            &TerminalCapabilities::cup, &TerminalCapabilities::cud,
            &TerminalCapabilities::cuu, &TerminalCapabilities::cuf,
            &TerminalCapabilities::cub, &TerminalCapabilities::hpa,
            &TerminalCapabilities::vpa, &TerminalCapabilities::ech,
            &TerminalCapabilities::csr, &TerminalCapabilities::indn,
            &TerminalCapabilities::rin, &TerminalCapabilities::setaf,
            &TerminalCapabilities::rep, &TerminalCapabilities::setShape};
        for (const auto capability : capabilities) {
            const std::string& value = caps.*capability;
            if (value.empty()) continue;
            for (const auto& [first, second] : parameters) {
                SCOPED_TRACE(std::string(name) + " " + Readable(value) + " " +
                             std::to_string(first) + "," + std::to_string(second));
                const std::string expected =
                    WithoutPadding(tparm(value.c_str(), long{first}, long{second}));
                EXPECT_EQ(Readable(Parameterized(value, first, second)), Readable(expected));
                EXPECT_EQ(SizedCapability(value).Size(first, second), expected.size());
                std::string appended = "before";
                SizedCapability(value).AppendTo(appended, first, second);
                EXPECT_EQ(Readable(appended), Readable("before" + expected));
            }
        }
    }
    // %i counts from where it stands; arithmetic and %c are left to tparm.
    for (const std::string value :
         {"\033[%p1%d;%i%p2%dH", "\033[%p1%{8}%+%dm", "%p1%c\033[%p2%db"}) {
        SCOPED_TRACE(Readable(value));
        const std::string expected = WithoutPadding(tparm(value.c_str(), 5L, 7L));
        EXPECT_EQ(Parameterized(value, 5, 7), expected);
        EXPECT_EQ(SizedCapability(value).Size(5, 7), expected.size());
        std::string appended;
        SizedCapability(value).AppendTo(appended, 5, 7);
        EXPECT_EQ(appended, expected);
    }
}

// The capabilities are read from the entry by index and, for the extended
// ones, by their place among its extended names: each must be what a lookup
// by name gives, on entries with and without the extended ones.
TEST(TerminalEntry, EveryCapabilityIsTheOneItsNameLooksUp) {
    using Text = std::string TerminalCapabilities::*;
    const std::pair<const char*, Text> strings[] = {
        {"cup", &TerminalCapabilities::cup},     {"cr", &TerminalCapabilities::cr},
        {"cud1", &TerminalCapabilities::cud1},   {"cuu1", &TerminalCapabilities::cuu1},
        {"cuf1", &TerminalCapabilities::cuf1},   {"cub1", &TerminalCapabilities::cub1},
        {"cud", &TerminalCapabilities::cud},     {"cuu", &TerminalCapabilities::cuu},
        {"cuf", &TerminalCapabilities::cuf},     {"cub", &TerminalCapabilities::cub},
        {"hpa", &TerminalCapabilities::hpa},     {"vpa", &TerminalCapabilities::vpa},
        {"clear", &TerminalCapabilities::clear}, {"ed", &TerminalCapabilities::ed},
        {"el", &TerminalCapabilities::el},       {"ech", &TerminalCapabilities::ech},
        {"rep", &TerminalCapabilities::rep},     {"csr", &TerminalCapabilities::csr},
        {"ind", &TerminalCapabilities::ind},     {"ri", &TerminalCapabilities::ri},
        {"indn", &TerminalCapabilities::indn},   {"rin", &TerminalCapabilities::rin},
        {"sgr0", &TerminalCapabilities::sgr0},   {"bold", &TerminalCapabilities::bold},
        {"blink", &TerminalCapabilities::blink}, {"rev", &TerminalCapabilities::rev},
        {"setaf", &TerminalCapabilities::setaf}, {"setab", &TerminalCapabilities::setab},
        {"smacs", &TerminalCapabilities::smacs}, {"rmacs", &TerminalCapabilities::rmacs},
        {"enacs", &TerminalCapabilities::enacs}, {"smam", &TerminalCapabilities::smam},
        {"rmam", &TerminalCapabilities::rmam},   {"civis", &TerminalCapabilities::civis},
        {"cnorm", &TerminalCapabilities::cnorm}, {"cvvis", &TerminalCapabilities::cvvis},
        {"Ss", &TerminalCapabilities::setShape}, {"Se", &TerminalCapabilities::resetShape},
        {"bel", &TerminalCapabilities::bel},     {"smkx", &TerminalCapabilities::smkx},
        {"rmkx", &TerminalCapabilities::rmkx}};
    const auto looked = [](const char* name) {
        const char* value = tigetstr(const_cast<char*>(name));
        return value == nullptr || value == reinterpret_cast<const char*>(-1)
                   ? std::string()
                   : WithoutPadding(value);
    };
    const auto flag = [](const char* name) { return tigetflag(const_cast<char*>(name)) > 0; };
    const auto number = [](const char* name) {
        return std::max(tigetnum(const_cast<char*>(name)), 0);
    };
    for (const char* name : {"xterm-256color", "tmux-256color", "linux", "vt100"}) {
        SCOPED_TRACE(name);
        int status = 0;
        ASSERT_EQ(setupterm(name, STDOUT_FILENO, &status), 0);
        const TerminalCapabilities caps = LoadedCapabilities();
        for (const auto& [capability, field] : strings)
            EXPECT_EQ(caps.*field, looked(capability)) << capability;
        EXPECT_EQ(caps.bce, flag("bce"));
        EXPECT_EQ(caps.autoMargins, flag("am"));
        EXPECT_EQ(caps.holdsWrap, flag("xenl"));
        EXPECT_EQ(caps.colors, caps.setaf.empty() || caps.setab.empty() ? 0 : number("colors"));
        EXPECT_EQ(caps.rows, number("lines"));
        EXPECT_EQ(caps.columns, number("cols"));
        if (std::string_view(name).starts_with("xterm")) {
            EXPECT_FALSE(caps.setShape.empty());
        }
        del_curterm(cur_term);
    }
}

}  // namespace
}  // namespace quol
