// The HUD's drawing primitives: framed pictures, flat and shaded quads
// written as primitive packets into the frame's primitive buffer and linked
// into the ordering table, and the split-screen offsets of the HUD viewport
// kinds. Every packet field is its own guest access, in the order the retail
// writers use.

#include "runtime/bridge/scalar_views.h"
#include "runtime/hud/hud_words.h"
#include "runtime/hud/panel.h"
#include "runtime/pcplatform/screen_words.h"

namespace plankrun::runtime::hud {

namespace views = core::views;
namespace screen = pcplatform::screen;
using namespace words;

namespace {

constexpr std::uint32_t kFrameSize = 0x30, kFlatSize = 0x1C, kGouraudSize = 0x28;
constexpr std::uint32_t kFrameTag = 0x09000000;
constexpr std::uint32_t kFrameCode = 0x2C808080;  // code 0x2C, grey 128, 128, 128
constexpr std::uint32_t kFlatCode = 0x28, kGouraudCode = 0x38;
constexpr std::uint32_t kCornerX[4] = {0x8, 0x10, 0x18, 0x20};  // textured and gouraud quads: x, then y at +2

// The 16-bit offsets of the kinds 0..7; `kHalf` marks the kinds whose y is
// half the HUD height minus 60.
constexpr std::uint32_t kHalf = 0x10000;
constexpr std::uint32_t kOffsets[8][2] = {{0, 0},      {0, 0},      {128, 0},      {0xFF80, 0},
                                          {0, kHalf},  {0, 0xFFC4}, {128, kHalf}, {0xFF80, 0xFFC4}};

std::uint32_t low16(std::int32_t value) { return static_cast<std::uint32_t>(value) & 0xFFFF; }

// The scaled left, top, right and bottom edges of a quad, from the low 16
// bits of x, y, x + w and y + h, with the screen size read now.
struct ScreenRect {
  std::uint32_t x0, y0, x1, y2;
};
ScreenRect screen_rect(const flat_memory::RetailMemory& memory, std::uint32_t x, std::uint32_t y, std::uint32_t w,
                       std::uint32_t h) {
  const std::uint32_t width = views::word_at(memory, screen::kScreenWidth);
  const std::uint32_t height = views::word_at(memory, screen::kScreenHeight);
  return {screen::scale_x(x & 0xFFFF, width) & 0xFFFF, screen::scale_y(y & 0xFFFF, height) & 0xFFFF,
          screen::scale_x((x + w) & 0xFFFF, width) & 0xFFFF, screen::scale_y((y + h) & 0xFFFF, height) & 0xFFFF};
}

}  // namespace

std::uint32_t Panel::claim_packet(std::uint32_t size) {
  const std::uint32_t packet = get(kNextPrimitive);
  // Compared without wrapping: a claim never runs past the buffer's end.
  if (std::uint64_t{packet} + size > get(kPrimitiveEnd)) return 0;
  put(kNextPrimitive, packet + size);
  return packet;
}

void Panel::link_packet(std::uint32_t packet, std::uint32_t entry) {
  const std::uint32_t at = get(get(kDisplayBuffer) + kTableAllocation) + entry * kEntryStride;
  put(packet, get(at));
  put(at, packet);
}

namespace {

// The right and lower corners of a framed picture whose x0 and y0 are
// stored: x0 is read back as 16 bits, then `width()` and the frame's height
// are taken, each guest access in the retail order.
template <typename Width>
void finish_frame_corners(flat_memory::RetailMemory& memory, std::uint32_t packet, std::uint32_t frame,
                          std::uint32_t y0, Width&& width) {
  const auto x0 = static_cast<std::uint32_t>(views::short_at(memory, packet + 0x8));
  const std::uint32_t x1 = x0 + width();
  views::set_half_at(memory, packet + 0x10, x1 & 0xFFFF);
  views::set_half_at(memory, packet + 0x18, x0 & 0xFFFF);
  const std::uint32_t y2 = y0 + views::byte_at(memory, frame + 3);
  views::set_half_at(memory, packet + 0x1A, y2 & 0xFFFF);
  views::set_half_at(memory, packet + 0x20, x1 & 0xFFFF);
  views::set_half_at(memory, packet + 0x22, y2 & 0xFFFF);
}

std::uint32_t signed_byte(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return static_cast<std::uint32_t>(std::int32_t{static_cast<std::int8_t>(views::byte_at(memory, address))});
}

}  // namespace

// 0x48B540 Panel_PlaceFrameQuad: the corners of a framed picture into the
// packet not yet claimed.
void Panel::place_frame_quad(std::uint32_t x, std::uint32_t y, std::uint32_t packet, std::uint32_t frame) {
  if (frame == 0) bridge.services.assert_failed(kAssertNoFrame);
  if (packet == 0) bridge.services.assert_failed(kAssertNoPacket);
  if (frame == 0 || packet == 0) return;
  flat_memory::RetailMemory& memory = bridge.memory;
  views::set_half_at(memory, packet + 0x8, (x + signed_byte(memory, frame)) & 0xFFFF);
  const std::uint32_t y0 = y + signed_byte(memory, frame + 1);
  views::set_half_at(memory, packet + 0xA, y0 & 0xFFFF);
  views::set_half_at(memory, packet + 0x12, y0 & 0xFFFF);
  finish_frame_corners(memory, packet, frame, y0, [&] { return views::byte_at(memory, frame + 2); });
}

// 0x48B430 Panel_PlaceFrameQuadWide: the same with the x offset and the
// width stretched from 320 to 512 units; the width is read first.
void Panel::place_frame_quad_wide(std::uint32_t x, std::uint32_t y, std::uint32_t packet, std::uint32_t frame) {
  if (frame == 0) bridge.services.assert_failed(kAssertNoFrame);
  if (packet == 0) bridge.services.assert_failed(kAssertNoPacket);
  if (frame == 0 || packet == 0) return;
  flat_memory::RetailMemory& memory = bridge.memory;
  const std::uint32_t width = views::byte_at(memory, frame + 2) * 512 / 320;
  const auto x_offset = static_cast<std::int32_t>(signed_byte(memory, frame)) * 512 / 320;
  views::set_half_at(memory, packet + 0x8, (x + static_cast<std::uint32_t>(x_offset)) & 0xFFFF);
  const std::uint32_t y0 = y + signed_byte(memory, frame + 1);
  views::set_half_at(memory, packet + 0xA, y0 & 0xFFFF);
  views::set_half_at(memory, packet + 0x12, y0 & 0xFFFF);
  finish_frame_corners(memory, packet, frame, y0, [&] { return width; });
}

// 0x48B2C0 Panel_AllocFramePrimitive: claims the framed picture placed at
// the next-primitive pointer, fills its texture words and scales its corners.
std::uint32_t Panel::alloc_frame_primitive(std::uint32_t frame) {
  if (frame == 0) {
    bridge.services.assert_failed(kAssertNoFrame);
    return 0;
  }
  const std::uint32_t packet = claim_packet(kFrameSize);
  if (packet == 0) return 0;
  put(packet, kFrameTag);
  put(packet + 0x4, kFrameCode);
  const std::uint32_t window = get(frame + 4);
  put(packet + 0x14, get(window + 4));
  put(packet + 0xC, get(window));
  put(packet + 0x1C, get(window + 8));
  views::set_half_at(bridge.memory, packet + 0x24, views::half_at(bridge.memory, window + 10));
  put(packet + 0x2C, window);
  const std::uint32_t width = get(screen::kScreenWidth);
  const std::uint32_t height = get(screen::kScreenHeight);
  for (const std::uint32_t corner : kCornerX) {
    const std::uint32_t at = packet + corner;
    views::set_half_at(bridge.memory, at, screen::scale_x(views::half_at(bridge.memory, at), width) & 0xFFFF);
  }
  for (const std::uint32_t corner : kCornerX) {
    const std::uint32_t at = packet + corner + 2;
    views::set_half_at(bridge.memory, at, screen::scale_y(views::half_at(bridge.memory, at), height) & 0xFFFF);
  }
  put(packet + 0x28, kMinusOne);
  link_packet(packet, 0);
  return packet;
}

// 0x48B620 Panel_DrawFlatShadedPoly
std::uint32_t Panel::draw_flat_poly(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                                    std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t entry) {
  const std::uint32_t packet = claim_packet(kFlatSize);
  if (packet == 0) return 0;
  views::set_byte_at(bridge.memory, packet + 4, red & 0xFF);
  views::set_byte_at(bridge.memory, packet + 5, green & 0xFF);
  views::set_byte_at(bridge.memory, packet + 6, blue & 0xFF);
  views::set_byte_at(bridge.memory, packet + 7, kFlatCode);
  const ScreenRect r = screen_rect(bridge.memory, x, y, w, h);
  const std::uint32_t corners[8] = {r.x0, r.y0, r.x1, r.y0, r.x0, r.y2, r.x1, r.y2};
  for (std::uint32_t i = 0; i < 8; ++i) views::set_half_at(bridge.memory, packet + 0x8 + 2 * i, corners[i]);
  put(packet + 0x18, kMinusOne);
  link_packet(packet, entry);
  return packet;
}

std::uint32_t Panel::draw_gouraud_poly(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                                       const std::array<std::uint32_t, 6>& colours, std::uint32_t entry) {
  const std::uint32_t packet = claim_packet(kGouraudSize);
  if (packet == 0) return 0;
  // Corner i's colour lies 4 bytes before its x: the left corners 0 and 2
  // take the second colour, the right corners 1 and 3 the first.
  for (std::uint32_t corner = 0; corner < 4; ++corner) {
    const std::uint32_t first = corner % 2 == 0 ? 3 : 0;
    for (std::uint32_t c = 0; c < 3; ++c) {
      views::set_byte_at(bridge.memory, packet + kCornerX[corner] - 4 + c, colours[first + c] & 0xFF);
    }
  }
  views::set_byte_at(bridge.memory, packet + 7, kGouraudCode);
  const ScreenRect r = screen_rect(bridge.memory, x, y, w, h);
  const std::uint32_t corners[4][2] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x0, r.y2}, {r.x1, r.y2}};
  for (std::uint32_t corner = 0; corner < 4; ++corner) {
    views::set_half_at(bridge.memory, packet + kCornerX[corner], corners[corner][0]);
    views::set_half_at(bridge.memory, packet + kCornerX[corner] + 2, corners[corner][1]);
  }
  put(packet + 0x24, kMinusOne);
  link_packet(packet, entry);
  return packet;
}

bool Panel::viewport_offsets(std::uint32_t kind, std::uint32_t& x, std::uint32_t& y) {
  x = 0;
  y = 0;
  if (kind > 7) return false;
  x = kOffsets[kind][0];
  y = kOffsets[kind][1];
  if (y == kHalf) y = low16(views::int_at(bridge.memory, kHudHeight) / 2 - 60);
  return true;
}

// 0x48C760 Panel_ViewportOffset
void Panel::viewport_offset(std::uint32_t kind, std::uint32_t x_address, std::uint32_t y_address) {
  if (x_address == 0) bridge.services.assert_failed(kAssertNoOutputX);
  if (y_address == 0) bridge.services.assert_failed(kAssertNoOutputY);
  if (x_address == 0 || y_address == 0) return;
  std::uint32_t x = 0, y = 0;
  if (!viewport_offsets(kind, x, y)) {
    bridge.services.assert_failed(kAssertKind);
    return;
  }
  views::set_half_at(bridge.memory, x_address, x);
  views::set_half_at(bridge.memory, y_address, y);
}

// 0x48D040 Panel_ObsoleteViewportMode
void Panel::obsolete_viewport_mode() { bridge.services.assert_failed(kAssertObsoleteMode); }

}  // namespace plankrun::runtime::hud
