// The gameplay update: everything that changes the world in one displayed
// frame, in a fixed order. At 60 and 120 frames a second the per-tick lists
// run only on frames with a whole retail frame, and the moving objects are
// drawn between their states before and after their last AI step.

#include <array>
#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/core/core_kit.h"
#include "runtime/core/core_views.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"
#include "runtime/core/motion_smoothing.h"
#include "runtime/core/run_end.h"
#include "runtime/options/frame_count.h"

namespace plankrun::runtime::core {

namespace {

namespace calls {
constexpr std::uint32_t kUpdateAnimationObjects = 0x469A30;
constexpr std::uint32_t kCrowdUpdate = 0x42F430;
constexpr std::uint32_t kVideoHandleStepping = 0x4CDAB0;
constexpr std::uint32_t kPadClearAllOne = 0x4895C0;
constexpr std::uint32_t kObjectAi = 0x480FF0;
constexpr std::uint32_t kFadeUpdate = 0x4498F0;
constexpr std::uint32_t kClearInputFlags = 0x480FD0;
constexpr std::uint32_t kBitMove = 0x407270;
constexpr std::uint32_t kTrickObjectUpdate = 0x4BDD00;
constexpr std::uint32_t kQuickAi = 0x481110;
constexpr std::uint32_t kUnSuspendOrCull = 0x481150;
constexpr std::uint32_t kBuildTransform = 0x461BF0;
constexpr std::uint32_t kRemoveDeadBits = 0x403BD0;
constexpr std::uint32_t kBurstSound = 0x4AF630;
constexpr std::uint32_t kPanelNoOp = 0x48B2B0;
constexpr std::uint32_t kTrickTipsUpdate = 0x4C4620;
constexpr std::uint32_t kMessUpdate = 0x473760;
constexpr std::uint32_t kSpooler = 0x4B39B0;
constexpr std::uint32_t kFileContinue = 0x4494B0;
constexpr std::uint32_t kEndLevelMenu = 0x44E540;
constexpr std::uint32_t kHorseLetters = 0x44E7E0;
constexpr std::uint32_t kVideoPlaying = 0x4CDE70;
constexpr std::uint32_t kTimeSelect = 0x44E5C0;
constexpr std::uint32_t kIsDying = 0x4805F0;
}  // namespace calls

// The next two words decide whether the update clears the second pad: a nonzero kSecondPadKept
// always prevents it, while kSecondPadAsked counts only in the horse mode.
constexpr std::uint32_t kSecondPadAsked = 0x568814;
constexpr std::uint32_t kSecondPadKept = 0x56A900;
constexpr std::uint32_t kPadKeptByte = 0x56B254;
constexpr std::uint32_t kRetailFrames = 0x56A8D4;
constexpr std::uint32_t kFrameSpeed = 0x56865C;
constexpr std::uint32_t kFrameTime = 0x56A93C;
constexpr std::uint32_t kPadExchange = 0x56A854;
constexpr std::uint32_t kHorseLettersOn = 0x56A8C0;
constexpr std::uint32_t kHorseMenuOn = 0x568630;
constexpr std::uint32_t kTimeSelectOn = 0x568618;
constexpr std::uint32_t kPadRecords = 0x56AFF8;  // two 364-byte records
constexpr std::uint32_t kPadRecordSize = 364;
constexpr std::uint32_t kPadScratch = 0x568698;
constexpr std::uint32_t kDying = 2;
constexpr std::int32_t kCameraTurnFrom = 39;
constexpr std::uint32_t kPowerupActive = 0xF6;  // u16
constexpr std::uint32_t kPowerupSlot = 3;
constexpr std::uint32_t kFlagsByte = 4;
constexpr std::uint8_t kSuspended = 0x02;

struct MovingKind {
  std::uint32_t head;
  std::uint32_t vtable;
  bool flag;  // platforms and powerups: the third angle, suspended objects skipped
};
// Traffic has no third angle and is visited even while suspended. The vtable beside each head
// selects the objects of the list that are really of that kind.
constexpr std::array<MovingKind, 3> kMoving = {{
    {globals::kTrafficList, 0x5184E0, false},
    {globals::kPlatformList, 0x5194F8, true},
    {globals::kPowerupList, 0x519684, true},
}};

// Visits each object of the three moving lists that passes its kind test.
template <typename Visit>
void walk_moving(const GuestWords& g, Visit&& visit) {
  for (const MovingKind& kind : kMoving) {
    BoundedLoop walk("Game_GameplayUpdate", "a moving-object list", kObjectListLimit);
    // The link is read after the visit, so a visitor must not unlink or free the object it is
    // given.
    for (std::uint32_t object = g.u32(kind.head); object != 0;) {
      walk.step();
      // The first word of an object is its virtual table. Objects of another kind are passed over,
      // but still count as steps of the bounded walk.
      if (g.u32(object) == kind.vtable && !(kind.flag && (g.u8(object + kFlagsByte) & kSuspended) != 0)) {
        visit(object, kind.flag);
      }
      object = g.u32(object + globals::kObjectNext);
    }
  }
}

// Pad records 0 and 1 exchanged through the scratch record, word by word.
void exchange_pads(GuestWords& g) {
  // 364 bytes make 91 words. Afterwards the scratch record holds what record 0 held before, and a
  // second exchange puts both records back.
  for (std::uint32_t i = 0; i < kPadRecordSize; i += 4) {
    const std::uint32_t pad0 = kPadRecords + i;
    const std::uint32_t pad1 = kPadRecords + kPadRecordSize + i;
    g.set_u32(kPadScratch + i, g.u32(pad0));
    g.set_u32(pad0, g.u32(pad1));
    g.set_u32(pad1, g.u32(kPadScratch + i));
  }
}

}  // namespace

void CoreKit::game_gameplay_update() {
  GuestWords g(bridge.memory);
  framepacing::MotionState& motion = framepacing::motion_state();
  framepacing::GateTime& gate = framepacing::gate_time();
  const bool smoothing = framepacing::pacing().fine_steps;
  // The count is worked out afresh at each use, with a reader for the frame count word, rather
  // than kept from the start of the update.
  const auto frame_count = [&g] { return framepacing::frame_count_step([&g] { return g.u32(run_end::kFrameCount); }); };

  // The objects may still stand at the in-between positions they were drawn at. Their actual
  // states go back before anything else runs, so the game logic never steps from a drawn position.
  // Clearing the store keeps the same states from being restored twice.
  if (smoothing && !motion.actual.empty()) {
    walk_moving(g, [&](std::uint32_t object, bool flag) { framepacing::motion::restore(motion, bridge.memory, object, flag); });
    motion.actual.clear();
    if (!motion.shown.empty()) motion.shown.clear();
  }
  bridge.engine(calls::kUpdateAnimationObjects);
  bridge.engine(calls::kCrowdUpdate);
  calc_poly_buffer_end();
  bridge.engine(calls::kVideoHandleStepping);
  check_skaters_stop();

  // The mode is read once, so every later test in this update uses the same value even if an
  // engine call changes the word.
  const std::uint32_t mode = g.u32(globals::kGameMode);
  const bool horse = mode == run_end::kHorseMode;
  if ((g.u32(globals::kPlayerCount) == 1 || (horse && g.u32(kSecondPadAsked) != 0)) && g.u32(kSecondPadKept) == 0) {
    // This byte is saved around the clearing call and written back, so it survives whatever the
    // call does to the pad.
    const std::uint8_t kept = g.u8(kPadKeptByte);
    bridge.engine(calls::kPadClearAllOne, {1});
    g.set_u8(kPadKeptByte, kept);
  }
  // This stands before the pause test, so the total also advances while the game is paused. A
  // displayed frame without a whole retail frame adds 0.
  g.set_u32(kRetailFrames, g.u32(kRetailFrames) + frame_count());

  // While paused, the camera objects step only if the run is over, and active powerups get just
  // their virtual call. No other list moves.
  if (g.u32(globals::kGamePause) != 0 || g.u32(globals::kReplayPause) != 0) {
    if (g.u32(run_end::kRunOver) == 1) bridge.engine(calls::kObjectAi, {globals::kCameraObjectList});
    BoundedLoop walk("Game_GameplayUpdate", "the powerup list", kObjectListLimit);
    for (std::uint32_t object = g.u32(globals::kPowerupList); object != 0;) {
      walk.step();
      // The link is taken before the virtual call, which may unlink or free the object.
      const std::uint32_t next = g.u32(object + globals::kObjectNext);
      if (g.u16(object + kPowerupActive) != 0) bridge.virtual_call(object, kPowerupSlot);
      object = next;
    }
  } else {
    bridge.engine(calls::kFadeUpdate);
    clear_explosion_stack();
    bool tick = true;
    bool smoothed_tick = false;
    if (smoothing) {
      // Each displayed frame adds its speed and time here, so a tick can cover all the frames
      // since the last one. With speeds 10, 10, 10 and frame counts 0, 0, 1, the third frame ticks
      // with a speed of 30.
      gate.speed_sum += g.i32(kFrameSpeed);
      gate.frame_time_sum += g.i32(kFrameTime);
      if (frame_count() == 0) {
        tick = false;
      } else {
        // The states are captured after the restore above and before any AI, so they are the
        // actual ones from which this tick starts.
        motion.previous.clear();
        walk_moving(g, [&](std::uint32_t object, bool flag) {
          motion.previous.insert_or_assign(object, framepacing::motion::capture(bridge.memory, object, flag));
        });
        smoothed_tick = true;
      }
    }
    if (tick) {
      // This call takes the first object of a list, the value in the head word, whereas the AI
      // calls below take the address of the head word.
      bridge.engine(calls::kClearInputFlags, {g.u32(globals::kTrafficList)});
      bridge.engine(calls::kClearInputFlags, {g.u32(globals::kPlatformList)});
    }
    // Skaters step on every unpaused displayed frame, tick or not.
    bridge.engine(calls::kObjectAi, {globals::kSkaterList});
    if (bridge.services.host == nullptr) {
      g.set_u32(globals::kGamePause,
                bridge.services.value(pcplatform::engine_service_name(calls::kObjectAi), 0));
    }
    // The pause word is read again because the skaters' step can set it. In that case the sums are
    // not reset and carry over to a later tick.
    if (g.u32(globals::kGamePause) == 0) {
      std::uint32_t kept_speed = 0;
      std::uint32_t kept_time = 0;
      if (smoothed_tick) {
        // The lists below read speed and time from these globals, so the sums stand in for one
        // frame's values during the tick. The frame's own values return right after it.
        kept_speed = g.u32(kFrameSpeed);
        kept_time = g.u32(kFrameTime);
        g.set_u32(kFrameSpeed, static_cast<std::uint32_t>(gate.speed_sum));
        g.set_u32(kFrameTime, static_cast<std::uint32_t>(gate.frame_time_sum));
        // The interval must be taken before the sum is cleared, since the frames up to the next
        // tick measure their progress against it.
        motion.interval = gate.speed_sum;
        gate.speed_sum = 0;
        gate.frame_time_sum = 0;
      }
      if (tick) {
        bridge.engine(calls::kBitMove);
        bridge.engine(calls::kObjectAi, {globals::kPowerupList});
        bridge.engine(calls::kTrickObjectUpdate);
        bridge.engine(calls::kQuickAi, {globals::kPlatformList});
        bridge.engine(calls::kQuickAi, {globals::kScriptObjectList});
        bridge.engine(calls::kUnSuspendOrCull);
        bridge.engine(calls::kObjectAi, {globals::kTrafficList});
      }
      if (smoothed_tick) {
        g.set_u32(kFrameSpeed, kept_speed);
        g.set_u32(kFrameTime, kept_time);
      }
      if (smoothing) {
        // With an interval of 30 and later frames of speed 10, progress goes 0 on the tick, then
        // 10 and 20. The drawn objects therefore trail the actual ones by up to one tick.
        const auto progress = static_cast<std::uint32_t>(tick ? 0 : gate.speed_sum);
        const auto interval = static_cast<std::uint32_t>(motion.interval);
        walk_moving(g, [&](std::uint32_t object, bool flag) {
          // Only traffic, the kind without the flag, has its transform rebuilt, and only when
          // interpolate reports true.
          if (framepacing::motion::interpolate(motion, bridge.memory, object, flag, progress, interval) && !flag) {
            bridge.engine(calls::kBuildTransform, {object});
          }
        });
      }
      bridge.engine(calls::kRemoveDeadBits);
      const std::uint32_t first = g.u32(globals::kFirstPlayer);
      const std::uint32_t second = g.u32(globals::kSecondPlayer);
      // The countdown is compared as a signed number. A second player of 0 is tested first, so
      // waits_for_start is never asked about a missing skater.
      if (!horse && g.u32(run_end::kRunOver) == 1 && g.i32(run_end::kCountdown) <= kCameraTurnFrom &&
          run_end::waits_for_start(g, first) && (second == 0 || run_end::waits_for_start(g, second))) {
        // Scaling by the frame count keeps the turning rate the same at every display rate: a step
        // of 16 adds 32 when the count is 2 and nothing when it is 0.
        const std::uint32_t turn = g.u32(run_end::kCameraStep) * frame_count();
        for (std::uint32_t skater : {first, second}) {
          if (skater == 0) continue;
          const guest::CCameraView camera(bridge.memory, guest::RuntimeGameplaySkaterView(bridge.memory, skater).camera());
          // The sum is formed unsigned so that it wraps instead of overflowing a signed integer.
          camera.set_field_5b4(static_cast<std::int32_t>(static_cast<std::uint32_t>(camera.field_5b4()) + turn));
        }
      }
    }
  }

  bridge.engine(calls::kBurstSound);
  bridge.engine(calls::kPanelNoOp);
  if (horse && g.u32(kPadExchange) == 1) {
    exchange_pads(g);
    exchange_pads(g);
  }
  bridge.engine(calls::kTrickTipsUpdate);
  // This runs once per retail frame, also while paused, and not at all on a frame whose count is
  // 0.
  for (std::uint32_t i = frame_count(); i != 0; --i) bridge.engine(calls::kMessUpdate);
  bridge.engine(calls::kSpooler);
  bridge.engine(calls::kFileContinue);
  if (horse) {
    // With the letters flag clear, both flags are set and the letters start. The end menu then
    // opens once, after something else clears kHorseMenuOn.
    if (g.u32(kHorseLettersOn) != 0) {
      if (g.u32(kHorseMenuOn) == 0) {
        g.set_u32(kHorseMenuOn, 1);
        bridge.engine(calls::kEndLevelMenu);
      }
    } else {
      g.set_u32(kHorseMenuOn, 1);
      g.set_u32(kHorseLettersOn, 1);
      bridge.engine(calls::kHorseLetters);
    }
  }
  // The video call comes last, so it is made only when the other tests pass, and only the low byte
  // of its answer counts. Setting the flag prevents a second start.
  if ((mode == 5 || mode == 8 || mode == 9) && g.u32(kTimeSelectOn) == 0 && g.u32(globals::kFrontEndStatus) == 0 &&
      (bridge.engine_value(calls::kVideoPlaying) & 0xFF) == 0) {
    g.set_u32(kTimeSelectOn, 1);
    bridge.engine(calls::kTimeSelect);
  }
  // The test covers the first object of the skater list and runs even while paused.
  if (bridge.engine_value(calls::kIsDying, {g.u32(globals::kSkaterList)}) != 0) g.set_u32(globals::kLevelExit, kDying);
}

}  // namespace plankrun::runtime::core
