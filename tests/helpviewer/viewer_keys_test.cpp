#include "helpviewer/viewer_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "helpviewer/show_help.h"
#include "runtime/strings.h"
#include "support/screen_view.h"
#include "viewer_session.h"

namespace quol::test {
namespace {

struct KeyCodeCase {
    std::string key;
    std::int16_t code;
};

class ViewerKeyCodeTest : public testing::TestWithParam<KeyCodeCase> {};

TEST_P(ViewerKeyCodeTest, TurnsPollKeysFormIntoACode) {
    EXPECT_EQ(ViewerKeyCode(GetParam().key), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ViewerKeyCodeTest,
    testing::Values(KeyCodeCase{"", 0}, KeyCodeCase{"a", 65}, KeyCodeCase{"Z", 90},
                    KeyCodeCase{"\t", 9}, KeyCodeCase{"\x1B", 27},
                    KeyCodeCase{std::string("\0H", 2), -72},     // Up
                    KeyCodeCase{std::string("\0\x0F", 2), -15},  // Shift+Tab
                    // Upper-cased before the negation: Ctrl+Left (115) comes out as -83.
                    KeyCodeCase{std::string("\0\x73", 2), -83}));

struct FocusCase {
    const char* name;
    std::vector<KeyStroke> keys;
    int cursorRow;
    int cursorColumn;
    std::string firstShownLine;  // row 4, the window's first text row
};

class FocusMoveTest : public ViewerSession, public testing::WithParamInterface<FocusCase> {};

// Topic 1's links: Alpha and Beta on line 2 (columns 2 and 12), Apple on line
// 4, Gamma on line 10, Omega on line 13; eight lines show. The cursor stands on
// the focused link's first character, which shows in the focus colour.
TEST_P(FocusMoveTest, MovesTheFocusAsTheKeyTableSays) {
    const FocusCase& c = GetParam();
    Keys(c.keys);
    EXPECT_FALSE(RunHelp());
    const Cursor& cursor = console.Display().cursor;
    EXPECT_EQ(cursor.row, c.cursorRow);
    EXPECT_EQ(cursor.column, c.cursorColumn);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(View().Attributes(c.cursorRow, c.cursorColumn - 1, c.cursorColumn + 3), "RRRRR");
    EXPECT_EQ(TrimRight(View().Glyphs(4, 11, 40)), c.firstShownLine);
}

using key::Char;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    StartTopic, FocusMoveTest,
    testing::Values(
        FocusCase{"TabGoesToTheNextLink", {key::kTab}, 5, 22, "Start line 1"},
        FocusCase{"SpaceAndRightActLikeTab", {key::kSpace, key::kRight}, 7, 12, "Start line 1"},
        FocusCase{"TabStopsAtTheLastLinkInView", {key::kTab, key::kTab, key::kTab}, 7, 12,
                  "Start line 1"},
        FocusCase{"ShiftTabStopsAtTheFirstLink", {key::kShiftTab}, 5, 12, "Start line 1"},
        FocusCase{"LeftActsLikeShiftTab", {key::kTab, key::kLeft}, 5, 12, "Start line 1"},
        // A line weighs 256 columns: Beta, ten columns on, is nearer than Apple.
        FocusCase{"DownGoesToTheNearestLinkOnTheSameLine", {key::kDown}, 5, 22, "Start line 1"},
        FocusCase{"DownFromBetaGoesToApple", {key::kTab, key::kDown}, 7, 12, "Start line 1"},
        FocusCase{"DownTowardsALinkTwoLinesBelowScrollsAndKeepsTheFocus",
                  {key::kTab, key::kTab, key::kDown}, 6, 12, " Alpha and Beta"},
        FocusCase{"SecondDownFocusesTheLinkNowInView",
                  {key::kTab, key::kTab, key::kDown, key::kDown}, 11, 12, "line 3"},
        FocusCase{"UpGoesToTheNearestLinkAbove", {key::kTab, key::kTab, key::kUp}, 5, 22,
                  "Start line 1"},
        FocusCase{"UpOnTheFirstLineStays", {key::kUp}, 5, 12, "Start line 1"},
        FocusCase{"LowerCaseHotLetterActsLikeUpperCase", {Char('a')}, 7, 12, "Start line 1"},
        FocusCase{"HotLetterCyclesThroughItsLinks", {Char('A'), Char('A')}, 5, 12,
                  "Start line 1"},
        FocusCase{"HotLetterScrollsItsLinkIntoView", {Char('O')}, 11, 12, "line 6"},
        FocusCase{"TabOnTheTopicsLastLinkStays", {Char('O'), key::kTab}, 11, 12, "line 6"},
        FocusCase{"LetterNoLinkHasLeavesTheFocus", {Char('Z')}, 5, 12, "Start line 1"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

using ViewerKeysTest = ViewerSession;

TEST_F(ViewerKeysTest, KeysInATopicWithoutLinksOnlyScroll) {
    Keys({Char('O'), key::kTab, key::kEnter, key::kShiftTab});
    EXPECT_FALSE(RunHelp(topic::kOmega));
    EXPECT_EQ(TrimRight(View().Glyphs(4, 11, 40)), "omega line 1");
    EXPECT_FALSE(console.Display().cursor.visible);
}

TEST_F(ViewerKeysTest, ALinkToAnOverlay0TopicIsDrawnOverTheCallersScreen) {
    Keys({key::kEnter});
    EXPECT_FALSE(RunHelp());
    // clang-format off
    ExpectRows(View(), RowsFrom(1, {
        "",
        "",
        "",
        "",
        "",
        "                   ╔══════════════════════════ ▲ ═╗",
        "                   ║Alpha topic                   ║",
        "                   ║ Back  Next                   ║",
        "                   ║                              ║",
        "                   ║                              ║",
        "                   ║                              ║",
        "                   ╚══════════════════════════════╝",
    }));
    // clang-format on
    EXPECT_EQ(View().Attributes(8, 20, 32), "FRRRRRttLLLLt");
    EXPECT_EQ(View().Attributes(13, 20, 54), "..ssssssssssssssssssssssssssssssss.");
}

TEST_F(ViewerKeysTest, ALinkToAnOverlay1TopicIsDrawnOverTheTopicLeft) {
    Keys({key::kTab, key::kEnter});
    EXPECT_FALSE(RunHelp());
    // clang-format off
    ExpectRows(View(), RowsFrom(3, {
        "         ╔══════════════════════════════╗",
        "         ║Start line 1                  ↑",
        "         ║ Alpha and Beta               █",
        "         ║line 3                        ░",
        "         ║ Apple                        ░",
        "         ║line 5             ┌──────────────── ▲ ─┐",
        "         ║line 6             │Beta over the top   │",
        "         ║line 7             │ Close              │",
        "         ║line 8             │                    │",
        "         ╚═══════════════════└────────────────────┘",
    }));
    // clang-format on
}

TEST_F(ViewerKeysTest, GoingBackFromAnOverlayRestoresTheCallersScreenFirst) {
    Keys({key::kTab, key::kEnter, key::kEnter});
    EXPECT_FALSE(RunHelp());
    ExpectRows(View(), RowsFrom(1, {"", ""}, 2));
    ExpectRows(View(), RowsFrom(3, kStartWindow));
    // Beta keeps the focus it had when the topic was left.
    EXPECT_EQ(View().Attributes(5, 10, 26), "FtLLLLLttttRRRRRt");
}

TEST_F(ViewerKeysTest, PagingOnIntoTheNextTopicAndBackWithPageUp) {
    Keys({key::kPageDown, key::kPageDown, key::kPageUp});
    EXPECT_FALSE(RunHelp());
    LookAfterKeys(2);
    // clang-format off
    ExpectRows(View(), RowsFrom(3, {
        "         ╔══════════════════════════ ▲ ═╗",
        "         ║Second page of start          ║",
        "         ║ Gamma Back                   ║",
        "         ║                              ║",
        "         ║                              ║",
        "         ║                              ║",
        "         ║                              ║",
        "         ║                              ║",
        "         ║                              ║",
        "         ╚══════════════════════════════╝",
    }));
    // clang-format on
    EXPECT_EQ(View().Attributes(5, 10, 17), "FRRRRRRt");

    LookAfterKeys(3);
    ExpectRows(View(), RowsFrom(3, kStartLastPage));
    EXPECT_EQ(console.Display().cursor.row, 7);  // Gamma, focused when the topic was left
}

TEST_F(ViewerKeysTest, HistoryMode1ReturnsToTheFocusAndLineTheTopicWasLeftWith) {
    Keys({Char('G'), key::kEnter, key::kTab, key::kEnter});
    EXPECT_FALSE(RunHelp());
    EXPECT_EQ(TrimRight(View().Glyphs(4, 11, 40)), "line 3");
    EXPECT_EQ(console.Display().cursor.row, 11);
    EXPECT_EQ(View().Glyphs(3, 37, 39), "═══");  // the history is empty again
}

TEST_F(ViewerKeysTest, HistoryMode2RecordsTheTopicBefore) {
    // Page on into topic 2 (recorded as topic 1 on its last page), then leave
    // topic 2 by its Gamma link and come back.
    Keys({key::kPageDown, key::kPageDown, key::kEnter, key::kTab, key::kEnter, key::kPageUp});
    EXPECT_FALSE(RunHelp());
    LookAfterKeys(5);
    EXPECT_EQ(TrimRight(View().Glyphs(4, 11, 40)), "Start line 1");
    EXPECT_EQ(View().Glyphs(3, 37, 39), " ▲ ");
    EXPECT_EQ(View().Attributes(5, 11, 16), "RRRRRR");

    LookAfterKeys(6);
    ExpectRows(View(), RowsFrom(3, kStartLastPage));
}

TEST_F(ViewerKeysTest, LeavingAHistoryMode0TopicIsNotRecorded) {
    // Edge leads from gamma to alpha; alpha's Back then finds no history.
    Keys({key::kEnter, key::kEnter});
    EXPECT_FALSE(RunHelp(topic::kGamma));
    EXPECT_EQ(View().Glyphs(6, 20, 51), "╔══════════════════════════════╗");
    EXPECT_EQ(TrimRight(View().Glyphs(7, 21, 50)), "Alpha topic");
    EXPECT_EQ(View().Attributes(8, 21, 25), "RRRRR");
}

TEST_F(ViewerKeysTest, SeventyHopsKeepTheSixtyFourLatestInTheHistory) {
    // Four topics in a cycle: hop k leaves cycle topic (k - 1) mod 4 + 1.
    Keys(std::vector<KeyStroke>(70, key::kEnter));
    Keys(std::vector<KeyStroke>(65, key::kPageUp));
    EXPECT_FALSE(RunHelp(topic::kCycle1));
    LookAfterKeys(70);
    EXPECT_EQ(TrimRight(View().Glyphs(7, 21, 50)), "cycle 3");
    LookAfterKeys(71);
    EXPECT_EQ(TrimRight(View().Glyphs(7, 21, 50)), "cycle 2");  // left by the last hop

    LookAfterKeys(70 + 63);
    EXPECT_EQ(TrimRight(View().Glyphs(7, 21, 50)), "cycle 4");  // left by the eighth hop
    EXPECT_EQ(View().Glyphs(6, 47, 49), " ▲ ");

    LookAfterKeys(70 + 64);
    EXPECT_EQ(TrimRight(View().Glyphs(7, 21, 50)), "cycle 3");  // left by the seventh hop
    EXPECT_EQ(View().Glyphs(6, 47, 49), "═══");

    LookAfterKeys(70 + 65);  // nothing left to go back to
    EXPECT_EQ(TrimRight(View().Glyphs(7, 21, 50)), "cycle 3");
}

TEST_F(ViewerKeysTest, HomeReturnsToTheOldestEntryAndEmptiesTheHistory) {
    Keys({key::kEnter, key::kEnter, key::kEnter, key::kHome});
    EXPECT_FALSE(RunHelp(topic::kCycle1));
    EXPECT_EQ(TrimRight(View().Glyphs(7, 21, 50)), "cycle 1");
    EXPECT_EQ(View().Glyphs(6, 47, 49), "═══");
}

class HomeWithoutHistoryTest : public ViewerSession,
                               public testing::WithParamInterface<std::int16_t> {};

// Nothing recorded: Home shows topic 1 from its first line with no link focused,
// also when the topic shown was reached by an unrecorded link.
TEST_P(HomeWithoutHistoryTest, ShowsTopicOneUnfocused) {
    Keys({key::kEnter, key::kDown, key::kHome});
    EXPECT_FALSE(RunHelp(GetParam()));
    ExpectRows(View(), RowsFrom(3, kStartWindow));
    EXPECT_EQ(View().Attributes(5, 11, 16), "tLLLLL");
    EXPECT_FALSE(console.Display().cursor.visible);
}

INSTANTIATE_TEST_SUITE_P(From, HomeWithoutHistoryTest,
                         testing::Values(topic::kOmega, topic::kGamma));

TEST_F(ViewerKeysTest, TheLinkFlashShowsLinkAndFocusColourByTurnsEachForOneTick) {
    Keys({key::kEnter});
    EXPECT_FALSE(RunHelp());

    // The topic before the key, the four frames of the flash, alpha.
    ASSERT_EQ(terminal.frames.size(), 6u);
    const Legend legend = {{0x1B, 'L'}, {0x70, 'R'}};
    const char* expected[] = {"LLLLLL", "RRRRRR", "LLLLLL", "RRRRRR"};
    const auto tick = std::chrono::duration_cast<Elapsed>(Ticks{1});
    for (std::size_t frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(ScreenView(terminal.frames[frame].screen, legend).Attributes(5, 11, 16),
                  expected[frame - 1]);
        const Elapsed shown = terminal.frames[frame + 1].shownAt - terminal.frames[frame].shownAt;
        // The first frame lasts until the tick ends, the others a whole tick.
        if (frame == 1) {
            EXPECT_LE(shown, tick + Elapsed{1});
        } else {
            EXPECT_NEAR(static_cast<double>(shown.count()), static_cast<double>(tick.count()), 2.0);
        }
    }
}

}  // namespace
}  // namespace quol::test
