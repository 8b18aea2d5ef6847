#include "helpviewer/show_help.h"

#include <memory>

#include "helpreader/help_reader.h"
#include "helpviewer/topic_window.h"
#include "helpviewer/viewer_keys.h"
#include "runtime/handle_files.h"

namespace quol {
namespace {

struct ScreenPlace {
    int row = 1;
    int column = 1;
};

// Everything one viewer call owns, all zero at its start.
struct ViewerRun {
    HelpDocument document{};
    HelpTopic topic{};
    ViewerState view{};
    ScreenBuffer savedScreen = ScreenBuffer(kScreenBufferCells);
    CursorState savedCursor{};
    LinkArray links{};
    LineTable lineTable{};
};

// Closes the help file however the viewer is left.
class HelpFileCloser {
public:
    explicit HelpFileCloser(const HelpDocument& document) : document_(document) {}
    HelpFileCloser(const HelpFileCloser&) = delete;
    HelpFileCloser& operator=(const HelpFileCloser&) = delete;
    ~HelpFileCloser() {
        if (document_.FileHandle != kNoHandle) CloseHandle(document_.FileHandle);
    }

private:
    const HelpDocument& document_;
};

// The window's top-left corner at the place, moved up and left as far as the
// frame and its shadow need to stay on the screen.
WindowBounds PlacedAt(WindowBounds window, ScreenPlace place) {
    window.top = place.row;
    window.left = place.column;
    return PulledOntoScreen(window);
}

void ApplyCallerColour(std::int16_t& colour, std::int16_t callers) {
    if (callers > 0) colour = callers;
}

void ApplyCallerColours(TopicColours& colours, const CallerColours& callers) {
    ApplyCallerColour(colours.frame, callers.frame);
    ApplyCallerColour(colours.text, callers.text);
    ApplyCallerColour(colours.link, callers.link);
    ApplyCallerColour(colours.focus, callers.focus);
}

// Loads the topic asked for and draws its empty window; the Status of the load.
std::int16_t EnterTopic(Console& console, ViewerRun& state, const HelpOptions& options,
                        ScreenPlace origin) {
    ViewerState& view = state.view;
    const std::int16_t status =
        LoadTopic(state.document, view.TopicNumber, state.topic, state.lineTable, state.links);
    if (status != kStatusOk) return status;
    StartLoadedTopic(state.topic, view);
    if (options.placeAtCursor) view.Window = PlacedAt(view.Window, origin);
    if (options.colours) ApplyCallerColours(view.Colours, *options.colours);
    if (state.topic.Overlay() == 0) {
        RestoreScreen(console.Display(), state.savedScreen, state.savedCursor, false);
    }
    DrawTopicFrame(console, state.topic, view);
    return kStatusOk;
}

// A load is asked for after every change of topic, even when the history entry
// gone back to holds topic 0 (nothing recorded yet), which LoadTopic makes topic 1.
std::int16_t RunViewerLoop(Console& console, ViewerRun& state, const HelpOptions& options) {
    ViewerState& view = state.view;
    SaveScreen(console.Display(), state.savedScreen, state.savedCursor);
    view.TopicNumber = options.firstTopic;
    view.Change = TopicChange::Load;
    view.FreshEntry = true;
    view.RecolourLinks = options.colours.has_value();
    const ScreenPlace origin{console.CursorRow(), console.CursorColumn()};
    std::int16_t status = kStatusOk;
    do {
        if (view.Change == TopicChange::Load) {
            status = EnterTopic(console, state, options, origin);
            if (status != kStatusOk) break;
        }
        DrawTopicLines(console, state.document, state.topic, view, state.lineTable);
        ShowLinkFocus(console, state.topic, view, state.links);
        view.LastKey = ReadViewerKey(console);
        HandleViewerKey(console, state.document, state.topic, view, state.links);
    } while (view.LastKey != viewer_key::kEscape);
    RestoreScreen(console.Display(), state.savedScreen, state.savedCursor, true);
    return status;
}

}  // namespace

std::int16_t ShowHelp(Console& console, const std::string& fileName, const HelpOptions& options) {
    const auto state = std::make_unique<ViewerRun>();
    const std::int16_t status = OpenHelpFile(fileName, options.firstTopic, state->document);
    const HelpFileCloser closer(state->document);
    return status == kStatusOk ? RunViewerLoop(console, *state, options) : status;
}

}  // namespace quol
