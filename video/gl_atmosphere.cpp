// The atmosphere side of the OpenGL table: the atmosphere and cover sinks,
// the lamp-texture list and the lamp test of uploads, the lamp search and
// the sky-band harvest of draws, and the uniforms of the runs drawn with the
// atmosphere program.
#include "video/gl_atmosphere.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>

#include "video/gl_state.h"

namespace plankrun::video::glr {

namespace {

// A reference, not a copy, so that pointers loaded into gl::api after start-up are seen here too.
const gl::Functions& g = gl::api;

// Goes out as u_cover_at.w. World y grows downward, and a point counts as open when the cover
// height is at least its y minus this: at y 1000, a cover of 760 is open and 759 is not.
constexpr float kCoverDepth = 240.0f;

// Layer 1 is the sky, 0 alone takes lamp glow and wet or snowy ground, 2 gets weaker lamp light
// and 3 borrows the grade of 0.
int layer_of(std::uint32_t flags) { return static_cast<int>((flags & PN_DRAW_LAYER_MASK) >> PN_DRAW_LAYER_SHIFT); }

bool is_list_or_fan(std::uint32_t primitive) { return primitive == PN_PRIM_TRIANGLES || primitive == PN_PRIM_FAN; }

GLint uniform(GLuint program, const char* name) { return g.glGetUniformLocation(program, name); }

void look_up_uniforms(Atmosphere& a) {
  AtmosphereUniforms& u = a.u;
  const GLuint p = a.program;
  u.target = uniform(p, "u_target");
  u.mode = uniform(p, "u_mode");
  u.flat = uniform(p, "u_flat");
  u.alpha_test = uniform(p, "u_alpha_test");
  u.alpha_ref = uniform(p, "u_alpha_ref");
  u.coverage = uniform(p, "u_coverage");
  u.grade = uniform(p, "u_grade");
  u.tone = uniform(p, "u_tone");
  u.fog = uniform(p, "u_fog");
  u.distance = uniform(p, "u_distance");
  u.lit = uniform(p, "u_lit");
  u.view_pos = uniform(p, "u_view_pos");
  u.view_inv = uniform(p, "u_view_inv");
  u.proj = uniform(p, "u_proj");
  u.screen = uniform(p, "u_screen");
  u.lamps = uniform(p, "u_lamps");
  u.lamp_gain = uniform(p, "u_lamp_gain");
  u.sky_on = uniform(p, "u_sky_on");
  u.sky_h = uniform(p, "u_sky_h");
  u.sky_z = uniform(p, "u_sky_z");
  u.sky_band = uniform(p, "u_sky_band");
  u.lamp_pos = uniform(p, "u_lamp_pos");
  u.lamp_col = uniform(p, "u_lamp_col");
  u.surf = uniform(p, "u_surf");
  u.surface = uniform(p, "u_surface");
  u.reflect = uniform(p, "u_reflect");
  u.cover_at = uniform(p, "u_cover_at");
}

// Builds the program once; a failure is reported and never retried.
bool build_program() {
  Renderer& r = renderer();
  Atmosphere& a = r.atmosphere;
  if (a.program != 0) return true;
  // While the main program is missing this returns without setting tried, so a later record can
  // still start the one attempt.
  if (a.tried || r.program == 0) return false;
  a.tried = true;
  const GLuint vertex = compile_shader(GL_VERTEX_SHADER, atmosphere_vertex_shader().c_str());
  const GLuint fragment = vertex != 0 ? compile_shader(GL_FRAGMENT_SHADER, kAtmosphereFragmentShader) : 0;
  if (vertex == 0 || fragment == 0) {
    if (vertex != 0) g.glDeleteShader(vertex);
    std::fprintf(stderr, "video: atmosphere shader: %s\n", pn_hal_sdl_video_error());
    return false;
  }
  a.program = link_program(vertex, fragment);
  if (a.program == 0) {
    std::fprintf(stderr, "video: atmosphere program: %s\n", pn_hal_sdl_video_error());
    return false;
  }
  look_up_uniforms(a);
  // glUniform1i writes to the program in use, hence the switch here and back. Unit 2 for u_cover
  // matches the unit the cover map is bound to below.
  g.glUseProgram(a.program);
  g.glUniform1i(uniform(a.program, "u_texture"), 0);
  g.glUniform1i(uniform(a.program, "u_cover"), 2);
  g.glUniform1i(a.u.surf, 0);
  g.glUseProgram(r.program);
  a.current = false;
  a.sent = AtmosphereSent{};
  a.sent.surf = 0;
  g.glBindVertexArray(r.vertex_array);
  g.glBindBuffer(GL_ARRAY_BUFFER, r.vertex_buffer);
  // Byte 20 is the second colour, after four floats and the first colour. GL_BGRA with normalising
  // turns its fourth byte into an alpha from 0 to 1. The buffer must be bound first, because the
  // vertex array records it with the pointer.
  g.glVertexAttribPointer(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PnHalVertex), reinterpret_cast<const void*>(20));
  g.glEnableVertexAttribArray(3);
  std::printf("video: atmosphere program built\n");
  std::fflush(stdout);
  return true;
}

// Adds the points of a draw with a lamp texture to the level's lamp table. Running out of memory
// throws to atmosphere_draw, which gives up the search and keeps the draw.
void lamp_search(const Texture& texture, std::uint32_t primitive, const PnHalVertex* vertices, std::uint32_t count) {
  Renderer& r = renderer();
  Atmosphere& a = r.atmosphere;
  std::vector<atmos::Vec3>& samples = a.samples;
  samples.clear();
  atmos::lamp_samples(a.record, primitive, vertices, count, samples);
  for (const atmos::Vec3& at : samples) {
    if (!a.lamps.add(at, texture.lamp_colour)) continue;
    const std::size_t n = a.lamps.lamps().size();
    if (n == 1 || n == 8 || n == 32 || n == 128 || n == 512) {
      std::printf("video: lit lamps %d (level %d)\n", static_cast<int>(n), a.record.level);
      std::fflush(stdout);
    }
  }
  r.stats.lamps_found = static_cast<std::uint32_t>(a.lamps.lamps().size());
}

// Stores the value as well as comparing it, so a caller that gets true must send the uniform at
// once, or the program and the record of it drift apart.
template <typename T>
bool changed(T& sent, T value) {
  if (sent == value) return false;
  sent = value;
  return true;
}

bool surface_allowed(const DrawRun& run) {
  if ((run.flags & PN_DRAW_BLEND) == 0) return true;
  return !(run.dst_blend == PN_BLEND_ONE || run.dst_blend == PN_BLEND_INV_SRC_COLOR || run.src_blend == PN_BLEND_ZERO ||
           run.blend_op != PN_BLEND_OP_ADD);
}

void send_view(Atmosphere& a) {
  const Renderer& r = renderer();
  const PnHalAtmosphere& rec = a.record;
  const bool made = r.target.framebuffer != 0;
  const int tw = made ? r.target.width : r.mode.width;
  const int th = made ? r.target.height : r.mode.height;
  if (a.sent.view_serial == a.serial && a.sent.view_width == tw && a.sent.view_height == th) return;
  a.sent.view_serial = a.serial;
  a.sent.view_width = tw;
  a.sent.view_height = th;
  g.glUniform4f(a.u.view_pos, rec.view_pos[0], rec.view_pos[1], rec.view_pos[2], 0.0f);
  g.glUniform4fv(a.u.view_inv, 3, &rec.view_inv[0][0]);
  g.glUniform4fv(a.u.proj, 1, rec.proj);
  // The shader scales pixel positions back to the mode's size: with a target 1280 wide and a mode
  // 640 wide, pixel centre 640.5 becomes 320.25, and 319.75 after the half pixel is taken off.
  g.glUniform4f(a.u.screen, static_cast<float>(r.mode.width), static_cast<float>(r.mode.height),
                static_cast<float>(tw), static_cast<float>(th));
}

}  // namespace

bool atmosphere_run(std::uint32_t flags) {
  const Atmosphere& a = renderer().atmosphere;
  return (flags & PN_DRAW_ATMOSPHERE) != 0 && a.valid && a.program != 0;
}

namespace {

// A sky draw while the band is on: its edges widen the band. Such draws
// queue and merge like any other, since the band only widens within a level
// and every sky run of a flush is sent the band as it is then.
bool sky_band_draw(std::uint32_t flags) {
  return atmosphere_run(flags) && layer_of(flags) == 1 && renderer().atmosphere.record.sky_h[3] > 0.5f;
}

}  // namespace

void empty_sky_band(Atmosphere& a) {
  // A minimum above the maximum is what the shader reads as a sector with no sky; it then uses the
  // neighbouring sector, or leaves the pixel as it is when both are empty.
  for (int i = 0; i < atmos::kSectors; ++i) {
    a.sky_band[static_cast<std::size_t>(2 * i)] = 10.0f;
    a.sky_band[static_cast<std::size_t>(2 * i + 1)] = -10.0f;
  }
}

// Marks the run and examines its vertices while they are at hand. Lamps found here only enter the
// table; which ones are shown is chosen when a record arrives, so a new lamp lights nothing before
// the next record.
void atmosphere_draw(const PnHalDrawState& state, std::uint32_t primitive, const PnHalVertex* vertices,
                     std::uint32_t count, DrawRun& run) {
  Renderer& r = renderer();
  Atmosphere& a = r.atmosphere;
  run.atmosphere = atmosphere_run(state.flags);
  if (!run.atmosphere) return;
  r.stats.atmosphere_draws++;
  const int layer = layer_of(state.flags);
  const bool shape = is_list_or_fan(primitive) && count >= 3;
  try {
    if (sky_band_draw(state.flags) && a.record.proj[0] > 0.0f && shape) {
      atmos::harvest_sky(a.record, primitive, vertices, count, a.sky_band);
    }
    const Texture* texture = live_texture(state.texture);
    if (layer == 0 && r.lamp_textures.detection && texture != nullptr && texture->lamp) {
      r.stats.lamp_searches++;
      if (a.record.lit[3] > 0.0f && shape) lamp_search(*texture, primitive, vertices, count);
    }
  } catch (const std::bad_alloc&) {
    // no room for more lamps: the draw goes on without them
  }
}

// Switches to the program if needed and sends only what differs from sent, apart from the sky
// values. It reads the held record, not a copy in the run, which is why a new record flushes the
// queue first.
void apply_atmosphere_run(const DrawRun& run) {
  Renderer& r = renderer();
  Atmosphere& a = r.atmosphere;
  const AtmosphereUniforms& u = a.u;
  AtmosphereSent& sent = a.sent;
  const PnHalAtmosphere& rec = a.record;
  if (!a.current) {
    g.glUseProgram(a.program);
    a.current = true;
    r.stats.program_switches++;
  }
  if (changed(sent.mode, static_cast<int>(run.mode))) g.glUniform1i(u.mode, static_cast<GLint>(run.mode));

  const int layer = layer_of(run.flags);
  const bool perspective = (run.flags & PN_DRAW_PERSPECTIVE) != 0;
  const bool focal = rec.proj[0] > 0.0f;
  const Texture* texture = live_texture(run.texture);
  std::array<float, 4> lit{0, 0, 0, 0};
  if (layer == 0 && r.lamp_textures.detection && texture != nullptr && texture->lamp) {
    // The texture's phase staggers the switch-on: with lit[0] at 0.5, phase 0 gives 0.8 and phase
    // 255 gives 0.2; with lit[0] at 1 both reach full strength.
    lit = {std::clamp(rec.lit[0] * 1.6f - texture->lamp_phase / 255.0f * 0.6f, 0.0f, 1.0f), rec.lit[1], rec.lit[2],
           (run.flags & PN_DRAW_BLEND) != 0 ? 1.0f : 2.0f};
  }
  if (changed(sent.lit, lit)) g.glUniform4fv(u.lit, 1, lit.data());

  // Lamp light needs a world position rebuilt from depth, so draws without perspective and records
  // without a positive proj[0] get none.
  const int lamps = layer != 1 && focal && perspective ? a.shown : 0;
  const bool sky = layer == 1 && focal && rec.sky_h[3] > 0.5f;
  // The cover map has to belong to the record's level, otherwise its heights would describe other
  // ground.
  const bool surface = layer == 0 && perspective && focal && a.cover_texture != 0 && a.cover_level == rec.level &&
                       (rec.surface[0] > 0.0f || rec.surface[1] > 0.0f) && surface_allowed(run);
  if (changed(sent.lamps, lamps)) g.glUniform1i(u.lamps, lamps);
  if (changed(sent.sky_on, sky ? 1 : 0)) g.glUniform1i(u.sky_on, sky ? 1 : 0);
  if (changed(sent.surf, surface ? 1 : 0)) g.glUniform1i(u.surf, surface ? 1 : 0);
  if (lamps > 0) r.stats.atmosphere_lit_calls++;
  if (sky) r.stats.atmosphere_sky_calls++;
  if (surface) r.stats.atmosphere_wet_calls++;

  if (lamps > 0 || sky || surface) send_view(a);
  if (sky) {
    // Sent for each sky run without a check, because the band can widen while the serial stays the
    // same.
    g.glUniform4fv(u.sky_h, 1, rec.sky_h);
    g.glUniform4fv(u.sky_z, 1, rec.sky_z);
    g.glUniform4fv(u.sky_band, atmos::kSectors / 2, a.sky_band.data());
  }
  // The serial covers the record, and a new cover map resets surface_serial to -1, so cover_at
  // also goes out after a change of map alone.
  if (surface && changed(sent.surface_serial, a.serial)) {
    g.glUniform4fv(u.surface, 1, rec.surface);
    g.glUniform4fv(u.reflect, 1, rec.reflection);
    g.glUniform4fv(u.cover_at, 1, a.cover_at.data());
  }
  if (lamps > 0) {
    if (changed(sent.lamp_gain, layer == 2 ? 0.6f : 1.0f)) g.glUniform1f(u.lamp_gain, sent.lamp_gain);
    if (changed(sent.lamp_serial, a.serial)) {
      g.glUniform4fv(u.lamp_pos, atmos::kShown, a.shown_pos.data());
      g.glUniform4fv(u.lamp_col, atmos::kShown, a.shown_col.data());
    }
  }

  if (changed(sent.target, perspective ? 1 : 0)) {
    g.glUniform4f(u.target, static_cast<float>(r.mode.width), static_cast<float>(r.mode.height),
                  perspective ? 1.0f : 0.0f, 0.0f);
  }
  if (changed(sent.flat, (run.flags & PN_DRAW_FLAT) != 0 ? 1 : 0)) g.glUniform1i(u.flat, sent.flat);
  if (changed(sent.alpha_test, (run.flags & PN_DRAW_ALPHA_TEST) != 0 ? 1 : 0)) g.glUniform1i(u.alpha_test, sent.alpha_test);
  if (changed(sent.alpha_ref, static_cast<int>(run.alpha_ref))) g.glUniform1f(u.alpha_ref, run.alpha_ref / 255.0f);
  if (changed(sent.coverage, run.coverage ? 1 : 0)) g.glUniform1i(u.coverage, sent.coverage);

  const int graded = layer == 3 ? 0 : layer;
  // A new record sets dirty, which resends the grade even for the same layer. Layer 1 gets no
  // distance fog, since its strength is sent as zero; the fog carried by the vertices still
  // applies.
  if (a.dirty || sent.graded_layer != graded) {
    sent.graded_layer = graded;
    a.dirty = false;
    g.glUniform4fv(u.grade, 1, rec.grade[graded]);
    g.glUniform4fv(u.tone, 1, rec.tone[graded]);
    g.glUniform4f(u.fog, rec.fog[0], rec.fog[1], rec.fog[2], graded == 1 ? 0.0f : rec.fog[3]);
    g.glUniform1f(u.distance, rec.distance);
  }
}

void forget_atmosphere_tracking() {
  AtmosphereSent& sent = renderer().atmosphere.sent;
  // -1 lies outside the values a run sends, so the next run sends each of these again. The fields
  // tied to a serial, surf and the graded layer keep their memory.
  sent.mode = sent.lamps = sent.sky_on = -1;
  sent.target = sent.flat = sent.alpha_test = sent.alpha_ref = sent.coverage = -1;
  sent.lit = {-1, -1, -1, -1};
  sent.lamp_gain = -1;
}

void leave_atmosphere() {
  Renderer& r = renderer();
  if (!r.atmosphere.current) return;
  g.glUseProgram(r.program);
  r.atmosphere.current = false;
}

void lit_classify(Texture& texture, const void* pixels, std::int32_t pitch, UploadKey& upload_key) {
  texture.lamp = false;
  const int bytes = lamps::texel_bytes(texture.format);
  // Padded rows, empty sizes and formats without a texel size are turned away with the lamp mark
  // already cleared, so a texture that was a lamp before does not stay one.
  if (bytes == 0 || texture.width <= 0 || texture.height <= 0 || pitch != texture.width * bytes) return;
  const std::uint64_t key = upload_key.get();
  if (!lamps::is_lamp(key, renderer().lamp_textures.overrides)) return;
  texture.lamp_colour = lamps::lamp_colour(texture.format, pixels, texture.width, texture.height);
  texture.lamp = true;
  // Bits 8 to 15 of the key give a phase that is the same at each upload with the same key: a key
  // ending in hex A1B2 gives A1, or 161.
  texture.lamp_phase = static_cast<std::uint8_t>((key >> 8) & 0xFF);
}

void release_atmosphere() {
  Renderer& r = renderer();
  Atmosphere& a = r.atmosphere;
  if (a.program != 0) g.glDeleteProgram(a.program);
  if (a.cover_texture != 0) g.glDeleteTextures(1, &a.cover_texture);
  // Clears tried too, so the program can be built again later; lamp_textures lies outside this
  // state and is kept.
  a = Atmosphere{};
}

}  // namespace plankrun::video::glr

namespace plankrun::video {

using namespace glr;

void pn_hal_sdl_video_gl_atmosphere(const PnHalAtmosphere* atmosphere) {
  try {
    Renderer& r = renderer();
    if (r.context == nullptr) return;
    // Runs already queued must be drawn with the old record before it is replaced. A null record
    // stops after these two calls and leaves the held one valid.
    flush_draws();
    leave_atmosphere();
    if (atmosphere == nullptr || !build_program()) return;
    Atmosphere& a = r.atmosphere;
    std::memcpy(&a.record, atmosphere, sizeof a.record);
    // The step from -2 goes to 0 and passes over -1, which in sent means never sent.
    a.serial = a.serial == -2 ? 0 : a.serial + 1;
    a.valid = true;
    a.dirty = true;
    if (a.record.level != a.sky_level) {
      a.sky_level = a.record.level;
      empty_sky_band(a);
    }
    a.shown = 0;
    if (r.lamp_textures.detection) {
      if (a.record.level != a.lamp_level) {
        a.lamp_level = a.record.level;
        a.lamps.clear();
      }
      if (a.record.lit[3] > 0.0f && a.record.proj[0] > 0.0f && !a.lamps.lamps().empty()) {
        a.shown = atmos::choose_shown(a.lamps.lamps(), a.record, a.shown_pos, a.shown_col);
      }
    }
    r.stats.lamps_found = static_cast<std::uint32_t>(a.lamps.lamps().size());
    r.stats.lamps_lit = static_cast<std::uint32_t>(a.shown);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "video: atmosphere: %s\n", e.what());
  }
}

void pn_hal_sdl_video_gl_cover(const PnHalCoverMap* cover) {
  try {
    Renderer& r = renderer();
    // The cell size test is a negation so that a value that is not a number is refused too.
    if (r.context == nullptr || cover == nullptr || cover->heights == nullptr || cover->cells_x <= 0 ||
        cover->cells_z <= 0 || !(cover->cell_size > 0.0f)) {
      return;
    }
    GLint largest = 0;
    g.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (cover->cells_x > largest || cover->cells_z > largest) {
      std::fprintf(stderr, "video: cover map %dx%d is larger than the textures can be (%d): no wet ground or snow\n",
                   cover->cells_x, cover->cells_z, largest);
      return;
    }
    flush_draws();
    leave_atmosphere();
    const std::size_t cells = static_cast<std::size_t>(cover->cells_x) * static_cast<std::size_t>(cover->cells_z);
    std::vector<float> heights(cover->heights, cover->heights + cells);
    Atmosphere& a = r.atmosphere;
    if (a.cover_texture == 0) g.glGenTextures(1, &a.cover_texture);
    // The map stays bound to unit 2, where the shader's u_cover looks for it; unit 0 is made
    // active again once the upload is done.
    g.glActiveTexture(GL_TEXTURE2);
    g.glBindTexture(GL_TEXTURE_2D, a.cover_texture);
    g.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    g.glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, cover->cells_x, cover->cells_z, 0, GL_RED, GL_FLOAT, heights.data());
    g.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Without mipmaps the default minifying filter would leave the texture incomplete. The shader
    // fetches whole cells and blends four open or covered results itself, so no filtering is
    // wanted.
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.glActiveTexture(GL_TEXTURE0);
    r.tracked.texture = 0xFFFFFFFFu;
    a.cover_level = cover->level;
    // The third value turns world units into cells: with cells of 64 from origin 0, x = 160 gives
    // 2.5, and the shader's half cell shift makes that exactly cell 2.
    a.cover_at = {cover->origin_x, cover->origin_z, 1.0f / cover->cell_size, kCoverDepth};
    a.sent.surface_serial = -1;
    std::printf("video: cover map of level %d, %dx%d cells of %.0f\n", cover->level, cover->cells_x, cover->cells_z,
                static_cast<double>(cover->cell_size));
    std::fflush(stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "video: cover map: %s\n", e.what());
  }
}

void pn_hal_sdl_video_gl_lit_textures(const char* text) {
  try {
    Renderer& r = renderer();
    if (r.context != nullptr) flush_draws();
    // A null or empty list still turns detection on and just leaves no overrides. The old list is
    // cleared before parsing, so a parse that throws leaves none rather than the old ones.
    r.lamp_textures.detection = true;
    r.lamp_textures.overrides.clear();
    if (text == nullptr || *text == '\0') return;
    r.lamp_textures.overrides = lamps::parse_list(std::string_view(text));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "video: lamp textures: %s\n", e.what());
  }
}

}  // namespace plankrun::video
