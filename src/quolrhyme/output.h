// Standard output as every mode of quolrhyme writes it: on a terminal each
// line wraps at whole words to its width; elsewhere lines go out as they are.
// A failed write is kept, not lost, so the program can end with its status.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quol::rhyme_command {

// "quolrhyme: " and the message on standard error, fit for a terminal.
void Complain(const std::string& message);

// The line broken into lines of at most width characters at its blanks; a
// word longer than the width stands whole on a line of its own.
std::string WrapAtWords(std::string_view line, std::size_t width);

class Output {
public:
    // Standard output, with the terminal's width when it is a terminal.
    static Output StandardOutput();
    Output(int descriptor, std::optional<std::size_t> width);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    Output(Output&&) = default;

    // Whole lines of text, each ending in a line feed, wrapped on a terminal.
    void WriteLines(std::string_view text);
    // Text as it is: JSON, which a terminal may wrap as it likes.
    void WriteAsIs(std::string_view text);
    // Writes what is held back; the reason standard output failed, or nothing.
    std::optional<std::string> Finish();

private:
    void Flush();

    int descriptor_;
    std::optional<std::size_t> width_;
    std::string pending_;
    int failure_ = 0;  // the errno of the first write that failed
};

}  // namespace quol::rhyme_command
