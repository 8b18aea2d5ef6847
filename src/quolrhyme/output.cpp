/*
 * Gathers text in one string and writes it to a descriptor in large pieces, breaking lines at
 * blanks when a width is known. WriteLines passes lines through WrapAtWords to WriteAsIs, which
 * adds to pending_, and Flush empties that with write(). The first write error stays in failure_,
 * stops later writes and is reported by Finish. Nothing flushes on destruction, so text held back
 * is lost unless Finish is called last.
 */
#include "quolrhyme/output.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "quolrhyme/report.h"

namespace quol::rhyme_command {
namespace {

// Held back until this much is pending, so that 100,000 lines take few writes.
constexpr std::size_t kFlushAt = 64 * 1024;

// Characters, not bytes: the text is UTF-8 and each character takes one cell.
std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so only the others count: the three bytes
    // of an en dash, E2 80 93, count 1.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

std::optional<std::size_t> TerminalWidth(int descriptor) {
    winsize size{};
    if (::isatty(descriptor) == 0 || ::ioctl(descriptor, TIOCGWINSZ, &size) != 0 ||
        size.ws_col == 0) {
        return std::nullopt;
    }
    return size.ws_col;
}

}  // namespace

void Complain(const std::string& message) {
    std::cerr << "quolrhyme: " << PrintableText(message) << '\n';
}

std::string WrapAtWords(std::string_view line, std::size_t width) {
    std::string wrapped;
    std::size_t used = 0;
    for (std::size_t start = 0; start < line.size();) {
        const std::size_t blank = line.find(' ', start);
        const std::string_view word =
            line.substr(start, blank == std::string_view::npos ? blank : blank - start);
        const std::size_t length = Characters(word);
        // The 1 is the blank before the word: at width 10, "near rhymes" needs 4 + 1 + 6 = 11 and
        // breaks. With used at 0 there is no break, so a word that is too long adds no empty line
        // before it.
        if (used > 0 && used + 1 + length > width) {
            wrapped += '\n';
            used = 0;
        } else if (used > 0 || start > 0) {
            // With used at 0 this keeps a blank that opens the line, so an indented row stays
            // indented.
            wrapped += ' ';
            ++used;
        }
        wrapped += word;
        used += length;
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return wrapped;
}

Output Output::StandardOutput() { return Output(STDOUT_FILENO, TerminalWidth(STDOUT_FILENO)); }

Output::Output(int descriptor, std::optional<std::size_t> width)
    : descriptor_(descriptor), width_(width) {}

void Output::WriteLines(std::string_view text) {
    if (!width_) {
        WriteAsIs(text);
        return;
    }
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        WriteAsIs(WrapAtWords(line, *width_) + '\n');
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

void Output::WriteAsIs(std::string_view text) {
    pending_ += text;
    if (pending_.size() >= kFlushAt) Flush();
}

void Output::Flush() {
    std::size_t written = 0;
    while (failure_ == 0 && written < pending_.size()) {
        const ssize_t wrote =
            ::write(descriptor_, pending_.data() + written, pending_.size() - written);
        if (wrote >= 0) {
            // write() may take only part of the text; the next round goes on from there.
            written += static_cast<std::size_t>(wrote);
        } else if (errno != EINTR) {
            // EINTR only means that a signal came first, so the loop tries again; another error
            // ends it through failure_.
            failure_ = errno;
        }
    }
    // After a failure nothing more is written; what is left is dropped, not kept growing.
    pending_.clear();
}

std::optional<std::string> Output::Finish() {
    Flush();
    if (failure_ == 0) return std::nullopt;
    return std::string("cannot write to standard output: ") + std::strerror(failure_);
}

}  // namespace quol::rhyme_command
