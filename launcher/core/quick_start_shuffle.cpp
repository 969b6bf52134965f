/*
 * Each switch that is on takes its draws from one generator, seeded once per call, in the fixed
 * order level, skater, look, time of day, weather. The same seed, switches and QuickMode therefore
 * give the same choices. A switch that is off uses up no draw, so turning one on shifts the values
 * drawn after it.
 */
#include "launcher/core/quick_start_shuffle.h"

#include <array>

#include "launcher/core/quick_start_roster.h"

namespace bowlside2 {

namespace {

constexpr std::array<std::int32_t, 5> kSpeedRunLevelPool = {0, 1, 3, 4, 6};
constexpr std::array<std::int32_t, 13> kLevelPool = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// Every skater slot but the custom skaters 13 to 16.
constexpr std::array<std::int32_t, 16> kSkaterPool = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19};

constexpr int kSpeedRunMode = 2;

// A counter stepped by the golden-ratio constant, each step mixed by the
// 32-bit finaliser of MurmurHash3.
class Draws {
 public:
  explicit Draws(std::uint32_t seed) : state_(seed) {}

  std::uint32_t next() {
    // The step comes before the mixing, so a seed of 0 does not yield 0 first.
    state_ += 0x9E3779B9u;
    std::uint32_t x = state_;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
  }

  // One draw reduced to 0 .. count-1.
  std::int32_t below(std::uint32_t count) { return static_cast<std::int32_t>(next() % count); }

  template <std::size_t N>
  std::int32_t pick(const std::array<std::int32_t, N>& pool) {
    return pool[static_cast<std::size_t>(below(N))];
  }

 private:
  std::uint32_t state_;
};

}  // namespace

void shuffle_quick_start(Settings& settings, std::uint32_t seed) {
  Draws draws(seed);
  if (settings.ShuffleLevel) {
    settings.QuickLevel = settings.QuickMode == kSpeedRunMode ? draws.pick(kSpeedRunLevelPool) : draws.pick(kLevelPool);
  }
  if (settings.ShuffleSkater) {
    settings.QuickSkater = draws.pick(kSkaterPool);
    // Must follow the skater draw, which sets the bound: slot 19 gives looks 0 to 3, slot 0 gives
    // 0 to 2.
    settings.QuickLook = draws.below(static_cast<std::uint32_t>(skater_style_count(settings.QuickSkater)));
  }
  if (settings.ShuffleTimeOfDay) settings.TimeOfDay = draws.below(kTimeOfDayCount);
  if (settings.ShuffleWeather) settings.Weather = draws.below(kWeatherCount);
}

}  // namespace bowlside2
