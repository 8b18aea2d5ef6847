// The control codes the console acts on when they are written, those the
// line editor takes as editing keys (a key's code is its character's), and
// those that end a text file's line or the file.
#pragma once

#include <cstdint>

namespace quol::control {

constexpr std::uint8_t kNul = 0;
constexpr std::uint8_t kWordLeft = 2;     // Ctrl+B
constexpr std::uint8_t kBreak = 3;        // Ctrl+C
constexpr std::uint8_t kDeleteToEnd = 5;  // Ctrl+E
constexpr std::uint8_t kWordRight = 6;    // Ctrl+F
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kHome = 11;  // written: the cursor to row 1, column 1
constexpr std::uint8_t kClearScreen = 12;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kEnd = 14;           // Ctrl+N
constexpr std::uint8_t kToggleInsert = 18;  // Ctrl+R
constexpr std::uint8_t kEraseLine = 21;     // Ctrl+U
constexpr std::uint8_t kEndOfFile = 26;     // Ctrl+Z: ends a text file
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kCursorRight = 28;
constexpr std::uint8_t kCursorLeft = 29;
constexpr std::uint8_t kCursorUp = 30;
constexpr std::uint8_t kCursorDown = 31;
constexpr std::uint8_t kFirstPrintable = 32;
constexpr std::uint8_t kDelete = 127;

}  // namespace quol::control
