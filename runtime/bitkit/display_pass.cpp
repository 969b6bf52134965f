// The display pass: once per rendered view the camera is loaded into the
// coprocessor, the special-display bits draw themselves and the class
// displays turn their bits into packets in the primitive buffer, linked into
// the view's ordering table by depth. The routines here are shared by every
// class display: taking packet space, linking a packet with its depth word,
// scaling a colour, projecting a point, the depth range and the depth bucket.

#include <bit>

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bitkit/bit_layout.h"
#include "runtime/bitkit/display_layout.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/renderkit/model_pipeline.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;
using namespace display;

namespace {

constexpr std::uint32_t kDisplaySlot = 2;
constexpr float kTableIsAllocation = -1.0f;

// The class displays in the order they draw; the first that runs out of
// packet space ends the pass for the view.
using ClassDisplay = bool (BitKit::*)(std::uint32_t camera, std::uint32_t half_focal);

}  // namespace

// 0x407310 Bit_Display
void BitKit::bit_display() {
  auto& memory = bridge.memory;
  const std::uint32_t view = kRenderViews + kRenderViewSize * views::global_word(memory, kViewIndex);
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, kGteTranslation + 4 * i, 0);
  for (std::uint32_t i = 0; i < 9; ++i) {
    views::set_half_at(memory, kGteRotation + 2 * i, views::half_at(memory, view + kRotation + 2 * i));
  }
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_word_at(memory, kCamera + 4 * i, views::word_at(memory, view + kCameraPosition + 4 * i));
  }
  const std::uint32_t half_focal = viewport_half(kFocalLength) >> 1;

  // Dead special bits draw too, until the remove-dead pass takes them off.
  BoundedLoop loop("Bit_Display", "the special-display list", kObjectListLimit);
  for (std::uint32_t bit = views::global_word(memory, kSpecialList); bit != 0;) {
    loop.step();
    bridge.virtual_call(bit, kDisplaySlot, {});
    bit = views::word_at(memory, bit + bit::kNext);
  }

  static constexpr ClassDisplay kClassDisplays[] = {
      &BitKit::display_glows,
      &BitKit::display_gpolylines,
      &BitKit::display_polylines,
      &BitKit::display_flats,
      &BitKit::display_glass,
      &BitKit::display_glines,
      &BitKit::display_quads,
      &BitKit::display_chunks,
      &BitKit::display_pixels,
      &BitKit::display_linked,
  };
  for (const ClassDisplay display : kClassDisplays) {
    if (!(this->*display)(kCamera, half_focal)) return;
  }
}

std::uint32_t BitKit::viewport_half(std::uint32_t offset) {
  return views::half_at(bridge.memory, views::global_word(bridge.memory, kCurrentViewport) + offset);
}

// A packet may end exactly at the buffer's end.
std::uint32_t BitKit::arena_take(std::uint32_t size) {
  auto& memory = bridge.memory;
  const std::uint32_t cur = views::global_word(memory, kNextPrimitive);
  const std::uint64_t end = std::uint64_t{cur} + size;
  if (end > views::global_word(memory, kPrimitiveEnd)) return 0;
  views::set_global_word(memory, kNextPrimitive, cur + size);
  return cur;
}

// Pushed at the head of the bucket's chain: within a bucket the packet
// linked last is drawn first. Its depth word is -1.0 while the view's table
// is the allocation itself, else the near depth over the bucket's depth.
void BitKit::bucket_link(std::uint32_t packet, std::uint32_t depth_word_index, std::uint32_t bucket) {
  auto& memory = bridge.memory;
  const std::uint32_t buffer = views::global_word(memory, kCurrentBuffer);
  const std::uint32_t table = views::word_at(memory, buffer + kViewTable);
  float depth = kTableIsAllocation;
  if (table != views::word_at(memory, buffer + kTableAllocation)) {
    const float bucket_depth = static_cast<float>(bucket * 4);
    const float floor = std::bit_cast<float>(views::global_word(memory, kDepthFloor));
    const float d = bucket_depth > floor ? bucket_depth : 1.0f;
    depth = static_cast<float>(viewport_half(kNearZ)) / d;
  }
  views::set_word_at(memory, packet + 4 * depth_word_index, std::bit_cast<std::uint32_t>(depth));
  renderkit::pipeline::link_at_head(memory, table + 8 * bucket, packet);
}

// Red, green and blue times scale / 256; the code byte is left alone.
void BitKit::scale_colour(std::uint32_t colour, std::uint32_t scale) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_byte_at(memory, colour + i, (views::byte_at(memory, colour + i) * scale) >> 8);
  }
}

// V0 := point >> shift - camera, then rtps: MAC3 holds the view depth and
// 0x6A3E08 the screen position.
void BitKit::project(std::uint32_t point, std::uint32_t shift, std::uint32_t camera) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t v = (views::int_at(memory, point + 4 * i) >> shift) - views::int_at(memory, camera + 4 * i);
    views::set_half_at(memory, kGteV0 + 2 * i, static_cast<std::uint32_t>(v));
  }
  geometry.math.rtps();
}

bool BitKit::z_in_range(std::int32_t z) {
  if (z < static_cast<std::int32_t>(viewport_half(kNearZ))) return false;
  return z <= static_cast<std::int32_t>(viewport_half(kFarZ));
}

std::uint32_t BitKit::depth_bucket(std::int32_t z, std::int32_t bias) {
  return (static_cast<std::uint32_t>(z - bias) >> 2) & kBucketMask;
}

// Without a live host the two screen positions the real call writes come
// from the script before its result.
std::int32_t BitKit::project_box(std::uint32_t points) {
  auto& memory = bridge.memory;
  const std::uint32_t view = views::global_word(memory, kCurrentRenderView);
  bridge.engine(kProjectBoxCorners, {points, view});
  const std::string name = pcplatform::engine_service_name(kProjectBoxCorners);
  if (bridge.services.host == nullptr) {
    views::set_word_at(memory, kBoxScreenA, bridge.services.value(name, 0));
    views::set_word_at(memory, kBoxScreenB, bridge.services.value(name, 0));
  }
  return static_cast<std::int32_t>(bridge.services.value(name, 0));
}

}  // namespace plankrun::runtime::bitkit
