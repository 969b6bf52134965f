// Line of sight and ground height: a line query record in the natives'
// scratch area, run through the level's collision by retail address, and the
// hit read back out of it.

#include "runtime/bridge/int_vector3_view.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/collision/collision_kit.h"
#include "runtime/core/core_kit.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/gte_arithmetic.h"

namespace plankrun::runtime::core {

namespace {

using guest::SLineInfoView;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_shl;
using mathkit::gte::wrap_sub;
using mathkit::views::component;

constexpr std::uint32_t kQuery = 0x7FF00C00;          // the line query record
constexpr std::uint32_t kLineOfSightFlag = 0x567C84;  // 1 while a line of sight is queried

constexpr std::uint32_t kInitCollisionQuery = 0x4624D0;   // M3D_InitCollisionQuery
constexpr std::uint32_t kQueryZoneCollision = 0x466090;   // M3D_QueryZoneCollision
constexpr std::uint32_t kZoneMask = 1;

// Only surfaces whose normal points at least this steeply towards -y count as ground.
constexpr std::int32_t kGroundNormalY = -3072;

constexpr std::int32_t kNoGround = -1;

void run_query(pcplatform::PcKit& bridge, bool clear_mask_mode) {
  bridge.engine(kInitCollisionQuery, {kQuery});
  if (clear_mask_mode) SLineInfoView(bridge.memory, kQuery).set_query_mask_mode(0);
  bridge.engine(kQueryZoneCollision, {kQuery, kZoneMask});
}

}  // namespace

// 0x4CA0C0 Utils_LineOfSight
// 1 when nothing blocks the line from a to b. The query mask mode byte keeps
// what the initialisation and earlier queries left.
std::uint32_t CoreKit::line_of_sight(std::uint32_t a, std::uint32_t b) {
  auto& memory = bridge.memory;
  const SLineInfoView query(memory, kQuery);
  const guest::RuntimeIntVector3View from(memory, a), to(memory, b);
  for (std::uint32_t i = 0; i < 3; ++i) query.set_line_start(i, component(from, i));
  for (std::uint32_t i = 0; i < 3; ++i) query.set_line_end(i, component(to, i));
  views::set_global_word(memory, kLineOfSightFlag, 1);
  run_query(bridge, false);
  query_result(kQuery);
  const std::uint32_t hit = query.hit_body();
  views::set_global_word(memory, kLineOfSightFlag, 0);
  return hit == 0 ? 1 : 0;
}

// 0x4CA140 Utils_GetGroundHeight
// The height of the ground hit by a vertical line from `above` units on the
// -y side of the point to `below` units on its +y side, or -1 for no hit or a
// hit on a wall (a hit at height -1 cannot be told from a miss).
std::int32_t CoreKit::ground_height(std::uint32_t point, std::int32_t above, std::int32_t below) {
  auto& memory = bridge.memory;
  const SLineInfoView query(memory, kQuery);
  const guest::RuntimeIntVector3View at(memory, point);
  const std::int32_t x = component(at, 0), y = component(at, 1), z = component(at, 2);
  query.set_line_start(0, x);
  query.set_line_start(2, z);
  query.set_line_end(1, wrap_add(y, wrap_shl(below, 12)));
  query.set_line_start(1, wrap_sub(y, wrap_shl(above, 12)));
  query.set_line_end(0, x);
  query.set_line_end(2, z);
  run_query(bridge, true);
  query_result(kQuery);
  if (query.hit_body() == 0) return kNoGround;
  if (query.hit_normal(1) > kGroundNormalY) return kNoGround;
  return query.hit_position(1);
}

// Replay mode only: the three fields the queries read (hit body, normal y,
// hit y) take the next scripted values of the zone query, 0 by default. In
// live mode the engine call has filled the record already.
void CoreKit::query_result(std::uint32_t query) { collision::take_scripted_answer(bridge, query); }

}  // namespace plankrun::runtime::core
