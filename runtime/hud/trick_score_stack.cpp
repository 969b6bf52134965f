// The trick score stack: entries pushed and adjusted, half-turn chains, the
// stack sum and the landed value with their retail tables, and the stack's
// expiry and display.

#include <algorithm>

#include "runtime/bridge/scalar_views.h"
#include "runtime/hud/panel.h"
#include "runtime/hud/panel_record.h"

namespace plankrun::runtime::hud {

namespace views = core::views;
using namespace record;

namespace {

// Signed 32-bit products wrap as the retail machine's do.
std::int32_t times(std::int32_t a, std::int32_t b) {
  // Signed overflow is undefined in C++, so the product is formed on unsigned values, which wrap
  // modulo 2^32, and then read back as signed.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int32_t plus(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The index is not checked here, so callers keep it in range themselves; chain_start, for one,
// asks for m - 1 only while m is above 0.
std::uint32_t entry_address(std::uint32_t panel, std::int32_t index) {
  return panel + kStack + static_cast<std::uint32_t>(times(index, static_cast<std::int32_t>(kEntrySize)));
}

// Word `index` of a retail table; an index outside the table reads the
// neighbouring guest words, as the retail table lookups do.
std::int32_t table_word(const flat_memory::RetailMemory& memory, std::uint32_t table, std::int32_t index) {
  return views::int_at(memory, table + static_cast<std::uint32_t>(times(index, 4)));
}

}  // namespace

// An entry of kind 1 closes a chain, so the walk goes back until the entry before is of kind 1 or
// the bottom is reached. With kinds 0, 1, 0, 0 and index 3, it passes entry 2, meets the closing
// entry 1 and returns 2. An index of 0 or less comes back unchanged.
std::int32_t Panel::chain_start(std::uint32_t panel, std::int32_t index) const {
  std::int32_t m = index;
  while (m > 0) {
    const std::int32_t kind = views::int_at(bridge.memory, entry_address(panel, m - 1) + kEntryKind);
    --m;
    // m has already been lowered to the closing entry, so the chain starts one above it.
    if (kind == 1) return m + 1;
  }
  return m;
}

// Adds the half turns from the chain's start up to and including the entry that closes it, or up
// to the top of the stack. With kinds 0, 1, 0 and half turns 1, 2, 4, index 0 and index 1 both
// give 3 and index 2 gives 4.
std::uint32_t Panel::chain_value(std::uint32_t panel, std::uint32_t index) {
  const std::int32_t start = chain_start(panel, static_cast<std::int32_t>(index));
  const std::int32_t count = views::int_at(bridge.memory, panel + kStackCount);
  // The loop reads an entry before it tests the bound, so an empty stack or a start past the top
  // has to leave here.
  if (start >= count) return 0;
  std::int32_t sum = 0;
  for (std::int32_t j = start;; ++j) {
    const std::uint32_t entry = entry_address(panel, j);
    sum = plus(sum, views::int_at(bridge.memory, entry + kEntryHalfTurns));
    if (views::int_at(bridge.memory, entry + kEntryKind) == 1 || j >= count - 1) break;
  }
  return static_cast<std::uint32_t>(sum);
}

// Gives the chain's total for its first entry only, so that refresh_text, which asks for each
// entry in turn, prints the degrees once per chain: a total of 3 becomes "540 ". An entry of kind
// 2 gives 0 even when it comes first.
std::uint32_t Panel::chain_value_if_first(std::uint32_t panel, std::uint32_t index) {
  const std::int32_t n = static_cast<std::int32_t>(index);
  if (views::int_at(bridge.memory, entry_address(panel, n) + kEntryKind) == 2) return 0;
  return chain_start(panel, n) == n ? chain_value(panel, index) : 0;
}

// Adds half turns, not points, and ignores chains. refresh_text uses the total to tell whether any
// spin has counted yet.
std::uint32_t Panel::sum_entry_values(std::uint32_t panel) {
  const std::int32_t count = views::int_at(bridge.memory, panel + kStackCount);
  std::int32_t sum = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    sum = plus(sum, views::int_at(bridge.memory, entry_address(panel, i) + kEntryHalfTurns));
  }
  return static_cast<std::uint32_t>(sum);
}

std::uint32_t Panel::compute_stack_sum(std::uint32_t panel) {
  const flat_memory::RetailMemory& memory = bridge.memory;
  const std::int32_t count = views::int_at(memory, panel + kStackCount);
  std::int32_t sum = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t entry = entry_address(panel, i);
    // The stored repeat count matters only when the entry's repeat flag is set; otherwise the
    // entry is scored as a first use. Count 1 reads word 0 of the percentage table, and 5 or more
    // all read word 4.
    const std::int32_t repeats =
        views::word_at(memory, entry + kEntryRepeatFlag) != 0 ? views::int_at(memory, entry + kEntryRepeatCount) : 1;
    if (repeats < 0) bridge.services.assert_failed(kAssertNegativeRepeat);
    const std::int32_t percent_index = std::min(repeats - 1, 4);
    // Each entry is scored with the total of its whole chain, so all tricks of one chain get the
    // same bonus whichever of them held the spin.
    const std::int32_t chain = static_cast<std::int32_t>(chain_value(panel, static_cast<std::uint32_t>(i)));
    // The table is used up to 5 half turns; beyond that, each one adds 4 to word 5. A chain of 7
    // gives word 5 plus 28 - 20 = 8.
    const std::int32_t bonus = chain <= 5 ? table_word(memory, kHalfTurnBonusTable, chain)
                                          : plus(table_word(memory, kHalfTurnBonusTable, 5), times(4, chain) - 20);
    // A bonus of 0 leaves the points as they are, since (0 + 2) * points / 2 is points. Division
    // drops the fraction: bonus 1 with 101 points gives 303 / 2 = 151.
    const std::int32_t points = views::int_at(memory, entry + kEntryPoints);
    // Halved before the repeat percentage is applied.
    const std::int32_t halved = times(plus(bonus, 2), points) / 2;
    sum = plus(sum, times(halved, table_word(memory, kRepeatPercentTable, percent_index)) / 100);
  }
  const std::uint32_t skater = get(panel + kSkater);
  // Neither landing factor applies while the skater's half turns are 0. When both flags are set,
  // both factors apply in turn, each dropping its fraction: 1001 becomes 1501, then 1125.
  if (get(skater + kSkaterHalfTurns) == 0) return static_cast<std::uint32_t>(sum);
  if (get(skater + kSkaterLandingBonus) != 0) sum = times(sum, 150) / 100;
  if (get(skater + kSkaterLandingPenalty) != 0) sum = times(sum, 75) / 100;
  return static_cast<std::uint32_t>(sum);
}

// The multiplier is held in halves, so a word of 3 means one and a half times the sum. Above 14
// entries, each further one adds 1 to word 14: 16 entries give word 14 plus 2.
std::uint32_t Panel::compute_landed_value(std::uint32_t panel) {
  const std::int32_t count = views::int_at(bridge.memory, panel + kStackCount);
  const std::int32_t multiplier = count <= 14 ? table_word(bridge.memory, kLandedMultiplierTable, count)
                                              : plus(count, table_word(bridge.memory, kLandedMultiplierTable, 14)) - 14;
  return static_cast<std::uint32_t>(times(multiplier, static_cast<std::int32_t>(compute_stack_sum(panel))) / 2);
}

// Sets only part of the entry. The switch flag, repeat count, repeat flag and tag keep whatever
// the slot held before, so push_entry must write them afterwards, along with the real kind.
void Panel::init_entry(std::uint32_t entry, std::uint32_t expiry_record, std::uint32_t name, std::uint32_t points) {
  put(entry + kEntryExpiry, expiry_record);
  put(entry + kEntryPoints, points);
  put(entry + kEntryName, name);
  put(entry + kEntryDisplayFrames, kEntryDisplayFramesPushed);
  put(entry + kEntryHalfTurns, 0);
  put(entry + kEntryKind, 0);
}

void Panel::push_entry(std::uint32_t panel, std::uint32_t name, std::uint32_t points, std::uint32_t kind,
                       std::uint32_t repeat_flag, std::uint32_t tag) {
  flat_memory::RetailMemory& memory = bridge.memory;
  const auto count = [&] { return views::int_at(memory, panel + kStackCount); };
  if (count() >= static_cast<std::int32_t>(kStackCapacity)) {
    // The oldest entry is dropped.
    memory.copy(panel + kStack, panel + kStack + kEntrySize, (kStackCapacity - 1) * kEntrySize);
    // Lowering the count makes the new entry land in the slot freed by the shift. The lambda reads
    // the count afresh, so the assertion below tests the lowered value.
    put(panel + kStackCount, static_cast<std::uint32_t>(count() - 1));
    if (count() >= static_cast<std::int32_t>(kStackCapacity)) bridge.services.assert_failed(kAssertStackFull);
  }
  const std::uint32_t skater = get(panel + kSkater);
  std::int32_t value = static_cast<std::int32_t>(points);
  // The tenfold setting comes before the check for positive points and the boost after it: 5
  // points become 50, then 60.
  if (get(kTenfoldPoints) != 0) value = times(value, 10);
  if (value <= 0) bridge.services.assert_failed(kAssertPointsNotPositive);
  if (get(skater + kSkaterPointsBoost) != 0) value = times(value, 120) / 100;

  const std::int32_t n = count();
  if (n == 0) {
    // A new stack: the pending score is shown.
    put(panel + kDisplayedScore, get(panel + kDisplayedScore) + get(panel + kPendingScore));
    put(panel + kPendingScore, 0);
    put(panel + kWord148, 0);
    put(panel + kLandedHold, 0);
  }
  const std::uint32_t entry = entry_address(panel, n);
  init_entry(entry, 0, name, static_cast<std::uint32_t>(value));
  // An entry of kind 0 below is still open, so its spin is settled now and the skater's counter
  // restarts for the new trick. A kind 1 entry pushed on top of it keeps 0 half turns of its own,
  // and chain_value finds the spin in the entry below.
  if (n > 0 && views::int_at(memory, entry_address(panel, n - 1) + kEntryKind) == 0) {
    put(entry_address(panel, n - 1) + kEntryHalfTurns, landing_quality(skater));
    put(skater + kSkaterHalfTurns, 0);
  } else if (kind == 1) {
    const std::uint32_t half_turns = landing_quality(skater);
    // The value goes to the skater as well as to the entry, because compute_stack_sum tests the
    // skater's half turns before it applies the landing factors.
    put(skater + kSkaterHalfTurns, half_turns);
    put(entry + kEntryHalfTurns, half_turns);
  }
  const std::uint32_t switched =
      ((get(skater + kSkaterFlagsD8) >> 1) & 1u) != views::byte_at(memory, skater + kSkaterStance) ? 1u : 0u;
  put(entry + kEntrySwitchFlag, switched);
  // Bit 0 of the last argument is the switch flag and the half turns sit above it: switched with 3
  // half turns gives 7. The entry's half turns must therefore be settled before this call, whose
  // answer becomes the repeat count.
  bridge.services.note("trick_history_add", {skater, name, switched + 2 * get(entry + kEntryHalfTurns)}, {});
  put(entry + kEntryRepeatCount, bridge.services.value("trick_history_add", 0));
  put(entry + kEntryKind, kind);
  put(entry + kEntryRepeatFlag, repeat_flag);
  put(entry + kEntryTag, tag);
  // The count goes up only once the entry is filled in, and before show_stack_text, which treats a
  // count of 0 as an empty stack.
  put(panel + kStackCount, static_cast<std::uint32_t>(n + 1));
  show_stack_text(panel);
}

// Takes the skater, not the panel, which lies inside the skater's record. The sum wraps, so a
// negative change can be passed as its unsigned form: 100 plus 0xFFFFFFF6 gives 90. An empty stack
// is left alone.
void Panel::adjust_current_entry(std::uint32_t skater, std::uint32_t delta) {
  const std::uint32_t panel = skater + kSkaterPanel;
  const std::int32_t count = views::int_at(bridge.memory, panel + kStackCount);
  if (count <= 0) return;
  const std::uint32_t points = entry_address(panel, count - 1) + kEntryPoints;
  put(points, get(points) + delta);
  refresh_text(panel);
}

// Expired entries stay in the stack with their points; only their display frames drop to 0. With a
// threshold of 10, an entry at 10 frames is cleared and one at 11 is kept. push_entry stores no
// expiry record, so its entries are skipped until one is set.
void Panel::expire_entries(std::uint32_t panel) {
  const std::int32_t n = views::int_at(bridge.memory, panel + kStackCount);
  for (std::int32_t i = 0; i < n && i < views::int_at(bridge.memory, panel + kStackCount); ++i) {
    const std::uint32_t entry = entry_address(panel, i);
    const std::uint32_t expiry = get(entry + kEntryExpiry);
    // An entry without an expiry record has no threshold and keeps its frames.
    if (expiry == 0) continue;
    const std::int32_t threshold = static_cast<std::int32_t>(views::half_at(bridge.memory, expiry + 6));
    if (views::int_at(bridge.memory, entry + kEntryDisplayFrames) <= threshold) put(entry + kEntryDisplayFrames, 0);
  }
  put(panel + kExpiryStamp, get(kFrameClock));
}

void Panel::show_stack_text(std::uint32_t panel) {
  put(panel + kStackTextShown, 1);
  bridge.services.note("text_effect_disable", {panel + kTrickFallEffect}, {});
  if (get(panel + kStackCount) == 0) {
    bridge.services.assert_failed(kAssertShowEmpty);
    // The count is read again so that, if the assertion call returns, a stack that is still empty
    // starts no zoom effect.
    if (get(panel + kStackCount) == 0) return;
  }
  vcall("effect_init", panel + kTrickZoomEffect);
  put(panel + kActiveTrickEffect, panel + kTrickZoomEffect);
  refresh_text(panel);
}

}  // namespace plankrun::runtime::hud
