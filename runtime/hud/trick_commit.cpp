// The end of a scoring run: a landing commits the stack into the score (the
// best combo, the trick goal and gap awards), a bail rolls it back.

#include "runtime/bridge/scalar_views.h"
#include "runtime/hud/panel.h"
#include "runtime/hud/panel_record.h"

namespace plankrun::runtime::hud {

namespace views = core::views;
using namespace record;

namespace {
// Counted down by display_trick_points, one per call that has points to show.
constexpr std::uint32_t kLandedHoldFrames = 40;
constexpr std::uint32_t kTrickGoalType = 5;
constexpr std::uint32_t kNameLimit = 512;
}  // namespace

void Panel::commit_for_skater(std::uint32_t skater) { commit_landed_stack(skater + kSkaterPanel); }

void Panel::bail(std::uint32_t skater) { rollback_stack(skater + kSkaterPanel); }

// The trick goal of the current level: a landed trick whose name holds the
// goal's text awards the trick gap. A level without a trick goal, or a goal
// without a text, is reported and searched for nothing.
void Panel::award_trick_goal(std::uint32_t panel, std::uint32_t skater) {
  bridge.log_line(kTrickGoalLogText);
  const std::uint32_t level = kLevelTable + get(kCurrentLevel) * kLevelRecordSize;
  std::uint32_t goal = 0;
  // The address doubles as the found flag, so the search ends at the first goal of the wanted
  // type.
  for (std::uint32_t j = 0; j < kGoalCount && goal == 0; ++j) {
    const std::uint32_t record = level + kLevelGoals + j * kGoalRecordSize;
    if (get(record) == kTrickGoalType) goal = record;
  }
  if (goal == 0) {
    bridge.services.assert_failed(kAssertNoTrickGoal);
    return;
  }
  const std::uint32_t text = get(goal + kGoalText);
  if (text == 0) {
    bridge.services.assert_failed(kAssertNoGoalText);
    return;
  }
  // Walks the live stack, so it has to run before the commit sets the count to 0.
  const std::int32_t count = views::int_at(bridge.memory, panel + kStackCount);
  bool found = false;
  for (std::int32_t i = 0; i < count && !found; ++i) {
    const std::uint32_t name = get(panel + kStack + static_cast<std::uint32_t>(i) * kEntrySize + kEntryName);
    bridge.services.note("string_find_nocase", {name, text}, guest_text(name, kNameLimit));
    found = bridge.services.value("string_find_nocase", 0) != 0;
  }
  // One award per landing, however many tricks match the text.
  if (found) bridge.services.note("career_award_trick_gap", {get(skater + kSkaterTrickGoal)}, {});
}

void Panel::commit_landed_stack(std::uint32_t panel) {
  flat_memory::RetailMemory& memory = bridge.memory;
  const std::uint32_t skater = get(panel + kSkater);
  // Cleared even for an empty stack, so a fall requested by an earlier bail does not outlive the
  // next landing.
  put(panel + kFallRequest, 0);
  put(panel + kStackTextShown, 0);
  const std::int32_t count = views::int_at(memory, panel + kStackCount);
  if (count >= 1) {
    views::set_half_at(memory, panel + kLandedTrickTotal,
                       views::half_at(memory, panel + kLandedTrickTotal) + static_cast<std::uint32_t>(count));
    // Computed while the entries and their count are still in place, since emptying the stack
    // takes away what it is worked out from.
    const std::uint32_t value = compute_landed_value(panel);
    put(panel + kLastLandedValue, value);
    // Added and not assigned, so points of an earlier landing that are still counting up survive:
    // 200 left over plus 750 gives 950.
    put(panel + kPendingScore, get(panel + kPendingScore) + value);
    // An equal value keeps the older combo.
    if (value > get(panel + kBestLandedValue)) {
      put(panel + kBestLandedValue, value);
      views::set_half_at(memory, panel + kBestComboCount, static_cast<std::uint32_t>(count));
      for (std::uint32_t line = 0; line < kLineCount; ++line) {
        const std::uint32_t from = panel + kTextLines + line * kLineSize;
        const std::uint32_t to = panel + kBestComboLines + line * kLineSize;
        // At most 99 characters come back, so the text with its NUL fits the 100-byte line it is
        // written to.
        const std::string text = guest_text(from, kLineSize);
        memory.write(to, text.c_str(), text.size() + 1);
      }
    }
    // Cleared below whether or not a trick matched, so an armed goal lasts for a single scoring
    // landing. An empty stack leaves it armed.
    if (get(skater + kSkaterTrickGoal) != 0) award_trick_goal(panel, skater);
    put(skater + kSkaterTrickGoal, 0);
    if (const std::uint32_t gap = get(skater + kSkaterGoalGap); gap != 0) {
      bridge.services.note("career_award_goal_gap", {gap}, {});
      put(skater + kSkaterGoalGap, 0);
    }
    put(panel + kStackCount, 0);
    // With trick text off, display_trick_points returns before it lowers the hold, so a hold of 40
    // would never end and the points would stay pending.
    put(panel + kLandedHold, get(kTrickTextEnable) == 0 ? 0 : kLandedHoldFrames);
    const std::uint32_t mode = get(kGameMode);
    // In these two modes a scoring landing restarts the shown score at 0, and the count-up begins
    // from there.
    if ((mode == 4 || mode == 2) && get(panel + kLastLandedValue) != 0) put(panel + kDisplayedScore, 0);
  }
  bridge.services.note("replay_highlight_end", {skater, get(panel + kPendingScore)}, {});
}

// Takes an open run back without touching the points already landed. The value and the history are
// worked out from the entries first, and the count is zeroed last.
void Panel::rollback_stack(std::uint32_t panel) {
  flat_memory::RetailMemory& memory = bridge.memory;
  const std::uint32_t skater = get(panel + kSkater);
  views::set_half_at(memory, panel + kBailCount, views::half_at(memory, panel + kBailCount) + 1);
  const std::uint32_t value = compute_landed_value(panel);
  // The lost value is passed as a negative number in two's complement, so losing 750 passes
  // 0xFFFFFD12.
  bridge.services.note("replay_highlight_end", {skater, 0u - value}, {});
  // Only text that is on screen needs to leave it. If the zoom effect is still going, it is
  // started afresh and the fall is requested.
  if (get(panel + kStackTextShown) != 0) {
    put(panel + kStackTextShown, 0);
    vcall("effect_finished", panel + kTrickZoomEffect);
    if (bridge.services.value("effect_finished", 0) == 0) {
      vcall("zoom_start", panel + kTrickZoomEffect);
      put(panel + kFallRequest, 1);
    }
  }
  const std::uint32_t mode = get(kGameMode);
  // In modes 2 and 4 the tricks of a bailed run stay in the history.
  if (mode != 2 && mode != 4) {
    const std::int32_t count = views::int_at(memory, panel + kStackCount);
    for (std::int32_t i = 0; i < count; ++i) {
      const std::uint32_t entry = panel + kStack + static_cast<std::uint32_t>(i) * kEntrySize;
      // The last word packs the stance and the spin: the switch flag plus twice the half turns, so
      // a switch trick with 3 half turns is removed under 7.
      bridge.services.note("trick_history_remove",
                           {skater, get(entry + kEntryName), get(entry + kEntrySwitchFlag) + 2 * get(entry + kEntryHalfTurns)},
                           {});
    }
  }
  // The run's points are lost; the pending score is untouched.
  put(panel + kStackCount, 0);
}

}  // namespace plankrun::runtime::hud
