#include "rhymes/list_text.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <utility>

#include "runtime/control_codes.h"
#include "runtime/errors.h"
#include "runtime/strings.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quol {
namespace {

// Where the line that starts at `start` ends: at the next CR, or the end.
std::size_t LineEnd(std::string_view bytes, std::size_t start) {
    return std::min(bytes.find(static_cast<char>(control::kCarriageReturn), start), bytes.size());
}

// Where the next line starts after the line that ends at `end`.
std::size_t NextLineStart(std::string_view bytes, std::size_t end) {
    if (end == bytes.size()) return end;
    ++end;
    return end < bytes.size() && bytes[end] == static_cast<char>(control::kLineFeed) ? end + 1
                                                                                     : end;
}

// What IsPlainText knows after the bytes it has seen.
struct PlainScan {
    std::size_t lineStart = 0;  // after the last CR
    bool afterCarriageReturn = false;
    std::size_t carriageReturns = 0;
    std::size_t lineFeeds = 0;
    std::size_t end = 0;  // of the lines kept: the reader reads no further
};

bool LineNotTooLong(std::size_t end, const PlainScan& scan) {
    return end - scan.lineStart <= kMaxStringLength;
}

bool PlainByte(std::string_view bytes, std::size_t at, PlainScan& scan) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (c == control::kNul || c == control::kEndOfFile) return false;
    if (c == control::kLineFeed && !scan.afterCarriageReturn) return false;
    scan.lineFeeds += c == control::kLineFeed ? 1 : 0;
    scan.afterCarriageReturn = c == control::kCarriageReturn;
    if (!scan.afterCarriageReturn) return true;
    if (!LineNotTooLong(at, scan)) return false;
    scan.lineStart = at + 1;
    ++scan.carriageReturns;
    return true;
}

#if defined(__SSE2__)
// A block holds a line end or two: fewer steps than the library's count
// without the processor's own instruction.
std::size_t BitsSet(unsigned mask) {
    std::size_t bits = 0;
    for (; mask != 0; mask &= mask - 1) ++bits;
    return bits;
}

// PlainByte sixteen bytes at a time, up to the last whole block or the block
// that could end the last line kept; where it stopped, or nothing when the
// bytes are not plain.
std::optional<std::size_t> PlainBlocks(std::string_view bytes, PlainScan& scan) {
    const __m128i nul = _mm_set1_epi8(static_cast<char>(control::kNul));
    const __m128i endOfFile = _mm_set1_epi8(static_cast<char>(control::kEndOfFile));
    const __m128i lineFeed = _mm_set1_epi8(static_cast<char>(control::kLineFeed));
    const __m128i carriageReturn = _mm_set1_epi8(static_cast<char>(control::kCarriageReturn));
    std::size_t at = 0;
    for (; at + 16 <= bytes.size() && scan.carriageReturns + 16 < kMaxRhymeLines; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
        if (_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(block, nul), _mm_cmpeq_epi8(block, endOfFile))) != 0) {
            return std::nullopt;
        }
        const auto lineFeeds =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lineFeed)));
        const auto returns =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, carriageReturn)));
        const unsigned returnsBefore = (returns << 1) | (scan.afterCarriageReturn ? 1u : 0u);
        if ((lineFeeds & ~returnsBefore) != 0) return std::nullopt;
        scan.afterCarriageReturn = (returns & 0x8000u) != 0;
        scan.lineFeeds += BitsSet(lineFeeds);
        if (returns == 0) continue;
        scan.carriageReturns += BitsSet(returns);
        // Lines within a block are shorter than any limit: only the first can be too long.
        if (!LineNotTooLong(at + static_cast<std::size_t>(std::countr_zero(returns)), scan))
            return std::nullopt;
        scan.lineStart = at + 16 - static_cast<std::size_t>(std::countl_zero(returns << 16));
    }
    return at;
}
#endif

// The scan of plain bytes, as far as the lines kept; nothing for others.
std::optional<PlainScan> ScanPlainText(std::string_view bytes) {
    PlainScan scan;
    std::size_t at = 0;
#if defined(__SSE2__)
    const std::optional<std::size_t> blocks = PlainBlocks(bytes, scan);
    if (!blocks) return std::nullopt;
    at = *blocks;
#endif
    for (; at < bytes.size() && scan.carriageReturns < kMaxRhymeLines; ++at) {
        if (!PlainByte(bytes, at, scan)) return std::nullopt;
    }
    scan.end = at;
    if (scan.carriageReturns < kMaxRhymeLines && !LineNotTooLong(bytes.size(), scan))
        return std::nullopt;
    return scan;
}

}  // namespace

bool IsPlainText(std::string_view bytes) { return ScanPlainText(bytes).has_value(); }

std::vector<std::string_view> PlainTextLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    // About the shipped lists' lines, so that the vector seldom moves.
    lines.reserve(std::min(kMaxRhymeLines, bytes.size() / 24 + 1));
    for (std::size_t start = 0; start < bytes.size() && lines.size() < kMaxRhymeLines;) {
        const std::size_t end = LineEnd(bytes, start);
        lines.push_back(bytes.substr(start, end - start));
        start = NextLineStart(bytes, end);
    }
    return lines;
}

ListText ListText::Load(TextFiles& files, const std::string& fileName) {
    return *LoadWithin(files, fileName, kMaxRhymeFileBytes);
}

std::optional<ListText> ListText::LoadWithin(TextFiles& files, const std::string& fileName,
                                             std::uintmax_t maxBytes) {
    ListText text;
    text.mapped_ = files.MapFile(fileName);
    if (text.mapped_) {
        const std::size_t length = text.mapped_->Bytes().size();
        if (length > kMaxRhymeFileBytes) RaiseError(error::kOutOfMemory);
        if (length > maxBytes) return std::nullopt;
        if (const std::optional<PlainScan> scan = ScanPlainText(text.mapped_->Bytes())) {
            text.kept_ = text.mapped_->Bytes().substr(0, scan->end);
            text.lineBytes_ = scan->end - scan->carriageReturns - scan->lineFeeds;
            return text;
        }
        text.mapped_.reset();
    }
    std::optional<RhymeText> read = LoadRhymeTextWithin(files, fileName, maxBytes);
    if (!read) return std::nullopt;
    text.read_ = std::move(*read);
    return text;
}

std::string_view ListText::Bytes() const { return mapped_ ? kept_ : read_.Text(); }

std::size_t ListText::LineBytes() const { return mapped_ ? lineBytes_ : read_.Bytes(); }

std::vector<std::string_view> ListText::Lines() const {
    if (mapped_) return PlainTextLines(kept_);
    std::vector<std::string_view> lines;
    lines.reserve(read_.LineCount());
    for (std::size_t i = 0; i < read_.LineCount(); ++i) lines.push_back(read_.Line(i));
    return lines;
}

}  // namespace quol
