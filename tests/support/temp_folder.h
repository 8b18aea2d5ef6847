// A fresh folder under the system's temporary folder, removed with its content
// when the fixture goes; and reading a file's bytes back.
#pragma once

#include <filesystem>
#include <string>

namespace quol::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes the bytes to a file at the relative path, creating its folders.
    void Write(const std::filesystem::path& relative, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// The whole file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace quol::test
