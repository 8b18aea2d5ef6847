/*
 * Runs the help viewer against scripted keys and keeps what it showed, so that a test can inspect
 * the screen at the end or at an earlier key. A test queues its keys first and then runs the
 * viewer, whose terminal is a recording wrapper that copies each screen before passing it on. When
 * the script runs dry an exception unwinds the viewer, and the last screen stays readable. An
 * earlier screen can be chosen only after the run, when the recordings exist.
 */
#include "viewer_session.h"

#include <functional>
#include <stdexcept>

#include "helpviewer/show_help.h"
#include "support/golden_screen.h"

namespace quol::test {
namespace {

// Caller's screen, the fixture's frame, text, link and focus colours, the
// shadow, the scroll arrows (frame colours swapped) and the monochrome colours.
const Legend kLegend = {{0x02, '.'}, {0x1E, 'F'}, {0x17, 't'}, {0x1B, 'L'}, {0x70, 'R'},
                        {0x08, 's'}, {0x61, 'a'}, {0x07, 'm'}, {0x0F, 'W'}};

bool RunUntilEscape(const std::function<void()>& viewer) {
    try {
        viewer();
        return true;
    } catch (const ScriptExhausted&) {
        return false;
    }
}

}  // namespace

// clang-format off
const Rows kStartWindow = {
    "         ╔══════════════════════════════╗",
    "         ║Start line 1                  ↑",
    "         ║ Alpha and Beta               █",
    "         ║line 3                        ░",
    "         ║ Apple                        ░",
    "         ║line 5                        ░",
    "         ║line 6                        ░",
    "         ║line 7                        ░",
    "         ║line 8                        ↓",
    "         ╚══════════════════════════ ▼ ═╝",
};

const Rows kStartLastPage = {
    "         ╔══════════════════════════════╗",
    "         ║line 7                        ↑",
    "         ║line 8                        ░",
    "         ║line 9                        ░",
    "         ║ Gamma                        ░",
    "         ║line 11                       ░",
    "         ║line 12                       ░",
    "         ║ Omega                        █",
    "         ║line 14 is the last           ↓",
    "         ╚══════════════════════════ ▼ ═╝",
};
// clang-format on

const std::string kFixtureName = "fixture.hlp";

// Read once: every test copies it.
const std::string& FixtureBytes() {
    // If the read throws, the static stays uninitialised and the next call tries again.
    static const std::string bytes = [] {
        std::string read = ReadFileBytes(QUOL_VIEWER_FIXTURE);
        if (read.empty()) throw std::runtime_error("cannot read " QUOL_VIEWER_FIXTURE);
        return read;
    }();
    return bytes;
}

void RecordingTerminal::Show(const Screen& screen) {
    frames.push_back({scripted.clock().Now(), screen});
    scripted.Show(screen);
}

std::optional<KeyStroke> RecordingTerminal::NextKey(std::optional<Elapsed> deadline) {
    // A wait with a deadline adds no entry, so timed waits do not shift the indexes that
    // LookAfterKeys uses.
    if (!deadline) atKeyWaits.push_back(scripted.Shown());
    return scripted.NextKey(deadline);
}

ViewerSession::ViewerSession() : console(terminal) {
    folder.Write(kFixtureName, FixtureBytes());
    console.SetColor(2, 0);
    console.ClearScreen();
}

void ViewerSession::Keys(std::initializer_list<KeyStroke> keys) {
    for (KeyStroke stroke : keys) terminal.scripted.Press(stroke);
}

void ViewerSession::Keys(const std::vector<KeyStroke>& keys) {
    for (KeyStroke stroke : keys) terminal.scripted.Press(stroke);
}

void ViewerSession::LookAfterKeys(std::size_t count) {
    // Count 0 is the screen before the first key. A failed assertion returns from this helper
    // only: the test goes on, and View keeps the screen chosen before.
    ASSERT_LT(count, terminal.atKeyWaits.size());
    viewed_ = &terminal.atKeyWaits[count];
}

const Screen& ViewerSession::Viewed() const { return viewed_ ? *viewed_ : console.Display(); }

bool ViewerSession::RunHelp(std::int16_t firstTopic, const std::string& file) {
    HelpOptions options;
    options.firstTopic = firstTopic;
    // status is written only if ShowHelp returns; when the keys run out it keeps its earlier
    // value, 0 at first.
    return RunUntilEscape([&] { status = ShowHelp(console, file, options); });
}

bool ViewerSession::RunHelpInCallerColours(const CallerColours& colours, bool placeAtCursor) {
    HelpOptions options;
    options.colours = colours;
    options.placeAtCursor = placeAtCursor;
    return RunUntilEscape([&] { status = ShowHelp(console, kFixtureName, options); });
}

ScreenView ViewerSession::View() const { return ScreenView(Viewed(), kLegend); }

}  // namespace quol::test
