/*
 * Checks a table that numbers words from 0 as they are added, gives a repeated word its first
 * number, and finds words and numbers from each other, also after growing.
 */
#include "rhymes/word_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quol {
namespace {

TEST(WordTable, NumbersWordsInTheOrderFirstAdded) {
    WordTable table(4, 16);
    EXPECT_EQ(table.Add("night"), 0u);
    EXPECT_EQ(table.Add("nigh"), 1u);   // a prefix is another word
    EXPECT_EQ(table.Add("nights"), 2u);
    EXPECT_EQ(table.Add("night"), 0u);
    EXPECT_EQ(table.Size(), 3u);
    EXPECT_EQ(table.Word(1), "nigh");
    EXPECT_EQ(table.Find("nights"), 2u);
    EXPECT_EQ(table.Find("nightsx"), std::nullopt);
    EXPECT_EQ(table.Find(""), std::nullopt);
}

// Far more words than it was made for, so that it grows many times.
TEST(WordTable, KeepsEveryWordAndItsNumberAsItGrows) {
    WordTable table(1, 0);
    std::vector<std::string> words;
    // 100003 is prime and i stays below it, so no two remainders are equal. A repeated word would
    // get its earlier number and fail the check on Add.
    for (int i = 0; i < 5000; ++i) words.push_back("w" + std::to_string(i * 7919 % 100003));
    for (std::size_t i = 0; i < words.size(); ++i) ASSERT_EQ(table.Add(words[i]), i) << words[i];
    ASSERT_EQ(table.Size(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(table.Find(words[i]), i);
        EXPECT_EQ(table.Word(static_cast<std::uint32_t>(i)), words[i]);
    }
    EXPECT_EQ(table.Find("w100003"), std::nullopt);
}

}  // namespace
}  // namespace quol
