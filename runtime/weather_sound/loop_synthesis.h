#pragma once
// The five seamless ambience loops, synthesised from fixed seeds: rain hiss,
// rain patter, rain on the roof, wind and crickets, as 16-bit stereo
// frames at 32000 Hz.

#include <cstdint>
#include <vector>

namespace plankrun::runtime::weather_sound {

inline constexpr int kLoopCount = 5;
inline constexpr int kLoopRate = 32000;

// Interleaved left, right samples; empty for an index outside 0..4.
std::vector<std::int16_t> make_loop(int index);
// The loop's name; "?" outside 0..4.
const char* loop_name(int index);
// The loop's length in seconds; 0 outside 0..4.
float loop_seconds(int index);

}  // namespace plankrun::runtime::weather_sound
