#pragma once
// The answer of a query on the position probe line, copied out of the line
// before the next query can overwrite it, and the packed surface normals the
// physics routines pass between them: x in the low and y in the high half
// of the first word, z in the low half of the second, all signed Q12.

#include <cstdint>

namespace plankrun::runtime::skaterkit {

struct Normal {
  std::int32_t x;
  std::int32_t y;
  std::int32_t z;
};

inline Normal unpack_normal(std::uint32_t normal_xy, std::uint32_t normal_z) {
  return {static_cast<std::int16_t>(normal_xy & 0xFFFF), static_cast<std::int32_t>(normal_xy) >> 16,
          static_cast<std::int16_t>(normal_z & 0xFFFF)};
}

struct Hit {
  std::uint32_t body = 0;  // 0: nothing hit
  std::int32_t position[3] = {};
  std::uint32_t normal_xy = 0;
  std::uint32_t normal_z = 0;
  std::int32_t distance = 0;  // whole units along the line
  std::uint32_t face = 0;     // guest address of the hit face record

  Normal normal() const { return unpack_normal(normal_xy, normal_z); }
};

}  // namespace plankrun::runtime::skaterkit
