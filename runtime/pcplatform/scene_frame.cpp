// The per-frame platform service: the frame wait at scene start, the scene
// end, the viewport scaling, the poly buffer with its reversed command list,
// the fixed-size rectangles, the frame-rate meter and the bit-mask utilities.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/pcplatform/pc_system.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace system;

// Frame clock.
constexpr std::uint32_t kTickCount = 0x56E31C;       // the host's 60-a-second ticks as last delivered
constexpr std::uint32_t kSceneTick = 0x56E840;       // the tick count at the last scene start
constexpr std::uint32_t kTimerTime = 0x6A0590;       // f64 ticks with fraction
constexpr std::uint32_t kTimerActive = 0x6A05A0;
constexpr std::uint32_t kLevelNumber = 0x56A898;
constexpr std::uint32_t kSceneInProgress = 0x6A04C4;  // byte
constexpr std::uint32_t kFrameWaitBudget = 10001;
constexpr std::uint32_t kLevelSixSky = 0xFF7080A0;

// Frame-rate meter.
constexpr std::uint32_t kEventCount = 0x6A05AC;
constexpr std::uint32_t kLastEventCount = 0x6A05B4;
constexpr std::uint32_t kRateCountdown = 0x6A05C0;
constexpr std::uint32_t kFrameRate = 0x54A218;  // f64
constexpr std::uint32_t kRateNumerator = 0x519988;
constexpr std::uint32_t kRateDividend = 0x51998C;
constexpr std::uint32_t kRateScale = 0x519990;
constexpr std::int32_t kRatePeriod = 60;

// Poly buffer.
constexpr std::uint32_t kPolyBase = 0x6A0070;
constexpr std::uint32_t kPolyCursor = 0x6A0074;
constexpr std::uint32_t kPolyEnd = 0x6A0078;
constexpr std::uint32_t kListHead = 0x6A007C;
constexpr std::uint32_t kPolyBufferBytes = 176000;
constexpr std::uint32_t kNodeSize = 8;
constexpr std::uint32_t kPolyBufferFullLine = 0x549EE4;

// Retail routines and seams called by address.
constexpr std::uint32_t kWinMainSleep = 0x4F6550;
constexpr std::uint32_t kPolyStartScene = 0x4D3B40;
constexpr std::uint32_t kSoftwareEndScene = 0x4F23D0;
constexpr std::uint32_t kSetViewportRect = 0x4D36C0;
constexpr std::uint32_t kDrawSolidRectangle = 0x4D5E40;

// The rectangle primitive: 20 bytes, width and height at +12 and +14.
constexpr std::size_t kRectangleBytes = 20;
constexpr std::uint32_t kRectangleWidth = 12;
constexpr std::uint32_t kRectangleHeight = 14;

std::int16_t half_signed(const RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::int16_t>(memory, address);
}

}  // namespace

// 0x4D0BC0 D3D_BeginScene: wait until the frame is due, then start the scene.
void PcSystem::begin_scene(std::uint32_t first_word, std::uint32_t background) {
  auto& memory = bridge.memory;
  const framepacing::PacingRecord& pacing = framepacing::pacing();
  const auto frame_ticks = static_cast<std::uint32_t>(pacing.frame_ticks);
  const double interval = pacing.tick_step;
  const bool sub_ticks = pacing.sub_ticks;
  framepacing::SubTickState& state = framepacing::sub_tick_state();

  const auto frame_due = [&] {
    if (sub_ticks) {
      const double now = guest::read_scalar<double>(memory, kTimerTime);
      if (state.armed == 0 || state.gate_time > now) {
        state.armed = 1;
        state.gate_time = now;
      }
      return !(state.gate_time + interval > now);  // a NaN counts as due
    }
    return word(memory, kTickCount) >= word(memory, kSceneTick) + frame_ticks;  // the sum wraps
  };

  std::uint32_t budget = kFrameWaitBudget;
  while (!frame_due()) {
    if (budget == 0) throw std::runtime_error("begin_scene: the clock never moved");
    --budget;
    const std::uint32_t ticks = bridge.engine_value_or(kWinMainSleep, {0}, word(memory, kTickCount));
    set_word(memory, kTickCount, ticks);
  }

  if (sub_ticks) {
    state.gate_time = guest::read_scalar<double>(memory, kTimerTime);
    state.armed = 1;
    state.gate_passed = 0;
  }
  set_word(memory, kSceneTick, word(memory, kTickCount));
  if (word(memory, kControlMode) == 0 && word(memory, kLevelNumber) == 6) background = kLevelSixSky;
  bridge.engine(kPolyStartScene, {first_word, background});
}

// 0x4D40D0 D3DPOLY_EndScene
void PcSystem::end_scene() {
  auto& memory = bridge.memory;
  if (byte(memory, kSceneInProgress) == 0) return;
  set_byte(memory, kSceneInProgress, 0);
  bridge.services.note("crt_controlfp", {0x20000, 0x30000}, {});  // 24-bit precision
  if (word(memory, kSoftwareRenderer) != 0) bridge.engine(kSoftwareEndScene);
  bridge.services.note("crt_controlfp", {0x9001F, 0xFFFFF}, {});  // masked, 53-bit, nearest
}

// 0x4D3600 D3D_SubmitViewportRect: a 512 x 240 rectangle scaled to the screen.
void PcSystem::submit_viewport_rect(std::uint32_t rect) {
  auto& memory = bridge.memory;
  const std::uint32_t screen_width = word(memory, kScreenWidth);
  const std::uint32_t screen_height = word(memory, kScreenHeight);

  // The second display buffer (y 256 and up) folds onto the first.
  const auto y = static_cast<std::int16_t>(half_signed(memory, rect + 10) % 256);
  core::views::set_half_at(memory, rect + 10, static_cast<std::uint16_t>(y));
  const std::int32_t x = half_signed(memory, rect + 8);
  const std::int32_t w = half_signed(memory, rect + 12);
  const std::int32_t h = half_signed(memory, rect + 14);

  const auto scaled_across = [&](std::int32_t v) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(v) * screen_width) >> 9);
  };
  const auto scaled_down = [&](std::int32_t v) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(v) * screen_height) / 240u);
  };
  const auto limit_w = static_cast<std::int32_t>(screen_width);
  const auto limit_h = static_cast<std::int32_t>(screen_height);
  const std::int32_t left = std::min(scaled_across(x), limit_w);
  const std::int32_t width = std::min(scaled_across(w), limit_w);
  const std::int32_t top = std::min(scaled_down(y), limit_h);
  const std::int32_t height = std::min(scaled_down(h), limit_h);
  if (left + width > limit_w || top + height > limit_h) return;
  bridge.engine(kSetViewportRect, {static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
                                   static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)});
}

// 0x4D3A70 D3D_ReversePush
void PcSystem::reverse_push(std::uint32_t command) {
  auto& memory = bridge.memory;
  const std::uint32_t node = word(memory, kPolyCursor);
  // Kept from retail: the cursor advances even when the push fails, so every
  // later push of the same build fails too.
  set_word(memory, kPolyCursor, node + kNodeSize);
  if (node + kNodeSize > word(memory, kPolyEnd)) {
    bridge.log_line(kPolyBufferFullLine);
    return;
  }
  set_word(memory, node + 4, word(memory, kListHead));
  set_word(memory, node, command);
  set_word(memory, kListHead, node);
}

// 0x4D3A40 D3D_BuildReverseCommandList: the command chain, last command first.
void PcSystem::build_reverse_command_list(std::uint32_t first) {
  auto& memory = bridge.memory;
  set_word(memory, kListHead, 0);
  set_word(memory, kPolyCursor, word(memory, kPolyBase));
  BoundedLoop loop("D3D_BuildReverseCommandList", "the command chain", kObjectListLimit);
  for (std::uint32_t command = first; command != 0; command = word(memory, command)) {
    loop.step();
    reverse_push(command);
  }
}

// 0x4D3AB0 D3D_InitListHeap: a free chain of `count` 8-byte nodes at `base`.
// A count below 1 writes nothing.
void PcSystem::init_list_heap(std::uint32_t base, std::int32_t count) {
  if (count < 1) return;
  auto& memory = bridge.memory;
  // Node by node, so every store is a checked guest word.
  const auto n = static_cast<std::uint32_t>(count);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t node = base + kNodeSize * i;
    set_word(memory, node, i + 1 < n ? node + kNodeSize : 0);
    set_word(memory, node + 4, 0);
  }
}

void PcSystem::draw_rectangle(std::uint32_t primitive, std::uint16_t size) {
  auto& memory = bridge.memory;
  std::vector<std::uint8_t> copy = memory.bytes(primitive, kRectangleBytes);
  std::memcpy(copy.data() + kRectangleWidth, &size, sizeof size);
  std::memcpy(copy.data() + kRectangleHeight, &size, sizeof size);
  memory.write(kScratchPath, copy);
  bridge.engine(kDrawSolidRectangle, {kScratchPath});
}

// 0x4D6090 D3D_DrawUnitRectangle
void PcSystem::draw_unit_rectangle(std::uint32_t primitive) { draw_rectangle(primitive, 1); }
// 0x4D60C0 D3D_DrawEightRectangle
void PcSystem::draw_eight_rectangle(std::uint32_t primitive) { draw_rectangle(primitive, 8); }
// 0x4D60F0 D3D_DrawSixteenRectangle
void PcSystem::draw_sixteen_rectangle(std::uint32_t primitive) { draw_rectangle(primitive, 16); }

// 0x4D7430 Init_PolyBuf
void PcSystem::init_poly_buffer() {
  auto& memory = bridge.memory;
  bridge.services.note("crt_new", {kPolyBufferBytes}, {});
  const std::uint32_t base = bridge.services.value("crt_new", 0);
  set_word(memory, kPolyBase, base);
  set_word(memory, kPolyEnd, base + kPolyBufferBytes);
}

// 0x4D7480 Free_PolyBuf
void PcSystem::free_poly_buffer() {
  auto& memory = bridge.memory;
  const std::uint32_t base = word(memory, kPolyBase);
  if (base == 0) return;
  bridge.services.note("crt_delete", {base}, {});
  set_word(memory, kPolyBase, 0);
}

// 0x4DAB30 D3DTIMER_IsActive
std::uint32_t PcSystem::timer_active() { return word(bridge.memory, kTimerActive) != 0 ? 1 : 0; }

// 0x4DAE00 FrameRate_Update: refreshes the shown rate once every 61 calls.
void PcSystem::frame_rate_meter() {
  auto& memory = bridge.memory;
  const std::int32_t countdown = int_word(memory, kRateCountdown);
  set_word(memory, kRateCountdown, static_cast<std::uint32_t>(countdown - 1));
  if (countdown > 0) return;
  const std::uint32_t events = word(memory, kEventCount);
  const std::uint32_t elapsed = events - word(memory, kLastEventCount);
  set_word(memory, kLastEventCount, events);
  set_word(memory, kRateCountdown, static_cast<std::uint32_t>(kRatePeriod));
  const double scale = static_cast<double>(float_at(memory, kRateScale)) * static_cast<double>(elapsed);
  const double rate =
      static_cast<double>(float_at(memory, kRateNumerator)) / (static_cast<double>(float_at(memory, kRateDividend)) / scale);
  guest::write_scalar<double>(memory, kFrameRate, rate);
}

// 0x4D0A20 D3D_BitCount
std::uint32_t PcSystem::bit_count(std::uint32_t mask) { return static_cast<std::uint32_t>(std::popcount(mask)); }

// 0x4D0A40 D3D_LowestBit: 0 for a zero or odd mask, else the shift of the lowest set bit.
std::uint32_t PcSystem::lowest_bit(std::uint32_t mask) {
  return mask == 0 ? 0 : static_cast<std::uint32_t>(std::countr_zero(mask));
}

}  // namespace plankrun::runtime::pcplatform
