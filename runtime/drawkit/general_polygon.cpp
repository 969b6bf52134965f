// The general polygon packet (codes 0xB0-0xB3): up to 64 pre-transformed
// vertices with per-vertex fog, a semi-transparency mode of its own, the
// movie texture, and the colours the atmosphere layers draw with.

#include <algorithm>
#include <cstdio>

#include "runtime/drawkit/draw_kit.h"
#include "runtime/drawkit/draw_output.h"
#include "runtime/drawkit/draw_stream.h"
#include "runtime/drawkit/draw_words.h"
#include "runtime/drawkit/guest_words.h"
#include "runtime/drawkit/packet_state.h"
#include "runtime/drawkit/render_presentation.h"

namespace plankrun::runtime::drawkit {

namespace {

using namespace words;

// Draws one packet of guest memory as a triangle fan. The flags word first settles blend and
// depth, then each vertex is read into the shared staging array, fogged and levelled, and its
// final colour is written back into the packet. Texture choice and placement follow, both of which
// need the vertices already staged. Members such as x_shift and psx_colour carry extra settings
// into emit() and are cleared after it, so that they do not reach the next draw.
constexpr std::uint32_t kGeneralCode = 0xB0;
constexpr std::uint32_t kFlagShadowOrLayer = 0x4;
constexpr std::uint32_t kFlagWrap = 0x20;
constexpr std::uint32_t kFlagSemi = 0x40;
constexpr std::uint32_t kVariantBits = 0x30000000;
constexpr std::uint32_t kVariantSkipped = 0x10000000;
constexpr std::uint32_t kFlagNoFog = 0x80000000;
constexpr std::uint32_t kReportedMissing = 20;

struct GeneralMode {
  std::uint32_t blend;  // retail blend word
  std::uint32_t alpha;
  BlendFactors factors;
};
// Mode 2 multiplies the destination by one minus the source colour, so its vertex alpha of 0 plays
// no part in the blend.
constexpr GeneralMode general_mode(std::uint32_t mode) {
  switch (mode) {
    case 0: return {1, 0x80000000, {PN_BLEND_SRC_ALPHA, PN_BLEND_INV_SRC_ALPHA}};
    case 1: return {2, 0xFF000000, {PN_BLEND_SRC_ALPHA, PN_BLEND_ONE}};
    case 2: return {4, 0, {PN_BLEND_ZERO, PN_BLEND_INV_SRC_COLOR}};
    default: return {2, 0x40000000, {PN_BLEND_SRC_ALPHA, PN_BLEND_ONE}};
  }
}

}  // namespace

void DrawKit::general_polygon(std::uint32_t packet) {
  auto& memory = bridge.memory;
  const std::uint32_t flags = word(memory, packet + 8);
  const std::uint32_t record = word(memory, packet + 16);
  const std::uint32_t count = word(memory, packet + 20);

  // Any variant bit is reported, but only 0x10000000 drops the packet; 0x20000000 and 0x30000000
  // are reported and still drawn.
  if (const std::uint32_t variant = flags & kVariantBits; variant != 0) {
    unsupported(kGeneralCode, kUnsupportedVariant);
    if (variant == kVariantSkipped) return;
  }

  const bool semi = (flags & kFlagSemi) != 0;
  // True when the semi bit is set and the mode in bits 7-8 is 2: flags 0x140 give (0x140 >> 7) & 3
  // = 2, which general_mode() turns into blend word 4.
  const bool subtractive = (flags & 0x1C0) == 0x140;
  GeneralMode mode{1, 0xFF000000, {PN_BLEND_SRC_ALPHA, PN_BLEND_INV_SRC_ALPHA}};
  std::uint32_t depth = 2;
  if (semi) {
    mode = general_mode((flags >> 7) & 3);
    depth = 1;
  }
  // Both guest words are set before the count check, so a packet rejected below still changes the
  // modes.
  colour_blend_mode(mode.blend);
  depth_mode(depth);

  if (count < 1 || count > kStagingVertices) {
    unsupported(kGeneralCode, kUnrecognised);
    return;
  }

  const bool textured = record != 0;
  // Each vertex is x, y, z, rhw and a colour word, with u and v added when textured; vertex 2 of a
  // textured packet starts at 24 + 2 * 28 = 80.
  const std::uint32_t stride = textured ? 28 : 20;
  const std::uint32_t alpha = mode.alpha;
  bool flat = true;
  bool all_clear = true;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t at = packet + 24 + i * stride;
    PnHalVertex& v = staging[i];
    v.x = get<float>(memory, at);
    v.y = get<float>(memory, at + 4);
    v.z = get<float>(memory, at + 8);
    v.rhw = get<float>(memory, at + 12);
    // One vertex with an rhw other than exactly 1 makes the whole polygon a perspective draw.
    if (v.rhw != 1.0F) flat = false;
    const std::uint32_t colour = word(memory, at + 16) & 0xFFFFFF;
    const std::uint32_t lit = alpha | colour;
    const std::int32_t fog = (flags & kFlagNoFog) != 0 ? -1 : fog_level(v.rhw);
    const std::uint32_t fogged_colour = fog >= 0 ? fogged(lit, alpha, fog) : lit;
    // Kept aside so that the fogged alpha can be ORed back in after level().
    const std::uint32_t fog_alpha = fogged_colour & 0xFF000000;
    fogged_colours[i] = fogged_colour;
    if (atmosphere_active != 0) {
      raw_colours[i] = colour | fog_alpha;
      lit_colours[i] = subtractive ? raw_colours[i] : level(lit) | fog_alpha;
      fog_levels[i] = static_cast<std::uint8_t>(fog >= 0 ? std::min(fog, 255) : 0);
    }
    v.color = subtractive ? fogged_colour : level(fogged_colour) | fog_alpha;
    if ((v.color & 0xFF000000) != 0) all_clear = false;
    // Overwrites the packet's own colour, so the colour as read survives only in raw_colours, and
    // only while the atmosphere is active.
    set_word(memory, at + 16, v.color);
    v.specular = 0xFF000000;
    v.u = textured ? get<float>(memory, at + 20) : 0.0F;
    v.v = textured ? get<float>(memory, at + 24) : 0.0F;
  }

  PnHalDrawState state{};
  std::uint32_t base = PN_DRAW_BLEND;
  std::uint32_t handle = 0;
  if (!textured) {
    handler_tail(0);
    set_word(memory, kTextured, 0);
  } else {
    // Subtractive polygons are exempt because they darken by colour and their alpha starts from 0.
    if (all_clear && !subtractive) {  // nothing of it would show
      ++counters()[kFaded];
      return;
    }
    handle = word(memory, record + 20);
    base = PN_DRAW_BLEND | PN_DRAW_MODULATE | PN_DRAW_LINEAR | ((flags & kFlagWrap) >> 1);
    if (handle != 0) {
      general_texture_tail(flags, handle);
      state.texture = word(memory, handle);
      // An opaque polygon whose texture lacks the 0x10 bit tests depth without writing it; only
      // this draw changes, as the guest depth word was set earlier.
      if (!semi && (byte(memory, handle + 16) & 0x10) == 0) depth = 1;
    } else {
      const Output& out = output();
      const std::uint32_t movie =
          record == kMovieTextureRecord && out.overlay_texture != nullptr ? out.overlay_texture() : 0;
      if (movie == 0) {
        ++counters()[kMissingTexture];
        // Only the first 20 misses are printed, while the counter goes on counting.
        if (missing_reported < kReportedMissing) {
          ++missing_reported;
          std::fprintf(stderr,
                       "draw: general polygon %08x flags %08x: texture record %08x has no descriptor (skipped)\n",
                       packet, flags, record);
        }
        return;
      }
      state.texture = movie;
      skip_translation = 1;
    }
  }

  if (flat) {
    fit_flat(count);
  } else {
    x_shift = view_polygon_shift(packet);
    if (atmosphere_active != 0) {
      // The no-fog flag is tested first and wins over 0x4. An untextured 0x4 polygon sets the haze
      // and leaves layer_code as it was.
      if ((flags & kFlagNoFog) != 0) {
        layer_code = 1;
      } else if ((flags & kFlagShadowOrLayer) != 0) {
        if (textured) {
          layer_code = 2;
        } else {
          atmosphere.haze = 1;
        }
      } else {
        layer_code = 0;
      }
    }
  }

  if (textured && psx_texture(handle)) {
    // These textures take the fogged colours from before level(), and psx_colour marks that for
    // emit().
    for (std::uint32_t i = 0; i < count; ++i) staging[i].color = fogged_colours[i];
    psx_colour = 1;
  }

  state.flags = base | PN_DRAW_DEPTH_TEST | PN_DRAW_PERSPECTIVE | PN_DRAW_DEPTH_GEQUAL |
                (depth == 2 ? std::uint32_t{PN_DRAW_DEPTH_WRITE} : 0u);
  state.src_blend = mode.factors.source;
  state.dst_blend = mode.factors.destination;
  emit(state, PN_PRIM_FAN, count);
  psx_colour = 0;
  x_shift = 0;
}

}  // namespace plankrun::runtime::drawkit
