/*
 * Synthesises the five ambience loops and checks their length, total size, loudness and peak, and
 * that repeated synthesis gives identical samples. Loudness is measured as a fraction of full
 * scale, while peaks are compared as raw 16-bit values.
 */
#include "runtime/weather_sound/loop_synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace plankrun::runtime::weather_sound {
namespace {

double rms_of(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (const std::int16_t s : samples) sum += (s / 32767.0) * (s / 32767.0);
  // The list must not be empty, or this divides zero by zero.
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

int largest(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  // Widened to int because the magnitude of -32768 does not fit in 16 bits.
  for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(AmbienceLoops, FiveLoopsAtTheirLoudnessInEightMegabytes) {
  std::vector<std::int16_t> loops[kLoopCount];
  std::size_t bytes = 0;
  for (int i = 0; i < kLoopCount; ++i) {
    loops[i] = make_loop(i);
    bytes += loops[i].size() * sizeof(std::int16_t);
    EXPECT_EQ(loops[i].size(), 2 * static_cast<std::size_t>(std::lround(loop_seconds(i) * kLoopRate))) << i;
  }
  EXPECT_EQ(bytes, 8627200u);
  const double targets[3] = {0.11, 0.075, 0.1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(rms_of(loops[i]), targets[i], 0.0005) << loop_name(i);
    // 0.95 * 32767 = 31128.65, which rounds to 31129.
    EXPECT_LE(largest(loops[i]), 31129) << loop_name(i);
  }
  EXPECT_EQ(largest(loops[3]), 31129);  // the wind is held by the 0.95 peak
  // The peak limit is reached first, so the wind stays quieter than the loudness its samples could
  // otherwise have.
  EXPECT_LT(rms_of(loops[3]), 0.1);
  EXPECT_EQ(largest(loops[4]), 16384);  // the crickets peak at half scale
  EXPECT_EQ(make_loop(4), loops[4]);    // fixed seeds: the same every run
  EXPECT_EQ(make_loop(0), loops[0]);
}

TEST(AmbienceLoops, NamesLengthsAndIndicesOutsideTheTable) {
  EXPECT_EQ(std::string(loop_name(2)), "rain on the roof");
  EXPECT_EQ(loop_seconds(3), 23.0F);
  // The valid indices are 0 to 4, so these two lie just outside either end.
  for (const int bad : {5, -1}) {
    EXPECT_EQ(std::string(loop_name(bad)), "?");
    EXPECT_EQ(loop_seconds(bad), 0);
    EXPECT_TRUE(make_loop(bad).empty());
  }
}

}  // namespace
}  // namespace plankrun::runtime::weather_sound
