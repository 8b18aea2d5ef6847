#include "rhymes/list_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/strings.h"
#include "runtime/text_files.h"
#include "support/temp_folder.h"

namespace quol {
namespace {

using Lines = std::vector<std::string>;

// A file is mapped only when its lines need nothing but their line ends, and
// either way its lines are the text-file reader's.
TEST(ListText, GivesTheLinesTheTextFileReaderReads) {
    struct Case {
        std::string bytes;
        bool plain;
    };
    const Case cases[] = {
        {"", true},
        {"a\r\nb\r\n", true},
        {"a\r\nb", true},
        {"a\rb\r\r\n\r\n", true},
        {"\r\n", true},
        {std::string(kMaxStringLength, 'x') + "\r\n", true},
        {"a\nb\r\n", false},    // an LF of its own is text
        {"a\n\rb\r\n", false},  // and so is the CR after it
        {"\nb\r\n", false},
        {"a\r\n\nb", false},
        {std::string("a\0b\r\n", 5), false},  // NULs are dropped
        {"a\r\n\x1a"
         "b\r\n",
         false},  // Ctrl+Z ends the file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPlainText(c.bytes), c.plain) << testing::PrintToString(c.bytes);
        test::TempFolder folder;
        folder.Write("A.1", c.bytes);
        TextFiles files(folder.Path());
        const ListText text = ListText::Load(files, "A.1");
        const std::vector<std::string_view> views = text.Lines();
        EXPECT_EQ(Lines(views.begin(), views.end()), LoadRhymeLines(files, "A.1"))
            << testing::PrintToString(c.bytes);
    }
}

TEST(ListText, KeepsTheFirst1000LinesAndRaisesTheReadersErrors) {
    test::TempFolder folder;
    std::string many;
    for (int i = 0; i < 1002; ++i) many += std::to_string(i) + "\r\n";
    // What lies past the lines kept is never read, and need not be plain.
    many += std::string("\0\n\x1a", 3);
    EXPECT_TRUE(IsPlainText(many));
    folder.Write("A.1", many);
    folder.Write("A.2", "a\r\n" + std::string(kMaxStringLength + 1, 'x') + "\r\n");
    TextFiles files(folder.Path());
    const ListText text = ListText::Load(files, "A.1");
    const std::vector<std::string_view> lines = text.Lines();
    ASSERT_EQ(lines.size(), kMaxRhymeLines);
    EXPECT_EQ(lines.back(), "999");
    EXPECT_EQ(text.LineBytes(), 10u * 1 + 90 * 2 + 900 * 3);
    for (const auto& [name, number] :
         {std::pair{"A.2", error::kIllegalFunctionCall}, std::pair{"A.3", error::kFileNotFound}}) {
        try {
            ListText::Load(files, name);
            ADD_FAILURE() << name << " was read";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.Number(), number) << name;
        }
    }
}

}  // namespace
}  // namespace quol
