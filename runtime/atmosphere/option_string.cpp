#include "runtime/atmosphere/option_string.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace plankrun::runtime::atmosphere {

namespace {

// A C floating-point number at the start of the value (leading blanks
// allowed, anything after it ignored), in the C locale whatever the
// process's locale is; nothing when no character was taken or it is NaN.
std::optional<float> number(std::string_view value) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  const std::string text(value);
  char* end = nullptr;
  const auto read = static_cast<float>(strtod_l(text.c_str(), &end, c_locale));
  if (end == text.c_str() || std::isnan(read)) return std::nullopt;
  return read;
}

std::optional<float> limited(std::string_view value, float low, float high) {
  const auto read = number(value);
  if (!read) return std::nullopt;
  return std::clamp(*read, low, high);
}

// "now" or a number: a negative hour is no hour, any other wraps into a day.
// An infinite hour is refused: it would wrap to NaN.
std::optional<float> hour_of(std::string_view value) {
  if (value == "now") return kNoHour;
  const auto read = number(value);
  if (!read || !std::isfinite(*read)) return std::nullopt;
  return *read < 0 ? kNoHour : std::fmod(*read, 24.0F);
}

std::optional<std::int32_t> weather_of(std::string_view value) {
  for (std::int32_t kind = 0; kind < kWeatherKinds; ++kind) {
    if (value == weather_name(kind)) return kind;
  }
  return std::nullopt;
}

// The word that means true or the word that means false.
std::optional<bool> switch_of(std::string_view value, std::string_view yes, std::string_view no) {
  if (value == yes) return true;
  if (value == no) return false;
  return std::nullopt;
}

// Stores a valid value into its working field; answers whether it was valid.
template <typename T, typename F>
bool take(std::optional<T> value, F& field) {
  if (!value) return false;
  field = *value;
  return true;
}

// One key=value item into the working values; true when accepted.
bool read_item(std::string_view key, std::string_view value, State& working) {
  if (key == "hour") return take(hour_of(value), working.hour);
  if (key == "weather") return take(weather_of(value), working.weather);
  if (key == "intensity") return take(limited(value, 0, 1), working.intensity);
  if (key == "wind") return take(limited(value, -1, 1), working.wind);
  if (key == "wet") return take(limited(value, 0, 1), working.wet);
  if (key == "cover") return take(limited(value, 0, 1), working.cover);
  if (key == "sound") return take(limited(value, 0, 1), working.sound);
  if (key == "moon") return take(switch_of(value, "full", "real"), working.moon_full);
  if (key == "rare") return take(switch_of(value, "on", "off"), working.rare);
  if (key == "crickets") return take(switch_of(value, "on", "off"), working.crickets);
  return false;
}

}  // namespace

bool parse(const char* text, State& state) {
  if (text == nullptr) return false;
  State working;
  bool accepted = false;
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) continue;
    accepted |= read_item(item.substr(0, equals), item.substr(equals + 1), working);
  }
  if (!accepted) return false;
  working.enabled = true;
  working.revision = 0;
  state = working;
  return true;
}

}  // namespace plankrun::runtime::atmosphere
