// Screen rows as text, for golden screens written out in tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "runtime/screen.h"

namespace quol::test {

// The 80 glyphs of a row (1-25) in UTF-8, each cell as its PC glyph.
std::string TextRow(const Screen& screen, int row);

// The 80 attributes of a row, each as its letter in the legend; '?' for others.
std::string AttributeRow(const Screen& screen, int row,
                         const std::map<std::uint8_t, char>& legend);

}  // namespace quol::test
