/*
 * Drives the console's line editor with scripted keystrokes and checks the text it returns, the
 * bells it sounds and the screen it leaves. Keys are queued on the fake terminal before ReadLine
 * is called, which then consumes them. With an Enter in the script the call returns the line;
 * without one the terminal throws ScriptExhausted when the keys run out, which freezes the editor
 * in mid-edit for inspection. Two tables cover the editing keys and insert mode, and single tests
 * cover wrapping, scrolling, the one-row variant and Ctrl+C.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console_fixture.h"
#include "runtime/console.h"
#include "runtime/errors.h"

namespace quol::test {
namespace {

using namespace std::chrono_literals;

using Keys = std::vector<KeyStroke>;

// Makes one keystroke per byte with scan code 0. The cast keeps codes above 127 positive where
// char is signed: \x82 becomes 130, not -126.
Keys Typed(std::string_view characters) {
    Keys keys;
    for (char c : characters) keys.push_back({static_cast<std::uint8_t>(c), 0});
    return keys;
}

// The reverse of Typed: character code 0, with the scan code naming a key that has no character.
Keys Ext(std::uint8_t scanCode) { return {KeyStroke{0, scanCode}}; }

// Takes the left side by value, so appending to it leaves shared constants such as kHome
// unchanged.
Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Keys kEnter = Typed("\r");
const Keys kLeft = Ext(scan::kLeft), kRight = Ext(scan::kRight);
const Keys kHome = Ext(scan::kHome), kEnd = Ext(scan::kEnd);
const Keys kIns = Ext(scan::kInsert), kDel = Ext(scan::kDelete);
const Keys kWordLeft = Ext(scan::kCtrlLeft), kWordRight = Ext(scan::kCtrlRight);
const Keys kDeleteToEnd = Ext(scan::kCtrlEnd);
const Keys kTab = Typed("\t"), kEsc = Typed("\x1B");

class LineEditorTest : public ConsoleTest {
protected:
    // Must run before the read, because ReadLine takes its keys from this queue.
    void Script(const Keys& keys) {
        for (KeyStroke key : keys) terminal.Press(key);
    }
    // Types the keys into ReadLine at row 10 after the prompt "> ".
    std::string Edit(const Keys& keys) {
        // The keys must contain Enter; otherwise ScriptExhausted leaves this function and fails
        // the test.
        Script(keys);
        console.MoveCursor(10, 1);
        return console.ReadLine("> ");
    }
    // Types the keys without Enter and leaves the editor waiting for more.
    void TypeAndWait(const Keys& keys, int row = 10, int column = 1,
                     const std::string& prompt = "> ") {
        // The keys must not contain Enter, or ReadLine would return and the expected exception
        // would not come. Catching it here leaves the screen and cursor as they were while the
        // editor waited for the next key.
        Script(keys);
        console.MoveCursor(row, column);
        EXPECT_THROW(console.ReadLine(prompt), ScriptExhausted);
    }
    // The screen as last sent to the terminal, which can lag behind the console's own Display().
    const Screen& Shown() const { return terminal.Shown(); }
};

// ---- The key table ----

struct EditCase {
    // Also becomes part of the test's name, so it must be unique in the table and use just
    // letters, digits or underscores.
    const char* name;
    Keys keys;  // Enter follows
    std::string text;
    // A row that leaves this out still asserts that no bell sounds.
    int bells = 0;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class EditKeyTest : public LineEditorTest, public ::testing::WithParamInterface<EditCase> {};

// A typed X marks where the cursor stood, because the editor starts in overwrite mode: abc, Home,
// X gives Xbc. Words are runs of ASCII letters and digits, so from the end of ab-cd one word left
// lands on c and gives ab-Xd. Tab stops lie every 8 characters of the text itself, not of the
// screen: after ab a tab adds 6 spaces, though the prompt has shifted the text by two columns.
TEST_P(EditKeyTest, GivesTheEditedText) {
    EXPECT_EQ(Edit(GetParam().keys + kEnter), GetParam().text);
    EXPECT_EQ(terminal.Bells(), GetParam().bells);
}

// The longest line the editor holds; a 256th character is refused with a bell. A tab stops at its
// first refusal, so it rings once: from 250 characters it heads for 256, places 5 spaces and is
// refused the sixth.
const std::string k255(255, 'a');

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    LineEditor, EditKeyTest,
    ::testing::Values(
        EditCase{"Typing", Typed("abc"), "abc"},
        EditCase{"EmptyLine", {}, ""},
        EditCase{"OverwriteReplaces", Typed("abc") + kHome + Typed("X"), "Xbc"},
        EditCase{"InsWithInsertMode", Typed("abc") + kHome + kIns + Typed("XY"), "XYabc"},
        EditCase{"CtrlRTogglesInsertMode", Typed("abc") + kHome + Typed("\x12X"), "Xabc"},
        EditCase{"InsTwiceIsOverwrite", Typed("abc") + kHome + kIns + kIns + Typed("X"), "Xbc"},
        EditCase{"RightEndsInsertMode", Typed("abc") + kHome + kIns + kRight + Typed("X"), "aXc"},
        EditCase{"BackspaceAtEnd", Typed("abc\b"), "ab"},
        EditCase{"BackspaceInTheMiddle", Typed("abc") + kLeft + Typed("\b"), "ac"},
        EditCase{"BackspaceAtStartDoesNothing", Typed("abc") + kHome + Typed("\b"), "abc"},
        EditCase{"Del", Typed("abc") + kHome + kDel, "bc"},
        EditCase{"Code127Deletes", Typed("abc") + kHome + Typed("\x7F"), "bc"},
        EditCase{"DelAtEndDoesNothing", Typed("abc") + kDel, "abc"},
        EditCase{"Left", Typed("abc") + kLeft + Typed("X"), "abX"},
        EditCase{"Code29IsLeft", Typed("abc\x1DX"), "abX"},
        EditCase{"LeftStopsAtStart", Typed("abc") + kHome + kLeft + Typed("X"), "Xbc"},
        EditCase{"Right", Typed("abc") + kHome + kRight + Typed("X"), "aXc"},
        EditCase{"Code28IsRight", Typed("abc") + kHome + Typed("\x1CX"), "aXc"},
        EditCase{"RightAtEndAppendsASpace", Typed("ab") + kRight + Typed("c"), "ab c"},
        EditCase{"Code28AtEndAppendsASpace", Typed("ab\x1C\x1C"), "ab  "},
        EditCase{"CtrlKIsHome", Typed("abc\x0BX"), "Xbc"},
        EditCase{"End", Typed("abc") + kHome + kEnd + Typed("d"), "abcd"},
        EditCase{"CtrlNIsEnd", Typed("abc") + kHome + Typed("\x0E" "d"), "abcd"},
        EditCase{"WordLeft", Typed("one two  three") + kWordLeft + Typed("X"), "one two  Xhree"},
        EditCase{"WordLeftTwice", Typed("one two  three") + kWordLeft + kWordLeft + Typed("X"),
                 "one Xwo  three"},
        EditCase{"CtrlBIsWordLeft", Typed("one two\x02X"), "one Xwo"},
        EditCase{"WordLeftFromInsideAWord", Typed("one two") + kLeft + kLeft + kWordLeft +
                                                Typed("X"), "one Xwo"},
        EditCase{"WordLeftAtStartStays", Typed("one") + kHome + kWordLeft + Typed("X"), "Xne"},
        EditCase{"PunctuationSeparatesWords", Typed("ab-cd") + kWordLeft + Typed("X"), "ab-Xd"},
        EditCase{"UnderscoreSeparatesWords", Typed("a_b") + kWordLeft + Typed("X"), "a_X"},
        EditCase{"AccentedLetterSeparatesWords", Typed("ab\x82" "cd") + kWordLeft + Typed("X"),
                 "ab\x82Xd"},
        EditCase{"DigitsAreWordCharacters", Typed("x 42") + kWordLeft + Typed("Y"), "x Y2"},
        EditCase{"WordRight", Typed("one two") + kHome + kWordRight + Typed("X"), "one Xwo"},
        EditCase{"CtrlFIsWordRight", Typed("one two") + kHome + Typed("\x06X"), "one Xwo"},
        EditCase{"WordRightFromBlanks", Typed("a   b") + kHome + kRight + kWordRight + Typed("X"),
                 "a   X"},
        EditCase{"WordRightFromLastWordGoesToEnd",
                 Typed("one two") + kHome + kWordRight + kWordRight + Typed("X"), "one twoX"},
        EditCase{"DeleteToEnd", Typed("abcdef") + kHome + kRight + kRight + kDeleteToEnd, "ab"},
        EditCase{"CtrlEIsDeleteToEnd", Typed("abcdef") + kHome + kRight + Typed("\x05"), "a"},
        EditCase{"EscErases", Typed("abc") + kEsc + Typed("d"), "d"},
        EditCase{"EscThenEnterIsEmpty", Typed("abc") + kEsc, ""},
        EditCase{"CtrlUErases", Typed("abc\x15"), ""},
        EditCase{"TabFromStart", kTab + Typed("x"), "        x"},
        EditCase{"TabToNextStop", Typed("ab") + kTab + Typed("x"), "ab      x"},
        EditCase{"TabOnAStopGoesToTheNext", Typed("12345678") + kTab + Typed("x"),
                 "12345678        x"},
        EditCase{"TabInsertsInInsertMode", Typed("abc") + kHome + kIns + kTab, "        abc"},
        EditCase{"TabOverwrites", Typed("abcdefghij") + kHome + kRight + kTab, "a       ij"},
        EditCase{"ControlCodesThatType", Typed("\x01\x04\x0F\x10\x11\x13\x16\x17\x18\x19\x1A"),
                 "\x01\x04\x0F\x10\x11\x13\x16\x17\x18\x19\x1A"},
        EditCase{"CodesAbove127Type", Typed("\x80\xE9\xFF"), "\x80\xE9\xFF"},
        EditCase{"EnterInTheMiddleTakesAll", Typed("abc") + kHome + kRight, "abc"},
        EditCase{"IgnoredKeys", Typed("ab\x0A") + Ext(scan::kF1) + Ext(64) + Ext(scan::kF10) +
                                    Ext(scan::kF11) + Ext(scan::kF12),
                 "ab", 0},
        EditCase{"OtherKeysSoundTheBell",
                 Typed("ab") + Ext(scan::kUp) + Ext(scan::kDown) + Ext(scan::kPageUp) +
                     Ext(scan::kPageDown) + Ext(scan::kShiftTab) + Typed("\x07\x0C"),
                 "ab", 7},
        EditCase{"FullLineRefusesOneMore", Typed(k255 + "b"), k255, 1},
        EditCase{"FullLineRefusesAnInsert", Typed(k255) + kHome + kIns + Typed("b"), k255, 1},
        EditCase{"FullLineStillOverwrites", Typed(k255) + kHome + Typed("b"),
                 "b" + k255.substr(1), 0},
        EditCase{"FullLineRefusesRightAtEnd", Typed(k255) + kRight, k255, 1},
        EditCase{"FullLineRefusesTabInInsertMode", Typed(k255) + kHome + kRight + kIns + kTab,
                 k255, 1},
        EditCase{"TabStopsAtTheLimit", Typed(k255.substr(5)) + kTab,
                 k255.substr(5) + "     ", 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- Insert mode and the cursor's shape ----

struct ModeCase {
    const char* name;
    // Pressed straight after Ins, while insert mode is on.
    Keys key;
    bool staysInInsertMode;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class InsertModeTest : public LineEditorTest, public ::testing::WithParamInterface<ModeCase> {};

// Two Lefts put the cursor in the middle of abcd, so moves either way have room. Ins has to come
// after them, because Left itself ends insert mode. The cursor's shape then shows the mode. Being
// ignored as an edit does not settle the matter: Ctrl+J and F1 both leave the text alone, yet
// Ctrl+J ends insert mode and F1 does not.
TEST_P(InsertModeTest, KeySwitchesInsertModeOffOrLeavesIt) {
    TypeAndWait(Typed("abcd") + kLeft + kLeft + kIns + GetParam().key);
    EXPECT_TRUE(Shown().cursor.visible);
    EXPECT_EQ(Shown().cursor.shape,
              GetParam().staysInInsertMode ? CursorShape::Insert : CursorShape::Normal);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    LineEditor, InsertModeTest,
    ::testing::Values(
        ModeCase{"Left", kLeft, false}, ModeCase{"Code29", Typed("\x1D"), false},
        ModeCase{"Right", kRight, false}, ModeCase{"Code28", Typed("\x1C"), false},
        ModeCase{"Home", kHome, false}, ModeCase{"CtrlK", Typed("\x0B"), false},
        ModeCase{"End", kEnd, false}, ModeCase{"CtrlN", Typed("\x0E"), false},
        ModeCase{"WordLeft", kWordLeft, false}, ModeCase{"CtrlB", Typed("\x02"), false},
        ModeCase{"WordRight", kWordRight, false}, ModeCase{"CtrlF", Typed("\x06"), false},
        ModeCase{"DeleteToEnd", kDeleteToEnd, false}, ModeCase{"CtrlE", Typed("\x05"), false},
        ModeCase{"Esc", kEsc, false}, ModeCase{"CtrlJ", Typed("\x0A"), false},
        ModeCase{"Ins", kIns, false},
        ModeCase{"Character", Typed("x"), true}, ModeCase{"Backspace", Typed("\b"), true},
        ModeCase{"Del", kDel, true}, ModeCase{"Code127", Typed("\x7F"), true},
        ModeCase{"Tab", kTab, true}, ModeCase{"F1", Ext(scan::kF1), true},
        ModeCase{"BellKey", Ext(scan::kUp), true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(LineEditorTest, EnterEndsInsertModeForTheNextLine) {
    // The first line ends with insert mode still on; the second ReadLine must begin in overwrite
    // mode, without a second Ins.
    Script(Typed("ab") + kIns + kEnter);
    console.MoveCursor(10, 1);
    console.ReadLine("> ");
    TypeAndWait(Typed("c"), 12, 1);
    EXPECT_EQ(Shown().cursor.shape, CursorShape::Normal);
}

// ---- What the screen shows ----

TEST_F(LineEditorTest, EchoesAfterThePromptWithAVisibleCursor) {
    // Foreground 14 on background 1 packs into the attribute 0x1E, the background in the high four
    // bits. The prompt fills columns 1 to 6, so b is in column 8 and the cursor waits in column 9.
    console.SetColor(14, 1);
    TypeAndWait(Typed("ab"), 10, 1, "Code: ");
    EXPECT_EQ(ShownView().Codes(10), FullRow("Code: ab"));
    EXPECT_EQ(CellAttribute(Shown().grid.At(10, 8)), 0x1E);
    EXPECT_EQ(Shown().cursor.row, 10);
    EXPECT_EQ(Shown().cursor.column, 9);
    EXPECT_TRUE(Shown().cursor.visible);
    EXPECT_EQ(Shown().cursor.shape, CursorShape::Normal);
}

TEST_F(LineEditorTest, CursorFollowsTheEditPosition) {
    // The prompt takes two columns, so Home goes to column 3 and Right to column 4.
    TypeAndWait(Typed("abcdef") + kHome + kRight);
    EXPECT_EQ(Shown().cursor.column, 4);
}

TEST_F(LineEditorTest, DeletedCharactersLeaveBlanks) {
    // Dots everywhere tell erased cells from untouched ones: columns 5 and 6, where c and d stood,
    // turn blank, while columns 7 and 8 keep their dots.
    for (Cell& cell : console.Display().grid.Cells()) cell = MakeCell('.', 0x07);
    TypeAndWait(Typed("abcd\b\b"));
    EXPECT_EQ(ShownView().Codes(10).substr(0, 8), "> ab  ..");
}

TEST_F(LineEditorTest, EnterWritesALineEndAndRestoresTheCursorVisibility) {
    Script(Typed("ab") + kIns + kEnter);
    // The last argument hides the cursor. The editor shows it while typing, so finding it hidden
    // afterwards proves the earlier state was put back. The Ins before Enter does the same for the
    // shape.
    console.MoveCursor(10, 1, 0);
    EXPECT_EQ(console.ReadLine("> "), "ab");
    EXPECT_EQ(cursor().row, 11);
    EXPECT_EQ(cursor().column, 1);
    EXPECT_FALSE(cursor().visible);
    EXPECT_EQ(cursor().shape, CursorShape::Normal);
    EXPECT_EQ(View().Codes(10), FullRow("> ab"));
}

TEST_F(LineEditorTest, ALineLongerThanTheRowContinuesOnTheNext) {
    // The prompt sits in columns 70 and 71, which leaves columns 72 to 80 for nine letters, a to
    // i. The other eleven go on row 11 and put the cursor in column 12.
    TypeAndWait(Typed("abcdefghijklmnopqrst"), 10, 70);
    EXPECT_EQ(ShownView().Codes(10).substr(69), "> abcdefghi");
    EXPECT_EQ(ShownView().Codes(11), FullRow("jklmnopqrst"));
    EXPECT_EQ(Shown().cursor.row, 11);
    EXPECT_EQ(Shown().cursor.column, 12);
}

TEST_F(LineEditorTest, ALineEndingInColumn80MovesDownOneRowOnEnter) {
    // The ninth digit fills column 80. Enter must then go to row 11, not skip to row 12 because
    // the row was already full.
    Script(Typed("123456789") + kEnter);
    console.MoveCursor(10, 70);
    console.ReadLine("> ");
    EXPECT_EQ(cursor().row, 11);
    EXPECT_EQ(cursor().column, 1);
}

TEST_F(LineEditorTest, ALineRunningPastRow24ScrollsTheTextView) {
    // Each row starts filled with its own letter, A for row 1 to Y for row 25. Wrapping past row
    // 24 moves rows 1 to 24 up by one, so B reaches the top and the prompt's row becomes row 23.
    // Row 25 lies outside the scrolled area and keeps its Y.
    LetterEveryRow();
    TypeAndWait(Typed("abcdefghijklmnopqrst"), 24, 70);
    EXPECT_EQ(ShownView().Codes(1), std::string(80, 'B'));
    EXPECT_EQ(ShownView().Codes(23), std::string(69, 'X') + "> abcdefghi");
    EXPECT_EQ(ShownView().Codes(24), FullRow("jklmnopqrst"));
    EXPECT_EQ(ShownView().Codes(25), std::string(80, 'Y'));
}

// Typing starts in column 72: eight characters fit with the cursor after them.
TEST_F(LineEditorTest, ALineOnItsRowTakesWhatFitsAndRefusesTheRest) {
    struct Case {
        const char* name;
        Keys keys;
        std::string text;
        int bells;
    };
    const Case cases[] = {
        {"typed past the row", Typed("abcdefghijkl"), "abcdefgh", 4},
        {"inserted into a full row", Typed("abcdefgh") + kHome + kIns + Typed("x"), "abcdefgh", 1},
        {"Right at the end of a full row", Typed("abcdefgh") + kRight, "abcdefgh", 1},
        {"a tab at the end", Typed("abcdef") + kTab, "abcdef  ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The terminal's bell count runs on through the loop, so each case compares against its
        // own starting value.
        const int bellsBefore = terminal.Bells();
        Script(c.keys + kEnter);
        console.MoveCursor(10, 70);
        // Unlike ReadLine, this variant stops at the row's end. Of twelve letters the first eight
        // are kept and the other four ring one bell each. The tab after six letters needs exactly
        // the two places left, so it is silent.
        EXPECT_EQ(console.ReadLineOnRow("> "), c.text);
        EXPECT_EQ(terminal.Bells() - bellsBefore, c.bells);
        EXPECT_EQ(View().Codes(11), FullRow("")) << "nothing wraps onto the next row";
        EXPECT_EQ(cursor().row, 11);
    }
}

TEST_F(LineEditorTest, APromptFillingItsRowLeavesNoRoomOnIt) {
    // Nine characters from column 71 end in column 79. Column 80 is left for the cursor, so both
    // letters are refused and each rings the bell.
    Script(Typed("ab") + kEnter);
    console.MoveCursor(10, 71);
    EXPECT_EQ(console.ReadLineOnRow("123456789"), "");
    EXPECT_EQ(terminal.Bells(), 2);
}

TEST_F(LineEditorTest, ThePromptIgnoresTheFitRule) {
    // The prompt is split where the row ends, not moved whole to the next row: six digits fill
    // columns 75 to 80 and four follow on row 11, which puts the cursor in column 5.
    TypeAndWait({}, 10, 75, "0123456789");
    EXPECT_EQ(ShownView().Codes(10).substr(74), "012345");
    EXPECT_EQ(ShownView().Codes(11), FullRow("6789"));
    EXPECT_EQ(Shown().cursor.row, 11);
    EXPECT_EQ(Shown().cursor.column, 5);
}

// ---- Ctrl+C ends the program ----

TEST_F(LineEditorTest, CtrlCBreaksWaitsForAKeyAndEndsWithStatus0) {
    // The x and y are already waiting when Ctrl+C is read. They must be thrown away, or one of
    // them would answer the "Hit any key" message at once.
    Script(Typed("ab\x03xy"));
    // Arrives a second later, after the discard, so this is the key that ends the wait.
    terminal.Type("q", 1s);
    console.MoveCursor(10, 1);
    // Written as try and catch, not EXPECT_THROW, so that the exit status can be read from the
    // exception.
    try {
        console.ReadLine("> ");
        FAIL() << "ReadLine returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_FALSE(terminal.KeysLeft()) << "the keys typed ahead were discarded, then one key read";
    EXPECT_EQ(View().Codes(10), FullRow("> ab*Break*"));
    EXPECT_EQ(View().Codes(11), FullRow("Hit any key to return to system"));
    // The message must have reached the terminal, not just the console's own copy of the screen.
    EXPECT_EQ(terminal.Shown().grid, console.Display().grid);
    EXPECT_EQ(cursor().row, 12);
    EXPECT_EQ(cursor().column, 1);
}

TEST_F(LineEditorTest, CtrlCWaitsForAKeyBeforeEnding) {
    // No key follows Ctrl+C, so the wait runs out of script and throws ScriptExhausted; ProgramEnd
    // here would mean that the program ended without waiting.
    Script(Typed("\x03"));
    console.MoveCursor(10, 1);
    EXPECT_THROW(console.ReadLine("> "), ScriptExhausted);
    // The terminal must be brought up to date before the wait begins, or the user would be asked
    // for a key without seeing the request.
    EXPECT_EQ(terminal.Shown().grid, console.Display().grid) << "the prompt is on the screen";
}

}  // namespace
}  // namespace quol::test
