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

void CheckLineTable(const HelpDocument& document, const LineTable& lineTable) {
    Require(std::abs(lineTable[1]) == 1);
    for (int n = 1; n <= document.LineCount; ++n) {
        Require(std::abs(lineTable[n + 1]) >= std::abs(lineTable[n]));
    }
    Require(lineTable[document.LineCount + 1] > 0);
    for (std::size_t n = document.LineCount + 2; n < lineTable.size(); ++n) Require(lineTable[n] == 0);
}

void CheckLoadedTopic(const HelpDocument& document, const LineTable& lineTable, const LinkArray& links) {
    Require(FitsScreen(document.Window()));
    Require(document.Overlay == 0 || document.Overlay == 1);
    for (int i = 1; i <= document.LinkCount; ++i) {
        Require(links[i].LinkColumn >= 0 &&
                links[i].LinkColumn + links[i].LinkLength <= document.WindowWidth);
    }
    CheckLineTable(document, lineTable);
}

void FetchEveryLine(const HelpDocument& document, const LineTable& lineTable) {
    for (int n = -1; n <= kMaxLines + 2; ++n) {
        const std::string line = FetchLine(document, static_cast<std::int16_t>(n), lineTable);
        Require(line.size() <= kMaxStringLength);
        if (n < 1 || n > document.LineCount) Require(line.empty());
    }
}

void LoadEveryTopic(HelpDocument& document) {
    LineTable lineTable{};
    LinkArray links{};
    const int last = std::min<int>(document.Header.TopicCount, kMaxTopicsPerInput);
    // Topic 0 and the one past the end load topic 1.
    for (int topic = 0; topic <= last + 1; ++topic) {
        document.TopicNumber = static_cast<std::int16_t>(topic);
        LoadTopic(document, lineTable, links);
        if (document.Status != kStatusOk) {
            Require(document.Status == kStatusBadTopicHeader || document.Status > 0);
            document.Status = kStatusOk;
            continue;
        }
        Require(document.TopicNumber >= 1 && document.TopicNumber <= document.Header.TopicCount);
        CheckLoadedTopic(document, lineTable, links);
        FetchEveryLine(document, lineTable);
    }
}

}  // namespace
}  // namespace quol

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quol;
    const std::string stored(reinterpret_cast<const char*>(data), size);
    Require(ExpandLine(stored).size() <= kMaxStringLength);

    HelpDocument document;
    document.TopicNumber = 1;
    OpenHelpFile(InputFile(data, size), document);
    Require(document.FileHandle >= 5);
    if (document.Status == kStatusOk) LoadEveryTopic(document);
    CloseHandle(document.FileHandle);
    Require(IoErrorNumber() == 0);
    return 0;
}
