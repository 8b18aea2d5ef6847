// The strings and numbers of a terminfo entry that the screen writer and the
// session use, read once from the entry setupterm loaded. Empty strings are
// capabilities the entry lacks; padding ($<...>) is taken out.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace quol {

struct TerminalCapabilities {
    // Cursor motion.
    std::string cup, cr, cud1, cuu1, cuf1, cub1, cud, cuu, cuf, cub, hpa, vpa;
    // Erasing and repeating; bce: erased cells take the current background.
    std::string clear, ed, el, ech, rep;
    bool bce = false;
    // Scrolling within a region.
    std::string csr, ind, ri, indn, rin;
    // Attributes and colours.
    std::string sgr0, bold, blink, rev, setaf, setab;
    int colors = 0;
    // The line-drawing set: the character to send for each VT100 letter (0: none);
    // enacs makes the set smacs switches to the line-drawing one (vt100: G1).
    std::string smacs, rmacs, enacs;
    std::array<char, 128> lineDrawing{};
    // Margins: am wraps after the last column; xenl holds the wrap until the next character.
    bool autoMargins = false, holdsWrap = false;
    std::string smam, rmam;
    // The cursor's visibility and shape (Ss takes a style number; Se resets it).
    std::string civis, cnorm, cvvis, setShape, resetShape;
    std::string bel, smkx, rmkx;
    // The size the entry gives (0: none).
    int rows = 0, columns = 0;
};

// Loads the entry of TERM for standard output (setupterm) and reads its
// capabilities; throws std::runtime_error when TERM names no usable entry.
TerminalCapabilities LoadTerminalEntry();
// The capabilities of the entry loaded by the last successful setupterm.
TerminalCapabilities LoadedCapabilities();

// A capability with its parameters filled in (tparm); empty when it has none.
std::string Parameterized(const std::string& capability, int first, int second = 0);

// A capability whose text is read once, to size and fill in its bytes for any
// parameters: the writer prices several motions for every move, and tparm
// reads the string anew on every call. Plain forms (text, %%, %i, %p1%d,
// %p2%d) are sized and filled in without tparm, the others through
// Parameterized. The capability must outlive it.
class SizedCapability {
public:
    explicit SizedCapability(const std::string& capability);
    const std::string& Text() const { return *text_; }
    // The size of Parameterized(Text(), first, second), and its bytes appended to `out`.
    // Inline: the writer prices several motions for every move.
    std::size_t Size(int first, int second = 0) const {
        if (!plain_) return FilledSize(first, second);
        std::size_t size = literal_.size();
        for (int i = 0; i < numberCount_; ++i) {
            const Number& number = numbers_[static_cast<std::size_t>(i)];
            size += NumberSize((number.parameter == 0 ? first : second) + number.increment);
        }
        return size;
    }
    void AppendTo(std::string& out, int first, int second = 0) const;
    // No parameters give fewer bytes than this: a plain form's text and a
    // digit a number; nothing known (0) of the others.
    std::size_t LeastSize() const {
        return plain_ ? literal_.size() + static_cast<std::size_t>(numberCount_) : 0;
    }

private:
    std::size_t FilledSize(int first, int second) const;
    static std::size_t NumberSize(int value) {
        if (value >= 0 && value < 10) return 1;
        if (value >= 0 && value < 100) return 2;
        if (value >= 0 && value < 1000) return 3;
        return LongNumberSize(value);
    }
    static std::size_t LongNumberSize(int value);

    // A number in a plain form: the parameter (0: first, 1: second), what %i
    // adds, and where in the text without its numbers it stands.
    struct Number {
        int parameter = 0, increment = 0;
        std::size_t at = 0;
    };
    const std::string* text_;
    bool plain_ = false;
    std::string literal_;  // a plain form's text, %% as %, without %i and the numbers
    std::array<Number, 4> numbers_{};
    int numberCount_ = 0;
};

// A capability string with its padding taken out.
std::string WithoutPadding(const char* value);

}  // namespace quol
