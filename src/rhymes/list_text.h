// A word list's text as the word finder keeps it: the file mapped when its
// bytes are its lines as they stand, so that its pages stay clean and shared,
// else its lines as the text-file reader reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rhymes/rhyme_index.h"
#include "runtime/mapped_file.h"
#include "runtime/text_files.h"

namespace quol {

// Whether the bytes read as lines, as far as the first 1000 (those the reader
// keeps), need nothing of the text-file reader's rules but the line ends: each line ends in CR LF
// or CR (the last may end in neither), no CR lies further from the CR before it than a line may be
// long (a line of the longest length after a CR LF is one byte too far, and is read), and there is
// no NUL, no Ctrl+Z and no LF that is not a CR's.
bool IsPlainText(std::string_view bytes);

// The lines of plain text, at most the first 1000.
std::vector<std::string_view> PlainTextLines(std::string_view bytes);

class ListText {
public:
    // The file's first 1000 lines at most, as LoadRhymeText reads them and
    // with the errors it raises.
    static ListText Load(TextFiles& files, const std::string& fileName);
    // The same, but nothing, the file left unread, when it holds more than `maxBytes`.
    static std::optional<ListText> LoadWithin(TextFiles& files, const std::string& fileName,
                                              std::uintmax_t maxBytes);

    // The lines, one after the other, with or without line ends between them:
    // where a word's letters are looked for.
    std::string_view Bytes() const;
    // Whether the bytes hold the line ends between the lines.
    bool LinesApart() const { return mapped_.has_value(); }
    std::vector<std::string_view> Lines() const;
    // The bytes of all the lines, line ends left out.
    std::size_t LineBytes() const;

private:
    std::optional<MappedFile> mapped_;
    std::string_view kept_;      // of the mapping: the bytes of the lines kept
    std::size_t lineBytes_ = 0;  // when the file is mapped
    RhymeText read_;             // when the file is not mapped
};

}  // namespace quol
