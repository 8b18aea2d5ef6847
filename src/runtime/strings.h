// String services on byte strings (code page 437) of up to 32767 bytes.
#pragma once

#include <cstdint>
#include <string>

namespace quol {

constexpr std::size_t kMaxStringLength = 32767;

std::string UpperCase(std::string s);
std::string LowerCase(std::string s);
std::string TrimRight(std::string s);
std::string TrimLeft(std::string s);
std::string LeftPart(const std::string& s, int n);
std::string Substring(const std::string& s, int start, int n);
int FindText(int start, const std::string& s, const std::string& t);
int FindText(const std::string& s, const std::string& t);
std::string Spaces(int n);
std::string RepeatChar(int n, int code);
// a + b, raising error 5 past 32767 bytes.
std::string Concat(const std::string& a, const std::string& b);

// Part of the runtime's string services, though no screen of this program calls them.
std::string CharFromCode(int code);
// Code 0-255 of the first character, -1 for an empty string; never raises.
std::int16_t FirstCharCode(const std::string& text);
// Negative, zero or positive as a sorts before, equal to or after b.
int CompareText(const std::string& a, const std::string& b);
void OverwriteSubstring(std::string& d, int start, int n, const std::string& s);
void StoreLeftJustified(std::string& d, const std::string& s);

}  // namespace quol
