// Opening a help file, loading its topics and fetching their lines. The reader
// never raises: every failure ends up in the Status it returns.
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

// Opens the file read-only, reads its help header and checks it, and that the
// first topic lies in the document; returns the Status. Afterwards the caller
// closes FileHandle with CloseHandle whatever the Status, unless it is kNoHandle.
std::int16_t OpenHelpFile(const std::string& name, std::int16_t firstTopic, HelpDocument& document);

// Loads topic `number` (topic 1 when it lies outside the document) into the
// topic and the two arrays, its line text in one read; returns the Status. A
// failed seek to the topic table changes nothing. A topic whose header or links
// would put the window or a link off the screen is rejected like a bad Overlay
// byte: its header stays unpacked, and the arrays, TextBase and Text stay as
// they were.
std::int16_t LoadTopic(const HelpDocument& document, std::int16_t number, HelpTopic& topic,
                       LineTable& lineTable, LinkArray& links);

// The shown text of line n of the loaded topic, colour codes included; empty
// for lines of length 0 and for every n outside 1 to LineCount. It comes from
// the text the load read; a line that did not arrive whole is read from the
// file again, its text that cannot be read coming back as blanks, with the I/O
// error state (IoErrorFlag) set.
std::string FetchLine(const HelpDocument& document, const HelpTopic& topic, std::int16_t n,
                      const LineTable& lineTable);

}  // namespace quol
