#include "terminal/tty_terminal.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace quol {
namespace {

bool LocaleIsUtf8() {
    // The character type of the user's locale; main normally set it already.
    if (const char* ctype = std::setlocale(LC_CTYPE, nullptr);
        ctype == nullptr || std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "");
    }
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

TerminalSize QuerySize(const TerminalCapabilities& caps) {
    struct winsize reported {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &reported) != 0) reported = {};
    return ChooseSize(reported.ws_row, reported.ws_col, std::getenv("LINES"),
                      std::getenv("COLUMNS"), caps.rows, caps.columns);
}

TerminalCapabilities LoadEntryEndingOnSignal() {
    const StartUpSignals endOnSignal("loading the terminal type's entry");
    return LoadTerminalEntry();
}

}  // namespace

TtyTerminal::TtyTerminal()
    : caps_(LoadEntryEndingOnSignal()), escapeDelay_(EscapeDelay(std::getenv("ESCDELAY"))) {
    utf8_ = LocaleIsUtf8();
    decoder_ = KeyDecoder(utf8_ ? KeyDecoder::Charset::Utf8 : KeyDecoder::Charset::Latin1);
    size_ = QuerySize(caps_);
    session_.Write(caps_.smkx + caps_.enacs);
    UpdateFarewell();
    if (size_.TooSmall()) ShowSmallNotice();
}

TtyTerminal::~TtyTerminal() = default;

void TtyTerminal::TakeOverAgain() {
    // The farewell reset the attributes and the cursor; the shell may have written anything since.
    shown_ = ShownState{};
    session_.Write(caps_.smkx + caps_.enacs);
    TakeNewSize();
}

void TtyTerminal::TakeNewSize() {
    size_ = QuerySize(caps_);
    shown_.grid.reset();  // drawn over: everything again
    if (size_.TooSmall()) ShowSmallNotice();
    else Draw();
}

void TtyTerminal::Show(const Screen& screen) {
    wanted_ = screen;
    if (session_.TakeResize()) TakeNewSize();
    else if (!size_.TooSmall()) Draw();
}

void TtyTerminal::Draw() {
    ScreenUpdate update =
        UpdateScreen(shown_, wanted_, caps_,
                     WriterSetup{.utf8 = utf8_, .rows = size_.rows, .columns = size_.columns});
    shown_ = std::move(update.after);
    UpdateFarewell();
    session_.Write(update.bytes);
}

void TtyTerminal::ShowSmallNotice() {
    std::string bytes = caps_.sgr0 + caps_.clear;
    const std::vector<std::string> lines = SmallTerminalNotice(size_.rows, size_.columns);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bytes += Parameterized(caps_.cup, static_cast<int>(i), 0) + lines[i];
    }
    // Drawn over: the grid and the attributes are unknown; the cursor keeps its look.
    shown_.grid.reset();
    shown_.pen.reset();
    UpdateFarewell();
    session_.Write(bytes);
}

// Attributes off, the cursor shown in its default shape, keypad mode off, and
// the cursor below the last row drawn, where the shell's prompt goes.
void TtyTerminal::UpdateFarewell() {
    std::string bytes = caps_.sgr0 + caps_.cnorm;
    if (shown_.shapeSent >= 0) bytes += caps_.resetShape.empty() ? "\033[0 q" : caps_.resetShape;
    bytes += caps_.rmkx;
    const int lastRow =
        size_.TooSmall() ? static_cast<int>(SmallTerminalNotice(size_.rows, size_.columns).size())
                         : (shown_.grid ? LastDrawnRow(*shown_.grid) : 0);
    bytes += Parameterized(caps_.cup, std::min(lastRow, std::max(size_.rows - 1, 0)), 0);
    if (lastRow >= size_.rows) bytes += "\r\n";  // below the bottom row: scroll one line
    if (size_.assumed) bytes += AssumedSizeNote() + "\r\n";
    session_.SetFarewell(bytes);
}

void TtyTerminal::Bell() { session_.Write(caps_.bel.empty() ? "\a" : caps_.bel); }

}  // namespace quol
