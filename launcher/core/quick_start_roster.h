#pragma once
// The roster facts of a Quick Start that the settings reader, the shuffle and
// the launcher's pickers share: levels, skater slots, looks and the hour of
// each time-of-day choice.

#include <array>

namespace bowlside2 {

inline constexpr int kQuickLevelCount = 13;   // levels 0 to 12
inline constexpr int kQuickSkaterCount = 20;  // skater slots 0 to 19
inline constexpr int kTimeOfDayCount = 5;     // 0 the game's own time, 1 to 4 set hours
inline constexpr int kWeatherCount = 4;       // 0 the game's own weather, 1 to 3 set weathers

// Hours of the day of `TimeOfDay` 0 to 4; -1 stands for the game's own time.
inline constexpr std::array<float, kTimeOfDayCount> kHours = {-1.0f, 7.0f, 12.5f, 18.5f, 23.5f};

// Whether a level has a Goals Speed Run: levels 0, 1, 3, 4 and 6.
bool speed_run_level(int level);

// Whether a skater slot is one of the four custom skaters, 13 to 16.
bool skater_is_custom(int skater);

// How many looks (styles) a skater has: 3 for skater 0, 4 for skater 19, 2
// for any other number.
int skater_style_count(int skater);

// The hour of a time-of-day choice; -1 for 0 and for any number outside 0..4.
float time_of_day_hour(int index);

}  // namespace bowlside2
