// Makes an existing file unwritable for as long as the guard lives: read-only
// permissions, and the immutable flag where the file system has one, so that
// the file stays unwritable for a privileged user too.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace quol::test {

class UnwritableFile {
public:
    explicit UnwritableFile(std::string path) : path_(std::move(path)) {
        std::filesystem::permissions(path_, std::filesystem::perms::owner_read);
        SetImmutable(true);
    }
    ~UnwritableFile() { SetImmutable(false); }
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    // False where neither way keeps this process from writing the file.
    bool Holds() const {
        const int probe = ::open(path_.c_str(), O_RDWR);
        if (probe < 0) return true;
        ::close(probe);
        return false;
    }

private:
    void SetImmutable(bool on) const {
        const int fd = ::open(path_.c_str(), O_RDONLY);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }

    std::string path_;
};

}  // namespace quol::test
