// The guest C runtime's _findfirst (0x50246F), _findnext (0x50253C) and
// _findclose (0x502604) on the host. A scan lists the pattern's folder once:
// "." and ".." first (except at the root, as the retail platform does), then
// the entries in byte order of their lower-cased names, each matched against
// the pattern's last component. Open scans sit in 8 slots, known to the guest
// as the numbers 1 to 8.
//
// Record facts: folders carry the folder attribute, files the archive
// attribute, both the read-only attribute when the owner cannot write; the
// creation time is the POSIX status-change time (POSIX keeps no creation
// time); a folder's size is 0, and sizes of 4 GiB or more are cut to 32 bits
// as the 32-bit record does.

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/files/game_path.h"
#include "kitdll/files/guest_file_records.h"
#include "platform/files.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFindSlots = 8;

struct Scan {
  std::vector<GuestFindData32> records;
  std::size_t next = 0;
};

std::array<std::unique_ptr<Scan>, kFindSlots> g_scans;

std::optional<GuestFindData32> find_record(const std::string& host_path, const std::string& name) {
  const auto status = platform::file_status(host_path);
  if (!status) return std::nullopt;
  GuestFindData32 record{};
  record.attributes = status->directory ? kAttributeDirectory : kAttributeArchive;
  if (!status->owner_can_write) record.attributes |= kAttributeReadOnly;
  record.creation_time = static_cast<std::int32_t>(status->change_time);
  record.access_time = static_cast<std::int32_t>(status->access_time);
  record.write_time = static_cast<std::int32_t>(status->modification_time);
  record.size = status->directory ? 0 : static_cast<std::uint32_t>(status->size);
  std::memcpy(record.name, name.data(), std::min(name.size(), kFindNameSize - 1));
  return record;
}

// Every entry of the folder that the pattern matches, in scan order.
std::vector<GuestFindData32> scan_folder(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  const std::string listed = folder.empty() ? "." : folder;
  std::error_code error;
  for (fs::directory_iterator it(listed, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  if (error) return {};
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = ascii_lower(a), lb = ascii_lower(b);
    return la != lb ? la < lb : a < b;
  });
  if (fs::weakly_canonical(listed, error) != fs::path("/")) names.insert(names.begin(), {".", ".."});

  std::vector<GuestFindData32> records;
  for (const std::string& name : names) {
    if (!wildcard_match(pattern, name)) continue;
    if (auto record = find_record(listed + "/" + name, name)) records.push_back(*record);
  }
  return records;
}

std::optional<std::size_t> scan_slot(std::uint32_t number) {
  if (number < 1 || number > kFindSlots || !g_scans[number - 1]) return std::nullopt;
  return number - 1;
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos && wildcard_match(pattern.substr(0, pattern.size() - 2), name)) {
    return true;
  }
  // Greedy matching with one back-track point for the last '*'.
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || equal_ignoring_case(pattern.substr(p, 1), name.substr(n, 1)))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<GuestFindData32> find_records(const std::string& host_pattern) {
  const std::size_t slash = host_pattern.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : slash == 0 ? "/" : host_pattern.substr(0, slash);
  return scan_folder(folder, slash == std::string::npos ? host_pattern : host_pattern.substr(slash + 1));
}

namespace seams {

std::uint32_t crt_findfirst(const SeamWords& words, const std::string&) {
  if (words.size() < 2) return signed_result(-1);
  const auto pattern = guest_text(words[0]);
  if (!pattern || !arena::committed(words[1], sizeof(GuestFindData32), true)) return signed_result(-1);
  auto scan = std::make_unique<Scan>();
  scan->records = find_records(host_file_path(*pattern));
  if (scan->records.empty()) return signed_result(-1);
  arena::store(words[1], &scan->records[0], sizeof(GuestFindData32));
  scan->next = 1;

  const auto free_slot = std::find(g_scans.begin(), g_scans.end(), nullptr);
  if (free_slot == g_scans.end()) throw runtime::ServiceFault("_findfirst: the table of open scans is full");
  *free_slot = std::move(scan);
  return static_cast<std::uint32_t>(free_slot - g_scans.begin() + 1);
}

std::uint32_t crt_findnext(const SeamWords& words, const std::string&) {
  if (words.size() < 2) return signed_result(-1);
  const auto slot = scan_slot(words[0]);
  if (!slot || !arena::committed(words[1], sizeof(GuestFindData32), true)) return signed_result(-1);
  Scan& scan = *g_scans[*slot];
  if (scan.next >= scan.records.size()) return signed_result(-1);
  arena::store(words[1], &scan.records[scan.next++], sizeof(GuestFindData32));
  return 0;
}

std::uint32_t crt_findclose(const SeamWords& words, const std::string&) {
  if (words.empty()) return signed_result(-1);
  const auto slot = scan_slot(words[0]);
  if (!slot) return signed_result(-1);
  g_scans[*slot].reset();
  return 0;
}

}  // namespace seams
}  // namespace plankrun::kitdll
