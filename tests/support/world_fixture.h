#pragma once
// Builders of the retail records the culling and collision code reads, laid
// into a maths test arena: PSX model records (counts, radius, bounds,
// vertices, normals, 16-byte face records), world objects (one node of an
// object list) and the region table through which an object finds its model.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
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

// --- The level collision: the runtime blockmap, cell lists and small worlds ---

inline constexpr std::uint32_t kBlockmapAddress = 0x567F80;
inline constexpr std::uint32_t kBlockmapBytes = 1632;

// The runtime blockmap: corners and cell size in 20.12, counts of cells
// along x and z (at most 20 each). The high corners default to the low ones
// plus count x cell size.
struct BlockmapSpec {
  int x0 = 0, z0 = 0;
  int cell_size = q12(64);
  int nx = 1, nz = 1;
  std::optional<int> x1{}, z1{};
  std::uint32_t present = 1;
};

// Lays the 1632-byte blockmap at 0x567F80 with every cell empty: present
// +0, X0 +4, Z0 +8, X1 +12, Z1 +16, S +20, nx +28, nz +30, cells from +32
// (cell (cx, cz) at +32 + 80 cx + 4 cz).
inline void put_blockmap(MathArena& a, const BlockmapSpec& b) {
  for (std::uint32_t i = 0; i < kBlockmapBytes; i += 4) a.put<std::uint32_t>(kBlockmapAddress + i, 0);
  a.put<std::uint32_t>(kBlockmapAddress, b.present);
  a.put_i32s(kBlockmapAddress + 4, {b.x0, b.z0, b.x1.value_or(b.x0 + b.nx * b.cell_size),
                                    b.z1.value_or(b.z0 + b.nz * b.cell_size), b.cell_size});
  a.put_i16s(kBlockmapAddress + 28, {b.nx, b.nz});
}

// The guest address of cell (cx, cz)'s word.
constexpr std::uint32_t blockmap_cell(int cx, int cz) {
  return kBlockmapAddress + 32 + 80 * static_cast<std::uint32_t>(cx) + 4 * static_cast<std::uint32_t>(cz);
}

// Lays a 0-terminated list of collision objects at `list` and points cell
// (cx, cz) at it.
inline void put_cell_list(MathArena& a, int cx, int cz, std::uint32_t list, std::initializer_list<std::uint32_t> objects) {
  std::uint32_t at = list;
  for (std::uint32_t object : objects) {
    a.put<std::uint32_t>(at, object);
    at += 4;
  }
  a.put<std::uint32_t>(at, 0);
  a.put<std::uint32_t>(blockmap_cell(cx, cz), list);
}

// A model of one horizontal quad at height `y` (units), `half` units from
// its centre to each side: V0 (-h, y, -h), V1 (h, y, -h), V2 (-h, y, h),
// V3 (h, y, h), so that a line running towards -y crosses it inside its
// outline V0 V1 V3 V2, with its one normal (default (0, 4096, 0): the +y
// side is the front). Bounds enclose the quad.
inline PsxModelSpec quad_model(int half = 10, int y = 0, Triple normal = {0, 4096, 0}, int kind = 0) {
  PsxModelSpec m;
  m.radius = q12(2 * half);
  m.x_high = half, m.x_low = -half, m.y_high = y, m.y_low = y, m.z_high = half, m.z_low = -half;
  m.vertices = {{-half, y, -half}, {half, y, -half}, {-half, y, half}, {half, y, half}};
  m.normals = {normal};
  m.faces = {PsxFace{0, {0, 1, 2, 3}, 0, kind}};
  return m;
}

// A level of one cell (64 units square, centred on the origin) whose list
// holds one static object at `position` (20.12), model index 0 of region
// slot 0, with the model given (a quad by default).
struct OneCellWorld {
  static constexpr std::uint32_t kObject = 0x600000;
  static constexpr std::uint32_t kModel = 0x610000;
  static constexpr std::uint32_t kModelTable = 0x620000;
  static constexpr std::uint32_t kCellList = 0x630000;
  std::uint32_t first_face = 0;
};
inline OneCellWorld lay_one_cell_world(MathArena& a, const PsxModelSpec& model = quad_model(), Triple position = {}) {
  OneCellWorld world;
  put_blockmap(a, BlockmapSpec{.x0 = -q12(32), .z0 = -q12(32), .cell_size = q12(64)});
  world.first_face = put_psx_model(a, OneCellWorld::kModel, model);
  register_model(a, 0, OneCellWorld::kModelTable, 0, OneCellWorld::kModel);
  put_world_object(a, OneCellWorld::kObject, WorldObjectSpec{.position = position});
  put_cell_list(a, 0, 0, OneCellWorld::kCellList, {OneCellWorld::kObject});
  return world;
}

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

// --- The skater world object: its record and class table ---

inline constexpr std::uint32_t kSkaterRecordBytes = 0x3538;
inline constexpr std::uint32_t kSkaterClassTable = 0x518DD8;

// Lays the skater class table: slot 0 the scalar delete, slot 3 the update
// and slot 5 the shade lighting, each at its retail address.
inline void put_skater_class_table(MathArena& a) {
  a.put<std::uint32_t>(kSkaterClassTable + 0, 0x46CBE0);
  a.put<std::uint32_t>(kSkaterClassTable + 12, 0x46DD60);
  a.put<std::uint32_t>(kSkaterClassTable + 20, 0x46D160);
}

}  // namespace plankrun::testing

// --- Trigger files laid in guest memory (the node readers and the pass over the nodes) ---
#include "tests/support/trg_builder.h"

namespace plankrun::testing {

inline constexpr std::uint32_t kTrgFileBlockWord = 0x56E20C;
inline constexpr std::uint32_t kTrgNodeTableWord = 0x56E210;
inline constexpr std::uint32_t kTrgNodeCountWord = 0x56E214;

// Where a built file lies once laid: its block and the guest addresses of
// each node, position, name and stream (0 where the node has none).
struct LaidTrg {
  std::uint32_t block = 0;
  std::vector<std::uint32_t> nodes, positions, names, streams;
};

// Lays the file's image at `block` (a multiple of 4) as a loaded file: its
// node table holds guest addresses, and the file block, node table and node
// count words describe it.
inline LaidTrg lay_trg(MathArena& a, std::uint32_t block, const TrgFile& file) {
  const std::vector<std::uint8_t> image = trg_image_at(file, block);
  for (std::size_t i = 0; i < image.size(); ++i) a.put<std::uint8_t>(block + static_cast<std::uint32_t>(i), image[i]);
  a.put<std::uint32_t>(kTrgFileBlockWord, block);
  a.put<std::uint32_t>(kTrgNodeTableWord, block + 12);
  a.put<std::uint32_t>(kTrgNodeCountWord, static_cast<std::uint32_t>(file.nodes.size()));
  LaidTrg laid{block, {}, {}, {}, {}};
  const auto at = [block](std::uint32_t offset) { return offset == 0 ? 0 : block + offset; };
  for (std::size_t i = 0; i < file.nodes.size(); ++i) {
    laid.nodes.push_back(block + file.nodes[i]);
    laid.positions.push_back(at(file.positions[i]));
    laid.names.push_back(at(file.names[i]));
    laid.streams.push_back(at(file.streams[i]));
  }
  return laid;
}

}  // namespace plankrun::testing
