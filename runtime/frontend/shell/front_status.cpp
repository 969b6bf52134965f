// The front-end status with its entry flag, the replay tests and the reset of
// the run-state words at a (re)start.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/framework/competition_run.h"
#include "runtime/frontend/shell/front_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_half;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::word_at;

constexpr std::uint32_t kStatusChangeLine = 0x52C600;  // the retail log text of a status change
constexpr std::uint32_t kReplayFrame = 0x56B8D4;        // i16, > 0 while a replay is loaded
constexpr std::uint32_t kFindRestartByName = 0x4C4C50;  // Trig_FindRestartByName

// Cleared at every (re)start, in this order, after the byte 0x561BE4.
constexpr std::uint32_t kRunStateWords[] = {0x561730, 0x56A854, 0x568680, 0x568660, 0x568630, 0x56867C,
                                            0x568A60, 0x568A64, 0x568A20, 0x56A8C0};
constexpr std::uint32_t kRunStateByte = 0x561BE4;
constexpr std::uint32_t kRunStarted = 0x568814;
constexpr std::uint32_t kRestartIndex = 0x56867C;
constexpr std::uint32_t kRestartNames = 0x56E1B8;  // guest addresses of restart names
constexpr std::uint32_t kRestartCount = 0x56E208;
constexpr std::uint32_t kAssertNoRestarts = 0x52C624;
constexpr std::uint32_t kCompetitionMode = 7;
constexpr std::uint64_t kRestartNameLimit = 64;

}  // namespace

void FrontScreens::set_status(std::uint32_t /*line*/, std::uint32_t status) {
  auto& memory = screen.memory;
  if (status != global_word(memory, shell::kStatus)) screen.services.note("printf_log", {kStatusChangeLine}, {});
  set_global_word(memory, shell::kStatus, status);
  set_global_word(memory, shell::kStatusEntry, 1);
}

bool FrontScreens::replay_playing() {
  const auto frame = static_cast<std::int16_t>(global_half(screen.memory, kReplayFrame));
  return frame > 0 && global_byte(screen.memory, shell::kDemoMode) == 0;
}

bool FrontScreens::replay_level_flag() const { return competition_run(screen.memory); }

void FrontScreens::restart_comp_frig() {
  auto& memory = screen.memory;
  set_global_byte(memory, kRunStateByte, 0);
  for (std::uint32_t word : kRunStateWords) set_global_word(memory, word, 0);
  set_global_word(memory, kRunStarted, 1);
  if (global_word(memory, shell::kGameMode) != kCompetitionMode) return;
  if (global_word(memory, kRestartCount) == 0) screen.services.assert_failed(kAssertNoRestarts);
  const std::uint32_t name = word_at(memory, kRestartNames + 4 * global_word(memory, kRestartIndex));
  screen.engine(kFindRestartByName, {name}, memory.cstring(name, kRestartNameLimit));
}

}  // namespace plankrun::runtime::frontend
