// Chunk bits: flying pieces of debris. A chunk is a textured triangle with an
// apex raised along its normal, a small solid of four faces kept in local
// coordinates and turned into world coordinates through the coprocessor
// whenever its owner asks.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;
using Gte = guest::RuntimeGteRegisterFileView;

constexpr std::uint32_t kChunkVtable = 0x51840C;
constexpr std::uint32_t kChunkShape = 6;

// CChunkBit fields.
constexpr std::uint32_t kPoints = 60;        // vert0, vert1, vert2, apex: i16[3] + 2 bytes each
constexpr std::uint32_t kPointStride = 8;
constexpr std::uint32_t kApex = kPoints + 3 * kPointStride;
constexpr std::uint32_t kWorld = 92;         // i32[3] per point
constexpr std::uint32_t kAngles = 140;       // i16[3]
constexpr std::uint32_t kUv0Clut = 148, kUv1Tpage = 152, kUv2 = 156;
constexpr std::uint32_t kBaseRgb = 160;
constexpr std::uint32_t kShadeRgb = 164;     // u32[3]
constexpr std::uint32_t kTexture = 180;

// Scratch words in the natives' window.
constexpr std::uint32_t kNormal = 0x7FF01400;      // i32[3]
constexpr std::uint32_t kUnitNormal = 0x7FF01410;  // i32[3]
constexpr std::uint32_t kRotation = 0x7FF01440;    // i16[3][3]

constexpr std::int32_t kApexBase = 128;
constexpr std::uint32_t kApexSpread = 96;

}  // namespace

// 0x4051C0 CChunkBit_Construct
std::uint32_t BitKit::chunk_construct(std::uint32_t bit, std::uint32_t p0, std::uint32_t p1, std::uint32_t p2) {
  auto& memory = bridge.memory;
  construct_as(bit, kBitClass);
  for (std::uint32_t i = 0; i < 12; ++i) views::set_word_at(memory, bit + kWorld + 4 * i, 0);
  for (std::uint32_t i = 0; i < 3; ++i) views::set_half_at(memory, bit + kAngles + 2 * i, 0);
  views::set_word_at(memory, bit + bit::kVtable, kChunkVtable);
  views::set_byte_at(memory, bit + bit::kShape, kChunkShape);
  const std::uint32_t points[3] = {p0, p1, p2};
  for (std::uint32_t p = 0; p < 3; ++p) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      views::set_half_at(memory, bit + kPoints + kPointStride * p + 2 * i, views::half_at(memory, points[p] + 2 * i));
    }
  }

  std::int32_t a[3], b[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    a[i] = views::short_at(memory, p2 + 2 * i) - views::short_at(memory, p0 + 2 * i);
    b[i] = views::short_at(memory, p1 + 2 * i) - views::short_at(memory, p0 + 2 * i);
  }
  const std::int32_t normal[3] = {wrap_sub(wrap_mul(a[1], b[2]), wrap_mul(a[2], b[1])),
                                  wrap_sub(wrap_mul(a[2], b[0]), wrap_mul(a[0], b[2])),
                                  wrap_sub(wrap_mul(a[0], b[1]), wrap_mul(a[1], b[0]))};
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_word_at(memory, kNormal + 4 * i, static_cast<std::uint32_t>(normal[i]));
    views::set_word_at(memory, kUnitNormal + 4 * i, 0);
  }
  core.unit_vector(kUnitNormal, kNormal);

  const auto r = static_cast<std::int32_t>(kApexBase + rnd(kApexSpread));
  const auto apex = [&](std::uint32_t i) {
    views::set_half_at(memory, bit + kApex + 2 * i,
                       static_cast<std::uint32_t>(wrap_mul(views::int_at(memory, kUnitNormal + 4 * i), r) >> 12));
  };
  apex(0);
  views::set_word_at(memory, bit + kTexture, 0);
  apex(1);
  apex(2);
  attach_to(bit, kChunkList);
  return bit;
}

// 0x405390 CChunkBit_ScalarDelete
std::uint32_t BitKit::chunk_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  chunk_destruct(bit);
  if ((flags & 1) != 0) bit_delete(bit);
  return bit;
}

// 0x4053B0 CChunkBit_Destruct
void BitKit::chunk_destruct(std::uint32_t bit) {
  views::set_word_at(bridge.memory, bit + bit::kVtable, kChunkVtable);
  delete_from(bit, kChunkList);
  bit_destruct(bit);
}

// 0x4053D0 CChunkBit_SetRGB: the base colour, then three random shades of it
// for the side faces, each channel floor(channel x k / 4096) in its own byte.
void BitKit::chunk_set_rgb(std::uint32_t bit, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  auto& memory = bridge.memory;
  r &= 0xFF;
  g &= 0xFF;
  b &= 0xFF;
  views::set_word_at(memory, bit + kBaseRgb, r | g << 8 | b << 16);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t k = rnd(4096);
    views::set_word_at(memory, bit + kShadeRgb + 4 * i,
                       ((r * k) >> 12) | (((g * k) >> 4) & ~0xFFu) | ((b * 16 * k) & ~0xFFFFu));
  }
}

// 0x4054B0 CChunkBit_SetTexture
void BitKit::chunk_set_texture(std::uint32_t bit, std::uint32_t palette, std::uint32_t page, std::uint32_t u0,
                               std::uint32_t v0, std::uint32_t u1, std::uint32_t v1, std::uint32_t u2,
                               std::uint32_t v2) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, bit + kUv0Clut, palette << 16 | (v0 & 0xFF) << 8 | (u0 & 0xFF));
  views::set_word_at(memory, bit + kUv1Tpage, page << 16 | (v1 & 0xFF) << 8 | (u1 & 0xFF));
  views::set_half_at(memory, bit + kUv2, (v2 << 8 | (u2 & 0xFF)) & 0xFFFF);
}

// 0x405520 CChunkBit_CalculateWorldCoords: the four local points rotated by
// the chunk's angles and moved to its position. Leaves the coprocessor's
// rotation, translation and V0 changed.
void BitKit::chunk_world_coords(std::uint32_t bit) {
  auto& memory = bridge.memory;
  geometry.rotation_from_angles(bit + kAngles, kRotation);
  const Gte registers(memory);
  memory.copy(registers.at(Gte::kRotation), kRotation, 9 * 2);
  geometry.set_translation(bit + bit::kPos);
  for (std::uint32_t p = 0; p < 4; ++p) {
    memory.copy(registers.at(Gte::kVec0), bit + kPoints + kPointStride * p, 3 * 2);
    geometry.math.rtv0tr();
    for (std::uint32_t i = 0; i < 3; ++i) {
      views::set_word_at(memory, bit + kWorld + 12 * p + 4 * i, static_cast<std::uint32_t>(registers.mac(i)));
    }
  }
}

}  // namespace plankrun::runtime::bitkit
