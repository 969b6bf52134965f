#pragma once
// The small colour and curve helpers the atmosphere's evaluators share.

#include <algorithm>
#include <array>
#include <cstdint>

namespace plankrun::runtime::atmosphere {

using Rgb = std::array<float, 3>;

inline float clamp01(float x) { return std::clamp(x, 0.0F, 1.0F); }
inline float smoothstep(float x) {
  const float t = clamp01(x);
  return t * t * (3 - 2 * t);
}
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float lum(float r, float g, float b) { return 0.299F * r + 0.587F * g + 0.114F * b; }
inline float lum(const Rgb& c) { return lum(c[0], c[1], c[2]); }

// 0xRRGGBB to channels 0..1 and back (each channel rounded to 0..255).
inline Rgb unpack(std::uint32_t colour) {
  return {static_cast<float>((colour >> 16) & 0xFF) / 255.0F, static_cast<float>((colour >> 8) & 0xFF) / 255.0F,
          static_cast<float>(colour & 0xFF) / 255.0F};
}
inline std::uint32_t pack(const Rgb& c) {
  std::uint32_t word = 0;
  for (const float channel : c) word = word << 8 | static_cast<std::uint32_t>(clamp01(channel) * 255.0F + 0.5F);
  return word;
}

}  // namespace plankrun::runtime::atmosphere
