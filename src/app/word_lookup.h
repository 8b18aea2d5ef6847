// A word typed at the vowel-sound prompt: the group page of the group that
// holds it, or a notice of where it is or that it is in no list.
#pragma once

#include <string>

#include "app/shell.h"

namespace quol {

// Looks the typed text up among the rhymes of the type app.shell.MenuKey chose,
// the vowel-sound prompt already cleared, and returns at the main menu's start;
// an empty line returns at once.
void LookUpTypedWord(App& app, const std::string& typed);

}  // namespace quol
