// The help document the build compiles into the run folder, opened by the
// reader and from the instructions page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/instructions.h"
#include "helpreader/help_reader.h"
#include "runtime/handle_files.h"
#include "runtime/strings.h"
#include "support/current_folder.h"
#include "support/temp_folder.h"
#include "viewer_session.h"

namespace quol::test {
namespace {

// The columns a line takes: colour codes take none.
int ShownColumns(const std::string& line) {
    int columns = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == kColourCode) {
            ++at;
        } else {
            ++columns;
        }
    }
    return columns;
}

struct LoadedTopic {
    std::int16_t status;
    HelpTopic header;  // the topic right after the load
    std::vector<std::string> lines;
    std::vector<LinkEntry> links;
    std::vector<std::int16_t> linkTargets;
};

// A fetched line as the window shows it: each colour code is a 0 byte and an attribute.
std::string ShownText(const std::string& line) {
    std::string shown;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '\0') ++at;
        else shown += line[at];
    }
    return shown;
}

// Every topic of the document, loaded in turn.
class HelpDocumentTest : public testing::Test {
protected:
    HelpDocumentTest() { status = OpenHelpFile(kHelpFileName, 1, document); }
    ~HelpDocumentTest() override {
        if (document.FileHandle != kNoHandle) CloseHandle(document.FileHandle);
    }

    LoadedTopic Load(std::int16_t topic) {
        LoadedTopic loaded{};
        loaded.status = LoadTopic(document, topic, loaded.header, lineTable, links);
        for (std::int16_t line = 1; line <= loaded.header.LineCount(); ++line) {
            loaded.lines.push_back(FetchLine(document, loaded.header, line, lineTable));
        }
        for (int link = 1; link <= loaded.header.LinkCount(); ++link) {
            loaded.links.push_back(links[static_cast<std::size_t>(link)]);
            loaded.linkTargets.push_back(TargetOf(loaded.links.back()));
        }
        return loaded;
    }

    std::int16_t TargetOf(const LinkEntry& link) {
        return ReadLinkTarget(document.FileHandle, document.Header.LinkTargetTablePos,
                              link.LinkTarget);
    }

    // The document is opened by its short name, as the program opens it.
    const CurrentFolder runFolder_{QUOL_RUN_DIR};
    HelpDocument document{};
    std::int16_t status = kStatusOk;
    LineTable lineTable{};
    LinkArray links{};
};

// The load refuses a window off the screen; what it lets through is a line
// wider than its window, which the viewer cuts at the frame.
TEST_F(HelpDocumentTest, HasTwentyOrMoreTopicsWithShadowsWhoseLinesFitTheirWindows) {
    ASSERT_EQ(status, kStatusOk);
    EXPECT_GE(document.Header.TopicCount, 20);
    for (std::int16_t topic = 1; topic <= document.Header.TopicCount; ++topic) {
        SCOPED_TRACE("topic " + std::to_string(topic));
        const LoadedTopic loaded = Load(topic);
        ASSERT_EQ(loaded.status, kStatusOk);
        EXPECT_TRUE(loaded.header.Window().shadow);
        for (std::size_t line = 0; line < loaded.lines.size(); ++line) {
            EXPECT_LE(ShownColumns(loaded.lines[line]), loaded.header.Window().width)
                << "line " << line + 1;
        }
    }
}

// The monochrome viewer gives odd-numbered codes the link colour and the others
// the text colour: that reads right only when every code opens or closes a link.
TEST_F(HelpDocumentTest, LinksAreTheOnlyColouredText) {
    for (std::int16_t topic = 1; topic <= document.Header.TopicCount; ++topic) {
        SCOPED_TRACE("topic " + std::to_string(topic));
        const LoadedTopic loaded = Load(topic);
        int codes = 0;
        for (const std::string& line : loaded.lines) {
            for (std::size_t at = line.find(kColourCode); at != std::string::npos;
                 at = line.find(kColourCode, at + 2)) {
                ASSERT_LT(at + 1, line.size());
                const int expected =
                    codes % 2 == 0 ? loaded.header.Colours().link : loaded.header.Colours().text;
                EXPECT_EQ(static_cast<unsigned char>(line[at + 1]), expected);
                ++codes;
            }
            EXPECT_EQ(codes % 2, 0) << "a link runs past its line";
        }
        EXPECT_EQ(codes, 2 * loaded.header.LinkCount());
    }
}

// One blank column inside each side of the frame; the scroll bar and the marks
// sit on the frame itself.
TEST_F(HelpDocumentTest, NoTextLineReachesTheFrame) {
    for (std::int16_t topic = 1; topic <= document.Header.TopicCount; ++topic) {
        const LoadedTopic loaded = Load(topic);
        for (std::size_t line = 0; line < loaded.lines.size(); ++line) {
            SCOPED_TRACE("topic " + std::to_string(topic) + " line " + std::to_string(line + 1));
            const std::string shown = ShownText(loaded.lines[line]);
            if (shown.empty()) continue;
            EXPECT_EQ(shown.front(), ' ') << shown;
            EXPECT_LT(std::ssize(shown), loaded.header.Window().width) << shown;
        }
    }
}

// An overlay stands over the topic it was opened from: nothing of it may need scrolling.
TEST_F(HelpDocumentTest, EveryOverlayShowsAllOfItsText) {
    int overlays = 0;
    for (std::int16_t topic = 1; topic <= document.Header.TopicCount; ++topic) {
        const HelpTopic shown = Load(topic).header;
        if (shown.Overlay() == 0) continue;
        ++overlays;
        EXPECT_LE(shown.LineCount(), shown.Window().height) << "topic " << topic;
    }
    EXPECT_GT(overlays, 0);
}

// The contents tells the reader to press a subject's first letter: that letter
// must lead to that link and no other of the topic.
TEST_F(HelpDocumentTest, EachLinksHotKeyIsItsFirstLetterAndUniqueInItsTopic) {
    for (std::int16_t topic = 1; topic <= document.Header.TopicCount; ++topic) {
        const LoadedTopic loaded = Load(topic);
        std::set<std::uint8_t> keys;
        for (const LinkEntry& link : loaded.links) {
            const std::string shown =
                ShownText(loaded.lines[static_cast<std::size_t>(link.LinkLine - 1)]);
            const std::string text =
                shown.substr(static_cast<std::size_t>(link.LinkColumn), link.LinkLength);
            SCOPED_TRACE("topic " + std::to_string(topic) + ": " + text);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(link.LinkKey, std::toupper(static_cast<unsigned char>(text.front())));
            EXPECT_TRUE(keys.insert(link.LinkKey).second) << "another link has the same key";
        }
    }
}

TEST_F(HelpDocumentTest, EveryTopicIsReachedFromTheFirstAndCanBeLeftBackwards) {
    const int count = document.Header.TopicCount;
    std::set<int> reached = {1};
    std::vector<int> open = {1};
    bool someTopicContinues = false;
    while (!open.empty()) {
        const int topic = open.back();
        open.pop_back();
        const LoadedTopic loaded = Load(static_cast<std::int16_t>(topic));
        std::vector<int> next;
        for (std::int16_t target : loaded.linkTargets) {
            EXPECT_TRUE(target == kTargetBack || target == kTargetNextTopic ||
                        (target >= 1 && target <= count))
                << "topic " << topic << " links to " << target;
            if (target > 0) next.push_back(target);
            if (target == kTargetNextTopic) next.push_back(topic + 1);
        }
        if (loaded.header.ContinuesToNext() != 0) {
            someTopicContinues = true;
            next.push_back(topic + 1);
        }
        if (topic != 1) {
            const bool leadsBack = std::ranges::any_of(loaded.linkTargets, [](std::int16_t target) {
                return target == kTargetBack || target == 1;
            });
            EXPECT_TRUE(leadsBack || loaded.header.ContinuesToNext() != 0)
                << "topic " << topic << " has no way back";
        }
        for (int target : next) {
            if (reached.insert(target).second) open.push_back(target);
        }
    }
    EXPECT_EQ(static_cast<int>(reached.size()), count);
    EXPECT_TRUE(someTopicContinues);
}

struct InstructionsKey {
    char key;
    std::uint8_t frameAttribute;
    std::uint8_t focusAttribute;
};

class InstructionsHelpTest : public ViewerSession,
                             public testing::WithParamInterface<InstructionsKey> {
protected:
    // The instructions page clears the screen to its text colours, 15 on 1.
    void ExpectClearedToTheFrameBackground() {
        for (Cell cell : console.Display().grid.Cells()) ASSERT_EQ(cell, MakeCell(' ', 0x1F));
    }

    App app{console};
};

TEST_P(InstructionsHelpTest, OpensTheDocumentAtItsContentsAndEscapeReturns) {
    const CurrentFolder runFolder(QUOL_RUN_DIR);
    Keys({key::Char(GetParam().key), key::kEscape});
    ShowInstructions(app);
    EXPECT_FALSE(terminal.scripted.KeysLeft());
    ExpectClearedToTheFrameBackground();

    LookAfterKeys(1);
    EXPECT_NE(View().Glyphs(3, 4, 77).find("QUOLVANTESSA HELP: CONTENTS"), std::string::npos);
    const Screen& shown = terminal.atKeyWaits[1];
    EXPECT_EQ(CellAttribute(shown.grid.At(2, 3)), GetParam().frameAttribute);
    // The first link, About the program, has the focus.
    EXPECT_EQ(CellAttribute(shown.grid.At(8, 9)), GetParam().focusAttribute);
    EXPECT_EQ(shown.cursor.row, 8);
    EXPECT_EQ(shown.cursor.column, 9);
}

INSTANTIATE_TEST_SUITE_P(Keys, InstructionsHelpTest,
                         testing::Values(InstructionsKey{'C', 0x1C, 0x70},
                                         InstructionsKey{'c', 0x1C, 0x70},
                                         InstructionsKey{'M', 0x07, 0x70},
                                         InstructionsKey{'m', 0x07, 0x70}));

// As the word lists are: a help file copied under a lower-case name still opens.
TEST_F(InstructionsHelpTest, OpensTheDocumentUnderALowerCaseName) {
    const TempFolder lowerCase;
    lowerCase.Write("quolinst.exe",
                    ReadFileBytes(std::filesystem::path(QUOL_RUN_DIR) / kHelpFileName));
    const CurrentFolder there(lowerCase.Path());
    Keys({key::Char('C'), key::kEscape});
    ShowInstructions(app);
    EXPECT_FALSE(terminal.scripted.KeysLeft());
    LookAfterKeys(1);
    EXPECT_NE(View().Glyphs(3, 4, 77).find("QUOLVANTESSA HELP: CONTENTS"), std::string::npos);
}

TEST_F(InstructionsHelpTest, AMissingHelpFileIsNamedOnANoticeThatWaitsForAKey) {
    const TempFolder empty;
    const CurrentFolder elsewhere(empty.Path());
    Keys({key::Char('C'), key::Char('k')});
    ShowInstructions(app);
    EXPECT_FALSE(terminal.scripted.KeysLeft());
    LookAfterKeys(1);
    EXPECT_EQ(View().Text(1), "***** ERROR *****  Help file QuolInst.EXE: File not found");
}

}  // namespace
}  // namespace quol::test
