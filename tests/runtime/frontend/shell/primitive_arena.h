#pragma once
// The Kits aggregate over a guest arena with one display to draw into: a 640
// x 480 display, one display buffer whose ordering table starts apart from its
// allocation (the allocation's first entry holds an older packet), a view of
// depth scale 1000 and room for 0x1000 bytes of primitives.

#include <cstdint>

#include "tests/runtime/frontend/shell/shell_arena.h"

namespace plankrun::testing {

class PrimitiveArena : public ShellArena {
 protected:
  static constexpr std::uint32_t kNext = 0x560FD0, kEnd = 0x568628, kCurrent = 0x560FD4;
  static constexpr std::uint32_t kBuffer = 0x20030000, kAllocation = 0x20031000, kTable = 0x20032000;
  static constexpr std::uint32_t kViewRecord = 0x20038000, kPrimitives = 0x20040000, kOlder = 0x20050000;
  static constexpr std::uint32_t kMinusOne = 0xBF800000;

  PrimitiveArena() {
    put_u32(0x29DA394, 640);
    put_u32(0x29DA398, 480);
    put_u32(kCurrent, kBuffer);
    put_u32(kBuffer + 0x84, kAllocation);
    put_u32(kBuffer + 0x88, kTable);
    put_u32(kAllocation, kOlder);
    put_u32(0x563A38, kViewRecord);
    a.put(kViewRecord + 8, std::uint16_t{1000});
    a.put(0x518484, 10.0f);
    room(0x1000);
  }
  void room(std::uint32_t bytes) {
    put_u32(kNext, kPrimitives);
    put_u32(kEnd, kPrimitives + bytes);
  }
  float f32(std::uint32_t address) const { return a.get<float>(address); }
};

}  // namespace plankrun::testing
