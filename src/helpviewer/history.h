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

// Entries 1 to Depth() hold the history, entry 1 the oldest. Entry 0 is the
// staging slot every entry is written and read through. Entries are not
// cleared when taken.
class History {
public:
    // Appends the entry; at the limit the oldest entry is dropped.
    void Push(const HistoryEntry& entry);
    // Takes the newest entry. With an empty history nothing is taken and the
    // staging slot gives what it held last.
    HistoryEntry Pop();
    // Home: the next Pop takes entry 1, whatever the depth was, even one left
    // from an earlier history or never written.
    void KeepOnlyTheOldest() { depth_ = 1; }
    std::int16_t Depth() const { return depth_; }

private:
    std::array<HistoryEntry, kHistoryLimit + 1> entries_{};
    std::int16_t depth_ = 0;
};

}  // namespace quol
