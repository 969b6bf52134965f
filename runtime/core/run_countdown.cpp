// The skaters' animation objects at the end of a run: once every skater has
// come to rest, their resting animations, the end-of-run countdown by the
// frame count, the landed-score hold and commit, and at its end the voice
// stops and the end-level screen.

#include <array>
#include <cstdint>

#include "runtime/core/core_kit.h"
#include "runtime/core/core_views.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"
#include "runtime/core/run_end.h"
#include "runtime/options/frame_count.h"

namespace plankrun::runtime::core {

namespace {

namespace calls {
constexpr std::uint32_t kAnimationStart = 0x480730;
constexpr std::uint32_t kResetSkaterInput = 0x4CBF30;
constexpr std::uint32_t kStopVoice = 0x4AD9F0;
constexpr std::uint32_t kSwitchOnEndLevel = 0x44E0F0;
}  // namespace calls

constexpr std::uint32_t kAnimation = 0xF6;  // u16
constexpr std::uint32_t kRestFlag = 0x107;  // u8
constexpr std::uint32_t kRestingText = 0x5343CC;
constexpr std::uint32_t kTurnText = 0x5343B8;
constexpr std::uint32_t kResting = 93;
// Differs from 93 only in bit 1 (93 is 1011101, 95 is 1011111), which the mask in the update
// relies on to accept both.
constexpr std::uint32_t kTurning = 95;
constexpr std::uint32_t kAllOnes = 0xFFFFFFFF;
constexpr std::uint32_t kAtRest = 7;
// The countdown stands at 80 when the run ends, so a press cannot cut it short until at least 21
// counts have gone by.
constexpr std::int32_t kHorseSkipFrom = 59;

// Byte 0 of the button-state records 3, 2, 1, 0 of each pad, in test order.
constexpr std::array<std::array<std::uint32_t, 4>, 2> kButtons = {{
    {0x56B028, 0x56B018, 0x56B008, 0x56AFF8},
    {0x56B194, 0x56B184, 0x56B174, 0x56B164},
}};
constexpr std::array<std::uint32_t, 2> kPlayers = {globals::kFirstPlayer, globals::kSecondPlayer};
constexpr std::array<std::uint32_t, 3> kVoices = {0x308C, 0x3090, 0x3094};

bool pressed(const GuestWords& g, std::size_t pad) {
  for (std::uint32_t button : kButtons[pad]) {
    if (g.u8(button) != 0) return true;
  }
  return false;
}

}  // namespace

// Called again and again until the run is closed: each call returns early while a skater is still
// moving, the run is not over or the countdown is above zero. Only a call that passes all of
// these, and finds no landed score left to hold for, stops the voices and ends the level.
void CoreKit::skater_update_animation_objects() {
  GuestWords g(bridge.memory);
  const std::uint32_t first = g.u32(globals::kFirstPlayer);
  if (!run_end::waits_for_start(g, first)) return;
  // A zero second-player word means there is no second skater to wait for.
  if (const std::uint32_t second = g.u32(globals::kSecondPlayer); second != 0 && !run_end::waits_for_start(g, second)) {
    return;
  }

  for (std::uint32_t player : kPlayers) {
    const std::uint32_t skater = g.u32(player);
    // Stricter than the rest test above: a skater in physics state 0 lets the countdown run but
    // gets no resting animation.
    if (skater == 0 || g.u32(skater + run_end::kPhysicsState) != kAtRest || g.u32(run_end::kRunOver) != 1) continue;
    const std::uint32_t animation = g.u16(skater + kAnimation);
    if (animation == 0) {
      bridge.log_line(kRestingText);
      bridge.engine(calls::kAnimationStart, {skater, kResting, 0, kAllOnes, kAllOnes});
    } else if ((animation & ~2u) == kResting && g.u8(skater + kRestFlag) != 0) {
      bridge.log_line(kTurnText);
      bridge.engine(calls::kAnimationStart, {skater, kTurning, 0, kAllOnes, kAllOnes});
    }
  }
  if (g.u32(run_end::kRunOver) != 1) return;

  const bool horse = g.u32(globals::kGameMode) == run_end::kHorseMode;
  std::uint32_t count = g.u32(run_end::kCountdown);
  std::uint32_t step = framepacing::frame_count_step([&g] { return g.u32(run_end::kFrameCount); });
  // Only the first record of each pad counts here, and either pad will do. With count and step
  // both 1 the difference is 0, so the end is reached in this same call.
  if (horse && static_cast<std::int32_t>(count) <= kHorseSkipFrom &&
      (g.u8(kButtons[0][0]) != 0 || g.u8(kButtons[1][0]) != 0)) {
    count = 1;
    step = 1;
  }
  g.set_u32(run_end::kCountdown, count - step);
  // The signed view catches a step larger than the count: 2 - 3 is stored as 0xFFFFFFFF, reads as
  // -1 and still ends the countdown.
  if (static_cast<std::int32_t>(count - step) > 0) return;

  bridge.engine(calls::kResetSkaterInput, {g.u32(globals::kFirstPlayer)});
  bridge.engine(calls::kResetSkaterInput, {g.u32(globals::kSecondPlayer)});

  if (!horse) {
    const auto landed = [this, &g](std::size_t p) {
      const std::uint32_t skater = g.u32(kPlayers[p]);
      return skater != 0 && guest::RuntimeGameplaySkaterView(bridge.memory, skater).landed_total_score() != 0;
    };
    // While a landed score is uncommitted the countdown is put back to 1, so the next step lands
    // here again. The hold ends in a later call, once both landed totals are 0.
    if (landed(0) || landed(1)) {
      g.set_u32(run_end::kCameraStep, 0);
      g.set_u32(run_end::kCountdown, 1);
      for (std::size_t p = 0; p < kPlayers.size(); ++p) {
        // Each pad commits only its own skater's score.
        if (!landed(p) || !pressed(g, p)) continue;
        const guest::RuntimeGameplaySkaterView view(bridge.memory, g.u32(kPlayers[p]));
        view.set_event_committed_score_total(view.event_committed_score_total() + view.landed_total_score());
        // Clearing the total releases the hold and keeps the same points from being added twice.
        view.set_landed_total_score(0);
      }
      return;
    }
  }

  for (std::size_t p = 0; p < kPlayers.size(); ++p) {
    if (p == 1 && g.u32(kPlayers[p]) == 0) break;
    // The first player has three voice words to stop; for the second the one at 0x308C is skipped.
    for (std::size_t v = p == 0 ? 0 : 1; v < kVoices.size(); ++v) {
      const std::uint32_t voice_word = g.u32(kPlayers[p]) + kVoices[v];
      const std::uint32_t voice = g.u32(voice_word);
      // All ones marks a word without a voice; it is written back after each stop.
      if (voice == kAllOnes) continue;
      bridge.engine(calls::kStopVoice, {voice});
      g.set_u32(g.u32(kPlayers[p]) + kVoices[v], kAllOnes);
    }
  }
  // With this word at 0, later calls return at the run-over test and do not end the level twice.
  g.set_u32(run_end::kRunOver, 0);
  bridge.engine(calls::kSwitchOnEndLevel);
}

}  // namespace plankrun::runtime::core
