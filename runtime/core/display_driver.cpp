// The display driver: the two per-frame routines of the level loop that follow
// the gameplay update. One builds the frame, the other submits it.

#include <cstdint>

#include "runtime/core/core_kit.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"

namespace plankrun::runtime::core {

namespace {

namespace calls {
constexpr std::uint32_t kPanelDrawFlatShadedPoly = 0x48B620;
constexpr std::uint32_t kFrontDemoModeBlink = 0x44B320;
constexpr std::uint32_t kGameFmvUpdate = 0x454E70;
constexpr std::uint32_t kRedbookUpdate = 0x4ABE50;
constexpr std::uint32_t kDbRender = 0x42FFC0;
}  // namespace calls

constexpr std::uint32_t kBoxSwitch = 0x56A868;
constexpr std::uint32_t kBoxHeightLess3 = 0x56A938;
constexpr std::uint32_t kReplayLoaded = 0x561990;  // byte
constexpr std::uint32_t kMovieRequest = 0x563A4C;
constexpr std::uint32_t kPrimitiveNext = 0x560FD0;
constexpr std::uint32_t kPrimitiveEnd = 0x568628;
constexpr std::uint32_t kSimulationTick = 0x56E31C;
constexpr std::uint32_t kLastFrameTick = 0x568624;
constexpr std::uint32_t kOverrunAssertion = 0x5343E8;
constexpr std::uint32_t kOverrunSlack = 100;
constexpr std::uint32_t kLowBits = 0x7FFFFFFF;

// The front end's own music runs in game modes 5 to 9 and from 11 on.
bool updates_music(std::uint32_t mode) { return mode < 5 || mode == 10; }

}  // namespace

void CoreKit::game_display() {
  GuestWords g(bridge.memory);
  animation_clock_update();
  display();
  if (g.u32(kBoxSwitch) != 0) {
    bridge.engine(calls::kPanelDrawFlatShadedPoly, {18, 18, 110, g.u32(kBoxHeightLess3) + 3, 0, 0, 0, 0});
  }
  if (g.u8(kReplayLoaded) != 0) bridge.engine(calls::kFrontDemoModeBlink);
  bridge.engine(calls::kGameFmvUpdate);
  if (updates_music(g.u32(globals::kGameMode))) bridge.engine(calls::kRedbookUpdate);
  g.set_u32(kMovieRequest, 0);
}

void CoreKit::main_loop_end() {
  GuestWords g(bridge.memory);
  const std::uint32_t next = g.u32(kPrimitiveNext) & kLowBits;
  if (next > ((g.u32(kPrimitiveEnd) + kOverrunSlack) & kLowBits)) bridge.services.assert_failed(kOverrunAssertion);
  bridge.engine(calls::kDbRender);
  g.set_u32(kLastFrameTick, g.u32(kSimulationTick));
}

}  // namespace plankrun::runtime::core
