// A typed word's near rhymes, shown as a page in the group page's frame: a
// row for each cost band, best first, for each of the word's pronunciations.
#pragma once

#include <string>
#include <vector>

#include "app/browser.h"
#include "app/shell.h"
#include "rhymes/group_parts.h"
#include "sounds/sounds_file.h"

namespace quol {

// The run's sounds file, opened at the first call; its Error() says why it
// cannot be used.
const sounds::SoundsFile& SoundsOfWords(App& app);

// The page under its heading "Near rhymes of orange": a row for each cost
// band, "cost 2: a, b", a band too wide for a row going on in rows that begin
// with a blank, as the lists write a continued set; with several
// pronunciations, a label row before each one's bands.
struct NearRhymePage {
    std::vector<GroupPart> parts;  // one part: "Near rhymes of orange", then the rows
    std::string fault;             // why there is no page, in one line; empty when there is
};

NearRhymePage NearRhymesOf(App& app, const std::string& word);

// Shows the page, paged as a group's pages are, until a key answers its
// question: Y another search, any other key the end.
GroupAnswer ShowNearRhymePage(App& app, const NearRhymePage& page);

}  // namespace quol
