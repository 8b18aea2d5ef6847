#include "runtime/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/control_codes.h"
#include "runtime/descriptor.h"
#include "runtime/errors.h"
#include "runtime/host_names.h"
#include "runtime/strings.h"

namespace quol {
namespace {

using control::kCarriageReturn;
using control::kEndOfFile;
using control::kLineFeed;
using control::kNul;

bool IsLineControl(unsigned char c) { return c == kCarriageReturn || c == kNul || c == kEndOfFile; }

constexpr std::size_t kBaseNameLength = 8;
constexpr std::size_t kExtensionLength = 3;

void RequireFileNumber(int fileNumber) {
    if (fileNumber < kLowestFileNumber || fileNumber > kHighestFileNumber) {
        RaiseError(error::kBadFileNameOrNumber);
    }
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsForbiddenNameCharacter(unsigned char c) {
    constexpr std::string_view kForbidden = "\"+,:;<=>[]|*?";
    return c < 32 || kForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

bool HasDriveLetter(const std::string& name) {
    return name.size() >= 2 && name[1] == ':' && name[0] >= 'A' && name[0] <= 'Z';
}

// The upper-cased name without its drive letter; only the current drive exists.
std::string PathOnCurrentDrive(const std::string& upperName) {
    if (!HasDriveLetter(upperName)) return upperName;
    if (upperName[0] != kCurrentDrive) RaiseError(error::kDeviceUnavailable);
    return upperName.substr(2);
}

// The path as the system completes it: drive, root (the current directory), name.
std::string FullPath(const std::string& path) {
    std::string full{kCurrentDrive, ':'};
    if (path.empty() || !IsSeparator(path.front())) full += '\\';
    full += path;
    return full;
}

// The name parts below the root; an empty part stands for a doubled or trailing separator.
std::vector<std::string> SplitParts(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = path.empty() || !IsSeparator(path.front()) ? 0 : 1;
    if (start >= path.size()) return parts;
    while (true) {
        auto end = std::find_if(path.begin() + static_cast<std::ptrdiff_t>(start), path.end(),
                                IsSeparator);
        auto endIndex = static_cast<std::size_t>(end - path.begin());
        parts.push_back(path.substr(start, endIndex - start));
        if (end == path.end()) return parts;
        start = endIndex + 1;
    }
}

bool IsDotEntry(const std::string& part) { return part == "." || part == ".."; }

void RequireOneDotAtMost(const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        if (!IsDotEntry(part) && std::count(part.begin(), part.end(), '.') > 1) {
            RaiseError(error::kBadFileName);
        }
    }
}

// 8.3 form: a dot goes before the ninth character of a part without one; a base
// name too long for its dot is cut to eight characters; extensions keep three.
std::string ShortenPart(const std::string& part) {
    std::size_t dot = part.find('.');
    std::string base = part.substr(0, dot);
    std::string extension = dot == std::string::npos ? std::string{} : part.substr(dot + 1);
    if (dot == std::string::npos && base.size() > kBaseNameLength) {
        extension = base.substr(kBaseNameLength);
    }
    base.resize(std::min(base.size(), kBaseNameLength));
    extension.resize(std::min(extension.size(), kExtensionLength));
    return extension.empty() ? base : base + "." + extension;
}

// Resolves "." and ".." and shortens the other parts; a ".." above the root or
// an empty part names no path.
std::vector<std::string> ResolveParts(const std::vector<std::string>& parts) {
    std::vector<std::string> resolved;
    for (const std::string& part : parts) {
        if (part.empty()) RaiseError(error::kPathNotFound);
        if (part == ".") continue;
        if (part == "..") {
            if (resolved.empty()) RaiseError(error::kPathNotFound);
            resolved.pop_back();
            continue;
        }
        resolved.push_back(ShortenPart(part));
    }
    return resolved;
}

// The name as the system stores it: its parts below the drive's root.
std::vector<std::string> StoredPathParts(const std::string& name) {
    std::string path = PathOnCurrentDrive(UpperCase(name));
    // A colon past the drive letter is among the forbidden characters.
    if (std::any_of(path.begin(), path.end(), [](char c) {
            return IsForbiddenNameCharacter(static_cast<unsigned char>(c));
        })) {
        RaiseError(error::kBadFileName);
    }
    std::vector<std::string> parts = SplitParts(path);
    RequireOneDotAtMost(parts);
    if (FullPath(path).size() > kMaxFullPathLength) RaiseError(error::kBadFileName);
    return ResolveParts(parts);
}

int OpenRefusal(int systemError) {
    switch (systemError) {
        case ENOENT: return error::kFileNotFound;
        case ENOTDIR: return error::kPathNotFound;
        case EMFILE:
        case ENFILE: return error::kTooManyFiles;
        case EACCES:
        case EPERM:
        case EISDIR: return error::kPathFileAccessError;
        default: return error::kFileNotFound;
    }
}

int ReadFailure(int systemError) {
    return systemError == EIO ? error::kDeviceIoError : error::kPathFileAccessError;
}

struct OpenedForReading {
    Descriptor file;
    std::uintmax_t length;
};

// Only a regular file is read. A folder is refused as the system refuses it,
// access denied, and so are pipes and devices, which could keep a read waiting
// or feeding NULs for ever; opening without blocking lets a pipe's open return.
OpenedForReading OpenForReading(const std::filesystem::path& path) {
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.Number() < 0) RaiseError(OpenRefusal(errno));
    struct stat status {};
    if (::fstat(file.Number(), &status) != 0) RaiseError(OpenRefusal(errno));
    if (!S_ISREG(status.st_mode)) RaiseError(error::kPathFileAccessError);
    return {std::move(file), static_cast<std::uintmax_t>(status.st_size)};
}

}  // namespace

// One open file number: its handle and its read-ahead buffer.
class TextFiles::OpenFile {
public:
    OpenFile(Descriptor file, std::uintmax_t length) : file_(std::move(file)), length_(length) {}

    std::uintmax_t Length() const { return length_; }

    bool AtEnd() {
        std::optional<unsigned char> next = Peek();
        return !next || *next == kEndOfFile;
    }

    void AppendLine(std::string& line) {
        if (AtEnd()) RaiseError(error::kInputPastEndOfFile);
        // The file's bytes the line takes, the dropped NULs included, so that a
        // file of NULs cannot keep one read going for as long as it is long.
        std::size_t taken = 0;
        bool afterLineFeed = false;
        while (!AtEnd()) {
            const unsigned char* run = &buffer_[position_];
            if (const std::size_t plain = PlainBytes(); plain > 0) {
                TakeCounted(taken, plain);
                line.append(reinterpret_cast<const char*>(run), plain);
                afterLineFeed = run[plain - 1] == kLineFeed;
                continue;
            }
            const unsigned char c = *run;  // a CR or a NUL
            // A CR right after an LF is text, like the LF itself.
            if (c == kCarriageReturn && !afterLineFeed) {
                Take();
                if (Peek() == kLineFeed) Take();
                break;
            }
            TakeCounted(taken, 1);
            if (c == kNul) continue;
            line += static_cast<char>(c);
            afterLineFeed = false;
        }
    }

private:
    std::optional<unsigned char> Peek() {
        if (position_ == filled_ && !physicalEnd_) Refill();
        if (position_ == filled_) return std::nullopt;
        return buffer_[position_];
    }

    unsigned char Take() { return buffer_[position_++]; }

    // The buffered bytes from the read position that are text as they stand:
    // those before the next CR, NUL or Ctrl+Z, which the line rules look at one by one.
    std::size_t PlainBytes() const {
        const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(position_);
        const auto last = buffer_.begin() + static_cast<std::ptrdiff_t>(filled_);
        return static_cast<std::size_t>(
            std::find_if(first, last, [](unsigned char c) { return IsLineControl(c); }) - first);
    }

    // Takes buffered bytes that count toward the line's length; the byte that
    // takes it past the longest line is the last one taken, and fails the read.
    void TakeCounted(std::size_t& taken, std::size_t bytes) {
        if (bytes > kMaxStringLength - taken) {
            position_ += kMaxStringLength - taken + 1;
            RaiseError(error::kIllegalFunctionCall);
        }
        position_ += bytes;
        taken += bytes;
    }

    void Refill() {
        ssize_t count;
        do count = ::read(file_.Number(), buffer_.data(), buffer_.size());
        while (count < 0 && errno == EINTR);
        if (count < 0) RaiseError(ReadFailure(errno));
        position_ = 0;
        filled_ = static_cast<std::size_t>(count);
        physicalEnd_ = count == 0;
    }

    Descriptor file_;
    std::uintmax_t length_;
    std::array<unsigned char, kTextBufferSize> buffer_{};
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool physicalEnd_ = false;
};

TextFiles::TextFiles() : TextFiles(std::filesystem::current_path()) {}

TextFiles::TextFiles(std::filesystem::path driveRoot) : driveRoot_(std::move(driveRoot)) {}

TextFiles::~TextFiles() = default;

void TextFiles::OpenTextFile(const std::string& name, int fileNumber) {
    RequireFileNumber(fileNumber);
    if (name.empty()) RaiseError(error::kBadFileNameOrNumber);
    if (open_.contains(fileNumber)) RaiseError(error::kFileAlreadyOpen);
    OpenedForReading opened = OpenForReading(FindOnHost(name));
    open_.emplace(fileNumber, std::make_unique<OpenFile>(std::move(opened.file), opened.length));
}

std::optional<MappedFile> TextFiles::MapFile(const std::string& name) const {
    if (name.empty()) RaiseError(error::kBadFileNameOrNumber);
    const OpenedForReading opened = OpenForReading(FindOnHost(name));
    if (opened.length > SIZE_MAX) return std::nullopt;
    return MappedFile::Map(opened.file.Number(), static_cast<std::size_t>(opened.length));
}

bool TextFiles::AtEndOfFile(int fileNumber) { return Opened(fileNumber).AtEnd(); }

std::uintmax_t TextFiles::FileLength(int fileNumber) { return Opened(fileNumber).Length(); }

std::string TextFiles::ReadTextLine(int fileNumber) {
    std::string line;
    AppendTextLine(fileNumber, line);
    return line;
}

void TextFiles::AppendTextLine(int fileNumber, std::string& text) {
    Opened(fileNumber).AppendLine(text);
}

void TextFiles::CloseAllFiles() { open_.clear(); }

TextFiles::OpenFile& TextFiles::Opened(int fileNumber) {
    auto found = open_.find(fileNumber);
    if (found == open_.end()) RaiseError(error::kBadFileNameOrNumber);
    return *found->second;
}

std::filesystem::path TextFiles::FindOnHost(const std::string& name) const {
    std::vector<std::string> parts = StoredPathParts(name);
    std::filesystem::path here = driveRoot_;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        here = MatchEntry(here, parts[i]);
        std::error_code error;
        bool last = i + 1 == parts.size();
        if (!last && !std::filesystem::is_directory(here, error)) RaiseError(error::kPathNotFound);
    }
    return here;
}

}  // namespace quol
