#pragma once
// The OpenGL 3.3 video table "sdl-gl33" on the window of the window table:
// draws in the logical coordinates of the mode, into an off-screen target
// that may be larger (the window's size, an internal resolution,
// supersampling) with optional multisampling, and brings the target to the
// window through one present pass.

#include <cstdint>

#include "shared/hal/pn_hal.h"

namespace plankrun::video {

// The renderer's settings, filled by the start-up from the environment.
struct PnHalGlOptions {
  std::int32_t internal_width;     // 0 = not set
  std::int32_t internal_height;
  std::int32_t follow_window;      // 1: the target takes the window's pixel size
  std::int32_t samples;            // MSAA samples asked for: 0, 2, 4 or 8
  std::int32_t texture_filter;     // 0 as each draw asks, 1 sharp (nearest), 2 smooth (linear)
  std::int32_t scaling;            // 0 plain blit, 1 nearest, 2 sharp, 3 CRT
  std::int32_t stretch;            // 1: fill the window without letterboxing
  std::int32_t anisotropy;         // 0 off, 1 trilinear, 2..16 anisotropic
  float lod_bias;                  // added to the texture level-of-detail bias
  std::int32_t supersample;        // percent: 0 or 101..400
  std::int32_t alpha_to_coverage;  // 0/1
  std::int32_t sharp_hud;          // 0/1: 2-D textured draws filter sharply
  const char* pack_folders;        // texture-pack folders joined by "|"
  std::int32_t pack_log;           // 0/1
  std::int32_t timing;             // 0/1: CPU and GPU timing
  std::int32_t ambient_occlusion;  // 0 off, 1 low, 2 high
  std::int32_t psx_dither;         // 0/1
  std::int32_t crt_curve;          // 0/1
  std::int32_t driver_messages;    // 0/1
};

// Counters since `init`; times in microseconds.
struct PnHalVideoStats {
  std::uint32_t frames;
  std::uint32_t draws;
  std::uint32_t vertices;
  std::uint32_t textures_created;
  std::uint32_t mip_chains;
  std::uint32_t cutout_mip_chains;
  std::uint32_t pack_files_listed;
  std::uint32_t pack_textures_keyed;
  std::uint32_t pack_applied;
  std::uint32_t pack_refused;
  std::uint32_t pack_textures_shown;
  std::uint32_t pack_2d_draws;
  std::uint64_t pack_bytes;
  std::uint64_t pack_time_us;
  std::uint64_t mip_time_us;
  std::uint64_t draw_time_us;
  std::uint64_t swap_time_us;
  std::uint32_t ao_passes;
  std::uint32_t ao_late_passes;
  std::uint64_t present_time_us;
  std::uint64_t ao_time_us;
  std::uint32_t atmosphere_draws;
  std::uint32_t atmosphere_lit_calls;
  std::uint32_t atmosphere_sky_calls;
  std::uint32_t atmosphere_wet_calls;
  std::uint32_t program_switches;
  std::uint32_t lamp_searches;
  std::uint32_t lamps_found;
  std::uint32_t lamps_lit;
  std::uint32_t palette_reuploads;
  std::uint32_t gpu_frames;
  std::uint32_t gpu_frames_not_ready;
  std::uint64_t gpu_frame_us;
  std::uint64_t gpu_ao_us;
  std::uint64_t gpu_present_us;
  std::uint32_t gl_draw_calls;
  std::uint32_t shaders_compiled;
  std::uint64_t shader_time_us;
  std::uint32_t driver_messages;
  std::uint32_t driver_errors;
  std::uint32_t driver_performance;
};

extern const PnHalVideo pn_hal_sdl_video_gl;

// Before the window exists: asks SDL for a 3.3 core, double-buffered context.
void pn_hal_sdl_video_gl_hints();
// Takes a copy of the settings (queued draws are drawn first).
void pn_hal_sdl_video_gl_options(const PnHalGlOptions* options);
// The target in use (the mode's size before one exists) and its samples.
void pn_hal_sdl_video_gl_target(int* width, int* height, int* samples);
// The supersampling percent in use, 100 when none.
int pn_hal_sdl_video_gl_supersample();
// The last error text; never null.
const char* pn_hal_sdl_video_error();
const PnHalVideoStats* pn_hal_sdl_video_stats();
// Video memory figures: the kind of figures (1 or 2), 0 without them; every
// figure not known is -1.
int pn_hal_sdl_video_gl_memory(int* total_mb, int* free_mb, int* evictions, int* evicted_mb);
// Takes the oldest queued driver message (line breaks as blanks).
bool pn_hal_sdl_video_gl_driver_message(char* buffer, int size);
// The picture as the window shows it (only with CRT scaling, the curve or the
// dither, whose effects read_back does not show); 1 with `image` filled.
int pn_hal_sdl_video_gl_capture_shown(PnHalImage* image);

// The atmosphere sink: copies the record (the first one builds the atmosphere
// program). The cover sink: the level's cover map, for wet ground and snow.
void pn_hal_sdl_video_gl_atmosphere(const PnHalAtmosphere* atmosphere);
void pn_hal_sdl_video_gl_cover(const PnHalCoverMap* cover);
// Turns lamp detection on with the lamp-texture list's text (null or empty: no overrides).
void pn_hal_sdl_video_gl_lit_textures(const char* text);

}  // namespace plankrun::video
