#include "kitdll/host/clock_wait.h"

#include "kitdll/attach/library_state.h"
#include "kitdll/resolver/call_what.h"
#include "kitdll/resolver/resolver.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::kitdll {

namespace {

using runtime::core::views::global_word;
using runtime::core::views::set_global_word;

constexpr std::uint32_t kGameFrameTick = 0x4F7CE0;  // Game_FrameTick
constexpr std::uint32_t kTickWord = 0x56E31C;
constexpr std::uint32_t kFrameStamp = 0x568624;
// Every front-end frame lasts at least this many ticks.
constexpr std::uint32_t kTicksPerFrame = 2;
// Ticks after which the clock counts as one that never advances: far more
// than any real clock needs for two ticks.
constexpr std::uint64_t kWaitLimit = std::uint64_t{1} << 16;

}  // namespace

std::uint32_t clock_wait() {
  runtime::BoundedLoop wait("clock_wait", "the wait for the next frame", kWaitLimit);
  while (global_word(g_memory, kTickWord) < global_word(g_memory, kFrameStamp) + kTicksPerFrame) {
    wait.step();
    const std::uint32_t tick = resolve_and_call(kGameFrameTick, {}, {}, CallWhat::service("clock_wait"), false);
    set_global_word(g_memory, kTickWord, tick);
  }
  return global_word(g_memory, kTickWord);
}

}  // namespace plankrun::kitdll
