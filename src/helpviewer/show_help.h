// The help viewer: a help file shown in a window over the current screen until
// Esc, after which the screen is as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "helpreader/help_document.h"
#include "runtime/console.h"

namespace quol {

// Colours that replace each topic's own; 0 keeps the topic's.
using CallerColours = TopicColours;

struct HelpOptions {
    std::int16_t firstTopic = 1;
    // Without them the topics show in their own colours. With them the colour
    // codes of each line also take the link and text colours by turns, as for
    // a monochrome screen.
    std::optional<CallerColours> colours;
    // Each window moves to the cursor, as far as it fits there.
    bool placeAtCursor = false;
};

// Shows the help file; returns kStatusOk after Esc, else the Status of the
// open or the load that failed.
std::int16_t ShowHelp(Console& console, const std::string& fileName,
                      const HelpOptions& options = {});

}  // namespace quol
