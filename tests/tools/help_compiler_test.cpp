/*
 * Feeds small help sources, held as strings, to the compiler and compares the complete list of
 * diagnostics, line numbers and wording included, with the expected one. A single parameterized
 * test body does the work, and two tables supply its cases: one for sizes, ranges and references
 * between topics, the other for the syntax of settings, links, escapes and characters. Sources at
 * a limit are built by the helper functions, usually as a pair with one that just fits and one
 * that is one step too large. An empty expected list means that the source must compile without
 * complaint.
 */
#include "helpc/help_compiler.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

namespace quol::helpc {
namespace {

// Joins the copies with nothing between them; a count of 0 gives an empty string. The stored-size
// cases rest on this: a link {x|a} is stored as one text byte between two colour codes of two
// bytes, so 51 copies on a line take 51 x 5 = 255 bytes and fit, while 52 take 260 and do not.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

std::string Lines(const std::string& line, int count) { return Repeat(line + "\n", count); }

std::string NumberedTopics(int count) {
    std::string source;
    for (int i = 1; i <= count; ++i) source += "[t" + std::to_string(i) + "]\n---\n";
    return source;
}

// One row of the tables below. A row should break a single rule, or none, so that a failure points
// to that rule; the last syntax row breaks three on purpose, to show that compiling goes on after
// an error.
struct ErrorCase {
    // Also becomes the test's name once CaseName has stripped it, so two rows of one table must
    // still differ in their letters and digits.
    const char* what;
    // Line numbers in the expected list count from 1 in this text, with settings placed before the
    // first topic included.
    std::string source;
    Diagnostics expected;
};

// Adds nothing to the base class; it gives both tables a common suite name to attach to, with the
// prefixes Limits and Syntax telling them apart.
class CompilerErrorsTest : public ::testing::TestWithParam<ErrorCase> {};

// The window rows show what is being measured: with the left edge at 1, a width of 78 fits without
// a shadow but only 76 with one, and from top 1 a height of 23 shrinks to 22. The shadow thus
// costs two columns and one row.
TEST_P(CompilerErrorsTest, ReportsEachViolationAtItsLine) {
    Diagnostics errors;
    // The compiled document is dropped, so a row that expects no errors proves only that none were
    // reported, not that the output is right.
    CompileHelpSource(GetParam().source, errors);
    // Compares the lists as a whole: an extra message, a missing one or a different order fails
    // the test, as does any change to the wording.
    EXPECT_EQ(errors, GetParam().expected);
}

// GoogleTest accepts only letters, digits and underscores in these names, so everything else is
// dropped: "3,277 topics" becomes "3277topics".
std::string CaseName(const ::testing::TestParamInfo<ErrorCase>& info) {
    std::string name;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        // isalnum is undefined for negative values other than EOF, which a plain char can hold;
        // hence the cast.
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    return name;
}

const std::string kTwoTopics = "[a]\n---\n[b]\n---\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Limits, CompilerErrorsTest,
    ::testing::Values(
        ErrorCase{"window with shadow fits", "[a]\nwindow = 1 1 76 22\n---\n", {}},
        ErrorCase{"window without shadow fits", "[a]\nwindow = 1 1 78 23\nshadow = no\n---\n", {}},
        ErrorCase{"shadow below the screen",
                  "[a]\nwindow = 1 1 76 23\n---\n",
                  {{1, "the window of topic 'a' does not fit the 80 x 25 screen with its frame and shadow"}}},
        ErrorCase{"shadow right of the screen",
                  "[a]\nwindow = 1 1 77 22\n---\n",
                  {{1, "the window of topic 'a' does not fit the 80 x 25 screen with its frame and shadow"}}},
        ErrorCase{"frame right of the screen",
                  "window = 2 1 78 5\nshadow = no\n[a]\n---\n",
                  {{3, "the window of topic 'a' does not fit the 80 x 25 screen with its frame"}}},
        ErrorCase{"no text rows",
                  "[a]\nwindow = 1 1 10 0\n---\n",
                  {{1, "the window of topic 'a' does not fit the 80 x 25 screen with its frame and shadow"}}},
        ErrorCase{"column 0",
                  "[a]\nwindow = 0 1 10 5\n---\n",
                  {{1, "the window of topic 'a' does not fit the 80 x 25 screen with its frame and shadow"}}},
        ErrorCase{"255 lines", "[a]\n---\n" + Lines("x", 255), {}},
        ErrorCase{"256 lines", "[a]\n---\n" + Lines("x", 256), {{258, "topic 'a' has more than 255 lines"}}},
        ErrorCase{"255 links", "[a]\n---\n" + Lines(Repeat("{x|a}", 15), 17), {}},
        ErrorCase{"256 links",
                  "[a]\n---\n" + Lines(Repeat("{x|a}", 16), 16),
                  {{18, "topic 'a' has more than 255 links"}}},
        ErrorCase{"line as wide as the window", "[a]\nwindow = 3 2 10 5\n---\n1234567890\n", {}},
        ErrorCase{"line wider than the window",
                  "[a]\nwindow = 3 2 10 5\n---\n12345678901\n",
                  {{4, "the line is 11 columns wide; the window has 10"}}},
        ErrorCase{"link past the window",
                  "[a]\nwindow = 3 2 10 5\n---\n12345{678901|a}\n",
                  {{4, "the line is 11 columns wide; the window has 10"}}},
        ErrorCase{"colour codes take no column", "[a]\nwindow = 3 2 10 5\n---\n{1234567890|a}\n", {}},
        ErrorCase{"51 links fit in 255 stored bytes", "[a]\n---\n" + Repeat("{x|a}", 51) + "\n", {}},
        ErrorCase{"52 links need 260 stored bytes",
                  "[a]\n---\n" + Repeat("{x|a}", 52) + "\n",
                  {{3, "the line takes 260 bytes stored; at most 255"}}},
        ErrorCase{"hot keys at the limits", kTwoTopics + "{x|0|a}{y|Z|a}{z|@|a}{w|:|a}{v|q|a}\n", {}},
        ErrorCase{"hot key below 48",
                  kTwoTopics + "{x|/|a}\n",
                  {{5, "hot key '/' is not a letter, a digit or one of : ; < = > ? @"}}},
        ErrorCase{"hot key above 90",
                  kTwoTopics + "{x|[|a}\n",
                  {{5, "hot key '[' is not a letter, a digit or one of : ; < = > ? @"}}},
        ErrorCase{"hot key of two characters", kTwoTopics + "{x|ab|a}\n", {{5, "a hot key is one character"}}},
        ErrorCase{"no letter for a hot key",
                  kTwoTopics + "{...|a}\n",
                  {{5, "the link text has no letter or digit for a hot key; give one"}}},
        ErrorCase{"undefined target", kTwoTopics + "{x|nowhere}\n", {{5, "no topic named 'nowhere'"}}},
        ErrorCase{"targets ignore case", "[Intro]\n---\n{x|INTRO}\n", {}},
        ErrorCase{"next from the last topic",
                  kTwoTopics + "{x|next}\n",
                  {{5, "'next' in the last topic has no topic to go to"}}},
        ErrorCase{"next and back", "[a]\n---\n{x|next} {y|back}\n[b]\n---\n{z|back}\n", {}},
        ErrorCase{"continues from the last topic",
                  "[a]\ncontinues = yes\n---\n",
                  {{1, "topic 'a' continues but is the last topic"}}},
        ErrorCase{"history as-previous in the first topic",
                  "[a]\nhistory = as-previous\n---\n[b]\n---\n",
                  {{1, "history = as-previous in the first topic"}}},
        ErrorCase{"initial link past the links",
                  "[a]\ninitial-link = 3\n---\n{x|a} {y|a}\n",
                  {{1, "initial-link 3 but topic 'a' has 2 links"}}},
        ErrorCase{"3,277 topics", NumberedTopics(3277), {}},
        ErrorCase{"3,278 topics", NumberedTopics(3278), {{6555, "more than 3,277 topics"}}}),
    CaseName);
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Syntax, CompilerErrorsTest,
    ::testing::Values(
        ErrorCase{"text before the first topic",
                  "Hello\n[a]\n---\n",
                  {{1, "expected 'key = value', a [topic] line or a comment"}}},
        ErrorCase{"text before the dashes", "[a]\nHello\n---\n", {{2, "expected 'key = value' or '---'"}}},
        ErrorCase{"no dashes", "[a]\nwindow = 3 2 10 5\n[b]\n---\n",
                  {{1, "topic 'a' has no '---' line before its text"}}},
        ErrorCase{"no dashes at the end", "[a]\n", {{1, "topic 'a' has no '---' line before its text"}}},
        ErrorCase{"unknown setting", "[a]\ncolour = red\n---\n", {{2, "unknown setting 'colour'"}}},
        ErrorCase{"setting without value", "[a]\nshadow =\n---\n", {{2, "setting 'shadow' has no value"}}},
        ErrorCase{"window of three numbers",
                  "[a]\nwindow = 1 2 3\n---\n",
                  {{2, "window needs four numbers: LEFT TOP WIDTH HEIGHT"}}},
        ErrorCase{"window with a sign",
                  "[a]\nwindow = 1 2 3 -4\n---\n",
                  {{2, "window needs four numbers: LEFT TOP WIDTH HEIGHT"}}},
        ErrorCase{"unknown colour",
                  "[a]\ntext-color = pink on blue\n---\n",
                  {{2, "a colour is FOREGROUND on BACKGROUND [blinking] or a number 0-255"}}},
        ErrorCase{"bright background",
                  "[a]\ntext-color = white on yellow\n---\n",
                  {{2, "a colour is FOREGROUND on BACKGROUND [blinking] or a number 0-255"}}},
        ErrorCase{"colour number above 255",
                  "[a]\nlink-color = 256\n---\n",
                  {{2, "a colour is FOREGROUND on BACKGROUND [blinking] or a number 0-255"}}},
        ErrorCase{"unknown frame",
                  "[a]\nframe = triple\n---\n",
                  {{2, "frame is single, double, double-horizontal, double-vertical or char C"}}},
        ErrorCase{"frame character above 255",
                  "[a]\nframe = char 256\n---\n",
                  {{2, "frame is single, double, double-horizontal, double-vertical or char C"}}},
        ErrorCase{"shadow maybe", "[a]\nshadow = maybe\n---\n", {{2, "shadow is yes or no"}}},
        ErrorCase{"initial link 0",
                  "[a]\ninitial-link = 0\n---\n",
                  {{2, "initial-link is a link number, first or none"}}},
        ErrorCase{"history never",
                  "[a]\nhistory = never\n---\n",
                  {{2, "history is record, skip or as-previous"}}},
        ErrorCase{"bad topic name",
                  "[a b]\n---\n",
                  {{1, "a topic line is [name], the name made of letters, digits, - _ and ."}}},
        ErrorCase{"empty topic name",
                  "[]\n---\n",
                  {{1, "a topic line is [name], the name made of letters, digits, - _ and ."}}},
        ErrorCase{"reserved topic name", "[Next]\n---\n", {{1, "'Next' is a link target, not a topic name"}}},
        ErrorCase{"topic defined twice",
                  "[a]\n---\n[A]\n---\n",
                  {{3, "topic 'A' is already defined at line 1"}}},
        ErrorCase{"unclosed link", "[a]\n---\n{x|a\n", {{3, "the link is not closed with '}'"}}},
        ErrorCase{"link inside a link",
                  "[a]\n---\n{x{y|a}|a}\n",
                  {{3, "'{' inside a link; write \\{ for the character"}}},
        ErrorCase{"stray brace",
                  "[a]\n---\nx}\n",
                  {{3, "'}' outside a link; write \\} for the character"}}},
        ErrorCase{"link of one field", "[a]\n---\n{x}\n", {{3, "a link is {text|target} or {text|K|target}"}}},
        ErrorCase{"link of four fields",
                  "[a]\n---\n{x|y|z|a}\n",
                  {{3, "a link is {text|target} or {text|K|target}"}}},
        ErrorCase{"link without text", "[a]\n---\n{|a}\n", {{3, "a link needs some text"}}},
        ErrorCase{"link without target", "[a]\n---\n{x| }\n", {{3, "a link needs a target"}}},
        ErrorCase{"unknown escape", "[a]\n---\n\\q\n", {{3, "unknown escape '\\q'"}}},
        ErrorCase{"escape at the end",
                  "[a]\n---\nx\\\n",
                  {{3, "a backslash at the end of a line escapes nothing"}}},
        ErrorCase{"short byte escape", "[a]\n---\n\\x4\n", {{3, "\\x needs two hexadecimal digits"}}},
        ErrorCase{"byte escape of 0",
                  "[a]\n---\n\\x00\n",
                  {{3, "\\x00 is the colour code byte and cannot be written"}}},
        ErrorCase{"tab", "[a]\n---\na\tb\n", {{3, "tab character; use spaces"}}},
        ErrorCase{"control character", "[a]\n---\na\x01" "b\n", {{3, "control character 0x01 in the text"}}},
        ErrorCase{"not in code page 437",
                  "[a]\n---\n\xE2\x82\xAC\n",
                  {{3, "character U+20AC is not in code page 437"}}},
        ErrorCase{"invalid UTF-8", "[a]\n---\n\xC3(\n", {{3, "the line is not valid UTF-8"}}},
        ErrorCase{"overlong UTF-8", "[a]\n---\n\xC0\xA0\n", {{3, "the line is not valid UTF-8"}}},
        ErrorCase{"errors on several lines",
                  "[a]\nshadow = maybe\n---\n\\q\n{x|nowhere}\n",
                  {{2, "shadow is yes or no"}, {4, "unknown escape '\\q'"}, {5, "no topic named 'nowhere'"}}}),
    CaseName);
// clang-format on

}  // namespace
}  // namespace quol::helpc
