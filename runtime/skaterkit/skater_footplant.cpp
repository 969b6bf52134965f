// Two state routines of the physics states: the throw off a footplant (the
// footplant scored, the skater in the air with its velocity turned back along
// its forward vector and an upward push worked out from stats 0 and 2), and
// the basis of state 8 re-squared each frame with forward kept from pointing
// too steeply down.

#include <string_view>

#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

constexpr std::uint32_t kFootplantGapName = 0x536E54;
constexpr std::uint32_t kFootplantPoints = 100;
constexpr std::uint32_t kNoGapDefinition = 0xFFFFFFFF;
constexpr std::uint32_t kOllieStat = 0, kAirStat = 2;
constexpr std::int32_t kForwardKick = 5;
constexpr std::string_view kFootplantFault = "division fault in Skater_EnterFootplantState";

constexpr std::uint32_t kSpecialContact = 5;
constexpr std::int32_t kSteepForward = 3496;
constexpr std::int32_t kForwardLift = 300;

}  // namespace

// 0x4993F0 Skater_EnterFootplantState
void SkaterKit::enter_footplant_state(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  const auto stat = [&](std::uint32_t number) {
    return static_cast<std::int32_t>(thiscall_value(calls::kProfileValue, skater, {number}));
  };
  // (a + b) / -20 + 15: the weight of the two stats.
  const auto weight = [](std::int32_t a, std::int32_t b) { return wrap_add(wrap_add(a, b) / -20, 15); };

  thiscall(calls::kApplyGap, skater, {kFootplantGapName, kFootplantPoints, 0, kNoGapDefinition});
  const std::int32_t p2 = stat(kAirStat);
  f.set32(kFootplantLevel, weight(p2, stat(kOllieStat)));
  state_transition(skater, 1);
  f.set32(kTakenOff, 1u);

  const std::int32_t length = vector_length(f.at(kVelocity));
  for (std::uint32_t i = 0; i < 3; ++i) f.set32(kVelocity + 4 * i, wrap_sub(0, wrap_mul(length, f.i32(kForward + 4 * i))));
  f.set32(kVelocity, wrap_add(f.i32(kVelocity), wrap_mul(kForwardKick, f.i32(kForward))));
  f.set32(kVelocity + 8, wrap_add(f.i32(kVelocity + 8), wrap_mul(kForwardKick, f.i32(kForward + 8))));

  const std::int32_t t1 = wrap_mul(wrap_mul(wrap_sub(-540, stat(kAirStat)), 5000) / 10000, 1024) / 10;
  const std::int32_t rise = wrap_add(wrap_mul(stat(kAirStat), 5000), 2700000) / 10000;
  const std::int32_t fall = wrap_add(wrap_mul(stat(kAirStat), 3300), 1470000) / -10000;
  const std::int32_t t2 = wrap_mul(wrap_mul(wrap_add(rise, fall), f.i32(kFootplantLevel)), 1024) / 10;
  const std::int32_t p0 = stat(kOllieStat);
  const std::int32_t d = weight(p0, stat(kAirStat));
  const std::int32_t push = wrap_mul(3, wrap_sub(t1, guarded_divide(t2, d, kFootplantFault)));
  f.set32(kVelocity + 4, wrap_add(f.i32(kVelocity + 4), push));
}

// 0x4995D0 Skater_UpdateSpecialBasisState
void SkaterKit::update_special_basis_state(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  f.set32(kLandingCounter, kSpecialContact);
  if (f.i32(kForward + 4) >= kSteepForward) f.set32(kForward + 4, wrap_add(f.i32(kForward + 4), kForwardLift));
  normalize_fixed12(f.at(kForward));
  basis_cross_product(skater, kRight, kForward, kUp);
  normalize_fixed12(f.at(kUp));
  basis_cross_product(skater, kForward, kUp, kRight);
  publish_orientation_basis(skater);
}

}  // namespace plankrun::runtime::skaterkit
