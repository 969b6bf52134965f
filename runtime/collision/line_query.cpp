// The entry of a line query from native code and the thin zone-query
// native, and the multiply-divide the walk computes its crossings with.

#include "runtime/collision/collision_kit.h"
#include "runtime/collision/collision_records.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/q12_float.h"

namespace plankrun::runtime::collision {

namespace {
constexpr int kDoublePrecision = 1;
}  // namespace

// The face test gets its line parameter here: with plane distances 3000 and -1000, 3000 * 16384 /
// 4000 gives 12288, three quarters of the way along.
std::int32_t CollisionKit::mul_div(std::int32_t a, std::int32_t b, std::int32_t c) {
  return mathkit::q12::mul_div_truncated(a, b, c, kDoublePrecision);
}

void take_scripted_answer(pcplatform::PcKit& bridge, std::uint32_t line_address) {
  auto& services = bridge.services;
  // With a host present the walk's own result stands.
  if (services.host != nullptr) return;
  const std::string name = pcplatform::engine_service_name(address::kQueryZoneCollision);
  const guest::SLineInfoView line(bridge.memory, line_address);
  // All three reads use the same name, so only their order tells body, normal Y and position Y
  // apart.
  line.set_hit_body(services.value(name, 0));
  line.set_hit_normal(1, static_cast<std::int32_t>(services.value(name, 0)));
  line.set_hit_position(1, static_cast<std::int32_t>(services.value(name, 0)));
}

// Coordinates are Q12, 4096 to the unit; the result is the hit object's address, or 0 for no hit.
std::uint32_t CollisionKit::query_line(const std::array<std::int32_t, 3>& start,
                                       const std::array<std::int32_t, 3>& end, std::uint32_t line_address) {
  const guest::SLineInfoView line(bridge.memory, line_address);
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    line.set_line_start(axis, start[axis]);
    line.set_line_end(axis, end[axis]);
  }
  // Must follow the end points, since bounds, length and matrix are derived from them, and precede
  // the walk, since it clears the last hit.
  bridge.engine(address::kInitCollisionQuery, {line_address});
  // The 1 has the linked objects tested before the blockmap cells.
  bridge.engine(address::kQueryZoneCollision, {line_address, 1});
  take_scripted_answer(bridge, line_address);
  return line.hit_body();
}

// 0x466090 M3D_QueryZoneCollision
void CollisionKit::query_zone_collision(std::uint32_t line, std::uint32_t prepare_objects) {
  zone_collision_broadphase(line, prepare_objects);
}

}  // namespace plankrun::runtime::collision
