// Distinct words numbered in the order they were first added, kept end to end
// in one buffer of letters under an open-addressing table of numbers, so that
// tens of thousands of words take a few allocations and no node each.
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
    // Room for about this many words of this many letters in all before it grows.
    WordTable(std::size_t expectedWords, std::size_t expectedLetters);

    // The word's number: the one it has, else the next, which it is given.
    std::uint32_t Add(std::string_view word);
    std::optional<std::uint32_t> Find(std::string_view word) const;
    std::size_t Size() const { return starts_.size() - 1; }
    std::string_view Word(std::uint32_t number) const;

private:
    static constexpr std::uint32_t kFree = 0;  // a slot holds a word's number + 1

    // The slot that holds the word, else the free slot where it would go.
    std::size_t SlotOf(std::string_view word) const;
    void Grow();

    std::string letters_;
    std::vector<std::uint32_t> starts_;  // word n is letters_[starts_[n], starts_[n + 1])
    std::vector<std::uint32_t> slots_;
};

}  // namespace quol
