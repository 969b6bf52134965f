#pragma once
// The checks that bindings will read back exactly as the user sees them, the
// slot planner that chooses what to write into each slot so that the game's
// reader ends up with exactly the wanted keys, and the writer of the
// [KEYBOARD] and [JOYPAD] sections.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launcher/core/bindings.h"
#include "launcher/core/retail_tables.h"
#include "shared/ini/ini_file.h"

namespace bowlside2 {

struct Conflict {
  std::string message;
  std::size_t first = 0;   // the action concerned (a `kActions` index)
  std::size_t second = 0;  // the other action, or `first` when only one is concerned

  bool operator==(const Conflict&) const = default;
};

// What to write into one slot: a key code, or one of these.
inline constexpr std::int32_t kKeepDefault = -1;  // the placeholder: the game keeps its default key there
inline constexpr std::int32_t kFiller = -2;       // a filler key: occupies the slot and never fires
using SlotPlan = std::array<std::int32_t, kSlotCount>;

// Every binding the game would not read back unchanged; empty when the
// bindings can be written.
std::vector<Conflict> find_conflicts(const Bindings& bindings, const RetailTables& tables);

// Sets the 14 [KEYBOARD] and the 10 [JOYPAD] entries of the document.
// Writing the same bindings twice gives the same text.
void write_bindings(IniFile& document, const Bindings& bindings, const RetailTables& tables);

// The cheapest slot plan (fewest fillers, then fewest slots that differ from
// the natural text) under which the game reads exactly the keys `wanted` (the
// distinct keys of the action's chord) for `action`; nothing when none does.
std::optional<SlotPlan> plan_slots(const RetailTables& tables, std::size_t action,
                                   const std::vector<std::uint8_t>& wanted);

// The filler keys in ascending order: codes the game can read back by name,
// that the standalone never reports and that are no action's default key.
std::vector<std::uint8_t> filler_pool(const RetailTables& tables);

}  // namespace bowlside2
