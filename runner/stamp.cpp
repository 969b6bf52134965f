/*
 * Builds a stamp from a file's size and write time, reads stored ones back and compares them;
 * failures become empty strings.
 */
#include "runner/stamp.h"

#include <chrono>
#include <fstream>
#include <iterator>

namespace plankrun::runner {

std::string stamp_of(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return {};
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, error);
  if (error) return {};
  const auto since_1970 = std::chrono::file_clock::to_sys(written).time_since_epoch();
  // Rounds down to 100 ns ticks: 1234567890 ns becomes 12345678 ticks, then 1234567800.
  const auto ticks = std::chrono::floor<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(since_1970);
  const std::int64_t nanoseconds = ticks.count() * 100;
  return std::to_string(size) + ":" + std::to_string(nanoseconds);
}

std::string read_stamp(const std::filesystem::path& stamp_file) {
  std::ifstream in(stamp_file, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {};
  return text;
}

// Without the empty check, a missing stamp file and an unreadable source would count as a match.
bool stamp_matches(const std::string& stored, const std::string& fresh) { return !fresh.empty() && stored == fresh; }

}  // namespace plankrun::runner
