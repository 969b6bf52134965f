// Display primitives: flat packets written straight into the current display
// buffer's primitive area and ordering table, and whole-table passes over
// them (the primitive-buffer end, the frame mirrored left to right).

#include <bit>
#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/core/core_kit.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"
#include "runtime/mathkit/x87.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/pcplatform/screen_words.h"

namespace plankrun::runtime::core {

namespace {

// Next free byte of the primitive area. Packets are built at this address, and advancing it is
// what reserves their space.
constexpr std::uint32_t kPrimitiveNext = 0x560FD0;
constexpr std::uint32_t kPrimitiveEnd = 0x568628;
constexpr std::uint32_t kPrimitiveAreaSize = 0x561150;
using pcplatform::screen::kScreenWidth;
using pcplatform::screen::kScreenHeight;
constexpr std::uint32_t kConsoleWidth = 0x527D50;   // u16
constexpr std::uint32_t kConsoleHeight = 0x527D54;  // u16
using pcplatform::screen::kSoftwareRenderer;
constexpr std::uint32_t kDimLevel = 0x56A924;
constexpr std::uint32_t kOtSize = 0x42FC60;

// Display-buffer record fields.
constexpr std::uint32_t kOtAllocation = 0x84;
constexpr std::uint32_t kOtStart = 0x88;
constexpr std::uint32_t kPrimitiveBase = 0xB0;

// Flat quad packet.
constexpr std::uint32_t kQuadSize = 28;
constexpr std::uint32_t kCode = 7;
// Follows the four 4-byte vertices that start at +8 (8 + 16 = 0x18) and holds a float, which
// completes the 28 bytes of the packet.
constexpr std::uint32_t kQuadDepth = 0x18;
constexpr std::uint8_t kOpaqueQuad = 0x28;
constexpr std::uint8_t kSemiTransparentQuad = 0x2A;
constexpr std::uint32_t kDrawModeSize = 16;
constexpr std::uint32_t kSubtractiveDrawMode = 0xE1000640;
// Black: the top byte shares its place with the packet code, so add_quad overwrites it and only
// the zero colour bytes remain.
constexpr std::uint32_t kRectColour = 0x40000000;
constexpr std::uint32_t kDimTop = 39;
constexpr std::uint32_t kMinusOne = 0xBF800000;  // -1.0f

constexpr std::uint8_t kFloatPolygon = 0xB0;

std::uint16_t low16(std::uint32_t v) { return static_cast<std::uint16_t>(v); }

std::uint32_t float_bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A console coordinate on the screen: sign-extended, multiplied as an
// unsigned 32-bit value, truncated.
std::uint16_t scale(std::uint16_t coordinate, std::uint32_t screen, std::uint32_t console) {
  // On a 640-wide screen a console x of 256 gives 256 * 640 / 512 = 320. An x of -2 wraps in the
  // product, yet its low 16 bits come out as -3, so the division rounds down there.
  const auto wide = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(coordinate)));
  return low16((wide * screen) / console);
}

// Converts the four vertices in place from the 512 by 240 console space to screen pixels. It must
// run once per packet, after all the corners are stored, since a second pass would scale them
// again.
void scale_vertices(GuestWords& g, std::uint32_t packet) {
  const std::uint32_t w = g.u32(kScreenWidth);
  const std::uint32_t h = g.u32(kScreenHeight);
  for (std::uint32_t v = 0; v < 4; ++v) {
    const std::uint32_t x = packet + 8 + 4 * v;
    g.set_u16(x, scale(g.u16(x), w, 512));
    g.set_u16(x + 2, scale(g.u16(x + 2), h, 240));
  }
}

// Links `packet` into the ordering-table entry: the newest packet first.
void link(GuestWords& g, std::uint32_t entry, std::uint32_t packet) {
  g.set_u32(packet, g.u32(entry));
  g.set_u32(entry, packet);
}

// The 16-bit x words of each mirrored packet code, ending at 0.
struct MirroredCode {
  // A list with four offsets has no closing 0; the array's own end stops the loop in
  // flip_primitives.
  std::uint8_t code;
  std::uint8_t x[4];
};
constexpr MirroredCode kMirrored[] = {
    {0x20, {0x08, 0x0C, 0x10, 0}}, {0x24, {0x08, 0x10, 0x18, 0}}, {0x28, {0x08, 0x0C, 0x10, 0x14}},
    {0x2C, {0x08, 0x10, 0x18, 0x20}}, {0x30, {0x08, 0x10, 0x18, 0}}, {0x34, {0x08, 0x14, 0x20, 0}},
    {0x38, {0x08, 0x10, 0x18, 0x20}}, {0x3C, {0x08, 0x14, 0x20, 0x2C}}, {0x40, {0x08, 0x0C, 0, 0}},
    {0x50, {0x08, 0x10, 0, 0}},       {0x68, {0x08, 0, 0, 0}},
};

}  // namespace

// The end belongs to the display buffer current at the call, so it has to be computed again when
// that buffer changes. draw_dim_overlay tests its space against it, and main_loop_end its overrun.
void CoreKit::calc_poly_buffer_end() {
  GuestWords g(bridge.memory);
  g.set_u32(kPrimitiveEnd, g.u32(g.u32(globals::kDisplayBuffer) + kPrimitiveBase) + g.u32(kPrimitiveAreaSize));
}

void CoreKit::add_quad(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, std::uint32_t x2,
                       std::uint32_t y2, std::uint32_t x3, std::uint32_t y3, std::uint32_t colour) {
  GuestWords g(bridge.memory);
  const std::uint32_t p = g.u32(kPrimitiveNext);
  // Corners come top-left, top-right, bottom-right, bottom-left; the packet
  // holds them top-left, top-right, bottom-left, bottom-right, with the right
  // and bottom edges widened by one pixel.
  g.set_u16(p + 0xE, low16(y1));
  g.set_u16(p + 0x10, low16(x3));
  g.set_u16(p + 8, low16(x0));
  // This word also covers the code byte at +7, so the code has to be written after it.
  g.set_u32(p + 4, colour);
  g.set_u16(p + 0xA, low16(y0));
  g.set_u16(p + 0xC, low16(x1 + 1));
  g.set_u16(p + 0x14, low16(x2 + 1));
  g.set_u16(p + 0x16, low16(y2 + 1));
  g.set_u16(p + 0x12, low16(y3 + 1));
  g.set_u8(p + kCode, kOpaqueQuad);
  // The widening is done in console units, before scaling: on a 640-wide screen, edges 254 and 258
  // become 254 and 259, then 317 and 323.
  scale_vertices(g, p);
  const std::uint32_t buffer = g.u32(globals::kDisplayBuffer);
  const std::uint32_t start = g.u32(buffer + kOtStart);
  // With the start at the table's first entry the quad gets depth -1; otherwise it takes the
  // signed 16-bit value at +8 of the current bit view.
  if (start == g.u32(buffer + kOtAllocation)) {
    g.set_u32(p + kQuadDepth, kMinusOne);
  } else {
    const float depth = static_cast<float>(g.i16(g.u32(globals::kBitViewPointer) + 8));
    g.set_u32(p + kQuadDepth, float_bits(depth));
  }
  link(g, start, p);
  g.set_u32(kPrimitiveNext, p + kQuadSize);
}

void CoreKit::add_rect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
  add_quad(x, y, x + width, y, x + width, y + height, x, y + height, kRectColour);
}

void CoreKit::draw_dim_overlay() {
  GuestWords g(bridge.memory);
  if (g.u32(kSoftwareRenderer) != 0) return;
  const std::int32_t level = g.i32(kDimLevel);
  // From 0 the fixed step gives 4, 8 and so on up to 40, where the test stops it. With fine steps
  // the increment is twice the tick step, rounded to nearest. The level advances even if the
  // packets below do not fit; display() resets it when no overlay is due.
  if (level <= static_cast<std::int32_t>(kDimTop)) {
    const framepacing::PacingRecord& pacing = framepacing::pacing();
    const std::int32_t step = pacing.fine_steps ? mathkit::x87::truncate(2.0L * pacing.tick_step + 0.5L) : 4;
    g.set_u32(kDimLevel, static_cast<std::uint32_t>(level + step));
  }
  const std::uint32_t p = g.u32(kPrimitiveNext);
  // The quad and its draw mode need 28 + 16 = 44 bytes and are reserved together, so neither is
  // ever linked without the other.
  if (p + kQuadSize + kDrawModeSize > g.u32(kPrimitiveEnd)) return;
  g.set_u32(kPrimitiveNext, p + kQuadSize + kDrawModeSize);

  const std::uint8_t grey = static_cast<std::uint8_t>(g.u32(kDimLevel));
  const std::uint16_t w0 = g.u16(kConsoleWidth);
  const std::uint16_t h0 = g.u16(kConsoleHeight);
  g.set_u8(p + 4, grey);
  g.set_u8(p + 5, grey);
  g.set_u8(p + 6, grey);
  g.set_u8(p + kCode, kSemiTransparentQuad);
  // Already in packet order, with the bottom-left corner before the bottom-right one, and without
  // the one-pixel widening of add_quad.
  const std::uint16_t corners[4][2] = {{0, 0}, {w0, 0}, {0, h0}, {w0, h0}};
  for (std::uint32_t v = 0; v < 4; ++v) {
    g.set_u16(p + 8 + 4 * v, corners[v][0]);
    g.set_u16(p + 10 + 4 * v, corners[v][1]);
  }
  scale_vertices(g, p);
  g.set_u32(p + kQuadDepth, kMinusOne);
  // Table entries are 8 bytes, so this is the second one, wherever the start word used by add_quad
  // points.
  const std::uint32_t entry = g.u32(g.u32(globals::kDisplayBuffer) + kOtAllocation) + 8;
  link(g, entry, p);

  const std::uint32_t mode = p + kQuadSize;
  g.set_u32(mode + 4, kSubtractiveDrawMode);
  g.set_u32(mode + 8, kMinusOne);
  g.set_u32(mode + 12, 0);
  // Linked after the quad, the mode packet lands ahead of it in the chain, so subtractive blending
  // is set before the quad is reached.
  link(g, entry, mode);
}

void CoreKit::flip_primitives() {
  GuestWords g(bridge.memory);
  const std::uint32_t entries = bridge.engine_value(kOtSize);
  const std::uint32_t w = g.u32(kScreenWidth);
  BoundedLoop walk("FlipPrimitives", "the ordering-table chain", kObjectListLimit + entries);
  // The walk starts at the table's last entry and follows the link in each first word until it is
  // 0. The step limit stops a chain that loops back on itself.
  for (std::uint32_t p = g.u32(g.u32(globals::kDisplayBuffer) + kOtAllocation) + 8 * entries - 8; p != 0;
       p = g.u32(p)) {
    walk.step();
    if (g.u32(p + 4) == 0) continue;  // an entry, not a packet
    const std::uint8_t code = g.u8(p + kCode);
    if (code == kFloatPolygon) {
      const std::int32_t count = g.i32(p + 0x14);
      // A nonzero word at +0x10 selects the longer vertex form; in both forms x is the vertex's
      // first float.
      const std::uint32_t size = g.u32(p + 0x10) != 0 ? 28 : 20;
      for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t x = p + 0x18 + static_cast<std::uint32_t>(i) * size;
        const mathkit::x87::Extended mirrored =
            static_cast<mathkit::x87::Extended>(static_cast<std::int32_t>(w)) - std::bit_cast<float>(g.u32(x));
        // The difference is rounded to the kit's current x87 precision before it is narrowed to a
        // float, so the result follows that setting.
        g.set_u32(x, float_bits(static_cast<float>(mathkit::x87::round_mode(mirrored, math.precision))));
      }
      continue;
    }
    // The whole code byte must match: add_quad's 0x28 is mirrored, while the overlay's 0x2A and
    // its draw mode packet keep their contents, as does any code absent from the table.
    for (const MirroredCode& handled : kMirrored) {
      if (handled.code != code) continue;
      for (std::uint8_t offset : handled.x) {
        if (offset == 0) break;
        // On a 640-wide screen x = 100 becomes 540, and 650 becomes -10 as a 16-bit value.
        // Vertices keep their slots, so left corners end up on the right.
        g.set_u16(p + offset, low16(w - g.u16(p + offset)));
      }
      break;
    }
  }
}

}  // namespace plankrun::runtime::core
