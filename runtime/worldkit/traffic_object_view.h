#pragma once
// A traffic car made from a trigger node, as the world actors' traffic
// interaction reads it.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class RuntimeTriggerTrafficObjectView {
 public:
  static constexpr std::uint32_t kPositionY = 0x0C;       // i32: the target node's y less 0x6E000
  static constexpr std::uint32_t kSubtype = 0x3C;         // u16: 213 .. 220
  static constexpr std::uint32_t kMotionResponse = 0x4C;  // i32 x, y, z

  RuntimeTriggerTrafficObjectView(const flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  std::int32_t position_y_fixed_after_constructor_offset() const { return at(kPositionY); }
  std::uint32_t object_subtype() const { return read_scalar<std::uint16_t>(*memory, address + kSubtype); }
  std::int32_t motion_response_x_fixed() const { return at(kMotionResponse); }
  std::int32_t motion_response_y_fixed() const { return at(kMotionResponse + 4); }
  std::int32_t motion_response_z_fixed() const { return at(kMotionResponse + 8); }

  const flat_memory::RetailMemory* memory;
  std::uint32_t address;

 private:
  std::int32_t at(std::uint32_t offset) const { return read_scalar<std::int32_t>(*memory, address + offset); }
};

}  // namespace plankrun::runtime::guest
