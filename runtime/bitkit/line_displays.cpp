// The line displays. A polyline is drawn segment by segment through the box
// projection, each segment by its depth or in the polyline's fixed bucket,
// a semi-transparent one after a draw-mode packet in that fixed bucket; a
// segment with an end behind the camera is skipped while the chain goes
// on. A line bit is one shaded line between its two projected ends, culled
// by the viewport's depth range and drawn in additive blending.

#include <algorithm>

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bitkit/bit_layout.h"
#include "runtime/bitkit/display_layout.h"
#include "runtime/bitkit/line_layout.h"
#include "runtime/bitkit/packet_forms.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;
using namespace display;

// Where a polyline kind keeps its fields and how its segments are drawn.
struct PolyLineDraw {
  std::uint32_t list, count, points, start, start_colour, fixed_bucket;
  bool shaded;  // a colour at each end; flat lines take the end point's colour
};

namespace {

constexpr PolyLineDraw kShadedDraw{kGPolyLineList, gpolyline::kPointCount, gpolyline::kPoints, gpolyline::kStartPoint,
                                   gpolyline::kStartColour, gpolyline::kFixedBucket, true};
constexpr PolyLineDraw kFlatDraw{kPolyLineList, polyline::kPointCount, polyline::kPoints, polyline::kStartPoint, 0,
                                 polyline::kFixedBucket, false};

constexpr std::uint32_t kBoxPointB = kBox + 12;
constexpr std::uint32_t kLineBitMode = 0xE1000720;  // additive blending into the display area

}  // namespace

bool BitKit::display_gpolylines(std::uint32_t /*camera*/, std::uint32_t /*near_limit*/) {
  return display_polyline_list(kShadedDraw, "the shaded polyline list");
}

bool BitKit::display_polylines(std::uint32_t /*camera*/, std::uint32_t /*near_limit*/) {
  return display_polyline_list(kFlatDraw, "the polyline list");
}

bool BitKit::display_polyline_list(const PolyLineDraw& form, const char* list_name) {
  BoundedLoop loop("Bit_Display", list_name, kObjectListLimit);
  for (std::uint32_t l = views::global_word(bridge.memory, form.list); l != 0;
       l = views::word_at(bridge.memory, l + bit::kNext)) {
    loop.step();
    if (!draw_polyline(l, form)) return false;
  }
  return true;
}

// Each segment takes its whole block (the draw-mode packet, then the line)
// whether or not it is semi-transparent.
bool BitKit::draw_polyline(std::uint32_t l, const PolyLineDraw& form) {
  auto& memory = bridge.memory;
  const PacketForm& line_form = form.shaded ? kShadedLinePacket : kFlatLinePacket;
  const std::uint32_t block = kDrawModePacket.size + line_form.size;
  const std::uint32_t fixed = views::byte_at(memory, l + form.fixed_bucket);
  const std::uint32_t points = views::word_at(memory, l + form.points);
  memory.copy(kBox, l + form.start, 12);
  std::uint32_t colour_a = form.shaded ? views::word_at(memory, l + form.start_colour) : 0;
  const std::int32_t count = views::int_at(memory, l + form.count);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t point = points + line_point::kSize * static_cast<std::uint32_t>(i);
    memory.copy(kBoxPointB, point, 12);
    const std::uint32_t colour_b = views::word_at(memory, point + line_point::kColour);
    const std::int32_t depth = project_box(kBox);
    if (depth >= 0) {
      const std::uint32_t mode = arena_take(block);
      if (mode == 0) return false;
      const std::uint32_t line = mode + kDrawModePacket.size;
      const std::uint32_t xy_a = views::global_word(memory, kBoxScreenA);
      const std::uint32_t xy_b = views::global_word(memory, kBoxScreenB);
      if (form.shaded) {
        const ShadedVertex ends[] = {{colour_a, xy_a}, {colour_b, xy_b}};
        write_shaded(memory, line, ends);
      } else {
        views::set_word_at(memory, line, kFlatLinePacket.tag);
        views::set_word_at(memory, line + 4, colour_b);
        views::set_word_at(memory, line + 8, xy_a);
        views::set_word_at(memory, line + 12, xy_b);
      }
      bucket_link(line, line_form.depth_word, fixed != 0 ? fixed : static_cast<std::uint32_t>(depth));
      const std::uint32_t tested = form.shaded ? colour_a : colour_b;
      if ((tested & kSemiTransparentWord) != 0) {
        write_draw_mode(memory, mode);
        views::set_word_at(memory, mode + 12, 0);
        bucket_link(mode, kDrawModePacket.depth_word, fixed);
      }
    }
    memory.copy(kBox, kBoxPointB, 12);
    colour_a = colour_b;
  }
  return true;
}

// The line and its draw-mode packet are tested for room together, so that
// nothing is written past the buffer's end.
bool BitKit::display_glines(std::uint32_t camera, std::uint32_t /*near_limit*/) {
  auto& memory = bridge.memory;
  BoundedLoop loop("Bit_Display", "the line bit list", kObjectListLimit);
  for (std::uint32_t g = views::global_word(memory, kGLineList); g != 0; g = views::word_at(memory, g + bit::kNext)) {
    loop.step();
    project(g + gline::kEnd0, kPositionShift, camera);
    const std::int32_t z0 = views::int_at(memory, kGteMac3);
    const std::uint32_t xy0 = views::global_word(memory, kGteScreen);
    if (!z_in_range(z0)) continue;
    project(g + gline::kEnd1, kPositionShift, camera);
    const std::int32_t z1 = views::int_at(memory, kGteMac3);
    const std::uint32_t xy1 = views::global_word(memory, kGteScreen);
    if (!z_in_range(z1)) continue;

    const std::uint32_t line = arena_take(kShadedLinePacket.size + kDrawModePacket.size);
    if (line == 0) return false;
    const ShadedVertex ends[] = {{views::word_at(memory, g + gline::kColour0), xy0},
                                 {views::word_at(memory, g + gline::kColour1), xy1}};
    write_shaded(memory, line, ends);
    const std::uint32_t bucket = depth_bucket(std::min(z0, z1), 0);
    bucket_link(line, kShadedLinePacket.depth_word, bucket);
    const std::uint32_t mode = line + kShadedLinePacket.size;
    views::set_word_at(memory, mode + 4, kLineBitMode);
    views::set_word_at(memory, mode + 12, 0);
    bucket_link(mode, kDrawModePacket.depth_word, bucket);
  }
  return true;
}

}  // namespace plankrun::runtime::bitkit
