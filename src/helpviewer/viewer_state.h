// What the viewer is doing with the open document: the first line shown and
// the focused link, what it last drew of them, the key it handles, the depth
// of its history and the change of topic a key asks for.
#pragma once

#include <cstdint>
#include <optional>

#include "helpreader/help_document.h"

namespace quol {

// What handling a key asks of the viewer loop.
enum class TopicChange { None, GoBack, Load };

struct ViewerState {
    std::int16_t TopLine = 0;                  // the topic line in the window's first text row
    std::int16_t FocusLink = 0;                // from 1; 0 none
    std::optional<std::int16_t> DrawnTopLine;  // none drawn since the topic was loaded
    std::int16_t DrawnFocusLink = 0;
    bool ScrollBarShown = false;
    std::optional<int> ScrollThumbRow;  // none drawn on the bar yet
    // The next topic loaded starts at line 1 with its initial link.
    bool FreshEntry = false;
    // The colour codes of each line take LinkColor and TextColor by turns.
    bool RecolourLinks = false;
    std::int16_t HistoryDepth = 0;
    std::int16_t LastKey = 0;
    TopicChange Change = TopicChange::None;
};

// After a load: a fresh entry starts at line 1 with the topic's initial link,
// a return keeps the focus and the first line it brought. Either way the focus
// rests on a link the topic has, and nothing of the topic counts as drawn.
void StartLoadedTopic(const HelpDocument& document, ViewerState& view);

}  // namespace quol
