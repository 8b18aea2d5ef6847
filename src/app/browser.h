// The rhyme lookup: a data file's index of search-letter groups, the search and
// the group page, again and again until the user declines.
#pragma once

#include <string>

#include "app/shell.h"

namespace quol {

// Reads the data file of app.shell.VowelCode and MenuKey, then runs the
// search loop. Errors (a missing file raises 53) leave it for the error trap.
void BrowseRhymeFile(App& app);

// The same lookup, begun at the group page of the letters as if they had been
// typed, with the note (if any) on the page's free row.
void BrowseFoundGroup(App& app, const std::string& letters, const std::string& note);

}  // namespace quol
