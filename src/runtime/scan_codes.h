// The PC keyboard's scan codes of the extended keys: what the real terminal's
// key decoder produces and what the console and the screens act on.
#pragma once

#include <cstdint>

namespace quol::scan {

constexpr std::uint8_t kCtrlAt = 3;  // Ctrl+@ / Ctrl+Space: the NUL byte
constexpr std::uint8_t kAltBackspace = 14;
constexpr std::uint8_t kShiftTab = 15;
constexpr std::uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
constexpr std::uint8_t kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81;
constexpr std::uint8_t kInsert = 82, kDelete = 83;
constexpr std::uint8_t kF1 = 59, kF10 = 68;  // F1-F10: 59-68
constexpr std::uint8_t kShiftF1 = 84;        // Shift+F1-F10: 84-93
constexpr std::uint8_t kCtrlF1 = 94;         // Ctrl+F1-F10: 94-103
constexpr std::uint8_t kAltF1 = 104;         // Alt+F1-F10: 104-113
constexpr std::uint8_t kF11 = 133, kF12 = 134;
constexpr std::uint8_t kShiftF11 = 135, kShiftF12 = 136;
constexpr std::uint8_t kCtrlF11 = 137, kCtrlF12 = 138;
constexpr std::uint8_t kAltF11 = 139, kAltF12 = 140;
constexpr std::uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117;
constexpr std::uint8_t kCtrlPageDown = 118, kCtrlHome = 119, kCtrlPageUp = 132;
constexpr std::uint8_t kCtrlUp = 141, kCtrlDown = 145, kCtrlInsert = 146, kCtrlDelete = 147;
constexpr std::uint8_t kCtrlTab = 148;
constexpr std::uint8_t kAltHome = 151, kAltUp = 152, kAltPageUp = 153, kAltLeft = 155;
constexpr std::uint8_t kAltRight = 157, kAltEnd = 159, kAltDown = 160, kAltPageDown = 161;
constexpr std::uint8_t kAltInsert = 162, kAltDelete = 163, kAltTab = 165;
// Alt with a letter: each keyboard row's letters have consecutive codes.
constexpr std::uint8_t kAltQ = 16;   // Alt+Q W E R T Y U I O P: 16-25
constexpr std::uint8_t kAltA = 30;   // Alt+A S D F G H J K L: 30-38
constexpr std::uint8_t kAltZ = 44;   // Alt+Z X C V B N M: 44-50
constexpr std::uint8_t kAlt1 = 120;  // Alt+1-9: 120-128
constexpr std::uint8_t kAlt0 = 129, kAltMinus = 130, kAltEquals = 131;
constexpr std::uint8_t kAltLeftBracket = 26, kAltRightBracket = 27;
constexpr std::uint8_t kAltSemicolon = 39, kAltApostrophe = 40, kAltBackquote = 41;
constexpr std::uint8_t kAltBackslash = 43, kAltComma = 51, kAltPeriod = 52, kAltSlash = 53;

}  // namespace quol::scan
