// Opens each input as a help file, loads its topics and fetches every line,
// and traps when the reader breaks one of its promises about what it loaded.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "helpreader/help_reader.h"
#include "runtime/handle_files.h"
#include "runtime/strings.h"

namespace quol {
namespace {

// Keeps one input fast however many topics its header claims.
constexpr int kMaxTopicsPerInput = 300;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// The input as a file the reader opens by name: an in-memory file, rewritten
// for each input.
const std::string& InputFile(const std::uint8_t* data, std::size_t size) {
    static const int fd = ::memfd_create("help", MFD_CLOEXEC);
    static const std::string name = "/proc/self/fd/" + std::to_string(fd);
    Require(fd >= 0 && ::ftruncate(fd, 0) == 0);
    Require(size == 0 || ::pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
    return name;
}

void CheckLineTable(const HelpTopic& topic, const LineTable& lineTable) {
    Require(std::abs(lineTable[1]) == 1);
    for (int n = 1; n <= topic.LineCount(); ++n) {
        Require(std::abs(lineTable[n + 1]) >= std::abs(lineTable[n]));
    }
    Require(lineTable[topic.LineCount() + 1] > 0);
    for (std::size_t n = topic.LineCount() + 2; n < lineTable.size(); ++n)
        Require(lineTable[n] == 0);
}

void CheckLoadedTopic(const HelpTopic& topic, const LineTable& lineTable, const LinkArray& links) {
    Require(FitsScreen(topic.Window()));
    Require(topic.Overlay() == 0 || topic.Overlay() == 1);
    for (int i = 1; i <= topic.LinkCount(); ++i) {
        Require(links[i].LinkColumn >= 0 &&
                links[i].LinkColumn + links[i].LinkLength <= topic.Window().width);
    }
    CheckLineTable(topic, lineTable);
}

void FetchEveryLine(const HelpDocument& document, const HelpTopic& topic,
                    const LineTable& lineTable) {
    for (int n = -1; n <= kMaxLines + 2; ++n) {
        const std::string line =
            FetchLine(document, topic, static_cast<std::int16_t>(n), lineTable);
        Require(line.size() <= kMaxStringLength);
        if (n < 1 || n > topic.LineCount()) Require(line.empty());
    }
}

void LoadEveryTopic(const HelpDocument& document) {
    HelpTopic topic;
    LineTable lineTable{};
    LinkArray links{};
    const int last = std::min<int>(document.Header.TopicCount, kMaxTopicsPerInput);
    // Topic 0 and the one past the end load topic 1.
    for (int number = 0; number <= last + 1; ++number) {
        const std::int16_t status =
            LoadTopic(document, static_cast<std::int16_t>(number), topic, lineTable, links);
        if (status != kStatusOk) {
            Require(status == kStatusBadTopicHeader || status > 0);
            continue;
        }
        Require(topic.Number >= 1 && topic.Number <= document.Header.TopicCount);
        CheckLoadedTopic(topic, lineTable, links);
        FetchEveryLine(document, topic, lineTable);
    }
}

}  // namespace
}  // namespace quol

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quol;
    const std::string stored(reinterpret_cast<const char*>(data), size);
    Require(ExpandLine(stored).size() <= kMaxStringLength);

    HelpDocument document;
    const std::int16_t status = OpenHelpFile(InputFile(data, size), 1, document);
    Require(document.FileHandle >= 5);
    if (status == kStatusOk) LoadEveryTopic(document);
    CloseHandle(document.FileHandle);
    Require(IoErrorNumber() == 0);
    return 0;
}
