/*
 * Turns raw counter values into display text. counter_text chooses a formatter by the key, mostly
 * by its ending, and the duration, moment, distance and speed functions do the conversion; labels
 * come from a fixed table. The conversions use integers throughout, with scaled multiplying and
 * dividing by unit ratios, so floating-point error cannot shift a value across a limit. Negative
 * times, distances and speeds are shown as zero.
 */
#include "shared/stats/unit_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "shared/scores/summaries.h"
#include "shared/stats/saturating.h"

namespace plankrun::stats {

namespace {

// The size is written out, so adding a label means raising the 24 as well; too many entries do not
// compile. Keys without an entry are shown as they are.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kNames = {{
    {"tricks", "Tricks landed"},
    {"bails", "Bails"},
    {"dist", "Distance"},
    {"grind_dist", "Distance ground"},
    {"air_ms", "Time in the air"},
    {"grind_ms", "Time grinding"},
    {"manual_ms", "Time in manuals"},
    {"wall_ms", "Time riding walls"},
    {"lip_ms", "Time on lips"},
    {"top_speed", "Top speed"},
    {"highest_air", "Highest air"},
    {"longest_air_ms", "Longest air"},
    {"longest_grind_ms", "Longest grind"},
    {"longest_grind_dist", "Longest grind (distance)"},
    {"longest_manual_ms", "Longest manual"},
    {"longest_clean_ms", "Longest without a bail"},
    {"lines_landed", "Trick lines landed"},
    {"perfect", "Perfect landings"},
    {"sloppy", "Sloppy landings"},
    {"switch", "Tricks done switch"},
    {"gaps", "Gaps landed"},
    {"cash", "Cash collected"},
    {"longest_line", "Longest trick line"},
    {"best_combo", "Biggest combo"},
}};

constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHour = 3'600'000;

// floor((m × factor + offset) / divisor) in 64-bit unsigned arithmetic
// without overflow: m is split into whole divisors and a remainder, so only
// the remainder is multiplied. Exact as long as the result itself fits.
std::uint64_t scaled(std::uint64_t m, std::uint64_t factor, std::uint64_t offset, std::uint64_t divisor) {
  // For example m = 1000, factor 10, divisor 291: whole is 3 and rest 127, so 30 + 1270 / 291 = 34
  // tenths, shown as "3.4 m".
  const std::uint64_t whole = m / divisor;
  const std::uint64_t rest = m % divisor;
  return whole * factor + (rest * factor + offset) / divisor;
}

// The clamp comes before the cast, because a negative value made unsigned would turn into a huge
// one.
std::uint64_t magnitude_or_zero(std::int64_t value) { return static_cast<std::uint64_t>(std::max<std::int64_t>(value, 0)); }

std::string grouped(std::uint64_t value) { return scores::thousands(static_cast<std::int64_t>(value)); }

// A tenths value with its unit: "1,234.5 mi".
std::string tenths_text(std::uint64_t tenths, std::string_view unit) {
  return grouped(tenths / 10) + "." + std::to_string(tenths % 10) + " " + std::string(unit);
}

bool ends_with(std::string_view text, std::string_view tail) {
  // The size test runs first, as the subtraction would wrap round for a text shorter than the
  // tail.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::string key_label(std::string_view key) {
  for (const auto& [name, label] : kNames) {
    if (name == key) return std::string(label);
  }
  return std::string(key);
}

std::string counter_text(std::string_view key, std::int64_t value, Units units) {
  // The size limits in these tests require at least one character before the ending, so a bare
  // "_ms" is shown as a plain number.
  if (key.size() >= 4 && ends_with(key, "_ms")) {
    // A single longest time is shown to a tenth of a second, a summed time such as "air_ms" in
    // whole units.
    return key.starts_with("longest_") ? moment_text(value) : duration_text(value);
  }
  // These keys hold seconds, while duration_text takes milliseconds.
  if (key.size() >= 3 && ends_with(key, "_s")) return duration_text(detail::multiply_saturating(value, 1000));
  if (key == "dist" || (key.size() >= 6 && ends_with(key, "_dist")) || key == "highest_air") {
    return distance_text(value, units);
  }
  if (key == "top_speed") return speed_text(value, units);
  if (key == "cash") return "$" + scores::thousands(value);
  if (key == "longest_line") return scores::thousands(value) + (value == 1 ? " trick" : " tricks");
  if (key == "best_combo") return scores::thousands(value) + " points";
  return scores::thousands(value);
}

std::string duration_text(std::int64_t millis) {
  const std::int64_t m = std::max<std::int64_t>(millis, 0);
  if (millis < kMinute) return std::to_string(m / 1000) + " s";
  if (millis < kHour) return std::to_string(m / kMinute) + " min";
  // 7,500,000 ms is 7500 s; 7500 % 3600 leaves 300 s, so the text is "2 h 5 min".
  return std::to_string(m / kHour) + " h " + std::to_string((m / 1000 % 3600) / 60) + " min";
}

std::string moment_text(std::int64_t millis) {
  const std::int64_t m = std::max<std::int64_t>(millis, 0);
  if (millis >= kMinute) return duration_text(m);
  // Adding 50 before both divisions rounds to the nearest tenth and lets it carry into the
  // seconds: 1,960 becomes 2,010 and gives "2.0 s".
  return std::to_string((m + 50) / 1000) + "." + std::to_string((m + 50) / 100 % 10) + " s";
}

std::string distance_text(std::int64_t distance, Units units) {
  const std::uint64_t m = magnitude_or_zero(distance);
  if (units == Units::imperial) {
    // A foot is 88.6968 units, so 8 is the last distance below a tenth of a foot, 8,869 the last
    // below 100 ft and 468,319 the last below a mile. Each ratio is scaled up to whole numbers,
    // and results round down.
    if (distance <= 8) return "0 ft";
    if (distance <= 8'869) return tenths_text(scaled(m, 100'000, 0, 886'968), "ft");
    if (distance <= 468'319) return grouped(scaled(m, 100'000, 0, 8'869'680)) + " ft";
    return tenths_text(scaled(m, 100'000, 0, 4'683'191'040), "mi");
  }
  // A tenth of a metre is 29.1 units, so 29 still shows as zero. 29,099 gives "99.9 m" and 29,100
  // is exactly 100 m; from 2,910,000, which is 10 km, tenths of a kilometre take over.
  if (distance <= 29) return "0 m";
  if (distance <= 29'099) return tenths_text(scaled(m, 10, 0, 291), "m");
  if (distance <= 2'909'999) return grouped(m / 291) + " m";
  return tenths_text(m / 29'100, "km");
}

std::string speed_text(std::int64_t speed, Units units) {
  const std::uint64_t m = magnitude_or_zero(speed);
  if (units == Units::imperial) return std::to_string(scaled(m, 3'600'000, 234'159'488, 468'319'104)) + " mph";
  // 36 / 2910 is 3.6 / 291, and the offset of almost half the divisor rounds to the nearest: 1020
  // gives (36720 + 1454) / 2910 = 13.
  return std::to_string(scaled(m, 36, 1'454, 2'910)) + " km/h";
}

}  // namespace plankrun::stats
