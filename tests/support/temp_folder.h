// A fresh folder under the system's temporary folder, removed with its content
// when the fixture goes.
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

}  // namespace quol::test
