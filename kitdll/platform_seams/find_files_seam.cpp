// WINMAIN_FindFiles (0x4F6560): the names of the files a pattern matches,
// copied into the caller's name buffer (260 bytes a name) with a pointer to
// each in the caller's array. Names of 31 characters or more, and names that
// begin with '!' unless the keep-bang flag is set, take a place that the next
// name overwrites.

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "kitdll/arena/guest_access.h"
#include "kitdll/files/game_path.h"
#include "kitdll/files/guest_file_records.h"
#include "kitdll/platform_seams/platform_seams.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll::seams {

namespace {

constexpr std::uint32_t kNameSize = 260;
constexpr std::size_t kLongestCountedName = 30;
constexpr unsigned long kFileNotFound = 2;  // the system's errors for a search that cannot start
constexpr unsigned long kPathNotFound = 3;

unsigned long search_error(const std::string& host_pattern) {
  const std::filesystem::path folder = std::filesystem::path(host_pattern).parent_path();
  std::error_code error;
  return std::filesystem::is_directory(folder.empty() ? "." : folder, error) ? kFileNotFound : kPathNotFound;
}

}  // namespace

std::uint32_t winmain_find_files(const SeamWords& words, const std::string&) {
  if (words.size() < 5) return 1;
  const std::uint32_t array = words[1], most = words[2], buffer = words[3], keep_bang = words[4];
  const auto pattern = guest_text(words[0]);
  if (!pattern) {
    char message[96];
    std::snprintf(message, sizeof message, "WINMAIN_FindFiles: the pattern text at %08x is not readable guest memory",
                  words[0]);
    throw runtime::ServiceFault(message);
  }
  const std::string host_pattern = host_file_path(*pattern);
  const std::vector<GuestFindData32> found = find_records(host_pattern);
  if (found.empty()) {
    std::fprintf(stderr, "game: Invalid File Handle. Get Last Error reports %lu\n", search_error(host_pattern));
    return 1;
  }

  std::uint32_t count = 0;
  for (std::size_t next = 0; next < found.size() && (next == 0 || count < most); ++next) {
    const char* name = found[next].name;
    const std::size_t length = std::strlen(name);
    if (array != 0) {
      const std::uint32_t place = buffer + kNameSize * count;
      arena::store(place, name, length + 1);
      arena::store_word(array + 4 * count, place);
    }
    if ((keep_bang != 0 || name[0] != '!') && length <= kLongestCountedName) ++count;
  }
  return count + 1;
}

}  // namespace plankrun::kitdll::seams
