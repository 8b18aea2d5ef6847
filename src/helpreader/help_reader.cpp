#include "helpreader/help_reader.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string_view>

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
    const std::span<std::uint8_t> stored =
        std::span(bytes).first(entries.size() * LinkEntry::kSize);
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

// The viewer draws the frame, its shadow and its text without clipping.
bool IsTopicHeaderSound(const HelpTopic& topic) {
    return topic.Overlay() <= kHighestOverlay && FitsScreen(topic.Window());
}

// Painting a link covers the cell before it and its LinkLength cells.
bool LinkFitsWindow(const LinkEntry& link, const HelpTopic& topic) {
    return link.LinkColumn >= 0 && link.LinkColumn + link.LinkLength <= topic.Window().width;
}

// Follows the topic table entry at the file position to the topic header.
void ReadTopicHeader(Handle handle, HelpTopic& topic) {
    TopicTableEntry entry;
    ReadRecordOver(handle, entry);
    SeekHandle(handle, entry.BlockPos);
    ReadRecordOver(handle, topic.Header);
}

// Returns false when the positions would not fit the table's 16-bit entries.
bool BuildLineTable(const std::string& entries, int lineCount, LineTable& table) {
    table.fill(0);
    const auto lengthOf = [&](int line) {
        return static_cast<std::uint8_t>(entries[(line - 1) * kLineEntrySize]);
    };
    const auto isCompressed = [&](int line) {
        return line <= lineCount &&
               static_cast<std::uint8_t>(entries[(line - 1) * kLineEntrySize + 1]) ==
                   kCompressedLine;
    };
    int position = 1;
    for (int line = 1; line <= lineCount + 1; ++line) {
        if (line > 1) position += lengthOf(line - 1);
        if (position > kMaxTopicTextBytes + 1) return false;
        table[line] = static_cast<std::int16_t>(isCompressed(line) ? -position : position);
    }
    return true;
}

// The topic's line text from the current position, as far as it arrives.
std::string ReadTopicText(Handle handle, const LineTable& table, int lineCount) {
    std::string text(static_cast<std::size_t>(table[lineCount + 1] - 1), ' ');
    if (!text.empty()) text.resize(ReadIntoString(handle, text));
    return text;
}

// A line's stored bytes: in the text the load read, or, for a line that did
// not arrive whole, read again into `reread`, so that it shows as far as the
// file holds it.
std::string_view StoredLine(const HelpDocument& document, const HelpTopic& topic, int start,
                            int length, std::string& reread) {
    const auto first = static_cast<std::size_t>(start - 1);
    const auto size = static_cast<std::size_t>(length);
    if (start >= 1 && first + size <= topic.Text.size()) {
        return std::string_view(topic.Text).substr(first, size);
    }
    reread.assign(size, ' ');
    SeekHandle(document.FileHandle, OffsetPosition(topic.TextBase, start));
    // A short read leaves blanks where the text did not arrive, as a line
    // whose text is missing reads; the I/O error state tells a caller that cares.
    ReadIntoString(document.FileHandle, reread);
    return reread;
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

std::int16_t OpenHelpFile(const std::string& name, std::int16_t firstTopic,
                          HelpDocument& document) {
    document.FileHandle = OpenHandle(name, kAccessRead, kShareCompatibility);
    if (IoErrorFlag() != 0) return IoErrorNumber();
    SeekHandle(document.FileHandle, FindHelpHeader(document.FileHandle).position);
    ReadRecordOver(document.FileHandle, document.Header);
    // A file that is no help file says so first, whatever its topic count.
    if (document.Header.Signature != kHelpSignature ||
        document.Header.FormatVersion < kFormatVersion) {
        return kStatusNotHelpFile;
    }
    return IsTopicInDocument(firstTopic, document.Header) ? kStatusOk : kStatusTopicOutOfRange;
}

std::int16_t LoadTopic(const HelpDocument& document, std::int16_t number, HelpTopic& topic,
                       LineTable& lineTable, LinkArray& links) {
    const Handle handle = document.FileHandle;
    const std::int16_t loaded =
        IsTopicInDocument(number, document.Header) ? number : std::int16_t{1};
    SeekHandle(handle,
               EntryPosition(document.Header.TopicTablePos, loaded, TopicTableEntry::kSize));
    if (IoErrorFlag() != 0) return IoErrorNumber();
    topic.Number = loaded;
    ReadTopicHeader(handle, topic);
    if (!IsTopicHeaderSound(topic)) return kStatusBadTopicHeader;
    // Read into copies: a rejected topic leaves the tables as they were.
    LinkArray loadedLinks = links;
    const auto topicLinks = std::span(loadedLinks).subspan(1, topic.LinkCount());
    ReadLinksOver(handle, topicLinks);
    LineTable loadedLines;
    const bool linesFit = ReadLineTable(handle, topic.LineCount(), loadedLines);
    const bool linksFit = std::ranges::all_of(
        topicLinks, [&](const LinkEntry& link) { return LinkFitsWindow(link, topic); });
    if (!linesFit || !linksFit) return kStatusBadTopicHeader;
    links = loadedLinks;
    lineTable = loadedLines;
    // The position is now just after the line entries, where line 1's text starts.
    topic.TextBase = OffsetPosition(HandlePosition(handle), -1);
    topic.Text = ReadTopicText(handle, lineTable, topic.LineCount());
    return kStatusOk;
}

std::string FetchLine(const HelpDocument& document, const HelpTopic& topic, std::int16_t n,
                      const LineTable& lineTable) {
    if (n < 1 || n > kMaxLines) return {};
    const int start = std::abs(lineTable[n]);
    const int length = std::abs(lineTable[n + 1]) - start;
    if (length <= 0) return {};
    std::string reread;
    const std::string_view stored = StoredLine(document, topic, start, length, reread);
    return lineTable[n] < 0 ? ExpandLine(stored) : std::string(stored);
}

}  // namespace quol
