// The level select's input, once a frame: stepping through the levels,
// accepting one, backing out, the goals screen of the shown level in career
// mode, and on the custom park the mode menu and the park menu; the level
// stepping that passes unavailable levels; and the goal percentage.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/level_select/level_select.h"
#include "runtime/frontend/level_select/level_select_layout.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::byte_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace levelselect;

// Retail routines.
constexpr std::uint32_t kSpoolPump = 0x4B55C0;           // PlayerSpool_Pump
constexpr std::uint32_t kSpoolFinalize = 0x4B5350;       // PlayerSpool_Finalize
constexpr std::uint32_t kSpoolProcessPending = 0x4B5300; // PlayerSpool_ProcessPending
constexpr std::uint32_t kStopMovie = 0x454E60;           // the jump thunk to PCMOVIE_StopFMV
constexpr std::uint32_t kParkState = 0x432C60;           // CustomPark_ProcessState
constexpr std::uint32_t kParkMenuConstruct = 0x4329D0;   // ParkMenu_Construct
constexpr std::uint32_t kSetCustomLevel = 0x4DE180;      // NetGame_SetCustomLevel
constexpr std::uint32_t kLevelPictureSelect = 0x45C360;  // LevelPic_Select
constexpr std::uint32_t kPromptSetString = 0x4A1EB0;     // PromptWindow_SetString
constexpr std::uint32_t kSelectManagerSlot = 0x4B18A0;   // Skater_SelectManagerSlot
constexpr std::uint32_t kFindByCharacter = 0x416050;     // TrickConfig_FindByCharacter
constexpr std::uint32_t kLevelTapes = 0x414130;          // Career_LevelTapes

constexpr std::uint32_t kAssertParkMenuOpen = 0x52DF24;
// Bytes asked of operator_new for the park menu, which kParkMenuConstruct then builds in place.
constexpr std::uint32_t kParkMenuSize = 324;
constexpr std::uint32_t kParkEditorState = 0x5614BC, kParkEditorMap = 0x5614CC;
constexpr std::uint32_t kParkName = 0x53D7B4;
constexpr std::uint32_t kParkLoaded = 3;

constexpr std::uint32_t kPercentFormat = 0x52DF44;
constexpr std::uint64_t kPercentFormatLimit = 16;
constexpr std::size_t kPercentTextLimit = 31;  // 32 bytes with the NUL

// The mode menu's choices.
constexpr std::uint32_t kPlayPark = 1, kBackToLevels = 2, kCardParks = 3, kOtherParks = 4;

// Only kPromptShownY is a coordinate; kBelowScreen is a margin added to the current screen height,
// so the away position follows the display.
constexpr std::int32_t kPromptShownY = 220, kBelowScreen = 20;
constexpr std::int32_t kBannersAway = 700;

// Medal bits of a competition level's goal word.
constexpr std::uint32_t kGold = 1u << 10, kSilver = 1u << 11, kBronze = 1u << 12, kExtra = 1u << 15;
// Byte offset in the career record of a table with one 16-bit goal word per level; the word of
// level 3 lies at 12 + 2 * 3 = 18.
constexpr std::uint32_t kCareerGoals = 12;

// Keeps the bit pattern, so negative values survive the passage through guest words: -1 becomes
// 0xFFFFFFFF.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Any of the trigger bytes set; all of them cleared when one is.
bool take_any(flat_memory::RetailMemory& memory, std::initializer_list<std::uint32_t> triggers) {
  bool set = false;
  // The scan stops reading once one trigger is found set, which is enough because the clearing
  // below covers the whole list.
  for (const std::uint32_t trigger : triggers) set = set || global_byte(memory, trigger) != 0;
  if (set) {
    // Clearing the whole list makes the same button on both pads count as one action, and keeps a
    // second take_any on these triggers from acting on the same press.
    for (const std::uint32_t trigger : triggers) set_global_byte(memory, trigger, 0);
  }
  return set;
}

// The levels change_level may stop on without asking kLevelAvailable. The upper test has no lower
// bound, so a negative level would pass too; change_level wraps the level into range before it
// relies on the answer.
bool shown_without_check(std::int32_t level) { return level < 8 || level == kCustomPark; }

}  // namespace

void LevelSelect::widget_call(std::uint32_t address, std::uint32_t widget, std::vector<std::uint32_t> words) {
  if (widget == 0) return;
  // The widget goes in front as the routine's first argument, so callers list only the arguments
  // that follow it.
  words.insert(words.begin(), widget);
  screen.engine(address, std::move(words));
}

// Sets only the target y. The element updates at the end of update run after any such change, so
// they see the new target in the same frame.
void LevelSelect::show_prompt(std::uint32_t object, std::uint32_t field, bool shown) {
  auto& memory = screen.memory;
  const std::uint32_t prompt = word_at(memory, object + field);
  if (prompt == 0) return;
  const std::int32_t y = shown ? kPromptShownY : wrap_add(global_int(memory, kScreenHeight), kBelowScreen);
  set_word_at(memory, prompt + element::kTargetY, word(y));
}

void LevelSelect::move_banners(std::uint32_t object, bool home) {
  auto& memory = screen.memory;
  // The home position is read from the screen object, so sending the banners away changes their
  // targets but never loses the place to return to.
  const std::uint32_t x = home ? word_at(memory, object + kBannerHomeX) : word(kBannersAway);
  for (const std::uint32_t field : {kBanner1, kBanner2}) {
    const std::uint32_t banner = word_at(memory, object + field);
    if (banner != 0) set_word_at(memory, banner + element::kTargetX, x);
  }
}

// Returns 0 for no choice, also when the menu was never allocated. The pad slot is filled as a
// side effect, so update reads kPadSlot only after this call.
std::uint32_t LevelSelect::mode_menu_choice(std::uint32_t object) {
  auto& memory = screen.memory;
  const std::uint32_t menu = word_at(memory, object + kModeMenu);
  if (menu == 0) return 0;
  screen.scratch_line("");
  if (screen.services.host != nullptr) return screen.engine_value(kMenuResult, {menu, kPadSlot});
  // Scripted replay: the choosing pad, then the chosen id.
  screen.engine(kMenuResult, {menu});
  const std::string name = engine_name(kMenuResult);
  // Both reads have the same arguments and are told apart by order alone; swapping them would
  // exchange the pad and the id.
  set_global_word(memory, kPadSlot, screen.services.value(name, 0));
  return screen.services.value(name, 0);
}

// The state is read once for the switch, so a case that changes it is first followed by the new
// state's case on the next frame. The cases set targets, flags and results; the widget updates
// after the switch run whatever the state, even on the frame that finishes.
void LevelSelect::update(std::uint32_t object) {
  auto& memory = screen.memory;
  const std::uint32_t spooler = global_word(memory, kSpooler);
  const std::uint32_t mode = global_word(memory, kFrontMode);
  const bool career = mode == kCareerMode;
  screen.engine(kSpoolPump, {spooler});
  // With one player only the first pad acts.
  if (global_byte(memory, kTwoPlayers) == 0) screen.engine(kClearTriggers, {kPad2});
  const auto available = [&](std::int32_t level) {
    // Only the low byte of the routine's answer counts, so the upper 24 bits are masked off before
    // the test.
    return (screen.engine_value(kLevelAvailable, {word(level), mode}) & 0xFF) != 0;
  };
  // Records the answer and the done flag without leaving the frame. A later call in the same frame
  // replaces the result: with accept and back pressed together while browsing, kBack is what
  // remains.
  const auto finish = [&](std::int32_t result) {
    set_word_at(memory, object + kResult, word(result));
    set_byte_at(memory, object + kDone, 1);
  };

  switch (int_at(memory, object + kState)) {
    case kParkMenuState: {
      const std::uint32_t park_menu = word_at(memory, object + kParkMenu);
      const std::uint32_t state = screen.engine_value(kParkState, {park_menu});
      // States 1 and 2 both close the park menu; any other value leaves it open for another frame.
      // Only state 1 also refreshes the name and marks the park as loaded.
      if (state != 1 && state != 2) break;
      if (state == 1) {
        widget_call(kNameRefresh, word_at(memory, object + kLevelNameWidget));
        set_global_word(memory, kParkEditorState, kParkLoaded);
      }
      set_word_at(memory, object + kState, word(kModeMenuState));
      if (park_menu != 0) {
        screen.menus->vcall_item("virtual_delete", park_menu, element::kSlotDelete, {1});
        // The slot must return to 0, since opening a park menu asserts that it is empty.
        set_word_at(memory, object + kParkMenu, 0);
      }
      screen.engine(kSpoolFinalize, {spooler});
      // Opening swaps these two prompts only for kOtherParks, but closing sets both in either
      // case, so it need not know which choice opened the menu.
      show_prompt(object, kPrompt1, true);
      show_prompt(object, kPrompt5, false);
      // The movie was stopped when the park menu opened, so the shown level is handed to the video
      // window again.
      widget_call(kVideoSetNext, word_at(memory, object + kVideoWindow), {global_word(memory, kShownLevel)});
      break;
    }
    case kModeMenuState: {
      // The back trigger and the menu's own kBackToLevels entry share the return path below; the
      // back sound is played here only for the trigger.
      bool back = false;
      if (take_any(memory, {kBack1, kBack2})) {
        screen.sfx(kSoundBack);
        back = true;
      }
      const std::uint32_t choice = mode_menu_choice(object);
      if (choice == kCardParks || choice == kOtherParks) {
        set_word_at(memory, object + kState, word(kParkMenuState));
        screen.engine(kSpoolProcessPending, {spooler});
        screen.engine(kStopMovie);
        const std::uint32_t pad = global_word(memory, kPadSlot);
        if (word_at(memory, object + kParkMenu) != 0) screen.services.assert_failed(kAssertParkMenuOpen);
        const std::uint32_t block = screen.operator_new(kParkMenuSize);
        const std::uint32_t park_menu =
            block == 0 ? 0
                       : screen.engine_value(kParkMenuConstruct,
                                             {block, choice == kCardParks ? 1u : 0u,
                                              word_at(memory, global_word(memory, kParkEditorMap)), 0, pad});
        set_word_at(memory, object + kParkMenu, park_menu);
        if (choice == kOtherParks) {
          show_prompt(object, kPrompt1, false);
          show_prompt(object, kPrompt5, true);
        }
      } else if (choice == kPlayPark) {
        screen.engine(kSetCustomLevel, {1, kParkName});
        finish(global_int(memory, kShownLevel));
      } else if (choice == kBackToLevels) {
        back = true;
      }
      if (back) {
        move_banners(object, true);
        const std::uint32_t menu = word_at(memory, object + kModeMenu);
        if (menu != 0) RuntimeFrontElementView(memory, menu).set_hidden(1);
        set_word_at(memory, object + kState, word(kBrowsing));
      }
      break;
    }
    case kBrowsing: {
      // Previous and next are separate tests, so both in one frame step back and then forward:
      // from level 5 to 4 and back to 5.
      if (take_any(memory, {kPrevious1, kPrevious2})) {
        screen.sfx(kSoundStep);
        change_level(object, -1);
      }
      if (take_any(memory, {kNext1, kNext2})) {
        screen.sfx(kSoundStep);
        change_level(object, 1);
      }
      if (take_any(memory, {kAccept1, kStart1, kAccept2, kStart2})) {
        // Read after the stepping above, so an accept in the same frame applies to the level just
        // reached.
        const std::int32_t level = global_int(memory, kShownLevel);
        // Availability is asked here for every level, including those change_level shows without a
        // check. The custom park opens the mode menu instead of finishing; its result is set later
        // by kPlayPark.
        if (level == kCustomPark && available(level)) {
          move_banners(object, false);
          const std::uint32_t menu = word_at(memory, object + kModeMenu);
          if (menu != 0) RuntimeFrontElementView(memory, menu).set_hidden(0);
          set_word_at(memory, object + kState, word(kModeMenuState));
        } else if (level != kCustomPark && available(level)) {
          screen.sfx(kSoundAccept);
          finish(level);
        } else {
          screen.sfx(kSoundRefused);
        }
      }
      if (take_any(memory, {kBack1, kBack2})) {
        screen.sfx(kSoundBack);
        finish(kBack);
      }
      // The goals trigger is left alone outside career mode.
      if (career && take_any(memory, {kGoals1})) {
        const std::int32_t level = global_int(memory, kShownLevel);
        // On these levels the press has already been consumed, but nothing sounds and the screen
        // goes on.
        if (level != 8 && level != 9 && level != kCustomPark) {
          screen.sfx(kSoundAccept);
          finish(kGoalsScreen);
        }
      }
      break;
    }
    default:
      break;
  }

  if (career) {
    const std::uint32_t goal_prompt = word_at(memory, object + kGoalPrompt);
    const std::int32_t level = global_int(memory, kShownLevel);
    // Set afresh each frame from the shown level, so stepping between the two ranges needs no
    // handling of its own.
    if (goal_prompt != 0) RuntimeFrontElementView(memory, goal_prompt).set_hidden(level >= 8 && level <= 13 ? 1 : 0);
  }
  for (std::uint32_t i = 0; i < kPromptCount; ++i) {
    const std::uint32_t prompt = word_at(memory, object + kPrompts + 4 * i);
    if (prompt != 0) screen.menus->vcall_item("element_update", prompt, element::kSlotUpdate);
  }
  screen.windows->window_update(object);
}

void LevelSelect::change_level(std::uint32_t object, std::int32_t delta) {
  auto& memory = screen.memory;
  const std::uint32_t mode = global_word(memory, kFrontMode);
  const auto store = [&](std::int32_t level) { set_global_word(memory, kShownLevel, word(level)); };
  // Going past either end lands on the opposite end, not on a remainder; that suffices because the
  // steps are single.
  const auto wrapped = [](std::int32_t level) { return level > kLastLevel ? 0 : level < 0 ? kLastLevel : level; };
  const auto available = [&](std::int32_t level) {
    return (screen.engine_value(kLevelAvailable, {word(level), mode}) & 0xFF) != 0;
  };

  // The shown level is stored before availability is asked, here and in the loop, so kShownLevel
  // holds the candidate during each query. A delta of 0 keeps the level if it may be shown and
  // still brings the widgets below up to date.
  std::int32_t level = wrap_add(global_int(memory, kShownLevel), delta);
  store(level);
  if (level > kLastLevel || level < 0) {
    // Both ends, level 0 and kLastLevel, need no availability check, so the passing loop is not
    // needed after a wrap.
    level = wrapped(level);  // a wrapped level stands as it is
    store(level);
  } else if (!shown_without_check(level) && !available(level)) {
    // With delta 0 there is no direction to continue in, so the search goes forward; a step of 0
    // would repeat the same level forever.
    const std::int32_t step = delta != 0 ? delta : 1;
    // Levels 0..7 and the custom park always stand, so this ends within 14 steps.
    do {
      // With levels 8 to 12 all unavailable, a step forward from 7 tries 8, then 9 to 12, and
      // stops on 13; a step back from 13 tries 12 down to 8 and stops on 7.
      level = wrapped(level + step);
      store(level);
    } while (!shown_without_check(level) && !available(level));
  }

  const bool career = mode == kCareerMode;
  if (career) show_prompt(object, kPrompt4, level < 8);
  const std::uint32_t shown = word(level);
  widget_call(kNameSetLevel, word_at(memory, object + kLevelNameWidget), {shown});
  widget_call(kGlobeSetLevel, word_at(memory, object + kGlobe), {shown});
  widget_call(kVideoSetNext, word_at(memory, object + kVideoWindow), {shown});
  // The picture also gets the direction: 1 for a step back, 0 for a step forward or for delta 0.
  widget_call(kLevelPictureSelect, word_at(memory, object + kLevelPicture), {shown, delta < 0 ? 1u : 0u});
  if (!career) return;

  std::string text = retail_format(memory.cstring(kPercentFormat, kPercentFormatLimit), {}, {goal_percentage(level)});
  if (text.size() > kPercentTextLimit) text.resize(kPercentTextLimit);
  const std::uint32_t line = screen.scratch_line(text);
  const std::uint32_t goal_prompt = word_at(memory, object + kGoalPrompt);
  if (goal_prompt != 0) screen.engine(kPromptSetString, {goal_prompt, line}, text);
}

std::int32_t LevelSelect::goal_percentage(std::int32_t level) {
  auto& memory = screen.memory;
  // The percentage is taken from the career of manager slot 0, whichever pad moved the level.
  const std::uint32_t character = screen.engine_value(kSelectManagerSlot, {0});
  const std::uint32_t career = screen.engine_value(kFindByCharacter, {character});
  if (byte_at(memory, level_field(kLevelCompetition, level)) != 0) {
    const std::uint32_t goals = half_at(memory, career + kCareerGoals + 2 * word(level));
    // The medals do not add up; the best one decides. Silver and bronze together give 60, and the
    // kExtra bit adds 10 to make 70; gold with kExtra gives 100.
    const std::int32_t medal = (goals & kGold) != 0 ? 90 : (goals & kSilver) != 0 ? 60 : (goals & kBronze) != 0 ? 30 : 0;
    return medal + ((goals & kExtra) != 0 ? 10 : 0);
  }
  // Other levels count 10 percent for each tape the routine reports, so 7 tapes give 70.
  return static_cast<std::int32_t>(screen.engine_value(kLevelTapes, {career, word(level)})) * 10;
}

}  // namespace plankrun::runtime::frontend
