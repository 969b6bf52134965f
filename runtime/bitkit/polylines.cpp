// Polylines: bits carrying a chain of points in a heap block of their own,
// drawn as connected line segments, flat-coloured or shaded. The block's
// size is counted in the bits' bytes in use while the polyline lives.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/line_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

constexpr std::uint32_t kZeroVector = 0x56AF28;  // 3 x i32
constexpr std::uint32_t kMostPoints = 99;
constexpr std::uint32_t kSemiTransparentCode = 0x02;

}  // namespace

// The two kinds differ only in where their fields sit and in their words.
struct PolyLineForm {
  std::uint32_t vtable, list, count, points, start, point_colour, too_many_text;
};
constexpr PolyLineForm kFlatPolyLine{polyline::kVtable, kPolyLineList, polyline::kPointCount, polyline::kPoints,
                             polyline::kStartPoint, polyline::kPointColour, 0x52497C};
constexpr PolyLineForm kShadedPolyLine{gpolyline::kVtable, kGPolyLineList, gpolyline::kPointCount, gpolyline::kPoints,
                               gpolyline::kStartPoint, gpolyline::kPointColour, 0x5249C4};

// A count outside 1..99 is reported and kept; a count of 0 or less, or a
// block the heap does not give, leaves the polyline without points, so
// that it is drawn as nothing and frees nothing.
std::uint32_t BitKit::polyline_build(std::uint32_t bit, std::int32_t n, const PolyLineForm& form) {
  auto& memory = bridge.memory;
  bit_construct(bit);
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, bit + form.start + 4 * i, 0);
  views::set_word_at(memory, bit + bit::kVtable, form.vtable);
  if (static_cast<std::uint32_t>(n) - 1 >= kMostPoints) bridge.services.assert_failed(form.too_many_text);
  const std::uint32_t points = n > 0 ? alloc(static_cast<std::uint32_t>(n) * line_point::kSize) : 0;
  views::set_word_at(memory, bit + form.points, points);
  const std::int32_t count = points != 0 ? n : 0;
  if (points != 0) count_owned_block(points);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t point = points + line_point::kSize * static_cast<std::uint32_t>(i);
    views::set_word_at(memory, point + line_point::kColour, form.point_colour);
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      views::set_word_at(memory, point + 4 * axis, views::global_word(memory, kZeroVector + 4 * axis));
    }
  }
  views::set_word_at(memory, bit + form.count, static_cast<std::uint32_t>(count));
  attach_to(bit, form.list);
  return bit;
}

void BitKit::polyline_unbuild(std::uint32_t bit, const PolyLineForm& form) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, bit + bit::kVtable, form.vtable);
  const std::uint32_t points = views::word_at(memory, bit + form.points);
  if (points != 0) free_owned_block(points);
  delete_from(bit, form.list);
  bit_destruct(bit);
}

// 0x40A740 CPolyLine_Construct
std::uint32_t BitKit::polyline_construct(std::uint32_t bit, std::int32_t n) { return polyline_build(bit, n, kFlatPolyLine); }

// 0x40A860 CPolyLine_ScalarDelete
std::uint32_t BitKit::polyline_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  polyline_destruct(bit);
  if ((flags & 1) != 0) bit_delete(bit);
  return bit;
}

// 0x40A880 CPolyLine_Destruct
void BitKit::polyline_destruct(std::uint32_t bit) { polyline_unbuild(bit, kFlatPolyLine); }

// 0x40A900 CPolyLine_SetSemiTransparent: the count is read again before
// every point.
void BitKit::polyline_set_semi_transparent(std::uint32_t bit) {
  auto& memory = bridge.memory;
  for (std::int32_t i = 0; i < views::int_at(memory, bit + polyline::kPointCount); ++i) {
    const std::uint32_t code = views::word_at(memory, bit + polyline::kPoints) +
                               line_point::kSize * static_cast<std::uint32_t>(i) + line_point::kCodeByte;
    views::set_byte_at(memory, code, views::byte_at(memory, code) | kSemiTransparentCode);
  }
}

// 0x40AA20 CGPolyLine_Construct: the start colour is white with the shaded
// line's code, written byte by byte.
std::uint32_t BitKit::gpolyline_construct(std::uint32_t bit, std::int32_t n) {
  polyline_build(bit, n, kShadedPolyLine);
  for (std::uint32_t i = 0; i < 4; ++i) {
    views::set_byte_at(bridge.memory, bit + gpolyline::kStartColour + i, (gpolyline::kPointColour >> (8 * i)) & 0xFF);
  }
  return bit;
}

// 0x40AB50 CGPolyLine_ScalarDelete
std::uint32_t BitKit::gpolyline_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  gpolyline_destruct(bit);
  if ((flags & 1) != 0) bit_delete(bit);
  return bit;
}

// 0x40AB70 CGPolyLine_Destruct
void BitKit::gpolyline_destruct(std::uint32_t bit) { polyline_unbuild(bit, kShadedPolyLine); }

}  // namespace plankrun::runtime::bitkit
