#pragma once
// The retail PC layer's own file module: seven routines that open, read,
// seek, write, close and remove files by a small handle, answered natively.
// The handle is a slot number 0..9. Game data files are looked up under the
// unpacked data folder (replaced by a mod's file when the mods overlay has
// one) and read whole into a memory slot at open, so every later seek and read
// is a memory copy; user files (saves, options) stay open as host streams in
// file slots after their path has passed the user-path rules. Every copy
// between guest memory and a slot or stream is checked against committed guest
// memory; a range that is not committed answers -1.
//
// Failures answer -1; a word list too short for its operation answers -1 too.
// With PN_FILES_LOG set, each operation is logged on standard error ("files:").

#include <cstdint>
#include <string>

#include "kitdll/seams/seam_table.h"

namespace plankrun::kitdll {

inline constexpr std::uint32_t kFileRemove = 0x4E7500;  // (path) -> 0, or -1
inline constexpr std::uint32_t kFileOpen = 0x4E75B0;    // (path [, mode 1 or 2: a user file]) -> slot, or -1
inline constexpr std::uint32_t kFileAppend = 0x4E7900;  // (path) -> slot, or -1
inline constexpr std::uint32_t kFileSeek = 0x4E79F0;    // (slot, offset, origin 0/1/2) -> position, or -1
inline constexpr std::uint32_t kFileRead = 0x4E7AD0;    // (slot, guest destination, count) -> count, or -1
inline constexpr std::uint32_t kFileWrite = 0x4E7B60;   // (slot, guest source, count) -> written, or -1
inline constexpr std::uint32_t kFileClose = 0x4E7BC0;   // (slot) -> 0, or -1
inline constexpr std::size_t kFileSlots = 10;

// True for the seven addresses above.
bool has_file_seam(std::uint32_t address);

// Runs the file seam at `address`, storing its 32-bit result; false (result
// untouched) for any other address. The text is not used.
bool call_file_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result);

// Opens the host path as a file slot in the C runtime mode: the slot, or -1
// when all ten slots are open or the open fails.
std::int32_t open_stream(const std::string& path, const char* mode);

// The host path of a user file named by a retail text: a text without ':' that
// does not begin with a separator is taken relative to the start folder that
// the platform set-up recorded (guest 0x6A71BC); then '/' separators, the user
// paths and the case of the existing components.
std::string install_path(const std::string& guest_text);

}  // namespace plankrun::kitdll
