// The help viewer's navigation: key codes, the key table, the link focus,
// following links and the history of visited topics.
#pragma once

#include <cstdint>
#include <string>

#include "helpreader/help_document.h"
#include "helpviewer/viewer_state.h"
#include "runtime/console.h"
#include "runtime/control_codes.h"

namespace quol {

// Viewer key codes: ordinary keys by character code (letters upper-cased),
// extended keys as minus their scan code.
namespace viewer_key {
constexpr std::int16_t kNone = 0;
constexpr std::int16_t kTab = control::kTab;
constexpr std::int16_t kEnter = control::kCarriageReturn;
constexpr std::int16_t kEscape = control::kEscape;
constexpr std::int16_t kSpace = ' ';
constexpr std::int16_t kShiftTab = -scan::kShiftTab;
constexpr std::int16_t kLeft = -scan::kLeft;
constexpr std::int16_t kRight = -scan::kRight;
constexpr std::int16_t kUp = -scan::kUp;
constexpr std::int16_t kDown = -scan::kDown;
constexpr std::int16_t kPageUp = -scan::kPageUp;
constexpr std::int16_t kPageDown = -scan::kPageDown;
constexpr std::int16_t kHome = -scan::kHome;
}  // namespace viewer_key

// The code of a key in PollKey's form; 0 for no key.
std::int16_t ViewerKeyCode(const std::string& key);
// Waits for the next key: the viewer reads a key only once the screen is up to date.
std::int16_t ReadViewerKey(Console& console);

// Acts on LastKey. A change of topic is only requested (Change, TopicNumber):
// the loop loads it.
void HandleViewerKey(Console& console, const HelpDocument& document, const HelpTopic& topic,
                     ViewerState& view, const LinkArray& links);
// Moves the focus to the nearest link one line further (direction +1 or -1).
void MoveLinkFocus(const HelpTopic& topic, ViewerState& view, int direction,
                   const LinkArray& links);
// Repaints the links whose look changed and puts the cursor on the focused link.
// A focus moved out of the window falls back to the link focused before.
void ShowLinkFocus(Console& console, const HelpTopic& topic, ViewerState& view,
                   const LinkArray& links);
bool IsLinkVisible(const ViewerState& view, const LinkEntry& link);

}  // namespace quol
