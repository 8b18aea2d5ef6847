// A help file in readable form: container, headers, topics, links and lines,
// as the reader sees them.
#pragma once

#include <ostream>
#include <string>

namespace quol::helpc {

// Colour codes of a shown line written as <XX> (a lone 0 at the end as <>), a
// '<' of the text as <<, every other byte as its code page 437 glyph in UTF-8.
std::string VisibleLine(const std::string& shown);

// Writes the dump; returns false when the file did not open as a help file or
// a topic failed to load.
bool DumpHelpFile(const std::string& name, std::ostream& out);

}  // namespace quol::helpc
