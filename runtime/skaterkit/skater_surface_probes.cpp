// The surface probes of the swept contact state and the rail code: a zone
// query on a line record (its 80 answer bytes taken from the script without a
// live host), the same with the hit face's flags published, the skater's
// basis turned onto a hit surface, and the last surface normal kept with the
// time spent on it.

#include "runtime/bridge/scalar_views.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;

constexpr std::uint32_t kAnswerWords = 20;              // the 80 bytes from the hit distance on
constexpr std::uint32_t kNormalXy = guest::SLineInfoView::kHitNormal;
constexpr std::uint32_t kNormalZ = guest::SLineInfoView::kHitNormal + 4;

std::int32_t hit_normal(flat_memory::RetailMemory& memory, std::uint32_t line, std::uint32_t axis) {
  return views::short_at(memory, line + kNormalXy + 2 * axis);
}

}  // namespace

void SkaterKit::zone_query(std::uint32_t line) {
  query_probe_line(line);
  if (!replaying()) return;
  for (std::uint32_t i = 0; i < kAnswerWords; ++i) {
    views::set_word_at(bridge.memory, line + guest::SLineInfoView::kHitDistance + 4 * i,
                       scripted_word(calls::kQueryZoneCollision));
  }
}

void SkaterKit::cast_line(std::uint32_t line) {
  zone_query(line);
  read_surface_flags(line);
}

void SkaterKit::stand_on_surface(std::uint32_t skater, std::uint32_t line) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const std::uint32_t xy = views::word_at(memory, line + kNormalXy), z = views::word_at(memory, line + kNormalZ);
  remove_normal_component(f.at(kForward), xy, z);
  normalize_fixed12(f.at(kForward));
  for (std::uint32_t axis = 0; axis < 3; ++axis) f.set32(kUp + 4 * axis, hit_normal(memory, line, axis));
  gte_cross(f.at(kForward), f.at(kUp), f.at(kRight));
  publish_orientation_basis(skater);
  const std::int32_t nx = hit_normal(memory, line, 0), ny = hit_normal(memory, line, 1),
                     nz = hit_normal(memory, line, 2);
  f.set16(kSurfaceNormal + 2, static_cast<std::uint32_t>(ny));
  f.set32(kSurfaceNormalWide + 4, ny);
  f.set16(kSurfaceNormal, static_cast<std::uint32_t>(nx));
  f.set32(kSameNormalTime, 0u);
  f.set16(kSurfaceNormal + 4, static_cast<std::uint32_t>(nz));
  f.set32(kSurfaceNormalWide, nx);
  f.set32(kSurfaceNormalWide + 8, nz);
  remove_normal_component(f.at(kVelocity), xy, z);
}

void SkaterKit::remember_normal(std::uint32_t skater, std::uint32_t line) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  bool same = true;
  for (std::uint32_t axis = 0; axis < 3; ++axis) same &= hit_normal(memory, line, axis) == f.i16(kSurfaceNormal + 2 * axis);
  if (same) {
    f.set32(kSameNormalTime, mathkit::gte::wrap_add(f.i32(kSameNormalTime), views::global_int(memory, kFrameTimeWord)));
    return;
  }
  f.set32(kSameNormalTime, 0u);
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    f.set16(kSurfaceNormal + 2 * axis, static_cast<std::uint32_t>(hit_normal(memory, line, axis)));
  }
}

}  // namespace plankrun::runtime::skaterkit
