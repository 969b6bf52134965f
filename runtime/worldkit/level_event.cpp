// The end-of-round event: the network game is told the game is over, the
// music comes back to full volume, a round of the two versus modes is
// counted once in the two players' records, and the run-end sequence starts
// on the first event of the run.

#include <optional>

#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using skaterkit::SkaterFields;

constexpr std::uint32_t kNetGameOver = 0x4DEE50;   // NetGame_GameOver
constexpr std::uint32_t kResetMusic = 0x4AB9C0;    // Redbook_ResetVolume

constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kClaimingMode = 8;
constexpr std::uint32_t kTagMode = 9;
constexpr std::uint32_t kPlayerSkater[] = {0x56A858, 0x56A85C};
constexpr std::uint32_t kRoundScore = 0x2CDC;
constexpr std::uint32_t kLevelEvent = 0x56DB64;
constexpr std::uint32_t kTagRunEnded = 2;
constexpr std::uint32_t kTagResult = 0x6A3D48;     // byte: the second player won the tag round
constexpr std::uint32_t kRoundCounted = 0x6A3D49;  // byte

// The two players' records, player 1 first.
constexpr std::uint32_t kWon[] = {0x56B7DC, 0x56B7E0};
constexpr std::uint32_t kLost[] = {0x56B79C, 0x56B798};
constexpr std::uint32_t kStreak[] = {0x56B7B0, 0x56B7B4};
constexpr std::uint32_t kBest[] = {0x56B7A4, 0x56B7A0};

constexpr std::uint32_t kRunEnd = 0x568658;
constexpr std::uint32_t kRunEndCountdown = 0x568818;
constexpr std::uint32_t kRunEndCameraStep = 0x568610;
constexpr std::uint32_t kSecondSkaterWord = 0x3144;

// The winner's round: won and lost words, then the streaks, the loser's the
// negation of the winner's.
void count_win(const SkaterFields& globals, std::uint32_t winner) {
  const std::uint32_t loser = 1 - winner;
  globals.set32(kWon[winner], globals.i32(kWon[winner]) + 1);
  globals.set32(kLost[loser], globals.i32(kLost[loser]) + 1);
  const std::int32_t streak = globals.i32(kStreak[winner]);
  const std::int32_t now = streak < 0 ? 1 : wrap_add(streak, 1);
  globals.set32(kStreak[winner], now);
  globals.set32(kStreak[loser], wrap_sub(0, now));
}

}  // namespace

// 0x466C10 LevelEvent_InitializeAndDispatch
void WorldKit::level_event_dispatch() {
  auto& memory = bridge.memory;
  const SkaterFields globals(memory, 0);
  bridge.engine(kNetGameOver, {});
  bridge.engine(kResetMusic, {});

  const bool counted = globals.u8(kRoundCounted) != 0;
  const std::uint32_t mode = globals.u32(kGameMode);
  if (mode == kTagMode && !counted && globals.u32(kLevelEvent) == kTagRunEnded) {
    count_win(globals, globals.u8(kTagResult) != 0 ? 1 : 0);
  } else if (mode == kClaimingMode && !counted) {
    // A player without a skater scores nothing.
    const auto score = [&](std::uint32_t p) {
      const std::uint32_t skater = globals.u32(kPlayerSkater[p]);
      return skater != 0 ? SkaterFields(memory, skater).i32(kRoundScore) : 0;
    };
    const std::int32_t s1 = score(0), s2 = score(1);
    if (s1 != s2) {
      count_win(globals, s2 > s1 ? 1 : 0);
      if (s1 > globals.i32(kBest[0])) globals.set32(kBest[0], s1);
      if (s2 > globals.i32(kBest[1])) globals.set32(kBest[1], s2);
    }
  }

  if (globals.u32(kRunEnd) == 0) {
    globals.set32(kRunEnd, 1u);
    globals.set32(kRunEndCountdown, 80u);
    globals.set32(kRunEndCameraStep, 64u);
    const std::uint32_t second = globals.u32(kPlayerSkater[1]);
    if (second != 0) SkaterFields(memory, second).set32(kSecondSkaterWord, 0u);
  }
  globals.set8(kRoundCounted, 1);
}

}  // namespace plankrun::runtime::worldkit
