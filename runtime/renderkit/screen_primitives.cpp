// RenderKit's screen primitives: the pieces every 2D packet writer shares
// (the room test on the primitive buffer, the scaling from the game's
// 512 x 240 screen space to the window, linking into the ordering table) and
// the flat and draw-area rectangles.

#include "runtime/core/guest_words.h"
#include "runtime/pcplatform/screen_words.h"
#include "runtime/renderkit/display_buffer_record.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace {

constexpr std::uint32_t kPrimitiveEnd = 0x568628;
constexpr std::uint32_t kScratchRectangle = 0x7FF01600;
constexpr std::uint32_t kDrawRow = 144;       // display buffer record, read as 16 bits
constexpr std::uint32_t kLastEntry = 32760;   // ordering-table entry 4095
constexpr std::uint32_t kMinusOne = 0xBF800000;  // f32 -1.0

constexpr std::uint32_t kInitTerminator = 0x4E8940;    // PsxLib_InitTerminator
constexpr std::uint32_t kInitRectPrimitive = 0x4E87F0;  // PsxLib_InitRectPrimitive

constexpr std::uint32_t kFlatSize = 28, kTerminatorSize = 16, kRectSize = 20;
constexpr std::uint8_t kFlatCode = 0x28, kSemiBit = 0x02;

}  // namespace

std::uint32_t RenderKit::screen_x(std::uint32_t x) {
  return pcplatform::screen::scale_x(x, core::GuestWords(bridge.memory).u32(pcplatform::screen::kScreenWidth));
}

std::uint32_t RenderKit::screen_y(std::uint32_t y) {
  return pcplatform::screen::scale_y(y, core::GuestWords(bridge.memory).u32(pcplatform::screen::kScreenHeight));
}

std::uint32_t RenderKit::take_primitive(std::uint32_t size) {
  // Only the packet's start is tested: the buffer's owner keeps room behind its end.
  core::GuestWords g(bridge.memory);
  const std::uint32_t packet = g.u32(display::kNextPrimitive);
  if (packet > g.u32(kPrimitiveEnd)) return 0;
  g.set_u32(display::kNextPrimitive, packet + size);
  return packet;
}

void RenderKit::scale_corners(std::uint32_t first, std::uint32_t stride, std::uint32_t count) {
  core::GuestWords g(bridge.memory);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t at = first + stride * i;
    g.set_u16(at, static_cast<std::uint16_t>(screen_x(g.u16(at))));
    g.set_u16(at + 2, static_cast<std::uint16_t>(screen_y(g.u16(at + 2))));
  }
}

void RenderKit::link_primitive(std::uint32_t packet, bool entry_flag) {
  core::GuestWords g(bridge.memory);
  const std::uint32_t entry = g.u32(g.u32(display::kCurrent) + display::kTableAllocation) + (entry_flag ? kLastEntry : 0);
  g.set_u32(packet, g.u32(entry));
  g.set_u32(entry, packet);
}

// 0x456600 Image_FlatRectangle (semi), 0x456790 Image_FlatRectangleNoTerminator
void RenderKit::flat_rectangle(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                               std::uint32_t red, std::uint32_t green, std::uint32_t blue, bool semi) {
  core::GuestWords g(bridge.memory);
  const std::uint32_t packet = take_primitive(kFlatSize);
  if (packet == 0) return;
  g.set_u8(packet + 5, static_cast<std::uint8_t>(green));
  g.set_u8(packet + 4, static_cast<std::uint8_t>(red));
  g.set_u8(packet + 6, static_cast<std::uint8_t>(blue));
  const std::uint32_t corners[4][2] = {{x, y}, {x + width, y}, {x, y + height}, {x + width, y + height}};
  for (std::uint32_t i = 0; i < 4; ++i) {
    g.set_u16(packet + 8 + 4 * i, static_cast<std::uint16_t>(corners[i][0]));
    g.set_u16(packet + 10 + 4 * i, static_cast<std::uint16_t>(corners[i][1]));
  }
  g.set_u8(packet + 7, semi ? kFlatCode | kSemiBit : kFlatCode);
  scale_corners(packet + 8, 4, 4);
  g.set_u32(packet + 24, kMinusOne);
  link_primitive(packet, false);
  if (!semi) return;

  // A full buffer here leaves the rectangle without its terminator.
  const std::uint32_t terminator = take_primitive(kTerminatorSize);
  if (terminator == 0) return;
  bridge.engine(kInitTerminator, {terminator, 0, 1, 320, 0});
  g.set_u32(terminator + 12, kMinusOne);
  link_primitive(terminator, false);
}

// 0x4568D0 Image_RectPrimitive: a draw-area change, shifted by the buffer's draw row.
void RenderKit::rect_primitive(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                               std::uint32_t entry_flag) {
  core::GuestWords g(bridge.memory);
  const std::uint32_t row = g.u16(g.u32(display::kCurrent) + kDrawRow);
  scratch_rectangle(x, y + row, width, height);
  const std::uint32_t packet = g.u32(display::kNextPrimitive);
  if (packet > g.u32(kPrimitiveEnd)) return;
  bridge.engine(kInitRectPrimitive, {packet, kScratchRectangle}, bytes_text(kScratchRectangle, 8));
  g.set_u32(display::kNextPrimitive, packet + kRectSize);
  g.set_u32(packet + 16, kMinusOne);
  link_primitive(packet, entry_flag != 0);
}

}  // namespace plankrun::runtime::renderkit
