// The JSON string escaper on its own: the program hands it only glyphs, so no
// control code reaches it through a whole run.
#include "quolrhyme/report.h"

#include <gtest/gtest.h>

#include <string>

namespace quol::rhyme_command {
namespace {

TEST(JsonString, EscapesQuotesBackslashesAndEveryControlCode) {
    struct Row {
        std::string text;
        std::string json;
    };
    const Row rows[] = {
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {std::string(1, '\0'), "\"\\u0000\""},
        {"\n\t", "\"\\u000a\\u0009\""},
        {"\x1f", "\"\\u001f\""},  // the last control code
        {" ~", "\" ~\""},         // the first and last printable ones
        {"\x7f", "\"\\u007f\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},  // UTF-8 goes through as it is
    };
    for (const Row& row : rows) EXPECT_EQ(JsonString(row.text), row.json) << row.json;
}

}  // namespace
}  // namespace quol::rhyme_command
