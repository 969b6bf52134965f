// What shows the trick objects: the colour pulse of every claimed item, each
// frame, and the top-down map's view of an item's collision box as four
// lines, each clipped to the 512 x 240 map and queued as a flat line
// primitive of the frame.

#include <utility>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/worldkit/trick_record.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using skaterkit::SkaterFields;
using namespace trick;

constexpr std::uint32_t kColourMasks = 0x541548;  // eight masks, picked by bits 2 to 4 of the item's address
constexpr std::uint32_t kMapX = 0x541568;
constexpr std::uint32_t kMapY = 0x54156C;
constexpr std::uint32_t kMapScale = 0x541570;
constexpr std::uint32_t kNextPrimitive = 0x560FD0;
constexpr std::uint32_t kDisplayBuffer = 0x560FD4;
constexpr std::uint32_t kPrimitiveEnd = 0x568628;
constexpr std::uint32_t kOrderingEntry = 0x84;    // of the display buffer record
constexpr std::uint32_t kOutputWidth = 0x29DA394;
constexpr std::uint32_t kOutputHeight = 0x29DA398;

constexpr std::uint32_t kModelTable = 0x56D43C;
constexpr std::uint32_t kModelEntrySize = 68;
constexpr std::uint32_t kBoxBounds = 12;

constexpr std::int32_t kMapWidth = 512, kMapHeight = 240;
constexpr std::uint32_t kLinePrimitiveSize = 20;
constexpr std::uint32_t kLineTag = 0x03000000;
constexpr std::uint32_t kLineCommand = 0x40000000;  // a flat two-point line
constexpr std::uint32_t kMinusOne = 0xBF800000;     // -1.0f

struct End {
  std::int32_t u, v;
};

// Clips the line to 0 .. limit - 1 along one axis (`along` picks u or v):
// the ends ordered along it, one below 0 moved to 0, one at the limit or
// past it moved to limit - 1, the other coordinate following. False when
// nothing is left.
template <typename Along, typename Across>
bool clip(End& a, End& b, std::int32_t limit, Along along, Across across) {
  if (along(b) < along(a)) std::swap(a, b);
  if (along(b) < 0 || along(a) > limit - 1) return false;
  if (along(a) < 0) {
    across(a) = wrap_sub(across(a),
                         world_divide(wrap_mul(wrap_sub(across(b), across(a)), along(a)), wrap_sub(along(b), along(a))));
    along(a) = 0;
  }
  if (along(b) >= limit) {
    across(b) = wrap_add(across(a), world_divide(wrap_mul(wrap_sub(across(b), across(a)), limit - 1 - along(a)),
                                                 wrap_sub(along(b), along(a))));
    along(b) = limit - 1;
  }
  return true;
}

}  // namespace

// 0x4BDD00 TrickObject_Update: the claimed items' colours, pulsed by the
// frame clock: a grey pulse through the item's mask while all objects are
// open, the owner's channel by the value in the claiming mode, else the blue
// channel.
void WorldKit::trick_object_update() {
  auto& memory = bridge.memory;
  const SkaterFields globals(memory, 0);
  const bool all_objects = globals.u32(kAllObjects) != 0;
  const std::uint32_t mode = globals.u32(kGameMode);
  const std::uint32_t clock = globals.u32(kFrameClock);
  BoundedLoop walk("TrickObject_Update", "the trick list", kObjectListLimit);
  for (std::uint32_t record = globals.u32(kHead); record != 0; record = core::views::word_at(memory, record + kNext)) {
    walk.step();
    const SkaterFields r(memory, record);
    if (r.u8(kActivated) == 0 && !all_objects) continue;
    const std::uint32_t item = r.u32(kItem);
    if (item == 0) continue;
    const SkaterFields i(memory, item);
    std::uint32_t colour = i.u32(kItemColour);
    if (all_objects) {
      const std::uint32_t a = ((static_cast<std::uint32_t>(i.i32(kItemX) >> 12) + clock) * 4) % 200;
      const std::uint32_t level = a < 101 ? a : 200 - a;
      const std::uint32_t mask = globals.u32(kColourMasks + (item & 0x1C));
      colour = (colour & (mask | 0xFF000000)) | (~mask & level * 0x10101);
    } else if (mode == kClaiming) {
      const std::uint32_t value = r.u16(kValue);
      const std::uint32_t w = value >= 2001 ? 64 : value * 32 / 1000;
      const std::uint32_t q = (clock * 4) % (2 * w + 2);
      const std::uint32_t level = q <= w + 1 ? q : 2 * w + 2 - q;
      if (r.u8(kOwner) == 1) {
        colour = (colour & 0xFF00FFFF) | ((level << 16) + 0x400000);
      } else {
        colour = (colour & 0xFFFFFF00) | ((0x40 + level) & 0xFF);
      }
    } else {
      const std::uint32_t b = (clock >> 1) & 0x3F;
      const std::uint32_t level = b <= 32 ? b : 64 - b;
      colour = (colour & 0xFFFFFF00) | (level + 32);
    }
    i.set32(kItemColour, colour);
  }
}

// 0x4BE0B0 TrickObject_DrawBox: the item's box, from above.
void WorldKit::trick_object_draw_box(std::uint32_t item, std::uint32_t colour) {
  auto& memory = bridge.memory;
  const SkaterFields i(memory, item);
  const std::uint32_t boxes = core::views::word_at(memory, kModelTable + kModelEntrySize * i.u8(kItemModel));
  const SkaterFields box(memory, core::views::word_at(memory, boxes + 4 * i.u16(kItemBox)) + kBoxBounds);
  const std::int32_t x = i.i32(kItemX) >> 12, z = i.i32(kItemZ) >> 12;
  const std::int32_t x_max = x + box.i16(0), x_min = x + box.i16(2);
  const std::int32_t z_max = z + box.i16(8), z_min = z + box.i16(10);
  const auto line = [&](std::int32_t x1, std::int32_t z1, std::int32_t x2, std::int32_t z2) {
    trick_object_line_render(static_cast<std::uint32_t>(x1), static_cast<std::uint32_t>(z1),
                             static_cast<std::uint32_t>(x2), static_cast<std::uint32_t>(z2), colour);
  };
  line(x_max, z_max, x_min, z_max);
  line(x_max, z_max, x_max, z_min);
  line(x_max, z_min, x_min, z_min);
  line(x_min, z_max, x_min, z_min);
}

// 0x4BDEA0 TrickObject_LineRender: one map line, world units to the map.
void WorldKit::trick_object_line_render(std::uint32_t x1, std::uint32_t z1, std::uint32_t x2, std::uint32_t z2,
                                        std::uint32_t colour) {
  auto& memory = bridge.memory;
  const SkaterFields globals(memory, 0);
  const std::int32_t scale = globals.i32(kMapScale);
  const auto map_u = [&](std::uint32_t x) { return world_divide(wrap_mul(static_cast<std::int32_t>(x), scale), 15872); };
  const auto map_v = [&](std::uint32_t z) { return world_divide(wrap_mul(static_cast<std::int32_t>(z), scale), -25600); };
  End a{map_u(x1), map_v(z1)}, b{map_u(x2), map_v(z2)};
  if (a.u == b.u && a.v == b.v) return;
  const std::int32_t du = globals.i32(kMapX), dv = globals.i32(kMapY);
  a = {wrap_add(a.u, du), wrap_add(a.v, dv)};
  b = {wrap_add(b.u, du), wrap_add(b.v, dv)};
  const auto u = [](End& e) -> std::int32_t& { return e.u; };
  const auto v = [](End& e) -> std::int32_t& { return e.v; };
  if (!clip(a, b, kMapWidth, u, v) || !clip(a, b, kMapHeight, v, u)) return;

  const std::uint32_t primitive = globals.u32(kNextPrimitive);
  if (primitive + kLinePrimitiveSize > globals.u32(kPrimitiveEnd)) return;
  globals.set32(kNextPrimitive, primitive + kLinePrimitiveSize);
  const SkaterFields p(memory, primitive);
  const std::uint32_t width = globals.u32(kOutputWidth), height = globals.u32(kOutputHeight);
  p.set32(0, kLineTag);
  p.set32(4, colour + kLineCommand);
  p.set16(8, (static_cast<std::uint32_t>(a.u) * width) >> 9);
  p.set16(10, static_cast<std::uint32_t>(a.v) * height / kMapHeight);
  p.set16(12, (static_cast<std::uint32_t>(b.u) * width) >> 9);
  p.set16(14, static_cast<std::uint32_t>(b.v) * height / kMapHeight);
  p.set32(16, kMinusOne);
  const std::uint32_t entry = core::views::word_at(memory, globals.u32(kDisplayBuffer) + kOrderingEntry);
  p.set32(0, core::views::word_at(memory, entry));
  core::views::set_word_at(memory, entry, primitive);
}

}  // namespace plankrun::runtime::worldkit
