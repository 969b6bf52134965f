#pragma once
// The loaded PSX model record as the culling and collision code reads it:
// counts, bounding radius and box, then the vertices, the normals and the
// face records one after another. And the head of one face record.

#include <cstdint>
#include <type_traits>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class RuntimePsxModelView {
 public:
  static constexpr std::uint32_t kVertexCount = 2;  // u16
  static constexpr std::uint32_t kNormalCount = 4;  // u16
  static constexpr std::uint32_t kFaceCount = 6;    // u16
  static constexpr std::uint32_t kRadius = 8;       // i32, 20.12
  static constexpr std::uint32_t kBounds = 12;      // i16 x high, x low, y high, y low, z high, z low
  static constexpr std::uint32_t kVertices = 28;    // 8 bytes each: i16 x, y, z, 2 spare
  static constexpr std::uint32_t kVertexSize = 8;
  static constexpr std::uint32_t kNormalSize = 8;   // i16 x, y, z, 2 spare

  RuntimePsxModelView(flat_memory::RetailMemory& memory, std::uint32_t address) : memory(&memory), address(address) {}

  std::uint32_t vertex_count() const { return read_scalar<std::uint16_t>(*memory, address + kVertexCount); }
  std::uint32_t normal_count() const { return read_scalar<std::uint16_t>(*memory, address + kNormalCount); }
  std::uint32_t face_count() const { return read_scalar<std::uint16_t>(*memory, address + kFaceCount); }
  std::int32_t radius() const { return read_scalar<std::int32_t>(*memory, address + kRadius); }

  // Model bounds in whole units relative to the model origin, axis 0..2.
  std::int32_t high(std::uint32_t axis) const {
    return read_scalar<std::int16_t>(*memory, address + kBounds + 4 * axis);
  }
  std::int32_t low(std::uint32_t axis) const {
    return read_scalar<std::int16_t>(*memory, address + kBounds + 4 * axis + 2);
  }

  // Guest addresses of vertex i, of the normals and of the first face record.
  std::uint32_t vertex(std::uint32_t index) const { return address + kVertices + kVertexSize * index; }
  std::uint32_t normals() const { return vertex(vertex_count()); }
  std::uint32_t faces() const { return normals() + kNormalSize * normal_count(); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

// The head of a face record inside a PSX model record.
class CollisionFacePrefixView {
 public:
  static constexpr std::uint32_t kFlags = 0;         // u16; kTriangle set = three vertices
  static constexpr std::uint32_t kLength = 2;        // u16 record length in bytes
  static constexpr std::uint32_t kVertices = 4;      // four vertex index bytes P0..P3
  static constexpr std::uint32_t kNormalOffset = 12; // u16: (value & ~7) = byte offset of the normal
  static constexpr std::uint32_t kSurfaceKind = 14;  // u16

  static constexpr std::uint32_t kTriangle = 0x10;
  static constexpr std::uint32_t kTriggerSurface = 0x2;

  CollisionFacePrefixView(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  std::uint32_t flags() const { return read_scalar<std::uint16_t>(*memory, address + kFlags); }
  // The flags as the level collision names them: bit kTriangle, and bit 0x80
  // that the surface flags publish.
  std::uint32_t base_flags() const { return flags(); }
  std::uint32_t length() const { return read_scalar<std::uint16_t>(*memory, address + kLength); }
  // The record length without its two low bits, which the level collision's
  // walk does not count.
  std::uint32_t aligned_length() const { return length() & ~3u; }
  std::uint32_t vertex_index(std::uint32_t corner) const {
    return read_scalar<std::uint8_t>(*memory, address + kVertices + corner);
  }
  std::uint32_t normal_offset() const { return read_scalar<std::uint16_t>(*memory, address + kNormalOffset); }
  std::uint32_t surface_kind() const { return read_scalar<std::uint16_t>(*memory, address + kSurfaceKind); }
  // The 32-bit flag word the face masks test: the surface word above the
  // normal-offset word.
  std::uint32_t flag_word() const { return (surface_kind() << 16) | normal_offset(); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

// One vertex record of a model (i16 x, y, z in whole units, two spare bytes)
// and one normal record (i16 x, y, z, Q12, two spare bytes): the same shape.
class ShortTripleRecordView {
 public:
  ShortTripleRecordView(flat_memory::RetailMemory& memory, std::uint32_t address) : memory(&memory), address(address) {}
  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

class CollisionVertexRecordView : public ShortTripleRecordView {
 public:
  using ShortTripleRecordView::ShortTripleRecordView;
};

class CollisionNormalRecordView : public ShortTripleRecordView {
 public:
  using ShortTripleRecordView::ShortTripleRecordView;
};

}  // namespace plankrun::runtime::guest

namespace plankrun::runtime::collision::views {

// Component 0 (x), 1 (y) or any other value (z), sign-extended.
template <typename Record>
  requires std::is_same_v<Record, guest::CollisionVertexRecordView> ||
           std::is_same_v<Record, guest::CollisionNormalRecordView>
std::int32_t component(const Record& record, std::uint32_t axis) {
  const std::uint32_t offset = axis == 0 ? 0 : axis == 1 ? 2 : 4;
  return guest::read_scalar<std::int16_t>(*record.memory, record.address + offset);
}

}  // namespace plankrun::runtime::collision::views
