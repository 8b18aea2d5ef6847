/*
 * Checks the help reader end to end on files built in memory. A test describes topics as a
 * CompiledDocument, lets the help writer turn it into bytes, damages those bytes where it needs
 * to, and writes them to a temporary folder that is also the current one. The fixture then opens
 * the file, loads a topic and fetches lines. Its document, topic, line table and link array live
 * on from one load to the next, which is how the tests see what a load replaces, clears or leaves.
 * Opening has to come before loading, and loading before fetching.
 */
#include "helpreader/help_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "helpc/help_writer.h"
#include "runtime/handle_files.h"
#include "support/current_folder.h"
#include "support/temp_folder.h"
#include "support/unwritable_file.h"

namespace quol {
namespace {

using namespace std::string_literals;
using helpc::CompiledDocument;
using helpc::CompiledTopic;
using helpc::StoredLine;

// A topic in a 74 x 20 window at column 3, row 2, with a shadow.
CompiledTopic MakeTopic(std::vector<StoredLine> lines, std::vector<LinkEntry> links = {}) {
    CompiledTopic topic;
    // Origin and size each pack two bytes into one word, the row or height in the high byte and
    // the column or width in the low one, so 20 << 8 | 74 is 5194.
    topic.header.WindowOrigin = 2 << 8 | 3;
    topic.header.WindowSize = 20 << 8 | 74;
    // The sign carries the shadow and the magnitude the style: -2 stands for style 2 with a
    // shadow.
    topic.header.FrameStyle = -2;
    auto& settings = topic.header.TopicSettings;
    settings[setting::kFrameColor] = 0x1F;
    settings[setting::kTextColor] = 0x17;
    settings[setting::kLinkColor] = 0x1E;
    settings[setting::kFocusColor] = 0x70;
    // The counts are taken here because the vectors are moved from below. A test that later adds
    // or removes lines or links must set the matching count itself, as the header is not derived
    // from the lists again.
    settings[setting::kLineCount] = static_cast<std::uint8_t>(lines.size());
    settings[setting::kLinkCount] = static_cast<std::uint8_t>(links.size());
    settings[setting::kInitialLink] = links.empty() ? 0 : 1;
    settings[setting::kHistoryMode] = 1;
    topic.lines = std::move(lines);
    topic.links = std::move(links);
    return topic;
}

LinkEntry MakeLink(int line, int column, int target, int length, char key) {
    return {static_cast<std::int16_t>(line), static_cast<std::int16_t>(column),
            static_cast<std::int16_t>(target), static_cast<std::uint8_t>(length),
            static_cast<std::uint8_t>(key)};
}

// Each topic's only line names its number, so one fetched line tells which topic was really
// loaded.
CompiledDocument FiveTopics() {
    CompiledDocument document;
    for (int i = 1; i <= 5; ++i) {
        document.topics.push_back(MakeTopic({{"Topic " + std::to_string(i), false}}));
    }
    return document;
}

// Lines of stored lengths 10, 0 and 7, line 3 compressed.
CompiledTopic TenZeroSevenTopic() {
    // The third line is 7 bytes as stored but 11 characters once expanded: six blanks, "He" and
    // three hyphens. The line table counts the stored bytes, while a fetch gives the expanded
    // text.
    return MakeTopic({{"0123456789", false}, {"", false}, {"\xFF\x05\xC8\x65\xFD\x03\x2D", true}});
}

// The fixture shared by the tests. Calls leave their status in status_ instead of asserting it, so
// that a test can expect a refusal.
class ReaderTest : public ::testing::Test {
protected:
    ReaderTest() : inFolder_(folder_.Path()) {}
    // The body runs before the members are destroyed, so the handle is closed while folder_ still
    // exists.
    ~ReaderTest() override { CloseDocument(); }

    void CloseDocument() {
        if (document_.FileHandle > 0) CloseHandle(document_.FileHandle);
        // Forgetting the handle keeps the destructor or the next Open from closing the same number
        // twice.
        document_.FileHandle = kNoHandle;
    }

    void Open(const std::string& bytes, std::int16_t topic = 1) {
        CloseDocument();
        folder_.Write("help.hlp", bytes);
        // A fresh document keeps header values of the file opened before from passing for values
        // read from this one.
        document_ = HelpDocument{};
        status_ = OpenHelpFile("help.hlp", topic, document_);
    }

    void OpenValid(const CompiledDocument& document) {
        Open(helpc::PlainHelpFile(document));
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // still runs on.
        ASSERT_EQ(status_, kStatusOk);
    }

    // The topic, the line table and the links are deliberately not reset here: several tests load
    // two topics in a row to see what the second load leaves of the first.
    void Load(std::int16_t topic) {
        status_ = LoadTopic(document_, topic, topic_, lineTable_, links_);
    }

    std::string Fetch(int n) const {
        return FetchLine(document_, topic_, static_cast<std::int16_t>(n), lineTable_);
    }

    // Must be declared before inFolder_, whose initializer asks it for its path; members are
    // initialized in the order of their declaration.
    test::TempFolder folder_;
    test::CurrentFolder inFolder_;
    HelpDocument document_;
    HelpTopic topic_;
    std::int16_t status_ = kStatusOk;
    LineTable lineTable_{};
    LinkArray links_{};
};

// Overwrites as many bytes as it is given, so the file keeps its size and the positions stored in
// it stay right. The file comes in by value, which leaves the caller's copy as it was.
std::string WithHeaderField(std::string file, std::size_t offset, const std::string& bytes) {
    file.replace(offset, bytes.size(), bytes);
    return file;
}

struct OpenCase {
    const char* what;
    std::string file;
    std::int16_t topic;
    std::int16_t status;
};

TEST_F(ReaderTest, OpenSetsEveryStatusOfTheHeaderChecks) {
    const std::string valid = helpc::PlainHelpFile(FiveTopics());
    const std::string badSignature = WithHeaderField(valid, 48, "\xFC\xFE");
    // The version is four bytes at offset 44, low byte first: 96 00 00 00 is 150. The s suffix is
    // needed, because a plain literal would end at its first zero byte and replace a single byte.
    const std::string version150 = WithHeaderField(valid, 44, "\x96\0\0\0"s);
    // The cases also fix the order of the checks: signature and version come before the topic
    // number. A bad signature with topic 6 is therefore no help file, while a file cut right after
    // the signature at offsets 48 and 49 passes that check and fails on the topic number instead.
    const OpenCase cases[] = {
        {"valid", valid, 1, kStatusOk},
        {"last topic", valid, 5, kStatusOk},
        {"topic 0", valid, 0, kStatusTopicOutOfRange},
        {"topic 6", valid, 6, kStatusTopicOutOfRange},
        {"topic -1", valid, -1, kStatusTopicOutOfRange},
        {"bad signature", badSignature, 1, kStatusNotHelpFile},
        {"bad signature wins over topic 6", badSignature, 6, kStatusNotHelpFile},
        {"version 150, topic 0", version150, 0, kStatusNotHelpFile},
        {"version 199", WithHeaderField(valid, 44, "\xC7\0\0\0"s), 1, kStatusNotHelpFile},
        {"negative version", WithHeaderField(valid, 44, "\0\0\0\x80"s), 1, kStatusNotHelpFile},
        {"version 70000", WithHeaderField(valid, 44, "\x70\x11\x01\0"s), 1, kStatusOk},
        {"empty file", "", 1, kStatusNotHelpFile},
        {"header cut before the signature", valid.substr(0, 48), 1, kStatusNotHelpFile},
        {"header cut after the signature", valid.substr(0, 50), 1, kStatusTopicOutOfRange},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.file, c.topic);
        EXPECT_EQ(status_, c.status);
        // A refused header does not close the file, so the handle has to be closed by whoever
        // called the open, whatever status came back.
        EXPECT_GE(document_.FileHandle, 5) << "the file stays open";
        CloseHandle(document_.FileHandle);
        EXPECT_EQ(IoErrorNumber(), 0);
        // The handle was closed by hand above, so the next Open must not find it and close it
        // again.
        document_.FileHandle = kNoHandle;
    }
}

TEST_F(ReaderTest, AFailedOpenGivesTheErrorNumberAndNoHandleOnly) {
    HelpDocument document;
    // A count that no file supplied: if the failed open cleared or filled the header, the
    // comparison with the copy would show it.
    document.Header.TopicCount = 3;
    const HelpDocument before = document;
    // A failed open gives a positive error number as its status: 53 for a file that is not there,
    // 76 for a folder that is not there.
    EXPECT_EQ(OpenHelpFile("missing.hlp", 1, document), 53);
    EXPECT_EQ(document, before) << "no handle and the header untouched";
    EXPECT_EQ(OpenHelpFile("", 1, document), 64);
    EXPECT_EQ(OpenHelpFile("nodir/help.hlp", 1, document), 76);
}

TEST_F(ReaderTest, AHelpFileTheUserMayNotWriteOpens) {
    folder_.Write("locked.hlp", helpc::PlainHelpFile(FiveTopics()));
    const test::UnwritableFile locked("locked.hlp");
    // Where the file stays writable, a successful open would say nothing about needing write
    // access, so the test is skipped.
    if (!locked.Holds()) GTEST_SKIP() << "cannot make a file unwritable here";
    EXPECT_EQ(OpenHelpFile("locked.hlp", 1, document_), kStatusOk);
    Load(1);
    EXPECT_EQ(Fetch(1), "Topic 1");
}

TEST_F(ReaderTest, AShortPlainFileHasItsHeaderAtZero) {
    CompiledDocument document;
    document.topics.push_back(MakeTopic({{"Hi", false}}));
    const std::string file = helpc::PlainHelpFile(document);
    // The reader looks for the trailer 188 bytes before the end. A file shorter than that has no
    // such place, and its header can only be at 0.
    ASSERT_LT(file.size(), 188u);
    Open(file + std::string(100 - file.size(), '\0'));
    EXPECT_EQ(status_, kStatusOk);
    EXPECT_EQ(document_.Header.TopicCount, 1);
    Load(1);
    EXPECT_EQ(Fetch(1), "Hi");
}

TEST_F(ReaderTest, AppendedHelpDataIsFoundThroughTheTrailerWithAbsolutePositions) {
    const std::string prefix(4096, 'P');
    const std::string file = helpc::AppendedHelpFile(prefix, FiveTopics());
    // The trailer starts with its signature FB FC, followed by the start of the help data in four
    // bytes, low byte first: 00 10 00 00 is 4096, the length of the prefix.
    ASSERT_EQ(file.substr(file.size() - 188, 6), "\xFB\xFC\x00\x10\x00\x00"s);
    Open(file, 2);
    ASSERT_EQ(status_, kStatusOk);
    // The topic table lies 68 bytes into the help data. Opening adds the 4096 bytes before it, so
    // later seeks can use the position as it is.
    EXPECT_EQ(document_.Header.TopicTablePos, 4096 + 68);
    Load(4);
    EXPECT_EQ(Fetch(1), "Topic 4");
    EXPECT_GT(topic_.TextBase, 4096);
}

TEST_F(ReaderTest, APlainFileNeverShowsTheTrailerSignature) {
    // The last line puts FB FC at L - 188 unless the writer pads the file.
    CompiledDocument document;
    // The text is 2 + 186 = 188 bytes long and ends the file's only topic, so without padding its
    // first two bytes would be taken for the trailer's signature.
    document.topics.push_back(MakeTopic({{"\xFB\xFC" + std::string(186, 'x'), false}}));
    const std::string file = helpc::PlainHelpFile(document);
    EXPECT_NE(file.substr(file.size() - 188, 2), "\xFB\xFC");
    Open(file);
    EXPECT_EQ(status_, kStatusOk);
    Load(1);
    EXPECT_EQ(Fetch(1).substr(0, 3), "\xFB\xFCx");
}

TEST_F(ReaderTest, LoadUnpacksTheTopicHeader) {
    CompiledDocument document = FiveTopics();
    CompiledTopic& topic = document.topics[2];
    topic.header.WindowOrigin = 5 << 8 | 10;
    topic.header.WindowSize = 8 << 8 | 40;
    topic.header.FrameStyle = -3;
    // This replaces all the settings MakeTopic filled in, counts included, so the line count has
    // to be given again as 1 to match the topic's single line.
    topic.header.TopicSettings = {0x4F, 0x70, 0x0E, 0xF1, 1, 0, 0, 1, 1, 2};
    OpenValid(document);
    Load(3);
    EXPECT_EQ(status_, kStatusOk);
    EXPECT_EQ(topic_.Header, topic.header);
    EXPECT_EQ(topic_.Number, 3);
    const WindowBounds window = topic_.Window();
    const TopicColours colours = topic_.Colours();
    // Gathering the values in one vector makes a failure print them all side by side. The frame
    // style -3 has to come out as shadow 1 and style 3.
    const std::vector<int> unpacked = {window.top,          window.left,
                                       window.height,       window.width,
                                       window.shadow,       topic_.FrameStyle(),
                                       colours.frame,       colours.text,
                                       colours.link,        colours.focus,
                                       topic_.LineCount(),  topic_.LinkCount(),
                                       topic_.Overlay(),    topic_.ContinuesToNext(),
                                       topic_.HistoryMode()};
    EXPECT_EQ(unpacked,
              (std::vector<int>{5, 10, 8, 40, 1, 3, 0x4F, 0x70, 0x0E, 0xF1, 1, 0, 1, 1, 2}));
}

// Loading is more lenient than opening: OpenHelpFile refuses such a number with
// kStatusTopicOutOfRange, while LoadTopic falls back to topic 1 and records that number in the
// topic.
TEST_F(ReaderTest, TopicNumbersOutsideTheDocumentLoadTopicOne) {
    OpenValid(FiveTopics());
    for (std::int16_t topic : {0, 6, -3}) {
        Load(topic);
        EXPECT_EQ(topic_.Number, 1);
        EXPECT_EQ(Fetch(1), "Topic 1");
    }
}

TEST_F(ReaderTest, LineTableHoldsPositionsWithTheCompressionSign) {
    CompiledDocument document;
    document.topics.push_back(
        MakeTopic({{"Old line", false}, {"x", false}, {"y", false}, {"z", false}, {"w", false}}));
    document.topics.push_back(TenZeroSevenTopic());
    OpenValid(document);
    // The five lines of topic 1 fill entries 1 to 6 with 1, 9, 10, 11, 12 and 13, so entries 5 and
    // 6 would still hold 12 and 13 if the next load did not clear them.
    Load(1);
    Load(2);
    LineTable expected{};
    expected[1] = 1;
    expected[2] = 11;
    expected[3] = -11;
    expected[4] = 18;
    EXPECT_EQ(lineTable_, expected) << "entries 5 to 256 are cleared after the longer topic";
}

TEST_F(ReaderTest, FetchLineReturnsPlainCompressedEmptyAndOutOfRangeLines) {
    CompiledDocument document;
    document.topics.push_back(TenZeroSevenTopic());
    document.topics[0].lines.push_back({"", true});
    // MakeTopic counted three lines before the fourth was added.
    document.topics[0].header.TopicSettings[setting::kLineCount] = 4;
    OpenValid(document);
    Load(1);
    EXPECT_EQ(Fetch(1), "0123456789");
    EXPECT_EQ(Fetch(2), "");
    EXPECT_EQ(Fetch(3), "      He---");
    EXPECT_EQ(Fetch(4), "") << "an empty line flagged compressed";
    for (int n : {0, -1, 5, 255, 256, 300}) EXPECT_EQ(Fetch(n), "") << n;
}

// A colour code is a zero byte followed by the colour, so this line is 1 + 2 + 4 + 2 = 9 bytes. It
// needs strings that carry their length, as anything stopping at a zero byte would return just
// "a".
TEST_F(ReaderTest, FetchLineKeepsColourCodes) {
    CompiledDocument document;
    document.topics.push_back(
        MakeTopic({{"a\0\x1E"s
                    "link\0\x17"s,
                    false}}));
    OpenValid(document);
    Load(1);
    EXPECT_EQ(Fetch(1),
              "a\0\x1E"s
              "link\0\x17"s);
}

// The load reads the topic's text once: its lines no longer come from the
// file, which here is emptied after the load.
TEST_F(ReaderTest, ATopicsLinesComeFromTheTextItsLoadRead) {
    CompiledDocument document;
    document.topics.push_back(TenZeroSevenTopic());
    OpenValid(document);
    Load(1);
    folder_.Write("help.hlp", "");
    EXPECT_EQ(Fetch(1), "0123456789");
    EXPECT_EQ(Fetch(3), "      He---");
    // A read from the emptied file would come up short and leave error 62, as it does where a
    // line's text is missing.
    EXPECT_EQ(IoErrorNumber(), 0) << "nothing was read";
}

TEST_F(ReaderTest, ATopicWithoutLinesOrLinks) {
    CompiledDocument document = FiveTopics();
    document.topics[0] = MakeTopic({});
    OpenValid(document);
    Load(1);
    EXPECT_EQ(status_, kStatusOk);
    LineTable expected{};
    // With no lines, entry 1 is already the end entry: the text starts and ends at position 1.
    expected[1] = 1;
    EXPECT_EQ(lineTable_, expected);
    EXPECT_EQ(Fetch(1), "");
    Load(2);
    EXPECT_EQ(Fetch(1), "Topic 2");
}

// Links count from 1 and entry 0 stays unused. A load overwrites just as many entries as the topic
// has links, so code that walks the array must stop at LinkCount() or it meets links of an earlier
// topic.
TEST_F(ReaderTest, LinkArrayKeepsEntriesBeyondTheNewLinkCount) {
    std::vector<LinkEntry> five;
    for (int i = 1; i <= 5; ++i)
        five.push_back(MakeLink(1, i * 10, i, 4, static_cast<char>('A' + i)));
    const std::vector<LinkEntry> two = {MakeLink(1, 0, 7, 3, 'X'), MakeLink(2, 5, 8, 2, 'Y')};
    CompiledDocument document;
    document.topics.push_back(MakeTopic({{"links", false}, {"more", false}}, five));
    document.topics.push_back(MakeTopic({{"links", false}, {"more", false}}, two));
    OpenValid(document);
    Load(1);
    Load(2);
    EXPECT_EQ(topic_.LinkCount(), 2);
    EXPECT_EQ(links_[1], two[0]);
    EXPECT_EQ(links_[2], two[1]);
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(links_[i], five[i - 1]) << i;
    EXPECT_EQ(links_[6], LinkEntry{});
    EXPECT_EQ(links_[0], LinkEntry{});
}

// Where the topic starts is the viewer's to decide (StartLoadedTopic); the
// load gives it the initial link as stored, even one the topic does not have.
TEST_F(ReaderTest, LoadUnpacksTheInitialLinkAsStored) {
    const std::vector<LinkEntry> links = {MakeLink(1, 0, 1, 2, 'A'), MakeLink(1, 5, 1, 2, 'B')};
    for (const std::uint8_t initial : {0, 2, 9}) {
        // The value is passed as an int because a std::uint8_t would be printed as a character.
        SCOPED_TRACE(int{initial});
        CompiledDocument document;
        document.topics.push_back(MakeTopic({{"a", false}}, links));
        document.topics[0].header.TopicSettings[setting::kInitialLink] = initial;
        OpenValid(document);
        Load(1);
        EXPECT_EQ(topic_.InitialLink(), initial);
    }
}

// Topic 2 of a two-topic document with the header changed; topic 1 is loaded
// first, so that a rejected load must leave topic 1's tables in place.
class RejectedTopicTest : public ReaderTest {
protected:
    // The change is applied before the file is written, so the reader meets it as stored data.
    // Opening still succeeds, since it does not check topic headers; the load of topic 2 is what
    // can refuse them. The copies are taken between the two loads.
    void LoadChanged(const std::function<void(CompiledTopic&)>& change) {
        CompiledDocument document;
        document.topics.push_back(MakeTopic({{"first", false}}, {MakeLink(1, 0, 1, 5, 'F')}));
        document.topics.push_back(
            MakeTopic({{"second", false}, {"two", false}},
                      {MakeLink(1, 0, 1, 6, 'S'), MakeLink(2, 0, 1, 3, 'T')}));
        change(document.topics[1]);
        OpenValid(document);
        Load(1);
        before_ = topic_;
        lineTableBefore_ = lineTable_;
        linksBefore_ = links_;
        Load(2);
    }

    void ExpectRejectedWithTablesKept() {
        EXPECT_EQ(status_, kStatusBadTopicHeader);
        EXPECT_EQ(lineTable_, lineTableBefore_);
        EXPECT_EQ(links_, linksBefore_);
        // TextBase belongs with the tables: it has to go on pointing at the text of the topic they
        // describe.
        EXPECT_EQ(topic_.TextBase, before_.TextBase);
    }

    HelpTopic before_;
    LineTable lineTableBefore_{};
    LinkArray linksBefore_{};
};

TEST_F(RejectedTopicTest, AnOverlayByteAboveOneIsRejectedWithTheNewHeaderUnpacked) {
    LoadChanged([](CompiledTopic& t) { t.header.TopicSettings[setting::kOverlay] = 2; });
    ExpectRejectedWithTablesKept();
    EXPECT_EQ(topic_.Overlay(), 2);
    // Topic 1 has one line and one link, so the counts of 2 come from the refused header. After a
    // refusal the counts and the tables no longer belong together, and the topic must not be used
    // for fetching.
    EXPECT_EQ(topic_.LineCount(), 2);
    EXPECT_EQ(topic_.LinkCount(), 2);
}

TEST_F(RejectedTopicTest, OverlayOneIsAccepted) {
    LoadChanged([](CompiledTopic& t) { t.header.TopicSettings[setting::kOverlay] = 1; });
    EXPECT_EQ(status_, kStatusOk);
    EXPECT_EQ(Fetch(1), "second");
}

struct GeometryCase {
    const char* what;
    std::int16_t origin;  // top << 8 | left
    std::int16_t size;    // height << 8 | width
    std::int16_t frame;
    bool accepted;
};

TEST_F(RejectedTopicTest, AWindowMustFitTheScreenWithItsShadow) {
    // Without a shadow, top plus height may reach 24 and left plus width 79; with one, 23 and 77,
    // as the shadow takes one more row and two more columns. So 1 + 22 and 1 + 76 just fit with a
    // shadow, and each refused shadow or frame case goes over a single limit by one.
    const GeometryCase cases[] = {
        {"fits with shadow", 1 << 8 | 1, 22 << 8 | 76, -1, true},
        {"fits without shadow", 1 << 8 | 1, 23 << 8 | 78, 1, true},
        {"shadow below the screen", 1 << 8 | 1, 23 << 8 | 76, -1, false},
        {"shadow right of the screen", 1 << 8 | 1, 22 << 8 | 77, -1, false},
        {"frame below the screen", 2 << 8 | 1, 23 << 8 | 78, 1, false},
        {"frame right of the screen", 1 << 8 | 2, 23 << 8 | 78, 1, false},
        {"left column 0", 1 << 8 | 0, 5 << 8 | 5, 1, false},
        {"top row 0", 0 << 8 | 1, 5 << 8 | 5, 1, false},
        {"no text columns", 1 << 8 | 1, 5 << 8 | 0, 1, false},
        {"no text rows", 1 << 8 | 1, 0 << 8 | 5, 1, false},
        {"negative origin", -1, 5 << 8 | 5, 1, false},
        {"negative size", 1 << 8 | 1, -1, 1, false},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoadChanged([&](CompiledTopic& t) {
            t.header.WindowOrigin = c.origin;
            t.header.WindowSize = c.size;
            t.header.FrameStyle = c.frame;
            // Without links, the window alone decides whether the load is accepted.
            t.links.clear();
            t.header.TopicSettings[setting::kLinkCount] = 0;
        });
        if (c.accepted) {
            EXPECT_EQ(status_, kStatusOk);
        } else {
            EXPECT_EQ(status_, kStatusBadTopicHeader);
            EXPECT_EQ(lineTable_, lineTableBefore_);
        }
    }
}

TEST_F(RejectedTopicTest, ALinkOutsideItsWindowIsRejected) {
    // Link columns count from 0, and column plus length may reach the window's width of 74: 70 + 4
    // fits, 70 + 5 does not. An empty link at column 74 passes by the same sum. The changed link
    // is the second one, so checking just the first would not be enough.
    const struct {
        int column, length;
        bool accepted;
    } cases[] = {{0, 74, true}, {70, 4, true}, {70, 5, false}, {-1, 3, false}, {74, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "+" + std::to_string(c.length));
        LoadChanged(
            [&](CompiledTopic& t) { t.links[1] = MakeLink(2, c.column, 1, c.length, 'T'); });
        if (c.accepted) {
            EXPECT_EQ(status_, kStatusOk);
            EXPECT_EQ(links_[2].LinkColumn, c.column);
        } else {
            ExpectRejectedWithTablesKept();
        }
    }
}

TEST_F(RejectedTopicTest, TextBeyond32766BytesIsRejected) {
    // The line entries alone decide: 128 lines of 255 bytes and one more line.
    for (int last : {126, 127}) {
        // 128 lines of 255 bytes are 32640. With 126 more the text is 32766 bytes and its end
        // position 32767, the largest a signed 16-bit entry can hold; with 127 the end would be
        // 32768.
        LoadChanged([&](CompiledTopic& t) {
            t.lines.assign(128, StoredLine{std::string(255, 'x'), false});
            t.lines.push_back({std::string(last, 'y'), false});
            t.header.TopicSettings[setting::kLineCount] = 129;
        });
        if (last == 126) {
            EXPECT_EQ(status_, kStatusOk);
            EXPECT_EQ(lineTable_[130], 32767);
            EXPECT_EQ(Fetch(129), std::string(126, 'y'));
        } else {
            ExpectRejectedWithTablesKept();
        }
    }
}

TEST_F(ReaderTest, AFailedSeekToTheTopicTableSetsTheErrorAndChangesNothingElse) {
    OpenValid(FiveTopics());
    Load(2);
    // The handle is closed behind the document's back, which still holds its number, so the first
    // seek of the load fails. Nothing has been read by then, and unlike after a refused header
    // even topic_ keeps its old contents.
    CloseHandle(document_.FileHandle);
    const HelpTopic before = topic_;
    const LineTable lineTableBefore = lineTable_;
    EXPECT_EQ(LoadTopic(document_, 3, topic_, lineTable_, links_), 52);
    EXPECT_EQ(topic_, before);
    EXPECT_EQ(lineTable_, lineTableBefore);
    document_.FileHandle = kNoHandle;
}

TEST_F(ReaderTest, MissingLineEntriesReadAsSpacesAndMissingTextAsSpaces) {
    CompiledDocument document;
    document.topics.push_back(MakeTopic({{"abc", false}, {"def", false}, {"ghi", false}}));
    std::string file = helpc::PlainHelpFile(document);
    // Keep the first line entry and one byte of the second.
    const std::size_t lineEntries = file.size() - 9 - 6;
    // The file ends with three line entries of two bytes, a length and a flag, and then 9 bytes of
    // text. Keeping 3 bytes of the entries leaves "abc" its whole entry and "def" its length.
    file.resize(lineEntries + 3);
    Open(file);
    Load(1);
    EXPECT_EQ(status_, kStatusOk);
    EXPECT_EQ(lineTable_[2], 4);
    EXPECT_EQ(lineTable_[3], 4 + 3) << "line 2's length arrived, its flag did not";
    // A missing byte reads as a space, which is 32: as a length it counts 32 characters, and as a
    // flag it does not mark the line as compressed, so the entry is a positive 39.
    EXPECT_EQ(lineTable_[4], 4 + 3 + 32) << "line 3's entry is two spaces";
    EXPECT_EQ(Fetch(1), "   ") << "the text went with the entries";
}

TEST_F(ReaderTest, ALineWhoseTextIsMissingComesBackAsSpaces) {
    CompiledDocument document;
    document.topics.push_back(MakeTopic({{"abc", false}, {"defgh", false}}));
    std::string file = helpc::PlainHelpFile(document);
    file.resize(file.size() - 3);
    Open(file);
    Load(1);
    EXPECT_EQ(Fetch(1), "abc");
    EXPECT_EQ(Fetch(2), "de   ");
    EXPECT_EQ(IoErrorNumber(), 62) << "the short read tells: input past end of file";
}

TEST_F(ReaderTest, LinksCutShortKeepTheBytesThatDidNotArrive) {
    const LinkEntry old = MakeLink(1, 2, 3, 4, 'O');
    const LinkEntry fresh = MakeLink(1, 6, 7, 8, 'N');
    CompiledDocument document;
    document.topics.push_back(MakeTopic({{"a", false}}, {old}));
    // A topic without lines has no text after its link, so the link is the last thing in the file.
    document.topics.push_back(MakeTopic({}, {fresh}));
    std::string file = helpc::PlainHelpFile(document);
    file.resize(file.size() - 4);  // topic 2 comes last: its link loses its last four bytes
    Open(file);
    Load(1);
    Load(2);
    EXPECT_EQ(status_, kStatusOk);
    const LinkEntry expected = {fresh.LinkLine, fresh.LinkColumn, old.LinkTarget, old.LinkLength,
                                old.LinkKey};
    EXPECT_EQ(links_[1], expected);
}

}  // namespace
}  // namespace quol
