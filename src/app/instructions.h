// The instructions page and the doorway to the help document.
#pragma once

#include "app/shell.h"

namespace quol {

// The help document, looked up in the current directory.
inline constexpr const char* kHelpFileName = "QuolInst.EXE";

void ShowInstructions(App& app);

}  // namespace quol
