#pragma once
// AtmosphereState: what the draw kit keeps for its atmosphere, sky, backdrop,
// precipitation and ambience passes from one scene to the next. The
// atmosphere-active flag is not here: it sits with the per-draw state of the
// kit, beside the layer code it governs.

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/atmosphere/lighting_records.h"
#include "runtime/atmosphere/sky_view.h"
#include "runtime/weather/cover.h"
#include "runtime/weather/precipitation_input.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::runtime::drawkit {

// The view the passes assume until a camera is read: identity rotation,
// projection distance 384, centre (320, 240), a 640 x 480 screen.
inline constexpr std::array<float, 9> kDefaultRotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr float kDefaultProjectionDistance = 384;
inline constexpr float kDefaultCentreX = 320;
inline constexpr float kDefaultCentreY = 240;
inline constexpr float kDefaultScreenWidth = 640;
inline constexpr float kDefaultScreenHeight = 480;

// A level number that no level has: nothing collected, stepped or sent yet.
inline constexpr std::int32_t kNoLevel = -1;

struct AtmosphereState {
  std::uint8_t sky_pending = 0;
  atmosphere::SkyView sky_view{kDefaultRotation,   kDefaultProjectionDistance, kDefaultCentreX,
                               kDefaultCentreY,    kDefaultScreenWidth,        kDefaultScreenHeight};
  double sky_time = 0;         // seconds of unpaused play
  float shadow_factor = 1.0F;  // below 1.0 dims the haze draws
  std::uint8_t haze = 0;       // the current draw is a haze draw
  std::vector<PnHalVertex> sky_mesh;  // the sky and the backdrop are built here in turn
  std::uint8_t backdrop_pending = 0;
  PnHalAtmosphere record{};           // the last record evaluated, for the backdrop
  std::uint8_t clouds_on = 0;
  // Overhead sun (y points down) until the first evaluation.
  atmosphere::Clouds clouds{.sun = {0, -1, 0}};
  std::vector<PnHalVertex> cloud_mesh;
  std::uint8_t precipitation_pending = 0;
  // Reading of the constructor's 0.5 and 1.0 after the sun: the atmosphere
  // state's default intensity and full daylight; kind 0 draws nothing.
  weather::Precipitation precipitation{.kind = 0, .intensity = 0.5F, .wind = 0, .daylight = 1.0F, .time = 0};
  weather::Camera camera{.position = {},
                         .rotation = kDefaultRotation,
                         .projection_distance = kDefaultProjectionDistance,
                         .centre_x = kDefaultCentreX,
                         .centre_y = kDefaultCentreY,
                         .depth_scale = 16,  // the retail viewport record's word at +8 until read
                         .width = kDefaultScreenWidth,
                         .height = kDefaultScreenHeight,
                         .x_offset = 0};
  weather::Cover cover;
  std::uint32_t cover_head = 0;             // environment list head the cover was collected from
  std::int32_t cover_level = kNoLevel;      // level the cover was collected for
  std::vector<PnHalVertex> precipitation_mesh;
  atmosphere::Surface surface;
  // The last two levels start as one 64-bit -1: both say "no level yet".
  std::int32_t surface_level = kNoLevel;     // level of the last surface step
  std::int32_t sent_cover_level = kNoLevel;  // level whose cover map was last sent
  std::vector<std::int16_t> top_layer;       // the cover's top heights for the cover map record
};

}  // namespace plankrun::runtime::drawkit
