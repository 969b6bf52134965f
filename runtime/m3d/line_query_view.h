#pragma once
// The line query record (SLineInfo) of a line collision query: the question
// (two end points) and its answer, the one record through which the set-up,
// the zone walk, the culls and the face tests work.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/view_index.h"

namespace plankrun::runtime::guest {

class SLineInfoView {
 public:
  static constexpr std::uint32_t kStart = 0;             // i32 x, y, z, 20.12
  static constexpr std::uint32_t kEnd = 12;              // i32 x, y, z, 20.12
  static constexpr std::uint32_t kLow = 24;              // i32 x, y, z: per-axis minimum of the end points
  static constexpr std::uint32_t kHigh = 36;             // i32 x, y, z: per-axis maximum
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
  static constexpr std::uint32_t kStamp = 138;           // u16 query generation
  static constexpr std::uint32_t kHitParameter = 140;    // i32 0..0x4000 along the line
  static constexpr std::uint32_t kHitPositionAxes = 3;

  // The "no hit" values of the answer fields.
  static constexpr std::int32_t kNoHit = 0x7FFFFFFF;     // hit distance and hit parameter
  static constexpr std::uint32_t kNoModel = 0xFFFFFFFF;  // hit model index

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
  void set_line_length(std::int32_t value) const { write_scalar(*memory, address + kLineLength, value); }
  std::uint32_t query_matrix() const { return address + kQueryMatrix; }
  std::uint32_t hit_body() const { return read_scalar<std::uint32_t>(*memory, address + kHitBody); }
  void set_hit_body(std::uint32_t object) const { write_scalar(*memory, address + kHitBody, object); }
  std::int32_t hit_position(std::uint32_t axis) const { return i32(kHitPosition + 4 * axis); }
  // Axis 0..2; a larger axis faults before any guest access.
  void set_hit_position(std::uint32_t axis, std::int32_t value) const {
    const std::uint32_t checked = detail::checked_index("SLineInfo.hit_position", axis, kHitPositionAxes);
    write_scalar(*memory, address + kHitPosition + 4 * checked, value);
  }
  std::int32_t hit_normal(std::uint32_t axis) const {
    return read_scalar<std::int16_t>(*memory, address + kHitNormal + 2 * axis);
  }
  void set_hit_normal(std::uint32_t axis, std::int32_t value) const {
    write_scalar(*memory, address + kHitNormal + 2 * axis, static_cast<std::uint16_t>(value));
  }
  std::uint32_t hit_face_record() const { return read_scalar<std::uint32_t>(*memory, address + kHitFaceRecord); }
  void set_hit_face_record(std::uint32_t face) const { write_scalar(*memory, address + kHitFaceRecord, face); }
  std::uint32_t hit_model_index() const { return read_scalar<std::uint32_t>(*memory, address + kHitModelIndex); }
  void set_hit_model_index(std::uint32_t index) const { write_scalar(*memory, address + kHitModelIndex, index); }
  std::uint32_t query_mask_mode() const { return read_scalar<std::uint8_t>(*memory, address + kQueryMaskMode); }
  void set_query_mask_mode(std::uint32_t mode) const {
    write_scalar(*memory, address + kQueryMaskMode, static_cast<std::uint8_t>(mode));
  }
  std::uint32_t vertical_query() const { return read_scalar<std::uint8_t>(*memory, address + kVerticalQuery); }
  void set_vertical_query(std::uint32_t flag) const {
    write_scalar(*memory, address + kVerticalQuery, static_cast<std::uint8_t>(flag));
  }
  std::uint32_t generation() const { return read_scalar<std::uint16_t>(*memory, address + kStamp); }
  void set_generation(std::uint32_t value) const {
    write_scalar(*memory, address + kStamp, static_cast<std::uint16_t>(value));
  }
  // The word the culls take as their mark: the generation in the low half,
  // the upper half of the line-length word above it.
  std::uint32_t generation_word() const {
    const std::uint32_t length_high = read_scalar<std::uint16_t>(*memory, address + kLineLength + 2);
    return generation() | (length_high << 16);
  }
  std::int32_t hit_parameter() const { return i32(kHitParameter); }
  void set_hit_parameter(std::int32_t value) const { write_scalar(*memory, address + kHitParameter, value); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;

 private:
  std::int32_t i32(std::uint32_t offset) const { return read_scalar<std::int32_t>(*memory, address + offset); }
};

}  // namespace plankrun::runtime::guest

namespace plankrun::runtime::collision::views {

// The word of axis 0 (x), 1 (y) or any other value (z) at `offset`.
inline std::uint32_t axis_field(std::uint32_t offset, std::uint32_t axis) {
  return offset + 4 * (axis == 0 ? 0u : axis == 1 ? 1u : 2u);
}

inline std::int32_t line_word(const guest::SLineInfoView& line, std::uint32_t offset, std::uint32_t axis) {
  return guest::read_scalar<std::int32_t>(*line.memory, line.address + axis_field(offset, axis));
}
inline std::int32_t line_start(const guest::SLineInfoView& line, std::uint32_t axis) {
  return line_word(line, guest::SLineInfoView::kStart, axis);
}
inline std::int32_t line_end(const guest::SLineInfoView& line, std::uint32_t axis) {
  return line_word(line, guest::SLineInfoView::kEnd, axis);
}
inline std::int32_t line_low(const guest::SLineInfoView& line, std::uint32_t axis) {
  return line_word(line, guest::SLineInfoView::kLow, axis);
}
inline std::int32_t line_high(const guest::SLineInfoView& line, std::uint32_t axis) {
  return line_word(line, guest::SLineInfoView::kHigh, axis);
}
inline void set_line_low(const guest::SLineInfoView& line, std::uint32_t axis, std::int32_t value) {
  guest::write_scalar(*line.memory, line.address + axis_field(guest::SLineInfoView::kLow, axis), value);
}
inline void set_line_high(const guest::SLineInfoView& line, std::uint32_t axis, std::int32_t value) {
  guest::write_scalar(*line.memory, line.address + axis_field(guest::SLineInfoView::kHigh, axis), value);
}

}  // namespace plankrun::runtime::collision::views
