/*
 * Cuts the bytes of a descriptor into lines: Next searches the buffer from at_ and calls Fill for
 * more until it meets a newline or the input ends.
 */
#include "quolrhyme/line_reader.h"

#include <unistd.h>

#include <cerrno>

namespace quol::rhyme_command {
namespace {

constexpr std::size_t kReadBytes = 64 * 1024;

}  // namespace

bool LineReader::Fill() {
    if (ended_) return false;
    // Drops what Next has consumed, which keeps the buffer from growing with the input.
    buffer_.erase(0, at_);
    at_ = 0;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kReadBytes);
    ssize_t got = 0;
    do {
        got = ::read(descriptor_, buffer_.data() + had, kReadBytes);
    } while (got < 0 && errno == EINTR);
    if (got < 0) failure_ = errno;
    buffer_.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
    ended_ = got <= 0;
    return got > 0;
}

std::optional<LyricLine> LineReader::Next() {
    LyricLine line;
    for (;;) {
        const std::size_t end = buffer_.find('\n', at_);
        const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
        const std::size_t room = kMaxLyricLineBytes - line.text.size();
        line.cut = line.cut || stop - at_ > room;
        line.text.append(buffer_, at_, std::min(stop - at_, room));
        // Moves past the dropped bytes too, so the next line starts after this one's newline.
        at_ = stop;
        if (end != std::string::npos) {
            ++at_;
            break;
        }
        if (!Fill()) {
            // A last line without a newline still counts.
            if (line.text.empty() && !line.cut) return std::nullopt;
            break;
        }
    }
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    return line;
}

}  // namespace quol::rhyme_command
