// The fixed pages: the two title pages, the exit page and the error pages.
#pragma once

#include <cstdint>
#include <string>

#include "app/shell.h"

namespace quol {

// Returns with colour 7 on 0 and a cleared screen.
void ShowTitlePages(App& app);
[[noreturn]] void ShowExitPage(App& app);
// The page of the error the trap holds, shown before the main loop resumes.
void ShowErrorPage(App& app);
// The help viewer could not show the file: its name and what went wrong, then a key.
void ShowHelpFileNotice(App& app, const std::string& fileName, std::int16_t status);

}  // namespace quol
