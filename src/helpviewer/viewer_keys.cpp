/*
 * Turns a key press into changes of the viewer's state: the focused link, the first line shown and
 * the topic wanted. HandleViewerKey clears Change, lets ActOnKey run the handler for LastKey, then
 * has RecordTopicChange compare topic numbers, keep the history and ask the loop for a load.
 * Painting is left to ShowLinkFocus, which compares the state with its Drawn fields and then
 * updates them; only the flash of a followed link is painted while the key is handled. Links count
 * from 1, but links[0] is read too while no link has the focus, so the array needs an entry there.
 */
#include "helpviewer/viewer_keys.h"

#include <cstdlib>

#include "helpviewer/topic_window.h"

namespace quol {
namespace {

constexpr int kFlashFrames = 4;
// A line weighs as much as 256 columns when the focus looks for the nearest link.
constexpr std::int32_t kLineWeight = 256;
// Start value for the nearest distance, 65535 lines and 255 columns, so that the first link tried
// becomes the nearest so far.
constexpr std::int32_t kFarthest = 0x00FFFFFF;
// HistoryMode of the later pages of a continued topic: leaving one is recorded
// as the topic before it.
constexpr std::int16_t kRecordAsPrevious = 2;

std::int32_t LinkPosition(const LinkEntry& link) {
    return std::int32_t{link.LinkLine} * kLineWeight + link.LinkColumn;
}

std::int16_t TopicAfter(std::int16_t topic) { return static_cast<std::int16_t>(topic + 1); }

void FocusPreviousLink(ViewerState& view) {
    if (view.FocusLink > 1) --view.FocusLink;
}

void FocusNextLink(const HelpTopic& topic, ViewerState& view) {
    if (view.FocusLink < topic.LinkCount()) ++view.FocusLink;
}

// Down and Up: the focus moves to a link in view if it can, else the text scrolls a line.
void MoveFocusOrScroll(const HelpTopic& topic, ViewerState& view, const LinkArray& links,
                       int direction) {
    const std::int16_t before = view.FocusLink;
    MoveLinkFocus(topic, view, direction, links);
    // A focus moved out of view does not stop the scroll: the new line may bring the link in, and
    // if not, ShowLinkFocus puts the focus back.
    if (view.FocusLink != before && IsLinkVisible(view, links[view.FocusLink])) return;
    const bool canScroll =
        direction > 0 ? view.TopLine + view.Window.height <= topic.LineCount() : view.TopLine > 1;
    if (canScroll) view.TopLine = static_cast<std::int16_t>(view.TopLine + direction);
}

// TopLine may drop below 1 here; DrawTopicLines clamps it.
void PageUp(const HelpTopic& topic, ViewerState& view, const LinkArray& links) {
    view.TopLine = static_cast<std::int16_t>(view.TopLine - view.Window.height);
    if (topic.LinkCount() == 0) return;
    // Without a focus the search starts at the last link and walks back.
    if (view.FocusLink == 0) view.FocusLink = topic.LinkCount();
    // Stops at link 1 even if that is out of view, so the index never reaches 0. Visibility is
    // judged by the TopLine not yet clamped.
    while (view.FocusLink != 1 && !IsLinkVisible(view, links[view.FocusLink])) {
        --view.FocusLink;
    }
}

void PageDown(const HelpTopic& topic, ViewerState& view, const LinkArray& links) {
    view.TopLine = static_cast<std::int16_t>(view.TopLine + view.Window.height);
    // Ends on the last link even if that is out of view; ShowLinkFocus then falls back to the link
    // drawn before.
    while (view.FocusLink < topic.LinkCount() && !IsLinkVisible(view, links[view.FocusLink])) {
        ++view.FocusLink;
    }
}

void PageUpOrGoBack(const HelpTopic& topic, ViewerState& view, const LinkArray& links) {
    if (view.TopLine > 1) {
        PageUp(topic, view, links);
    } else if (view.TopicHistory.Depth() != 0) {
        view.Change = TopicChange::GoBack;
    }
}

void PageDownOrContinue(const HelpTopic& topic, ViewerState& view, const LinkArray& links) {
    if (view.TopLine + view.Window.height <= topic.LineCount()) {
        PageDown(topic, view, links);
    } else if (topic.ContinuesToNext() != 0) {
        // Raising the number is the whole request: RecordTopicChange sees that it differs from the
        // topic shown.
        view.TopicNumber = TopicAfter(view.TopicNumber);
    }
}

// Home: back to the oldest history entry, leaving the history empty.
void GoHome(ViewerState& view) {
    view.Change = TopicChange::GoBack;
    view.TopicHistory.KeepOnlyTheOldest();
}

// Shows the link in the link and focus colours by turns, each for one tick.
void FlashLink(Console& console, const ViewerState& view, const LinkEntry& link) {
    // Starting from 0, a link colour other than 0 gives link, focus, link, focus, so the link is
    // left in the focus colour.
    int attribute = 0;
    for (int frame = 0; frame < kFlashFrames; ++frame) {
        attribute = attribute == view.Colours.link ? view.Colours.focus : view.Colours.link;
        PaintLink(console.Display(), view, link, attribute);
        console.WaitTicks(1);
    }
}

void GoToTarget(ViewerState& view, std::int16_t target) {
    // A positive target is a topic number. A target equal to the topic shown, or a value matching
    // no case, changes nothing.
    if (target > 0) {
        view.TopicNumber = target;
    } else if (target == kTargetBack) {
        if (view.TopicHistory.Depth() != 0) view.Change = TopicChange::GoBack;
    } else if (target == kTargetNextTopic) {
        view.TopicNumber = TopicAfter(view.TopicNumber);
    }
}

void FollowFocusedLink(Console& console, const HelpDocument& document, const HelpTopic& topic,
                       ViewerState& view, const LinkArray& links) {
    if (topic.LinkCount() == 0 || view.FocusLink == 0) return;
    const LinkEntry& link = links[view.FocusLink];
    const std::int16_t target =
        ReadLinkTarget(document.FileHandle, document.Header.LinkTargetTablePos, link.LinkTarget);
    FlashLink(console, view, link);
    GoToTarget(view, target);
}

void BringFocusIntoView(ViewerState& view, const LinkArray& links) {
    if (view.FocusLink == 0) return;
    const std::int16_t line = links[view.FocusLink].LinkLine;
    if (line < view.TopLine) {
        view.TopLine = line;
    } else if (line > view.TopLine + view.Window.height - 1) {
        view.TopLine = static_cast<std::int16_t>(line - view.Window.height + 1);
    }
}

// The links after the focused one, in cyclic order, never the focused one itself.
void FocusByHotKey(const HelpTopic& topic, ViewerState& view, const LinkArray& links,
                   std::int16_t key) {
    const int count = topic.LinkCount();
    if (count == 0) return;
    for (int step = 1; step <= count; ++step) {
        // With 5 links and focus 4 the order is 5, 1, 2, 3, then 4, which ends the search. With
        // focus 0 it is 1 to 5, so no link is skipped.
        const int link = (view.FocusLink + step - 1) % count + 1;
        if (link == view.FocusLink) break;
        if (links[link].LinkKey == key) {
            view.FocusLink = static_cast<std::int16_t>(link);
            break;
        }
    }
    // Also runs when no link has the key: the text then returns to the link already focused.
    BringFocusIntoView(view, links);
}

void ActOnKey(Console& console, const HelpDocument& document, const HelpTopic& topic,
              ViewerState& view, const LinkArray& links) {
    using namespace viewer_key;
    const std::int16_t key = view.LastKey;
    switch (key) {
        case kShiftTab:
        case kLeft: FocusPreviousLink(view); return;
        case kRight:
        case kSpace:
        case kTab: FocusNextLink(topic, view); return;
        case kEnter: FollowFocusedLink(console, document, topic, view, links); return;
        case kDown: MoveFocusOrScroll(topic, view, links, +1); return;
        case kUp: MoveFocusOrScroll(topic, view, links, -1); return;
        case kPageUp: PageUpOrGoBack(topic, view, links); return;
        case kPageDown: PageDownOrContinue(topic, view, links); return;
        case kHome: GoHome(view); return;
        default: break;
    }
    // The navigation keys returned above, so a link key with the same code as one of them is never
    // matched here.
    if (key >= kLowestLinkKey && key <= kHighestLinkKey) FocusByHotKey(topic, view, links, key);
}

// Records the topic left, or takes the entry gone back to, after a change of
// topic, and asks the loop to load the topic then wanted.
void RecordTopicChange(const HelpTopic& topic, ViewerState& view, std::int16_t leftTopic) {
    // Going back is tested first because the popped entry replaces TopicNumber. FreshEntry stays
    // unset, so StartLoadedTopic keeps the focus and first line restored here.
    if (view.Change == TopicChange::GoBack) {
        const HistoryEntry entry = view.TopicHistory.Pop();
        view.TopicNumber = entry.TopicNumber;
        view.FocusLink = entry.FocusLink;
        view.TopLine = entry.TopLine;
    } else if (view.TopicNumber != leftTopic) {
        if (topic.HistoryMode() != 0) {
            // Leaving topic 12 in this mode records 11, with the focus and first line of 12.
            const std::int16_t recorded = topic.HistoryMode() == kRecordAsPrevious
                                              ? static_cast<std::int16_t>(leftTopic - 1)
                                              : leftTopic;
            view.TopicHistory.Push({recorded, view.FocusLink, view.TopLine});
        }
        view.FreshEntry = true;
    } else {
        return;
    }
    view.Change = TopicChange::Load;
}

// The cursor stands on the focused link's first character.
void PutCursorOnLink(Console& console, const ViewerState& view, const LinkEntry& link) {
    console.MoveCursor(ScreenRowOfLine(view, link.LinkLine), view.Window.left + link.LinkColumn + 1,
                       1);
}

void RepaintChangedFocus(Console& console, ViewerState& view, const LinkArray& links) {
    // Both links are tested against the current TopLine, so after a scroll the link drawn before
    // may itself be out of view.
    bool focusVisible = IsLinkVisible(view, links[view.FocusLink]);
    const bool drawnVisible = IsLinkVisible(view, links[view.DrawnFocusLink]);
    if (!focusVisible) {
        view.FocusLink = view.DrawnFocusLink;
        focusVisible = drawnVisible;
    }
    // After a load DrawnTopLine is empty and equals no TopLine, so the first call does not return
    // here.
    if (view.FocusLink == view.DrawnFocusLink && view.TopLine == view.DrawnTopLine) {
        return;
    }
    Screen& screen = console.Display();
    // The old link must be painted first: after a scroll both may be the same link, and the focus
    // colour has to win.
    if (drawnVisible) PaintLink(screen, view, links[view.DrawnFocusLink], view.Colours.link);
    if (focusVisible) {
        PaintLink(screen, view, links[view.FocusLink], view.Colours.focus);
        PutCursorOnLink(console, view, links[view.FocusLink]);
    } else {
        HideCursor(console);
    }
}

}  // namespace

// A two-byte key is an extended one and gives its last byte negated: a second byte of 72 becomes
// -72, while "q" becomes 81. Reading the byte as unsigned keeps character codes above 127 from
// turning negative.
std::int16_t ViewerKeyCode(const std::string& key) {
    if (key.empty()) return viewer_key::kNone;
    int code = static_cast<unsigned char>(key.back());
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    return static_cast<std::int16_t>(key.size() == 2 ? -code : code);
}

std::int16_t ReadViewerKey(Console& console) { return ViewerKeyCode(console.WaitKey()); }

void HandleViewerKey(Console& console, const HelpDocument& document, const HelpTopic& topic,
                     ViewerState& view, const LinkArray& links) {
    // Taken before ActOnKey, whose handlers may overwrite TopicNumber.
    const std::int16_t shownTopic = view.TopicNumber;
    view.Change = TopicChange::None;
    ActOnKey(console, document, topic, view, links);
    RecordTopicChange(topic, view, shownTopic);
}

void MoveLinkFocus(const HelpTopic& topic, ViewerState& view, int direction,
                   const LinkArray& links) {
    if (topic.LinkCount() == 0) {
        view.DrawnFocusLink = view.FocusLink;
        return;
    }
    const std::int32_t aim = LinkPosition(links[view.FocusLink]) + direction * kLineWeight;
    const int endLink = direction > 0 ? topic.LinkCount() : 1;
    // Up without a focus settles on link 1, which is also the end link, so the next line returns.
    if (direction < 0 && view.FocusLink == 0) view.FocusLink = 1;
    if (direction > 0 ? view.FocusLink >= endLink : view.FocusLink == endLink) return;
    std::int32_t best = kFarthest;
    std::int32_t distance = 0;
    int candidate = view.FocusLink;
    do {
        view.FocusLink = static_cast<std::int16_t>(view.FocusLink + direction);
        distance = std::abs(LinkPosition(links[view.FocusLink]) - aim);
        if (distance < best) {
            best = distance;
            candidate = view.FocusLink;
        }
    } while (distance <= best && view.FocusLink != endLink);
    // When the walk reached the end link without getting farther, the focus is already right.
    if (distance > best) view.FocusLink = static_cast<std::int16_t>(candidate);
}

void ShowLinkFocus(Console& console, const HelpTopic& topic, ViewerState& view,
                   const LinkArray& links) {
    if (topic.LinkCount() == 0) {
        HideCursor(console);
    } else {
        RepaintChangedFocus(console, view, links);
    }
    // Set last, because the repaint compares against the old values.
    view.DrawnFocusLink = view.FocusLink;
    view.DrawnTopLine = view.TopLine;
}

bool IsLinkVisible(const ViewerState& view, const LinkEntry& link) {
    return link.LinkLine >= view.TopLine && link.LinkLine <= view.TopLine + view.Window.height - 1;
}

}  // namespace quol
