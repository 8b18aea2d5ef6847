#include "terminal/terminal_capabilities.h"

#include <term.h>
// term.h defines every capability name as a macro: none may reach the code below.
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

std::string String(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return WithoutPadding(value);
}

bool Flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

int Number(const char* name) {
    const int value = tigetnum(const_cast<char*>(name));
    return value > 0 ? value : 0;
}

// acsc: pairs of (VT100 letter, the character this terminal draws it with).
std::array<char, 128> LineDrawingSet(const std::string& acsc) {
    std::array<char, 128> set{};
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto letter = static_cast<unsigned char>(acsc[i]);
        const auto shown = static_cast<unsigned char>(acsc[i + 1]);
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
    c.cup = String("cup");
    c.cr = String("cr");
    c.cud1 = String("cud1");
    c.cuu1 = String("cuu1");
    c.cuf1 = String("cuf1");
    c.cub1 = String("cub1");
    c.cud = String("cud");
    c.cuu = String("cuu");
    c.cuf = String("cuf");
    c.cub = String("cub");
    c.hpa = String("hpa");
    c.vpa = String("vpa");
    c.clear = String("clear");
    c.ed = String("ed");
    c.el = String("el");
    c.ech = String("ech");
    c.rep = String("rep");
    c.bce = Flag("bce");
    c.csr = String("csr");
    c.ind = String("ind");
    c.ri = String("ri");
    c.indn = String("indn");
    c.rin = String("rin");
    c.sgr0 = String("sgr0");
    c.bold = String("bold");
    c.blink = String("blink");
    c.rev = String("rev");
    c.setaf = String("setaf");
    c.setab = String("setab");
    c.colors = c.setaf.empty() || c.setab.empty() ? 0 : Number("colors");
    c.smacs = String("smacs");
    c.rmacs = String("rmacs");
    c.enacs = String("enacs");
    if (!c.smacs.empty() && !c.rmacs.empty()) c.lineDrawing = LineDrawingSet(String("acsc"));
    c.autoMargins = Flag("am");
    c.holdsWrap = Flag("xenl");
    c.smam = String("smam");
    c.rmam = String("rmam");
    c.civis = String("civis");
    c.cnorm = String("cnorm");
    c.cvvis = String("cvvis");
    c.setShape = String("Ss");
    c.resetShape = String("Se");
    c.bel = String("bel");
    c.smkx = String("smkx");
    c.rmkx = String("rmkx");
    c.rows = Number("lines");
    c.columns = Number("cols");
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
