// The two routines around the ground physics of states 0 and 7: before it, a
// press of the stance-flip button starts the stance-flip animation with one
// of two sounds; after it, the side probes push a skater off the walls beside
// it, and a skater pushed off walls on both sides is put back where it stood
// (in a custom park then onto the frame's recovered position, turned).

#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;

constexpr std::uint32_t kBrakeMode = 0x2DF8;            // u32
constexpr std::uint32_t kWaitingForRelease = 4;         // the one brake mode besides 0 that allows the flip
constexpr std::uint32_t kStanceFlipTrigger = 0x71;      // pad: trigger byte of button record 7
constexpr std::uint32_t kStanceFlipAnimation = 130;
constexpr std::uint32_t kStanceFlipLine = 11013;
constexpr std::uint32_t kNollieWord = 0x31F0;           // u32
constexpr std::uint32_t kLowSound = 175, kHighSound = 174;
constexpr std::uint32_t kVolume = 8192;

constexpr std::uint32_t kBounceProbe = 0x4957C0;        // Skater_GroundedBounceProbe (side, reach, respond)
constexpr std::uint32_t kLeftSide = 0xFFFFFFFF, kRightSide = 1;
constexpr std::uint32_t kReach = 10, kBailReach = 70;
constexpr std::uint32_t kBothFirstLine = 10934;         // log line: pushed left, then right
constexpr std::uint32_t kBothSecondLine = 10949;        // log line: pushed right, then left again
constexpr std::uint32_t kBlockedText = 0x536DBC;
constexpr std::uint32_t kRecoveryTurn = 2200;

}  // namespace

// 0x49DAD0 Skater_GroundPreparation
void SkaterKit::ground_preparation(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  if ((f.u32(kBrakeMode) & ~kWaitingForRelease) != 0) return;
  if (f.u32(rec::kBailFlag) != 0 || f.u32(rec::kManual) != 0) return;
  if (f.i16(rec::kAnimationId) == static_cast<std::int32_t>(kStanceFlipAnimation)) return;
  const std::uint32_t trigger = f.u32(rec::kPadRecord) + kStanceFlipTrigger;
  if (views::byte_at(memory, trigger) == 0) return;
  views::set_byte_at(memory, trigger, 0);
  const std::uint32_t r = bridge.engine_value(calls::kRandom, {128});
  bridge.engine(calls::kSfxPlay, {r < 64 ? kLowSound : kHighSound, kVolume, 0});
  bridge.engine(calls::kAnimationRequestStart, {skater, kStanceFlipAnimation, kStanceFlipLine});
  f.set32(rec::kFlipCancel, 1u);
  f.set32(rec::kManual, 0u);
  f.set32(kNollieWord, 0u);
}

// 0x49D9C0 Skater_RunGroundedBounceRecovery
void SkaterKit::run_grounded_bounce_recovery(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const std::int32_t entry[3] = {f.i32(kPosition), f.i32(kPosition + 4), f.i32(kPosition + 8)};
  const std::uint32_t reach = f.u32(rec::kBailFlag) != 0 ? kBailReach : kReach;
  const auto pushed = [&](std::uint32_t side) { return thiscall_value(kBounceProbe, skater, {side, reach, 1}) != 0; };

  std::uint32_t line = 0;
  if (pushed(kLeftSide)) {
    if (!pushed(kRightSide)) return;
    line = kBothFirstLine;
  } else {
    if (!pushed(kRightSide) || !pushed(kLeftSide)) return;
    line = kBothSecondLine;
  }
  store_triple(memory, f.at(kPosition), entry[0], entry[1], entry[2]);
  if (views::global_byte(memory, kCustomPark) == 0) return;
  bridge.engine(calls::kLogLine, {kBlockedText, line});
  copy_triple(memory, f.at(kPosition), f.at(kLastSafePosition));
  thiscall(calls::kTurnVelocityPhase, skater, {kRecoveryTurn, 1, 0});
}

}  // namespace plankrun::runtime::skaterkit
