#pragma once
// Builders of the retail records the culling and collision code reads, laid
// into a maths test arena: PSX model records (counts, radius, bounds,
// vertices, normals, 16-byte face records), world objects (one node of an
// object list) and the region table through which an object finds its model.

#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/math_arena.h"

namespace plankrun::testing {

using Triple = std::array<int, 3>;

struct PsxFace {
  int flags = 0x10;  // 0x10: triangle
  std::array<int, 4> corners{};
  int normal_offset = 0;  // byte offset of the normal from the start of the normals (a multiple of 8)
  int kind = 0;           // surface kind
};

struct PsxModelSpec {
  int radius = 0;  // 20.12
  int x_high = 0, x_low = 0, y_high = 0, y_low = 0, z_high = 0, z_low = 0;
  std::vector<Triple> vertices{};
  std::vector<Triple> normals{};
  std::vector<PsxFace> faces{};
  int face_count = -1;  // -1: the number of faces given
};

inline constexpr std::uint32_t kPsxFaceSize = 16;

// Lays the model record at `address`: u16 vertex, normal and face counts at
// +2, +4, +6; i32 radius at +8; i16 bounds x high, x low, y high, y low,
// z high, z low at +12; vertices from +28, then normals, 8 bytes each; then
// the face records. Returns the address of the first face record.
inline std::uint32_t put_psx_model(MathArena& a, std::uint32_t address, const PsxModelSpec& m) {
  a.put<std::uint16_t>(address + 2, static_cast<std::uint16_t>(m.vertices.size()));
  a.put<std::uint16_t>(address + 4, static_cast<std::uint16_t>(m.normals.size()));
  const int faces = m.face_count >= 0 ? m.face_count : static_cast<int>(m.faces.size());
  a.put<std::uint16_t>(address + 6, static_cast<std::uint16_t>(faces));
  a.put<std::int32_t>(address + 8, m.radius);
  a.put_i16s(address + 12, {m.x_high, m.x_low, m.y_high, m.y_low, m.z_high, m.z_low});
  std::uint32_t at = address + 28;
  for (const auto& list : {m.vertices, m.normals}) {
    for (const Triple& v : list) {
      a.put_i16s(at, {v[0], v[1], v[2], 0});
      at += 8;
    }
  }
  const std::uint32_t first_face = at;
  for (const PsxFace& f : m.faces) {
    a.put<std::uint16_t>(at + 0, static_cast<std::uint16_t>(f.flags));
    a.put<std::uint16_t>(at + 2, kPsxFaceSize);
    for (int i = 0; i < 4; ++i) a.put<std::uint8_t>(at + 4 + i, static_cast<std::uint8_t>(f.corners[i]));
    a.put<std::uint16_t>(at + 12, static_cast<std::uint16_t>(f.normal_offset));
    a.put<std::uint16_t>(at + 14, static_cast<std::uint16_t>(f.kind));
    at += kPsxFaceSize;
  }
  return first_face;
}

struct WorldObjectSpec {
  std::uint32_t class_word = 0;
  std::uint32_t flags = 0;
  int stamp = 0;
  Triple position{};  // 20.12
  Triple angles{};
  std::uint32_t model_index = 0;
  std::uint32_t slot = 0;
  std::uint32_t next = 0;
  Triple scale{4096, 4096, 4096};
  std::uint32_t state = 0;
  std::uint32_t radius = 0;
  std::uint32_t traffic_node = 0;
};

// Lays a world object at `address` (0x200 bytes are enough for every field).
inline void put_world_object(MathArena& a, std::uint32_t address, const WorldObjectSpec& o) {
  a.put<std::uint32_t>(address + 0, o.class_word);
  a.put<std::uint16_t>(address + 4, static_cast<std::uint16_t>(o.flags));
  a.put<std::int16_t>(address + 6, static_cast<std::int16_t>(o.stamp));
  a.put_i32s(address + 8, {o.position[0], o.position[1], o.position[2]});
  a.put_i16s(address + 20, {o.angles[0], o.angles[1], o.angles[2]});
  a.put<std::uint16_t>(address + 26, static_cast<std::uint16_t>(o.model_index));
  a.put<std::uint8_t>(address + 31, static_cast<std::uint8_t>(o.slot));
  a.put<std::uint32_t>(address + 32, o.next);
  a.put_i16s(address + 40, {o.scale[0], o.scale[1], o.scale[2]});
  a.put<std::uint8_t>(address + 106, static_cast<std::uint8_t>(o.state));
  a.put<std::uint16_t>(address + 174, static_cast<std::uint16_t>(o.radius));
  a.put<std::uint32_t>(address + 0x1DC, o.traffic_node);
}

// Points the model table of model file slot `slot` (the word at
// 0x56D43C + 68 x slot) at `table` and its entry `index` at `model`.
inline void register_model(MathArena& a, std::uint32_t slot, std::uint32_t table, std::uint32_t index,
                           std::uint32_t model) {
  a.put<std::uint32_t>(0x56D43C + 68 * slot, table);
  a.put<std::uint32_t>(table + 4 * index, model);
}

// Whole units as 20.12 fixed point.
constexpr int q12(int units) { return units * 4096; }

}  // namespace plankrun::testing

// --- World object lists and animation tables (the object record's passes) ---
namespace plankrun::testing {

// Chains the objects into the list whose head word is `head`, in the order
// given: next at +0x20, previous at +0x34.
inline void link_objects(MathArena& a, std::uint32_t head, const std::vector<std::uint32_t>& objects) {
  a.put<std::uint32_t>(head, objects.empty() ? 0 : objects.front());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    a.put<std::uint32_t>(objects[i] + 0x20, i + 1 < objects.size() ? objects[i + 1] : 0);
    a.put<std::uint32_t>(objects[i] + 0x34, i > 0 ? objects[i - 1] : 0);
  }
}

// Points the animation table of model slot `slot` (the word at
// 0x56D444 + 68 x slot) at `table` and lays it: u32 count, then 8-byte
// entries whose first byte is the animation's frame count.
inline void put_animation_table(MathArena& a, std::uint32_t slot, std::uint32_t table,
                                const std::vector<int>& frame_counts) {
  a.put<std::uint32_t>(0x56D434 + 68 * slot + 0x10, table);
  a.put<std::uint32_t>(table, static_cast<std::uint32_t>(frame_counts.size()));
  for (std::size_t i = 0; i < frame_counts.size(); ++i) {
    a.put<std::uint8_t>(table + 8 + 8 * static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(frame_counts[i]));
  }
}

}  // namespace plankrun::testing
