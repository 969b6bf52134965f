#pragma once
// Inside the OpenGL table: its module state and the operations its files
// share. Everything runs on the thread that owns the context, except the
// driver-message callback (see gl_driver_messages.cpp).

#include <array>
#include <cstdint>
#include <vector>

#include "video/gl_api.h"
#include "video/gl_atmosphere.h"
#include "video/gl_texture_pack.h"
#include "video/gl_video.h"
#include "video/sdl_api.h"

namespace plankrun::video::glr {

inline constexpr std::uint32_t kMaxTextures = 8191;
inline constexpr std::uint32_t kMaxPalettes = 1023;
inline constexpr std::size_t kNamePool = 1024;

struct Texture {
  GLuint name = 0;  // 0: the record is free
  int width = 0;
  int height = 0;
  std::uint32_t format = 0;
  std::uint32_t palette = 0;
  std::uint32_t palette_serial = 0;
  std::vector<std::uint8_t> indices;  // INDEX8 and INDEX4: one index a texel
  bool mips_stale = true;
  std::uint8_t cutout = 0;  // 0 undecided, 1 cut-out, 2 no cut-out
  int stored_width = 0;
  int stored_height = 0;
  std::uint32_t upload_serial = 0;
  GLenum last_filter = 0;
  GLenum last_wrap = 0;
  // Texture packs and lamps.
  bool shows_pack = false;       // a pack picture replaces the texels
  bool keyed = false;            // the last full upload was keyed for the pack
  std::uint8_t pack_log_kinds = 0;  // bit 1: 2-D use logged, bit 2: world use logged
  std::uint64_t key = 0;         // of the last keyed upload
  bool lamp = false;
  std::uint8_t lamp_phase = 0;   // bits 8-15 of the key
  std::array<float, 3> lamp_colour{};
};

struct Palette {
  std::uint32_t in_use = 0;
  std::uint32_t serial = 0;
  std::uint32_t count = 0;
  std::array<std::uint32_t, 256> entries{};
};

// One batch of consecutive queued vertices with one render state.
struct DrawRun {
  std::uint32_t texture = 0;
  std::uint32_t flags = 0;
  std::uint8_t src_blend = 0, dst_blend = 0, blend_op = 0, alpha_ref = 0;
  std::uint32_t batch_key = 0;
  std::uint32_t primitive = 0;
  std::uint32_t mode = 0;  // 0 colour, 1 texture, 2 texture x colour, 3 the same doubled
  std::int32_t sampler = -1;
  GLenum filter = 0;
  GLenum wrap = 0;
  float sharp_width = 0, sharp_height = 0;
  bool textured = false;
  bool coverage = false;
  bool atmosphere = false;
  bool mergeable = false;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

struct Target {
  GLuint framebuffer = 0, colour = 0, depth_renderbuffer = 0, depth_texture = 0;
  int width = 0, height = 0;
  int samples = 0;  // in use: 0 or 2..
  bool made_with_ao = false;
  GLuint resolve_framebuffer = 0, resolve_texture = 0;
  GLuint dither_framebuffer = 0, dither_texture = 0;
  GLuint ao_depth_framebuffer = 0, ao_depth_texture = 0;
  std::array<GLuint, 2> ao_framebuffers{}, ao_textures{};
  bool ao_ready = false;
};

struct MainUniforms {
  GLint target = -1, mode = -1, flat = -1, alpha_test = -1, alpha_ref = -1, coverage = -1, sharp = -1;
};

struct FullscreenProgram {
  GLuint program = 0;
  bool tried = false;  // built, or its failure reported
  GLint image = -1, source = -1, scale = -1, ratio = -1, taps = -1, mask = -1, nearest = -1, size = -1,
        curve = -1, shown = -1;
};

struct OcclusionPrograms {
  bool tried = false;
  GLuint occlusion = 0, blur = 0, composite = 0;
  GLint occ_depth = -1, occ_size = -1, occ_params = -1, occ_taps = -1;
  GLint blur_ao = -1, blur_dir = -1;
  GLint comp_depth = -1, comp_ao = -1, comp_fade = -1;
};

// What the flush last set, so that each piece of state is set only when it changes.
struct Tracked {
  int blend = -1;
  int src = -1, dst = -1, equation = -1;
  int depth_test = -1, depth_func = -1, depth_mask = -1;
  GLuint texture = 0xFFFFFFFFu;
  int sampler = -2;
  int mode = -1, perspective = -1, flat = -1, alpha_test = -1, alpha_ref = -1;
};

struct GpuSlot {
  std::array<GLuint, 11> queries{};
  int pairs = 0;
  bool issued = false;
};

struct Renderer {
  SDL_Window* window = nullptr;
  sdl::GLContext context = nullptr;
  PnHalGlOptions options{};
  std::array<char, 1024> pack_folders{};
  PnHalVideoMode mode{};
  Target target;
  bool limits_read = false;
  int max_renderbuffer = 0;
  int max_samples = 0;
  int supersample = 100;
  int memory_kind = 0;
  PnHalVideoStats stats{};
  char error[256] = {};

  GLuint program = 0;
  MainUniforms uniforms;
  GLuint vertex_array = 0, vertex_buffer = 0, fullscreen_array = 0;
  FullscreenProgram sharp, downsample, crt, plain, dither;
  OcclusionPrograms occlusion;
  bool batching = true;

  std::vector<PnHalVertex> queue;
  std::vector<DrawRun> runs;
  std::vector<PnHalVertex> line_quads;
  std::vector<PnHalVertex> converted;
  PnHalRect scissor{};

  std::vector<Texture> textures = std::vector<Texture>(kMaxTextures + 1);  // by id; 0 unused
  std::vector<Palette> palettes = std::vector<Palette>(kMaxPalettes + 1);
  std::vector<GLuint> name_pool;
  int calm_frames = 0;
  int created_this_frame = 0;
  std::uint32_t upload_serial = 0;

  std::array<GLuint, 6> samplers{};
  bool samplers_exist = false;
  int sampler_anisotropy = 0;
  float sampler_bias = 0;
  bool anisotropy_checked = false;
  float anisotropy_limit = 1.0f;

  Tracked tracked;
  float sharp_set_w = -1, sharp_set_h = -1;
  int coverage_state = -1;  // GL_SAMPLE_ALPHA_TO_COVERAGE as last set
  int coverage_uniform = -1;

  bool ao_ran_this_frame = false;
  bool ao_pending = false;
  std::array<int, 4> ao_rect{};  // left, top, right, bottom

  bool gpu_tried = false;
  bool gpu_available = false;
  std::array<GpuSlot, 4> gpu_slots{};
  int gpu_slot = 0;
  bool gpu_open = false;

  std::vector<std::uint8_t> read_back;  // target width x height x 8
  std::vector<std::uint32_t> shown;
  int shown_width = 0, shown_height = 0;
  bool driver_messages_on = false;

  Atmosphere atmosphere;
  LampTextures lamp_textures;
  PackState pack;
};

Renderer& renderer();
void set_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::uint64_t now_us();

// Programs (gl_programs.cpp).
GLuint compile_program(const char* vertex_source, const char* fragment_source);
GLuint compile_shader(GLenum kind, const char* source);  // 0 with the log as the error text
GLuint link_program(GLuint vertex, GLuint fragment);     // deletes both shaders; 0 with the log
GLuint make_program(const char* fragment_source);  // with the full-screen vertex shader
extern const char* const kMainVertexShader;
extern const char* const kMainFragmentShader;
bool build_fullscreen_programs();  // sharp and downsample
bool ensure_crt_program();
bool ensure_plain_program();
bool ensure_dither_program();
bool ensure_occlusion_programs();
void delete_programs();

// Targets (gl_targets.cpp).
void read_limits();
void wanted_target(int* width, int* height);
bool create_target(int width, int height);
void release_target();
void keep_target_up_to_date();  // at each begin_frame

// Textures (gl_textures.cpp).
Texture* live_texture(std::uint32_t id);
void refresh_palette(Texture& texture);  // re-expands after a palette change
void build_mips(Texture& texture);
bool is_cutout(Texture& texture);
void ensure_samplers();
void top_up_name_pool();
void release_textures();

// Draws (gl_draws.cpp).
void draw_impl(const PnHalDrawState* state, std::uint32_t primitive, const PnHalVertex* vertices,
               std::uint32_t count);
void flush_draws();
void drop_draws();
void scissor_mode(int x, int y, int width, int height);
void forget_tracked_state();

// Frame (gl_frame.cpp, gl_occlusion.cpp).
void ao_apply();
void present(bool capture);
void release_gpu_timing();

}  // namespace plankrun::video::glr
