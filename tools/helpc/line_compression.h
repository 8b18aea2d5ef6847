// The line compression that ExpandLine decodes.
#pragma once

#include <string>

namespace quol::helpc {

// Shown bytes in their compressed form; ExpandLine gives them back.
std::string CompressLine(const std::string& shown);

}  // namespace quol::helpc
