#pragma once
// File facts the C-runtime seams report in the retail record layouts, which
// std::filesystem does not give (device, inode, link count, owner, the three
// times).

#include <cstdint>
#include <optional>
#include <string>

namespace plankrun::platform {

struct FileStatus {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint32_t links = 0;
  std::uint32_t user = 0;
  std::uint32_t group = 0;
  std::uint64_t raw_device = 0;
  std::uint64_t size = 0;
  std::int64_t access_time = 0;        // seconds since 1970 (UTC)
  std::int64_t modification_time = 0;
  std::int64_t change_time = 0;        // status change
  bool directory = false;
  bool regular = false;
  bool owner_can_write = false;
  bool owner_can_execute = false;
};

// The status of the file or folder at `path` (links followed), or nothing when
// it cannot be read.
std::optional<FileStatus> file_status(const std::string& path);

}  // namespace plankrun::platform
