// The level's start-up scripts, run once when its trigger file has been
// loaded, and the trigger module's two fade requests.

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/command_run.h"
#include "runtime/worldkit/trigger_layout.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::global_word;
using core::views::half_at;
using core::views::set_global_word;
using core::views::word_at;

constexpr std::uint32_t kRegionLogCount = 0x55FF94;
constexpr std::uint32_t kFadeLength = 0x56E314, kFadeLeft = 0x56E310, kFadeKind = 0x56E318;

constexpr std::uint32_t kInterpretCommandStream = 0x4C5DC0;
constexpr std::uint32_t kClearScreen = 0x44BDE0;  // Front_ClearScreen

constexpr std::uint32_t kAutoexecNode = 4;
constexpr std::uint32_t kTwoPlayerAutoexecNode = 15;
constexpr std::uint32_t kNoAutoexecText = 0x547FE0;

}  // namespace

bool WorldKit::run_autoexec_streams(std::uint32_t type) {
  auto& memory = bridge.memory;
  bool ran = false;
  // The count and the table are read again at every step: a stream may change them.
  for (std::uint32_t i = 0; i < global_word(memory, trigger::kNodeCount); ++i) {
    const std::uint32_t node = word_at(memory, global_word(memory, trigger::kNodeTable) + 4 * i);
    if (half_at(memory, node) != type) continue;
    bridge.engine(kInterpretCommandStream, {node + 2, i, 1});
    ran = true;
  }
  return ran;
}

// 0x4C8050 TRG_ExecuteAutoexec
void WorldKit::trg_execute_autoexec() {
  auto& memory = bridge.memory;
  set_global_word(memory, kRegionLogCount, 0);
  trig_scan_restart();
  set_global_word(memory, trigger_words::kSelectedRestart, trigger_words::kNoNode);
  if (global_word(memory, trigger_words::kPlayerCount) == 2 && run_autoexec_streams(kTwoPlayerAutoexecNode)) return;
  if (!run_autoexec_streams(kAutoexecNode)) bridge.services.assert_failed(kNoAutoexecText);
}

// 0x4C8F10 Utils_StartFade
void WorldKit::start_fade(std::uint32_t length, std::uint32_t kind) {
  auto& memory = bridge.memory;
  set_global_word(memory, kFadeLength, length);
  set_global_word(memory, kFadeLeft, length);
  set_global_word(memory, kFadeKind, kind);
}

// 0x4C8F30 Utils_StopFade
void WorldKit::stop_fade() {
  set_global_word(bridge.memory, kFadeLeft, 0);
  bridge.engine(kClearScreen);
}

}  // namespace plankrun::runtime::worldkit
