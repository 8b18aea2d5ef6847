// The help viewer's entry points: a help file shown in a window over the
// current screen until Esc, after which the screen is as it was.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/console.h"

namespace quol {

// Shows the help file in the colours its topics give, from topic `topic`.
// status is left alone after Esc and receives a failed open's or load's Status.
void SHLP(Console& console, const std::string& fileName, std::int16_t topic, std::int16_t& status);

// As SHLP, with caller colours: each one above 0 replaces the topic's own for
// every topic, and the colour codes of each line take linkColor and textColor by
// turns. With placeAtCursor non-zero each window is moved to the cursor, as far
// as it fits there.
void SHLPO(Console& console, const std::string& fileName, std::int16_t topic, std::int16_t& status,
           std::int16_t placeAtCursor, std::int16_t frameColor, std::int16_t textColor,
           std::int16_t linkColor, std::int16_t focusColor);

}  // namespace quol
