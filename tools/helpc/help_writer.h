// Lays a compiled help document out in the bytes of a help file.
#pragma once

#include <string>

#include "helpc/compiled_help.h"

namespace quol::helpc {

// A plain help file: the help data from byte 0.
std::string PlainHelpFile(const CompiledDocument& document);
// The prefix, the help data after it (positions counted from the prefix's
// first byte) and the trailer that finds them.
std::string AppendedHelpFile(const std::string& prefix, const CompiledDocument& document);

}  // namespace quol::helpc
