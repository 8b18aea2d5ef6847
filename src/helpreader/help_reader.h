// Opening a help file, loading its topics and fetching their lines. The reader
// never raises: every failure ends up in the document's Status.
#pragma once

#include <cstdint>
#include <string>

#include "helpreader/help_document.h"

namespace quol {

// Where the help header of an open file lies: after the trailer's signature
// at L - 188 the position it holds, else 0.
struct HelpHeaderLocation {
    bool appended = false;
    std::int32_t position = 0;
};
HelpHeaderLocation FindHelpHeader(std::int16_t handle);

// Opens the file read-only and validates its help header. Before the call the
// caller sets TopicNumber to the starting topic; afterwards it closes
// FileHandle with CloseHandle whatever Status says.
void OpenHelpFile(const std::string& name, HelpDocument& document);

// Loads topic TopicNumber (topic 1 when it lies outside the document) into the
// record and the two arrays, or sets Status. A topic whose header or links
// would put the window or a link off the screen is rejected like a bad Overlay
// byte, and leaves the arrays as they were.
void LoadTopic(HelpDocument& document, LineTable& lineTable, LinkArray& links);

// The shown text of line n of the loaded topic, colour codes included; empty
// for lines of length 0 and for every n outside 1 to LineCount.
std::string FetchLine(const HelpDocument& document, std::int16_t n, const LineTable& lineTable);

}  // namespace quol
