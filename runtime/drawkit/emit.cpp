// The hand-over of one staged draw: recorded as staged, counted, then drawn
// on the video table with its texture translated and, where it must, its
// vertices shifted or coloured for the atmosphere layers (on a copy, so the
// staging stays as recorded).

#include <cstring>

#include "runtime/drawkit/draw_kit.h"
#include "runtime/drawkit/draw_output.h"
#include "runtime/drawkit/draw_stream.h"

namespace plankrun::runtime::drawkit {

namespace {

// The draw record's head: the state as built, the primitive and the count.
struct DrawHead {
  PnHalDrawState state;
  std::uint32_t prim;
  std::uint32_t count;
};
static_assert(sizeof(DrawHead) == 24, "a draw record's head is 24 bytes");

std::uint32_t scaled_byte(std::uint32_t colour, int shift, float factor) {
  const float channel = static_cast<float>((colour >> shift) & 0xFF);
  return static_cast<std::uint32_t>(channel * factor + 0.5F) << shift;
}

}  // namespace

void DrawKit::emit(PnHalDrawState state, std::uint32_t prim, std::uint32_t count) {
  const DrawHead head{state, prim, count};
  record(kRecordDraw, &head, sizeof head, staging.data(), std::size_t{count} * sizeof(PnHalVertex));

  const bool flat = flat_draw != 0;
  if (!flat) drawn_3d = 1;
  const bool skip = skip_translation != 0;
  const std::int32_t layer = layer_code;
  const bool haze = atmosphere.haze != 0;
  flat_draw = 0;
  skip_translation = 0;
  layer_code = kNoLayer;
  atmosphere.haze = 0;

  ++counters()[kDraws];
  const PnHalVideo* video = output().video;
  if (video == nullptr || host_options().hud_muted) return;
  // The sky goes under the first world draw, the rain and snow over the
  // world, under the first flat draw.
  if ((layer == 0 || layer == 2) && atmosphere.sky_pending != 0) sky_pass();
  if (flat && atmosphere.precipitation_pending != 0) precipitation_pass();
  if (layer == 1 && atmosphere.clouds_on != 0) return;  // the clouds stand in for the retail sky

  if (!skip) state.texture = hal_texture(state.texture);
  if (psx_colour != 0 && (state.flags & PN_DRAW_MODULATE) != 0) state.flags |= PN_DRAW_MODULATE2X;

  const bool shift = x_shift != 0 && staging[0].z != 1.0F;
  const bool dim = layer < 0 && haze && atmosphere.shadow_factor < 1.0F;
  const PnHalVertex* vertices = staging.data();
  std::array<PnHalVertex, kStagingVertices> changed;
  if (shift || layer >= 0 || dim) {
    std::memcpy(changed.data(), staging.data(), std::size_t{count} * sizeof(PnHalVertex));
    for (std::uint32_t i = 0; i < count; ++i) {
      PnHalVertex& v = changed[i];
      if (shift) v.x += x_shift;
      if (layer >= 0) {
        v.color = psx_colour != 0 ? raw_colours[i] : lit_colours[i];
        v.specular = static_cast<std::uint32_t>(255 - fog_levels[i]) << 24;
      } else if (dim) {
        const float factor = atmosphere.shadow_factor;
        v.color = scaled_byte(v.color, 24, factor) | scaled_byte(v.color, 16, factor) |
                  scaled_byte(v.color, 8, factor) | scaled_byte(v.color, 0, factor);
      }
    }
    if (layer >= 0) state.flags |= PN_DRAW_ATMOSPHERE | (static_cast<std::uint32_t>(layer) << PN_DRAW_LAYER_SHIFT);
    vertices = changed.data();
  }
  video->draw(&state, prim, vertices, count);
}

}  // namespace plankrun::runtime::drawkit
