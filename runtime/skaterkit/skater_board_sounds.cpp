// Small routines the skater's physics and world update call at fixed points:
// the grind's point timer advanced by distance travelled, the turn sound of a
// fast move along a world axis, the per-trick flags cleared (with the pending
// trick stack rolled back), and the board sounds of a take-off and a landing
// by terrain.

#include "runtime/bridge/scalar_views.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;

constexpr std::uint32_t kCreditedPosition = 0x2EE0;     // i32[3]
constexpr std::uint32_t kPointCredit = 0x2F00;          // u32
constexpr std::uint32_t kTravel = 0x7FF00E00;           // i32[3]
constexpr std::int32_t kTravelPerFrame = 30;            // units a retail frame
constexpr std::uint32_t kAdvancePointTimer = 0x48F720;  // TrickScore_AdvancePointTimer (credit)
constexpr std::uint32_t kRollbackStack = 0x48E8A0;      // TrickScore_RollbackStack, on the panel

constexpr std::uint32_t kTurnLatch = 0x30A4;            // u32
constexpr std::uint32_t kTurnSound = 232;
constexpr std::uint32_t kVolume = 8192;

constexpr std::uint32_t kTakeOffTerrain = 12;  // the one terrain with its own take-off sound
constexpr std::uint32_t kSilentTerrain = 6;

void play(pcplatform::PcKit& bridge, std::uint32_t sound) { bridge.engine(calls::kSfxPlay, {sound, kVolume, 0}); }

// Beyond one unit a frame either way: floored to whole units, neither -1, 0 nor 1.
bool fast_along(std::int32_t v) {
  const std::int32_t floored = v & ~0xFFF;
  return floored != -4096 && floored != 0 && floored != 4096;
}

}  // namespace

// 0x494020 Skater_AdvancePointTimerWhenMoved
void SkaterKit::advance_point_timer_when_moved(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  subtract_triple(memory, kTravel, f.at(kPosition), f.at(kCreditedPosition));
  const std::int32_t travelled = vector_length(kTravel);
  const std::int32_t step = framepacing::pacing().fine_steps ? views::global_int(memory, globals::kFrameStep) : 256;
  const std::int32_t limit = step >= 1 && step <= 255 ? (step * kTravelPerFrame) >> 8 : kTravelPerFrame;
  if (travelled <= limit) return;
  thiscall(kAdvancePointTimer, skater, {f.u32(kPointCredit)});
  copy_triple(memory, f.at(kCreditedPosition), f.at(kPosition));
}

// 0x496280 Skater_AnimationCompletionCheck
void SkaterKit::animation_completion_check(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  const bool moving = fast_along(f.i32(kVelocity)) || fast_along(f.i32(kVelocity + 8));
  if (!moving || f.u32(kTurnLatch) != 0) return;
  play(bridge, kTurnSound);
  f.set32(kTurnLatch, 1u);
}

// 0x496300 Skater_ClearTrickFlags
void SkaterKit::clear_trick_flags(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  for (const std::uint32_t word : {rec::kScriptRunning, rec::kGrindScript, rec::kQueueCount, rec::kQueuedScript}) {
    f.set32(word, 0u);
  }
  if (f.u32(rec::kScriptActive) == 0 || f.u32(rec::kScriptLanded) != 0) return;
  for (const std::uint32_t word : {rec::kScriptActive, rec::kTakeOffTrick, rec::kTrickWord2C74}) f.set32(word, 0u);
  if (f.u32(kTrickStackCount) == 0) return;
  thiscall(kRollbackStack, f.at(rec::kPanel));
  f.set32(kTrickStackCount, 0u);
}

// 0x49A1B0 Skater_PlayTakeoffSound
void SkaterKit::play_takeoff_sound(std::uint32_t terrain) {
  play(bridge, terrain == kTakeOffTerrain ? 199 : 6);
}

// 0x49A1E0 Skater_PlayLandingSound
void SkaterKit::play_landing_sound(std::uint32_t terrain) {
  std::uint32_t sound = 5;
  switch (terrain) {
    case 1:
    case 3:
    case 5:
    case 8:
      sound = 202;
      break;
    case 2:
    case 14:
      sound = 200;
      break;
    case 12:
      sound = 203;
      break;
    case kSilentTerrain:
      return;
    default:
      break;
  }
  play(bridge, sound);
}

}  // namespace plankrun::runtime::skaterkit
