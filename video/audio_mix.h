#pragma once
// The sound arithmetic of the audio table: gains from millibels and the
// rendering of a PCM sound into float stereo frames.

#include <cstdint>

#include "shared/hal/pn_hal.h"

namespace plankrun::video {

// Left and right gains of a volume and a pan in millibels: 10^(mB / 2000),
// exactly 0 below -9999 mB; nothing clamps a gain above 1.
void pn_hal_audio_gains(std::int32_t volume, std::int32_t pan, float* left, float* right);

// The gain of a level in millibels, as above.
float pn_hal_audio_gain(std::int32_t millibels);

// Renders up to `frames` float stereo frames of `data` (length bytes, cut to
// whole frames) from *position, advancing it; a looping sound wraps to its
// start. Returns the frames written, fewer than asked when a one-shot sound
// ran out.
std::uint32_t pn_hal_audio_render(const PnHalPcmFormat* format, const std::uint8_t* data, std::uint32_t length,
                                  std::uint32_t* position, bool loop, float left, float right, float* output,
                                  std::uint32_t frames);

}  // namespace plankrun::video
