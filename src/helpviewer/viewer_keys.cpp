#include "helpviewer/viewer_keys.h"

#include <cstdlib>

#include "helpviewer/topic_window.h"

namespace quol {
namespace {

constexpr int kFlashFrames = 4;
// A line weighs as much as 256 columns when the focus looks for the nearest link.
constexpr std::int32_t kLineWeight = 256;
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

void FocusNextLink(const HelpDocument& document, ViewerState& view) {
    if (view.FocusLink < document.LinkCount) ++view.FocusLink;
}

// Down and Up: the focus moves to a link in view if it can, else the text scrolls a line.
void MoveFocusOrScroll(const HelpDocument& document, ViewerState& view, const LinkArray& links,
                       int direction) {
    const std::int16_t before = view.FocusLink;
    MoveLinkFocus(document, view, direction, links);
    if (view.FocusLink != before && IsLinkVisible(document, view, links[view.FocusLink])) return;
    const bool canScroll = direction > 0
                               ? view.TopLine + document.WindowHeight <= document.LineCount
                               : view.TopLine > 1;
    if (canScroll) view.TopLine = static_cast<std::int16_t>(view.TopLine + direction);
}

// TopLine may drop below 1 here; DrawTopicLines clamps it.
void PageUp(const HelpDocument& document, ViewerState& view, const LinkArray& links) {
    view.TopLine = static_cast<std::int16_t>(view.TopLine - document.WindowHeight);
    if (document.LinkCount == 0) return;
    if (view.FocusLink == 0) view.FocusLink = document.LinkCount;
    while (view.FocusLink != 1 && !IsLinkVisible(document, view, links[view.FocusLink])) {
        --view.FocusLink;
    }
}

void PageDown(const HelpDocument& document, ViewerState& view, const LinkArray& links) {
    view.TopLine = static_cast<std::int16_t>(view.TopLine + document.WindowHeight);
    while (view.FocusLink < document.LinkCount &&
           !IsLinkVisible(document, view, links[view.FocusLink])) {
        ++view.FocusLink;
    }
}

void PageUpOrGoBack(const HelpDocument& document, ViewerState& view, const LinkArray& links) {
    if (view.TopLine > 1) {
        PageUp(document, view, links);
    } else if (view.HistoryDepth != 0) {
        view.Change = TopicChange::GoBack;
    }
}

void PageDownOrContinue(HelpDocument& document, ViewerState& view, const LinkArray& links) {
    if (view.TopLine + document.WindowHeight <= document.LineCount) {
        PageDown(document, view, links);
    } else if (document.ContinuesToNext != 0) {
        document.TopicNumber = TopicAfter(document.TopicNumber);
    }
}

// Home: back to the oldest history entry, leaving the history empty.
void GoHome(ViewerState& view) {
    view.Change = TopicChange::GoBack;
    view.HistoryDepth = 1;
}

// Shows the link in the link and focus colours by turns, each for one tick.
void FlashLink(Console& console, const HelpDocument& document, const ViewerState& view,
               const LinkEntry& link) {
    int attribute = 0;
    for (int frame = 0; frame < kFlashFrames; ++frame) {
        attribute = attribute == document.LinkColor ? document.FocusColor : document.LinkColor;
        PaintLink(console.screen(), document, view, link, attribute);
        console.WaitTicks(1);
    }
}

void GoToTarget(HelpDocument& document, ViewerState& view, std::int16_t target) {
    if (target > 0) {
        document.TopicNumber = target;
    } else if (target == kTargetBack) {
        if (view.HistoryDepth != 0) view.Change = TopicChange::GoBack;
    } else if (target == kTargetNextTopic) {
        document.TopicNumber = TopicAfter(document.TopicNumber);
    }
}

void FollowFocusedLink(Console& console, HelpDocument& document, ViewerState& view,
                       const LinkArray& links) {
    if (document.LinkCount == 0 || view.FocusLink == 0) return;
    const LinkEntry& link = links[view.FocusLink];
    const std::int16_t target =
        ReadLinkTarget(document.FileHandle, document.Header.LinkTargetTablePos, link.LinkTarget);
    FlashLink(console, document, view, link);
    GoToTarget(document, view, target);
}

void BringFocusIntoView(const HelpDocument& document, ViewerState& view, const LinkArray& links) {
    if (view.FocusLink == 0) return;
    const std::int16_t line = links[view.FocusLink].LinkLine;
    if (line < view.TopLine) {
        view.TopLine = line;
    } else if (line > view.TopLine + document.WindowHeight - 1) {
        view.TopLine = static_cast<std::int16_t>(line - document.WindowHeight + 1);
    }
}

// The links after the focused one, in cyclic order, never the focused one itself.
void FocusByHotKey(const HelpDocument& document, ViewerState& view, const LinkArray& links,
                   std::int16_t key) {
    const int count = document.LinkCount;
    if (count == 0) return;
    for (int step = 1; step <= count; ++step) {
        const int link = (view.FocusLink + step - 1) % count + 1;
        if (link == view.FocusLink) break;
        if (links[link].LinkKey == key) {
            view.FocusLink = static_cast<std::int16_t>(link);
            break;
        }
    }
    BringFocusIntoView(document, view, links);
}

void ActOnKey(Console& console, HelpDocument& document, ViewerState& view, const LinkArray& links) {
    using namespace viewer_key;
    const std::int16_t key = view.LastKey;
    switch (key) {
        case kShiftTab: case kLeft: FocusPreviousLink(view); return;
        case kRight: case kSpace: case kTab: FocusNextLink(document, view); return;
        case kEnter: FollowFocusedLink(console, document, view, links); return;
        case kDown: MoveFocusOrScroll(document, view, links, +1); return;
        case kUp: MoveFocusOrScroll(document, view, links, -1); return;
        case kPageUp: PageUpOrGoBack(document, view, links); return;
        case kPageDown: PageDownOrContinue(document, view, links); return;
        case kHome: GoHome(view); return;
        default: break;
    }
    if (key >= kLowestLinkKey && key <= kHighestLinkKey) FocusByHotKey(document, view, links, key);
}

// Records the topic left, or takes the entry gone back to, after a change of
// topic, and asks the loop to load the topic then wanted.
void RecordTopicChange(HelpDocument& document, ViewerState& view, std::int16_t leftTopic,
                       History& history) {
    if (view.Change == TopicChange::GoBack) {
        const HistoryEntry entry = PopHistory(history, view.HistoryDepth);
        document.TopicNumber = entry.TopicNumber;
        view.FocusLink = entry.FocusLink;
        view.TopLine = entry.TopLine;
    } else if (document.TopicNumber != leftTopic) {
        if (document.HistoryMode != 0) {
            const std::int16_t recorded = document.HistoryMode == kRecordAsPrevious
                                              ? static_cast<std::int16_t>(leftTopic - 1)
                                              : leftTopic;
            PushHistory(history, view.HistoryDepth, {recorded, view.FocusLink, view.TopLine});
        }
        view.FreshEntry = true;
    } else {
        return;
    }
    view.Change = TopicChange::Load;
}

// The cursor stands on the focused link's first character.
void PutCursorOnLink(Console& console, const HelpDocument& document, const ViewerState& view,
                     const LinkEntry& link) {
    console.MoveCursor(ScreenRowOfLine(document, view, link.LinkLine),
                       document.WindowLeft + link.LinkColumn + 1, 1);
}

void RepaintChangedFocus(Console& console, const HelpDocument& document, ViewerState& view,
                         const LinkArray& links) {
    bool focusVisible = IsLinkVisible(document, view, links[view.FocusLink]);
    const bool drawnVisible = IsLinkVisible(document, view, links[view.DrawnFocusLink]);
    if (!focusVisible) {
        view.FocusLink = view.DrawnFocusLink;
        focusVisible = drawnVisible;
    }
    if (view.FocusLink == view.DrawnFocusLink && view.TopLine == view.DrawnTopLine) {
        return;
    }
    Screen& screen = console.screen();
    if (drawnVisible) PaintLink(screen, document, view, links[view.DrawnFocusLink], document.LinkColor);
    if (focusVisible) {
        PaintLink(screen, document, view, links[view.FocusLink], document.FocusColor);
        PutCursorOnLink(console, document, view, links[view.FocusLink]);
    } else {
        HideCursor(console);
    }
}

}  // namespace

std::int16_t ViewerKeyCode(const std::string& key) {
    if (key.empty()) return viewer_key::kNone;
    int code = static_cast<unsigned char>(key.back());
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    return static_cast<std::int16_t>(key.size() == 2 ? -code : code);
}

std::int16_t ReadViewerKey(Console& console) { return ViewerKeyCode(console.WaitKey()); }

void HandleViewerKey(Console& console, HelpDocument& document, ViewerState& view, const LinkArray& links,
                     History& history) {
    const std::int16_t shownTopic = document.TopicNumber;
    view.Change = TopicChange::None;
    ActOnKey(console, document, view, links);
    RecordTopicChange(document, view, shownTopic, history);
}

void MoveLinkFocus(const HelpDocument& document, ViewerState& view, int direction,
                   const LinkArray& links) {
    if (document.LinkCount == 0) {
        view.DrawnFocusLink = view.FocusLink;
        return;
    }
    const std::int32_t aim = LinkPosition(links[view.FocusLink]) + direction * kLineWeight;
    const int endLink = direction > 0 ? document.LinkCount : 1;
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
    if (distance > best) view.FocusLink = static_cast<std::int16_t>(candidate);
}

void ShowLinkFocus(Console& console, const HelpDocument& document, ViewerState& view,
                   const LinkArray& links) {
    if (document.LinkCount == 0) {
        HideCursor(console);
    } else {
        RepaintChangedFocus(console, document, view, links);
    }
    view.DrawnFocusLink = view.FocusLink;
    view.DrawnTopLine = view.TopLine;
}

bool IsLinkVisible(const HelpDocument& document, const ViewerState& view, const LinkEntry& link) {
    return link.LinkLine >= view.TopLine &&
           link.LinkLine <= view.TopLine + document.WindowHeight - 1;
}

}  // namespace quol
