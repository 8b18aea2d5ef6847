// Errors found in a help source, each tied to its source line.
#pragma once

#include <string>
#include <vector>

namespace quol::helpc {

struct Diagnostic {
    int line = 0;
    std::string message;
    bool operator==(const Diagnostic&) const = default;
};

using Diagnostics = std::vector<Diagnostic>;

}  // namespace quol::helpc
