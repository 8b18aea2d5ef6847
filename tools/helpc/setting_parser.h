// The help source's settings: one "key = value" line applied to a topic's settings.
#pragma once

#include <string_view>

#include "helpc/help_source.h"
#include "helpc/source_text.h"

namespace quol::helpc {

// The settings with the key set to the value the words give.
Parsed<TopicSettings> ApplySetting(std::string_view key, const WordList& words,
                                   TopicSettings settings);

}  // namespace quol::helpc
