// Quad bits and general polygons: a free-standing textured quadrilateral in
// world space, with its texture from an animation frame and its corners
// oriented to face a direction; and the polygon of three or four short
// points, which only joins its list.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/quad_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

constexpr std::uint32_t kQuadVtable = 0x5183FC;
constexpr std::uint32_t kGenPolyVtable = 0x518404;
constexpr std::uint32_t kQuadDefaultRgbCode = 0x2C808080;
constexpr std::uint32_t kSemiTransparent = 0x02000000;
constexpr std::uint32_t kAnimIndexRangeText = 0x524800;
constexpr std::uint32_t kQuadFrameRangeText = 0x5247D8;
constexpr std::uint32_t kNoLengthText = 0x524830;
constexpr std::uint8_t kThreePoints = 5, kFourPoints = 6;

// The orientation's work vectors and words in the natives' scratch window.
constexpr std::uint32_t kEdgeA = 0x7FF01400, kEdgeB = 0x7FF01410;
constexpr std::uint32_t kHalfWidth = 0x7FF01420, kHalfHeight = 0x7FF01424;
constexpr std::uint32_t kLengthA = 0x7FF01428, kLengthB = 0x7FF0142C;
constexpr std::uint32_t kMinusA = 0x7FF01430;

}  // namespace

// 0x404590 CQuadBit_Construct
std::uint32_t BitKit::quad_construct(std::uint32_t bit) {
  auto& memory = bridge.memory;
  construct_as(bit, kBitClass);
  for (std::uint32_t i = 0; i < 9; ++i) views::set_word_at(memory, bit + quad::kCorner1 + 4 * i, 0);
  views::set_word_at(memory, bit + bit::kVtable, kQuadVtable);
  views::set_word_at(memory, bit + quad::kRgbCode, kQuadDefaultRgbCode);
  attach_to(bit, kQuadList);
  return bit;
}

// 0x4045E0 CQuadBit_ScalarDelete
std::uint32_t BitKit::quad_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  quad_destruct(bit);
  if ((flags & 1) != 0) bit_delete(bit);
  return bit;
}

// 0x404600 CQuadBit_Destruct
void BitKit::quad_destruct(std::uint32_t bit) {
  views::set_word_at(bridge.memory, bit + bit::kVtable, kQuadVtable);
  delete_from(bit, kQuadList);
  bit_destruct(bit);
}

// The texture of frame f of the animation at `anim`. A frame out of range is
// reported and read all the same; an animation that was not found (0) gives
// texture 0, which the quad display does not draw.
void BitKit::quad_take_frame(std::uint32_t bit, std::uint32_t anim, std::int32_t frame) {
  auto& memory = bridge.memory;
  if (anim == 0) {
    views::set_word_at(memory, bit + quad::kTexture, 0);
    return;
  }
  const std::int32_t count = views::int_at(memory, anim - 4);
  if (frame < 0 || frame >= count) bridge.services.assert_failed(kQuadFrameRangeText);
  views::set_word_at(memory, bit + quad::kTexture,
                     views::word_at(memory, anim + 8 * static_cast<std::uint32_t>(frame) + 4));
}

// 0x404620 CQuadBit_SetTextureIndex
void BitKit::quad_set_texture_index(std::uint32_t bit, std::uint32_t index, std::int32_t frame) {
  if (index >= 4) bridge.services.assert_failed(kAnimIndexRangeText);
  quad_take_frame(bit, views::global_word(bridge.memory, kBitAnims + 4 * index), frame);
}

// 0x4046F0 CQuadBit_SetTexture
void BitKit::quad_set_texture(std::uint32_t bit, std::uint32_t name, std::int32_t frame) {
  quad_take_frame(bit, bridge.engine_value(kFindNamedResource, {name}), frame);
}

// 0x404810 CQuadBit_FlagOn
void BitKit::quad_flag_on(std::uint32_t bit, std::uint32_t flags) {
  views::set_byte_at(bridge.memory, bit + quad::kFlags, views::byte_at(bridge.memory, bit + quad::kFlags) | (flags & 0xFFu));
}

// 0x404840 CQuadBit_SetSemiTransparent
void BitKit::quad_set_semi_transparent(std::uint32_t bit) {
  views::set_word_at(bridge.memory, bit + quad::kRgbCode, views::word_at(bridge.memory, bit + quad::kRgbCode) | kSemiTransparent);
}

// 0x404860 CQuadBit_SetTransparency: a grey level, the code byte kept.
void BitKit::quad_set_transparency(std::uint32_t bit, std::uint32_t level) {
  const std::uint32_t code = views::word_at(bridge.memory, bit + quad::kRgbCode) & 0xFF000000u;
  views::set_word_at(bridge.memory, bit + quad::kRgbCode, (level & 0xFFu) * 0x010101u | code);
}

// 0x4048C0 CQuadBit_OrientUsing
// Edge A is perpendicular to the direction and the x axis, edge B to both;
// each is scaled to the half size over its whole-unit length and the
// corners lie at the centre -/+ A -/+ B.
void BitKit::quad_orient(std::uint32_t bit, std::uint32_t centre, std::uint32_t direction, std::int32_t half_width,
                         std::int32_t half_height, std::uint32_t /*unused*/) {
  auto& memory = bridge.memory;
  const auto axis = [&](std::uint32_t i) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(views::half_at(memory, direction + 2 * i))));
  };
  const std::uint32_t x = axis(0), y = axis(1), z = axis(2);
  const std::uint32_t a[3] = {0, 0u - z, y};
  const std::uint32_t b[3] = {y * y + z * z, 0u - x * y, 0u - x * z};
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_word_at(memory, kEdgeA + 4 * i, a[i]);
    views::set_word_at(memory, kEdgeB + 4 * i, b[i]);
  }
  const std::int32_t length_a = core.vector_length(kEdgeA);
  const std::int32_t length_b = core.vector_length(kEdgeB);
  if (length_a == 0 || length_b == 0) bridge.services.assert_failed(kNoLengthText);
  views::set_word_at(memory, kHalfWidth, static_cast<std::uint32_t>(half_width));
  views::set_word_at(memory, kHalfHeight, static_cast<std::uint32_t>(half_height));
  views::set_word_at(memory, kLengthA, static_cast<std::uint32_t>(length_a));
  views::set_word_at(memory, kLengthB, static_cast<std::uint32_t>(length_b));
  core.vector_mul_out(kEdgeA, kEdgeA, kHalfWidth);
  core.vector_div_out(kEdgeA, kEdgeA, kLengthA);
  core.vector_mul_out(kEdgeB, kEdgeB, kHalfHeight);
  core.vector_div_out(kEdgeB, kEdgeB, kLengthB);
  core.vector_subtract_out(kMinusA, centre, kEdgeA);
  core.vector_subtract_out(bit + bit::kPos, kMinusA, kEdgeB);
  core.vector_add_out(bit + quad::kCorner2, kMinusA, kEdgeB);
  core.vector_add_out(kMinusA, centre, kEdgeA);  // now the centre plus A
  core.vector_subtract_out(bit + quad::kCorner1, kMinusA, kEdgeB);
  core.vector_add_out(bit + quad::kCorner3, kMinusA, kEdgeB);
}

std::uint32_t BitKit::genpoly_construct(std::uint32_t bit, std::initializer_list<std::uint32_t> points) {
  auto& memory = bridge.memory;
  construct_as(bit, kBitClass);
  for (std::uint32_t i = 0; i < 12; ++i) views::set_word_at(memory, bit + genpoly::kCleared + 4 * i, 0);
  for (std::uint32_t i = 0; i < 3; ++i) views::set_half_at(memory, bit + genpoly::kClearedHalves + 2 * i, 0);
  views::set_word_at(memory, bit + bit::kVtable, kGenPolyVtable);
  views::set_byte_at(memory, bit + bit::kShape, points.size() == 4 ? kFourPoints : kThreePoints);
  std::uint32_t i = 0;
  for (const std::uint32_t point : points) {
    for (std::uint32_t k = 0; k < 3; ++k) {
      views::set_half_at(memory, bit + genpoly::kPoints + 8 * i + 2 * k, views::half_at(memory, point + 2 * k));
    }
    ++i;
  }
  attach_to(bit, kGenPolyList);
  return bit;
}

// 0x404AF0 CGenPoly_Construct4
std::uint32_t BitKit::genpoly4_construct(std::uint32_t bit, std::uint32_t p0, std::uint32_t p1, std::uint32_t p2,
                                         std::uint32_t p3) {
  return genpoly_construct(bit, {p0, p1, p2, p3});
}

// 0x404BF0 CGenPoly_Construct3: the fourth point stays at 0.
std::uint32_t BitKit::genpoly3_construct(std::uint32_t bit, std::uint32_t p0, std::uint32_t p1, std::uint32_t p2) {
  return genpoly_construct(bit, {p0, p1, p2});
}

// 0x404BD0 CGenPoly_ScalarDelete
std::uint32_t BitKit::genpoly_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  genpoly_destruct(bit);
  if ((flags & 1) != 0) bit_delete(bit);
  return bit;
}

// 0x404CB0 CGenPoly_Destruct
void BitKit::genpoly_destruct(std::uint32_t bit) {
  views::set_word_at(bridge.memory, bit + bit::kVtable, kGenPolyVtable);
  delete_from(bit, kGenPolyList);
  bit_destruct(bit);
}

}  // namespace plankrun::runtime::bitkit
