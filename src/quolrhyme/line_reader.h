// Lines of a lyric read from a file descriptor with bounded memory: a line
// longer than the limit keeps only its start and says so.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace quol::rhyme_command {

constexpr std::size_t kMaxLyricLineBytes = 4096;

struct LyricLine {
    std::string text;  // without its line end; at most kMaxLyricLineBytes
    bool cut = false;  // the line went on past the limit
};

class LineReader {
public:
    explicit LineReader(int descriptor) : descriptor_(descriptor) {}
    // The next line, or nothing at the end or after a failed read.
    std::optional<LyricLine> Next();
    // The errno of a failed read, or 0.
    int Failure() const { return failure_; }

private:
    bool Fill();

    int descriptor_;
    std::string buffer_;
    std::size_t at_ = 0;
    bool ended_ = false;
    int failure_ = 0;
};

}  // namespace quol::rhyme_command
