// Handle-based file access for the help reader and viewer. No operation here
// raises: each file operation clears and then sets one shared error state that
// the caller asks about (IoErrorFlag, IoErrorNumber) when it cares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

namespace quol {

using Handle = std::int16_t;
constexpr Handle kNoHandle = -1;

// Access codes and sharing codes of OpenHandle, all part of the runtime's file
// services; the help reader opens for reading only.
constexpr std::int16_t kAccessRead = 0;
constexpr std::int16_t kAccessWrite = 1;
constexpr std::int16_t kAccessReadWrite = 2;
constexpr std::int16_t kShareCompatibility = 0;

// Opens an existing regular file; returns kNoHandle on failure. The sharing
// code is checked but the host has no sharing modes to apply it to.
Handle OpenHandle(const std::string& name, std::int16_t access, std::int16_t sharing);
void CloseHandle(Handle handle);
// Fills the string's own characters; its length does not change. Returns
// how many arrived, as ReadIntoMemory does.
std::size_t ReadIntoString(Handle handle, std::string& text);
// Reads destination.size() bytes. After a short read the bytes that arrived are
// in place and the rest of the destination keeps its earlier content. Returns
// how many bytes arrived: the first ones of the destination.
std::size_t ReadIntoMemory(Handle handle, std::span<std::byte> destination);
// Reads over the bytes of one object of the program's data.
template <class T>
    requires std::is_trivially_copyable_v<T>
void ReadIntoVariable(Handle handle, T& variable) {
    ReadIntoMemory(handle, std::as_writable_bytes(std::span(&variable, 1)));
}
// Positions count from the start of the file and are taken as unsigned 32-bit.
void SeekHandle(Handle handle, std::int32_t position);
// -1 on failure.
std::int32_t HandlePosition(Handle handle);
// -1 on failure. The position is left where it was.
std::int32_t HandleLength(Handle handle);

// -1 when the latest file operation failed, else 0.
std::int16_t IoErrorFlag();
// The error number of the latest file operation; 0 after a success.
std::int16_t IoErrorNumber();

}  // namespace quol
