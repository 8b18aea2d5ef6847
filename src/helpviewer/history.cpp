/*
 * Keeps a bounded stack of visited topics in a fixed array: a push at depth 64 moves entries 2 to
 * 64 into 1 to 63 and refills 64.
 */
#include "helpviewer/history.h"

#include <algorithm>

namespace quol {

void PushHistory(History& history, std::int16_t& depth, const HistoryEntry& entry) {
    history[0] = entry;
    if (depth < kHistoryLimit) {
        ++depth;
    } else {
        std::copy(history.begin() + 2, history.end(), history.begin() + 1);
    }
    history[depth] = history[0];
}

HistoryEntry PopHistory(History& history, std::int16_t& depth) {
    if (depth != 0) {
        history[0] = history[depth];
        --depth;
    }
    return history[0];
}

}  // namespace quol
