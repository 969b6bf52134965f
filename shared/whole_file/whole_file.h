#pragma once
// Reading whole files for the format readers, writing whole files, and
// putting a finished file in place of another, for every writer that must
// never leave half a file where a reader looks.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace plankrun::files {

// Why a whole-file read failed, so that each reader can say it in its own words.
enum class ReadFault { kNone, kOpen, kSize, kRead };

struct WholeRead {
  std::vector<std::uint8_t> bytes;
  ReadFault fault = ReadFault::kNone;
};

// The file's bytes, or the step that failed: it cannot be opened (a folder
// cannot either), its size cannot be found, or it does not read whole (nor
// fit in memory).
WholeRead read_whole_file(const std::filesystem::path& path);

// The message of a failed read by a format reader: "cannot open <kind> file: ",
// "cannot determine <kind> file size: " or "cannot read <kind> file: ", then the path.
std::string read_fault_message(ReadFault fault, std::string_view kind, const std::filesystem::path& path);

// The file's bytes for a format reader; a failed read throws Error with the
// message above.
template <typename Error>
std::vector<std::uint8_t> read_format_file(const std::filesystem::path& path, std::string_view kind) {
  WholeRead read = read_whole_file(path);
  if (read.fault != ReadFault::kNone) throw Error(read_fault_message(read.fault, kind, path));
  return std::move(read.bytes);
}

// Writes `bytes` as the whole content of the file (created or truncated).
// False when it cannot be opened or written, including a failure that shows
// only when the last bytes are flushed on closing.
bool write_whole_file(const std::filesystem::path& path, std::string_view bytes);

// Appends `bytes` to the file (created when missing); false as above.
bool append_to_file(const std::filesystem::path& path, std::string_view bytes);

// Whether putting a finished file in place waits for the disk.
enum class Flush {
  // The file's bytes reach the disk before the rename, and the folder's new
  // entry after it: a power cut leaves the old file or the whole new one.
  kToDisk,
  // The rename alone, for files written during play where waiting for the
  // disk would stall a frame (the texture dump's pictures and index).
  kLeftToSystem,
};

// Renames the file `from` onto `to`, replacing it; with Flush::kToDisk it
// flushes `from` first and the folder of `to` after. False when a step fails:
// when the flush of the file or the rename fails nothing has moved; when only
// the folder's flush fails the new file is in place but may not outlive a
// power cut.
bool rename_into_place(const std::filesystem::path& from, const std::filesystem::path& to,
                       Flush flush = Flush::kToDisk);

// Puts the finished `temporary` in place of `target` as rename_into_place
// does. When that fails the temporary is removed, and the target is left as
// it was unless only the folder's flush failed; `why`, when given, is then
// the rename's error, or an input/output error for a failed flush.
bool replace_with(const std::filesystem::path& temporary, const std::filesystem::path& target,
                  Flush flush = Flush::kToDisk, std::error_code* why = nullptr);

// Writes `bytes` to "<target>.tmp" and puts that in place of `target`, so a
// reader finds the old file or the whole new one, never a part, even after a
// power cut. False when a step fails, as replace_with says; no temporary is
// left.
bool write_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace plankrun::files
