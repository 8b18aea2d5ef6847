// quolrhyme's exit statuses.
#pragma once

namespace quol::rhyme_command {

constexpr int kAllFound = 0;
constexpr int kSomeNotFound = 1;
constexpr int kUsageOrData = 2;

}  // namespace quol::rhyme_command
