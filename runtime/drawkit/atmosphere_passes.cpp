// The time of day and the weather on the screen and the speakers: once a
// scene start the atmosphere is evaluated for the level and the camera and
// handed to the video library with the level's cover map; the wet and snowy
// ground is stepped; the sky with its clouds, the horizon backdrop and the
// rain or snow are prepared as meshes the kit draws itself (straight to the
// video table: no packets, not recorded, not counted); and the weather sound
// mix goes to the host's ambience player.

#include <array>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/atmosphere/atmosphere_state.h"
#include "runtime/atmosphere/level_records.h"
#include "runtime/atmosphere/lighting.h"
#include "runtime/atmosphere/sky_dome.h"
#include "runtime/atmosphere/cloud_mesh.h"
#include "runtime/atmosphere/backdrop_mesh.h"
#include "runtime/atmosphere/weather_look.h"
#include "runtime/core/game_globals.h"
#include "runtime/drawkit/draw_kit.h"
#include "runtime/drawkit/draw_output.h"
#include "runtime/drawkit/draw_words.h"
#include "runtime/drawkit/guest_words.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/weather/precipitation.h"
#include "runtime/weather_sound/ambience_mix.h"

namespace plankrun::runtime::drawkit {

namespace {

using namespace words;
namespace globals = core::globals;

// The viewport record's u16 words.
constexpr std::uint32_t kViewportDepthScale = 8;
constexpr std::uint32_t kViewportCentreX = 16;
constexpr std::uint32_t kViewportCentreY = 18;
// The camera record: i32 position at +4, +8, +12; nine i16 Q12 rotation entries from +0x74.
constexpr std::uint32_t kCameraPosition = 4;
// In Q12 the value 4096 stands for 1.0.
constexpr std::uint32_t kCameraRotation = 0x74;

// Indices from 13 upwards get no atmosphere, only the silent mix.
constexpr std::int32_t kLevelCount = 13;
// The running time is a double but goes out as a float. Wrapped below 3600 it keeps steps of about
// a quarter of a millisecond, where an ever-growing value would become coarse.
constexpr float kSkyTimeWrap = 3600.0F;
constexpr float kCoverMargin = 64.0F;
constexpr float kOpennessProbe = 260.0F;
constexpr float kCoverImageGap = 150.0F;

// The state is value-initialised, so fields not set here are zero; extra adds flags such as the
// depth test to the blend flag.
PnHalDrawState blended(std::uint8_t source, std::uint8_t destination, std::uint32_t extra = 0) {
  PnHalDrawState state{};
  state.flags = PN_DRAW_BLEND | extra;
  state.src_blend = source;
  state.dst_blend = destination;
  return state;
}

// A mesh of the passes: a triangle list of its vertices, when there are any.
void draw_mesh(const PnHalVideo& video, const PnHalDrawState& state, const std::vector<PnHalVertex>& mesh) {
  if (mesh.empty()) return;
  video.draw(&state, PN_PRIM_TRIANGLES, mesh.data(), static_cast<std::uint32_t>(mesh.size()));
}

// The seconds of game time one frame spans, nothing while paused.
float frame_seconds(bool paused) {
  // The step counts sixtieths of a second: a step of 1 gives about 0.0167 s and a step of 2 gives
  // 0.0333 s. Zero while paused freezes everything that accumulates it.
  return paused ? 0.0F : static_cast<float>(framepacing::pacing().tick_step / 60.0);
}

// This is wall-clock time, so it keeps running while the game is paused and can jump when the
// system clock is set.
double unix_seconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Only the audible flag is filled in, so the player still learns whether sound is wanted when
// there is no level to mix for.
weather_sound::Mix silent_mix(const atmosphere::State& state) {
  weather_sound::Mix mix;
  mix.audible = weather_sound::audible(state) ? 1 : 0;
  return mix;
}

// The camera the passes see: the view input and the camera position.
struct View {
  atmosphere::SkyView input{kDefaultRotation,    kDefaultProjectionDistance, kDefaultCentreX,
                            kDefaultCentreY,     kDefaultScreenWidth,        kDefaultScreenHeight};
  std::array<float, 3> position{};
};

// Both addresses must be non-zero; the caller checks them. Rotation entries are scaled from Q12,
// so 2048 becomes 0.5, while the position keeps its integer world units.
View read_view(const RetailMemory& memory, std::uint32_t camera, std::uint32_t viewport) {
  View view;
  for (std::uint32_t i = 0; i < 9; ++i) {
    view.input.rotation[i] = static_cast<float>(get<std::int16_t>(memory, camera + kCameraRotation + 2 * i)) / 4096.0F;
  }
  view.input.focal = get<std::uint16_t>(memory, viewport + kViewportNumerator);
  view.input.centre_x = get<std::uint16_t>(memory, viewport + kViewportCentreX);
  view.input.centre_y = get<std::uint16_t>(memory, viewport + kViewportCentreY);
  view.input.width = static_cast<float>(get<std::int32_t>(memory, kScreenWidth));
  view.input.height = static_cast<float>(get<std::int32_t>(memory, kScreenHeight));
  for (std::uint32_t i = 0; i < 3; ++i) {
    view.position[i] = static_cast<float>(get<std::int32_t>(memory, camera + kCameraPosition + 4 * i));
  }
  return view;
}

// A diagnostic that does nothing unless the environment variable is set. Its value is a path
// prefix: with "cover" and level 3 the image goes to cover_L3.ppm.
void report_cover(const weather::Cover& cover, std::int32_t level) {
  const char* dump = std::getenv("PN_COVER_DUMP");
  if (dump == nullptr || dump[0] == '\0') return;
  const std::string path = std::string(dump) + "_L" + std::to_string(level) + ".ppm";
  const bool written = cover.write_image(path.c_str(), kCoverImageGap);
  std::fprintf(stderr, "weather: cover map of level %u: %zu faces, %zu of %zu cells, %zu with something under (%s)\n",
               static_cast<unsigned>(level), static_cast<std::size_t>(cover.triangles),
               static_cast<std::size_t>(cover.filled_cells()),
               static_cast<std::size_t>(cover.cells_x) * static_cast<std::size_t>(cover.cells_z),
               static_cast<std::size_t>(cover.stacked_cells()), written ? "written" : "not written");
}

}  // namespace

// Runs before the sky, backdrop and precipitation passes and leaves them pending flags plus copies
// of what they need, so they do not read the camera again. Clearing the flags first means that an
// early return leaves no pass armed with data from an earlier scene. The clear colour is both
// input and output.
void DrawKit::atmosphere_scene(std::uint32_t fog_colour, std::uint32_t& clear_colour) {
  RetailMemory& memory = bridge.memory;
  AtmosphereState& at = atmosphere;
  atmosphere_active = 0;
  at.sky_pending = at.backdrop_pending = at.precipitation_pending = at.clouds_on = 0;
  at.shadow_factor = 1.0F;

  const atmosphere::State& state = atmosphere::state();
  if (!state.enabled) return;
  const Output& out = output();
  const auto level_index = get<std::int32_t>(memory, globals::kLevelIndex);
  // Without a sink, a skater list or a known level nothing is lit, but the ambience player is
  // still called, so a mix from the previous scene does not linger.
  if (out.atmosphere_sink == nullptr || word(memory, globals::kSkaterList) == 0 || level_index >= kLevelCount) {
    if (const Ambience callback = ambience()) {
      const weather_sound::Mix mix = silent_mix(state);
      callback(&mix);
    }
    return;
  }

  const std::uint32_t viewport = word(memory, kViewportRecord);
  float distance_ratio = 0;
  if (viewport != 0) {
    const auto divisor = get<std::uint16_t>(memory, viewport + kViewportDivisor);
    const auto numerator = get<std::uint16_t>(memory, viewport + kViewportNumerator);
    const float scale = get<float>(memory, kFogScale);
    // The ratio stays 0 when the viewport is absent or a divisor is unusable. With numerator 320,
    // divisor 160 and scale 2 it is 320 / (160 * 2) = 1.
    if (divisor != 0 && scale > 0) distance_ratio = static_cast<float>(numerator) / (static_cast<float>(divisor) * scale);
  }
  // The no-fog marker has to pass unchanged; converting and masking it would turn it into an
  // ordinary colour.
  const std::uint32_t fog = fog_colour == atmosphere::kNoFog ? fog_colour : (level(fog_colour) & 0xFFFFFF);

  atmosphere::Lighting lit = atmosphere::evaluate(state, level_index, clear_colour & 0xFFFFFF, fog, distance_ratio);
  PnHalAtmosphere& record = lit.atmosphere;
  atmosphere_active = 1;
  // Only the low 24 bits are replaced: 0x80112233 with a lit colour of 0x445566 becomes
  // 0x80445566.
  clear_colour = (clear_colour & 0xFF000000) | (lit.clear_colour & 0xFFFFFF);

  const std::int32_t kind = atmosphere::weather_look(state).kind;
  const bool outdoor = !atmosphere::level_info(level_index).indoor;
  const bool surface_weather = kind != 0 && outdoor && out.video != nullptr;

  const std::uint32_t camera = word(memory, kCameraRecord);
  // A negative hour with no weather to show needs no view, which also keeps the sky, backdrop and
  // precipitation passes unarmed.
  const bool has_view = camera != 0 && viewport != 0 && (state.hour >= 0 || surface_weather);
  View view;
  if (has_view) {
    view = read_view(memory, camera, viewport);
    if (atmosphere::fill_view(record, view.position, view.input.rotation, view.input.focal, view.input.centre_x,
                              view.input.centre_y)) {
      const float sky_scale = get<float>(memory, kSkyScale);
      // A scale outside 0 to 16, both ends excluded, falls back to 1; a NaN fails both comparisons
      // and does so too.
      record.proj[3] = sky_scale > 0 && sky_scale < 16 ? sky_scale : 1.0F;
    } else {
      record.lit[3] = 0;
    }
  } else {
    record.lit[3] = 0;
  }

  if (has_view && surface_weather) {
    const std::uint32_t head = weather::environment_head(memory);
    // The cover map is kept while both the level and the head of the environment list are
    // unchanged. Comparing the head as well catches a level whose geometry was loaded again under
    // the same index.
    const bool kept = at.cover.valid != 0 && head == at.cover_head && level_index == at.cover_level;
    if (!kept && weather::collect_cover(memory, at.cover)) {
      // The keys are stored only after a successful collection, so a failed one is tried again at
      // the next scene. Forgetting the sent level makes the new map go out even when the level
      // number is the same.
      at.cover_head = head;
      at.cover_level = level_index;
      at.sent_cover_level = kNoLevel;
      report_cover(at.cover, level_index);
    }
  }

  const bool paused = word(memory, globals::kGamePause) != 0;
  // The last argument reports a level change, so this call must come before surface_level is
  // updated on the next line; otherwise the change would never be seen.
  at.surface = atmosphere::surface_step(state, level_index, at.surface, frame_seconds(paused), level_index != at.surface_level);
  at.surface_level = level_index;

  // The map is sent once per collection, not once per scene. The descriptor lives only for the
  // call, while the cells it points to remain in top_layer until they are next filled.
  if (at.cover.valid != 0 && at.cover_level == level_index && out.cover_sink != nullptr && at.sent_cover_level != level_index) {
    at.cover.top_layer(at.top_layer);
    const PnHalCoverMap map{level_index,
                            at.cover.cells_x,
                            at.cover.cells_z,
                            at.cover.origin_x,
                            at.cover.origin_z,
                            at.cover.cell_size,
                            at.top_layer.data()};
    out.cover_sink(&map);
    at.sent_cover_level = level_index;
  }

  // The ground values are written only when the record has a usable projection and there is
  // something wet or white to show.
  if (has_view && record.proj[0] > 0 && (at.surface.wet > 0 || at.surface.snow > 0)) {
    record.surface[0] = at.surface.wet;
    record.surface[1] = at.surface.snow;
    record.surface[2] = kind == 1 ? 1.0F : 0.0F;
    record.surface[3] = static_cast<float>(std::fmod(at.sky_time, static_cast<double>(kSkyTimeWrap)));
    // The reflection takes the lit clear colour, each 8-bit channel scaled to the range 0 to 1, so
    // 0x80 becomes 128 / 255, about 0.5.
    record.reflection[0] = static_cast<float>((lit.clear_colour >> 16) & 0xFF) / 255.0F;
    record.reflection[1] = static_cast<float>((lit.clear_colour >> 8) & 0xFF) / 255.0F;
    record.reflection[2] = static_cast<float>(lit.clear_colour & 0xFF) / 255.0F;
    record.reflection[3] = 0;
  }

  // The sink receives the record here, so any change to it has to be made above this line.
  out.atmosphere_sink(&record);
  // A camera of 0 tells the mix to assume open sky. The cover map must already be up to date,
  // because the openness is probed in it.
  ambience_scene(level_index, has_view ? camera : 0);

  // The time advances after the ground record used it, so the precipitation below and the later
  // sky pass see a value one frame further on.
  at.sky_time += frame_seconds(paused);
  at.shadow_factor = atmosphere::shadow_strength(state, level_index);

  if (has_view && surface_weather) {
    // Kind 2 is passed on as it is and any other non-zero kind becomes 1, so the precipitation
    // builder only meets those two.
    at.precipitation = {kind == 2 ? 2 : 1, state.intensity, state.wind, atmosphere::daylight(state, level_index),
                        at.sky_time};
    const auto depth_scale = get<std::uint16_t>(memory, viewport + kViewportDepthScale);
    at.camera.position = view.position;
    at.camera.rotation = view.input.rotation;
    at.camera.projection_distance = view.input.focal;
    at.camera.centre_x = view.input.centre_x;
    at.camera.centre_y = view.input.centre_y;
    at.camera.depth_scale = depth_scale;
    at.camera.width = view.input.width;
    at.camera.height = view.input.height;
    // The view is copied in full, but the pass is armed only with a positive focal length and a
    // non-zero depth scale.
    at.precipitation_pending = view.input.focal > 0 && depth_scale != 0 ? 1 : 0;
  }

  if (has_view && out.video != nullptr && outdoor) {
    at.sky_view = view.input;
    // The three flags have separate conditions: the sky needs a positive focal length, the
    // backdrop a positive projection entry, and the clouds need the backdrop's condition as well
    // as being switched on.
    at.sky_pending = view.input.focal > 0 ? 1 : 0;
    at.record = record;
    at.backdrop_pending = record.proj[0] > 0 ? 1 : 0;
    at.clouds_on = at.backdrop_pending != 0 && lit.clouds_on ? 1 : 0;
    at.clouds = lit.clouds;
  }
}

// The pending flag is dropped before the checks, so a pass skipped for a muted display is lost for
// this scene and not drawn late. The clouds are submitted after the sky because they blend over
// what is already there.
void DrawKit::sky_pass() {
  AtmosphereState& at = atmosphere;
  at.sky_pending = 0;
  const PnHalVideo* video = output().video;
  if (video == nullptr || host_options().hud_muted) return;
  const atmosphere::State& state = atmosphere::state();
  // Clearing keeps the vector's storage, so later frames can rebuild the mesh without allocating
  // again.
  at.sky_mesh.clear();
  atmosphere::build_sky(state, get<std::int32_t>(bridge.memory, globals::kLevelIndex), at.sky_view, at.sky_time,
                        unix_seconds(), at.sky_mesh);
  draw_mesh(*video, blended(1, 1), at.sky_mesh);
  if (at.clouds_on != 0) {
    at.cloud_mesh.clear();
    atmosphere::build_clouds(at.clouds, at.sky_view, at.sky_time, state.wind, at.cloud_mesh);
    draw_mesh(*video, blended(4, 5), at.cloud_mesh);
  }
}

void DrawKit::backdrop_pass() {
  AtmosphereState& at = atmosphere;
  at.backdrop_pending = 0;
  const PnHalVideo* video = output().video;
  if (video == nullptr || host_options().hud_muted) return;
  // The backdrop borrows the sky's vertex buffer, so the sky's vertices are gone after this and
  // nothing may rely on them from one pass to the next.
  at.sky_mesh.clear();
  atmosphere::build_backdrop(at.record, at.sky_view.width, at.sky_view.height, at.sky_mesh);
  draw_mesh(*video, PnHalDrawState{}, at.sky_mesh);
}

void DrawKit::precipitation_pass() {
  AtmosphereState& at = atmosphere;
  at.precipitation_pending = 0;
  const PnHalVideo* video = output().video;
  if (video == nullptr || host_options().hud_muted) return;
  at.precipitation_mesh.clear();
  // The builder gets the cover map together with the camera captured at scene start, so the drops
  // match the view of that scene even if the camera record has changed since.
  weather::build_precipitation(at.precipitation, at.camera, &at.cover, at.precipitation_mesh);
  draw_mesh(*video, blended(4, 5, PN_DRAW_DEPTH_TEST | PN_DRAW_DEPTH_GEQUAL), at.precipitation_mesh);
}

// A negative level skips the mix and sends the silent one. Otherwise openness runs from 1 under
// open sky to 0 when all nine probes around the camera are covered.
void DrawKit::ambience_scene(std::int32_t level, std::uint32_t camera) {
  const Ambience callback = ambience();
  if (callback == nullptr) return;
  const RetailMemory& memory = bridge.memory;
  const atmosphere::State& state = atmosphere::state();
  weather_sound::Mix mix = silent_mix(state);
  if (level >= 0) {
    float openness = 1.0F;
    const weather::Cover& cover = atmosphere.cover;
    // A map collected for another level would describe the wrong roofs, so the openness then stays
    // at 1.
    if (camera != 0 && cover.valid != 0 && atmosphere.cover_level == level) {
      const float x = static_cast<float>(get<std::int32_t>(memory, camera + kCameraPosition));
      const float y = static_cast<float>(get<std::int32_t>(memory, camera + kCameraPosition + 4));
      const float z = static_cast<float>(get<std::int32_t>(memory, camera + kCameraPosition + 8));
      float covered = 0;
      for (const float dx : {-kOpennessProbe, 0.0F, kOpennessProbe}) {
        for (const float dz : {-kOpennessProbe, 0.0F, kOpennessProbe}) {
          // The centre probe counts double and the eight around it count once, 10 in total. With
          // the centre and three neighbours covered the sum is 5, which gives an openness of 0.5.
          if (cover.covered(x + dx, y, z + dz, kCoverMargin)) covered += dx == 0 && dz == 0 ? 2.0F : 1.0F;
        }
      }
      openness = 1.0F - covered / 10.0F;
    }
    mix = weather_sound::mix(state, level, openness, get<std::int32_t>(memory, kSoundVolume));
    // The pause flag is set after the mix has been assigned, since that assignment replaces the
    // whole structure.
    mix.paused = word(memory, globals::kGamePause) != 0 ? 1 : 0;
  }
  callback(&mix);
}

}  // namespace plankrun::runtime::drawkit
