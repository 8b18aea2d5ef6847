#include "helpviewer/show_help.h"

#include <memory>

#include "helpreader/help_reader.h"
#include "helpviewer/history.h"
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
    ViewerState view{};
    ScreenBuffer savedScreen = ScreenBuffer(kScreenBufferCells);
    CursorState savedCursor{};
    LinkArray links{};
    History history{};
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
void PlaceWindowAt(HelpDocument& document, ScreenPlace place) {
    WindowBounds window = document.Window();
    window.top = place.row;
    window.left = place.column;
    window = PulledOntoScreen(window);
    document.WindowTop = static_cast<std::int16_t>(window.top);
    document.WindowLeft = static_cast<std::int16_t>(window.left);
}

void ApplyCallerColour(std::int16_t& field, std::int16_t colour) {
    if (colour > 0) field = colour;
}

void ApplyCallerColours(HelpDocument& document, const CallerColours& colours) {
    ApplyCallerColour(document.FrameColor, colours.frame);
    ApplyCallerColour(document.TextColor, colours.text);
    ApplyCallerColour(document.LinkColor, colours.link);
    ApplyCallerColour(document.FocusColor, colours.focus);
}

// Loads TopicNumber and draws its empty window; false when the load failed.
bool EnterTopic(Console& console, ViewerRun& state, const HelpOptions& options,
                ScreenPlace origin) {
    HelpDocument& document = state.document;
    LoadTopic(document, state.lineTable, state.links);
    if (document.Status != kStatusOk) return false;
    StartLoadedTopic(document, state.view);
    if (options.placeAtCursor) PlaceWindowAt(document, origin);
    if (options.colours) ApplyCallerColours(document, *options.colours);
    if (document.Overlay == 0) {
        RestoreScreen(console.screen(), state.savedScreen, state.savedCursor, false);
    }
    DrawTopicFrame(console, document, state.view);
    return true;
}

// A load is asked for after every change of topic, even when the history entry
// gone back to holds topic 0 (nothing recorded yet), which LoadTopic makes topic 1.
void RunViewerLoop(Console& console, ViewerRun& state, const HelpOptions& options) {
    HelpDocument& document = state.document;
    ViewerState& view = state.view;
    SaveScreen(console.screen(), state.savedScreen, state.savedCursor);
    view.Change = TopicChange::Load;
    view.FreshEntry = true;
    view.RecolourLinks = options.colours.has_value();
    const ScreenPlace origin{console.CursorRow(), console.CursorColumn()};
    do {
        if (view.Change == TopicChange::Load && !EnterTopic(console, state, options, origin)) break;
        DrawTopicLines(console, document, view, state.lineTable);
        ShowLinkFocus(console, document, view, state.links);
        view.LastKey = ReadViewerKey(console);
        HandleViewerKey(console, document, view, state.links, state.history);
    } while (view.LastKey != viewer_key::kEscape);
    RestoreScreen(console.screen(), state.savedScreen, state.savedCursor, true);
}

}  // namespace

std::int16_t ShowHelp(Console& console, const std::string& fileName, const HelpOptions& options) {
    const auto state = std::make_unique<ViewerRun>();
    HelpDocument& document = state->document;
    document.TopicNumber = options.firstTopic;
    OpenHelpFile(fileName, document);
    const HelpFileCloser closer(document);
    if (document.Status == kStatusOk) RunViewerLoop(console, *state, options);
    return document.Status;
}

}  // namespace quol
