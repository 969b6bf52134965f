/*
 * Checks the state in which a newly built draw kit starts, by flattening it into a list of named
 * non-zero values and comparing that with the expected defaults. A visitor is applied field by
 * field; it opens arrays, vertices and atmosphere records down to scalars and appends in visiting
 * order. A wrong default and a field that should have been zero therefore both show up as a
 * difference between two lists. Meshes and cover layers are not part of that list and are checked
 * for emptiness on their own.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "kitdll/kits/kits.h"

namespace plankrun::testing {
namespace {

using runtime::drawkit::DrawKit;

// One scalar of the draw kit's state that does not read zero.
struct Value {
  // Path of the scalar as the walk spells it, for instance "sky_view.rotation[4]".
  std::string field;
  // Integers, flags and floats are all widened to double so that they fit one list; a set flag
  // reads 1.
  double value;
  // Compares name and value exactly, without a tolerance, and is what lets two vectors of values
  // be compared with ==.
  bool operator==(const Value&) const = default;
};

// GoogleTest finds this through the namespace of Value; without it a failed comparison would print
// the entries as raw bytes.
void PrintTo(const Value& v, std::ostream* os) { *os << v.field << " = " << v.value; }

// Walks every scalar of the state in field order and keeps the non-zero ones.
class NonZero {
 public:
  // The end of every recursion. A value equal to T{} is dropped, which includes a negative zero,
  // while a NaN is unequal to everything and so is kept and reported.
  template <typename T>
  void operator()(const std::string& field, const T& value) {
    if (value != T{}) found.push_back({field, static_cast<double>(value)});
  }
  // More specialised than the scalar template, so arrays come here. Each element goes back through
  // overload resolution, which lets nested arrays and arrays of structs open up further.
  template <typename T, std::size_t N>
  void operator()(const std::string& field, const std::array<T, N>& values) {
    for (std::size_t i = 0; i < N; ++i) (*this)(field + "[" + std::to_string(i) + "]", values[i]);
  }
  // The same for built-in arrays, which std::array's overload does not match.
  template <typename T, std::size_t N>
  void operator()(const std::string& field, const T (&values)[N]) {
    for (std::size_t i = 0; i < N; ++i) (*this)(field + "[" + std::to_string(i) + "]", values[i]);
  }
  // A non-template overload is preferred over the scalar template for an equally good match, so a
  // vertex is split into its fields instead of being compared as a whole.
  void operator()(const std::string& field, const PnHalVertex& v) {
    (*this)(field + ".x", v.x);
    (*this)(field + ".y", v.y);
    (*this)(field + ".z", v.z);
    (*this)(field + ".rhw", v.rhw);
    (*this)(field + ".color", v.color);
    (*this)(field + ".specular", v.specular);
    (*this)(field + ".u", v.u);
    (*this)(field + ".v", v.v);
  }
  void operator()(const std::string& field, const PnHalAtmosphere& a) {
    (*this)(field + ".revision", a.revision);
    // Here the index becomes part of the name without brackets, as in ".grade0"; any index inside
    // the row is appended in brackets by the recursion.
    for (int i = 0; i < 3; ++i) (*this)(field + ".grade" + std::to_string(i), a.grade[i]);
    for (int i = 0; i < 3; ++i) (*this)(field + ".tone" + std::to_string(i), a.tone[i]);
    (*this)(field + ".fog", a.fog);
    (*this)(field + ".distance", a.distance);
    (*this)(field + ".lit", a.lit);
    (*this)(field + ".view_pos", a.view_pos);
    for (int i = 0; i < 3; ++i) (*this)(field + ".view_inv" + std::to_string(i), a.view_inv[i]);
    (*this)(field + ".proj", a.proj);
    (*this)(field + ".level", a.level);
    (*this)(field + ".sky_h", a.sky_h);
    (*this)(field + ".sky_z", a.sky_z);
    (*this)(field + ".surface", a.surface);
    (*this)(field + ".reflection", a.reflection);
  }

  // Filled in call order, so the order of the calls is part of what a test compares.
  std::vector<Value> found;
};

// The walk is written out by hand: a scalar added to the draw kit must be added here at its place
// in the field order, or a non-zero default in it goes unnoticed.
std::vector<Value> non_zero_state(const DrawKit& k) {
  NonZero w;
  for (std::size_t i = 0; i < k.staging.size(); ++i) w("staging[" + std::to_string(i) + "]", k.staging[i]);
  w("x_shift", k.x_shift);
  w("hud_group", k.hud_group);
  w("skip_translation", k.skip_translation);
  w("flat_draw", k.flat_draw);
  w("drawn_3d", k.drawn_3d);
  w("psx_colour", k.psx_colour);
  w("fogged_colours", k.fogged_colours);
  w("lit_colours", k.lit_colours);
  w("raw_colours", k.raw_colours);
  w("fog_levels", k.fog_levels);
  w("atmosphere_active", k.atmosphere_active);
  w("layer_code", k.layer_code);

  // Names from here on leave out the "atmosphere" prefix, so "haze" means atmosphere.haze.
  const auto& a = k.atmosphere;
  w("sky_pending", a.sky_pending);
  w("sky_view.rotation", a.sky_view.rotation);
  w("sky_view.focal", a.sky_view.focal);
  w("sky_view.centre_x", a.sky_view.centre_x);
  w("sky_view.centre_y", a.sky_view.centre_y);
  w("sky_view.width", a.sky_view.width);
  w("sky_view.height", a.sky_view.height);
  w("sky_time", a.sky_time);
  w("shadow_factor", a.shadow_factor);
  w("haze", a.haze);
  w("backdrop_pending", a.backdrop_pending);
  w("record", a.record);
  w("clouds_on", a.clouds_on);
  w("clouds.coverage", a.clouds.coverage);
  w("clouds.lit", a.clouds.lit);
  w("clouds.shade", a.clouds.shade);
  w("clouds.glow", a.clouds.glow);
  w("clouds.sun", a.clouds.sun);
  w("precipitation_pending", a.precipitation_pending);
  w("precipitation.kind", a.precipitation.kind);
  w("precipitation.intensity", a.precipitation.intensity);
  w("precipitation.wind", a.precipitation.wind);
  w("precipitation.daylight", a.precipitation.daylight);
  w("precipitation.time", a.precipitation.time);
  w("camera.position", a.camera.position);
  w("camera.rotation", a.camera.rotation);
  w("camera.projection_distance", a.camera.projection_distance);
  w("camera.centre_x", a.camera.centre_x);
  w("camera.centre_y", a.camera.centre_y);
  w("camera.depth_scale", a.camera.depth_scale);
  w("camera.width", a.camera.width);
  w("camera.height", a.camera.height);
  w("camera.x_offset", a.camera.x_offset);
  w("cover.valid", a.cover.valid);
  w("cover.origin_x", a.cover.origin_x);
  w("cover.origin_z", a.cover.origin_z);
  w("cover.cell_size", a.cover.cell_size);
  w("cover.cells_x", a.cover.cells_x);
  w("cover.cells_z", a.cover.cells_z);
  w("cover.triangles", a.cover.triangles);
  w("cover_head", a.cover_head);
  w("cover_level", a.cover_level);
  w("surface.wet", a.surface.wet);
  w("surface.snow", a.surface.snow);
  w("surface_level", a.surface_level);
  w("sent_cover_level", a.sent_cover_level);
  return w.found;
}

class DrawKitStateTest : public ::testing::Test {
 protected:
  runtime::flat_memory::RetailMemory memory;
  runtime::RetailServices services;
  // Declared last so that memory and services exist before the kits are built on them and are
  // destroyed after them.
  std::unique_ptr<kitdll::Kits> kits = std::make_unique<kitdll::Kits>(memory, services);
};

TEST_F(DrawKitStateTest, KitsConstructorSetsTheDefaultsInFieldOrderAndZeroElsewhere) {
  // The constructor's list: -1, -1 (i32); the floats; -1 (i32); -1 (64-bit,
  // the last two levels together).
  const std::vector<Value> expected = {
      {"hud_group", -1},
      {"layer_code", -1},
      {"sky_view.rotation[0]", 1.0},
      {"sky_view.rotation[4]", 1.0},
      {"sky_view.rotation[8]", 1.0},
      {"sky_view.focal", 384.0},
      {"sky_view.centre_x", 320.0},
      {"sky_view.centre_y", 240.0},
      {"sky_view.width", 640.0},
      {"sky_view.height", 480.0},
      {"shadow_factor", 1.0},
      {"clouds.sun[1]", -1.0},
      {"precipitation.intensity", 0.5},
      {"precipitation.daylight", 1.0},
      {"camera.rotation[0]", 1.0},
      {"camera.rotation[4]", 1.0},
      {"camera.rotation[8]", 1.0},
      {"camera.projection_distance", 384.0},
      {"camera.centre_x", 320.0},
      {"camera.centre_y", 240.0},
      {"camera.depth_scale", 16.0},
      {"camera.width", 640.0},
      {"camera.height", 480.0},
      {"cover.cell_size", 128.0},
      {"cover_level", -1},
      {"surface_level", -1},
      {"sent_cover_level", -1},
  };
  // Fields missing from the expected list are checked too, because a non-zero one would add an
  // entry. The rotations appear as entries 0, 4 and 8 only, the diagonal of a 3x3 identity matrix,
  // and the centre (320, 240) is half of 640x480.
  EXPECT_EQ(non_zero_state(kits->draw_kit), expected);
}

TEST_F(DrawKitStateTest, StartsWithEmptyMeshesAndNoCover) {
  const auto& a = kits->draw_kit.atmosphere;
  EXPECT_TRUE(a.sky_mesh.empty());
  EXPECT_TRUE(a.cloud_mesh.empty());
  EXPECT_TRUE(a.precipitation_mesh.empty());
  EXPECT_TRUE(a.cover.layers.empty());
  EXPECT_TRUE(a.top_layer.empty());
  // Both levels are written as one 64-bit -1.
  std::int64_t levels = 0;
  // The 8-byte read below is valid only if the two 4-byte levels are neighbours; a field placed
  // between them stops the build here.
  static_assert(offsetof(runtime::drawkit::AtmosphereState, sent_cover_level) ==
                offsetof(runtime::drawkit::AtmosphereState, surface_level) + 4);
  // Copying the bytes avoids reading a 32-bit field through a 64-bit pointer. Two neighbouring -1
  // values set all 64 bits, which again reads as -1.
  std::memcpy(&levels, &a.surface_level, sizeof levels);
  EXPECT_EQ(levels, -1);
}

}  // namespace
}  // namespace plankrun::testing
