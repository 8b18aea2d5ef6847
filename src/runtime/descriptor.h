// A host file descriptor opened for reading, closed when its owner goes.
#pragma once

#include <unistd.h>

#include <utility>

namespace quol {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        // Only read from: its close cannot lose anything.
        if (fd_ >= 0) static_cast<void>(::close(fd_));
    }
    int Number() const { return fd_; }

private:
    int fd_;
};

}  // namespace quol
