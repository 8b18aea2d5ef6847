// Turns a help source into the help file's records, checking every limit of
// the file format on the way.
#pragma once

#include <string>

#include "helpc/compiled_help.h"
#include "helpc/diagnostics.h"
#include "helpc/help_source.h"

namespace quol::helpc {

// The document is complete only when errors stays empty.
CompiledDocument CompileHelp(const SourceDocument& source, Diagnostics& errors);
CompiledDocument CompileHelpSource(const std::string& source, Diagnostics& errors);

}  // namespace quol::helpc
