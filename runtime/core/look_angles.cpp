// Aiming: the pair of 12-bit angles that looks from one position to another,
// a turning step towards target angles, and the platform's test whether a
// target is within range and within an angular window of its facing. Yaw 0
// looks along -z; positive pitch looks towards +y.

#include "runtime/bridge/int_vector3_view.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/core/core_kit.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/guest_fields.h"

namespace plankrun::runtime::core {

namespace {

using guest::RuntimeIntVector3View;
using mathkit::fields::i16_at;
using mathkit::fields::set_i16_at;
using mathkit::gte::low16;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_neg;
using mathkit::gte::wrap_sub;
using mathkit::views::component;

std::uint32_t u(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::int32_t s32(std::uint32_t value) { return static_cast<std::int32_t>(value); }

constexpr std::int32_t kQuarterTurn = 1024;
constexpr std::int32_t kHalfTurn = 2048;
constexpr std::uint32_t kWholeUnits = 0xFFFFF000;  // the coordinate bits of whole distance units

// The look scratch angles of the platform test, in the natives' scratch area.
constexpr std::uint32_t kLookScratch = 0x7FF00840;

// Object record fields.
constexpr std::uint32_t kPosition = 8;
constexpr std::uint32_t kPitch = 20;
constexpr std::uint32_t kYaw = 22;

// The wrap rule on the low 16 bits of an angle difference taken as signed
// (each corrected value fits 16 bits again).
std::int32_t wrap_short(std::int32_t difference) { return CoreKit::wrap_half_turn(low16(difference)); }

std::int32_t magnitude(std::int32_t value) { return value < 0 ? wrap_neg(value) : value; }

}  // namespace

// 0x4C9770 Camera_BuildLookAngles
// Returns the horizontal distance in units. The yaw's quotient -2^31 / -1
// wraps to -2^31.
std::int32_t CoreKit::look_angles(std::uint32_t out, std::uint32_t eye, std::uint32_t target) {
  auto& memory = bridge.memory;
  const RuntimeIntVector3View from(memory, eye), to(memory, target);
  std::int32_t d[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t t = component(to, i);
    d[i] = wrap_sub(t, component(from, i));
  }
  const std::int32_t dx = d[0], dy = d[1], dz = d[2];
  const std::int32_t dx12 = dx >> 12, dy12 = dy >> 12, dz12 = dz >> 12;

  std::int32_t yaw;
  if (dz12 == 0) {
    yaw = dx12 <= 0 ? kQuarterTurn : -kQuarterTurn;
  } else {
    const std::int32_t slope = wrapping_divide(s32(u(dx) & kWholeUnits), dz12, "Camera_BuildLookAngles");
    yaw = dz12 > 0 ? kHalfTurn - math.atan_slope(wrap_neg(slope)) : math.atan_slope(slope);
  }
  set_i16_at(memory, out + 2, yaw);

  const std::int32_t h = square_root(u(wrap_add(wrap_mul(dz12, dz12), wrap_mul(dx12, dx12))));
  std::int32_t pitch;
  if (h == 0) {
    pitch = dy12 > 0 ? kQuarterTurn : -kQuarterTurn;
  } else if (dy12 > 0) {
    pitch = math.atan_slope(s32(checked_divide_unsigned(u(dy) & kWholeUnits, u(h), "Camera_BuildLookAngles")));
  } else {
    const std::uint32_t rise = u(wrap_neg(wrap_mul(dy12, 4096)));
    pitch = wrap_neg(math.atan_slope(s32(checked_divide_unsigned(rise, u(h), "Camera_BuildLookAngles"))));
  }
  set_i16_at(memory, out, pitch);

  set_i16_at(memory, out, i16_at(memory, out) & 0xFFF);
  set_i16_at(memory, out + 2, i16_at(memory, out + 2) & 0xFFF);
  set_i16_at(memory, out + 4, 0);
  return h;
}

// 0x4C9880 Utils_TurnTowards
// The angles come by value, pitch in the low and yaw in the high 16 bits;
// the second words are unused. The rest record is cleared only when no turn
// is left, the step record written only when one remains.
void CoreKit::turn_towards(std::uint32_t current, std::uint32_t /*current2*/, std::uint32_t rest, std::uint32_t step,
                           std::uint32_t target, std::uint32_t /*target2*/, std::int32_t rate) {
  auto& memory = bridge.memory;
  const std::int32_t dx = wrap_short(s32(target - current));
  const std::int32_t dy = wrap_short(s32((target >> 16) - (current >> 16)));
  if (dx == 0 && dy == 0) {
    set_i16_at(memory, rest, 0);
    set_i16_at(memory, rest + 2, 0);
    return;
  }
  set_i16_at(memory, step, wrap_mul(dx, rate) >> 8);
  set_i16_at(memory, step + 2, wrap_mul(dy, rate) >> 8);
}

// 0x4C9FD0 CPlatform__AI
// The distance to a target within range and within both angle limits of the
// object's facing (1 at distance 0, so that a hit is never 0), else 0.
std::int32_t CoreKit::platform_ai(std::uint32_t object, std::uint32_t target, std::int32_t yaw_limit,
                                  std::int32_t pitch_limit, std::int32_t range) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 0; i < 3; ++i) set_i16_at(memory, kLookScratch + 2 * i, 0);
  const std::int32_t d = look_angles(kLookScratch, object + kPosition, target + kPosition);
  if (d > range) return 0;
  const std::int32_t yaw = wrap_half_turn(i16_at(memory, kLookScratch + 2) - i16_at(memory, object + kYaw));
  if (magnitude(yaw) > yaw_limit) return 0;
  const std::int32_t pitch = wrap_half_turn(i16_at(memory, kLookScratch) - i16_at(memory, object + kPitch));
  if (magnitude(pitch) > pitch_limit) return 0;
  return d == 0 ? 1 : d;
}

// One correction each way: differences of two 12-bit angles land in [-2048, 2048].
std::int32_t CoreKit::wrap_half_turn(std::int32_t v) {
  if (v < -kHalfTurn) v = wrap_add(v, 4096);
  if (v > kHalfTurn) v = wrap_sub(v, 4096);
  return v;
}

}  // namespace plankrun::runtime::core
