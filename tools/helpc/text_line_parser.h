// The help source's text lines: code page 437 text and {text|target} links.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "helpc/help_source.h"
#include "helpc/source_text.h"

namespace quol::helpc {

// The pieces of a text line; after an error, the pieces before it.
struct ParsedLine {
    std::vector<LinePiece> pieces;
    std::optional<SourceError> error;
};

ParsedLine ParseTextLine(std::string_view raw);

}  // namespace quol::helpc
