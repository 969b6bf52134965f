// The pick-ups and messages the world hands to the HUD: a letter of the
// five-letter word, a tape, a counted collectible of the career's count goal,
// the steals message of a two-player game and the out-of-bounds message.
// Letters and the collectible count live in the first skater's panel.

#include <algorithm>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/hud/hud_words.h"
#include "runtime/hud/panel.h"
#include "runtime/hud/panel_record.h"

namespace plankrun::runtime::hud {

namespace views = core::views;
using namespace record;
using namespace words;

namespace {

constexpr std::uint32_t kLettersGoal = 1, kCountGoal = 4;
constexpr std::uint32_t kCareerMode = 1, kHorseMode = 7;
constexpr std::uint32_t kTimerStart = 40;
constexpr std::uint32_t kGoalGiven = 99;
constexpr std::uint32_t kGoalTotal = 4;
constexpr std::uint64_t kGoalNameLimit = 257;  // at most 256 bytes of the name
constexpr std::uint64_t kMessageLimit = 256;

}  // namespace

// 0x48D7C0 Panel_SkateLetterCollected: 1 once all five letters are in.
std::uint32_t Panel::skate_letter_collected(std::uint32_t letter) {
  put(kLettersTimer, kTimerStart);
  const std::uint32_t letters = get(kSkaterListHead) + kSkaterPanel + kSkateLetters;
  if (letter <= 4) views::set_byte_at(bridge.memory, letters + letter, 1);
  for (std::uint32_t i = 0; i < kLetterCount; ++i) {
    if (views::byte_at(bridge.memory, letters + i) != 1) return 0;
  }
  bridge.services.note("career_give_goal_type", {kLettersGoal}, {});
  return 1;
}

// 0x48D830 Panel_TapeCollected
void Panel::tape_collected(std::uint32_t goal) {
  if (goal > 4) bridge.services.assert_failed(kAssertTapeIndex);
  put(kTapesTimer, kTimerStart);
  bridge.services.note("career_give_goal", {goal}, {});
}

// 0x48D8A0 Panel_CollectibleCounted: counts a pick-up towards the level's
// count goal and shows "<count> OF <total> <goal name>", or gives the goal.
void Panel::collectible_counted() {
  if (get(kGameMode) != kCareerMode) return;
  bridge.services.note("career_goal_index", {kCountGoal}, {});
  const std::uint32_t goal = answer("career_goal_index");
  if (goal == 0xFFFFFFFF) return;
  const std::uint32_t goal_record =
      kLevelTable + get(kCurrentLevel) * kLevelRecordSize + kLevelGoals + goal * kGoalRecordSize;
  const std::int32_t total = views::int_at(bridge.memory, goal_record + kGoalTotal);
  const std::uint32_t name = get(goal_record + kGoalText);

  const std::uint32_t count_address = get(kSkaterListHead) + kSkaterPanel + kCollectibleCount;
  const std::int32_t count = wrap_add(views::int_at(bridge.memory, count_address), 1);
  put(count_address, static_cast<std::uint32_t>(count));
  if (count == total) {
    put(count_address, kGoalGiven);
    bridge.services.note("career_give_goal_type", {kCountGoal}, {});
    return;
  }
  // The buffer holds 35 characters and the NUL; the message font word
  // follows it, so a longer message is cut.
  std::string message = std::to_string(count) + " OF " + std::to_string(total) + " " +
                        guest_text(name, kGoalNameLimit);
  message.resize(std::min<std::size_t>(message.size(), kCollectibleTextSize - 1));
  bridge.memory.write(kCollectibleText, message.c_str(), message.size() + 1);
  bridge.services.note("mess_delete_by_text", {kCollectibleText}, message);
  bridge.services.note("mess_add_message", {kCollectibleText, kCountStepTable, 1, 0, 0}, message);
}

// 0x48E950 Panel_ShowStealsMessage
void Panel::show_steals_message(std::uint32_t panel) {
  const std::uint32_t skater = get(panel + kSkater);
  const std::uint32_t kind = views::half_at(bridge.memory, panel + kPlayerIndex) + 2 * get(kScreenLayout);
  std::uint32_t dx = 0, dy = 0;
  message_offsets(kind, dx, dy);
  const std::uint32_t text = get(kStealsTexts[get(skater + kSkaterPadIndex) != 0 ? 1 : 0]);
  bridge.services.note("mess_add_message", {text, kStealsStepTable, 0, dx, dy}, guest_text(text, kMessageLimit));
}

// 0x48E9C0 CPanelData__OutOfBounds: picks one of the level's messages at
// random for the level message display.
void Panel::message_out_of_bounds(std::uint32_t panel) {
  const std::uint32_t level = get(kCurrentLevel);
  const std::uint32_t table = get(kLevelTable + level * kLevelRecordSize + kLevelMessages);
  std::uint32_t count = 0;
  while (get(table + 4 * count) != 0) ++count;
  if (views::int_at(bridge.memory, kPlayerCount) > 1 && get(kGameMode) != kHorseMode) {
    if (level == 7 || level == 9) count = 3;
    if (views::byte_at(bridge.memory, kParkBuilt) != 0) count = 4;
  }
  bridge.services.note("rnd", {count}, {});
  put(panel + kMessageNumber, answer("rnd") + 1);
  vcall("effect_init", panel + kMessageFallEffect);
  vcall("falling_set_blood", panel + kMessageFallEffect, {0});
}

}  // namespace plankrun::runtime::hud
