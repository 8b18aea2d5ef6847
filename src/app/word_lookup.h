// A word typed at the vowel-sound prompt: the group pages of the groups that
// hold it and of those their headers point to, or a notice that it is in no list.
#pragma once

#include <optional>
#include <string>

#include "app/shell.h"

namespace quol {

// The run's word finder: the word lists, read at the first call.
const WordFinder& WordLists(App& app);

// Looks the typed text up among the rhymes of the type app.shell.RhymeType chose,
// the vowel-sound prompt already cleared. Returns the text to edit again at the
// prompt when the user asks for that; otherwise the lookup ends at the main
// menu's start (at once for a line without letters).
std::optional<std::string> LookUpTypedWord(App& app, const std::string& typed);

}  // namespace quol
