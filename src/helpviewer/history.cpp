/*
 * A bounded stack in one array: when full, Push copies entries 2 to 64 one place down, so Pop
 * stays a plain index step.
 */
#include "helpviewer/history.h"

#include <algorithm>

namespace quol {

void History::Push(const HistoryEntry& entry) {
    entries_[0] = entry;
    if (depth_ < kHistoryLimit) {
        ++depth_;
    } else {
        std::copy(entries_.begin() + 2, entries_.end(), entries_.begin() + 1);
    }
    entries_[depth_] = entries_[0];
}

HistoryEntry History::Pop() {
    if (depth_ != 0) {
        entries_[0] = entries_[depth_];
        --depth_;
    }
    return entries_[0];
}

}  // namespace quol
