#include "runtime/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

namespace quol {
namespace {

// The mapped ranges the SIGBUS handler may repair, read by the handler without
// a lock: a slot is free when its end is 0.
constexpr std::size_t kGuardedRanges = 64;
struct GuardedRange {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
};
std::array<GuardedRange, kGuardedRanges> gRanges;
std::mutex gSlotsLock;
struct sigaction gPreviousAction;
std::uintptr_t gPageSize = 4096;  // read when the guard is installed, not in the handler

// Zero pages over the rest of the range from the faulting page, so that the
// access that faulted is made again and reads NULs. mmap is a bare system call,
// safe in a handler though POSIX does not list it.
bool RepairFault(std::uintptr_t address) {
    for (const GuardedRange& range : gRanges) {
        const std::uintptr_t end = range.end.load(std::memory_order_acquire);
        const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
        if (end == 0 || address < begin || address >= end) continue;
        const std::uintptr_t page = address & ~(gPageSize - 1);
        void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        return zeros != MAP_FAILED;
    }
    return false;
}

// Any other SIGBUS goes to whoever had the signal before: a handler, or the
// default action, which the faulting access meets again once this returns.
void OnBusError(int signo, siginfo_t* info, void* context) {
    if (RepairFault(reinterpret_cast<std::uintptr_t>(info->si_addr))) return;
    if ((gPreviousAction.sa_flags & SA_SIGINFO) != 0 && gPreviousAction.sa_sigaction != nullptr) {
        gPreviousAction.sa_sigaction(signo, info, context);
        return;
    }
    if (gPreviousAction.sa_handler != SIG_DFL && gPreviousAction.sa_handler != SIG_IGN) {
        gPreviousAction.sa_handler(signo);
        return;
    }
    ::signal(SIGBUS, SIG_DFL);
}

// Installed once, at the first mapping; false when the system refused it, and
// then nothing is mapped.
bool GuardInstalled() {
    static const bool kInstalled = [] {
        if (const long size = ::sysconf(_SC_PAGESIZE); size > 0)
            gPageSize = static_cast<std::uintptr_t>(size);
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = OnBusError;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        return ::sigaction(SIGBUS, &action, &gPreviousAction) == 0;
    }();
    return kInstalled;
}

std::optional<std::size_t> TakeSlot(std::uintptr_t begin, std::uintptr_t end) {
    const std::lock_guard lock(gSlotsLock);
    for (std::size_t slot = 0; slot < gRanges.size(); ++slot) {
        if (gRanges[slot].end.load(std::memory_order_relaxed) != 0) continue;
        gRanges[slot].begin.store(begin, std::memory_order_release);
        gRanges[slot].end.store(end, std::memory_order_release);
        return slot;
    }
    return std::nullopt;
}

void FreeSlot(std::size_t slot) {
    const std::lock_guard lock(gSlotsLock);
    gRanges[slot].end.store(0, std::memory_order_release);
}

}  // namespace

std::optional<MappedFile> MappedFile::Map(int fd, std::size_t size) {
    if (size == 0) return MappedFile{};
    if (!GuardInstalled()) return std::nullopt;
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) return std::nullopt;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::optional<std::size_t> slot = TakeSlot(begin, begin + size);
    if (!slot) {
        // Nothing was read through it: unmapping a fresh mapping cannot fail.
        ::munmap(data, size);
        return std::nullopt;
    }
    return MappedFile{static_cast<const char*>(data), size, *slot};
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      slot_(other.slot_) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        Unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        slot_ = other.slot_;
    }
    return *this;
}

MappedFile::~MappedFile() { Unmap(); }

void MappedFile::Unmap() {
    if (data_ == nullptr) return;
    // The range leaves the guard first, so that no repair maps over an address
    // the system may give to another mapping.
    FreeSlot(slot_);
    // munmap fails only for a range that is not a mapping, which this one is.
    ::munmap(const_cast<char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace quol
