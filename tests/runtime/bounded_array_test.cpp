/*
 * Checks an array with inclusive lower and upper bounds that are set when it is created. It goes
 * between two states: without bounds, where indexing raises error 9, and created, where elements
 * start out zero or empty. Create works only from the first state and raises 10 otherwise, Release
 * leads back to it, and Recreate works from either one.
 */
#include "runtime/bounded_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/raised_error.h"

namespace quol {
namespace {

using test::RaisedError;

struct Record {
    std::int16_t number;
    char bytes[6];
};

TEST(BoundedArray, ANewArrayIsAllZeroWithinItsBounds) {
    BoundedArray<std::string> strings(1, 3);
    BoundedArray<std::int16_t> numbers(-2, 2);
    BoundedArray<Record> records(0, 1);

    EXPECT_EQ(strings[1], "");
    EXPECT_EQ(strings[3], "");
    EXPECT_EQ(numbers[-2], 0);
    EXPECT_EQ(numbers[2], 0);
    EXPECT_EQ(records[1].number, 0);
    // The explicit length makes the comparison cover six bytes; without it the string would end at
    // the first zero.
    EXPECT_EQ(std::string(records[1].bytes, 6), std::string(6, '\0'));
}

TEST(BoundedArray, ElementsAreAssignedAndReadByIndex) {
    BoundedArray<std::string> lines(5, 7);
    lines[5] = "first";
    lines[7] = "last";
    EXPECT_EQ(lines[5], "first");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "last");
    EXPECT_EQ(lines.Lower(), 5);
    EXPECT_EQ(lines.Upper(), 7);
}

TEST(BoundedArray, BoundsAreCheckedWithError9) {
    BoundedArray<int> single(4, 4);
    BoundedArray<int> never;
    // An upper bound below the lower one is refused, while equal bounds, as in single, make an
    // array of one element.
    EXPECT_EQ(RaisedError([] { BoundedArray<int>(2, 1); }), 9);
    EXPECT_EQ(RaisedError([&] { single[3]; }), 9);
    EXPECT_EQ(RaisedError([&] { single[5]; }), 9);
    EXPECT_EQ(RaisedError([&] { never[0]; }), 9);
    // RaisedError gives 0 when nothing was raised.
    EXPECT_EQ(RaisedError([&] { single[4] = 1; }), 0);
}

TEST(BoundedArray, CreatingItAgainRaises10AndKeepsIt) {
    BoundedArray<int> numbers(1, 2);
    numbers[2] = 42;
    EXPECT_EQ(RaisedError([&] { numbers.Create(1, 5); }), 10);
    EXPECT_EQ(numbers.Upper(), 2);
    EXPECT_EQ(numbers[2], 42);
}

TEST(BoundedArray, RecreatingReleasesAndStartsEmptyWithNewBounds) {
    BoundedArray<std::string> lines;
    lines.Recreate(1, 2);
    lines[2] = "old";
    lines.Recreate(0, 9);
    EXPECT_EQ(lines.Lower(), 0);
    EXPECT_EQ(lines.Upper(), 9);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(RaisedError([&] { lines.Recreate(3, 2); }), 9);
}

TEST(BoundedArray, AReleasedArrayCanBeCreatedAgain) {
    BoundedArray<int> numbers(1, 2);
    numbers.Release();
    EXPECT_FALSE(numbers.Exists());
    EXPECT_EQ(RaisedError([&] { numbers[1]; }), 9);
    numbers.Create(1, 3);
    EXPECT_EQ(numbers[3], 0);
}

}  // namespace
}  // namespace quol
