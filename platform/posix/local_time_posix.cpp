#include "platform/local_time.h"

#include <sys/stat.h>
#include <time.h>

namespace plankrun::platform {

LocalTime local_time(std::int64_t unix_seconds) {
  const time_t moment = static_cast<time_t>(unix_seconds);
  tm parts{};
  if (localtime_r(&moment, &parts) == nullptr) return {};
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

std::optional<std::int64_t> last_write_unix_time(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec);
}

}  // namespace plankrun::platform
