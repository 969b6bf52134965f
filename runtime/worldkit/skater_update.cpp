// The skater world object's per-frame update: skipped while paused, held at
// the start during a competition intro, driven by the replay while one plays,
// recorded while one records, and otherwise the skater step followed by the
// world-side work: water, the baddy and power-up tests along the path, the
// ground probe and the take-off and landing sounds.

#include <cstdlib>

#include "runtime/options/frame_pacing.h"
#include "runtime/skaterkit/assertion_points.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/worldkit/call_text.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/skater_object_record.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using skaterkit::SkaterFields;
using namespace skater_object;
namespace gs = guest::skater;

constexpr std::uint32_t kReducedScaleByte = 63;  // of the skater's region record
// 0xE2E is 3630, the same length as the competition run end set at construction.
constexpr std::uint32_t kIntroRunLength = 0xE2E;
constexpr std::uint32_t kTimedWordLife = 11;
constexpr std::uint32_t kUpdateLine = 0x778;
constexpr std::uint32_t kStreamBuffer = 4;
constexpr std::uint32_t kPlayingBack = 2;
constexpr std::uint32_t kRecording = 1;
constexpr std::uint32_t kPlainColour = 0x404040;
constexpr std::uint32_t kCollected = 0xF0;     // i16 of a power-up, -1 = still to take
constexpr std::int32_t kProbeSlack = 64;
constexpr std::uint32_t kTakeoffAnimation = 0x5D;
constexpr std::uint32_t kLandingAnimation = 0x5E;
constexpr std::int32_t kSoundFrame = 16;
constexpr std::uint32_t kPathRadius = 0x1000;

}  // namespace

// 0x46DD60 Skater_Update
void WorldKit::skater_update(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields s(memory, skater);
  const SkaterFields globals(memory, 0);
  // A paused update returns before touching any state, so timers, latches and counters hold their
  // values.
  if (globals.u32(kPauseWord) != 0) return;
  globals.set8(kRemoteByte, bridge.engine_value(kIsRemotePlayer, {skater}) & 0xFF);

  const std::uint32_t slot = s.u8(record::kModelSlot);
  const bool reduced = globals.u8(kRegionRecords + kRegionRecordSize * slot + kReducedScaleByte) == 1;
  // The scale is rewritten on each update that gets this far, replacing the one chosen at
  // construction.
  for (std::uint32_t i = 0; i < 3; ++i) s.set16(kScale + 2 * i, reduced ? 0xB54 : 0x1000);

  const auto in_intro = [&] {
    return (bridge.engine_value(kInCompetitionIntro, {globals.u32(kCameraList)}) & 0xFF) != 0;
  };
  if (in_intro()) {
    // Moving the deadline along with the clock leaves the whole run to play when the intro ends: a
    // clock of 500 sets it to 4130.
    s.set32(gs::kRunDeadline, globals.u32(kAnimationClock) + kIntroRunLength);
    return;
  }
  // From here on an exit must set this word back to zero, as the playback return and the end of
  // the routine do.
  globals.set32(kUpdatingSkater, skater);
  for (std::uint32_t i = 0; i < 2; ++i) {
    const std::uint32_t stamp = s.u32(kTimedWords + 4 * i);
    // Zero marks an unused stamp. The signed difference stays correct when the clock wraps; a
    // stamp of 100 is kept at clock 110 and cleared at 111.
    if (stamp != 0 && static_cast<std::int32_t>(globals.u32(kAnimationClock) - stamp) >= static_cast<std::int32_t>(kTimedWordLife)) {
      s.set32(kTimedWords + 4 * i, 0u);
    }
  }

  const std::uint32_t stream = kReplayStreams[skater == globals.u32(kPlayer1) ? 0 : 1];
  // The assertion point is stamped before the check, so a failure reports this place.
  skaterkit::stamp_assertion(bridge, kUpdateLine, kMechFile);
  if (globals.u32(stream + kStreamBuffer) == 0) bridge.services.assert_failed(kNoReplayBufferText);
  const bool sub_ticks = framepacing::pacing().sub_ticks;
  const std::uint32_t state = globals.u32(stream);
  // During playback the replay call takes the place of input, physics and the world tests.
  if (state == kPlayingBack) {
    bridge.engine(kVideoPlayback, {skater});
    globals.set32(kUpdatingSkater, 0u);
    return;
  }
  // With sub-ticks on, an update that completes no whole frame is not recorded. The saved pose is
  // restored after the write, so the normal step below does not start from the temporary
  // transform.
  if (state == kRecording && !(sub_ticks && globals.u32(kFrameStep) == 0) && !in_intro()) {
    bridge.engine(kTempTransform, {skater});
    bridge.engine(kReplayWriteFrame, {skater});
    thiscall(kRestoreSavedPose, skater);
  }

  s.set32(record::kColour, kPlainColour);
  thiscall(kInputProfilePrep, skater);
  if ((bridge.engine_value(kIsRemotePlayer, {skater}) & 0xFF) != 0) {
    bridge.engine(kNetRemoteStep);
  } else {
    thiscall(kPhysicsFrame, skater);
  }
  thiscall(kHandleWater, skater);

  if ((s.u8(kContactFlags) & 2) != 0) {
    s.set16(kFramesSinceContact, 0);
  } else {
    s.set16(kFramesSinceContact, s.u16(kFramesSinceContact) + 1);
  }
  if (s.u8(kCountdown) != 0) {
    // Sub-tick updates subtract the whole frames that passed, which may be zero, so the countdown
    // does not run faster when updates are more frequent.
    const std::uint32_t step = sub_ticks ? globals.u8(kFrameStep) : 1;
    s.set8(kCountdown, s.u8(kCountdown) - step);
  }

  for (std::uint32_t i = 0; i < 3; ++i) globals.set32(kPathScratch + 4 * i, 0u);
  const auto path_hit = [&](std::uint32_t list_head) {
    // The test sweeps from the previous position to the current one, so an object passed between
    // two updates is still found. A result of zero means no hit.
    return bridge.engine_value(kLineToSphere,
                               {skater + kPreviousPosition, skater + record::kPosition, kPathScratch,
                                globals.u32(list_head), 0, kPathRadius},
                               call_text(memory, kPathScratch, 12));
  };
  if (const std::uint32_t baddy = path_hit(kBaddyList); baddy != 0) {
    thiscall(kEmptyHook1, skater, {baddy});
    bridge.engine(kNetContact, {skater});
  }
  if (const std::uint32_t powerup = path_hit(kPowerupList);
      powerup != 0 && SkaterFields(memory, powerup).i16(kCollected) == -1) {
    thiscall(kTakeEffect, powerup, {skater});
    bridge.engine(kNetContact, {skater});
  }

  const std::int32_t y = s.i32(record::kPosition + 4);
  // The subtraction is done in 64 bits because two 32-bit heights can differ by more than 32 bits
  // hold.
  const std::int64_t drift = std::llabs(std::int64_t{y} - s.i32(kLastProbeHeight));
  // In state 0, a drift of up to 64 just moves the anchor's x and z and leaves its y alone. The
  // probe height changes only when a probe runs, so a slow climb adds up until it passes 64 and
  // forces one.
  if (drift <= kProbeSlack && s.u32(gs::kPhysicsState) == 0) {
    s.set32(record::kAnchor, s.u32(record::kPosition));
    s.set32(record::kAnchor + 8, s.u32(record::kPosition + 8));
  } else {
    s.set32(kLastProbeHeight, y);
    thiscall(kProbeGround, skater);
  }
  if (s.i16(kHalfB4) < 0) s.set16(kHalfB4, 0);

  const std::uint32_t animation = s.u16(record::kAnimation);
  // Testing for frame 16 or later, not exactly 16, still catches an animation that skips over that
  // frame.
  const bool late = s.i16(record::kFrame) >= kSoundFrame;
  // The latch is set with the sound, so the frames that follow stay silent until it is zeroed
  // again. The landing test below works the same way with its own latch.
  if (s.u32(kTakeoffLatch) == 0 && animation == kTakeoffAnimation && late) {
    s.set32(kTakeoffLatch, 1u);
    bridge.engine(kTakeoffSound, {s.u32(kTerrainKind)});
  }
  if (s.u32(kLandingLatch) == 0 && animation == kLandingAnimation && late) {
    s.set32(kLandingLatch, 1u);
    bridge.engine(kLandingSound, {s.u32(kTerrainKind)});
  }
  globals.set32(kUpdatingSkater, 0u);
}

}  // namespace plankrun::runtime::worldkit
