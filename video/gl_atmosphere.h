#pragma once
// Inside the OpenGL table: the atmosphere program's state (the held record
// and its scene serial, the sky band, the level's lamps, the cover texture,
// what was last sent) and the operations the draw and texture files call.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/hal/pn_hal.h"
#include "video/gl_api.h"
#include "video/atmosphere_geometry.h"
#include "video/gl_upload_key.h"
#include "video/lit_texture_list.h"

namespace plankrun::video::glr {

struct DrawRun;
struct Texture;


struct AtmosphereUniforms {
  GLint target = -1, mode = -1, flat = -1, alpha_test = -1, alpha_ref = -1, coverage = -1, grade = -1, tone = -1,
        fog = -1, distance = -1, lit = -1, view_pos = -1, view_inv = -1, proj = -1, screen = -1, lamps = -1,
        lamp_gain = -1, sky_on = -1, sky_h = -1, sky_z = -1, sky_band = -1, lamp_pos = -1, lamp_col = -1, surf = -1,
        surface = -1, reflect = -1, cover_at = -1;
};

// What the atmosphere program was last given, so that each uniform is sent
// only when it changes (forgotten when the program is built).
struct AtmosphereSent {
  int mode = -1, lamps = -1, sky_on = -1, surf = -1;
  int target = -1, flat = -1, alpha_test = -1, alpha_ref = -1, coverage = -1;
  std::array<float, 4> lit{-1, -1, -1, -1};
  float lamp_gain = -1;
  int graded_layer = -1;
  std::int64_t view_serial = -1, lamp_serial = -1, surface_serial = -1;
  int view_width = -1, view_height = -1;
};

struct Atmosphere {
  GLuint program = 0;
  bool tried = false;
  bool current = false;
  AtmosphereUniforms u;
  AtmosphereSent sent;

  PnHalAtmosphere record{};
  std::int64_t serial = 0;  // never -1, which marks uniforms never sent
  bool valid = false;
  bool dirty = false;

  std::int32_t sky_level = INT32_MIN;
  std::array<float, 2 * atmos::kSectors> sky_band{};  // (min, max) a sector

  std::int32_t lamp_level = INT32_MIN;
  atmos::LampTable lamps;
  std::vector<atmos::Vec3> samples;  // a lamp draw's points, kept so that lamp draws allocate nothing
  int shown = 0;
  std::array<float, 4 * atmos::kShown> shown_pos{};
  std::array<float, 4 * atmos::kShown> shown_col{};

  GLuint cover_texture = 0;
  std::int32_t cover_level = -1;
  std::array<float, 4> cover_at{};
};

// Lamp detection: on once the lamp-texture list was given; survives shutdown.
struct LampTextures {
  bool detection = false;
  std::vector<lamps::Override> overrides;
};

// The sky band's empty sectors (min 10, max -10).
void empty_sky_band(Atmosphere& a);
// From draw_impl, before a draw is queued.
void atmosphere_draw(const PnHalDrawState& state, std::uint32_t primitive, const PnHalVertex* vertices,
                     std::uint32_t count, DrawRun& run);
// True when a run of this state goes through the atmosphere program.
bool atmosphere_run(std::uint32_t flags);
// Uses the atmosphere program for a run and sends its uniforms.
void apply_atmosphere_run(const DrawRun& run);
// Forgets the per-run uniforms sent (at the start of a flush).
void forget_atmosphere_tracking();
// Leaves the atmosphere program (the main one becomes current).
void leave_atmosphere();
// The lamp test of a full upload (texture_update).
void lit_classify(Texture& texture, const void* pixels, std::int32_t pitch, UploadKey& key);
// Deletes the program and the cover texture and forgets the record.
void release_atmosphere();

std::string atmosphere_vertex_shader();
extern const char* const kAtmosphereFragmentShader;

}  // namespace plankrun::video::glr
