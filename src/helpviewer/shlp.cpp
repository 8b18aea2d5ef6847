/*
 * Runs a help viewer session as a modal loop over the console. SHLP and SHLPO pack their settings
 * into ViewerOptions and share RunViewer, which opens the file, runs the loop if that worked and
 * passes a failure on. A turn of the loop loads and frames a topic when a change is wanted, draws
 * its lines and link focus, then waits for a key and acts on it. The HelpDocument carries the
 * state between these steps, including the Status through which a failed load ends the loop.
 */
#include "helpviewer/shlp.h"

#include <memory>

#include "helpreader/help_reader.h"
#include "helpviewer/history.h"
#include "helpviewer/topic_window.h"
#include "helpviewer/viewer_keys.h"
#include "runtime/handle_files.h"

namespace quol {
namespace {

struct CallerColours {
    std::int16_t frame = 0;
    std::int16_t text = 0;
    std::int16_t link = 0;
    std::int16_t focus = 0;
};

struct ScreenPlace {
    int row = 1;
    int column = 1;
};

struct ViewerOptions {
    bool recolourLinks = false;
    bool placeAtCursor = false;
    CallerColours colours;
};

// Everything one viewer call owns, all zero at its start.
struct ViewerState {
    HelpDocument document{};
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
    // The handle is read through the reference at destruction, so the document must outlive the
    // closer. A document still holding kNoHandle has nothing to close.
    ~HelpFileCloser() {
        if (document_.FileHandle != kNoHandle) CloseHandle(document_.FileHandle);
    }

private:
    const HelpDocument& document_;
};

// PriorTopic kTopicChanged asks for a load even when the history entry gone
// back to holds topic 0 (nothing recorded yet), which LoadTopic makes topic 1.
bool TopicChangeWanted(const HelpDocument& document) {
    return document.TopicNumber != document.PriorTopic || document.PriorTopic == kTopicChanged;
}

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
bool EnterTopic(Console& console, ViewerState& state, const ViewerOptions& options,
                ScreenPlace origin) {
    HelpDocument& document = state.document;
    LoadTopic(document, state.lineTable, state.links);
    // Leaving before any drawing keeps a half-loaded topic off the screen.
    if (document.Status != kStatusOk) return false;
    if (options.placeAtCursor) PlaceWindowAt(document, origin);
    ApplyCallerColours(document, options.colours);
    // Without Overlay the saved screen goes back first, which removes the previous topic's window.
    // With it, the new window is drawn over what is there.
    if (document.Overlay == 0) {
        RestoreScreen(console.screen(), state.savedScreen, state.savedCursor, false);
    }
    DrawTopicFrame(console, document);
    return true;
}

void RunViewerLoop(Console& console, ViewerState& state, const ViewerOptions& options) {
    HelpDocument& document = state.document;
    // Must precede all drawing: this one copy serves both the changes of topic and the way out.
    SaveScreen(console.screen(), state.savedScreen, state.savedCursor);
    // TopicChangeWanted compares TopicNumber with this value, so a starting topic other than
    // kGoBack is loaded on the first pass.
    document.PriorTopic = kGoBack;
    document.FreshEntry = -1;
    if (options.recolourLinks) document.RecolourLinks = -1;
    // Read once before the loop, because drawing moves the cursor; later topics are placed from
    // the same origin.
    const ScreenPlace origin{console.CursorRow(), console.CursorColumn()};
    do {
        // A failed load leaves by break, so the caller's screen is still restored below.
        if (TopicChangeWanted(document) && !EnterTopic(console, state, options, origin)) break;
        DrawTopicLines(console, document, state.lineTable);
        ShowLinkFocus(console, document, state.links);
        document.LastKey = ReadViewerKey(console);
        HandleViewerKey(console, document, state.links, state.history);
    } while (document.LastKey != viewer_key::kEscape);
    RestoreScreen(console.screen(), state.savedScreen, state.savedCursor, true);
}

void RunViewer(Console& console, const std::string& fileName, std::int16_t topic,
               std::int16_t& status, const ViewerOptions& options) {
    const auto state = std::make_unique<ViewerState>();
    HelpDocument& document = state->document;
    document.TopicNumber = topic;
    OpenHelpFile(fileName, document);
    // Declared after the state, so it is destroyed first, while the document it refers to still
    // exists.
    const HelpFileCloser closer(document);
    if (document.Status == kStatusOk) RunViewerLoop(console, *state, options);
    // Status is tested again because a load inside the loop can fail after a good open.
    if (document.Status != kStatusOk) status = document.Status;
}

}  // namespace

void SHLP(Console& console, const std::string& fileName, std::int16_t topic, std::int16_t& status) {
    RunViewer(console, fileName, topic, status, ViewerOptions{});
}

void SHLPO(Console& console, const std::string& fileName, std::int16_t topic, std::int16_t& status,
           std::int16_t placeAtCursor, std::int16_t frameColor, std::int16_t textColor,
           std::int16_t linkColor, std::int16_t focusColor) {
    // Recolouring is on even when the four colours are 0; ApplyCallerColour then leaves the
    // topic's own values in the document.
    const ViewerOptions options{
        .recolourLinks = true,
        .placeAtCursor = placeAtCursor != 0,
        .colours = {frameColor, textColor, linkColor, focusColor},
    };
    RunViewer(console, fileName, topic, status, options);
}

}  // namespace quol
