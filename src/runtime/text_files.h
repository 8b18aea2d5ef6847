// Sequential reading of text files by file number, with the PC's file-name and
// line rules. Failures raise numbered errors (errors.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/mapped_file.h"

namespace quol {

constexpr int kLowestFileNumber = 1;
constexpr int kHighestFileNumber = 255;
// The one drive there is; its root is a folder of the host.
constexpr char kCurrentDrive = 'C';
// A full path, drive and separators included, may have at most this many characters.
constexpr std::size_t kMaxFullPathLength = 129;
// Files are read through a buffer of this many bytes per file number.
constexpr std::size_t kTextBufferSize = 512;

// The file table: file numbers 1-255, each open one with its handle and buffer.
// Files still open when the table goes are closed.
class TextFiles {
public:
    // The current drive's root, which is also its current directory, stands for
    // the process's current directory.
    TextFiles();
    explicit TextFiles(std::filesystem::path driveRoot);
    ~TextFiles();
    TextFiles(const TextFiles&) = delete;
    TextFiles& operator=(const TextFiles&) = delete;

    // Opens an existing file for reading as text under the file number.
    void OpenTextFile(const std::string& name, int fileNumber);
    // True when no further character can be read or the next one is Ctrl+Z.
    bool AtEndOfFile(int fileNumber);
    // The next line without its line end; error 62 at the end of the file,
    // error 5 when it takes more than 32767 bytes of the file, NULs included.
    // Part of the runtime's services; the rhyme files are read with AppendTextLine.
    std::string ReadTextLine(int fileNumber);
    // ReadTextLine's line appended to the text, so that many lines can share one
    // buffer; on an error the text may keep part of the line.
    void AppendTextLine(int fileNumber, std::string& text);
    // The whole file's bytes mapped, found and refused as OpenTextFile finds
    // and refuses it, without a file number; nothing when it cannot be mapped.
    std::optional<MappedFile> MapFile(const std::string& name) const;
    // The file's length in bytes when it was opened.
    std::uintmax_t FileLength(int fileNumber);
    void CloseAllFiles();
    // The host folder the current drive's root, and so its current directory, stands for.
    const std::filesystem::path& DriveRoot() const { return driveRoot_; }

private:
    class OpenFile;

    OpenFile& Opened(int fileNumber);
    std::filesystem::path FindOnHost(const std::string& name) const;

    std::filesystem::path driveRoot_;
    std::map<int, std::unique_ptr<OpenFile>> open_;
};

}  // namespace quol
