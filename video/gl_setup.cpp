// The OpenGL table's life: the context on the window table's window, its
// entry points, the GPU line, the main program and vertex layout, the target,
// modes and settings; and shutdown, which releases all of it.
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/environment.h"
#include "video/gl_driver_messages.h"
#include "video/gl_state.h"
#include "video/sdl_window.h"

namespace plankrun::video::gl {
// Filled by load_functions once a context is current. No OpenGL call may go through this table
// before that.
Functions api{};
}

namespace plankrun::video::glr {

namespace {

// A fixed list of 4:3 modes, not asked of the display. video_init and video_set_mode do not check
// against it and take any positive size.
const PnHalVideoMode kModes[5] = {
    {512, 384, 32, 0, 1}, {640, 480, 32, 0, 1}, {800, 600, 32, 0, 1}, {1024, 768, 32, 0, 1}, {1280, 960, 32, 0, 1}};

// Every required entry point; each missing one is named in the error text.
bool load_functions() {
  bool complete = true;
  auto load = [](const char* name) { return pn_sdl_api.SDL_GL_GetProcAddress(name); };
// The pointer type comes from the OpenGL header's own declaration, so calls through the table are
// checked like direct ones. A missing function does not stop the loading; it makes the final
// result false.
#define PN_GL_LOAD(name)                                                   \
  gl::api.name = reinterpret_cast<decltype(&::name)>(load(#name));         \
  if (gl::api.name == nullptr) {                                           \
    set_error("OpenGL lacks %s", #name);                                   \
    complete = false;                                                      \
  }
  // The optional functions loaded after these may stay null without failing the set-up, so their
  // callers must test the pointer first.
  PN_GL_FUNCTIONS(PN_GL_LOAD)
#undef PN_GL_LOAD
#define PN_GL_LOAD_OPTIONAL(name) gl::api.name = reinterpret_cast<decltype(&::name)>(load(#name));
  PN_GL_OPTIONAL_FUNCTIONS(PN_GL_LOAD_OPTIONAL)
#undef PN_GL_LOAD_OPTIONAL
  return complete;
}

// glGetString gives null on an error, which printf must not receive for %s.
const char* gl_text(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(gl::api.glGetString(name));
  return text != nullptr ? text : "?";
}

// "video: GPU vendor | renderer | OpenGL version", with the memory figures
// of the first memory extension the driver has.
void print_gpu_line() {
  const gl::Functions& g = gl::api;
  Renderer& r = renderer();
  std::printf("video: GPU %s | %s | OpenGL %s", gl_text(GL_VENDOR), gl_text(GL_RENDERER), gl_text(GL_VERSION));
  GLint count = 0;
  g.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  r.memory_kind = 0;
  // A core context has no single extension string, so the names are fetched by index. The loop
  // ends at the first memory extension, and memory_kind then tells pn_hal_sdl_video_gl_memory
  // which queries the driver understands.
  for (GLint i = 0; i < count && r.memory_kind == 0; ++i) {
    const auto* name = reinterpret_cast<const char*>(g.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name == nullptr) continue;
    if (std::strcmp(name, "GL_NVX_gpu_memory_info") == 0) {
      r.memory_kind = 1;
      GLint dedicated = 0, available = 0;
      g.glGetIntegerv(0x9047, &dedicated);  // GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
      g.glGetIntegerv(0x9049, &available);  // GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX
      // The driver reports kilobytes: 8388608 prints as 8192 MB.
      std::printf(", %d MB video memory, %d MB free", dedicated / 1024, available / 1024);
    } else if (std::strcmp(name, "GL_ATI_meminfo") == 0) {
      r.memory_kind = 2;
      GLint free[4] = {};
      g.glGetIntegerv(0x87FC, free);  // TEXTURE_FREE_MEMORY_ATI
      std::printf(", %d MB of video memory free", free[0] / 1024);
    }
  }
  std::printf("\n");
  std::fflush(stdout);
  // Each call returns and clears one error flag, so the loop runs until none is left; otherwise an
  // error from these queries would be blamed on a later call.
  while (g.glGetError() != GL_NO_ERROR) {
  }
}

void describe_vertices() {
  const gl::Functions& g = gl::api;
  Renderer& r = renderer();
  g.glGenVertexArrays(1, &r.vertex_array);
  // The vertex array records the attribute settings and the buffer each one reads, so it must be
  // bound before them.
  g.glBindVertexArray(r.vertex_array);
  g.glGenBuffers(1, &r.vertex_buffer);
  g.glBindBuffer(GL_ARRAY_BUFFER, r.vertex_buffer);
  constexpr GLsizei kStride = sizeof(PnHalVertex);
  g.glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(0));
  // GL_BGRA swaps the stored byte order blue, green, red, alpha into the shader's rgba, and
  // normalising turns 255 into 1.0. The position fills bytes 0 to 15 and the colour 16 to 19;
  // bytes 20 to 23 feed no attribute, and the uv starts at 24. A change to PnHalVertex must be
  // matched here.
  g.glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kStride, reinterpret_cast<const void*>(16));
  g.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(24));
  for (GLuint attribute = 0; attribute < 3; ++attribute) g.glEnableVertexAttribArray(attribute);
  // OpenGL takes flat values from a primitive's last vertex by default; this makes v_flat_color
  // come from the first.
  g.glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
}

bool build_main_program() {
  Renderer& r = renderer();
  const gl::Functions& g = gl::api;
  r.program = compile_program(kMainVertexShader, kMainFragmentShader);
  if (r.program == 0) return false;
  MainUniforms& u = r.uniforms;
  u.target = g.glGetUniformLocation(r.program, "u_target");
  u.mode = g.glGetUniformLocation(r.program, "u_mode");
  u.flat = g.glGetUniformLocation(r.program, "u_flat");
  u.alpha_test = g.glGetUniformLocation(r.program, "u_alpha_test");
  u.alpha_ref = g.glGetUniformLocation(r.program, "u_alpha_ref");
  u.coverage = g.glGetUniformLocation(r.program, "u_coverage");
  u.sharp = g.glGetUniformLocation(r.program, "u_sharp");
  g.glUseProgram(r.program);
  g.glUniform1i(g.glGetUniformLocation(r.program, "u_texture"), 0);
  // The new program holds none of the values remembered from before, so -1 marks them as unknown
  // and the next use sets them again.
  r.sharp_set_w = r.sharp_set_h = -1;
  r.coverage_state = r.coverage_uniform = -1;
  return true;
}

// Counters start afresh; the shader compiles and driver messages of the set-up are kept.
void reset_statistics() {
  Renderer& r = renderer();
  const PnHalVideoStats kept = r.stats;
  r.stats = PnHalVideoStats{};
  r.stats.shaders_compiled = kept.shaders_compiled;
  r.stats.shader_time_us = kept.shader_time_us;
  r.stats.driver_messages = kept.driver_messages;
  r.stats.driver_errors = kept.driver_errors;
  r.stats.driver_performance = kept.driver_performance;
}

// A target for the mode, the scissor on the whole mode and the mode as the
// coordinate space of the vertices.
bool target_for_mode() {
  Renderer& r = renderer();
  int width = 0;
  int height = 0;
  // The target may differ in size from the mode. Vertices still use mode pixels, because the
  // vertex shader divides by u_target, which gets the mode's size below.
  wanted_target(&width, &height);
  if (!create_target(width, height)) return false;
  scissor_mode(0, 0, r.mode.width, r.mode.height);
  gl::api.glUseProgram(r.program);
  // The third value of 0 switches perspective off in the vertex shader. r.mode must be set before
  // this function runs.
  gl::api.glUniform4f(r.uniforms.target, static_cast<float>(r.mode.width), static_cast<float>(r.mode.height), 0.0f,
                      0.0f);
  return true;
}

}  // namespace

Renderer& renderer() {
  // Built at the first call and kept at one address; video_shutdown renews it in place, so
  // references to it stay usable.
  static Renderer instance;
  return instance;
}

// Text beyond 255 characters is cut. The arguments must not point into the error buffer itself, as
// it is being overwritten while they are read.
void set_error(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(renderer().error, sizeof renderer().error, format, arguments);
  va_end(arguments);
}

// From a steady clock, so differences are never negative when the system time is changed; the
// value alone means nothing as a date.
std::uint64_t now_us() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace plankrun::video::glr

namespace plankrun::video {

using namespace glr;

int video_init(const PnHalVideoMode* mode) {
  Renderer& r = renderer();
  if (mode == nullptr || mode->width <= 0 || mode->height <= 0) {
    set_error("no video mode");
    return 0;
  }
  r.window = pn_hal_sdl_window_get();
  if (r.window == nullptr) {
    set_error("no SDL window");
    return 0;
  }
  r.context = pn_sdl_api.SDL_GL_CreateContext(r.window);
  if (r.context == nullptr || !pn_sdl_api.SDL_GL_MakeCurrent(r.window, r.context)) {
    // The SDL error is copied before the context is destroyed, as that call could replace it. The
    // null context then makes video_shutdown return at once.
    set_error("%s", pn_sdl_api.SDL_GetError());
    if (r.context != nullptr) pn_sdl_api.SDL_GL_DestroyContext(r.context);
    r.context = nullptr;
    return 0;
  }
  if (!load_functions()) return 0;
  const gl::Functions& g = gl::api;
  print_gpu_line();
  top_up_name_pool();
  // Cleared before the first compile and before driver messages start, because reset_statistics
  // later carries exactly those counts over.
  r.stats = PnHalVideoStats{};
  start_driver_messages();
  // Must come before build_fullscreen_programs, which binds the main program again after each
  // program it builds.
  if (!build_main_program()) return 0;
  describe_vertices();
  const auto batch = platform::get_env("PN_GL_BATCH");
  // Only the exact value 0 turns batching off; an unset variable or other text leaves it on.
  r.batching = !(batch && *batch == "0");
  if (!r.batching) {
    std::printf("video: draws not batched (PN_GL_BATCH=0)\n");
    std::fflush(stdout);
  }
  // Rows are packed without padding. With OpenGL's default alignment of 4, a row of three one-byte
  // texels would be taken as four bytes.
  g.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  g.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Lets a second draw at the same depth show, which the default GL_LESS would reject.
  g.glDepthFunc(GL_LEQUAL);
  g.glEnable(GL_SCISSOR_TEST);
  for (Texture& texture : r.textures) texture = Texture{};
  for (Palette& palette : r.palettes) palette = Palette{};
  reset_statistics();
  // These notes describe objects and limits of one context, so a new context must find them out
  // again.
  r.pack.listed = false;
  r.samplers_exist = false;
  r.anisotropy_checked = false;
  r.anisotropy_limit = 1.0f;
  r.mode = *mode;
  // The result is not tested, so a failure here does not fail the set-up.
  build_fullscreen_programs();
  // A core context refuses to draw without a vertex array, even when the shader uses just the
  // vertex number, so the full-screen passes get an empty one.
  g.glGenVertexArrays(1, &r.fullscreen_array);
  g.glBindVertexArray(r.vertex_array);
  return target_for_mode() ? 1 : 0;
}

void video_shutdown() {
  Renderer& r = renderer();
  if (r.context == nullptr) return;
  const gl::Functions& g = gl::api;
  drop_draws();
  stop_driver_messages();
  r.queue = {};
  r.runs = {};
  pack_worker_stop();
  release_atmosphere();
  release_textures();
  release_target();
  release_gpu_timing();
  if (r.vertex_buffer != 0) g.glDeleteBuffers(1, &r.vertex_buffer);
  if (r.vertex_array != 0) g.glDeleteVertexArrays(1, &r.vertex_array);
  if (r.fullscreen_array != 0) g.glDeleteVertexArrays(1, &r.fullscreen_array);
  delete_programs();
  // Comes after every release above, since deleting OpenGL objects needs their context.
  pn_sdl_api.SDL_GL_DestroyContext(r.context);
  const PnHalGlOptions options = r.options;
  const std::array<char, 1024> folders = r.pack_folders;
  LampTextures lamp_textures = std::move(r.lamp_textures);
  // Destroying and rebuilding the object in the same storage resets every field to its default,
  // the error text and statistics included. Whatever must survive is copied out first and put back
  // after.
  r.~Renderer();
  new (&r) Renderer();
  r.options = options;  // the settings and the lamp-texture list outlive the context
  r.pack_folders = folders;
  r.lamp_textures = std::move(lamp_textures);
  // The options hold a plain pointer, which must lead to the renderer's own copy of the text.
  if (r.options.pack_folders != nullptr) r.options.pack_folders = r.pack_folders.data();
}

int video_set_mode(const PnHalVideoMode* mode) {
  Renderer& r = renderer();
  if (mode == nullptr || r.context == nullptr || mode->width <= 0 || mode->height <= 0) return 0;
  // Queued vertices are in the old mode's pixels, so they must be drawn before the mode and
  // u_target change.
  flush_draws();
  r.mode = *mode;
  return target_for_mode() ? 1 : 0;
}

// Returns the full count whatever the capacity: a null list just asks for the number, and a
// capacity of 3 gets three modes written and 5 returned.
std::uint32_t video_enumerate_modes(PnHalVideoMode* modes, std::uint32_t capacity) {
  const std::uint32_t count = std::size(kModes);
  if (modes != nullptr) {
    for (std::uint32_t i = 0; i < count && i < capacity; ++i) modes[i] = kModes[i];
  }
  return count;
}

// SDL reads these attributes when it creates the window and context, so they must be set before
// both. Version 3.3 core is what the shaders' #version 330 core needs.
void pn_hal_sdl_video_gl_hints() {
  pn_sdl_api.SDL_GL_SetAttribute(sdl::kGlContextMajorVersion, 3);
  pn_sdl_api.SDL_GL_SetAttribute(sdl::kGlContextMinorVersion, 3);
  pn_sdl_api.SDL_GL_SetAttribute(sdl::kGlContextProfileMask, sdl::kGlContextProfileCore);
  pn_sdl_api.SDL_GL_SetAttribute(sdl::kGlDoubleBuffer, 1);
}

void pn_hal_sdl_video_gl_options(const PnHalGlOptions* options) {
  if (options == nullptr) return;
  Renderer& r = renderer();
  // Draws already queued belong to the old options, so they go out first.
  if (r.context != nullptr) flush_draws();
  r.options = *options;
  // Zeroed in full, because the comparison below covers all 1024 characters, including those after
  // the end of the text. Longer lists are cut to 1023 characters.
  std::array<char, 1024> folders{};
  if (options->pack_folders != nullptr) std::snprintf(folders.data(), folders.size(), "%s", options->pack_folders);
  if (folders != r.pack_folders) {
    // The worker is stopped before the folder text changes, and clearing listed marks the old
    // listing as out of date.
    pack_worker_stop();
    r.pack_folders = folders;
    r.pack.listed = false;
  }
  // Replaces the caller's pointer, whose text may not outlive this call.
  r.options.pack_folders = options->pack_folders != nullptr ? r.pack_folders.data() : nullptr;
}

void pn_hal_sdl_video_gl_target(int* width, int* height, int* samples) {
  const Renderer& r = renderer();
  const bool made = r.target.framebuffer != 0;
  // Before a target exists the mode's size stands in for it.
  if (width != nullptr) *width = made ? r.target.width : r.mode.width;
  if (height != nullptr) *height = made ? r.target.height : r.mode.height;
  if (samples != nullptr) *samples = r.target.samples;
}

int pn_hal_sdl_video_gl_supersample() { return renderer().supersample; }

// Points into the renderer's own buffer, so the next error replaces the text; copy it to keep it.
const char* pn_hal_sdl_video_error() { return renderer().error; }

const PnHalVideoStats* pn_hal_sdl_video_stats() { return &renderer().stats; }

int pn_hal_sdl_video_gl_memory(int* total_mb, int* free_mb, int* evictions, int* evicted_mb) {
  for (int* figure : {total_mb, free_mb, evictions, evicted_mb}) {
    // -1 means unknown. Kind 1 fills all four figures, kind 2 just the free memory, and without a
    // context or memory extension none is filled and the result is 0.
    if (figure != nullptr) *figure = -1;
  }
  const Renderer& r = renderer();
  if (r.context == nullptr) return 0;
  const gl::Functions& g = gl::api;
  if (r.memory_kind == 1) {
    GLint value = 0;
    g.glGetIntegerv(0x9047, &value);
    if (total_mb != nullptr) *total_mb = value / 1024;
    g.glGetIntegerv(0x9049, &value);
    if (free_mb != nullptr) *free_mb = value / 1024;
    g.glGetIntegerv(0x904A, &value);  // GPU_MEMORY_INFO_EVICTION_COUNT_NVX
    if (evictions != nullptr) *evictions = value;
    g.glGetIntegerv(0x904B, &value);  // GPU_MEMORY_INFO_EVICTED_MEMORY_NVX
    if (evicted_mb != nullptr) *evicted_mb = value / 1024;
  } else if (r.memory_kind == 2) {
    // This query writes four integers, so the array must have room for them although one is used.
    GLint free[4] = {};
    g.glGetIntegerv(0x87FC, free);
    if (free_mb != nullptr) *free_mb = free[0] / 1024;
  }
  return r.memory_kind;
}

}  // namespace plankrun::video
