#pragma once
// The "sdl-gpu" video table: the video table over SDL's GPU interface, which
// nothing selects (the start-up installs the OpenGL table). SDL2 has no GPU
// interface, so no device can be made here: the probe answers false with
// SDL's error text and every operation answers as it does without a device.
// Its pixel conversions, fan conversion and clear quad need no device.

#include <cstdint>

#include "shared/hal/pn_hal.h"

extern "C" {

// 5-, 6-, 4- and 1-bit channels to 8 bits, rounded to nearest.
std::uint8_t pn_gpu_expand5(std::uint32_t x);
std::uint8_t pn_gpu_expand6(std::uint32_t x);
std::uint8_t pn_gpu_expand4(std::uint32_t x);
std::uint8_t pn_gpu_expand1(std::uint32_t bit);

// `count` pixels of a HAL format (1 to 6) as RGBA8 (red first). Formats 5
// and 6 index `palette` (256 words 0xAARRGGBB; null gives zeros). False, with
// nothing written, for any other format; a count below 1 only checks the format.
bool pn_gpu_convert_row(std::uint32_t format, const void* source, std::int32_t count, const std::uint32_t* palette,
                        std::uint8_t* rgba);

// A fan of `n` vertices as triangle-list indices (i + 1, i + 2, 0); returns
// the number of triangles, 0 below 3 vertices.
std::uint32_t pn_gpu_fan_to_list_indices(std::uint32_t n, std::uint32_t* out);

// The four corners of a clear of the whole width x height at `depth`.
void pn_gpu_clear_quad(float width, float height, float depth, std::uint32_t colour, PnHalVertex* out);

}  // extern "C"

namespace plankrun::video {

// Frames, draws (clears included), vertices, textures created, pipelines created, flushes.
struct PnGpuVideoStats {
  std::uint32_t frames;
  std::uint32_t draws;
  std::uint32_t vertices;
  std::uint32_t textures_created;
  std::uint32_t pipelines_created;
  std::uint32_t flushes;
};

extern const PnHalVideo pn_hal_sdl_video_gpu;

// Makes the device when there is none; false with the error text when that fails.
bool pn_hal_sdl_video_gpu_probe();
// Destroys a device that has not claimed the window; forgets the driver name.
void pn_hal_sdl_video_gpu_release();
const char* pn_hal_sdl_video_gpu_driver();
const char* pn_hal_sdl_video_gpu_error();
const PnGpuVideoStats* pn_hal_sdl_video_gpu_stats();

}  // namespace plankrun::video
