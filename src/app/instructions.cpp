/*
 * Shows one fixed page of instructions and, on request, hands the screen to the help viewer in
 * colour or in monochrome. One key read from the page decides which, and any other key falls
 * through to the return. The viewer reports back a status rather than a page, and a status other
 * than success becomes a notice before control goes back to the caller.
 */
#include "app/instructions.h"

#include <array>
#include <string>

#include "app/page_text.h"
#include "app/pages.h"
#include "helpreader/help_document.h"
#include "helpviewer/show_help.h"
#include "runtime/strings.h"

namespace quol {
namespace {

// White and light grey on black, the focus black on light grey.
constexpr CallerColours kMonochrome{7, 7, 15, 112};

// The array's size has to follow its rows: a surplus element would be empty with row 0, and so
// write a blank line wherever the cursor stands. Texts must stay inside the frame, columns 3 to
// 77.
const std::array<PlacedText, 19> kInstructionLines = {{
    {2, 28, "QUOLVANTESSA INSTRUCTIONS"},
    {4, 4, "A.  Enter a 1, 2 or 3 to search for a single, double or triple rhyme."},
    {5, 4, "B.  Then enter the vowel sound of the first rhyming syllable, or a word."},
    {6, 4, "C.  Then enter the search letters of the first rhyming syllable."},
    {7, 8, "A word's own rhymes show in the frame's colour; notices name keys."},
    {8, 4, "All rhyming word groups are preceded by a - and their search letters."},
    {9, 4, "For Single Rhymes, all words will rhyme with the search letters."},
    {10, 4, "For Double and Triple Rhymes, rhymes for differing second and third "},
    {11, 4, "syllables are shown on separate lines where the second syllable is"},
    {12, 4, "preceded by a ' and the third syllable is preceded by a -."},
    {14, 4, "The Search Letters are organized alphabetically with subsequent vowel"},
    {15, 4, "sounds listed first and then preceding or subsequent consonant sounds."},
    {17, 4, "Note that search letters for groups too large for a single screen will"},
    {18, 4, "include a number for subsequent screens of the same search letters."},
    {19, 4, "PgDn, Down, Space: next part; PgUp, Up: the one before; R: near rhymes."},
    {20, 20, "For more detailed instructions press:"},
    {21, 23, "C for instructions in color or"},
    {22, 23, "M for instructions in monochrome."},
    {23, 18, "Any other key returns to the main menu."},
}};

void DrawInstructionsPage(App& app) {
    DrawFramedPage(app, 1, 2, 24, 78);
    for (const PlacedText& line : kInstructionLines) WriteAt(app.console, line);
}

}  // namespace

void ShowInstructions(App& app) {
    DrawInstructionsPage(app);
    const std::string key = UpperCase(app.console.ReadKeys(1));
    // The whole screen turns to the frame background before anything else happens.
    app.console.ClearScreen();
    // Whatever the viewer hands back, the main menu follows; a failure is shown first.
    std::int16_t status = kStatusOk;
    // The key is in upper case by now, so c and C both match.
    if (key == "C") {
        status = ShowHelp(app.console, kHelpFileName);
    } else if (key == "M") {
        HelpOptions monochrome;
        monochrome.colours = kMonochrome;
        status = ShowHelp(app.console, kHelpFileName, monochrome);
    }
    // The notice waits for its own key; a page left without opening the viewer still has kStatusOk
    // and skips it.
    if (status != kStatusOk) ShowHelpFileNotice(app, kHelpFileName, status);
}

}  // namespace quol
