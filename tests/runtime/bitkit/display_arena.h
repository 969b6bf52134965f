#pragma once
// The bit arena with a view to draw into: view 0's camera at the origin
// looking down +z, a viewport of focal length 256 centred on (160, 120), a
// 640 x 480 screen, the coprocessor's projection loaded to match, a display
// buffer whose view table is its allocation (depth words -1.0) and an empty
// primitive buffer.

#include <bit>
#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/bit_arena.h"

namespace plankrun::testing {

inline constexpr std::uint32_t kBitDisplay = 0x407310;
inline constexpr std::uint32_t kNextPrimitive = 0x560FD0;
inline constexpr std::uint32_t kPrimitiveEnd = 0x568628;
inline constexpr std::uint32_t kPrimitives = 0x760000;
inline constexpr std::uint32_t kTable = 0x740000;
inline constexpr std::uint32_t kViewport = 0x738000;
inline constexpr std::uint32_t kBuffer = 0x560FE0;
inline constexpr std::uint32_t kRenderView = 0x55F7C8;
inline constexpr std::uint32_t kPcPathFlag = 0x29DA3A0;
inline constexpr std::uint32_t kDepthFloorWord = 0x518484;

class DisplayArena : public BitArena {
 protected:
  DisplayArena() {
    put_u32(0x55FA3C, 0);
    for (std::uint32_t i = 0; i < 3; ++i) put_u16(kRenderView + 116 + 8 * i, 4096);  // identity rotation
    put_u32(0x563A38, kViewport);
    put_u16(kViewport + 8, 10);      // near
    put_u16(kViewport + 10, 30000);  // far
    put_u16(kViewport + 14, 256);
    put_u16(kViewport + 16, 160);
    put_u16(kViewport + 18, 120);
    put_u32(0x29DA394, 640);
    put_u32(0x29DA398, 480);
    put_u32(0x6A3E00, 256);  // H
    put_u32(0x6A3EE8, 160);  // OFX
    put_u32(0x6A3EEC, 120);  // OFY
    put_u32(0x560FD4, kBuffer);
    put_u32(kBuffer + 132, kTable);
    put_u32(kBuffer + 140, kTable);
    put_f32(kDepthFloorWord, 0.0f);
    room(0x10000);
    put_u32(0x55F6D0, 0x04000000);
    put_u32(0x55F6D4, 0xE1000620);
  }

  // The primitive buffer starts afresh with `bytes` of room.
  void room(std::uint32_t bytes) {
    put_u32(kNextPrimitive, kPrimitives);
    put_u32(kPrimitiveEnd, kPrimitives + bytes);
  }
  std::uint32_t used() const { return u32(kNextPrimitive) - kPrimitives; }

  // Draw into view 1's half of the table: depth words from the near depth.
  void second_view_table() { put_u32(kBuffer + 140, kTable + 32768); }
  std::uint32_t table() const { return u32(kBuffer + 140); }

  // The packets of one bucket in the order they are walked.
  std::vector<std::uint32_t> chain(std::uint32_t bucket) const {
    std::vector<std::uint32_t> packets;
    for (std::uint32_t p = u32(table() + 8 * bucket); p != 0 && packets.size() < 4096; p = u32(p)) packets.push_back(p);
    return packets;
  }
  // Every linked packet, whatever its bucket.
  std::size_t linked() const {
    std::size_t n = 0;
    for (std::uint32_t b = 0; b < 4096; ++b) n += chain(b).size();
    return n;
  }

  float f32(std::uint32_t address) const { return std::bit_cast<float>(u32(address)); }
  void put_f32(std::uint32_t address, float value) { put_u32(address, std::bit_cast<std::uint32_t>(value)); }
  void put_pos(std::uint32_t bit, std::int32_t x, std::int32_t y, std::int32_t z) {
    put_u32(bit + 16, static_cast<std::uint32_t>(x) << 12);
    put_u32(bit + 20, static_cast<std::uint32_t>(y) << 12);
    put_u32(bit + 24, static_cast<std::uint32_t>(z) << 12);
  }
  static std::uint32_t xy(std::int32_t x, std::int32_t y) {
    return (static_cast<std::uint32_t>(x) & 0xFFFF) | static_cast<std::uint32_t>(y) << 16;
  }
};

}  // namespace plankrun::testing
