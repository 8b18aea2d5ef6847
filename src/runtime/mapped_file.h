// A regular file's bytes mapped read-only, so that the pages stay clean and
// shared with the page cache instead of being copied. A file that shrinks while
// it is mapped would raise SIGBUS on a page past its new end: the mapping's
// pages from the faulting one on then read as NULs instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quol {

class MappedFile {
public:
    // The open file's first `size` bytes; nothing when the system cannot map
    // them or too many files are mapped already. A size of 0 maps nothing.
    static std::optional<MappedFile> Map(int fd, std::size_t size);

    MappedFile() = default;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::string_view Bytes() const { return {data_, size_}; }

private:
    MappedFile(const char* data, std::size_t size, std::size_t slot)
        : data_(data), size_(size), slot_(slot) {}
    void Unmap();

    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t slot_ = 0;  // its place among the guarded ranges
};

}  // namespace quol
