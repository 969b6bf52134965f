// The shell's flat 2-D shapes: filled rectangles, lines with and without the
// room test, the balance meters built from lines, the draw-area packet, the
// overlay depth's reset and the textured rectangle. Each is built in the
// primitive buffer and linked into the current display buffer's ordering
// table, at its head or at the descending overlay depth.
#include <bit>
#include <cstdint>
#include <string>

#include "runtime/core/guest_words.h"
#include "runtime/frontend/shell/shell_helpers.h"
#include "runtime/pcplatform/screen_words.h"
#include "runtime/renderkit/display_buffer_record.h"

namespace plankrun::runtime::frontend {

namespace {

namespace display = renderkit::display;

// The rectangle and draw-area builders test the next-primitive pointer itself against this limit,
// while the line builders test the pointer plus the line's size.
constexpr std::uint32_t kPrimitiveEnd = 0x568628;
constexpr std::uint32_t kOverlayDepth = 0x537B3C;
constexpr std::uint32_t kClearedOnReset = 0x56C57C;
constexpr std::uint32_t kCurrentView = 0x563A38;
constexpr std::uint32_t kViewDepthScale = 8;          // u16 of the view record
constexpr std::uint32_t kDepthThreshold = 0x518484;   // f32 retail constant
constexpr std::int32_t kTopOverlayEntry = 4095;

constexpr std::uint32_t kInitRectPrimitive = 0x4E87F0;  // PsxLib_InitRectPrimitive
constexpr std::uint32_t kSubmitTexturedQuad = 0x4E87E0;
constexpr std::uint32_t kTransferSync = 0x4E8740;

constexpr std::uint32_t kQuadSize = 28, kLineSize = 20, kAreaSize = 20;
constexpr std::uint8_t kFlatQuadCode = 0x28, kTexturedQuadCode = 0x2D;
constexpr std::uint32_t kLineCode = 0x40000000, kLineTag = 0x03000000;
constexpr std::uint32_t kMinusOne = 0xBF800000;  // f32 -1.0

// Stores the low byte first and drops anything above 16 bits, so 0x1234 becomes 0x34, 0x12. The
// text must already reach at + 1.
void put_u16(std::string& text, std::size_t at, std::uint32_t value) {
  text[at] = static_cast<char>(value & 0xFF);
  text[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

// Packs the four values as consecutive 16-bit fields in 8 bytes. They go in as passed, without the
// menu scaling, and the result may hold zero bytes, so its length matters rather than a
// terminator.
std::string ShellHelpers::rect_text(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
  std::string text(8, '\0');
  put_u16(text, 0, x);
  put_u16(text, 2, y);
  put_u16(text, 4, w);
  put_u16(text, 6, h);
  return text;
}

// The width is read from guest memory on every call, so a changed screen size applies from the
// next primitive built.
std::uint32_t ShellHelpers::menu_x(std::uint32_t x) const {
  return pcplatform::screen::scale_x(x, core::GuestWords(screen.memory).u32(pcplatform::screen::kScreenWidth));
}

std::uint32_t ShellHelpers::menu_y(std::uint32_t y) const {
  return pcplatform::screen::scale_y(y, core::GuestWords(screen.memory).u32(pcplatform::screen::kScreenHeight));
}

// Pushes onto the chain at the first word of the table allocation: the primitive's first word
// takes the old head, then the head takes the primitive's address. The old head must be read
// before it is replaced, or the rest of the chain is lost. The last primitive linked therefore
// comes first in the chain.
void ShellHelpers::link_main(std::uint32_t primitive) {
  core::GuestWords g(screen.memory);
  const std::uint32_t entry = g.u32(g.u32(display::kCurrent) + display::kTableAllocation);
  g.set_u32(primitive, g.u32(entry));
  g.set_u32(entry, primitive);
}

// Gives each overlay primitive its own table entry, counting down from the reset value.
// depth_offset is the byte offset of the primitive's depth word, 24 in a quad and 16 in a
// draw-area packet, so it has to follow the layout the caller built.
void ShellHelpers::link_overlay(std::uint32_t primitive, std::uint32_t depth_offset) {
  core::GuestWords g(screen.memory);
  const auto depth = static_cast<std::int32_t>(g.u32(kOverlayDepth));
  // A frame that skipped the reset must not link below the table's first entry.
  const std::int32_t n = depth < 0 ? 0 : depth;
  const std::uint32_t buffer = g.u32(display::kCurrent);
  const std::uint32_t start = g.u32(buffer + display::kTableStart);
  // When the table starts at its allocation no depth is derived and the word gets -1.0, the same
  // value link_main's line primitives carry.
  if (start == g.u32(buffer + display::kTableAllocation)) {
    g.set_u32(primitive + depth_offset, kMinusOne);
  } else {
    const auto scale = static_cast<float>(g.u16(g.u32(kCurrentView) + kViewDepthScale));
    const auto entries = static_cast<float>(4 * n);
    // The divisor is four times the entry number once that exceeds the threshold, and 1 otherwise.
    // At entry 4095 it is 16380, so higher entries get smaller depth values.
    const float divisor = std::bit_cast<float>(g.u32(kDepthThreshold)) < entries ? entries : 1.0f;
    g.set_u32(primitive + depth_offset, std::bit_cast<std::uint32_t>(scale / divisor));
  }
  // Entries are 8 bytes apart, so entry 4095 lies 32760 bytes past the start. Only the entry's
  // first word is used as the chain head.
  const std::uint32_t entry = start + 8 * static_cast<std::uint32_t>(n);
  g.set_u32(primitive, g.u32(entry));
  g.set_u32(entry, primitive);
  // Depth 0 is stored as 0xFFFFFFFF and reads back as -1. From then on the count stands still and
  // further primitives share entry 0, the newest first, until screen_reset_primitives runs.
  if (depth >= 0) g.set_u32(kOverlayDepth, static_cast<std::uint32_t>(depth - 1));
}

// 0x4B0600 Screen_FillRect
void ShellHelpers::screen_fill_rect(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                                    std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  core::GuestWords g(screen.memory);
  const std::uint32_t p = g.u32(display::kNextPrimitive);
  // With the buffer used up the rectangle is dropped before the pointer or the overlay depth
  // moves.
  if (p > g.u32(kPrimitiveEnd)) return;
  g.set_u32(display::kNextPrimitive, p + kQuadSize);
  g.set_u8(p + 4, static_cast<std::uint8_t>(red));
  g.set_u8(p + 5, static_cast<std::uint8_t>(green));
  g.set_u8(p + 6, static_cast<std::uint8_t>(blue));
  g.set_u8(p + 7, kFlatQuadCode);
  // The far edges are summed in menu units and scaled afterwards. A rectangle at x 10 with width
  // 20 and its neighbour at x 30 thus both scale 30 and meet on the same pixel column.
  const std::uint32_t corners[4][2] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
  for (std::uint32_t i = 0; i < 4; ++i) {
    g.set_u16(p + 8 + 4 * i, static_cast<std::uint16_t>(menu_x(corners[i][0])));
    g.set_u16(p + 10 + 4 * i, static_cast<std::uint16_t>(menu_y(corners[i][1])));
  }
  link_overlay(p, 24);
}

// 0x4B0800 Screen_SetDrawArea
void ShellHelpers::screen_set_draw_area(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
  core::GuestWords g(screen.memory);
  const std::uint32_t p = g.u32(display::kNextPrimitive);
  if (p > g.u32(kPrimitiveEnd)) return;
  const std::string text = rect_text(x, y, w, h);
  // The rectangle is placed in guest memory at the scratch line because the engine call takes its
  // address; whatever the scratch line held is overwritten.
  screen.memory.write(kScratchLine, std::vector<std::uint8_t>(text.begin(), text.end()));
  screen.engine(kInitRectPrimitive, {p, kScratchLine}, text);
  g.set_u32(display::kNextPrimitive, p + kAreaSize);
  // Linking comes after the engine call, so the link word and the depth word at 16 written here
  // are the final ones.
  link_overlay(p, 16);
}

// 0x4B0950 Screen_ResetPrimitives
void ShellHelpers::screen_reset_primitives() {
  core::GuestWords g(screen.memory);
  g.set_u32(kClearedOnReset, 0);
  // The first overlay primitive after a reset takes entry 4095, the next 4094, and so on down.
  g.set_u32(kOverlayDepth, kTopOverlayEntry);
}

// 0x48AB20 Panel_Line
void ShellHelpers::panel_line(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
                              std::uint32_t colour) {
  core::GuestWords g(screen.memory);
  // The sum is made in 64 bits so that it cannot wrap: 0xFFFFFFF0 + 20 would be 4 in 32 bits and
  // pass the test.
  if (std::uint64_t{g.u32(display::kNextPrimitive)} + kLineSize > g.u32(kPrimitiveEnd)) return;
  line_unguarded(x0, y0, x1, y1, colour);
}

// 0x4ACF20 Screen_LineUnguarded: callers by address give no promise of room,
// so it takes the same room test as the guarded line.
void ShellHelpers::line_unguarded(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
                                  std::uint32_t colour) {
  core::GuestWords g(screen.memory);
  const std::uint32_t p = g.u32(display::kNextPrimitive);
  if (std::uint64_t{p} + kLineSize > g.u32(kPrimitiveEnd)) return;
  g.set_u32(display::kNextPrimitive, p + kLineSize);
  // The colour must fit in the low 24 bits, since the code is added into the top byte: 0x00FF80
  // becomes 0x4000FF80.
  g.set_u32(p + 4, colour + kLineCode);
  g.set_u32(p, kLineTag);
  g.set_u16(p + 8, static_cast<std::uint16_t>(menu_x(x0)));
  g.set_u16(p + 10, static_cast<std::uint16_t>(menu_y(y0)));
  g.set_u16(p + 12, static_cast<std::uint16_t>(menu_x(x1)));
  g.set_u16(p + 14, static_cast<std::uint16_t>(menu_y(y1)));
  g.set_u32(p + 16, kMinusOne);
  link_main(p);
}

namespace {

// The marker's place: centre + value * half / range, truncated toward zero; a
// range of 0 has no place.
bool marker_at(std::uint32_t value, std::uint32_t range, std::uint32_t half, std::uint32_t centre,
               std::uint32_t& at) {
  const auto r = static_cast<std::int32_t>(range);
  if (r == 0) return false;
  // All three inputs are taken as signed, and the product is 64-bit because two 32-bit factors can
  // overflow. With value -50, range 200, half 30 and centre 100, -1500 / 200 gives -7 and the
  // marker lands at 93. Nothing clamps it: value 300 gives 145, outside the frame's end at 130.
  const std::int64_t product = std::int64_t{static_cast<std::int32_t>(value)} * static_cast<std::int32_t>(half);
  at = centre + static_cast<std::uint32_t>(static_cast<std::int32_t>(product / r));
  return true;
}

}  // namespace

// 0x48ABF0 Panel_BalanceLR
void ShellHelpers::panel_balance_lr(std::uint32_t value, std::uint32_t range, std::uint32_t half, std::uint32_t cx,
                                    std::uint32_t y, std::uint32_t frame, std::uint32_t marker) {
  panel_line(cx - half, y, cx + half, y, frame);
  panel_line(cx - half, y, cx - half, y - 4, frame);
  panel_line(cx + half, y, cx + half, y - 4, frame);
  std::uint32_t m = 0;
  // Drawn last, the marker ends up ahead of the frame in the chain, the reverse of
  // panel_balance_ud. A range of 0 leaves the frame without a marker.
  if (marker_at(value, range, half, cx, m)) panel_line(m, y, m, y - 4, marker);
}

// 0x48AC60 Panel_BalanceUD: the marker first, so that it ends last in the chain.
void ShellHelpers::panel_balance_ud(std::uint32_t value, std::uint32_t range, std::uint32_t half, std::uint32_t x,
                                    std::uint32_t cy, std::uint32_t frame, std::uint32_t marker) {
  std::uint32_t m = 0;
  if (marker_at(value, range, half, cy, m)) panel_line(x, m, x + 6, m, marker);
  // One frame is a vertical stem with three ticks 6 units long, at the top, the centre and the
  // bottom.
  const auto frame_lines = [&](std::uint32_t left, std::uint32_t centre, std::uint32_t colour) {
    panel_line(left, centre - half, left, centre + half, colour);
    panel_line(left, centre - half, left + 6, centre - half, colour);
    panel_line(left, centre, left + 6, centre, colour);
    panel_line(left, centre + half, left + 6, centre + half, colour);
  };
  frame_lines(x, cy, frame);
  // A second frame one unit right and down, at an eighth of the brightness. The mask removes the
  // bits each channel spills into the one below: 0x80FF40 shifts to 0x101FE8 and becomes 0x101F08.
  frame_lines(x + 1, cy + 1, (frame >> 3) & 0x1F1F1F);
}

// 0x4B0970 Screen_DrawTexturedRect: the quad goes to the textured-quad entry
// only; it reaches neither guest memory nor the screen.
void ShellHelpers::screen_draw_textured_rect(std::uint32_t image, std::uint32_t x, std::uint32_t y,
                                             std::uint32_t depth, std::uint32_t palette) {
  core::GuestWords g(screen.memory);
  const std::uint32_t vx = g.u16(image), vy = g.u16(image + 2), w = g.u16(image + 4), h = g.u16(image + 6);
  // Bits 6 to 9 of vx become bits 0 to 3, bit 8 of vy becomes bit 4 and bit 9 of vy becomes bit
  // 11. For vx 330 and vy 272 that is 5 + 16 = 0x15.
  const std::uint32_t base = (((vy & 0x100) | ((vx >> 2) & 0xFF)) >> 4) | ((vy & 0x200) << 2);
  const bool direct = depth == 16;
  const std::uint32_t column = vx & 63;
  // Any depth but 16 doubles the horizontal measures. With vx 330 and w 32 the column is 10, so
  // left is 20, right is 84 and the span is 64; at depth 16 they are 10, 42 and 32.
  const std::uint32_t left = direct ? column : column * 2;
  const std::uint32_t span = direct ? w : w * 2;
  const std::uint32_t right = direct ? column + w : (column + w) * 2;
  const std::uint32_t palette_field = direct ? 0 : palette;
  const std::uint32_t page = base + (direct ? 256 : 128);
  const std::uint32_t top = vy & 0xFF;

  std::string quad(40, '\0');
  quad[7] = static_cast<char>(kTexturedQuadCode);
  // Fills one 8-byte corner: position, then u and v cut to 8 bits, then a 16-bit word whose
  // meaning depends on the corner.
  const auto corner = [&](std::size_t at, std::uint32_t cx, std::uint32_t cy, std::uint32_t u, std::uint32_t v,
                          std::uint32_t word) {
    put_u16(quad, at, cx);
    put_u16(quad, at + 2, cy);
    quad[at + 4] = static_cast<char>(u & 0xFF);
    quad[at + 5] = static_cast<char>(v & 0xFF);
    put_u16(quad, at + 6, word);
  };
  // The palette travels in the first corner's word and the page in the second's; the other two
  // stay 0. Positions are used as passed, without menu_x and menu_y.
  corner(8, x, y, left, top, palette_field);
  corner(16, x + span, y, right, top, page);
  corner(24, x, y + h, left, top + h, 0);
  corner(32, x + span, y + h, right, top + h, 0);
  screen.engine(kSubmitTexturedQuad, {kScratchLine}, quad);
  screen.engine(kTransferSync, {0});
}

}  // namespace plankrun::runtime::frontend
