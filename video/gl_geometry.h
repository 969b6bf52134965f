#pragma once
// Inside the OpenGL table: the arithmetic of its targets, scissors, present
// passes and vertex conversions, kept apart from OpenGL so that it is tested
// on its own.

#include <cstdint>
#include <vector>

#include "shared/hal/pn_hal.h"

namespace plankrun::video::glgeo {

// What the size of the render target follows.
struct TargetRequest {
  int mode_width = 0;
  int mode_height = 0;
  bool follow_window = false;
  int window_width = 0;   // the window's size in pixels
  int window_height = 0;
  bool stretch = false;
  int internal_width = 0;
  int internal_height = 0;
  int supersample = 0;          // percent setting
  int samples_asked = 0;
  int max_samples = 0;          // the driver's limit
  bool ambient_occlusion = false;
  int renderbuffer_limit = 0;   // the driver's limit, 0 when not known
};

struct TargetSize {
  int width = 0;
  int height = 0;
  int supersample = 100;  // percent in use
};

// The mode's size, the window's (letterboxed to the mode's aspect unless
// stretched) or the internal resolution; supersampled by the largest percent
// (in steps of 5 down from the setting) that keeps within the renderbuffer
// limit and 400,000,000 bytes; scaled down to the renderbuffer limit.
TargetSize wanted_target(const TargetRequest& request);

// The mode's aspect fitted inside an area, integer arithmetic.
void fit_aspect(int mode_width, int mode_height, int area_width, int area_height, int* width, int* height);

// A logical rectangle as OpenGL's scissor box (from the bottom) on the target.
struct Box {
  int x, y, width, height;
};
Box scissor_box(const PnHalRect& rect, int mode_width, int mode_height, int target_width, int target_height);

// Samples a downsample pass takes along an axis: the ratio rounded up, 1..6.
int downsample_taps(double ratio);

// The level-of-detail bias of the mip-mapped samplers: the setting, plus
// -log2(percent / 100) (at least -2) while supersampling above 100 %.
float lod_bias(float setting, int supersample);

// Appends a draw's vertices as the batcher queues them: a fan as a list of
// triangles (v[i+1], v[i+2], v[0]), a list cut to whole triangles.
void append_fan_as_list(const PnHalVertex* vertices, std::uint32_t count, std::vector<PnHalVertex>& out);

// Lines widened into two triangles a segment, one pixel wide and long by
// half a pixel at each end (for a target at least 1.5 times the mode).
void widen_lines(const PnHalVertex* vertices, std::uint32_t count, bool strip, std::vector<PnHalVertex>& out);

// Texel words (0xAARRGGBB) of a paletted texture's indices.
void expand_indices(const std::uint8_t* indices, std::size_t count, const std::uint32_t* palette,
                    std::uint32_t* out);

// Copies an update's indices into a texture's index buffer (width x height
// bytes); `rect` is already clipped to the texture and its first texel is
// texel `source_x` of each source row. INDEX4 keeps the even texel of a byte
// in its low nibble.
void store_indices(std::uint8_t* buffer, int width, const PnHalRect& rect, const std::uint8_t* pixels,
                   std::int64_t pitch, bool four_bit, int source_x);

// The update rectangle inside a texture of width x height: false when nothing
// of it is inside. `skip_x` and `skip_y` tell how far the source's first
// texel moved.
bool clip_to_texture(const PnHalRect& rect, int width, int height, PnHalRect* clipped, int* skip_x, int* skip_y);

// Mip levels 1.. (down to 1 x 1) of a cut-out texture of 0xAARRGGBB words
// that keep its alpha coverage: each level's alpha is scaled until at least
// the opaque share of level 0 (`opaque` texels of alpha 128 or more) of its
// texels pass 0.5.
struct MipLevel {
  int width;
  int height;
  std::vector<std::uint32_t> texels;
};
std::vector<MipLevel> coverage_mips(const std::uint32_t* level0, int width, int height, std::size_t opaque);

}  // namespace plankrun::video::glgeo
