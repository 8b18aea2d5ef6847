// The rhyme lookup: a data file's index of search-letter groups, the search and
// the group page, again and again until the user declines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/shell.h"
#include "rhymes/group_parts.h"

namespace quol {

// Reads the data file of app.shell.VowelCode and RhymeType, then runs the
// search loop. Errors (a missing file raises 53) leave it for the error trap.
void BrowseRhymeFile(App& app);

// The search loop over lines already read, from the index page on, for the
// file app.lookupFile names.
void SearchUntilDeclined(App& app, const std::vector<std::string>& rhymeLines);

// The group the typed search letters (without the "-") ask for, found as the
// index's search finds it, and in found the index of the part they name; or a
// part without lines, which the group page shows as the file's "No group" notice.
// Lines are the file's as strings or as views of what the word finder keeps.
template <typename Line>
std::vector<GroupPart> TypedGroupParts(const std::vector<Line>& rhymeLines,
                                       const std::string& typed, std::size_t& found) {
    const LineSpan span = FindTypedGroupSpan(rhymeLines, typed);
    if (span.count == 0) {
        found = 0;
        return {GroupPart{1, "-" + SearchLetters(typed), {}}};
    }
    GroupParts group = PartsOfGroup(rhymeLines, span);
    found = group.found;
    return std::move(group.parts);
}

// A group's pages as a typed word shows them: the word's own set marked (rows
// of the group's word lines over all its parts), notices about the word on
// the frame's top edge, more of them and the A key's note on its bottom edge.
struct GroupView {
    const std::vector<GroupPart>& parts;
    std::size_t found = 0;  // the index in parts of the part searched for
    LineSpan marked;        // count 0: nothing marked
    std::string notice;
    std::string bottomNote;
    bool otherGroups = false;  // false: the A key has no meaning here
    bool nearRhymes = false;   // true: the near-rhyme key is offered
};

enum class GroupAnswer { AnotherSearch, OtherGroup, NearRhymes, End };

// The key that opens a typed word's near rhymes from its group page; not N,
// which answers the page's Y/N.
inline constexpr char kNearRhymesKey = 'R';

// Shows the group's pages, opened at the page of the marked set (else at the
// part searched for), until a key answers the question: Y another search, A
// (with other groups) the next group, R (where offered) the near rhymes, any
// other key the end.
GroupAnswer ShowGroupPages(App& app, const GroupView& view);

}  // namespace quol
