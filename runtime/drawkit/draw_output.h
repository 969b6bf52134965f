#pragma once
// What the host hands the draw kit: the output record (the video table, the
// draw-stream switch, the per-present callback and the host's texture and
// atmosphere hooks) and the presentation (how the picture sits on the
// screen). Both are replaced whole by their setters between retail calls; a
// null function field is skipped by every caller.

#include <cstdint>

#include "shared/hal/pn_hal.h"

namespace plankrun::runtime::weather_sound {
struct Mix;  // the weather sound mix handed to the ambience player
}  // namespace plankrun::runtime::weather_sound

namespace plankrun::runtime::drawkit {

// The host's table of the draw kit, eight machine words in this order.
struct Output {
  const PnHalVideo* video = nullptr;  // null: nothing is drawn
  bool record = false;                // draw-stream recording on
  PnHalPresentCallback on_present = nullptr;
  void* context = nullptr;  // passed back to on_present
  std::uint32_t (*overlay_texture)() = nullptr;  // video texture id of the current movie frame
  PnHalAtmosphereSink atmosphere_sink = nullptr;
  PnHalCoverSink cover_sink = nullptr;
  std::uint32_t (*texture_for)(std::uint32_t surface) = nullptr;  // video texture id of a drawing surface
};
static_assert(sizeof(Output) == 8 * sizeof(void*), "the output record is eight machine words");

// How the picture sits on the screen. A picture width of 0 switches every
// narrowing and HUD placement off.
struct Presentation {
  std::int32_t screen_width = 0;
  std::int32_t picture_width = 0;
  std::uint8_t psx_colour = 0;  // textured packets take the console colour path
};

using Ambience = void (*)(const weather_sound::Mix* mix);

void set_output(const Output& output);
const Output& output();

// Stores the presentation and hands its widths to the view polygons.
void set_presentation(const Presentation& presentation);
const Presentation& presentation();

void set_ambience(Ambience ambience);
Ambience ambience();

}  // namespace plankrun::runtime::drawkit
