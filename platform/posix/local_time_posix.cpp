/*
 * Breaks Unix seconds into calendar fields of the local time zone, or returns an empty LocalTime
 * when that fails.
 */
#include "platform/local_time.h"

#include <time.h>

namespace plankrun::platform {

LocalTime local_time(std::int64_t unix_seconds) {
  const time_t moment = static_cast<time_t>(unix_seconds);
  tm parts{};
  if (localtime_r(&moment, &parts) == nullptr) return {};
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

}  // namespace plankrun::platform
