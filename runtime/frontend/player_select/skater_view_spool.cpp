// The skater preview's side of the roster spool: whether a load is in
// flight, the listener told when the shown character's model arrives, the
// reset that reloads the shown character in its new costume, and the
// compaction of each model file the spool delivers.
#include <cstdint>
#include <cstdio>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/player_select/packet_tables.h"
#include "runtime/frontend/player_select/player_select.h"
#include "runtime/frontend/player_select/player_select_layout.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::int_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace playerselect;

constexpr std::uint32_t kNone = 0xFFFFFFFF;

}  // namespace

std::uint32_t PlayerSelect::view_spool_busy(std::uint32_t spool) {
  for (std::uint32_t i = 0; i < kSpoolPendingCount; ++i) {
    if (word_at(screen.memory, spool + kSpoolPending + 4 * i) != kNone) return 1;
  }
  return 0;
}

void PlayerSelect::view_set_spool_flag(std::uint32_t spool, std::uint32_t value) {
  set_word_at(screen.memory, spool + kSpoolListener, value);
}

void PlayerSelect::view_reset_spool(std::uint32_t spool) {
  auto& memory = screen.memory;
  const std::int32_t c = skaters->current_character();
  const bool in_table = c >= 0 && c < kCharacters;
  const std::uint32_t at = 4 * static_cast<std::uint32_t>(c);
  if (in_table) set_word_at(memory, spool + kSpoolCostumes + at, static_cast<std::uint32_t>(skaters->current_costume()));
  screen.engine(kSpoolSetBuffer, {spool, static_cast<std::uint32_t>(c), 0});
  screen.engine(kPlayerSpoolReset, {global_word(memory, kPlayerSpooler)});
  for (std::uint32_t i = 0; i < kSpoolPendingCount; ++i) set_word_at(memory, spool + kSpoolPending + 4 * i, kNone);
  if (in_table) set_word_at(memory, spool + kSpoolRequested + at, 0);
}

void PlayerSelect::view_copy_packet(std::uint32_t file) {
  auto& memory = screen.memory;
  const std::uint32_t list = file + word_at(memory, file + 4);
  const std::uint32_t trailing = screen.engine_value(kFindTrailingTables, {file});
  const std::uint32_t rgbs = screen.engine_value(kFindRgbsChunk, {list});
  const packet::Plan plan = packet::plan(memory, file, trailing, rgbs, kModelLimit);
  for (const std::uint32_t text : plan.assertions) screen.services.assert_failed(text);
  if (!plan.refusal.empty()) {
    std::fprintf(stderr, "kits: the skater model file at 0x%08x is left as it is: %s\n", file, plan.refusal.c_str());
    return;
  }
  packet::apply(memory, plan);
}

}  // namespace plankrun::runtime::frontend
