#include "helpviewer/show_help.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "helpreader/help_document.h"
#include "runtime/screen_routines.h"
#include "viewer_session.h"

namespace quol::test {
namespace {

using namespace std::chrono_literals;

// The fixture with one byte of a topic's header replaced.
std::string FixtureWithTopicByte(std::int16_t topic, std::size_t offset, std::uint8_t value) {
    std::string bytes = FixtureBytes();
    const auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const std::int32_t table = LoadInt32(data, 58);  // TopicTablePos
    const std::int32_t block =
        LoadInt32(data, static_cast<std::size_t>(EntryPosition(table, topic, 10)));
    bytes[static_cast<std::size_t>(block) + offset] = static_cast<char>(value);
    return bytes;
}

constexpr std::size_t kOverlayByte = 13;

class ShowHelpTest : public ViewerSession {
protected:
    // A caller's screen where every cell differs from its neighbours, and a
    // hidden block cursor off the window.
    void PaintCallersScreen() {
        auto& cells = console.Display().grid.Cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            cells[i] = MakeCell(static_cast<std::uint8_t>('A' + i % 26),
                                static_cast<std::uint8_t>(i % 251));
        }
        console.Display().cursor = Cursor{7, 33, false, CursorShape::Insert};
        before = console.Display();
    }

    void ExpectCallersScreen() {
        EXPECT_TRUE(console.Display().grid == before.grid);
        EXPECT_EQ(GetCursorState(console.Display()), GetCursorState(before));
    }

    Screen before;
};

TEST_F(ShowHelpTest, EscapeRestoresEveryCellAndTheCursor) {
    PaintCallersScreen();
    status = 99;
    // Over an overlay and back, down a page and on to the next topic, then Esc.
    Keys({key::kTab, key::kEnter, key::kEnter, key::kPageDown, key::kPageDown, key::kEscape});
    EXPECT_TRUE(RunHelp());
    ExpectCallersScreen();
    EXPECT_EQ(status, kStatusOk) << "Esc is no failure";
}

TEST_F(ShowHelpTest, EscapeRightAfterTheFirstTopicRestoresTheScreen) {
    PaintCallersScreen();
    Keys({key::kEscape});
    EXPECT_TRUE(RunHelp());
    ExpectCallersScreen();
    EXPECT_EQ(status, 0);
}

enum class HelpFile { kMissing, kNotHelp, kFixture };

struct OpenFailure {
    const char* name;
    HelpFile file;
    std::int16_t firstTopic;
    std::int16_t status;
};

class OpenFailureTest : public ShowHelpTest, public testing::WithParamInterface<OpenFailure> {};

// The viewer hands the reader's Status back and never touches the screen.
TEST_P(OpenFailureTest, ReturnsTheStatusWithoutDrawing) {
    const OpenFailure& c = GetParam();
    if (c.file == HelpFile::kNotHelp) folder.Write("help.hlp", std::string(300, 'x'));
    const std::string path = c.file == HelpFile::kFixture ? kFixtureName : "help.hlp";
    PaintCallersScreen();
    EXPECT_TRUE(RunHelp(c.firstTopic, path));
    EXPECT_EQ(status, c.status);
    ExpectCallersScreen();
    EXPECT_EQ(terminal.scripted.ShowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, OpenFailureTest,
                         testing::Values(OpenFailure{"MissingFile", HelpFile::kMissing, 1, 53},
                                         OpenFailure{"NotAHelpFile", HelpFile::kNotHelp, 1, -1},
                                         OpenFailure{"TopicZero", HelpFile::kFixture, 0, -2},
                                         OpenFailure{"TopicAfterTheLast", HelpFile::kFixture, 18,
                                                     -2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowHelpTest, ABadOverlayByteEndsTheViewerWithTheScreenRestored) {
    folder.Write("bad.hlp", FixtureWithTopicByte(topic::kAlpha, kOverlayByte, 2));
    PaintCallersScreen();
    Keys({key::kEnter});  // Alpha leads to the topic with Overlay 2
    EXPECT_TRUE(RunHelp(topic::kStart, "bad.hlp"));
    EXPECT_EQ(status, -4);
    ExpectCallersScreen();
    // The first topic was drawn before.
    ASSERT_FALSE(terminal.atKeyWaits.empty());
    EXPECT_FALSE(terminal.atKeyWaits.front().grid == before.grid);
}

TEST_F(ShowHelpTest, TheViewerWaitsForAKeyWithoutPolling) {
    terminal.scripted.Press(key::kEscape, 10s);
    EXPECT_TRUE(RunHelp());
    // One showing of the topic, then a single wait that lasts until the key.
    EXPECT_EQ(terminal.scripted.ShowCount(), 1);
    EXPECT_EQ(terminal.scripted.clock().Now(), Elapsed{10s});
}

TEST_F(ShowHelpTest, CallerColoursGoOnEveryTopicAndRecolourTheLinks) {
    EXPECT_FALSE(RunHelpInCallerColours({7, 7, 15, 112}));
    ExpectRows(View(), RowsFrom(3, kStartWindow, 12));
    // Frame and text 7 (m), links 15 (W), the focus 112 (R), and the scroll
    // arrows in 112: the frame colours swapped.
    EXPECT_EQ(View().Attributes(3, 9, 44), ".mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm...");
    EXPECT_EQ(View().Attributes(4, 9, 44), ".mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmRss.");
    EXPECT_EQ(View().Attributes(5, 9, 44), ".mRRRRRRmmmmmWWWWmmmmmmmmmmmmmmmmss.");
    EXPECT_EQ(View().Attributes(7, 9, 44), ".mmWWWWWmmmmmmmmmmmmmmmmmmmmmmmmmss.");
}

TEST_F(ShowHelpTest, CallerColoursKeepTheTopicsColourWhereTheyAreZero) {
    EXPECT_FALSE(RunHelpInCallerColours({0, 0, 15, 0}));
    EXPECT_EQ(View().Attributes(5, 9, 44), ".FRRRRRRtttttWWWWtttttttttttttttFss.");
}

struct PlacementCase {
    int cursorRow;
    int cursorColumn;
    int windowTop;
    int windowLeft;
};

class PlacementTest : public ShowHelpTest, public testing::WithParamInterface<PlacementCase> {};

// Topic 1 is 8 rows by 30 columns inside its frame, with a shadow: the frame
// and shadow take 11 rows and 34 columns.
TEST_P(PlacementTest, PutsTheWindowAtTheCursorAsFarAsItFits) {
    const PlacementCase& c = GetParam();
    console.MoveCursor(c.cursorRow, c.cursorColumn);
    EXPECT_FALSE(RunHelpInCallerColours({7, 7, 15, 112}, true));
    const int bottom = c.windowTop + 9;
    const int right = c.windowLeft + 31;
    EXPECT_EQ(View().Glyphs(c.windowTop, c.windowLeft, c.windowLeft), "╔");
    EXPECT_EQ(View().Glyphs(bottom, right, right), "╝");
    EXPECT_EQ(View().Attributes(bottom + 1, c.windowLeft + 2, right + 2), std::string(32, 's'));
    EXPECT_EQ(View().Attributes(c.windowTop + 1, right + 1, right + 2), "ss");
}

INSTANTIATE_TEST_SUITE_P(Cursors, PlacementTest,
                         testing::Values(PlacementCase{5, 5, 5, 5}, PlacementCase{20, 60, 15, 47},
                                         PlacementCase{14, 47, 14, 47},
                                         PlacementCase{25, 80, 15, 47}, PlacementCase{1, 1, 1, 1}));

}  // namespace
}  // namespace quol::test
