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

WordTable::WordTable(std::size_t expectedWords)
    : slots_(std::bit_ceil(std::max(expectedWords * kSlotsPerWord, kFewestSlots)), kFree) {
    words_.reserve(expectedWords);
}

std::uint32_t WordTable::Add(std::string_view word) {
    const std::uint32_t hash = HashOf(word);
    std::size_t slot = SlotOf(word, hash);
    if (slots_[slot] != kFree) return slots_[slot] - 1;
    if ((words_.size() + 1) * kSlotsPerWord > slots_.size()) {
        Grow();
        slot = SlotOf(word, hash);
    }
    const auto number = static_cast<std::uint32_t>(words_.size());
    words_.push_back({static_cast<std::uint32_t>(letters_.size()),
                      static_cast<std::uint32_t>(word.size()), hash});
    letters_ += word;
    slots_[slot] = number + 1;
    return number;
}

std::optional<std::uint32_t> WordTable::Find(std::string_view word) const {
    const std::uint32_t held = slots_[SlotOf(word, HashOf(word))];
    if (held == kFree) return std::nullopt;
    return held - 1;
}

std::string_view WordTable::Word(std::uint32_t number) const {
    const Entry& entry = words_[number];
    return std::string_view(letters_).substr(entry.start, entry.length);
}

std::size_t WordTable::SlotOf(std::string_view word, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = slots_[slot];
        if (held == kFree) return slot;
        const Entry& entry = words_[held - 1];
        if (entry.hash == hash && entry.length == word.size() &&
            letters_.compare(entry.start, entry.length, word) == 0) {
            return slot;
        }
    }
}

void WordTable::Grow() {
    slots_.assign(slots_.size() * 2, kFree);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t number = 0; number < words_.size(); ++number) {
        std::size_t slot = words_[number].hash & mask;
        while (slots_[slot] != kFree) slot = (slot + 1) & mask;
        slots_[slot] = number + 1;
    }
}

}  // namespace quol
