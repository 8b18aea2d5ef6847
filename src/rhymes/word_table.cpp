/*
 * Numbers words by keeping their letters in one buffer and their numbers in a power-of-two slot
 * table. Add and Find both go through SlotOf, which probes from the word's hash to the word or a
 * free slot. Numbers index starts_, not the slots, so growth leaves them unchanged, but an Add may
 * move the letters and invalidate views that Word returned.
 */
#include "rhymes/word_table.h"

#include <algorithm>
#include <bit>

namespace quol {
namespace {

// At most half the slots are taken, so a probe meets a free slot soon.
constexpr std::size_t kSlotsPerWord = 2;
constexpr std::size_t kFewestSlots = 16;

std::uint32_t HashOf(std::string_view word) {
    std::uint32_t hash = 2166136261u;  // 32-bit FNV-1a
    for (const char c : word) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

// SlotOf's mask needs a power-of-two slot count; the single 0 in starts_ makes Size() 0 at first.
WordTable::WordTable(std::size_t expectedWords, std::size_t expectedLetters)
    : starts_{0},
      slots_(std::bit_ceil(std::max(expectedWords * kSlotsPerWord, kFewestSlots)), kFree) {
    letters_.reserve(expectedLetters);
    starts_.reserve(expectedWords + 1);
}

std::uint32_t WordTable::Add(std::string_view word) {
    std::size_t slot = SlotOf(word);
    if (slots_[slot] != kFree) return slots_[slot] - 1;
    // With 16 slots, the ninth word gives 9 * 2 = 18 > 16 and doubles them. The slot is then
    // sought again, as the mask has changed.
    if ((Size() + 1) * kSlotsPerWord > slots_.size()) {
        Grow();
        slot = SlotOf(word);
    }
    const auto number = static_cast<std::uint32_t>(Size());
    letters_ += word;
    starts_.push_back(static_cast<std::uint32_t>(letters_.size()));
    slots_[slot] = number + 1;
    return number;
}

std::optional<std::uint32_t> WordTable::Find(std::string_view word) const {
    const std::uint32_t held = slots_[SlotOf(word)];
    if (held == kFree) return std::nullopt;
    return held - 1;
}

std::string_view WordTable::Word(std::uint32_t number) const {
    return std::string_view(letters_).substr(starts_[number], starts_[number + 1] - starts_[number]);
}

// The loop ends on an absent word only because Add keeps slots free.
std::size_t WordTable::SlotOf(std::string_view word) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = HashOf(word) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = slots_[slot];
        if (held == kFree || Word(held - 1) == word) return slot;
    }
}

void WordTable::Grow() {
    slots_.assign(slots_.size() * 2, kFree);
    for (std::uint32_t number = 0; number < Size(); ++number) {
        slots_[SlotOf(Word(number))] = number + 1;
    }
}

}  // namespace quol
