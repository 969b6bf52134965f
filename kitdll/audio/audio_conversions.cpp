/*
 * Converts guest volume, pan and frequency numbers using factors loaded from guest memory. Each
 * conversion goes through rounded() after every multiplication or division and truncates last, so
 * the order of the steps is part of the result. Nothing is kept between calls: the caller supplies
 * the constants and the precision code.
 */
#include "kitdll/audio/audio_conversions.h"

#include <algorithm>
#include <bit>

#include "kitdll/arena/guest_access.h"
#include "runtime/mathkit/x87.h"

namespace plankrun::kitdll {

namespace {

namespace x87 = runtime::mathkit::x87;
using Extended = x87::Extended;

constexpr std::int32_t kVolumeOffset = 2857;
constexpr std::uint32_t kHighestFrequency = 88200;

Extended rounded(Extended value, std::uint32_t precision) {
  switch (precision) {
    case 0:
      return static_cast<float>(value);
    case 2:
      return static_cast<double>(value);
    default:
      return value;
  }
}

// x by the first factor, rounded, then by the second, rounded.
Extended scaled_twice(Extended x, float first, float second, std::uint32_t precision) {
  // Two separate roundings. Multiplying the factors together first could change the last bit, and
  // with it the truncated integer.
  x = rounded(x * first, precision);
  return rounded(x * second, precision);
}

float guest_float(std::uint32_t address) { return std::bit_cast<float>(arena::load_word(address)); }

}  // namespace

AudioConstants read_audio_constants() {
  return {guest_float(0x519A6C), guest_float(0x519A68), guest_float(0x519A64), guest_float(0x519A60),
          guest_float(0x519A5C), guest_float(0x519A58), guest_float(0x519A70), guest_float(0x51998C)};
}

std::int32_t volume_mb(float volume_factor, std::int32_t left, std::int32_t right, const AudioConstants& constants,
                       std::uint32_t precision) {
  float x = static_cast<float>(
      scaled_twice(std::max(left, right), volume_factor, constants.volume_scale, precision));
  // Written as a negated comparison so that a NaN also ends up at the ceiling.
  if (!(x <= constants.volume_ceiling)) x = constants.volume_ceiling;
  // The fraction is dropped before the offset is taken off: 857.9 becomes 857 and then -2000,
  // while 2857 gives 0.
  return x87::truncate(x) - kVolumeOffset;
}

std::int32_t pan_mb(std::int32_t left, std::int32_t right, const AudioConstants& constants, std::uint32_t precision) {
  if (right < left) {
    // The division runs in extended precision, not in integers: 50 against 100 gives 0.5, where
    // integer division would give 0.
    const Extended ratio = rounded(static_cast<Extended>(right) / left, precision);
    return x87::truncate(rounded(ratio * constants.pan_left_louder, precision));
  }
  if (left < right) {
    const Extended ratio = rounded(static_cast<Extended>(left) / right, precision);
    return x87::truncate(rounded(ratio * constants.pan_right_louder, precision));
  }
  return 0;
}

std::int32_t frequency_of(std::int32_t base_frequency, const AudioConstants& constants, std::uint32_t precision) {
  const std::int32_t hertz = x87::truncate(
      scaled_twice(base_frequency, constants.frequency_first, constants.frequency_second, precision));
  // A negative result is huge when read as unsigned, so -1 is capped to 88200 as well.
  return static_cast<std::uint32_t>(hertz) >= kHighestFrequency ? static_cast<std::int32_t>(kHighestFrequency) : hertz;
}

std::int32_t frequency_read_back(std::uint32_t hertz, const AudioConstants& constants, std::uint32_t precision) {
  return x87::truncate(scaled_twice(hertz, constants.read_back_first, constants.read_back_second, precision));
}

}  // namespace plankrun::kitdll
