#include "terminal/terminal_capabilities.h"

#include <term.h>

namespace quol {
namespace {

// term.h's capability macros read the loaded entry by index. tigetstr and its
// kin look a name up instead, and their first call builds a table of every
// name (8 KB of heap, kept for the program's life).
const char* BellCapability() { return bell; }
int LinesCapability() { return lines; }
int ColumnsCapability() { return columns; }

// A capability outside the standard set (Ss, Se) by its name: the entry lists
// those names after its extended flags and numbers, and their values after
// the standard strings.
const char* ExtendedString(std::string_view name) {
    const TERMTYPE& entry = *reinterpret_cast<const TERMTYPE*>(cur_term);
    const int first = entry.num_Strings - entry.ext_Strings;
    const int names = entry.ext_Booleans + entry.ext_Numbers;
    for (int i = 0; i < entry.ext_Strings; ++i)
        if (name == entry.ext_Names[names + i]) return entry.Strings[first + i];
    return nullptr;
}

}  // namespace
}  // namespace quol

// The macros are common words: none may reach the code below.
#undef bell
#undef columns
#undef lines

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace quol {
namespace {

// An absent capability is null, a cancelled one (-1) or negative.
std::string String(const char* value) {
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return WithoutPadding(value);
}

bool Flag(char value) { return static_cast<signed char>(value) > 0; }

int Number(int value) { return value > 0 ? value : 0; }

// acsc: pairs of (VT100 letter, the character this terminal draws it with).
std::array<char, 128> LineDrawingSet(const std::string& acsc) {
    std::array<char, 128> set{};
    // An odd letter at the end has no partner and is skipped.
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto letter = static_cast<unsigned char>(acsc[i]);
        const auto shown = static_cast<unsigned char>(acsc[i + 1]);
        // The pair "q-" sets the entry for 'q' to '-'. The first test keeps the index inside the
        // array, the others keep control codes and high bytes out.
        if (letter < 128 && shown >= 0x20 && shown < 0x7F) set[letter] = static_cast<char>(shown);
    }
    return set;
}

// TERM as the refusals quote it: it comes from the environment and goes to the
// terminal's stderr, so every byte but printable ASCII shows as '?'.
std::string QuotedTermName(const std::string& name) {
    std::string quoted = "\"";
    for (const char c : name) quoted += c >= 0x20 && c < 0x7F ? c : '?';
    return quoted + "\"";
}

}  // namespace

std::string WithoutPadding(const char* value) {
    std::string out;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            // The loop's ++p then steps past the '>', so "ab$<5>c" gives "abc". A "$<" that is
            // never closed is kept as text.
            if (const char* end = std::strchr(p, '>')) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

namespace {

// Walks a capability of the plain forms of most cursor motions (text, %%, %i,
// %p1%d, %p2%d), handing its text a byte at a time to `text` and each number's
// parameter (0 or 1) and increment to `number`; false, part way, for any other
// form, which tparm fills in.
template <typename Text, typename Number>
bool WalkPlainForm(const std::string& capability, Text text, Number number) {
    int increment = 0;  // %i: parameters from here on count from 1
    for (std::size_t i = 0; i < capability.size(); ++i) {
        if (capability[i] != '%') {
            text(capability[i]);
            continue;
        }
        const std::string_view rest = std::string_view(capability).substr(i + 1);
        if (rest.starts_with('%')) {
            text('%');
            i += 1;
        } else if (rest.starts_with('i')) {
            increment = 1;
            i += 1;
        } else if (rest.starts_with("p1%d") || rest.starts_with("p2%d")) {
            if (!number(rest[1] - '1', increment)) return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

void AppendDecimal(std::string& out, int value) {
    std::array<char, 12> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

}  // namespace

std::string Parameterized(const std::string& capability, int first, int second) {
    if (capability.empty()) return {};
    std::string plain;
    const auto number = [&](int parameter, int increment) {
        AppendDecimal(plain, (parameter == 0 ? first : second) + increment);
        return true;
    };
    if (WalkPlainForm(
            capability, [&](char c) { plain += c; }, number))
        return plain;
    const char* filled =
        tparm(capability.c_str(), static_cast<long>(first), static_cast<long>(second));
    return filled == nullptr ? std::string{} : WithoutPadding(filled);
}

SizedCapability::SizedCapability(const std::string& capability) : text_(&capability) {
    const auto number = [&](int parameter, int increment) {
        if (numberCount_ == static_cast<int>(numbers_.size()))
            return false;  // filled in through Parameterized
        numbers_[static_cast<std::size_t>(numberCount_++)] =
            Number{parameter, increment, literal_.size()};
        return true;
    };
    plain_ = WalkPlainForm(
        capability, [&](char c) { literal_ += c; }, number);
}

std::size_t SizedCapability::FilledSize(int first, int second) const {
    return Parameterized(*text_, first, second).size();
}

std::size_t SizedCapability::LongNumberSize(int value) { return std::to_string(value).size(); }

void SizedCapability::AppendTo(std::string& out, int first, int second) const {
    if (!plain_) {
        out += Parameterized(*text_, first, second);
        return;
    }
    // Put together in one buffer and appended once: a motion's few pieces each
    // appended would cost more than their bytes.
    std::array<char, 64> filled;
    constexpr std::size_t kLongestNumber = 11;
    if (literal_.size() + kLongestNumber * numbers_.size() > filled.size()) {
        out += Parameterized(*text_, first, second);
        return;
    }
    char* at = filled.data();
    std::size_t from = 0;
    for (int i = 0; i < numberCount_; ++i) {
        const Number& number = numbers_[static_cast<std::size_t>(i)];
        at = std::copy(literal_.begin() + static_cast<std::ptrdiff_t>(from),
                       literal_.begin() + static_cast<std::ptrdiff_t>(number.at), at);
        at = std::to_chars(at, filled.data() + filled.size(),
                           (number.parameter == 0 ? first : second) + number.increment)
                 .ptr;
        from = number.at;
    }
    at = std::copy(literal_.begin() + static_cast<std::ptrdiff_t>(from), literal_.end(), at);
    out.append(filled.data(), at);
}

TerminalCapabilities LoadedCapabilities() {
    TerminalCapabilities c;
    c.cup = String(cursor_address);
    c.cr = String(carriage_return);
    c.cud1 = String(cursor_down);
    c.cuu1 = String(cursor_up);
    c.cuf1 = String(cursor_right);
    c.cub1 = String(cursor_left);
    c.cud = String(parm_down_cursor);
    c.cuu = String(parm_up_cursor);
    c.cuf = String(parm_right_cursor);
    c.cub = String(parm_left_cursor);
    c.hpa = String(column_address);
    c.vpa = String(row_address);
    c.clear = String(clear_screen);
    c.ed = String(clr_eos);
    c.el = String(clr_eol);
    c.ech = String(erase_chars);
    c.rep = String(repeat_char);
    c.bce = Flag(back_color_erase);
    c.csr = String(change_scroll_region);
    c.ind = String(scroll_forward);
    c.ri = String(scroll_reverse);
    c.indn = String(parm_index);
    c.rin = String(parm_rindex);
    c.sgr0 = String(exit_attribute_mode);
    c.bold = String(enter_bold_mode);
    c.blink = String(enter_blink_mode);
    c.rev = String(enter_reverse_mode);
    c.setaf = String(set_a_foreground);
    c.setab = String(set_a_background);
    c.colors = c.setaf.empty() || c.setab.empty() ? 0 : Number(max_colors);
    c.smacs = String(enter_alt_charset_mode);
    c.rmacs = String(exit_alt_charset_mode);
    c.enacs = String(ena_acs);
    if (!c.smacs.empty() && !c.rmacs.empty()) c.lineDrawing = LineDrawingSet(String(acs_chars));
    c.autoMargins = Flag(auto_right_margin);
    c.holdsWrap = Flag(eat_newline_glitch);
    c.smam = String(enter_am_mode);
    c.rmam = String(exit_am_mode);
    c.civis = String(cursor_invisible);
    c.cnorm = String(cursor_normal);
    c.cvvis = String(cursor_visible);
    c.setShape = String(ExtendedString("Ss"));
    c.resetShape = String(ExtendedString("Se"));
    c.bel = String(BellCapability());
    c.smkx = String(keypad_xmit);
    c.rmkx = String(keypad_local);
    c.rows = Number(LinesCapability());
    c.columns = Number(ColumnsCapability());
    return c;
}

TerminalCapabilities LoadTerminalEntry() {
    const char* term = std::getenv("TERM");
    const std::string name = term ? term : "";
    int status = 0;
    if (name.empty() || setupterm(name.c_str(), STDOUT_FILENO, &status) != 0 || status != 1)
        throw std::runtime_error("cannot use the terminal type " + QuotedTermName(name));
    TerminalCapabilities caps = LoadedCapabilities();
    if (caps.cup.empty())
        throw std::runtime_error("the terminal type " + QuotedTermName(name) +
                                 " cannot place the cursor");
    return caps;
}

}  // namespace quol
