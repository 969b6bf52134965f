#pragma once
// The steps that open and close a frame of a screen with a frame loop of its
// own: at the start the host frame tick, the frame clock's update, the
// frame-rate meter and the menu sound's step; before the frame's wait the two
// empty retail calls that stand where the console waited.

#include <cstdint>

#include "runtime/frontend/framework/screen_kit.h"

namespace plankrun::runtime::frontend {

inline void begin_front_frame(ScreenKit& screen) {
  constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0;  // Timer_UpdateFrameClock
  constexpr std::uint32_t kFrameRateUpdate = 0x4DAE00;   // FrameRate_Update
  constexpr std::uint32_t kUpdateMenuSound = 0x418150;   // Front_UpdateMenuSound
  screen.game_frame_tick();
  screen.engine(kUpdateFrameClock);
  screen.engine(kFrameRateUpdate);
  screen.engine(kUpdateMenuSound);
}

inline void idle_front_frame(ScreenKit& screen) {
  constexpr std::uint32_t kEmpty8740 = 0x4E8740;  // PsxStub_ReturnZero_004e8740
  constexpr std::uint32_t kPause = 0x4C9300;
  screen.engine(kEmpty8740, {0});
  screen.engine(kPause, {1});
}

}  // namespace plankrun::runtime::frontend
