// The skater meets the level: the position write that sweeps the move
// against the collision and falls back to moves keeping fewer of the new
// coordinates, and the response to a surface of known normal (the velocity
// into it removed with a small push out, the orientation turned away from
// it when the skater faces away, and the basis rebuilt).

#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/probe_line.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
using guest::SLineInfoView;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

constexpr std::uint32_t kWorkingNormal = 0x7FF01540;  // i32[3]
constexpr std::uint32_t kTurnMatrix = 0x7FF01550;     // nine i16
constexpr std::uint32_t kTurnAngles = 0x7FF01570;     // i16 x, y, z
constexpr std::int32_t kPushOut = 205;                // 205/4096 along the normal
constexpr std::int32_t kDefaultTurn = 25;

// The fallback ends after a blocked move, each naming the components it
// writes: 0 keeps the old coordinate, 1 takes the new one.
struct Fallback {
  int axes[3];  // -1: not written by this step
  int take[3];
};
constexpr Fallback kFallbacks[6] = {
    {{0, -1, -1}, {0, 0, 0}},  // (ox, y, z)
    {{0, 2, -1}, {1, 0, 0}},   // (x, y, oz)
    {{1, 2, -1}, {0, 0, 1}},   // (x, oy, z)
    {{0, 1, 2}, {1, 0, 0}},    // (x, oy, oz)
    {{0, 1, 2}, {0, 0, 1}},    // (ox, oy, z)
    {{0, 1, 2}, {0, 1, 0}},    // (ox, y, oz)
};

}  // namespace

bool SkaterKit::write_path_probe_hits() {
  query_probe_line();
  const SLineInfoView line(bridge.memory, kProbeLine);
  if (replaying()) line.set_hit_body(scripted_word(calls::kQueryZoneCollision));
  return line.hit_body() != 0;
}

// 0x496060 Skater_PositionWritePath
void SkaterKit::position_write_path(std::uint32_t skater, std::int32_t x, std::int32_t y, std::int32_t z) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  if (f.u32(kPositionPlaced) != 0) {
    f.set32(kPosition, x);
    f.set32(kPosition + 4, y);
    f.set32(kPosition + 8, z);
    return;
  }
  const SkaterFields globals(memory, 0);
  const std::uint32_t saved = globals.u32(kQueryOption);
  globals.set32(kQueryOption, 1u);
  const std::int32_t old[3] = {f.i32(kPosition), f.i32(kPosition + 4), f.i32(kPosition + 8)};
  const std::int32_t wanted[3] = {x, y, z};
  const SLineInfoView line(memory, kProbeLine);
  for (std::uint32_t axis = 0; axis < 3; ++axis) line.set_line_start(axis, old[axis]);
  for (std::uint32_t axis = 0; axis < 3; ++axis) line.set_line_end(axis, wanted[axis]);

  bool clear = !write_path_probe_hits();
  for (const Fallback& step : kFallbacks) {
    if (clear) break;
    for (std::uint32_t i = 0; i < 3; ++i) {
      if (step.axes[i] < 0) continue;
      const auto axis = static_cast<std::uint32_t>(step.axes[i]);
      line.set_line_end(axis, step.take[axis] != 0 ? wanted[axis] : old[axis]);
    }
    clear = !write_path_probe_hits();
  }
  std::int32_t result[3] = {old[0], old[1], old[2]};
  if (clear) {
    for (std::uint32_t axis = 0; axis < 3; ++axis) result[axis] = line.line_end(axis);
  }
  f.set32(kPosition + 4, result[1]);
  f.set32(kPosition, result[0]);
  f.set32(kPosition + 8, result[2]);
  globals.set32(kQueryOption, saved);
}

void SkaterKit::write_position(std::uint32_t skater, std::int32_t x, std::int32_t y, std::int32_t z) {
  thiscall(calls::kPositionWritePath, skater,
           {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(z)});
  if (!replaying()) return;
  const SkaterFields f(bridge.memory, skater);
  for (std::uint32_t axis = 0; axis < 3; ++axis) f.set32(kPosition + 4 * axis, scripted_word(calls::kPositionWritePath));
}

void SkaterKit::write_position_off(std::uint32_t skater, const Hit& hit, std::int32_t distance) {
  const Normal n = hit.normal();
  write_position(skater, mathkit::gte::wrap_add(hit.position[0], wrap_mul(distance, n.x)),
                 mathkit::gte::wrap_add(hit.position[1], wrap_mul(distance, n.y)),
                 mathkit::gte::wrap_add(hit.position[2], wrap_mul(distance, n.z)));
}

// 0x49BAD0 Skater_ApplyCollisionResponse
void SkaterKit::collision_response(std::uint32_t skater, std::uint32_t normal_xy, std::uint32_t normal_z,
                                   std::int32_t turn) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const std::int32_t t = turn == 0 ? kDefaultTurn : turn;
  const Normal n = unpack_normal(normal_xy, normal_z);
  const std::int32_t normal[3] = {n.x, n.y, n.z};
  for (std::uint32_t i = 0; i < 3; ++i) guest::write_scalar<std::int32_t>(memory, kWorkingNormal + 4 * i, normal[i]);

  const std::int32_t d = math.dot_q12(f.at(kVelocity), kWorkingNormal);
  if (d < 0) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      f.set32(kVelocity + 4 * i, wrap_sub(f.i32(kVelocity + 4 * i), math.mul_q12(normal[i], d)));
    }
    for (std::uint32_t i = 0; i < 3; ++i) {
      f.set32(kVelocity + 4 * i, mathkit::gte::wrap_add(f.i32(kVelocity + 4 * i), math.mul_q12(normal[i], kPushOut)));
    }
  }
  for (std::uint32_t i = 0; i < 3; ++i) {
    guest::write_scalar<std::int32_t>(memory, kWorkingNormal + 4 * i, wrap_sub(0, normal[i]));
  }
  const std::int32_t c = math.dot_q12(f.at(kForward), kWorkingNormal);
  if (c >= 0) return;

  const std::int32_t x = wrap_sub(16777216, wrap_mul(c, c));
  const std::int32_t s = mathkit::q12::floor_sqrt(x);
  const std::int32_t r = math.dot_q12(f.at(kRight), kWorkingNormal);
  const std::int32_t side = r <= 0 ? s : -s;
  const std::int32_t turn_matrix[9] = {c, 0, -side, 0, 4096, 0, side, 0, c};
  for (std::uint32_t i = 0; i < 9; ++i) {
    guest::write_scalar(memory, kTurnMatrix + 2 * i, static_cast<std::uint16_t>(turn_matrix[i]));
  }
  const std::uint32_t matrix = f.at(kRotationMatrix);
  multiply_columns(matrix, kTurnMatrix, matrix);
  guest::write_scalar<std::uint16_t>(memory, kTurnAngles, 0);
  guest::write_scalar<std::uint16_t>(memory, kTurnAngles + 4, 0);
  const std::int32_t y = r <= 0 ? 1024 - t : t + 3072;
  guest::write_scalar(memory, kTurnAngles + 2, static_cast<std::uint16_t>(y & 0xFFF));
  math.rotation_from_angles(kTurnAngles, kTurnMatrix);
  multiply_columns(matrix, kTurnMatrix, matrix);

  fru_from_rotation_matrix(skater);
  normalize_fixed12(f.at(kForward));
  normalize_fixed12(f.at(kUp));
  gte_cross(f.at(kForward), f.at(kUp), f.at(kRight));
  normalize_fixed12(f.at(kRight));
  gte_cross(f.at(kUp), f.at(kRight), f.at(kForward));
  publish_orientation_basis(skater);
}

}  // namespace plankrun::runtime::skaterkit
