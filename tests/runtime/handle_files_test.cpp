/*
 * Exercises opening, closing, reading, seeking and measuring files by numeric handle, using real
 * files on disk. The fixture fills a temporary folder and makes it current, so the tests can use
 * short relative names. A call leaves its outcome in IoErrorNumber and IoErrorFlag, and the next
 * handle call replaces it, so the tests check the error before they call anything else. Handles
 * are plain numbers that stay open until CloseHandle, so a test that opens one also closes it.
 */
#include "runtime/handle_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "support/current_folder.h"
#include "support/temp_folder.h"
#include "support/unwritable_file.h"

namespace quol {
namespace {

using namespace std::string_literals;

class HandleFilesTest : public ::testing::Test {
protected:
    // The bytes of ten.bin equal their own offsets, so the text a read returns also shows where in
    // the file it started.
    HandleFilesTest() : inFolder_(folder_.Path()) {
        folder_.Write("ten.bin", "0123456789");
        folder_.Write("sub/inner.bin", "x");
    }

    // Uses EXPECT because an ASSERT cannot be used in a function that returns a value; after a
    // failed open the test goes on with whatever handle came back.
    Handle OpenTen() {
        const Handle handle = OpenHandle("ten.bin", kAccessRead, kShareCompatibility);
        EXPECT_EQ(IoErrorNumber(), 0);
        return handle;
    }

    // Must stay declared before inFolder_, whose initializer uses its path. Destruction runs in
    // reverse, so inFolder_ is gone before the folder object is.
    test::TempFolder folder_;
    test::CurrentFolder inFolder_;
};

struct OpenCase {
    std::string name;
    std::int16_t access;
    std::int16_t sharing;
    std::int16_t error;
};

// The rows fix the order of the checks. A name that is empty, over 64 characters or holds a zero
// byte gives 64; then a bad access or sharing code gives 82; then the disk decides. There a
// missing file in an existing folder gives 53, a path whose folder part is missing or is a file
// gives 76, and a folder opened as a file gives 75.
TEST_F(HandleFilesTest, OpenFailuresSetTheirErrorNumberAndReturnNoHandle) {
    // The s suffix on the name with a zero byte matters: a plain literal would end at the zero,
    // name the existing ten.bin and open it.
    const OpenCase cases[] = {
        {"", kAccessRead, kShareCompatibility, 64},
        {std::string(65, 'a'), kAccessRead, kShareCompatibility, 64},
        {std::string(64, 'a'), kAccessRead, kShareCompatibility, 53},  // long enough, missing
        {"ten.bin\0x"s, kAccessRead, kShareCompatibility, 64},
        {"ten.bin", 3, kShareCompatibility, 82},
        {"ten.bin", -1, kShareCompatibility, 82},
        {"ten.bin", kAccessRead, 5, 82},
        {"", 3, kShareCompatibility, 64},  // the name is checked first
        {"missing.hlp", kAccessRead, kShareCompatibility, 53},
        {"sub/missing.hlp", kAccessRead, kShareCompatibility, 53},
        {"nodir/missing.hlp", kAccessRead, kShareCompatibility, 76},
        {"ten.bin/inner.bin", kAccessRead, kShareCompatibility, 76},
        {"sub", kAccessRead, kShareCompatibility, 75},
        {"sub", kAccessReadWrite, kShareCompatibility, 75},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE("name '" + c.name + "' access " + std::to_string(c.access) + " sharing " +
                     std::to_string(c.sharing));
        EXPECT_EQ(OpenHandle(c.name, c.access, c.sharing), kNoHandle);
        EXPECT_EQ(IoErrorNumber(), c.error);
        EXPECT_EQ(IoErrorFlag(), -1);
    }
}

// Names are matched as the text files match theirs, whatever the case on disk.
TEST_F(HandleFilesTest, OpensAFileWhoseNameDiffersInCaseOnly) {
    for (const char* name : {"TEN.BIN", "Ten.Bin", "SUB/INNER.BIN", "./Sub/../ten.BIN"}) {
        SCOPED_TRACE(name);
        const Handle handle = OpenHandle(name, kAccessRead, kShareCompatibility);
        ASSERT_EQ(IoErrorNumber(), 0);
        // One byte tells which file was opened: ten.bin starts with 0, and inner.bin holds just x.
        std::string first(1, ' ');
        ReadIntoString(handle, first);
        EXPECT_EQ(first, std::string(name).ends_with("INNER.BIN") ? "x" : "0");
        CloseHandle(handle);
    }
}

// Access codes 0 to 2 with sharing codes 0 to 4 make 15 pairs. Handles 0 to 4 belong to the
// standard devices, so a file's handle must be 5 or more.
TEST_F(HandleFilesTest, OpensWithEveryAccessAndSharingCodeAboveTheStandardDevices) {
    for (std::int16_t access = 0; access <= 2; ++access) {
        for (std::int16_t sharing = 0; sharing <= 4; ++sharing) {
            const Handle handle = OpenHandle("ten.bin", access, sharing);
            EXPECT_EQ(IoErrorFlag(), 0);
            EXPECT_GE(handle, 5);
            CloseHandle(handle);
            EXPECT_EQ(IoErrorNumber(), 0);
        }
    }
}

// On POSIX a plain open of a FIFO for reading waits until a writer appears, so code that blocked
// here would hang the test instead of failing it.
TEST_F(HandleFilesTest, AFifoIsRefusedWithoutBlocking) {
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    EXPECT_EQ(OpenHandle("pipe", kAccessRead, kShareCompatibility), kNoHandle);
    EXPECT_EQ(IoErrorNumber(), 75);
}

TEST_F(HandleFilesTest, AnUnwritableFileDeniesWritingWithError75AndAllowsReading) {
    folder_.Write("locked.hlp", "help");
    // Lives to the end of the test, so the read at the bottom also meets the locked file.
    const test::UnwritableFile locked("locked.hlp");
    if (!locked.Holds()) GTEST_SKIP() << "cannot make a file unwritable here";
    EXPECT_EQ(OpenHandle("locked.hlp", kAccessReadWrite, kShareCompatibility), kNoHandle);
    EXPECT_EQ(IoErrorNumber(), 75);
    EXPECT_EQ(OpenHandle("locked.hlp", kAccessWrite, kShareCompatibility), kNoHandle);
    EXPECT_EQ(IoErrorNumber(), 75);
    const Handle handle = OpenHandle("locked.hlp", kAccessRead, kShareCompatibility);
    EXPECT_EQ(IoErrorNumber(), 0);
    CloseHandle(handle);
}

TEST_F(HandleFilesTest, CloseRefusesTheStandardDevicesAndBadHandles) {
    for (Handle handle : {0, 1, 2, 3, 4}) {
        CloseHandle(handle);
        EXPECT_EQ(IoErrorNumber(), 52) << handle;
    }
    // F_GETFD succeeds on an open descriptor, so this shows the refused close did not shut
    // descriptor 2 behind the error number.
    EXPECT_NE(::fcntl(2, F_GETFD), -1) << "handle 2 stays open";
    CloseHandle(kNoHandle);
    EXPECT_EQ(IoErrorNumber(), 52);

    const Handle handle = OpenTen();
    CloseHandle(handle);
    EXPECT_EQ(IoErrorNumber(), 0);
    // Nothing is opened between the two closes, so the number cannot have been given to another
    // file and the second close must fail.
    CloseHandle(handle);
    EXPECT_EQ(IoErrorNumber(), 52);
}

struct ReadCase {
    const char* what;
    std::int32_t seekTo;
    std::size_t count;
    std::int16_t error;
    std::string expected;  // destination afterwards; it starts as all '.'
    std::size_t arrived;   // what the read returns
};

// The destination's size is the number of bytes asked for. Asking for 10 at offset 6 of the
// 10-byte file brings 4 bytes, returns 4 and sets 62, while the last six characters keep their
// dots.
TEST_F(HandleFilesTest, ReadsFillWhatArrivesAndKeepTheRest) {
    const ReadCase cases[] = {
        {"whole", 0, 10, 0, "0123456789", 10},
        {"part", 3, 4, 0, "3456", 4},
        {"short at the end", 6, 10, 62, "6789......", 4},
        {"at the end", 10, 3, 62, "...", 0},
        {"far past the end", 100000, 3, 62, "...", 0},
        {"count zero", 0, 0, 83, "", 0},
    };
    const Handle handle = OpenTen();
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeking first makes each row independent of where the previous read stopped.
        SeekHandle(handle, c.seekTo);
        EXPECT_EQ(IoErrorNumber(), 0) << "seeks past the end succeed";
        std::string destination(c.count, '.');
        EXPECT_EQ(ReadIntoString(handle, destination), c.arrived);
        EXPECT_EQ(IoErrorNumber(), c.error);
        EXPECT_EQ(destination, c.expected);
    }
    CloseHandle(handle);
}

TEST_F(HandleFilesTest, AZeroByteReadLeavesThePositionAlone) {
    const Handle handle = OpenTen();
    SeekHandle(handle, 4);
    std::string empty;
    ReadIntoString(handle, empty);
    // Checked before HandlePosition, which sets an error number of its own.
    EXPECT_EQ(IoErrorNumber(), 83);
    EXPECT_EQ(HandlePosition(handle), 4);
    CloseHandle(handle);
}

// The reads follow on from each other: the 4-byte array takes offsets 0 to 3, so the span gets 4,
// 5 and 6.
TEST_F(HandleFilesTest, ReadIntoVariableAndMemoryReadWholeObjectsAndSpans) {
    const Handle handle = OpenTen();
    std::array<char, 4> variable{};
    ReadIntoVariable(handle, variable);
    EXPECT_EQ(IoErrorNumber(), 0);
    EXPECT_EQ(std::string(variable.begin(), variable.end()), "0123");

    std::array<std::byte, 8> memory{};
    // The dots show that just indexes 2 to 4 are written, and the bytes on either side of the span
    // are left alone.
    memory.fill(std::byte{'.'});
    ReadIntoMemory(handle, std::span(memory).subspan(2, 3));
    EXPECT_EQ(IoErrorNumber(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.data()), memory.size()), "..456...");

    ReadIntoMemory(handle, std::span(memory).first(0));
    EXPECT_EQ(IoErrorNumber(), 83);
    CloseHandle(handle);
}

// Covers a handle already closed and, for seeking, device handle 0. The -1 from HandlePosition
// needs the error number beside it, since a valid position can also read back as negative.
TEST_F(HandleFilesTest, OperationsOnBadHandlesFailWith52) {
    const Handle closed = OpenTen();
    CloseHandle(closed);
    std::string buffer(3, '.');
    ReadIntoString(closed, buffer);
    EXPECT_EQ(IoErrorNumber(), 52);
    EXPECT_EQ(buffer, "...");
    SeekHandle(0, 5);
    EXPECT_EQ(IoErrorNumber(), 52);
    SeekHandle(closed, 5);
    EXPECT_EQ(IoErrorNumber(), 52);
    EXPECT_EQ(HandlePosition(closed), -1);
    EXPECT_EQ(IoErrorNumber(), 52);
    EXPECT_EQ(HandleLength(closed), -1);
    EXPECT_EQ(IoErrorNumber(), 52);
}

// After the seek to 100, asking for the length must not move the position; the one-byte read then
// starts there and leaves it at 101.
TEST_F(HandleFilesTest, PositionAndLengthLeaveThePositionWhereItWas) {
    folder_.Write("big.bin", std::string(300, 'b'));
    const Handle handle = OpenHandle("big.bin", kAccessRead, kShareCompatibility);
    SeekHandle(handle, 100);
    EXPECT_EQ(HandleLength(handle), 300);
    EXPECT_EQ(IoErrorNumber(), 0);
    EXPECT_EQ(HandlePosition(handle), 100);
    std::string next(1, ' ');
    ReadIntoString(handle, next);
    EXPECT_EQ(HandlePosition(handle), 101);
    CloseHandle(handle);
}

// As an unsigned 32-bit number -188 is 4294967108. The seek succeeds because it may go past the
// end, and the read there then finds no data and sets 62.
TEST_F(HandleFilesTest, NegativePositionsAreUnsignedSeeksFarPastTheEnd) {
    const Handle handle = OpenTen();
    SeekHandle(handle, -188);
    EXPECT_EQ(IoErrorNumber(), 0);
    EXPECT_EQ(HandlePosition(handle), -188) << "4 GiB - 188 reads back as a 32-bit position";
    std::string byte(1, '.');
    ReadIntoString(handle, byte);
    EXPECT_EQ(IoErrorNumber(), 62);
    CloseHandle(handle);
}

// A failed seek followed by a good one: the success must clear both the flag and the number, not
// leave the old error standing.
TEST_F(HandleFilesTest, EachOperationDescribesOnlyItself) {
    const Handle handle = OpenTen();
    SeekHandle(0, 1);
    EXPECT_EQ(IoErrorFlag(), -1);
    SeekHandle(handle, 1);
    EXPECT_EQ(IoErrorFlag(), 0);
    EXPECT_EQ(IoErrorNumber(), 0);
    CloseHandle(handle);
}

}  // namespace
}  // namespace quol
