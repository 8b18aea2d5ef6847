/*
 * Turns a compiled document into the bytes of a help file: header, tables of topic positions and
 * link targets, then one block per topic. The tables come before the blocks, so positions are
 * worked out from block sizes before the blocks are written. HelpData does this for a header at a
 * given position, and the two public functions differ in that position and in what they put around
 * the data.
 */
#include "helpc/help_writer.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace quol::helpc {
namespace {

constexpr char kIdentity[] = "QUOLVANTESSA help document\r\n\x1A";

template <std::size_t N>
void Append(std::string& out, const RecordBytes<N>& bytes) {
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::int32_t Position(std::int32_t base, std::size_t offset) {
    return OffsetPosition(base, static_cast<std::int64_t>(offset));
}

// Must count exactly what AppendBlock writes; a difference would shift the table positions of all
// later topics.
std::size_t BlockSize(const CompiledTopic& topic) {
    std::size_t size = TopicHeader::kSize + topic.links.size() * LinkEntry::kSize +
                       topic.lines.size() * kLineEntrySize;
    for (const StoredLine& line : topic.lines) size += line.bytes.size();
    return size;
}

void AppendBlock(std::string& out, const CompiledTopic& topic) {
    Append(out, topic.header.Encode());
    for (const LinkEntry& link : topic.links) Append(out, link.Encode());
    for (const StoredLine& line : topic.lines) {
        // Each line's entry is two bytes, size then flags, and all entries come before the first
        // line's text. One byte holds the size, so a stored line must not exceed 255 bytes.
        out += static_cast<char>(line.bytes.size());
        out += static_cast<char>(line.compressed ? kCompressedLine : 0);
    }
    for (const StoredLine& line : topic.lines) out += line.bytes;
}

HelpHeader MakeHeader(const CompiledDocument& document, std::int32_t headerPos) {
    HelpHeader header;
    // The - 1 leaves out the literal's closing null.
    std::copy_n(kIdentity, sizeof kIdentity - 1, header.HeaderPrefix.begin());
    header.FormatVersion = kFormatVersion;
    header.Signature = kHelpSignature;
    header.TopicCount = static_cast<std::int16_t>(document.topics.size());
    header.TopicTablePos = Position(headerPos, HelpHeader::kSize);
    header.LinkTargetTablePos =
        Position(header.TopicTablePos, document.topics.size() * TopicTableEntry::kSize);
    return header;
}

// Header, topic table, link target table and topic blocks, for a header at headerPos.
std::string HelpData(const CompiledDocument& document, std::int32_t headerPos) {
    const HelpHeader header = MakeHeader(document, headerPos);
    std::string out;
    Append(out, header.Encode());
    // The first block starts after the header and both tables; each later one starts where the
    // block before it ends.
    std::size_t blockOffset = HelpHeader::kSize + document.topics.size() * TopicTableEntry::kSize +
                              document.targets.size() * LinkTargetEntry::kSize;
    for (const CompiledTopic& topic : document.topics) {
        Append(out, TopicTableEntry{Position(headerPos, blockOffset)}.Encode());
        blockOffset += BlockSize(topic);
    }
    for (std::int16_t target : document.targets) Append(out, LinkTargetEntry{target}.Encode());
    for (const CompiledTopic& topic : document.topics) AppendBlock(out, topic);
    return out;
}

bool LooksAppended(const std::string& file) {
    if (file.size() < kTrailerSize) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    return HasTrailerSignature(std::span(bytes + file.size() - kTrailerSize, kTrailerSize));
}

}  // namespace

std::string PlainHelpFile(const CompiledDocument& document) {
    std::string file = HelpData(document, 0);
    // A plain file must not hold the trailer signature at L - 188.
    while (LooksAppended(file)) file += '\0';
    return file;
}

std::string AppendedHelpFile(const std::string& prefix, const CompiledDocument& document) {
    // The help data starts right after the prefix, so a prefix of 1,000 bytes puts the header at
    // position 1000. The size must fit in 32 signed bits.
    const auto headerPos = static_cast<std::int32_t>(prefix.size());
    std::string file = prefix + HelpData(document, headerPos);
    Append(file, Trailer{headerPos}.Encode());
    return file;
}

}  // namespace quol::helpc
