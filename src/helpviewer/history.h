// The viewer's history of visited topics: at most 64 entries, the oldest dropped.
#pragma once

#include <array>
#include <cstdint>

namespace quol {

struct HistoryEntry {
    std::int16_t TopicNumber = 0;
    std::int16_t FocusLink = 0;
    std::int16_t TopLine = 0;
    bool operator==(const HistoryEntry&) const = default;
};

constexpr int kHistoryLimit = 64;

// Entries 1 to HistoryDepth hold the history, entry 1 the oldest. Entry 0 is
// the staging slot every entry is written and read through.
using History = std::array<HistoryEntry, kHistoryLimit + 1>;

// Appends the entry; at the limit the oldest entry is dropped.
void PushHistory(History& history, std::int16_t& depth, const HistoryEntry& entry);
// Takes the newest entry. With an empty history nothing is taken and the
// staging slot gives what it held last.
HistoryEntry PopHistory(History& history, std::int16_t& depth);

}  // namespace quol
