#include "launcher/core/quick_start_roster.h"

#include <cstddef>

namespace bowlside2 {

bool speed_run_level(int level) {
  // Bit n of the mask is set for level n: 0, 1, 3, 4 and 6.
  constexpr unsigned kSpeedRunLevels = 0x5B;
  return level >= 0 && level < 7 && ((kSpeedRunLevels >> level) & 1u) != 0;
}

bool skater_is_custom(int skater) { return skater >= 13 && skater <= 16; }

int skater_style_count(int skater) {
  if (skater == 0) return 3;
  if (skater == 19) return 4;
  return 2;
}

float time_of_day_hour(int index) {
  if (index < 0 || index >= kTimeOfDayCount) return -1.0f;
  return kHours[static_cast<std::size_t>(index)];
}

}  // namespace bowlside2
