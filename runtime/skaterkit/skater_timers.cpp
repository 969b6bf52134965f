// Three per-frame pieces of the skater step: the run timer that raises the
// end-of-run event, the flip turns run down by the flip speed, and the manual
// entry that starts a queued trick script and sets up the manual balance.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/core/game_globals.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using globals::kSfxPlay;
using globals::kTrickScriptExecute;
using globals::kAnimationClock;
using globals::kFrameStep;
namespace rec = guest::skater;
namespace views = core::views;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

constexpr std::uint32_t kPauseAgreement = 0x4DECE0;   // NetGame_PauseAgreement
constexpr std::uint32_t kLevelEvent = 0x466C10;       // LevelEvent_InitializeAndDispatch

constexpr std::uint32_t kShortRun = 0x56A89C;
constexpr std::uint32_t kTimerHold = 0x29DA3A4;       // byte
constexpr std::uint32_t kNetworkGame = 0x6A3B21;      // byte
constexpr std::uint32_t kRemoteFlags = 0x6A18BC;
constexpr std::uint32_t kRemoteEndsRun = 0x80000;
constexpr std::uint32_t kEndEventBusy = 0x568658;
constexpr std::uint32_t kLevelTable = 0x53C240;       // 428-byte records; byte +0 marks a competition level
constexpr std::uint32_t kLevelRecordSize = 428;
constexpr std::uint32_t kLevelEventPlayer = 0x56DB5C;

constexpr std::uint32_t kEndRequest = 8;
constexpr std::uint32_t kCompetitionSound = 160;
constexpr std::uint32_t kManualHoldFrames = 20;
constexpr std::uint32_t kMirrorAnimation = 130;
constexpr std::uint32_t kBalanceStat = 9;

}  // namespace

// 0x49E480 CBrolk__HandleTimer
void SkaterKit::handle_timer(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  std::uint32_t mode = views::global_word(memory, core::globals::kGameMode);
  if (mode == 2 || mode == 4) return;
  const std::int32_t deadline = f.i32(rec::kRunDeadline);
  // A short run puts the deadline at clock value 100 and ignores the skater's own.
  std::int32_t left = wrap_sub(views::global_word(memory, kShortRun) != 0 ? 100 : deadline,
                               views::global_int(memory, kAnimationClock));
  // While held, the clock is left out, so the remaining time is the whole deadline and the run
  // does not end by time unless the deadline is negative.
  if (views::global_byte(memory, kTimerHold) != 0) left = deadline;
  const bool remote_ends = views::global_byte(memory, kNetworkGame) != 0 &&
                           (views::global_word(memory, kRemoteFlags) & kRemoteEndsRun) != 0;
  // Zero still counts as running: with a deadline of 3600 the run goes on at clock 3600 and ends
  // at 3601. The remote flag ends it whatever time is left.
  if (left >= 0 && !remote_ends) return;
  if (views::global_word(memory, kEndEventBusy) != 0) return;
  // A short run only requests the level exit, with no sound, pause agreement or level event.
  if (views::global_word(memory, kShortRun) != 0) {
    views::set_global_word(memory, core::globals::kLevelExit, kEndRequest);
    return;
  }
  bool tag_test = true;
  if (mode == 1) {
    const std::uint32_t level = views::global_word(memory, core::globals::kLevelIndex);
    if (views::byte_at(memory, kLevelTable + kLevelRecordSize * level) != 0) {
      bridge.engine(kSfxPlay, {kCompetitionSound, 0x2000, 0});
      // The mode is read again after the sound call, so the test for mode 9 below works on the
      // current value.
      mode = views::global_word(memory, core::globals::kGameMode);
    } else {
      tag_test = false;
    }
  }
  if (tag_test && mode == 9) {
    const std::uint32_t other = views::global_word(memory, kLevelEventPlayer);
    const SkaterFields s(memory, other);
    // In mode 9 the end waits until the other skater is in physics state 0 and out of a manual.
    // Nothing is stored, so a later call simply tests again.
    if (s.u32(rec::kPhysicsState) != 0 || s.u32(rec::kManual) != 0) return;
  }
  if ((bridge.engine_value(kPauseAgreement) & 0xFF) != 0) bridge.engine(kLevelEvent);
}

// 0x49E430 CBrolk__HandleFlips
// One turn is counted each time bit 12 of the angle changes.
void SkaterKit::handle_flips(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const std::uint32_t turns = f.u32(rec::kFlipping);
  if (turns == 0) return;
  const std::uint32_t angle = f.u32(rec::kFlipAngle);
  // The frame step has 8 fraction bits: a direction of 160 turns the angle by 160 at a step of 256
  // and by 80 at 128.
  const std::int32_t step = wrap_mul(f.i32(rec::kFlipDirection), views::global_int(memory, kFrameStep)) >> 8;
  const std::uint32_t turned = angle + static_cast<std::uint32_t>(step);
  f.set32(rec::kFlipAngle, turned);
  // Going from 4000 to 4200 passes 4096 and changes the bit, so one turn is taken off. A call
  // takes off one turn at most, however large the step.
  if (((angle ^ turned) & 0x1000) == 0) return;
  f.set32(rec::kFlipping, turns - 1);
  // After the last turn the angle goes back to zero, dropping what the step went past 4096, so the
  // next flip starts level.
  if (turns - 1 == 0) {
    f.set32(rec::kFlipAngle, 0u);
    f.set32(rec::kFlipDirection, 0u);
  }
}

// 0x497BB0 CBrolk__MaybeManual
// The second word is not read. Stat 9 from -34 to -32 leaves the balance
// speed without a divisor and stops the game.
void SkaterKit::maybe_manual(std::uint32_t skater, std::uint32_t, std::uint32_t reset) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  // Past this test the manual word is 0, so only the queued script below can make it non-zero.
  // Without a queued script the method changes nothing.
  if (f.u32(rec::kBailFlag) != 0 || f.u16(rec::kAnimationId) == kMirrorAnimation || f.u32(rec::kManual) != 0 ||
      f.u32(rec::kPhysicsState) == 2) {
    return;
  }
  if (const std::uint32_t queued = f.u32(rec::kQueuedScript); queued != 0) {
    if (reset != 0) {
      f.set32(rec::kSpinCount, 0u);
      f.set32(rec::kHalfTurnAngle, 0u);
    }
    // The argument and the hold are stored before the script runs, so its commands find them
    // already set.
    f.set32(rec::kManualArgument, reset);
    f.set32(rec::kManualHold, kManualHoldFrames);
    trick_script_start(skater, queued);
    if (bridge.services.host != nullptr) {
      thiscall(kTrickScriptExecute, skater);
    } else {  // scripted: the call's answer is the manual word it leaves
      f.set32(rec::kManual, bridge.engine_answer(kTrickScriptExecute, {skater}, f.i32(rec::kManual)));
    }
    f.set32(rec::kQueuedScript, 0u);
    f.set32(rec::kQueueCount, 0u);
  }
  // The word is read after the script has run, because the script decides whether there is a
  // manual and of which kind. When it stays 0 the queue has still been used up.
  const std::int32_t manual = f.i32(rec::kManual);
  if (manual == 0) return;
  f.set32(rec::kManualTimer, 0u);
  for (std::uint32_t i = 0; i < 3; ++i) f.set32(rec::kManualStart + 4 * i, f.u32(rec::kPosition + 4 * i));

  const auto stat = [&] { return profile_value(skater, kBalanceStat); };
  if (manual == 1) {
    // The stat sets a least speed away from balance, positive for manual 1 and negative for the
    // others. A stat of 50 gives 50 * 3000 / 10000 = 15, so the speed starts at 15 or more, or at
    // -15 or less.
    if (f.i32(rec::kBalanceSpeed) < wrap_mul(stat(), 3000) / 10000) {
      f.set32(rec::kBalanceSpeed, wrap_mul(stat(), 3000) / 10000);
    }
  } else if (f.i32(rec::kBalanceSpeed) > wrap_mul(stat(), -3000) / 10000) {
    f.set32(rec::kBalanceSpeed, wrap_mul(stat(), -3000) / 10000);
  }
  // Each division drops its remainder, so the order of the steps matters. With stat 50, speed 15
  // and balance factor 0, the weight is 75, scaled is 1125 / 100 = 11, the divisor is 50 and the
  // factor 60, which makes the new speed 660 / 50 = 13.
  const std::int32_t weight = wrap_mul(wrap_sub(200, stat()), 5000) / 10000;
  const std::int32_t scaled = wrap_mul(weight, f.i32(rec::kBalanceSpeed)) / 100;
  const std::int32_t divisor = wrap_add(wrap_mul(stat(), 6000), 200000) / 10000;
  const std::int32_t factor = wrap_add(f.i32(rec::kBalanceFactor) >> 12, 60);
  const std::int32_t speed =
      guarded_divide(wrap_mul(factor, scaled), divisor, "division fault in CBrolk__MaybeManual");

  const std::int32_t angle = f.i32(rec::kBalanceAngle);
  const std::int32_t push = f.i32(rec::kBalancePush);
  // A positive push moves the angle away from zero on either side: with a push of 20, 100 becomes
  // 120 and -100 becomes -120.
  const std::int32_t sum = angle >= 0 ? wrap_add(angle, push) : wrap_sub(angle, push);
  const std::uint32_t magnitude = sum < 0 ? 0u - static_cast<std::uint32_t>(sum) : static_cast<std::uint32_t>(sum);
  f.set32(rec::kBalanceSpeed, speed);
  // The angle takes its sign from the new speed, not from its old side, so both point the same
  // way: -120 with a speed of 13 is stored as 120. Negating as unsigned keeps the lowest integer
  // from overflowing.
  f.set32(rec::kBalanceAngle, speed >= 0 ? magnitude : 0u - magnitude);
}

}  // namespace plankrun::runtime::skaterkit
