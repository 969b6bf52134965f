// Shattering world objects, face by face: an object's model is looked up in
// its region, its faces brought into the world through the coprocessor, and
// each breakable face marked broken and turned into debris: textured faces
// into tumbling chunks that keep their texture, the others (and faces marked
// as glass) into a shower of glass shards. At most six faces of one object
// make chunks; the rest are still marked.

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bitkit/shatter_layout.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/heap/heap_kit.h"
#include "runtime/mathkit/gte_register_file_view.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

using Gte = guest::RuntimeGteRegisterFileView;

// Environment object fields.
constexpr std::uint32_t kObjectFlags = 4;  // u8
constexpr std::uint32_t kShattered = 1;
constexpr std::uint32_t kObjectPosition = 8;
constexpr std::uint32_t kObjectAngles = 20;
constexpr std::uint32_t kModelIndex = 26;  // u16
constexpr std::uint32_t kRegion = 31;      // u8

// Region records and their model and colour tables.
constexpr std::uint32_t kRegionModels = 0x56D43C;
constexpr std::uint32_t kRegionColours = 0x56D450;
constexpr std::uint32_t kRegionSize = 68;

// Model header and records.
constexpr std::uint32_t kVertexCount = 2, kNormalCount = 4, kFaceCount = 6;
constexpr std::uint32_t kVertices = 28;
constexpr std::uint32_t kVertexSize = 8;

// Face record fields and flags.
constexpr std::uint32_t kFaceLength = 2;
constexpr std::uint32_t kVertexIndices = 4;
constexpr std::uint32_t kFaceColour = 8;
constexpr std::uint32_t kNormalOffset = 12;
constexpr std::uint32_t kSurfaceFlags = 14;
constexpr std::uint32_t kFaceMaterial = 16;
constexpr std::uint32_t kTextured = 0x01, kThreeCorners = 0x10, kWindowed = 0x20, kGlass = 0x40, kGouraud = 0x800;
constexpr std::uint32_t kBrokenFaceMask = 0xFE7F;  // clears 0x80 and 0x100
constexpr std::uint32_t kBreakable = 0x08, kBroken = 0x01, kBrokenSurfaceMask = 0xFFF6;

// Scene material fields.
constexpr std::uint32_t kMaterialClut = 2, kMaterialTpage = 6, kMaterialWindow = 12;
constexpr std::uint32_t kUv[4] = {0, 4, 8, 10};

// Scratch: the object's rotation, the face corners and its normal widened.
constexpr std::uint32_t kRotation = 0x7FF01440;
constexpr std::uint32_t kCorners[4] = {0x7FF01500, 0x7FF0150C, 0x7FF01518, 0x7FF01524};
constexpr std::uint32_t kWideNormal = 0x7FF01530;

constexpr std::uint32_t kNoObjectText = 0x537B14, kNoFaceText = 0x537B08;
constexpr std::uint32_t kChunkFacesPerObject = 6;
constexpr std::uint32_t kDeeperChance = 5;
constexpr std::uint32_t kQuadShards = 30, kTriangleShards = 15;

std::uint32_t model_of(flat_memory::RetailMemory& memory, std::uint32_t object) {
  const std::uint32_t region = views::byte_at(memory, object + kRegion);
  const std::uint32_t models = views::word_at(memory, kRegionModels + kRegionSize * region);
  return views::word_at(memory, models + 4 * views::half_at(memory, object + kModelIndex));
}

std::uint32_t first_face(flat_memory::RetailMemory& memory, std::uint32_t model) {
  return model + kVertices +
         kVertexSize * (views::half_at(memory, model + kVertexCount) + views::half_at(memory, model + kNormalCount));
}

}  // namespace

// 0x4AF0B0 Shatter_Item
// One draw per face, made before the face is looked at, decides whether its
// triangles split once more. Glass faces do not count towards the six.
void BitKit::shatter_item(std::uint32_t object, std::uint32_t check_breakable, std::uint32_t mark_broken) {
  auto& memory = bridge.memory;
  const std::uint32_t model = model_of(memory, object);
  const std::uint32_t count = views::half_at(memory, model + kFaceCount);
  if (count == 0) return;
  std::uint32_t face = first_face(memory, model);
  bool shattered = false;
  std::uint32_t chunk_faces = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::int32_t depth = rnd(kDeeperChance) == 0 ? 1 : 0;
    const std::uint32_t r =
        shatter_face(object, face, depth, 0, check_breakable, mark_broken, chunk_faces < kChunkFacesPerObject ? 1 : 0);
    if (r != 0) shattered = true;
    if (r == 1) ++chunk_faces;
    face += views::half_at(memory, face + kFaceLength) & ~3u;
  }
  if (mark_broken != 0 && shattered) {
    views::set_byte_at(memory, object + kObjectFlags, views::byte_at(memory, object + kObjectFlags) | kShattered);
  }
}

// 0x4AE090 Shatter_Face
// Answers 0 for a face that is not breakable (when asked to check), 1 for a
// face broken into chunks or into nothing, 2 for one broken into glass. With
// the retail heap running low nothing is made, and the face still counts as
// broken. A glass face of four corners spreads its shards over the
// parallelogram of its first three.
std::uint32_t BitKit::shatter_face(std::uint32_t object, std::uint32_t face, std::int32_t depth, std::uint32_t,
                                   std::uint32_t check_breakable, std::uint32_t mark_broken,
                                   std::uint32_t allow_debris) {
  auto& memory = bridge.memory;
  if (object == 0) bridge.services.assert_failed(kNoObjectText);
  if (face == 0) bridge.services.assert_failed(kNoFaceText);
  const std::uint32_t model = model_of(memory, object);
  const std::uint32_t vertex_count = views::half_at(memory, model + kVertexCount);
  const auto face_flags = [&] { return views::half_at(memory, face); };
  const auto set_face_flags = [&](std::uint32_t v) { views::set_half_at(memory, face, v & 0xFFFFu); };

  if (check_breakable != 0) {
    const std::uint32_t surface = views::half_at(memory, face + kSurfaceFlags);
    if ((surface & kBreakable) == 0) return 0;
    if (mark_broken != 0) {
      views::set_half_at(memory, face + kSurfaceFlags, (surface & kBrokenSurfaceMask) | kBroken);
      set_face_flags(face_flags() & kBrokenFaceMask);
      if (allow_debris == 0) {
        set_face_flags(face_flags() & ~kGlass);
        return 1;
      }
    }
  }
  if (allow_debris == 0) return 1;

  // Only a textured face's record holds a material word.
  const bool textured = (face_flags() & kTextured) != 0;
  const std::uint32_t material = textured ? views::word_at(memory, face + kFaceMaterial) : 0;
  if (textured) {
    views::set_global_word(memory, shatter::kClut, views::half_at(memory, material + kMaterialClut));
    views::set_global_word(memory, shatter::kTpage, views::half_at(memory, material + kMaterialTpage));
  }
  const std::uint32_t normal =
      model + kVertices + kVertexSize * vertex_count + (views::half_at(memory, face + kNormalOffset) & 0xFFF8u);
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_half_at(memory, shatter::kNormal + 2 * i, views::half_at(memory, normal + 2 * i));
  }

  geometry.rotation_from_angles(object + kObjectAngles, kRotation);
  const Gte registers(memory);
  memory.copy(registers.at(Gte::kRotation), kRotation, 9 * 2);
  geometry.set_translation(object + kObjectPosition);
  const bool four = (face_flags() & kThreeCorners) == 0;
  const std::uint32_t corners = four ? 4 : 3;
  const auto zero_corner = [&](std::uint32_t k) {
    for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, kCorners[k] + 4 * i, 0);
  };
  for (std::uint32_t k = 0; k < 3; ++k) zero_corner(k);
  for (std::uint32_t k = 0; k < 3; ++k) shatter_corner(kCorners[k], model + kVertices, face + kVertexIndices, k);
  if (four) {
    zero_corner(3);
    shatter_corner(kCorners[3], model + kVertices, face + kVertexIndices, 3);
  }
  const std::uint32_t region = views::byte_at(memory, object + kRegion);
  const std::uint32_t colours = views::word_at(memory, kRegionColours + kRegionSize * region);
  shatter_colour(face_flags() & kGouraud, views::word_at(memory, face + kFaceColour), corners, colours);
  // The centre is the mean of the corners in whole units: floored for four
  // corners, truncated toward zero for three.
  for (std::uint32_t i = 0; i < 3; ++i) {
    std::uint32_t sum = 0;
    for (std::uint32_t k = 0; k < corners; ++k) {
      sum += static_cast<std::uint32_t>(views::int_at(memory, kCorners[k] + 4 * i) >> 12);
    }
    const auto total = static_cast<std::int32_t>(sum);
    const std::int32_t mean = four ? total >> 2 : total / 3;
    views::set_word_at(memory, shatter::kCentre + 4 * i, static_cast<std::uint32_t>(mean) << 12);
  }

  if ((face_flags() & (kGlass | kTextured)) == kTextured) {
    const std::uint32_t window = (face_flags() & kWindowed) != 0 ? views::word_at(memory, material + kMaterialWindow) : 0;
    if (views::global_word(memory, heap::kLowFlag) != 0) return 1;
    const auto uv = [&](std::uint32_t k, std::uint32_t axis) { return views::byte_at(memory, material + kUv[k] + axis); };
    shatter_triangle(kCorners[0], kCorners[1], kCorners[2], uv(0, 0), uv(0, 1), uv(1, 0), uv(1, 1), uv(2, 0), uv(2, 1),
                     window, depth, material);
    if (four) {
      shatter_triangle(kCorners[1], kCorners[2], kCorners[3], uv(1, 0), uv(1, 1), uv(2, 0), uv(2, 1), uv(3, 0),
                       uv(3, 1), window, depth, material);
    }
    return 1;
  }

  std::uint32_t result = 1;
  if (views::global_word(memory, heap::kLowFlag) == 0) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      views::set_word_at(memory, kWideNormal + 4 * i,
                         static_cast<std::uint32_t>(views::short_at(memory, shatter::kNormal + 2 * i)));
    }
    shatter_glass(four ? kQuadShards : kTriangleShards, kCorners[0], kCorners[1], kCorners[2], kWideNormal,
                  views::global_byte(memory, shatter::kRed), views::global_byte(memory, shatter::kGreen),
                  views::global_byte(memory, shatter::kBlue));
    result = 2;
  }
  if (mark_broken != 0) set_face_flags(face_flags() & ~kGlass);
  return result;
}

// 0x4AEEF0 Shatter_Corner
// Corner k of the face, rotated and moved by the coprocessor's transform,
// in world units << 12.
void BitKit::shatter_corner(std::uint32_t out, std::uint32_t vertices, std::uint32_t indices, std::uint32_t k) {
  auto& memory = bridge.memory;
  const std::uint32_t v = vertices + kVertexSize * views::byte_at(memory, indices + k);
  const Gte registers(memory);
  memory.copy(registers.at(Gte::kVec0), v, 3 * 2);
  geometry.math.rtv0tr();
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_word_at(memory, out + 4 * i, static_cast<std::uint32_t>(registers.mac(i)) << 12);
  }
}

// 0x4AEF70 Shatter_Colour
// A flat face's colour word is its colour; a gouraud face's holds one
// colour-table index per corner, and each channel is the mean of the
// corners' entries (four by a shift, three by a division).
void BitKit::shatter_colour(std::uint32_t gouraud, std::uint32_t colour, std::uint32_t corners, std::uint32_t table) {
  auto& memory = bridge.memory;
  const std::uint32_t targets[3] = {shatter::kRed, shatter::kGreen, shatter::kBlue};
  if (gouraud == 0) {
    for (std::uint32_t c = 0; c < 3; ++c) views::set_global_byte(memory, targets[c], (colour >> (8 * c)) & 0xFFu);
    return;
  }
  const std::uint32_t count = corners == 4 ? 4 : 3;
  for (std::uint32_t c = 0; c < 3; ++c) {
    std::uint32_t sum = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
      const std::uint32_t entry = views::word_at(memory, table + 4 * ((colour >> (8 * k)) & 0xFFu));
      sum += (entry >> (8 * c)) & 0xFFu;
    }
    views::set_global_byte(memory, targets[c], (count == 4 ? sum >> 2 : sum / 3) & 0xFFu);
  }
}

}  // namespace plankrun::runtime::bitkit
