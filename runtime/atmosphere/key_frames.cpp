/*
 * Finds the atmosphere's key values for an hour by blending the two table entries around it. Hours
 * before the first key are moved past 24, so the table can be searched as one rising line from 5.5
 * to 29.5.
 */
#include "runtime/atmosphere/key_frames.h"

#include <cmath>

#include "runtime/atmosphere/colour_maths.h"

namespace plankrun::runtime::atmosphere {

// Columns are the key hours; the last key runs on to the first at 29.5.
const std::array<KeyFrame, 8> kKeys{{
    {5.5F, {0.8F, 0.76F, 0.88F, 1.15F, 0.9F, 0.8F, 0.68F, 0.78F, 1.1F, 0.9F, 0.74F, 0.52F,
            0.55F, 0.72F, 0.56F, 0.6F, 0.35F, 0.42F, 0.44F, 0.62F, 0.95F, 0.72F, 0.7F}},
    {8.5F, {1.03F, 1, 0.94F, 1, 1, 1, 1, 1, 1, 1, 0.58F, 0.74F, 0.92F, 0.7F, 0.8F, 0.88F, 0.15F, 0.34F, 0.52F,
            0.86F, 0.96F, 0.95F, 0.93F}},
    {12.5F, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.52F, 0.72F, 0.96F, 0.76F, 0.85F, 0.92F, 0, 0.3F, 0.5F, 0.9F, 1, 1, 1}},
    {17.5F, {1.1F, 0.97F, 0.8F, 1, 1.1F, 0.86F, 0.74F, 0.6F, 1, 1.05F, 0.84F, 0.72F, 0.56F, 0.88F, 0.76F, 0.6F,
             0.2F, 0.5F, 0.56F, 0.74F, 1, 0.88F, 0.72F}},
    {19.5F, {1.06F, 0.82F, 0.68F, 1.08F, 1.05F, 0.68F, 0.47F, 0.37F, 1.1F, 1.1F, 0.78F, 0.4F, 0.26F, 0.74F, 0.42F,
             0.32F, 0.3F, 0.36F, 0.24F, 0.4F, 0.96F, 0.6F, 0.44F}},
    {20.7F, {0.64F, 0.56F, 0.78F, 1.3F, 0.9F, 0.36F, 0.32F, 0.5F, 1.25F, 0.9F, 0.2F, 0.18F, 0.36F, 0.24F, 0.21F,
             0.35F, 0.4F, 0.09F, 0.08F, 0.22F, 0.3F, 0.25F, 0.36F}},
    {23.5F, {0.36F, 0.42F, 0.66F, 1.5F, 0.7F, 0.14F, 0.18F, 0.34F, 1.4F, 0.7F, 0.02F, 0.03F, 0.09F, 0.03F, 0.04F,
             0.1F, 0.5F, 0.01F, 0.015F, 0.05F, 0.06F, 0.07F, 0.11F}},
    {26.0F, {0.36F, 0.42F, 0.66F, 1.5F, 0.7F, 0.14F, 0.18F, 0.34F, 1.4F, 0.7F, 0.02F, 0.03F, 0.09F, 0.03F, 0.04F,
             0.1F, 0.5F, 0.01F, 0.015F, 0.05F, 0.06F, 0.07F, 0.11F}},
}};

// Hour 7 lies between 5.5 and 8.5, so t is 0.5. Hour 3.75 becomes 27.75, in the last stretch from
// 26 to 29.5, and blends half way back to the first key.
KeyFrame at_hour(float hour) {
  float h = std::fmod(hour, 24.0F);
  if (h < 0) h += 24;
  if (h < 5.5F) h += 24;
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    const KeyFrame& from = kKeys[k];
    const bool last = k + 1 == kKeys.size();
    const float end = last ? 29.5F : kKeys[k + 1].hour;
    // Both ends are included, so a later key's own hour is answered by the stretch before it with
    // t = 1.
    if (!(h >= from.hour && h <= end)) continue;
    const KeyFrame& to = last ? kKeys[0] : kKeys[k + 1];
    const float t = (h - from.hour) / (end - from.hour);
    // The frame carries the moved hour, not the clock hour: 3 comes back as 27.
    KeyFrame frame{h, {}};
    for (std::size_t v = 0; v < kKeyValues; ++v) frame.value[v] = lerp(from.value[v], to.value[v], t);
    return frame;
  }
  // Reached when no stretch matches, as for NaN, which fails every comparison.
  return kKeys[0];
}

}  // namespace plankrun::runtime::atmosphere
