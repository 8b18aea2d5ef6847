/*
 * Gives file access through small integer handles that are the host's own descriptors, and reports
 * failures through one shared error number instead of raising. Each operation first clears that
 * number, then sets it if a step fails, so a caller must ask for it before starting another
 * operation. Host errors are translated to the program's numbers on the way. OpenHandle checks its
 * arguments, opens the file, and refuses whatever does not fit the handle rules.
 */
#include "runtime/handle_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "runtime/errors.h"
#include "runtime/host_names.h"

namespace quol {
namespace {

// The condition table's numbers that no other service uses; the others are
// the program's error numbers.
constexpr std::int16_t kTooManyFiles = 78;  // the text files' "too many files" is 67
constexpr std::int16_t kBadAccessCode = 82;
constexpr std::int16_t kZeroLengthRead = 83;
constexpr std::int16_t kOtherSystemError = 127;

constexpr std::size_t kMaxNameLength = 64;
constexpr std::uint16_t kHighestAccessCode = 2;
constexpr std::uint16_t kHighestSharingCode = 4;
// Handles 0-4 are the standard devices: never handed out, never closed.
constexpr int kFirstFileHandle = 5;
constexpr int kHighestHandle = INT16_MAX;

// Zero means the latest operation succeeded. It is shared by all handles, not kept per handle.
std::int16_t gErrorNumber = 0;

// The frame of every file operation starts here.
void BeginFileOperation() { gErrorNumber = 0; }

void Fail(std::int16_t number) { gErrorNumber = number; }

std::int16_t ErrorNumberOfHostError(int hostError) {
    switch (hostError) {
        case ENOENT: return error::kFileNotFound;
        case ENOTDIR:
        case ELOOP: return error::kPathNotFound;
        case EMFILE:
        case ENFILE: return kTooManyFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY: return error::kPathFileAccessError;
        case EBADF: return error::kBadFileNameOrNumber;
        case EIO: return error::kDeviceIoError;
        case ENXIO:
        case ENODEV: return error::kDeviceUnavailable;
        case ENAMETOOLONG: return error::kBadFileName;
        // Host errors without a number of their own end up here, so a failure never leaves the
        // error number at 0.
        default: return kOtherSystemError;
    }
}

void FailWithHostError(int hostError) { Fail(ErrorNumberOfHostError(hostError)); }

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The host says "no such entry" for a missing file and a missing directory alike.
bool ParentDirectoryExists(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // A bare name lies in the current directory, which is taken to exist.
    if (slash == std::string::npos) return true;
    // For "/a" the part before the slash is empty, so the root has to be named explicitly.
    return IsDirectory(slash == 0 ? std::string("/") : path.substr(0, slash));
}

std::int16_t ErrorNumberOfFailedOpen(int hostError, const std::string& path) {
    // Splits the host's single answer: "help/a.txt" gives 76 when the folder help is missing, and
    // 53 when only the file is.
    if (hostError == ENOENT && !ParentDirectoryExists(path)) return error::kPathNotFound;
    return ErrorNumberOfHostError(hostError);
}

bool IsValidName(const std::string& name) {
    // An embedded NUL would end the path early at c_str() and open a different file.
    return !name.empty() && name.size() <= kMaxNameLength && name.find('\0') == std::string::npos;
}

int OpenFlags(std::int16_t access) {
    // Indexed by the access code, so the caller must have checked that it is 0-2, as OpenHandle
    // does.
    constexpr int kFlagsOfAccess[] = {O_RDONLY, O_WRONLY, O_RDWR};
    // Non-blocking so that a FIFO in the file's place cannot stall the open.
    return kFlagsOfAccess[access] | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
}

// Devices, FIFOs and directories are not files to read help from.
bool IsRegularFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Moves a descriptor out of the standard devices' range: CloseHandle refuses
// handles 0-4, so a file opened there could never be closed.
int AboveStandardDevices(int fd) {
    if (fd >= kFirstFileHandle) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kFirstFileHandle);
    // The old descriptor is closed whether or not the copy worked. Its close may change errno,
    // which OpenHandle still reads when the copy failed.
    const int savedError = errno;
    ::close(fd);
    errno = savedError;
    return moved;
}

Handle FailedOpen(std::int16_t number) {
    Fail(number);
    return kNoHandle;
}

Handle RejectOpened(int fd, std::int16_t number) {
    ::close(fd);
    return FailedOpen(number);
}

std::optional<off_t> MovePosition(Handle handle, off_t offset, int whence) {
    const off_t result = ::lseek(handle, offset, whence);
    if (result < 0) {
        FailWithHostError(errno);
        return std::nullopt;
    }
    return result;
}

// File positions are 32-bit: larger host offsets wrap as a 32-bit register would.
std::int32_t AsFilePosition(off_t offset) {
    // A file offset of 3000000000 comes back as -1294967296, and 2^32 + 5 as 5.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(offset));
}

}  // namespace

Handle OpenHandle(const std::string& name, std::int16_t access, std::int16_t sharing) {
    BeginFileOperation();
    if (!IsValidName(name)) return FailedOpen(error::kBadFileName);
    // As unsigned values negative codes become large, -1 being 65535, so one comparison rejects
    // both ends.
    if (static_cast<std::uint16_t>(access) > kHighestAccessCode ||
        static_cast<std::uint16_t>(sharing) > kHighestSharingCode) {
        return FailedOpen(kBadAccessCode);
    }
    const std::string path = MatchPath(name).string();
    const int opened = ::open(path.c_str(), OpenFlags(access));
    if (opened < 0) return FailedOpen(ErrorNumberOfFailedOpen(errno, path));
    // Tests the open descriptor rather than the path, so the answer is about the very file that
    // was opened.
    if (!IsRegularFile(opened)) return RejectOpened(opened, error::kPathFileAccessError);
    const int fd = AboveStandardDevices(opened);
    if (fd < 0) return FailedOpen(ErrorNumberOfHostError(errno));
    // A larger number would not fit the 16-bit handle and would come out as a different one.
    if (fd > kHighestHandle) return RejectOpened(fd, kTooManyFiles);
    return static_cast<Handle>(fd);
}

void CloseHandle(Handle handle) {
    BeginFileOperation();
    // Negative handles such as kNoHandle pass this test; the host then refuses them with EBADF,
    // which gives the same error number.
    if (handle >= 0 && handle < kFirstFileHandle) return Fail(error::kBadFileNameOrNumber);
    if (::close(handle) != 0) FailWithHostError(errno);
}

std::size_t ReadIntoMemory(Handle handle, std::span<std::byte> destination) {
    BeginFileOperation();
    if (destination.empty()) {
        Fail(kZeroLengthRead);
        return 0;
    }
    std::size_t done = 0;
    // One read may deliver less than was asked for, so reading goes on until the destination is
    // full, the file ends or an error comes. Asking for 100 bytes with 30 left stores 30, then
    // reads 0, sets error 62 and returns 30.
    while (done < destination.size()) {
        const ssize_t got = ::read(handle, destination.data() + done, destination.size() - done);
        // A signal arrived before any data did; nothing is lost by asking again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            FailWithHostError(errno);
            break;
        }
        if (got == 0) {
            Fail(error::kInputPastEndOfFile);
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::size_t ReadIntoString(Handle handle, std::string& text) {
    // The span covers the string's present size, so the caller must size it first; an empty string
    // ends in kZeroLengthRead.
    return ReadIntoMemory(handle, std::as_writable_bytes(std::span(text.data(), text.size())));
}

void SeekHandle(Handle handle, std::int32_t position) {
    BeginFileOperation();
    if (handle == 0) return Fail(error::kBadFileNameOrNumber);
    // Going through uint32_t keeps a negative position from becoming a negative offset: -1 means
    // 4294967295. Seeking past the end is no error in itself; the next read reports it.
    MovePosition(handle, static_cast<off_t>(static_cast<std::uint32_t>(position)), SEEK_SET);
}

std::int32_t HandlePosition(Handle handle) {
    BeginFileOperation();
    const auto position = MovePosition(handle, 0, SEEK_CUR);
    return position ? AsFilePosition(*position) : -1;
}

std::int32_t HandleLength(Handle handle) {
    BeginFileOperation();
    const auto position = MovePosition(handle, 0, SEEK_CUR);
    if (!position) return -1;
    const auto length = MovePosition(handle, 0, SEEK_END);
    // Measuring moved the position to the end, so it is put back before returning. If that fails,
    // the length is withheld and -1 is returned.
    if (!length || !MovePosition(handle, *position, SEEK_SET)) return -1;
    return AsFilePosition(*length);
}

// Asking does not clear the number, so the flag and the number can both be read after one
// operation.
std::int16_t IoErrorFlag() { return gErrorNumber != 0 ? -1 : 0; }

std::int16_t IoErrorNumber() { return gErrorNumber; }

}  // namespace quol
