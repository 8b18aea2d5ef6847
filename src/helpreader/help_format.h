// The help file's records as stored: every number little-endian, every position
// an absolute byte offset from the start of the whole file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quol {

// The trailer: the last 188 bytes of a file whose help data follow other data.
constexpr std::size_t kTrailerSize = 188;
constexpr std::uint16_t kTrailerSignature = 0xFCFB;
constexpr std::uint16_t kHelpSignature = 0xFDFC;
constexpr std::int32_t kLowestFormatVersion = 200;

// One-byte counts and 16-bit line positions bound what a topic holds.
constexpr int kMaxLines = 255;
constexpr int kMaxLinks = 255;
constexpr int kMaxStoredLineLength = 255;
constexpr int kMaxTopicTextBytes = 32766;
// The offsets (t - 1) x 10 and (i - 1) x 8 stay below 32,768.
constexpr int kMaxTopics = 3277;
constexpr int kMaxLinkTargets = 4096;
// The lowest and highest key code a link's hot key may have.
constexpr int kLowestLinkKey = 48;
constexpr int kHighestLinkKey = 90;

// A line entry: the stored length, then the flag that is 1 for a compressed line.
constexpr std::size_t kLineEntrySize = 2;
constexpr std::uint8_t kCompressedLine = 1;

// Link targets other than a topic number.
constexpr std::int16_t kTargetNextTopic = -1;
constexpr std::int16_t kTargetBack = -2;

template <std::size_t N>
using RecordBytes = std::array<std::uint8_t, N>;

std::uint16_t LoadUint16(std::span<const std::uint8_t> bytes, std::size_t offset);
std::int16_t LoadInt16(std::span<const std::uint8_t> bytes, std::size_t offset);
std::int32_t LoadInt32(std::span<const std::uint8_t> bytes, std::size_t offset);
void StoreUint16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value);
void StoreInt16(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value);
void StoreInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value);

// base + offset in the file's 32-bit position arithmetic, wrapping as it does.
std::int32_t OffsetPosition(std::int32_t base, std::int64_t offset);
// Position of entry index (from 1) of a table of entrySize-byte entries.
std::int32_t EntryPosition(std::int32_t tablePosition, int index, int entrySize);

struct HelpHeader {
    static constexpr std::size_t kSize = 68;
    std::array<std::uint8_t, 44> HeaderPrefix{};
    std::int32_t FormatVersion = 0;
    std::uint16_t Signature = 0;
    std::int16_t TopicCount = 0;
    std::array<std::uint8_t, 6> HeaderSpare1{};
    std::int32_t TopicTablePos = 0;
    std::int32_t LinkTargetTablePos = 0;
    std::array<std::uint8_t, 2> HeaderSpare2{};

    RecordBytes<kSize> Encode() const;
    static HelpHeader Decode(const RecordBytes<kSize>& bytes);
    bool operator==(const HelpHeader&) const = default;
};

// Indexes of the packed TopicSettings bytes.
namespace setting {
enum : std::size_t {
    kFrameColor,
    kTextColor,
    kLinkColor,
    kFocusColor,
    kLineCount,
    kLinkCount,
    kInitialLink,
    kOverlay,
    kContinuesToNext,
    kHistoryMode,
};
}  // namespace setting

struct TopicHeader {
    static constexpr std::size_t kSize = 18;
    std::int16_t WindowOrigin = 0;  // high byte top row, low byte left column
    std::int16_t WindowSize = 0;    // high byte text rows, low byte text columns
    std::int16_t FrameStyle = 0;    // |value| the frame style; negative: with shadow
    std::array<std::uint8_t, 10> TopicSettings{};
    std::array<std::uint8_t, 2> TopicSpare{};

    RecordBytes<kSize> Encode() const;
    static TopicHeader Decode(const RecordBytes<kSize>& bytes);
    bool operator==(const TopicHeader&) const = default;
};

struct LinkEntry {
    static constexpr std::size_t kSize = 8;
    std::int16_t LinkLine = 0;    // topic line, from 1
    std::int16_t LinkColumn = 0;  // the link starts on text column LinkColumn + 1
    std::int16_t LinkTarget = 0;  // entry of the link target table, from 1
    std::uint8_t LinkLength = 0;
    std::uint8_t LinkKey = 0;

    RecordBytes<kSize> Encode() const;
    static LinkEntry Decode(const RecordBytes<kSize>& bytes);
    bool operator==(const LinkEntry&) const = default;
};

// Only the fields the reader and viewer use; the rest of each entry is not interpreted.
struct TopicTableEntry {
    static constexpr std::size_t kSize = 10;
    std::int32_t BlockPos = 0;

    RecordBytes<kSize> Encode() const;
    static TopicTableEntry Decode(const RecordBytes<kSize>& bytes);
};

struct LinkTargetEntry {
    static constexpr std::size_t kSize = 8;
    std::int16_t TargetTopic = 0;

    RecordBytes<kSize> Encode() const;
    static LinkTargetEntry Decode(const RecordBytes<kSize>& bytes);
};

struct Trailer {
    static constexpr std::size_t kSize = kTrailerSize;
    std::int32_t HeaderPos = 0;

    RecordBytes<kSize> Encode() const;
};

// Whether the bytes read at L - 188 start with the trailer signature, and the
// help header position they then hold. Both need at least 6 bytes.
bool HasTrailerSignature(std::span<const std::uint8_t> trailerStart);
std::int32_t TrailerHeaderPosition(std::span<const std::uint8_t> trailerStart);

}  // namespace quol
