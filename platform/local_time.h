#pragma once
// Calendar dates and times in the user's own time zone.

#include <cstdint>

namespace plankrun::platform {

struct LocalTime {
  int year = 0;    // for example 2025
  int month = 0;   // 1 to 12
  int day = 0;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 60
};

// The local date and time of a moment given in seconds since 1970 (UTC).
LocalTime local_time(std::int64_t unix_seconds);

}  // namespace plankrun::platform
