#pragma once
// Retail volume, pan and frequency values turned into millibels and hertz
// with the retail constants of the user's executable. The work runs in x87
// extended precision; each step the retail code stored is rounded to the
// precision of the guest's own floating-point control word (the precision code
// of standalone_precision: 0 float, 2 double, anything else kept extended).
// Conversions to integers truncate toward zero through a signed 64-bit
// integer (0 when the magnitude is 2^63 or more).

#include <cstdint>

namespace plankrun::kitdll {

// The retail constants, read from the guest image.
struct AudioConstants {
  float volume_scale = 0;       // 0x519A6C
  float volume_ceiling = 0;     // 0x519A68
  float pan_left_louder = 0;    // 0x519A64, right / left scaled by it
  float pan_right_louder = 0;   // 0x519A60, left / right scaled by it
  float frequency_first = 0;    // 0x519A5C
  float frequency_second = 0;   // 0x519A58
  float read_back_first = 0;    // 0x519A70
  float read_back_second = 0;   // 0x51998C
};

AudioConstants read_audio_constants();

// max(left, right) x the entry's volume factor x the scale, held as a float
// and capped at the ceiling, less 2857. Valid results lie in -10000..0.
std::int32_t volume_mb(float volume_factor, std::int32_t left, std::int32_t right, const AudioConstants& constants,
                       std::uint32_t precision);

// The quieter side over the louder, scaled by that side's factor; 0 when equal.
std::int32_t pan_mb(std::int32_t left, std::int32_t right, const AudioConstants& constants, std::uint32_t precision);

// The entry's base frequency by the two frequency factors, at most 88200 (read
// as unsigned).
std::int32_t frequency_of(std::int32_t base_frequency, const AudioConstants& constants, std::uint32_t precision);

// A voice's frequency in hertz back in retail units.
std::int32_t frequency_read_back(std::uint32_t hertz, const AudioConstants& constants, std::uint32_t precision);

}  // namespace plankrun::kitdll
