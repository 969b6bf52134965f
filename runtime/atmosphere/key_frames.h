#pragma once
// The key frames of the day: eight hours, each with the light grading, the
// background, fog, zenith and cloud colours of that hour, interpolated for
// any hour by at_hour.

#include <array>
#include <cstddef>

namespace plankrun::runtime::atmosphere {

// The values of a key frame by name.
enum KeyValue : std::size_t {
  kLight0R, kLight0G, kLight0B, kGamma0, kSaturation0,
  kLight1R, kLight1G, kLight1B, kGamma1, kSaturation1,
  kBackgroundR, kBackgroundG, kBackgroundB,
  kFogR, kFogG, kFogB, kFogAmount,
  kZenithR, kZenithG, kZenithB,
  kCloudR, kCloudG, kCloudB,
  kKeyValues
};

struct KeyFrame {
  float hour;
  std::array<float, kKeyValues> value;
};

extern const std::array<KeyFrame, 8> kKeys;

// The key frame at an hour: its hour is the hour moved into 5.5..29.5; an
// hour that is NaN gives the first key.
KeyFrame at_hour(float hour);

}  // namespace plankrun::runtime::atmosphere
