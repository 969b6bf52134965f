// Bails: the skater's fall (the trick in progress thrown away, the trick and
// motion words reset, the air state and the bail script), its scoring half
// (crowd, HUD, rumble), the flip bail decided at landing, and the pad rumble.

#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/core/game_globals.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using globals::kTrickScriptExecute;
using globals::kTrickDataBase;
using globals::kBailScripts;
using globals::kCheatFourFlag;
using globals::kPlayerSwap;
using globals::kSwapMode;
namespace rec = guest::skater;
namespace views = core::views;

constexpr std::uint32_t kIsRemotePlayer = 0x4DE010;   // NetGame_IsRemotePlayer
constexpr std::uint32_t kSetLocalFlag = 0x4DE4D0;     // NetGame_SetLocalFlag
constexpr std::uint32_t kLandedValue = 0x48CD40;      // TrickScore_ComputeLandedValue
constexpr std::uint32_t kCrowdTrick = 0x42F700;       // Crowd_ReactToTrick
constexpr std::uint32_t kCrowdBail = 0x42F680;        // Crowd_ReactToBail
constexpr std::uint32_t kPanelBail = 0x48D7B0;        // Panel_Bail
constexpr std::uint32_t kVideoPlaying = 0x4CDE70;     // Video_Playing
constexpr std::uint32_t kPadActuatorOn = 0x4896A0;    // Pad_ActuatorOn

constexpr std::uint32_t kTrickSections = 7;           // s16 section offsets at the head of the trick data
constexpr std::uint32_t kBailSection = 2;
constexpr std::uint32_t kVibrationOptions = 0x56A3E0;  // + 4 x pad
constexpr std::uint32_t kBailNoteText = 0x7FF04C00;    // scratch: the host's note of a bad bail kind

constexpr std::uint32_t kRemoteBailFlag = 0x100000;
constexpr std::uint32_t kTagGame = 9;
constexpr std::int32_t kFastBailSpeed = 0x2D000;
constexpr std::int32_t kFlipWindow = 300;

// Whether bail script `index` has its entry inside section 2 of the trick
// data, which ends where the nearest later section starts.
bool bail_entry_inside(const flat_memory::RetailMemory& memory, std::uint32_t index) {
  const std::uint32_t base = views::global_word(memory, kTrickDataBase);
  const auto offset = [&](std::uint32_t section) {
    return static_cast<std::int16_t>(views::half_at(memory, base + 2 * section));
  };
  const std::int64_t start = offset(kBailSection);
  std::int64_t end = -1;
  for (std::uint32_t section = 0; section < kTrickSections; ++section) {
    const std::int64_t o = offset(section);
    if (o > start && (end < 0 || o < end)) end = o;
  }
  const std::int64_t entry =
      static_cast<std::int64_t>(views::global_word(memory, kBailScripts)) - base + 2 * std::int64_t{index};
  return entry >= start && (end < 0 || entry + 2 <= end);
}

}  // namespace

// 0x4904D0 CBrolk__Bail
// Kind 0 chooses the bail script by speed. A kind whose script entry lies
// outside the bail-script table is noted in the log and chosen by speed too.
void SkaterKit::bail(std::uint32_t skater, std::uint32_t kind, std::uint32_t argument) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  f.set16(rec::kPhysicsHold, 0);
  if ((bridge.engine_value(kIsRemotePlayer, {skater}) & 0xFF) != 0 &&
      views::global_word(memory, core::globals::kGameMode) != kTagGame) {
    bridge.engine(kSetLocalFlag, {kRemoteBailFlag, 1});
  }
  f.set32(rec::kBailArgument, argument);
  f.set32(rec::kFlipAngle, 0u);
  f.set32(rec::kBailCounter, f.i32(rec::kBailCounter) + 1);
  for (const std::uint32_t word : {rec::kGrindScript, rec::kQueuedScript, rec::kQueueCount, rec::kWord2EC8,
                                   rec::kPositionWriteHold, rec::kTakeOffScript, rec::kExitScript}) {
    f.set32(word, 0u);
  }
  f.set16(rec::kBailKind, 0);
  f.set16(rec::kGravityPercent, 100);
  f.set32(rec::kFlipCancel, 0u);
  f.set32(rec::kManual, 0u);
  f.set32(rec::kScriptRunning, 0u);
  trick_bail(skater);
  f.set32(rec::kWord2F68, 0u);
  f.set32(rec::kBailFlag, 1u);
  f.set32(rec::kOllieArmed, 0u);
  f.set32(rec::kOllieCharge, 0u);
  reset_trick_buffers(skater);
  f.set32(rec::kScriptActive, 0u);
  f.set32(rec::kWord2E94, 0u);
  state_transition(skater, 1);

  std::uint32_t index = kind;
  if (index != 0 && !bail_entry_inside(memory, index)) {
    bridge.set_string(kBailNoteText, "CBrolk__Bail: bail kind " + std::to_string(kind) +
                                         " has no bail script; the bail is chosen by speed");
    bridge.log_line(kBailNoteText);
    index = 0;
  }
  if (index == 0) index = speed(skater) >= kFastBailSpeed ? 0 : 1;
  const std::uint32_t table = views::global_word(memory, kBailScripts);
  const auto offset = static_cast<std::int16_t>(views::half_at(memory, table + 2 * index));
  trick_script_start(skater, views::global_word(memory, kTrickDataBase) + static_cast<std::uint32_t>(std::int32_t{offset}));
  thiscall(kTrickScriptExecute, skater);
  f.set32(rec::kScriptActive, 0u);
}

// 0x48FB20 CBrolk__Trick_Bail
void SkaterKit::trick_bail(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  if (views::global_word(memory, core::globals::kGameMode) == kSwapMode) f.set32(rec::kRunDeadline, 0u);
  for (const std::uint32_t word : {rec::kWord2D88, rec::kWord3064, rec::kSpinCount, rec::kHalfTurnAngle,
                                   rec::kRailGapSlot, rec::kGroundGapSlot, rec::kFlipping, rec::kSpinCountLock,
                                   rec::kScriptTurnLock, rec::kMeterA, rec::kMeterB}) {
    f.set32(word, 0u);
  }
  const std::int32_t units = speed(skater) >> 12;
  const std::uint32_t landed = bridge.engine_value(kLandedValue, {f.at(rec::kPanel)});
  if (landed != 0) {
    bridge.engine(kCrowdTrick, {landed});
  } else {
    bridge.engine(kCrowdBail, {static_cast<std::uint32_t>(units)});
  }
  bridge.engine(kPanelBail, {skater});
  f.set32(rec::kTakeOffTrick, 0u);
  f.set32(rec::kTrickWord2C74, 0u);
  vibrate(skater, 8, 1, 150);
}

// 0x4916D0 Skater_BailWhenFlipping
// At landing, an unfinished flip bails unless the script has landed and the
// flip lies within 300 units of a whole turn on the side it turns towards.
void SkaterKit::bail_when_flipping(std::uint32_t skater, std::uint32_t) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  if (f.u32(rec::kBailFlag) != 0 || views::global_word(memory, kCheatFourFlag) != 0) return;
  const bool flipping = f.u32(rec::kFlipping) != 0;
  if (f.u32(rec::kScriptActive) == 0 && !flipping) return;
  const bool landed = f.u32(rec::kScriptLanded) != 0;
  bool bails = !landed;
  if (flipping && landed) {
    const std::int32_t angle = static_cast<std::int32_t>(f.u32(rec::kFlipAngle) & 0xFFF);
    bails = f.i32(rec::kFlipDirection) > 0 ? angle < 4096 - kFlipWindow : angle >= kFlipWindow + 1;
  }
  if (!bails) return;
  bail(skater, static_cast<std::uint32_t>(f.i16(rec::kBailKind)), 0);
  f.set16(rec::kBailKind, 0);
  f.set32(rec::kFlipBailCounter, f.i32(rec::kFlipBailCounter) + 1);
}

// 0x48FFC0 CBrolk__Vibrate
// The words go to Pad_ActuatorOn as they come: (pad, level, motor, duration).
void SkaterKit::vibrate(std::uint32_t skater, std::uint32_t level, std::uint32_t motor, std::uint32_t duration) {
  auto& memory = bridge.memory;
  std::uint32_t pad = SkaterFields(memory, skater).u32(rec::kPlayerIndex);
  if (views::global_word(memory, core::globals::kGameMode) == kSwapMode) pad ^= views::global_word(memory, kPlayerSwap);
  if (views::global_word(memory, kVibrationOptions + 4 * pad) == 0) return;
  if ((bridge.engine_value(kVideoPlaying) & 0xFF) != 0) return;
  bridge.engine(kPadActuatorOn, {pad, level, motor, duration});
}

}  // namespace plankrun::runtime::skaterkit
