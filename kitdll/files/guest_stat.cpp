// The guest C runtime's _stat (0x5005D3) on the host.
//
// The retail runtime's rules, kept here: the mode holds the type bit, read
// permission always, write permission unless the file is read-only, execute
// for folders and for names ending ".exe", ".com", ".bat" or ".cmd", each
// repeated for group and others; inode, user and group are 0 and the link
// count 1. The device words hold a drive number; a POSIX file system has no
// drive letters, so every file reports drive C: (2). A folder's size is 0. A
// file of 2 GiB or more does not fit the record and fails.

#include <cstdint>
#include <limits>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/files/game_path.h"
#include "kitdll/files/guest_file_records.h"
#include "kitdll/files/standalone_files.h"
#include "platform/files.h"

namespace plankrun::kitdll {

namespace {

constexpr std::uint32_t kDriveC = 2;

bool executable_name(const std::string& path) {
  const std::string lower = ascii_lower(path);
  for (const char* extension : {".exe", ".com", ".bat", ".cmd"}) {
    if (userdata_detail::ends_with(lower, extension)) return true;
  }
  return false;
}

std::uint16_t retail_mode(const platform::FileStatus& status, const std::string& path) {
  std::uint16_t mode = status.directory ? kModeDirectory : kModeRegular;
  mode |= kModeRead;
  if (status.owner_can_write) mode |= kModeWrite;
  if (status.directory || executable_name(path)) mode |= kModeExecute;
  const std::uint16_t owner = mode & 0x01C0;
  return static_cast<std::uint16_t>(mode | owner >> 3 | owner >> 6);
}

}  // namespace

std::optional<GuestStat32> stat_record(const std::string& host_path) {
  const auto status = platform::file_status(host_path);
  if (!status || status->size > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  GuestStat32 record{};
  record.device = kDriveC;
  record.mode = retail_mode(*status, host_path);
  record.links = 1;
  record.raw_device = kDriveC;
  record.size = status->directory ? 0 : static_cast<std::int32_t>(status->size);
  record.access_time = static_cast<std::int32_t>(status->access_time);
  record.modification_time = static_cast<std::int32_t>(status->modification_time);
  record.change_time = static_cast<std::int32_t>(status->change_time);
  return record;
}

namespace seams {

std::uint32_t crt_stat(const SeamWords& words, const std::string&) {
  if (words.size() < 2) return signed_result(-1);
  const auto path = guest_text(words[0]);
  if (!path || !arena::committed(words[1], sizeof(GuestStat32), true)) return signed_result(-1);
  const auto record = stat_record(host_file_path(*path));
  if (!record) return signed_result(-1);
  arena::store(words[1], &*record, sizeof *record);
  return 0;
}

}  // namespace seams
}  // namespace plankrun::kitdll
