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

std::int16_t Next(std::int16_t value) { return static_cast<std::int16_t>(value + 1); }

void FocusPreviousLink(HelpDocument& document) {
    if (document.FocusLink > 1) --document.FocusLink;
}

void FocusNextLink(HelpDocument& document) {
    if (document.FocusLink < document.LinkCount) ++document.FocusLink;
}

// Down and Up: the focus moves to a link in view if it can, else the text scrolls a line.
void MoveFocusOrScroll(HelpDocument& document, const LinkArray& links, int direction) {
    const std::int16_t before = document.FocusLink;
    MoveLinkFocus(document, direction, links);
    if (document.FocusLink != before && IsLinkVisible(document, links[document.FocusLink])) return;
    const bool canScroll = direction > 0
                               ? document.TopLine + document.WindowHeight <= document.LineCount
                               : document.TopLine > 1;
    if (canScroll) document.TopLine = static_cast<std::int16_t>(document.TopLine + direction);
}

// TopLine may drop below 1 here; DrawTopicLines clamps it.
void PageUp(HelpDocument& document, const LinkArray& links) {
    document.TopLine = static_cast<std::int16_t>(document.TopLine - document.WindowHeight);
    if (document.LinkCount == 0) return;
    if (document.FocusLink == 0) document.FocusLink = document.LinkCount;
    while (document.FocusLink != 1 && !IsLinkVisible(document, links[document.FocusLink])) {
        --document.FocusLink;
    }
}

void PageDown(HelpDocument& document, const LinkArray& links) {
    document.TopLine = static_cast<std::int16_t>(document.TopLine + document.WindowHeight);
    while (document.FocusLink < document.LinkCount &&
           !IsLinkVisible(document, links[document.FocusLink])) {
        ++document.FocusLink;
    }
}

void PageUpOrGoBack(HelpDocument& document, const LinkArray& links) {
    if (document.TopLine > 1) {
        PageUp(document, links);
    } else if (document.HistoryDepth != 0) {
        document.PriorTopic = kGoBack;
    }
}

void PageDownOrContinue(HelpDocument& document, const LinkArray& links) {
    if (document.TopLine + document.WindowHeight <= document.LineCount) {
        PageDown(document, links);
    } else if (document.ContinuesToNext != 0) {
        document.TopicNumber = Next(document.TopicNumber);
    }
}

// Home: back to the oldest history entry, leaving the history empty.
void GoHome(HelpDocument& document) {
    document.PriorTopic = kGoBack;
    document.HistoryDepth = 1;
}

// Shows the link in the link and focus colours by turns, each for one tick.
void FlashLink(Console& console, const HelpDocument& document, const LinkEntry& link) {
    int attribute = 0;
    for (int frame = 0; frame < kFlashFrames; ++frame) {
        attribute = attribute == document.LinkColor ? document.FocusColor : document.LinkColor;
        PaintLink(console.screen(), document, link, attribute);
        console.WaitTicks(1);
    }
}

void GoToTarget(HelpDocument& document, std::int16_t target) {
    if (target > 0) {
        document.TopicNumber = target;
    } else if (target == kTargetBack) {
        if (document.HistoryDepth != 0) document.PriorTopic = kGoBack;
    } else if (target == kTargetNextTopic) {
        document.TopicNumber = Next(document.TopicNumber);
    }
}

void FollowFocusedLink(Console& console, HelpDocument& document, const LinkArray& links) {
    if (document.LinkCount == 0 || document.FocusLink == 0) return;
    const LinkEntry& link = links[document.FocusLink];
    const std::int16_t target =
        ReadLinkTarget(document.FileHandle, document.Header.LinkTargetTablePos, link.LinkTarget);
    FlashLink(console, document, link);
    GoToTarget(document, target);
}

void BringFocusIntoView(HelpDocument& document, const LinkArray& links) {
    if (document.FocusLink == 0) return;
    const std::int16_t line = links[document.FocusLink].LinkLine;
    if (line < document.TopLine) {
        document.TopLine = line;
    } else if (line > document.TopLine + document.WindowHeight - 1) {
        document.TopLine = static_cast<std::int16_t>(line - document.WindowHeight + 1);
    }
}

// The links after the focused one, in cyclic order, never the focused one itself.
void FocusByHotKey(HelpDocument& document, const LinkArray& links, std::int16_t key) {
    const int count = document.LinkCount;
    if (count == 0) return;
    for (int step = 1; step <= count; ++step) {
        const int link = (document.FocusLink + step - 1) % count + 1;
        if (link == document.FocusLink) break;
        if (links[link].LinkKey == key) {
            document.FocusLink = static_cast<std::int16_t>(link);
            break;
        }
    }
    BringFocusIntoView(document, links);
}

void ActOnKey(Console& console, HelpDocument& document, const LinkArray& links) {
    using namespace viewer_key;
    const std::int16_t key = document.LastKey;
    switch (key) {
        case kShiftTab: case kLeft: FocusPreviousLink(document); return;
        case kRight: case kSpace: case kTab: FocusNextLink(document); return;
        case kEnter: FollowFocusedLink(console, document, links); return;
        case kDown: MoveFocusOrScroll(document, links, +1); return;
        case kUp: MoveFocusOrScroll(document, links, -1); return;
        case kPageUp: PageUpOrGoBack(document, links); return;
        case kPageDown: PageDownOrContinue(document, links); return;
        case kHome: GoHome(document); return;
        default: break;
    }
    if (key >= kFirstHotKey && key <= kLastHotKey) FocusByHotKey(document, links, key);
}

// Records the topic left, or takes the entry gone back to, after a change of topic.
void RecordTopicChange(HelpDocument& document, History& history) {
    if (document.PriorTopic == document.TopicNumber) return;
    if (document.PriorTopic == kGoBack) {
        const HistoryEntry entry = PopHistory(history, document.HistoryDepth);
        document.TopicNumber = entry.TopicNumber;
        document.FocusLink = entry.FocusLink;
        document.TopLine = entry.TopLine;
    } else {
        if (document.HistoryMode != 0) {
            const std::int16_t recorded = document.HistoryMode == kRecordAsPrevious
                                              ? static_cast<std::int16_t>(document.PriorTopic - 1)
                                              : document.PriorTopic;
            PushHistory(history, document.HistoryDepth,
                        {recorded, document.FocusLink, document.TopLine});
        }
        document.FreshEntry = -1;
    }
    document.PriorTopic = kTopicChanged;
}

// The cursor stands on the focused link's first character.
void PutCursorOnLink(Console& console, const HelpDocument& document, const LinkEntry& link) {
    console.MoveCursor(ScreenRowOfLine(document, link.LinkLine),
                       document.WindowLeft + link.LinkColumn + 1, 1);
}

void RepaintChangedFocus(Console& console, HelpDocument& document, const LinkArray& links) {
    bool focusVisible = IsLinkVisible(document, links[document.FocusLink]);
    const bool drawnVisible = IsLinkVisible(document, links[document.DrawnFocusLink]);
    if (!focusVisible) {
        document.FocusLink = document.DrawnFocusLink;
        focusVisible = drawnVisible;
    }
    if (document.FocusLink == document.DrawnFocusLink && document.TopLine == document.DrawnTopLine) {
        return;
    }
    Screen& screen = console.screen();
    if (drawnVisible) PaintLink(screen, document, links[document.DrawnFocusLink], document.LinkColor);
    if (focusVisible) {
        PaintLink(screen, document, links[document.FocusLink], document.FocusColor);
        PutCursorOnLink(console, document, links[document.FocusLink]);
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

void HandleViewerKey(Console& console, HelpDocument& document, const LinkArray& links,
                     History& history) {
    document.PriorTopic = document.TopicNumber;
    ActOnKey(console, document, links);
    RecordTopicChange(document, history);
}

void MoveLinkFocus(HelpDocument& document, int direction, const LinkArray& links) {
    if (document.LinkCount == 0) {
        document.DrawnFocusLink = document.FocusLink;
        return;
    }
    const std::int32_t aim = LinkPosition(links[document.FocusLink]) + direction * kLineWeight;
    const int endLink = direction > 0 ? document.LinkCount : 1;
    if (direction < 0 && document.FocusLink == 0) document.FocusLink = 1;
    if (direction > 0 ? document.FocusLink >= endLink : document.FocusLink == endLink) return;
    std::int32_t best = kFarthest;
    std::int32_t distance = 0;
    int candidate = document.FocusLink;
    do {
        document.FocusLink = static_cast<std::int16_t>(document.FocusLink + direction);
        distance = std::abs(LinkPosition(links[document.FocusLink]) - aim);
        if (distance < best) {
            best = distance;
            candidate = document.FocusLink;
        }
    } while (distance <= best && document.FocusLink != endLink);
    if (distance > best) document.FocusLink = static_cast<std::int16_t>(candidate);
}

void ShowLinkFocus(Console& console, HelpDocument& document, const LinkArray& links) {
    if (document.LinkCount == 0) {
        HideCursor(console);
    } else {
        RepaintChangedFocus(console, document, links);
    }
    document.DrawnFocusLink = document.FocusLink;
    document.DrawnTopLine = document.TopLine;
}

bool IsLinkVisible(const HelpDocument& document, const LinkEntry& link) {
    return link.LinkLine >= document.TopLine &&
           link.LinkLine <= document.TopLine + document.WindowHeight - 1;
}

}  // namespace quol
