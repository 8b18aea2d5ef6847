// The screen writer's bytes for (before, after) screens, on three real
// terminfo entries: xterm-256color (16 colours and more, bce, ech, rep, cursor
// shapes), linux (8 colours, bright as bold) and vt100 (no colours, padding,
// line drawing through its alternate character set).
#include "terminal/screen_writer.h"

#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace quol {
namespace {

TerminalCapabilities Entry(const char* name) {
    int status = 0;
    if (setupterm(name, STDOUT_FILENO, &status) != 0 || status != 1) {
        ADD_FAILURE() << "no terminfo entry " << name;
        return {};
    }
    return LoadedCapabilities();
}

// A screen of blanks in grey on black with the cursor at the top left.
Screen Blank() { return Screen{}; }

// The bytes shown readably: ESC as \E, other controls as ^X.
std::string Readable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x1B) out += "\\E";
        else if (c < 0x20) { out += '^'; out += static_cast<char>(c + '@'); }
        else out += static_cast<char>(c);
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

TEST(ScreenWriter, UpdatesOnThreeEntries) {
    const Case cases[] = {
        {"nothing changed", Nothing, Nothing, "", "", ""},
    };
    const TerminalCapabilities xterm = Entry("xterm-256color"), linux = Entry("linux"), vt100 = Entry("vt100");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Readable(Update(xterm, c, true)), c.xterm) << "xterm-256color";
        EXPECT_EQ(Readable(Update(linux, c, true)), c.linux) << "linux";
        EXPECT_EQ(Readable(Update(vt100, c, false)), c.vt100) << "vt100";
    }
}

}  // namespace
}  // namespace quol
