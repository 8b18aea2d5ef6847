/*
 * Converts the help file's records to and from their stored bytes, and does the position and
 * window arithmetic for them. Each Encode and Decode goes through the little-endian Load and Store
 * functions at fixed offsets, so a moved field must move in both directions and kSize must still
 * cover it. Decoding validates nothing: signature, version and ranges are left to the caller. Only
 * ReadLinkTarget touches a file; it moves the handle's position and reports failure as a value.
 */
#include "helpreader/help_format.h"

#include <algorithm>

#include "runtime/screen.h"

namespace quol {
namespace {

constexpr std::size_t kTrailerHeaderPosOffset = 2;

// Neither copy helper checks bounds: offset plus the field's size must stay within the record.
template <class Array>
void CopyInto(std::span<std::uint8_t> bytes, std::size_t offset, const Array& field) {
    std::copy(field.begin(), field.end(), bytes.begin() + offset);
}

template <class Array>
void CopyOut(std::span<const std::uint8_t> bytes, std::size_t offset, Array& field) {
    std::copy_n(bytes.begin() + offset, field.size(), field.begin());
}

}  // namespace

// The low byte comes first: stored FB FC loads as 0xFCFB.
std::uint16_t LoadUint16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::int16_t LoadInt16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(LoadUint16(bytes, offset));
}

// The halves are joined as unsigned values, so a high half with its top bit set shifts cleanly: FE
// FF FF FF gives 0xFFFE and 0xFFFF, together -2.
std::int32_t LoadInt32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    const std::uint32_t low = LoadUint16(bytes, offset);
    const std::uint32_t high = LoadUint16(bytes, offset + 2);
    return static_cast<std::int32_t>(low | high << 16);
}

void StoreUint16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void StoreInt16(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value) {
    StoreUint16(bytes, offset, static_cast<std::uint16_t>(value));
}

void StoreInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    StoreUint16(bytes, offset, static_cast<std::uint16_t>(bits));
    StoreUint16(bytes, offset + 2, static_cast<std::uint16_t>(bits >> 16));
}

// Unsigned addition wraps modulo 2^32, where signed overflow would be undefined. A 100-byte file
// probed for its trailer gives 100 - 188 = -88.
std::int32_t OffsetPosition(std::int32_t base, std::int64_t offset) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) +
                                     static_cast<std::uint32_t>(offset));
}

// Entry 1 lies at the table's start; entry 3 of a table of 10-byte entries at 1000 lies at 1020.
std::int32_t EntryPosition(std::int32_t tablePosition, int index, int entrySize) {
    return OffsetPosition(tablePosition, static_cast<std::int64_t>(index - 1) * entrySize);
}

// The fields cover all 68 bytes, spares included, so a decoded header encodes back unchanged.
// ReadRecordOver in the reader needs this to keep the bytes a short read does not reach.
RecordBytes<HelpHeader::kSize> HelpHeader::Encode() const {
    RecordBytes<kSize> bytes{};
    CopyInto(bytes, 0, HeaderPrefix);
    StoreInt32(bytes, 44, FormatVersion);
    StoreUint16(bytes, 48, Signature);
    StoreInt16(bytes, 50, TopicCount);
    CopyInto(bytes, 52, HeaderSpare1);
    StoreInt32(bytes, 58, TopicTablePos);
    StoreInt32(bytes, 62, LinkTargetTablePos);
    CopyInto(bytes, 66, HeaderSpare2);
    return bytes;
}

HelpHeader HelpHeader::Decode(const RecordBytes<kSize>& bytes) {
    HelpHeader header;
    CopyOut(bytes, 0, header.HeaderPrefix);
    header.FormatVersion = LoadInt32(bytes, 44);
    header.Signature = LoadUint16(bytes, 48);
    header.TopicCount = LoadInt16(bytes, 50);
    CopyOut(bytes, 52, header.HeaderSpare1);
    header.TopicTablePos = LoadInt32(bytes, 58);
    header.LinkTargetTablePos = LoadInt32(bytes, 62);
    CopyOut(bytes, 66, header.HeaderSpare2);
    return header;
}

RecordBytes<TopicHeader::kSize> TopicHeader::Encode() const {
    RecordBytes<kSize> bytes{};
    StoreInt16(bytes, 0, WindowOrigin);
    StoreInt16(bytes, 2, WindowSize);
    StoreInt16(bytes, 4, FrameStyle);
    CopyInto(bytes, 6, TopicSettings);
    CopyInto(bytes, 16, TopicSpare);
    return bytes;
}

// TopicSettings stays packed in file order; the reader picks its bytes by the setting indexes.
TopicHeader TopicHeader::Decode(const RecordBytes<kSize>& bytes) {
    TopicHeader header;
    header.WindowOrigin = LoadInt16(bytes, 0);
    header.WindowSize = LoadInt16(bytes, 2);
    header.FrameStyle = LoadInt16(bytes, 4);
    CopyOut(bytes, 6, header.TopicSettings);
    CopyOut(bytes, 16, header.TopicSpare);
    return header;
}

RecordBytes<LinkEntry::kSize> LinkEntry::Encode() const {
    RecordBytes<kSize> bytes{};
    StoreInt16(bytes, 0, LinkLine);
    StoreInt16(bytes, 2, LinkColumn);
    StoreInt16(bytes, 4, LinkTarget);
    bytes[6] = LinkLength;
    bytes[7] = LinkKey;
    return bytes;
}

// The values fill the members in declaration order, so reordering LinkEntry's fields would mix
// them up here.
LinkEntry LinkEntry::Decode(const RecordBytes<kSize>& bytes) {
    return {LoadInt16(bytes, 0), LoadInt16(bytes, 2), LoadInt16(bytes, 4), bytes[6], bytes[7]};
}

// Bytes 4 to 9 are written as zeros, so encoding a decoded entry does not restore what the file
// held there.
RecordBytes<TopicTableEntry::kSize> TopicTableEntry::Encode() const {
    RecordBytes<kSize> bytes{};
    StoreInt32(bytes, 0, BlockPos);
    return bytes;
}

TopicTableEntry TopicTableEntry::Decode(const RecordBytes<kSize>& bytes) {
    return {LoadInt32(bytes, 0)};
}

RecordBytes<LinkTargetEntry::kSize> LinkTargetEntry::Encode() const {
    RecordBytes<kSize> bytes{};
    StoreInt16(bytes, 0, TargetTopic);
    return bytes;
}

LinkTargetEntry LinkTargetEntry::Decode(const RecordBytes<kSize>& bytes) {
    return {LoadInt16(bytes, 0)};
}

RecordBytes<Trailer::kSize> Trailer::Encode() const {
    RecordBytes<kSize> bytes{};
    StoreUint16(bytes, 0, kTrailerSignature);
    StoreInt32(bytes, kTrailerHeaderPosOffset, HeaderPos);
    return bytes;
}

std::int16_t ReadLinkTarget(Handle handle, std::int32_t tablePosition, std::int16_t index) {
    SeekHandle(handle, EntryPosition(tablePosition, index, LinkTargetEntry::kSize));
    // The seek's outcome is saved before the read, since the same flag is asked again for the
    // read's own outcome.
    const bool positioned = IoErrorFlag() == 0;
    RecordBytes<LinkTargetEntry::kSize> entry{};
    ReadIntoVariable(handle, entry);
    if (!positioned || IoErrorFlag() != 0) return kNoTarget;
    return LinkTargetEntry::Decode(entry).TargetTopic;
}

// With top 2, height 10 and a shadow the lowest row is 2 + 10 + 1 + 1 = 14.
bool FitsScreen(const WindowBounds& window) {
    return window.top >= 1 && window.left >= 1 && window.height >= 1 && window.width >= 1 &&
           window.LowestRow() <= kScreenRows && window.RightmostColumn() <= kScreenColumns;
}

// A window ending 3 rows too low moves up 3; one that already fits stays. The size is kept, so a
// window larger than the screen ends with top or left below 1, which FitsScreen refuses.
WindowBounds PulledOntoScreen(WindowBounds window) {
    window.top -= std::max(window.LowestRow() - kScreenRows, 0);
    window.left -= std::max(window.RightmostColumn() - kScreenColumns, 0);
    return window;
}

bool HasTrailerSignature(std::span<const std::uint8_t> trailerStart) {
    return LoadUint16(trailerStart, 0) == kTrailerSignature;
}

// Does not look at the signature itself; the value means something only after HasTrailerSignature
// has returned true.
std::int32_t TrailerHeaderPosition(std::span<const std::uint8_t> trailerStart) {
    return LoadInt32(trailerStart, kTrailerHeaderPosOffset);
}

}  // namespace quol
