/*
 * Turns volume and pan levels into linear gains and renders 8-bit or 16-bit PCM, mono or stereo,
 * into interleaved float stereo. The caller keeps the play position between calls.
 */
#include "video/audio_mix.h"

#include <cmath>
#include <cstring>

namespace plankrun::video {

namespace {

float gain_of(std::int64_t millibels) {
  if (millibels < -9999) return 0.0f;
  return static_cast<float>(std::pow(10.0, static_cast<double>(millibels) / 2000.0));
}

}  // namespace

float pn_hal_audio_gain(std::int32_t millibels) { return gain_of(millibels); }

void pn_hal_audio_gains(std::int32_t volume, std::int32_t pan, float* left, float* right) {
  // A pan only lowers the side it moves away from: volume -600 with pan 1000 gives left -1600
  // (about 0.16) and right -600 (about 0.50). The sums are 64-bit so that extreme levels cannot
  // overflow.
  const std::int64_t left_mb = static_cast<std::int64_t>(volume) - (pan > 0 ? pan : 0);
  const std::int64_t right_mb = static_cast<std::int64_t>(volume) + (pan < 0 ? pan : 0);
  if (left != nullptr) *left = gain_of(left_mb);
  if (right != nullptr) *right = gain_of(right_mb);
}

std::uint32_t pn_hal_audio_render(const PnHalPcmFormat* format, const std::uint8_t* data, std::uint32_t length,
                                  std::uint32_t* position, bool loop, float left, float right, float* output,
                                  std::uint32_t frames) {
  const bool wide = format->bits == 16;
  const bool stereo = format->channels == 2;
  const std::uint32_t sample_bytes = wide ? 2 : 1;
  const std::uint32_t frame_bytes = sample_bytes * (stereo ? 2 : 1);
  length -= length % frame_bytes;
  std::uint32_t at = *position - *position % frame_bytes;
  // A looping sound without a whole frame must leave here, or the wrap below would read data that
  // is not there.
  if (frames == 0 || length == 0) {
    *position = at;
    return 0;
  }
  auto sample = [&](std::uint32_t offset) {
    if (wide) {
      std::int16_t s;
      std::memcpy(&s, data + offset, 2);
      return static_cast<float>(s) / 32768.0f;
    }
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -1.0 and 192 becomes 0.5.
    return static_cast<float>(static_cast<int>(data[offset]) - 128) / 128.0f;
  };
  for (std::uint32_t i = 0; i < frames; ++i) {
    if (!loop && at >= length) {
      *position = at;
      return i;
    }
    if (at >= length) at = 0;
    const float l = sample(at);
    const float r = stereo ? sample(at + sample_bytes) : l;
    output[i * 2] = l * left;
    output[i * 2 + 1] = r * right;
    at += frame_bytes;
  }
  // A loop that ended exactly on its last frame reports position 0, not the length.
  if (loop && at >= length) at = 0;
  *position = at;
  return frames;
}

}  // namespace plankrun::video
