// The console primitives: polygons and lines by their layout, and the
// untextured tiles, staged from the packet with the gamma-corrected colours
// and drawn with the blend and depth modes the walk worked out.

#include <algorithm>

#include "runtime/drawkit/draw_kit.h"
#include "runtime/drawkit/draw_output.h"
#include "runtime/drawkit/draw_stream.h"
#include "runtime/drawkit/draw_words.h"
#include "runtime/drawkit/guest_words.h"
#include "runtime/drawkit/packet_layouts.h"
#include "runtime/drawkit/packet_state.h"

namespace plankrun::runtime::drawkit {

namespace {

using namespace words;

// Draws the console's polygons, lines and tiles from their packets. Both handlers fill the shared
// staging array, copy it to the guest's vertex buffer with stage(), and check its extent before
// anything is emitted. Flat packets are then moved into the picture by fit_flat(), so the guest
// copy and the extent check see the positions as the packet gave them.
constexpr std::uint32_t kNoFog = 0xFF000000;  // specular alpha 255
constexpr std::int32_t kExtentWidth = 1024;
constexpr std::int32_t kExtentHeight = 512;
constexpr std::int32_t kDesignWidth = 640;

}  // namespace

// Reads staging[0] before the loop, so at least one vertex must be staged.
bool DrawKit::oversized(std::uint32_t count) const {
  float low_x = staging[0].x, high_x = staging[0].x, low_y = staging[0].y, high_y = staging[0].y;
  for (std::uint32_t i = 1; i < count; ++i) {
    low_x = std::min(low_x, staging[i].x);
    high_x = std::max(high_x, staging[i].x);
    low_y = std::min(low_y, staging[i].y);
    high_y = std::max(high_y, staging[i].y);
  }
  const std::int32_t screen = presentation().screen_width;
  // The width limit grows with the screen, 1280 giving 1280 * 1024 / 640 = 2048, while the height
  // limit stays 512. An extent equal to the limit still passes.
  const std::int32_t width_limit = screen <= kDesignWidth ? kExtentWidth : screen * kExtentWidth / kDesignWidth;
  return high_x - low_x > static_cast<float>(width_limit) || high_y - low_y > static_cast<float>(kExtentHeight);
}

void DrawKit::psx_polygon(int kind, std::uint32_t packet, std::uint32_t raw, std::uint32_t alpha, std::uint32_t blend,
                          std::uint32_t depth) {
  auto& memory = bridge.memory;
  const Layout& layout = kLayouts[static_cast<std::size_t>(kind)];
  const bool textured = layout.texture != 0;
  if (layout.polygon != 0) set_word(memory, kPolygonCounter, word(memory, kPolygonCounter) + 1);

  std::uint32_t descriptor = 0;
  float u_scale = 0, v_scale = 0;
  if (textured) {
    const std::uint32_t record = word(memory, packet + layout.texture);
    descriptor = record == 0 ? 0 : word(memory, record + 20);
    set_word(memory, kLastDescriptor, descriptor);
    // The polygon counter and the last descriptor are already updated when a packet without a
    // usable texture is dropped here.
    if (record == 0 || descriptor == 0 || word(memory, descriptor) == 0) {
      ++counters()[kMissingTexture];
      return;
    }
    if ((byte(memory, descriptor + 16) & 0x10) == 0) {  // the texture does not write depth
      depth = 1;
      depth_mode(1);
    }
    const float unit = get<float>(memory, kUnitScale);
    // Texel bytes run from 0 to size - 1, so a 256-wide texture divides by 255 and byte 255 lands
    // on the full unit. Size 1 is left alone to avoid dividing by zero.
    const auto span = [](std::int32_t size) { return static_cast<float>(size <= 1 ? size : size - 1); };
    u_scale = unit / span(get<std::int16_t>(memory, descriptor + 20));
    v_scale = unit / span(get<std::int16_t>(memory, descriptor + 22));
  }

  float z = get<float>(memory, packet + layout.depth);
  // This comes after the texture's depth choice and overrides it; z becomes 1 because the negative
  // value is only a marker.
  if (z < 0) {  // a HUD packet: flat, no depth
    depth = 0;
    depth_mode(0);
    z = 1.0F;
  }

  const std::uint32_t count = layout.vertices;
  for (std::uint32_t i = 0; i < count; ++i) {
    PnHalVertex& v = staging[i];
    v.x = get<std::int16_t>(memory, packet + layout.xy[i]);
    v.y = get<std::int16_t>(memory, packet + layout.xy[i] + 2);
    v.z = z;
    v.rhw = 1.0F;
    // A raw textured packet ignores its own colour and uses levelled white with the mode's alpha.
    v.color = textured && raw != 0 ? level(0xFFFFFF) | alpha : packet_colour(packet, layout.colour[i], alpha);
    v.specular = kNoFog;
    v.u = textured ? static_cast<float>(byte(memory, packet + layout.uv[i])) * u_scale : 0.0F;
    v.v = textured ? static_cast<float>(byte(memory, packet + layout.uv[i] + 1)) * v_scale : 0.0F;
  }
  stage(textured, count, kind == kLineStripKind || kind == kClosedLineStripKind);
  // Line layouts have check_extent 0 and are drawn at any length.
  if (layout.check_extent != 0 && oversized(count)) {
    ++counters()[kOversized];
    return;
  }
  handler_tail(descriptor);

  PnHalDrawState state = console_state(blend, depth, textured);
  // Follows the descriptor's pointer at +4 to the word at +20, the same handle bind_texture()
  // makes current, and takes that handle's first word.
  if (textured) state.texture = word(memory, word(memory, word(memory, descriptor + 4) + 20));
  if (depth == 0) fit_flat(count);
  if (textured && psx_texture(descriptor)) {
    // Replaces the staged colours with the packet's bytes, not passed through level(): bytes 0x10,
    // 0x20, 0x30 become 0x102030 under the alpha. Raw packets get 0x808080 instead.
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t at = packet + layout.colour[i];
      staging[i].color = raw != 0 ? alpha | 0x808080
                                  : alpha | byte(memory, at) << 16 | byte(memory, at + 1) << 8 | byte(memory, at + 2);
    }
    psx_colour = 1;
  }
  emit(state, layout.prim, count);
  // Cleared at once, since a later draw with an ordinary texture does not set it.
  psx_colour = 0;
}

void DrawKit::psx_tile(std::uint32_t packet, std::int32_t size, std::uint32_t alpha, std::uint32_t blend,
                       std::uint32_t depth) {
  auto& memory = bridge.memory;
  float z = get<float>(memory, packet + 16);
  if (z < 0) {
    depth = 0;
    z = 1.0F;
  }
  set_word(memory, kPolygonCounter, word(memory, kPolygonCounter) + 1);
  const float x = get<std::int16_t>(memory, packet + 8);
  const float y = get<std::int16_t>(memory, packet + 10);
  // A size of 0 means the packet holds its own width and height at +12 and +14; other sizes make a
  // square.
  const float w = size != 0 ? static_cast<float>(size) : get<std::int16_t>(memory, packet + 12);
  const float h = size != 0 ? static_cast<float>(size) : get<std::int16_t>(memory, packet + 14);
  const std::uint32_t colour = packet_colour(packet, 4, alpha);
  // The corners go round the outline, as a fan needs: a size 8 tile at (10, 20) gives (10, 20),
  // (18, 20), (18, 28), (10, 28).
  const float corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  for (std::uint32_t i = 0; i < 4; ++i) staging[i] = {corners[i][0], corners[i][1], z, 1.0F, colour, kNoFog, 0, 0};
  stage(false, 4, false);
  if (oversized(4)) {
    ++counters()[kOversized];
    return;
  }
  handler_tail(0);
  if (depth == 0) fit_flat(4);
  emit(console_state(blend, depth, false), PN_PRIM_FAN, 4);
}

}  // namespace plankrun::runtime::drawkit
