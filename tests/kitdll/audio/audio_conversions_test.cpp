// Retail volumes, pans and frequencies in millibels and hertz, rounded at the
// guest's precision.

#include <gtest/gtest.h>

#include "kitdll/audio/audio_conversions.h"

namespace plankrun::kitdll {
namespace {

constexpr std::uint32_t kFloat = 0;
constexpr std::uint32_t kDouble = 2;
constexpr std::uint32_t kExtended = 3;

AudioConstants constants() {
  AudioConstants c;
  c.volume_scale = 22.5f;
  c.volume_ceiling = 2857.0f;
  c.pan_left_louder = -1000.0f;
  c.pan_right_louder = 1000.0f;
  c.frequency_first = 1.0f;
  c.frequency_second = 1.0f;
  c.read_back_first = 0.99999994f;  // 1 - 2^-24
  c.read_back_second = 1.0f;
  return c;
}

TEST(AudioConversions, VolumesInMillibels) {
  const AudioConstants c = constants();
  EXPECT_EQ(volume_mb(1.0f, 127, 64, c, kDouble), 0);      // 2857.5 capped at the ceiling
  EXPECT_EQ(volume_mb(1.0f, 10, 64, c, kDouble), -1417);   // 1440 - 2857
  EXPECT_EQ(volume_mb(0.5f, 0, 0, c, kDouble), -2857);
  AudioConstants loud = c;
  loud.volume_ceiling = __builtin_nanf("");  // nothing is below a NaN ceiling: x becomes it
  EXPECT_EQ(volume_mb(1.0f, 100, 0, loud, kDouble), -2857);
  loud.volume_ceiling = 1e30f;  // beyond the 64-bit range
  EXPECT_EQ(volume_mb(1e30f, 100, 0, loud, kDouble), -2857);
}

TEST(AudioConversions, PansByTheQuieterSide) {
  const AudioConstants c = constants();
  EXPECT_EQ(pan_mb(127, 64, c, kDouble), -503);  // 64 / 127 of the left-louder factor
  EXPECT_EQ(pan_mb(64, 127, c, kDouble), 503);
  EXPECT_EQ(pan_mb(50, 50, c, kDouble), 0);
  EXPECT_EQ(pan_mb(100, 0, c, kDouble), 0);
}

TEST(AudioConversions, FrequenciesAreCappedAt88200) {
  const AudioConstants c = constants();
  EXPECT_EQ(frequency_of(22050, c, kDouble), 22050);
  EXPECT_EQ(frequency_of(88199, c, kDouble), 88199);
  EXPECT_EQ(frequency_of(100000, c, kDouble), 88200);
  EXPECT_EQ(frequency_of(-5, c, kDouble), 88200);  // read as unsigned
}

TEST(AudioConversions, EachStepRoundsAtTheGuestsPrecision) {
  const AudioConstants c = constants();
  // (2^24 + 1) (1 - 2^-24) = 2^24 - 2^-24: a float rounds it up to 2^24.
  EXPECT_EQ(frequency_read_back(16777217, c, kFloat), 16777216);
  EXPECT_EQ(frequency_read_back(16777217, c, kDouble), 16777215);
  // (2^30 + 1) (1 - 2^-24) = 1073741761 - 2^-24: a double rounds it up, extended keeps it.
  EXPECT_EQ(frequency_read_back(1073741825, c, kDouble), 1073741761);
  EXPECT_EQ(frequency_read_back(1073741825, c, kExtended), 1073741760);
  EXPECT_EQ(frequency_read_back(1073741825, c, kFloat), 1073741760);
}

}  // namespace
}  // namespace plankrun::kitdll
