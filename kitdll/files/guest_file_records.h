#pragma once
// The retail C runtime's file records, laid into guest memory by the stat and
// find seams in the layouts of its 32-bit forms, and the seams themselves.
// On this host the facts come from POSIX and are mapped onto the retail rules
// (see guest_stat.cpp and guest_find.cpp).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kitdll/seams/seam_table.h"

namespace plankrun::kitdll {

// The 36-byte `_stat32` record.
struct GuestStat32 {
  std::uint32_t device;             // +0x00
  std::uint16_t inode;              // +0x04
  std::uint16_t mode;               // +0x06
  std::uint16_t links;              // +0x08
  std::uint16_t user;               // +0x0A
  std::uint16_t group;              // +0x0C
  std::uint16_t padding;            // +0x0E
  std::uint32_t raw_device;         // +0x10
  std::int32_t size;                // +0x14
  std::int32_t access_time;         // +0x18
  std::int32_t modification_time;   // +0x1C
  std::int32_t change_time;         // +0x20
};
static_assert(sizeof(GuestStat32) == 36);
static_assert(offsetof(GuestStat32, raw_device) == 0x10 && offsetof(GuestStat32, change_time) == 0x20);

inline constexpr std::size_t kFindNameSize = 260;

// The 280-byte record of `_findfirst32` / `_findnext32`.
struct GuestFindData32 {
  std::uint32_t attributes;         // +0x00
  std::int32_t creation_time;       // +0x04
  std::int32_t access_time;         // +0x08
  std::int32_t write_time;          // +0x0C
  std::uint32_t size;               // +0x10
  char name[kFindNameSize];         // +0x14, NUL-terminated
};
static_assert(sizeof(GuestFindData32) == 280);
static_assert(offsetof(GuestFindData32, name) == 0x14);

// Retail mode and attribute bits.
inline constexpr std::uint16_t kModeDirectory = 0x4000;
inline constexpr std::uint16_t kModeRegular = 0x8000;
inline constexpr std::uint16_t kModeRead = 0x0100;
inline constexpr std::uint16_t kModeWrite = 0x0080;
inline constexpr std::uint16_t kModeExecute = 0x0040;
inline constexpr std::uint32_t kAttributeReadOnly = 0x01;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeArchive = 0x20;

// The `_stat32` record of a host path, or nothing when it cannot be read or
// its size does not fit the record.
std::optional<GuestStat32> stat_record(const std::string& host_path);

// True when the retail wildcard pattern ('*', '?', ignoring case; a final
// ".*" also takes names without a dot) matches the name.
bool wildcard_match(std::string_view pattern, std::string_view name);

// The records of the entries a host pattern matches (a host path whose last
// component is a wildcard pattern), in scan order; empty when nothing matches
// or the folder cannot be listed.
std::vector<GuestFindData32> find_records(const std::string& host_pattern);

namespace seams {

std::uint32_t crt_stat(const SeamWords& words, const std::string& text);       // (path, record) -> 0, or -1
std::uint32_t crt_findfirst(const SeamWords& words, const std::string& text);  // (pattern, record) -> 1..8, or -1
std::uint32_t crt_findnext(const SeamWords& words, const std::string& text);   // (number, record) -> 0, or -1
std::uint32_t crt_findclose(const SeamWords& words, const std::string& text);  // (number) -> 0, or -1

}  // namespace seams
}  // namespace plankrun::kitdll
