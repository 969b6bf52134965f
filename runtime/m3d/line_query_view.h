#pragma once
// The line query record (SLineInfo) of a line collision query, the fields
// that the culling and face tests read and write.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class SLineInfoView {
 public:
  static constexpr std::uint32_t kStart = 0;             // i32 x, y, z, 20.12
  static constexpr std::uint32_t kEnd = 12;              // i32 x, y, z, 20.12
  static constexpr std::uint32_t kHitDistance = 64;      // i32, whole units
  static constexpr std::uint32_t kLineLength = 68;       // i32, whole units
  static constexpr std::uint32_t kQueryMatrix = 72;      // i16 x 9, Q12, row-major
  static constexpr std::uint32_t kHitBody = 104;         // u32
  static constexpr std::uint32_t kHitPosition = 108;     // i32 x, y, z, 20.12
  static constexpr std::uint32_t kHitNormal = 120;       // i16 x, y, z, Q12
  static constexpr std::uint32_t kHitFaceRecord = 128;   // u32
  static constexpr std::uint32_t kHitModelIndex = 132;   // u32
  static constexpr std::uint32_t kQueryMaskMode = 136;   // byte
  static constexpr std::uint32_t kVerticalQuery = 137;   // byte
  static constexpr std::uint32_t kStamp = 138;           // u16

  SLineInfoView(flat_memory::RetailMemory& memory, std::uint32_t address) : memory(&memory), address(address) {}

  // Axis 0..2 of the start and end points.
  std::int32_t line_start(std::uint32_t axis) const { return i32(kStart + 4 * axis); }
  std::int32_t line_end(std::uint32_t axis) const { return i32(kEnd + 4 * axis); }
  void set_line_start(std::uint32_t axis, std::int32_t value) const {
    write_scalar(*memory, address + kStart + 4 * axis, value);
  }
  void set_line_end(std::uint32_t axis, std::int32_t value) const {
    write_scalar(*memory, address + kEnd + 4 * axis, value);
  }
  std::int32_t hit_distance() const { return i32(kHitDistance); }
  void set_hit_distance(std::int32_t value) const { write_scalar(*memory, address + kHitDistance, value); }
  std::int32_t line_length() const { return i32(kLineLength); }
  std::uint32_t query_matrix() const { return address + kQueryMatrix; }
  std::uint32_t hit_body() const { return read_scalar<std::uint32_t>(*memory, address + kHitBody); }
  void set_hit_body(std::uint32_t object) const { write_scalar(*memory, address + kHitBody, object); }
  std::int32_t hit_position(std::uint32_t axis) const { return i32(kHitPosition + 4 * axis); }
  void set_hit_position(std::uint32_t axis, std::int32_t value) const {
    write_scalar(*memory, address + kHitPosition + 4 * axis, value);
  }
  std::int32_t hit_normal(std::uint32_t axis) const {
    return read_scalar<std::int16_t>(*memory, address + kHitNormal + 2 * axis);
  }
  void set_hit_normal(std::uint32_t axis, std::int32_t value) const {
    write_scalar(*memory, address + kHitNormal + 2 * axis, static_cast<std::uint16_t>(value));
  }
  void set_hit_face_record(std::uint32_t face) const { write_scalar(*memory, address + kHitFaceRecord, face); }
  void set_hit_model_index(std::uint32_t index) const { write_scalar(*memory, address + kHitModelIndex, index); }
  std::uint32_t query_mask_mode() const { return read_scalar<std::uint8_t>(*memory, address + kQueryMaskMode); }
  void set_query_mask_mode(std::uint32_t mode) const {
    write_scalar(*memory, address + kQueryMaskMode, static_cast<std::uint8_t>(mode));
  }
  std::uint32_t vertical_query() const { return read_scalar<std::uint8_t>(*memory, address + kVerticalQuery); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;

 private:
  std::int32_t i32(std::uint32_t offset) const { return read_scalar<std::int32_t>(*memory, address + offset); }
};

}  // namespace plankrun::runtime::guest
