/*
 * Backs the guest's C streams with host FILE pointers held in one slot table. An open fills a free
 * slot and answers a handle computed from its number; reads, writes and closes turn that handle
 * back into the slot and refuse it when the slot is empty. Read opens try several candidate paths,
 * while write opens go to a single path after a lock check. Remove and rename work on paths and
 * leave the table alone.
 */
#include "kitdll/files/guest_streams.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include "kitdll/arena/guest_arena.h"
#include "kitdll/files/game_path.h"
#include "kitdll/files/host_files.h"
#include "kitdll/files/standalone_files.h"
#include "platform/environment.h"
#include "shared/whole_file/whole_file.h"

namespace plankrun::kitdll {

namespace {

// A null entry is a free slot. A stream belongs to its slot from the open until crt_fclose.
std::array<std::FILE*, kStreamSlots> g_streams{};

// Read from the environment at the first read open and kept; a later change of the variable has no
// effect.
const std::string& package_path() {
  static const std::string path = platform::get_env_or("PLANKRUN_PKR", "");
  return path;
}

std::uint32_t handle_of(std::size_t slot) { return kFirstStreamHandle + kStreamHandleStep * static_cast<std::uint32_t>(slot); }

// The slot of a valid handle that holds a stream.
std::optional<std::size_t> stream_slot(std::uint32_t handle) {
  // The first handle is itself a multiple of the step, so the remainder test rejects values
  // between two handles. The upper bound works out as 0x7F00043F, which leaves 0x7F000400, slot
  // 15, as the highest handle accepted.
  if (handle % kStreamHandleStep != 0 || handle < kFirstStreamHandle ||
      handle > kFirstStreamHandle + kStreamHandleStep * kStreamSlots - 1) {
    return std::nullopt;
  }
  // The base here lies one step below the first handle, hence the - 1: 0x7F000080 gives 2 - 1 =
  // slot 1.
  const std::size_t slot = (handle - 0x7F000000) / kStreamHandleStep - 1;
  if (g_streams[slot] == nullptr) return std::nullopt;
  return slot;
}

// A '+' counts too: "r+b" can change the file, so it takes the write path with its lock check and
// gets no fallback candidates.
bool is_write_mode(const std::string& mode) { return mode.find_first_of("wa+") != std::string::npos; }

std::FILE* open_for_writing(const std::string& path, const std::string& mode) {
  // Checked before the open, because a "w" mode empties the file as soon as it is opened.
  if (user_file_locked(path)) return nullptr;
  std::FILE* file = open_host_file(path, mode.c_str());
  if (log_files()) std::fprintf(stderr, "files: write %s (%s) -> %s\n", path.c_str(), mode.c_str(), file ? "ok" : "FAILED");
  return file;
}

std::FILE* open_for_reading(const std::string& path, const std::string& mode, const std::string& guest_path) {
  for (const std::string& candidate : read_open_candidates(path, package_path())) {
    const std::string host = resolve_case(candidate);
    if (std::FILE* file = open_host_file(host, mode.c_str())) {
      if (log_files()) std::fprintf(stderr, "files: package %s -> ok\n", host.c_str());
      return file;
    }
  }
  if (log_files()) std::fprintf(stderr, "files: package %s -> NOT FOUND\n", guest_path.c_str());
  return nullptr;
}

// (buffer, size, count, stream): the host range of the buffer, checked to be
// committed guest memory, and the stream; null when either is missing.
struct Transfer {
  std::FILE* file = nullptr;
  std::byte* buffer = nullptr;
};

Transfer transfer(const SeamWords& words, bool into_guest) {
  const auto slot = stream_slot(words[3]);
  if (!slot) return {};
  // Multiplied in 64 bits: 0x10000 items of 0x10000 bytes would wrap to 0 in 32 bits, and the
  // range check would then cover none of the bytes transferred.
  const std::uint64_t bytes = std::uint64_t{words[1]} * words[2];
  std::byte* buffer = arena::host_range(words[0], bytes, into_guest);
  if (buffer == nullptr) return {};
  return {g_streams[*slot], buffer};
}

}  // namespace

// For "saves/ALL.PKR" and the package "/games/all.pkr" the order is "saves/ALL.PKR",
// "/games/all.pkr", "ALL.PKR".
std::vector<std::string> read_open_candidates(const std::string& path, const std::string& package) {
  const std::size_t slash = path.rfind('/');
  const std::string base_name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::vector<std::string> candidates{path};
  // Only the package stands in for the package: a missing park, custom level
  // or save fails as it does on the retail platform.
  if (!package.empty() && equal_ignoring_case(base_name, kPackageName)) candidates.push_back(package);
  candidates.push_back(base_name);
  return candidates;
}

namespace seams {

std::uint32_t crt_open_package(const SeamWords& words, const std::string&) {
  if (words.size() < 2) return 0;
  std::size_t slot = 0;
  while (slot < kStreamSlots && g_streams[slot] != nullptr) ++slot;
  // A full table answers before any file is touched, so a write open cannot create or empty a file
  // that no handle would refer to.
  if (slot == kStreamSlots) return 0;
  const auto guest_path = guest_text(words[0]);
  const auto mode = guest_text(words[1]);
  if (!guest_path || !mode) return 0;

  const std::string path = user_path(to_slashes(*guest_path));
  std::FILE* file = is_write_mode(*mode) ? open_for_writing(resolve_case(path), *mode)
                                         : open_for_reading(path, *mode, *guest_path);
  // A failed open stores null, which leaves the slot free.
  g_streams[slot] = file;
  return file != nullptr ? handle_of(slot) : 0;
}

std::uint32_t crt_fread(const SeamWords& words, const std::string&) {
  if (words.size() < 4) return 0;
  const Transfer t = transfer(words, true);
  if (t.file == nullptr) return 0;
  // Counts whole items, as fread does, so it is at most words[2] and the cast loses nothing.
  return static_cast<std::uint32_t>(std::fread(t.buffer, words[1], words[2], t.file));
}

std::uint32_t crt_fwrite(const SeamWords& words, const std::string&) {
  if (words.size() < 4) return 0;
  const Transfer t = transfer(words, false);
  const std::uint32_t written =
      t.file == nullptr ? 0 : static_cast<std::uint32_t>(std::fwrite(t.buffer, words[1], words[2], t.file));
  if (log_files()) std::fprintf(stderr, "files: fwrite %u x %u -> %u\n", words[1], words[2], written);
  return written;
}

std::uint32_t crt_fclose(const SeamWords& words, const std::string&) {
  if (words.empty()) return signed_result(-1);
  const auto slot = stream_slot(words[0]);
  if (!slot) return signed_result(-1);
  std::FILE* file = g_streams[*slot];
  // The slot is emptied first because fclose ends the stream even when it reports an error; the
  // pointer must not be used again.
  g_streams[*slot] = nullptr;
  if (log_files()) std::fprintf(stderr, "files: fclose\n");
  return signed_result(std::fclose(file));
}

std::uint32_t crt_remove(const SeamWords& words, const std::string&) {
  if (words.empty()) return signed_result(-1);
  const auto guest_path = guest_text(words[0]);
  if (!guest_path) return signed_result(-1);
  return remove_user_file(host_file_path(*guest_path)) ? 0 : signed_result(-1);
}

std::uint32_t crt_rename(const SeamWords& words, const std::string&) {
  if (words.size() < 2) return signed_result(-1);
  const auto from_guest = guest_text(words[0]);
  const auto to_guest = guest_text(words[1]);
  if (!from_guest || !to_guest) return signed_result(-1);
  const std::string from = host_file_path(*from_guest);
  const std::string to = host_file_path(*to_guest);
  // Both names are checked: a rename takes the file away from one and replaces whatever is at the
  // other.
  if (user_file_locked(from) || user_file_locked(to)) return signed_result(-1);
  std::error_code error;
  // The game renames a finished save, replay or park into place: the file
  // reaches the disk first and the folder's entry after.
  const bool renamed = !std::filesystem::is_directory(from, error) && files::rename_into_place(from, to);
  if (log_files()) {
    std::fprintf(stderr, "files: rename %s -> %s: %s\n", from.c_str(), to.c_str(), renamed ? "ok" : "FAILED");
  }
  return renamed ? 0 : signed_result(-1);
}

}  // namespace seams
}  // namespace plankrun::kitdll
