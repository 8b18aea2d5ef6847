// A help viewer run on the scripted terminal over a known caller's screen, with
// the fixture help file compiled from viewer_fixture.txt.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "helpviewer/show_help.h"
#include "runtime/console.h"
#include "support/current_folder.h"
#include "support/golden_screen.h"
#include "support/screen_view.h"
#include "support/scripted_terminal.h"
#include "support/temp_folder.h"

namespace quol::test {

// Topic numbers of the fixture.
namespace topic {
constexpr std::int16_t kStart = 1, kStartPage2 = 2, kAlpha = 3, kBeta = 4, kGamma = 5, kOmega = 6;
constexpr std::int16_t kCycle1 = 7;
constexpr std::int16_t kFrameSingle = 11, kFrameDoubleHorizontal = 12, kFrameDoubleVertical = 13;
constexpr std::int16_t kFrameChar = 14, kNarrow = 15, kMarked = 16;
}  // namespace topic

namespace key {
constexpr KeyStroke kTab{9, 0}, kEnter{13, 0}, kEscape{27, 0}, kSpace{32, 0};
constexpr KeyStroke kShiftTab{0, scan::kShiftTab}, kLeft{0, scan::kLeft}, kRight{0, scan::kRight};
constexpr KeyStroke kUp{0, scan::kUp}, kDown{0, scan::kDown}, kHome{0, scan::kHome};
constexpr KeyStroke kPageUp{0, scan::kPageUp}, kPageDown{0, scan::kPageDown};
constexpr KeyStroke Char(char c) { return KeyStroke{static_cast<std::uint8_t>(c), 0}; }
}  // namespace key

// The viewer opens files by short names, as the program does (the reader takes
// at most 64 characters): the fixture is copied under this name into a fresh
// folder that is the current one while a test runs.
extern const std::string kFixtureName;
// The bytes of the fixture as the build compiled it.
const std::string& FixtureBytes();

// Topic 1 from its first line (the first link focused) and on its last page,
// rows 3 to 12.
extern const Rows kStartWindow;
extern const Rows kStartLastPage;

// The scripted terminal, keeping every screen it was shown with the time, and
// the screen shown each time a key was waited for.
class RecordingTerminal final : public Terminal {
public:
    struct Frame {
        Elapsed shownAt;
        Screen screen;
    };

    void Show(const Screen& screen) override;
    std::optional<KeyStroke> NextKey(std::optional<Elapsed> deadline) override;
    void Bell() override { scripted.Bell(); }
    void KeepTypedAhead(std::size_t keys) override { scripted.KeepTypedAhead(keys); }
    Clock& Time() override { return scripted.Time(); }

    ScriptedTerminal scripted;
    std::vector<Frame> frames;
    // Entry k: the screen when the viewer waited for key k + 1.
    std::vector<Screen> atKeyWaits;
};

class ViewerSession : public testing::Test {
protected:
    // The caller's screen: blank in green on black (attribute 2), cursor at 1, 1.
    ViewerSession();

    void Keys(std::initializer_list<KeyStroke> keys);
    void Keys(const std::vector<KeyStroke>& keys);
    // Runs the viewer on the file until it returns (true) or waits for a key the
    // script does not have (false); the screen then shows where the viewer stands.
    bool RunHelp(std::int16_t firstTopic = topic::kStart, const std::string& file = kFixtureName);
    // The fixture from its first topic in the caller's colours.
    bool RunHelpInCallerColours(const CallerColours& colours, bool placeAtCursor = false);

    // Looks at the screen as it was after the first `count` keys, instead of the
    // screen at the end.
    void LookAfterKeys(std::size_t count);

    // The screen looked at, its attributes in the fixture's legend.
    ScreenView View() const;
    const Screen& Viewed() const;

    // The current folder while the test runs, holding the fixture.
    TempFolder folder;
    RecordingTerminal terminal;
    Console console;
    std::int16_t status = 0;

private:
    CurrentFolder inFolder_{folder.Path()};
    const Screen* viewed_ = nullptr;
};

}  // namespace quol::test
