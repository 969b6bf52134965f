#pragma once
// The outcode vertex record (8 bytes, one per model vertex in the vertex
// buffer): a vertex in the frame of a line query and the side code that says
// where it lies against the query line.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class RuntimeClippedVertexView {
 public:
  static constexpr std::uint32_t kX = 0;        // i16
  static constexpr std::uint32_t kY = 2;        // i16
  static constexpr std::uint32_t kZ = 4;        // i16
  static constexpr std::uint32_t kOutcode = 6;  // u16
  static constexpr std::uint32_t kSize = 8;

  // Outcode bits.
  static constexpr std::uint32_t kZBelow = 0x0001;    // z < 0
  static constexpr std::uint32_t kYBelow = 0x0002;    // y < 0
  static constexpr std::uint32_t kXBelow = 0x0004;    // x < 0
  static constexpr std::uint32_t kZBeyond = 0x0008;   // z > the line length
  static constexpr std::uint32_t kYAbove = 0x0200;    // y > 0
  static constexpr std::uint32_t kXAbove = 0x0400;    // x > 0
  static constexpr std::uint32_t kAllSides = 0x060F;  // the union of the bits

  RuntimeClippedVertexView(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  // Record `index` of a vertex buffer.
  static RuntimeClippedVertexView in_buffer(flat_memory::RetailMemory& memory, std::uint32_t buffer,
                                            std::uint32_t index) {
    return RuntimeClippedVertexView(memory, buffer + kSize * index);
  }

  std::int32_t x() const { return read_scalar<std::int16_t>(*memory, address + kX); }
  std::int32_t y() const { return read_scalar<std::int16_t>(*memory, address + kY); }
  std::int32_t z() const { return read_scalar<std::int16_t>(*memory, address + kZ); }
  std::uint32_t outcode() const { return read_scalar<std::uint16_t>(*memory, address + kOutcode); }

  void set_x(std::int32_t value) const { set16(kX, static_cast<std::uint32_t>(value)); }
  void set_y(std::int32_t value) const { set16(kY, static_cast<std::uint32_t>(value)); }
  void set_z(std::int32_t value) const { set16(kZ, static_cast<std::uint32_t>(value)); }
  void set_outcode(std::uint32_t value) const { set16(kOutcode, value); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;

 private:
  void set16(std::uint32_t offset, std::uint32_t value) const {
    write_scalar(*memory, address + offset, static_cast<std::uint16_t>(value));
  }
};

}  // namespace plankrun::runtime::guest
