// A help document in its binary records, ready to be laid out in a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "helpreader/help_format.h"

namespace quol::helpc {

struct StoredLine {
    std::string bytes;  // as stored: compressed or exactly the shown bytes
    bool compressed = false;
};

struct CompiledTopic {
    TopicHeader header;  // written as it is, counts included
    std::vector<LinkEntry> links;
    std::vector<StoredLine> lines;
};

struct CompiledDocument {
    std::vector<CompiledTopic> topics;  // topic 1 first
    std::vector<std::int16_t> targets;  // link target table, entry 1 first
};

}  // namespace quol::helpc
