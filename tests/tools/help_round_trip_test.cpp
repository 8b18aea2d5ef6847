// A source that uses every feature of the format, compiled and read back with
// the reader, in both containers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "helpc/help_compiler.h"
#include "helpc/help_writer.h"
#include "helpreader/help_reader.h"
#include "runtime/handle_files.h"
#include "support/current_folder.h"
#include "support/temp_folder.h"

namespace quol::helpc {
namespace {

using namespace std::string_literals;

const std::string kSource =
    "# Defaults for every topic.\n"
    "window = 5 3 60 15\n"
    "text-color = lightgray on blue\n"
    "\n"
    "[Contents]\n"
    "frame = single\r\n"
    "focus-color = 0x70\n"
    "---\n"
    "Welcome to the {Help|h|index}, see {Vowels|vowels}.\n"
    "\\[Esc] leaves; \\# is a hash; \\\\ \\{ \\} \\| and |.\n"
    "Accents: \xC3\xA9 \xE2\x96\xB2 \xE2\x96\x91 \\xDB\r\n"
    "          many spaces then end   \n"
    "\n"
    "# a comment inside the text\n"
    "{Next page|N|next}   \n"
    "\n"
    "\n"
    "[index]\n"
    "window = 1 1 76 22\n"
    "frame = double-horizontal\n"
    "frame-color = white on red blinking\n"
    "initial-link = none\n"
    "overlay = yes\n"
    "continues = yes\n"
    "history = skip\n"
    "---\n"
    "{Back|back} {Contents|CONTENTS}\n"
    "[Vowels]\n"
    "frame = double-vertical\n"
    "shadow = no\n"
    "text-color = 0x1E\n"
    "link-color = 0x3F\n"
    "initial-link = 2\n"
    "history = as-previous\n"
    "---\n"
    "{One|1|back}{Two|2|contents}\n"
    "[empty]\n"
    "frame = char \xE2\x96\x91\n"
    "---\n"
    "[last]\n"
    "frame = char 3\n"
    "---\n"
    "Last.\n";

struct ExpectedLink {
    // Lines count from 1, columns from 0, and colour codes take no column. "Welcome to the " is 15
    // characters long, so Help starts at 15; four letters and ", see " later, Vowels starts at 25.
    int line, column, length;
    char key;
    // A positive value is a topic number counted from 1; next is -1 and back is -2.
    std::int16_t target;  // as the link target table holds it
};

struct ExpectedTopic {
    // The sign of frameValue carries the shadow: single with a shadow is -1, double-vertical
    // without one is 4. A frame character uses its code, as in -176, but character 3 gives -(256 +
    // 3) = -259, which keeps it apart from frame style 3.
    int left, top, width, height, frameValue;
    // Background times 16 plus foreground, plus 0x80 for blinking: white on red blinking is 0x80 +
    // 0x40 + 0x0F = 0xCF.
    int frameColor, textColor, linkColor, focusColor;
    // An initialLink of 0 means none, which is also what a topic without links gets. In history,
    // skip is 0, record 1 and as-previous 2.
    int initialLink, overlay, continues, history;
    std::vector<ExpectedLink> links;
    std::vector<std::string> lines;
};

// The s suffix matters: as a plain literal "\0" would count as an empty string and the zero byte
// would be lost. The closing code switches back to the text colour.
std::string Link(const std::string& text, char linkColor, char textColor) {
    return "\0"s + linkColor + text + "\0"s + textColor;
}

std::vector<ExpectedTopic> ExpectedTopics() {
    // clang-format off
    return {
        {5, 3, 60, 15, -1, 0x1F, 0x17, 0x1E, 0x70, 1, 0, 0, 1,
         {{1, 15, 4, 'H', 2}, {1, 25, 6, 'V', 3}, {6, 0, 9, 'N', -1}},
         {"Welcome to the " + Link("Help", 0x1E, 0x17) + ", see " + Link("Vowels", 0x1E, 0x17) + ".",
          "[Esc] leaves; # is a hash; \\ { } | and |.",
          "Accents: \x82 \x1E \xB0 \xDB",
          "          many spaces then end",
          "",
          Link("Next page", 0x1E, 0x17)}},
        {1, 1, 76, 22, -3, 0xCF, 0x17, 0x1E, 0x70, 0, 1, 1, 0,
         {{1, 0, 4, 'B', -2}, {1, 5, 8, 'C', 1}},
         {Link("Back", 0x1E, 0x17) + " " + Link("Contents", 0x1E, 0x17)}},
        {5, 3, 60, 15, 4, 0x1F, 0x1E, 0x3F, 0x70, 2, 0, 0, 2,
         {{1, 0, 3, '1', -2}, {1, 3, 3, '2', 1}},
         {Link("One", 0x3F, 0x1E) + Link("Two", 0x3F, 0x1E)}},
        {5, 3, 60, 15, -176, 0x1F, 0x17, 0x1E, 0x70, 0, 0, 0, 1, {}, {}},
        {5, 3, 60, 15, -259, 0x1F, 0x17, 0x1E, 0x70, 0, 0, 0, 1, {}, {"Last."}},
    };
    // clang-format on
}

// A link stores an index into the file's target table, not the topic itself, so the value has to
// be read from the file.
std::int16_t TargetOf(const HelpDocument& document, const LinkEntry& link) {
    const std::int16_t target =
        ReadLinkTarget(document.FileHandle, document.Header.LinkTargetTablePos, link.LinkTarget);
    EXPECT_EQ(IoErrorNumber(), 0);
    return target;
}

void ExpectTopic(const HelpDocument& d, const HelpTopic& t, const LineTable& lineTable,
                 const LinkArray& links, const ExpectedTopic& e) {
    const WindowBounds window = t.Window();
    const TopicColours colours = t.Colours();
    EXPECT_EQ(
        std::vector<int>({window.left, window.top, window.width, window.height, t.Header.FrameStyle,
                          colours.frame, colours.text, colours.link, colours.focus, t.InitialLink(),
                          t.Overlay(), t.ContinuesToNext(), t.HistoryMode()}),
        std::vector<int>({e.left, e.top, e.width, e.height, e.frameValue, e.frameColor, e.textColor,
                          e.linkColor, e.focusColor, e.initialLink, e.overlay, e.continues,
                          e.history}));
    // The assertion leaves this function before the loop could index past the expected links. The
    // reader's arrays count from 1, the expected vectors from 0.
    ASSERT_EQ(t.LinkCount(), static_cast<int>(e.links.size()));
    for (int i = 1; i <= t.LinkCount(); ++i) {
        const LinkEntry& link = links[i];
        const ExpectedLink& expected = e.links[i - 1];
        SCOPED_TRACE("link " + std::to_string(i));
        EXPECT_EQ(
            std::vector<int>({link.LinkLine, link.LinkColumn, link.LinkLength, link.LinkKey}),
            std::vector<int>({expected.line, expected.column, expected.length, expected.key}));
        EXPECT_EQ(TargetOf(d, link), expected.target);
    }
    ASSERT_EQ(t.LineCount(), static_cast<int>(e.lines.size()));
    for (int n = 1; n <= t.LineCount(); ++n) {
        SCOPED_TRACE("line " + std::to_string(n));
        const std::string& shown = e.lines[n - 1];
        EXPECT_EQ(FetchLine(d, t, static_cast<std::int16_t>(n), lineTable), shown);
        // Stored compressed exactly when that is shorter.
        const std::size_t compressedSize = CompressLine(shown).size();
        // Entries are offsets whose sign marks compression, so lengths come from absolute values:
        // -100 followed by 130 is a compressed line of 30 bytes. The last line needs one more
        // entry after it, as its end.
        const int storedLength = std::abs(lineTable[n + 1]) - std::abs(lineTable[n]);
        // Strictly less: a line that compresses to the same size is stored as it is.
        EXPECT_EQ(lineTable[n] < 0, compressedSize < shown.size());
        EXPECT_EQ(storedLength, static_cast<int>(std::min(compressedSize, shown.size())));
    }
}

class RoundTripTest : public ::testing::TestWithParam<bool> {
protected:
    RoundTripTest() : inFolder_(folder_.Path()) {}

    test::TempFolder folder_;
    // Must stay below folder_: it is built from that folder's path, and being destroyed first, it
    // goes while the folder object still exists.
    test::CurrentFolder inFolder_;
};

TEST_P(RoundTripTest, EveryFieldAndLineReadsBackAsTheSourceSaysInBothContainers) {
    Diagnostics errors;
    const CompiledDocument compiled = CompileHelpSource(kSource, errors);
    ASSERT_EQ(errors, Diagnostics{});
    const bool appended = GetParam();
    // The 5000 leading bytes move the help data away from the start of the file, so the reader has
    // to locate it.
    folder_.Write("help.hlp", appended ? AppendedHelpFile(std::string(5000, 'E'), compiled)
                                       : PlainHelpFile(compiled));

    HelpDocument document;
    ASSERT_EQ(OpenHelpFile("help.hlp", 1, document), kStatusOk);
    EXPECT_EQ(FindHelpHeader(document.FileHandle).appended, appended);
    const auto expected = ExpectedTopics();
    ASSERT_EQ(document.Header.TopicCount, static_cast<int>(expected.size()));
    HelpTopic topic;
    // Both tables are reused for every topic; ExpectTopic reads them only as far as the counts of
    // the topic just loaded, plus the end entry of the lines.
    LineTable lineTable{};
    LinkArray links{};
    for (std::size_t t = 1; t <= expected.size(); ++t) {
        SCOPED_TRACE("topic " + std::to_string(t));
        ASSERT_EQ(LoadTopic(document, static_cast<std::int16_t>(t), topic, lineTable, links),
                  kStatusOk);
        ExpectTopic(document, topic, lineTable, links, expected[t - 1]);
    }
    CloseHandle(document.FileHandle);
}

INSTANTIATE_TEST_SUITE_P(Containers, RoundTripTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Appended" : "Plain"; });

TEST(TargetTableTest, LinksWithTheSameTargetShareOneEntry) {
    Diagnostics errors;
    const CompiledDocument compiled = CompileHelpSource(kSource, errors);
    ASSERT_EQ(errors, Diagnostics{});
    // Entries stand in order of first use: index, Vowels, next, back, Contents. The two links in
    // Vowels reuse the last two, so seven links need five entries.
    EXPECT_EQ(compiled.targets, (std::vector<std::int16_t>{2, 3, -1, -2, 1}));
    // These vectors count from 0, so this compares the first links of index and Vowels, which both
    // go back.
    EXPECT_EQ(compiled.topics[1].links[0].LinkTarget, compiled.topics[2].links[0].LinkTarget);
}

}  // namespace
}  // namespace quol::helpc
