// The level loop: one level from its first frame to its exit. The set-up, the
// frame loop until the level-exit flag is set, and the wind-down that
// releases what the level used during play.

#include <cstdint>

#include "runtime/core/core_kit.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::core {

namespace {

namespace calls {
constexpr std::uint32_t kAnimationStart = 0x480730;
constexpr std::uint32_t kClearBuffers = 0x4D0EC0;
constexpr std::uint32_t kSetControlMode = 0x4E3F80;
constexpr std::uint32_t kLoadCursors = 0x4DBD90;
constexpr std::uint32_t kFreeCursors = 0x4DBE60;
constexpr std::uint32_t kBeginMatch = 0x4DEB00;
constexpr std::uint32_t kEndMatch = 0x4DEB50;
constexpr std::uint32_t kRedbookNext = 0x4ABCB0;
constexpr std::uint32_t kRedbookStop = 0x4ABC80;
constexpr std::uint32_t kFrameTick = 0x4F7CE0;
constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0;
constexpr std::uint32_t kFrameRateUpdate = 0x4DAE00;
constexpr std::uint32_t kGameplayUpdate = 0x469DE0;
constexpr std::uint32_t kNetGameUpdate = 0x4E02D0;
constexpr std::uint32_t kWaitRender = 0x42FED0;
constexpr std::uint32_t kMovieAudioStop = 0x4E7370;
constexpr std::uint32_t kUnloadTricks = 0x492B20;
constexpr std::uint32_t kDrainSpooler = 0x4B3DF0;
constexpr std::uint32_t kClearOrderingTable = 0x4302C0;
constexpr std::uint32_t kCrowdStop = 0x42F370;
}  // namespace calls

constexpr std::uint32_t kFrameStamp = 0x2E30;
constexpr std::uint32_t kAnimationClock = 0x5685F4;
constexpr std::uint32_t kSimulationTick = 0x56E31C;
constexpr std::uint32_t kLastFrameTick = 0x568624;
constexpr std::uint32_t kMenuMouse = 0x6A1400;  // byte
constexpr std::uint32_t kPlayAwayImage = 0x568614;
constexpr std::uint32_t kRenderWord = 0x564368;  // u16
constexpr std::uint32_t kStatusNoClear = 22;
constexpr std::uint32_t kStartAnimation = 94;
constexpr std::uint32_t kAllOnes = 0xFFFFFFFF;
constexpr std::uint32_t kGameControls = 0;
constexpr std::uint32_t kMenuControls = 1;

// The game modes that play the soundtrack (the comparison is signed).
bool plays_music(std::int32_t mode) { return mode < 5 || mode == 10; }

}  // namespace

void CoreKit::game_level_loop() {
  GuestWords g(bridge.memory);
  // The loop plays a level that has its first player's skater.
  first_player("Game_LevelLoop");
  game_init();
  for (std::uint32_t player : {globals::kFirstPlayer, globals::kSecondPlayer}) {
    if (const std::uint32_t skater = g.u32(player); skater != 0) {
      bridge.engine(calls::kAnimationStart, {skater, kStartAnimation, 0, kAllOnes, kAllOnes});
    }
  }
  unload_head();
  g.set_u32(kLastFrameTick, g.u32(kSimulationTick));
  g.set_u32(first_player("Game_LevelLoop") + kFrameStamp, g.u32(kAnimationClock) + 1);
  if (const std::uint32_t second = g.u32(globals::kSecondPlayer); second != 0) {
    g.set_u32(second + kFrameStamp, g.u32(kAnimationClock) + 1);
  }
  bridge.engine(calls::kClearBuffers);
  bridge.engine(calls::kSetControlMode, {kGameControls});
  bridge.engine(calls::kLoadCursors);
  g.set_u8(kMenuMouse, 0);
  bridge.engine(calls::kBeginMatch);
  if (plays_music(g.i32(globals::kGameMode))) {
    bridge.engine(calls::kRedbookNext, {1});
  } else {
    bridge.engine(calls::kRedbookStop);
  }

  while (g.u32(globals::kLevelExit) == 0) {
    bridge.engine(calls::kFrameTick);
    bridge.engine(calls::kUpdateFrameClock);
    bridge.engine(calls::kFrameRateUpdate);
    game_input_update();
    bridge.engine(calls::kGameplayUpdate);
    bridge.engine(calls::kNetGameUpdate);
    // A replayed run ends the level at the frame where the recorded run did.
    if (bridge.services.host == nullptr) {
      g.set_u32(globals::kLevelExit,
                static_cast<std::uint32_t>(bridge.services.value(pcplatform::engine_service_name(calls::kNetGameUpdate), 0)));
    }
    if (g.u32(globals::kLevelExit) != 0) break;  // updated, but neither drawn nor presented
    bridge.engine(calls::kWaitRender);
    game_display();
    main_loop_end();
    level_teardown();
  }

  bridge.engine(calls::kMovieAudioStop);
  bridge.engine(calls::kFreeCursors);
  bridge.engine(calls::kEndMatch);
  bridge.engine(calls::kSetControlMode, {kMenuControls});
  if (const std::uint32_t image = g.u32(kPlayAwayImage); image != 0) bridge.virtual_call(image, 0, {1});
  bridge.engine(calls::kUnloadTricks);
  bridge.engine(calls::kDrainSpooler);
  g.set_u16(kRenderWord, 1);
  bridge.engine(calls::kWaitRender);
  if (g.u32(globals::kFrontEndStatus) != kStatusNoClear) bridge.engine(calls::kClearOrderingTable, {0, 0, 1, 0});
  bridge.engine(calls::kCrowdStop);
}

}  // namespace plankrun::runtime::core
