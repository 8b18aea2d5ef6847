/*
 * Checks how loading a topic resets the viewer's state, with a table of cases over a single topic.
 * Each case fills a new state with values foreign to the topic, loads the topic and compares the
 * result: number, window and colours must come from the topic, while focus and top line depend on
 * whether the entry is fresh. The topic is shared by the cases, so its initial link is rewritten
 * before each load.
 */
#include "helpviewer/viewer_state.h"

#include <gtest/gtest.h>

#include <optional>

namespace quol {
namespace {

struct StartCase {
    const char* what;
    bool fresh;
    std::int16_t initialLink;
    std::int16_t focusBefore;
    std::int16_t focus;
    std::int16_t topLine;
};

// Topic 4 of three links; the viewer stood at link focusBefore, line 9, with
// line 4 and link 3 drawn, in another topic's window and colours.
TEST(StartLoadedTopicTest, AFreshEntryStartsAtTheInitialLinkAReturnKeepsItsPlace) {
    // The topic has links 1 to 3; a link number outside them (9, 7 or -1) ends as 0, no focus.
    const StartCase cases[] = {
        {"fresh entry", true, 2, 3, 2, 1},
        {"fresh entry, no initial link", true, 0, 3, 0, 1},
        {"fresh entry, initial link beyond the topic's", true, 9, 3, 0, 1},
        {"return", false, 2, 3, 3, 9},
        {"return to a link the topic does not have", false, 2, 7, 0, 9},
        {"return with a negative focus", false, 2, -1, 0, 9},
    };
    HelpTopic topic;
    topic.Number = 4;
    // Row in the high byte, column in the low one: 5 * 256 + 10 = 1290, expected back as top 5 and
    // left 10.
    topic.Header.WindowOrigin = 5 << 8 | 10;
    topic.Header.TopicSettings[setting::kFrameColor] = 0x1F;
    topic.Header.TopicSettings[setting::kLinkCount] = 3;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        topic.Header.TopicSettings[setting::kInitialLink] =
            static_cast<std::uint8_t>(c.initialLink);
        ViewerState view;
        view.TopicNumber = 2;
        view.Window.top = 1;
        view.Colours.frame = 0x70;
        view.FreshEntry = c.fresh;
        view.FocusLink = c.focusBefore;
        view.TopLine = 9;
        view.DrawnTopLine = 4;
        view.DrawnFocusLink = 3;
        StartLoadedTopic(topic, view);
        EXPECT_EQ(view.TopicNumber, 4);
        EXPECT_EQ(view.Window.top, 5);
        EXPECT_EQ(view.Window.left, 10);
        EXPECT_EQ(view.Colours, topic.Colours());
        EXPECT_EQ(view.FocusLink, c.focus);
        EXPECT_EQ(view.TopLine, c.topLine);
        EXPECT_FALSE(view.FreshEntry);
        EXPECT_EQ(view.DrawnTopLine, std::nullopt) << "a load forces a full redraw";
        EXPECT_EQ(view.DrawnFocusLink, 0);
    }
}

}  // namespace
}  // namespace quol
