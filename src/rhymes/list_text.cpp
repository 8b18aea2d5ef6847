#include "rhymes/list_text.h"

#include <algorithm>
#include <utility>

#include "runtime/control_codes.h"
#include "runtime/errors.h"
#include "runtime/strings.h"

namespace quol {
namespace {

using control::kCarriageReturn;
using control::kEndOfFile;
using control::kLineFeed;
using control::kNul;

// Where the line that starts at `start` ends: at the next CR, or the end.
std::size_t LineEnd(std::string_view bytes, std::size_t start) {
    return std::min(bytes.find(static_cast<char>(kCarriageReturn), start), bytes.size());
}

// Where the next line starts after the line that ends at `end`.
std::size_t NextLineStart(std::string_view bytes, std::size_t end) {
    if (end == bytes.size()) return end;
    ++end;
    return end < bytes.size() && bytes[end] == static_cast<char>(kLineFeed) ? end + 1 : end;
}

bool EveryLineFeedEndsALine(std::string_view bytes) {
    for (std::size_t at = bytes.find(static_cast<char>(kLineFeed)); at != std::string_view::npos;
         at = bytes.find(static_cast<char>(kLineFeed), at + 1)) {
        if (at == 0 || bytes[at - 1] != static_cast<char>(kCarriageReturn)) return false;
    }
    return true;
}

bool NoLineTooLong(std::string_view bytes) {
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = LineEnd(bytes, start);
        if (end - start > kMaxStringLength) return false;
        start = NextLineStart(bytes, end);
    }
    return true;
}

}  // namespace

bool IsPlainText(std::string_view bytes) {
    return bytes.find(static_cast<char>(kNul)) == std::string_view::npos &&
           bytes.find(static_cast<char>(kEndOfFile)) == std::string_view::npos &&
           EveryLineFeedEndsALine(bytes) && NoLineTooLong(bytes);
}

std::vector<std::string_view> PlainTextLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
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
        if (IsPlainText(text.mapped_->Bytes())) return text;
        text.mapped_.reset();
    }
    std::optional<RhymeText> read = LoadRhymeTextWithin(files, fileName, maxBytes);
    if (!read) return std::nullopt;
    text.read_ = std::move(*read);
    return text;
}

std::string_view ListText::Bytes() const {
    return mapped_ ? mapped_->Bytes() : read_.Text();
}

std::size_t ListText::LineBytes() const {
    if (!mapped_) return read_.Bytes();
    std::size_t bytes = 0;
    for (const std::string_view line : Lines()) bytes += line.size();
    return bytes;
}

std::vector<std::string_view> ListText::Lines() const {
    if (mapped_) return PlainTextLines(mapped_->Bytes());
    std::vector<std::string_view> lines;
    lines.reserve(read_.LineCount());
    for (std::size_t i = 0; i < read_.LineCount(); ++i) lines.push_back(read_.Line(i));
    return lines;
}

}  // namespace quol
