// What the viewer is doing with the open document: the topic it shows, where
// its window stands and in which colours, the first line shown and the focused
// link, what it last drew of them, the key it handles, its history and the
// change of topic a key asks for.
#pragma once

#include <cstdint>
#include <optional>

#include "helpreader/help_document.h"
#include "helpviewer/history.h"

namespace quol {

// What handling a key asks of the viewer loop.
enum class TopicChange { None, GoBack, Load };

struct ViewerState {
    std::int16_t TopicNumber = 0;  // the topic shown, or the one a key asks for
    WindowBounds Window;           // the loaded topic's window, where the viewer placed it
    TopicColours Colours;          // the loaded topic's, or the caller's in their place
    std::int16_t TopLine = 0;      // the topic line in the window's first text row
    std::int16_t FocusLink = 0;    // from 1; 0 none
    std::optional<std::int16_t> DrawnTopLine;  // none drawn since the topic was loaded
    std::int16_t DrawnFocusLink = 0;
    bool ScrollBarShown = false;
    std::optional<int> ScrollThumbRow;  // none drawn on the bar yet
    // The next topic loaded starts at line 1 with its initial link.
    bool FreshEntry = false;
    // The colour codes of each line take the link and text colours by turns.
    bool RecolourLinks = false;
    History TopicHistory;
    std::int16_t LastKey = 0;
    TopicChange Change = TopicChange::None;
};

// After a load: the topic's window and colours as the file gives them; a
// fresh entry starts at line 1 with the topic's initial link, a return keeps
// the focus and the first line it brought. Either way the focus rests on a
// link the topic has, and nothing of the topic counts as drawn.
void StartLoadedTopic(const HelpTopic& topic, ViewerState& view);

}  // namespace quol
