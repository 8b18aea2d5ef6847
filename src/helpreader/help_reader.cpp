#include "helpreader/help_reader.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "runtime/handle_files.h"

namespace quol {
namespace {

// How many bytes at L - 188 are read to look for the trailer.
constexpr std::size_t kTrailerProbeSize = 32;
constexpr int kHighestOverlay = 1;

// Reads a record's stored bytes over its current content, so that bytes a short
// read does not reach keep their earlier values.
template <class Record>
void ReadRecordOver(Handle handle, Record& record) {
    auto bytes = record.Encode();
    ReadIntoVariable(handle, bytes);
    record = Record::Decode(bytes);
}

void ReadLinksOver(Handle handle, std::span<LinkEntry> entries) {
    if (entries.empty()) return;
    std::array<std::uint8_t, kMaxLinks * LinkEntry::kSize> bytes{};
    const std::span<std::uint8_t> stored = std::span(bytes).first(entries.size() * LinkEntry::kSize);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::ranges::copy(entries[i].Encode(), stored.begin() + i * LinkEntry::kSize);
    }
    ReadIntoMemory(handle, std::as_writable_bytes(stored));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        RecordBytes<LinkEntry::kSize> entry;
        std::copy_n(stored.begin() + i * LinkEntry::kSize, LinkEntry::kSize, entry.begin());
        entries[i] = LinkEntry::Decode(entry);
    }
}

bool IsTopicInDocument(std::int16_t topic, const HelpHeader& header) {
    return topic >= 1 && topic <= header.TopicCount;
}

void UnpackTopicHeader(HelpDocument& document) {
    const TopicHeader& topic = document.Topic;
    const auto& settings = topic.TopicSettings;
    document.WindowTop = static_cast<std::int16_t>(topic.WindowOrigin / 256);
    document.WindowLeft = static_cast<std::int16_t>(topic.WindowOrigin % 256);
    document.WindowHeight = static_cast<std::int16_t>(topic.WindowSize / 256);
    document.WindowWidth = static_cast<std::int16_t>(topic.WindowSize % 256);
    document.FrameValue = topic.FrameStyle;
    document.FrameColor = settings[setting::kFrameColor];
    document.TextColor = settings[setting::kTextColor];
    document.LinkColor = settings[setting::kLinkColor];
    document.FocusColor = settings[setting::kFocusColor];
    document.LineCount = settings[setting::kLineCount];
    document.LinkCount = settings[setting::kLinkCount];
    document.InitialLink = settings[setting::kInitialLink];
    document.Overlay = settings[setting::kOverlay];
    document.ContinuesToNext = settings[setting::kContinuesToNext];
    document.HistoryMode = settings[setting::kHistoryMode];
}

// The viewer draws the frame, its shadow and its text without clipping.
bool IsTopicHeaderSound(const HelpDocument& document) {
    return document.Overlay <= kHighestOverlay && FitsScreen(document.Window());
}

// Painting a link covers the cell before it and its LinkLength cells.
bool LinkFitsWindow(const LinkEntry& link, const HelpDocument& document) {
    return link.LinkColumn >= 0 && link.LinkColumn + link.LinkLength <= document.WindowWidth;
}

// Follows the topic table entry at the file position to the topic header.
void ReadTopicHeader(HelpDocument& document) {
    TopicTableEntry entry;
    ReadRecordOver(document.FileHandle, entry);
    SeekHandle(document.FileHandle, entry.BlockPos);
    ReadRecordOver(document.FileHandle, document.Topic);
    UnpackTopicHeader(document);
}

// Returns false when the positions would not fit the table's 16-bit entries.
bool BuildLineTable(const std::string& entries, int lineCount, LineTable& table) {
    table.fill(0);
    const auto lengthOf = [&](int line) {
        return static_cast<std::uint8_t>(entries[(line - 1) * kLineEntrySize]);
    };
    const auto isCompressed = [&](int line) {
        return line <= lineCount &&
               static_cast<std::uint8_t>(entries[(line - 1) * kLineEntrySize + 1]) == kCompressedLine;
    };
    int position = 1;
    for (int line = 1; line <= lineCount + 1; ++line) {
        if (line > 1) position += lengthOf(line - 1);
        if (position > kMaxTopicTextBytes + 1) return false;
        table[line] = static_cast<std::int16_t>(isCompressed(line) ? -position : position);
    }
    return true;
}

// Line entries that cannot be read count as spaces.
bool ReadLineTable(Handle handle, int lineCount, LineTable& table) {
    std::string entries(lineCount * kLineEntrySize, ' ');
    if (!entries.empty()) ReadIntoString(handle, entries);
    return BuildLineTable(entries, lineCount, table);
}

}  // namespace

HelpHeaderLocation FindHelpHeader(Handle handle) {
    const std::int32_t length = HandleLength(handle);
    // A file shorter than the trailer seeks past its end: nothing is read.
    SeekHandle(handle, OffsetPosition(length, -static_cast<std::int64_t>(kTrailerSize)));
    RecordBytes<kTrailerProbeSize> probe{};
    ReadIntoVariable(handle, probe);
    if (!HasTrailerSignature(probe)) return {};
    return {true, TrailerHeaderPosition(probe)};
}

void OpenHelpFile(const std::string& name, HelpDocument& document) {
    document.Status = kStatusOk;
    document.FileHandle = OpenHandle(name, kAccessRead, kShareCompatibility);
    if (IoErrorFlag() != 0) {
        document.Status = IoErrorNumber();
        return;
    }
    SeekHandle(document.FileHandle, FindHelpHeader(document.FileHandle).position);
    ReadRecordOver(document.FileHandle, document.Header);
    if (!IsTopicInDocument(document.TopicNumber, document.Header)) {
        document.Status = kStatusTopicOutOfRange;
    }
    if (document.Header.Signature != kHelpSignature ||
        document.Header.FormatVersion < kFormatVersion) {
        document.Status = kStatusNotHelpFile;
    }
}

void LoadTopic(HelpDocument& document, LineTable& lineTable, LinkArray& links) {
    const Handle handle = document.FileHandle;
    if (!IsTopicInDocument(document.TopicNumber, document.Header)) document.TopicNumber = 1;
    SeekHandle(handle, EntryPosition(document.Header.TopicTablePos, document.TopicNumber,
                                     TopicTableEntry::kSize));
    if (IoErrorFlag() != 0) {
        document.Status = IoErrorNumber();
        return;
    }
    ReadTopicHeader(document);
    if (!IsTopicHeaderSound(document)) {
        document.Status = kStatusBadTopicHeader;
        return;
    }
    // Read into copies: a rejected topic leaves the tables as they were.
    LinkArray loadedLinks = links;
    const auto topicLinks = std::span(loadedLinks).subspan(1, document.LinkCount);
    ReadLinksOver(handle, topicLinks);
    LineTable loadedLines;
    const bool linesFit = ReadLineTable(handle, document.LineCount, loadedLines);
    const bool linksFit = std::ranges::all_of(
        topicLinks, [&](const LinkEntry& link) { return LinkFitsWindow(link, document); });
    if (!linesFit || !linksFit) {
        document.Status = kStatusBadTopicHeader;
        return;
    }
    links = loadedLinks;
    lineTable = loadedLines;
    // The position is now just after the line entries, where line 1's text starts.
    document.TextBase = OffsetPosition(HandlePosition(handle), -1);
}

std::string FetchLine(const HelpDocument& document, std::int16_t n, const LineTable& lineTable) {
    if (n < 1 || n > kMaxLines) return {};
    const int start = std::abs(lineTable[n]);
    const int length = std::abs(lineTable[n + 1]) - start;
    if (length <= 0) return {};
    std::string text(length, ' ');
    SeekHandle(document.FileHandle, OffsetPosition(document.TextBase, start));
    ReadIntoString(document.FileHandle, text);
    return lineTable[n] < 0 ? ExpandLine(text) : text;
}

}  // namespace quol
