// The screen frame loop: the front end's per-frame order at 30 frames a
// second, the frame clock delivery it is paced by, and the whole-screen view
// record of the screens with a 3-D preview.
#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/framework/screen_kit.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::set_global_word;
using core::views::set_half_at;

constexpr std::uint32_t kGameFrameTick = 0x4F7CE0;
constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0;  // Timer_UpdateFrameClock
constexpr std::uint32_t kFrameRateUpdate = 0x4DAE00;   // FrameRate_Update
constexpr std::uint32_t kUpdateMenuSound = 0x418150;   // Front_UpdateMenuSound
constexpr std::uint32_t kFlipClear = 0x4304B0;         // Db_FlipClear
constexpr std::uint32_t kUpdateActions = 0x489A10;     // Input_UpdateActionStates
constexpr std::uint32_t kQuitCombo = 0x452D30;         // Front_QuitCombo
constexpr std::uint32_t kEmpty8740 = 0x4E8740;         // PsxStub_ReturnZero_004e8740
constexpr std::uint32_t kPause = 0x4C9300;
constexpr std::uint32_t kDisplayDraw = 0x430510;       // Db_DisplayDraw
constexpr std::uint32_t kPollHost = 0x466C00;

constexpr std::uint32_t kScreenWidth = 0x29DA394;
constexpr std::uint32_t kScreenHeight = 0x29DA398;

// Every front-end frame lasts at least this many 60 Hz ticks.
constexpr std::uint32_t kTicksPerFrame = 2;
// Deliveries the frame wait makes before it counts as a clock that never
// advances (a replay with no tick values queued): far more than any real
// clock needs for two ticks.
constexpr std::uint64_t kFrameWaitLimit = std::uint64_t{1} << 16;

}  // namespace

int ScreenKit::frame_loop(const std::function<int()>& step, const std::function<void()>& update,
                          const std::function<void()>& draw) {
  for (;;) {
    game_frame_tick();
    engine(kUpdateFrameClock);
    engine(kFrameRateUpdate);
    engine(kUpdateMenuSound);
    engine(kFlipClear);
    engine(kUpdateActions);

    const int answer = step();
    if (static_cast<unsigned>(answer) - 1u < 2u) return answer;
    if ((engine_value(kQuitCombo) & 0xFFu) != 0) return answer;

    update();
    draw();
    frame_end();
  }
}

void ScreenKit::frame_end() {
  engine(kEmpty8740, {0});
  engine(kPause, {1});
  BoundedLoop wait("the screen frame loop", "the wait for the frame time", kFrameWaitLimit);
  while (global_word(memory, kTickCounter) < global_word(memory, kFrameStamp) + kTicksPerFrame) {
    wait.step();
    game_frame_tick();
  }
  set_global_word(memory, kFrameStamp, global_word(memory, kTickCounter));
  engine(kDisplayDraw);
  engine(kPollHost);
}

void ScreenKit::game_frame_tick() { set_global_word(memory, kTickCounter, engine_value(kGameFrameTick)); }

void ScreenKit::init_view(std::uint32_t record) {
  set_half_at(memory, record + 0, global_word(memory, kScreenWidth));
  set_half_at(memory, record + 2, global_word(memory, kScreenHeight));
  set_half_at(memory, record + 4, 0);
  set_half_at(memory, record + 6, 0);
  set_half_at(memory, record + 8, 10);      // near
  set_half_at(memory, record + 10, 30000);  // far
  set_half_at(memory, record + 12, 1706);   // projection distance
}

}  // namespace plankrun::runtime::frontend
