// Distinct words numbered in the order they were first added, kept in one
// buffer of letters under an open-addressing table of numbers, so that a table
// of tens of thousands of words takes a few allocations and no node per word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quol {

class WordTable {
public:
    // Room for about this many words before the table grows.
    explicit WordTable(std::size_t expectedWords);

    // The word's number: the one it has, else the next, which it is given.
    std::uint32_t Add(std::string_view word);
    std::optional<std::uint32_t> Find(std::string_view word) const;
    std::size_t Size() const { return words_.size(); }
    std::string_view Word(std::uint32_t number) const;

private:
    struct Entry {
        std::uint32_t start;   // in letters_
        std::uint32_t length;
        std::uint32_t hash;
    };
    static constexpr std::uint32_t kFree = 0;  // a slot holds a word's number + 1

    // The slot that holds the word, else the free slot where it would go.
    std::size_t SlotOf(std::string_view word, std::uint32_t hash) const;
    void Grow();

    std::string letters_;
    std::vector<Entry> words_;
    std::vector<std::uint32_t> slots_;
};

}  // namespace quol
