#pragma once
// The guest C runtime's file streams as host seams: fopen (the package open,
// which also serves park and custom level files), fread, fwrite, fclose and
// remove, and the rename that puts a completely written file in place. Host streams sit in 16 slots; slot k is known to the guest as the
// handle 0x7F000040 + 0x40 * k, a name only (nothing is stored there).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kitdll/seams/seam_table.h"

namespace plankrun::kitdll {

inline constexpr std::uint32_t kFirstStreamHandle = 0x7F000040;
inline constexpr std::uint32_t kStreamHandleStep = 0x40;
inline constexpr std::size_t kStreamSlots = 16;

// The package's own file name, in any letter case.
inline constexpr const char* kPackageName = "all.pkr";

// The host paths a read open tries, in order: the path; the package named by
// `package` (PLANKRUN_PKR) when not empty and the path's last component is
// the package's own name; the path's last component, found in the current
// folder.
std::vector<std::string> read_open_candidates(const std::string& path, const std::string& package);

namespace seams {

std::uint32_t crt_open_package(const SeamWords& words, const std::string& text);  // (path, mode) -> handle or 0
std::uint32_t crt_fread(const SeamWords& words, const std::string& text);   // (buffer, size, count, stream) -> count read
std::uint32_t crt_fwrite(const SeamWords& words, const std::string& text);  // (buffer, size, count, stream) -> count written
std::uint32_t crt_fclose(const SeamWords& words, const std::string& text);  // (stream) -> 0, or -1
std::uint32_t crt_remove(const SeamWords& words, const std::string& text);  // (path) -> 0, or -1
// (from path, to path) -> 0, or -1; an existing file at `to` is replaced in
// one step, so it is either the old file or the new one, never a part, even
// after a power cut: `from` is flushed to the disk before the rename and the
// folder after it. A failed flush answers -1 too (before the rename, with
// both files left as they were).
std::uint32_t crt_rename(const SeamWords& words, const std::string& text);

}  // namespace seams
}  // namespace plankrun::kitdll
