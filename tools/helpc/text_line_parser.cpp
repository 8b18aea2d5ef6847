/*
 * Splits a source line into pieces of code page 437 text and links. TokenReader resolves escapes
 * and UTF-8 and hands out one byte or delimiter at a time, so the code above it never sees a
 * backslash. ParseTextLine gathers bytes into text until a '{', then passes the same reader to
 * ReadLink, which consumes everything up to the matching '}'. MakeLink checks the collected fields
 * and LinkKey chooses the hot key. The first error ends the line.
 */
#include "helpc/text_line_parser.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "helpc/hex_text.h"
#include "helpreader/help_format.h"
#include "terminal/glyphs.h"

namespace quol::helpc {
namespace {

// '[' and '#' are ordinary characters to TokenReader, but their escaped forms are accepted as
// well.
constexpr std::string_view kEscapable = "\\{}|[#";

// The byte has a meaning only when the kind is Byte. A default token is End.
struct Token {
    enum class Kind { Byte, Open, Close, Bar, End };
    Kind kind = Kind::End;
    std::uint8_t byte = 0;
};

// Turns a text line into code page 437 bytes and the link syntax's delimiters.
class TokenReader {
public:
    // Keeps a view, so the text must outlive the reader.
    explicit TokenReader(std::string_view text) : text_(text) {}

    // Moves past what it returns; at the end of the text it gives End on each further call, and
    // after an error the position stays where it was.
    Parsed<Token> ReadToken() {
        if (at_ == text_.size()) return Token{};
        switch (text_[at_]) {
            case '{': return Delimiter(Token::Kind::Open);
            case '}': return Delimiter(Token::Kind::Close);
            case '|': return Delimiter(Token::Kind::Bar);
            case '\\': return Escape();
            // Trailing tabs end up here too, because TrimRightView removes only blanks.
            case '\t': return SourceError{"tab character; use spaces"};
            default: return Character();
        }
    }

private:
    Token Delimiter(Token::Kind kind) {
        ++at_;
        return Token{kind};
    }

    // An escaped delimiter comes back as a Byte, so "\{" adds a brace to the text and cannot open
    // a link. The \x form gives a code page 437 byte directly, without the Unicode table, and so
    // can write codes that Character refuses, such as \x01.
    Parsed<Token> Escape() {
        if (at_ + 1 == text_.size())
            return SourceError{"a backslash at the end of a line escapes nothing"};
        const char next = text_[at_ + 1];
        if (kEscapable.find(next) != std::string_view::npos) {
            at_ += 2;
            return Byte(static_cast<std::uint8_t>(next));
        }
        if (next != 'x') return SourceError{"unknown escape '\\" + std::string(1, next) + "'"};
        // Near the end of the line substr gives fewer than two characters, which the size check
        // below catches; comparing the end catches a second character that is no digit, as in
        // "\x4g".
        const std::string_view digits = text_.substr(at_ + 2, 2);
        int value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (digits.size() != 2 || error != std::errc{} || end != digits.data() + 2) {
            return SourceError{"\\x needs two hexadecimal digits"};
        }
        if (value == kColourCode)
            return SourceError{"\\x00 is the colour code byte and cannot be written"};
        // Backslash, x and two digits: "\x41" takes four characters and gives the one byte 0x41,
        // 'A'.
        at_ += 4;
        return Byte(static_cast<std::uint8_t>(value));
    }

    Parsed<Token> Character() {
        const Utf8Character decoded = DecodeUtf8(text_.substr(at_));
        if (decoded.kind != Utf8Character::Kind::Valid)
            return SourceError{"the line is not valid UTF-8"};
        const char32_t c = decoded.codePoint;
        if (c < 0x20 || c == 0x7F) {
            return SourceError{"control character 0x" + Hex(c, 2) + " in the text"};
        }
        // 0x20 to 0x7E are the same in ASCII and code page 437; only characters above need the
        // table.
        const auto code = c < 0x7F ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(c))
                                   : UnicodeToCp437(c);
        if (!code) return SourceError{"character U+" + Hex(c, 4) + " is not in code page 437"};
        // Advances by the UTF-8 length, not by one: 'é' takes two bytes in the source and becomes
        // the single byte 0x82.
        at_ += decoded.length;
        return Byte(*code);
    }

    static Token Byte(std::uint8_t byte) { return Token{Token::Kind::Byte, byte}; }

    std::string_view text_;
    std::size_t at_ = 0;
};

std::uint8_t UpperCaseKey(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// The characters that may be hot keys, for the message that lists them.
std::string HotKeySigns() {
    std::string signs;
    for (int c = kLowestLinkKey; c <= kHighestLinkKey; ++c) {
        if (!IsAsciiAlphanumeric(static_cast<std::uint8_t>(c))) {
            signs += (signs.empty() ? "" : " ") + std::string(1, static_cast<char>(c));
        }
    }
    return signs;
}

// Expects the two or three fields that MakeLink lets through. With two, the key is the first ASCII
// letter or digit of the link text: "Save as" gives 'S', and "Été" gives 'T' because 'É' is not
// ASCII. With three, the middle field gives it, blanks around it ignored.
Parsed<std::uint8_t> LinkKey(const std::vector<std::string>& fields) {
    if (fields.size() == 2) {
        const std::string& text = fields[0];
        const auto found = std::find_if(text.begin(), text.end(), [](char c) {
            return IsAsciiAlphanumeric(static_cast<std::uint8_t>(c));
        });
        if (found == text.end()) {
            return SourceError{"the link text has no letter or digit for a hot key; give one"};
        }
        return UpperCaseKey(static_cast<std::uint8_t>(*found));
    }
    const std::string_view written = TrimView(fields[1]);
    if (written.size() != 1) return SourceError{"a hot key is one character"};
    // The range is checked after the change to upper case, so 'g' and 'G' are treated alike.
    const std::uint8_t key = UpperCaseKey(static_cast<std::uint8_t>(written[0]));
    if (key < kLowestLinkKey || key > kHighestLinkKey) {
        return SourceError{"hot key '" + std::string(written) +
                           "' is not a letter, a digit or one of " + HotKeySigns()};
    }
    return key;
}

// The last field is the target in both forms, which is why back() serves for two fields and three.
// The target is trimmed, while the text keeps its blanks.
Parsed<LinkPiece> MakeLink(const std::vector<std::string>& fields) {
    if (fields.size() < 2 || fields.size() > 3) {
        return SourceError{"a link is {text|target} or {text|K|target}"};
    }
    if (fields[0].empty()) return SourceError{"a link needs some text"};
    LinkPiece link;
    link.text = fields[0];
    link.target = std::string(TrimView(fields.back()));
    if (link.target.empty()) return SourceError{"a link needs a target"};
    Parsed<std::uint8_t> key = LinkKey(fields);
    if (!key.Ok()) return key.Error();
    link.key = key.Value();
    return link;
}

// Starts just after the '{'. "Go|G|intro}" gives the fields "Go", "G" and "intro"; an escaped bar
// arrives as a Byte and stays inside its field. The number of fields is checked only once the '}'
// is read.
Parsed<LinkPiece> ReadLink(TokenReader& reader) {
    // One empty field from the start, so that back() is valid before any bar is read.
    std::vector<std::string> fields(1);
    for (;;) {
        Parsed<Token> token = reader.ReadToken();
        if (!token.Ok()) return token.Error();
        switch (token.Value().kind) {
            case Token::Kind::End: return SourceError{"the link is not closed with '}'"};
            case Token::Kind::Open:
                return SourceError{"'{' inside a link; write \\{ for the character"};
            case Token::Kind::Bar: fields.emplace_back(); break;
            case Token::Kind::Byte: fields.back() += static_cast<char>(token.Value().byte); break;
            case Token::Kind::Close: return MakeLink(fields);
        }
    }
}

}  // namespace

// "See {Keys|keys}." gives the text "See ", a link and the text ".". Trailing blanks are cut
// before escapes are read, so a blank written as \x20 at the end of a line is kept.
ParsedLine ParseTextLine(std::string_view raw) {
    TokenReader reader(TrimRightView(raw));
    ParsedLine line;
    std::string text;
    const auto flushText = [&] {
        if (!text.empty()) line.pieces.emplace_back(TextPiece{std::move(text)});
        // A moved-from string holds an unspecified value, so it is emptied before the next text is
        // gathered.
        text.clear();
    };
    for (;;) {
        Parsed<Token> token = reader.ReadToken();
        if (!token.Ok()) {
            line.error = token.Error();
            return line;
        }
        switch (token.Value().kind) {
            case Token::Kind::End: flushText(); return line;
            case Token::Kind::Byte: text += static_cast<char>(token.Value().byte); break;
            // A bar separates fields only inside a link; elsewhere it is text.
            case Token::Kind::Bar: text += '|'; break;
            case Token::Kind::Close:
                line.error = SourceError{"'}' outside a link; write \\} for the character"};
                return line;
            case Token::Kind::Open: {
                // The text before the link must go in first to keep the pieces in reading order.
                // Two adjacent links get no empty text piece between them.
                flushText();
                Parsed<LinkPiece> link = ReadLink(reader);
                if (!link.Ok()) {
                    line.error = link.Error();
                    return line;
                }
                line.pieces.emplace_back(std::move(link.Value()));
                break;
            }
        }
    }
}

}  // namespace quol::helpc
