#pragma once
// How the Stats page writes counters: labels of the counter and record keys,
// durations, distances and speeds in metric or imperial units.
//
// Distances are in game units, 291 to the metre; speeds in game units per
// second.

#include <cstdint>
#include <string>
#include <string_view>

namespace plankrun::stats {

// 0 metric, 1 imperial; any other value reads as metric.
enum class Units : std::int32_t { metric = 0, imperial = 1 };

// The label of a counter or record key; the key itself when it has none.
std::string key_label(std::string_view key);

// A counter's value written by what its key measures: times, distances,
// speeds, cash, trick counts and points, else the plain grouped number.
std::string counter_text(std::string_view key, std::int64_t value, Units units);

// "12 s" under a minute, "5 min" under an hour, else "2 h 5 min"; a negative
// time counts as 0.
std::string duration_text(std::int64_t millis);

// Under a minute, the time to the nearest tenth of a second ("1.3 s");
// otherwise as `duration_text`.
std::string moment_text(std::int64_t millis);

// Tenths of a metre (or foot) under 100, whole metres (or feet) with
// separators under 10 km (or a mile), tenths of a kilometre (or mile) above.
std::string distance_text(std::int64_t distance, Units units);

// The speed to the nearest whole km/h (or mph).
std::string speed_text(std::int64_t speed, Units units);

}  // namespace plankrun::stats
