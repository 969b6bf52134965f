// The player select flow: once a frame the current player's pad turns the
// preview and drives the window between choosing a skater, the player menu
// and the card load window; it passes the turn on, backs out and names the
// screen that follows.
#include <cstdint>
#include <utility>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/player_select/player_select.h"
#include "runtime/frontend/player_select/player_select_layout.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_int;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace playerselect;

// Both routines take the load window as their one argument: kEnterLoad is called once as the
// window goes into card mode, kLoadStep on each update while it stays there.
constexpr std::uint32_t kLoadStep = 0x4A7590, kEnterLoad = 0x4A7480;
constexpr std::uint32_t kAssertBadMode = 0x527C8C, kAssertUnavailable = 0x55FE10;
// Angle units added on each update while a turn button is held. The other direction adds 0x10000 -
// 30 = 65506, which in a 16-bit angle is the same as taking 30 away.
constexpr std::uint32_t kTurnStep = 30;
constexpr std::uint32_t kSettleFrames = 5;
constexpr std::uint32_t kSettlingMode = 7;

// The values the menu leaves in its choice word. Zero means nothing has been picked yet, so the
// pad's Back button is looked at only then.
enum Choice : std::uint32_t { kChoiceNone = 0, kChoiceDone = 1, kChoiceCostume = 2, kChoiceStats = 3, kChoiceTricks = 4, kChoiceDeck = 5 };

}  // namespace

// Answers 0 to stay on the screen, 1 to leave it and 2 when the players back out; run ends its
// loop on either of the last two. Turning the preview comes before the mode switch, so it works in
// the menu and card modes too. With both turn buttons held the steps add up to 65536 and the
// 16-bit angle stays put.
std::uint32_t PlayerSelect::select_update(std::uint32_t window) {
  auto& memory = screen.memory;
  const std::uint32_t player = current_player();
  const std::uint32_t preview = word_at(memory, window + kWindowPreview);
  if (byte_at(memory, held_of(player, kButtonTurnRight)) != 0) view_rotate(preview, 0x10000u - kTurnStep);
  if (byte_at(memory, held_of(player, kButtonTurnLeft)) != 0) view_rotate(preview, kTurnStep);

  switch (word_at(memory, window + kWindowMode)) {
    case kModeLoad: {
      const std::uint32_t answer = select_update_load(window);
      if (answer == 2) {
        set_word_at(memory, window + kWindowMode, kModeChoosing);
        return 0;
      }
      // The card step is done with this player. If another player has a turn the window must go
      // back to choosing, otherwise it would stay in card mode for them; if not, the screen ends.
      if (answer == 1) {
        if (select_next_player(window) == 1) {
          set_word_at(memory, window + kWindowMode, kModeChoosing);
          return 0;
        }
        return 1;
      }
      return 0;
    }
    case kModeMenu: {
      const std::uint32_t answer = select_update_menu(window);
      if (answer == 1) return 1;
      // The menu answers 2 both for Back and for a finished player with another one to follow, so
      // either way the window shows the skaters again.
      if (answer == 2) set_word_at(memory, window + kWindowMode, kModeChoosing);
      return 0;
    }
    case kModeChoosing: {
      const std::uint32_t answer = select_update_skaters(window);
      if (answer != 1) return answer == 2 ? 2 : 0;
      const std::uint32_t menu = word_at(memory, window + kWindowMenu);
      // Done before the branch, so the menu list is set to 1 on every accepted choice, the load
      // entry included.
      screen.menus->list_highlight(word_at(memory, menu + kMenuList), 1);
      if (int_at(memory, preview + kViewSelection) == kLoadEntry) {
        set_word_at(memory, window + kWindowMode, kModeLoad);
        screen.engine(kEnterLoad, {word_at(memory, window + kWindowLoad)});
      } else {
        set_word_at(memory, window + kWindowMode, kModeMenu);
      }
      return 0;
    }
    default:
      screen.services.assert_failed(kAssertBadMode);
      return 0;
  }
}

// Answers 1 for an accepted entry, 2 for leaving the screen and 0 for anything else. Accept is
// tested before Back, so when both are pressed the accept or its refusal is handled and the Back
// trigger is left set.
std::uint32_t PlayerSelect::select_update_skaters(std::uint32_t window) {
  auto& memory = screen.memory;
  const std::uint32_t player = current_player();
  const std::uint32_t preview = word_at(memory, window + kWindowPreview);
  for (const auto& [button, step] : {std::pair{kButtonPrevious, -1}, std::pair{kButtonNext, 1}}) {
    if (byte_at(memory, trigger_of(player, button)) == 0) continue;
    screen.sfx(kSoundMove);
    // The trigger is used up as soon as it is read, so one press moves one entry. The break below
    // keeps it to one step per update, with Previous going first.
    set_byte_at(memory, trigger_of(player, button), 0);
    view_step_selection(preview, step);
    element_call("element_load", preview, kSlotLoad);
    break;
  }

  if (byte_at(memory, trigger_of(player, kButtonAccept)) != 0) {
    set_byte_at(memory, trigger_of(player, kButtonAccept), 0);
    // The load entry has no character record, so it is accepted without the availability test that
    // the roster's characters must pass.
    if (int_at(memory, preview + kViewSelection) == kLoadEntry || available(skaters->current_character())) {
      screen.sfx(kSoundAccept);
      return 1;
    }
    screen.services.assert_failed(kAssertUnavailable);
    screen.sfx(kSoundRefused);
    return 0;
  }
  if (byte_at(memory, trigger_of(player, kButtonBack)) == 0) {
    clear_pads();
    return 0;
  }

  screen.sfx(kSoundBack);
  set_byte_at(memory, trigger_of(player, kButtonBack), 0);
  // Backing out from the load entry gives this player's slot character 0, so the slot does not
  // depend on a card load that was not made.
  if (int_at(memory, preview + kViewSelection) == kLoadEntry) skaters->select_character_checked(0, player);
  if (mode_uses_net()) return 2;
  // Steps back to the player before. From player 0 the word becomes 0xFFFFFFFF, which reads as -1
  // when taken as signed; it is put back to 0 and the screen is left. From player 1 it becomes 0
  // and player 0 chooses again.
  set_global_word(memory, kCurrentPlayer, player - 1);
  if (global_int(memory, kCurrentPlayer) < 0) {
    set_global_word(memory, kCurrentPlayer, 0);
    return 2;
  }
  const std::uint32_t header = word_at(memory, window + kWindowHeader);
  if (header != 0) header_slide_in(header);
  // Must come before the preview's load call, because it writes the selection for the player who
  // now has the turn.
  select_take_turn(window);
  element_call("element_load", preview, kSlotLoad);
  return 0;
}

// Makes the current player's slot the active one and points the preview at it: at the load entry
// if the slot's loaded flag is set, otherwise at its character. The flag is read before
// release_active_loaded runs, so the release cannot change which entry is shown.
void PlayerSelect::select_take_turn(std::uint32_t window) {
  auto& memory = screen.memory;
  const std::uint32_t preview = word_at(memory, window + kWindowPreview);
  skaters->set_active_slot(current_player());
  const std::int32_t selection =
      skaters->slot_loaded_flag(current_player()) != 0 ? kLoadEntry : skaters->current_character();
  set_word_at(memory, preview + kViewSelection, static_cast<std::uint32_t>(selection));
  skaters->release_active_loaded();
}

// Answers 0 to stay in the menu, 1 to leave the screen and 2 to go back to the skaters. The
// choices that open another screen write kScreen and keep the window mode, so a window built later
// can start in the menu again.
std::uint32_t PlayerSelect::select_update_menu(std::uint32_t window) {
  auto& memory = screen.memory;
  const std::uint32_t player = current_player();
  switch (menu_choice(word_at(memory, window + kWindowMenu))) {
    case kChoiceNone:
      if (byte_at(memory, trigger_of(player, kButtonBack)) != 0) {
        set_byte_at(memory, trigger_of(player, kButtonBack), 0);
        screen.sfx(kSoundBack);
        return 2;
      }
      clear_pads();
      return 0;
    case kChoiceDone:
      // The two answers have different meanings: select_next_player gives 1 when someone else has
      // a turn, which is 2 here, and 0 when all have chosen, which is 1 here.
      return select_next_player(window) == 1 ? 2 : 1;
    case kChoiceCostume:
      // Custom skaters go to the editor; the others take their next costume on the spot and the
      // menu stays open.
      if (is_custom(skaters->current_character())) {
        save_selection(window);
        set_global_word(memory, kScreen, kToEditor);
        return 1;
      }
      next_costume();
      return 0;
    case kChoiceStats:
      set_global_word(memory, kScreen, kToStats);
      save_selection(window);
      return 1;
    case kChoiceTricks:
      set_global_word(memory, kScreen, kToTricks);
      save_selection(window);
      return 1;
    case kChoiceDeck:
      set_global_word(memory, kScreen, kToDeckShop);
      save_selection(window);
      return 1;
    default:
      return 1;
  }
}

std::uint32_t PlayerSelect::select_update_load(std::uint32_t window) {
  return screen.engine_value(kLoadStep, {word_at(screen.memory, window + kWindowLoad)});
}

// Answers 1 when another player takes over and 0 when the screen is done. With two players the
// word goes from 0 to 1 and player 1 chooses, then from 1 to 2 and level select follows; run sets
// it back to 0 afterwards. Net modes do not advance it and go straight on.
std::uint32_t PlayerSelect::select_next_player(std::uint32_t window) {
  auto& memory = screen.memory;
  if (!mode_uses_net()) {
    set_global_word(memory, kCurrentPlayer, current_player() + 1);
    // In this game mode five frames pass with the pads cleared in each, so a press that ended one
    // turn is not taken up by the next. The wait also runs after the last player, as it comes
    // before the count is tested.
    if (global_word(memory, kGameMode) == kSettlingMode) {
      for (std::uint32_t frame = 0; frame < kSettleFrames; ++frame) {
        screen.engine(kUpdateActions);
        clear_pads();
        screen.game_frame_tick();
      }
    }
  }
  if (global_int(memory, kCurrentPlayer) >= int_at(memory, window + kWindowPlayers) || mode_uses_net()) {
    set_global_word(memory, kScreen, kToLevelSelect);
    return 0;
  }
  select_take_turn(window);
  const std::uint32_t header = word_at(memory, window + kWindowHeader);
  if (header != 0) header_slide_in(header);
  element_call("element_load", word_at(memory, window + kWindowPreview), kSlotLoad);
  return 1;
}

}  // namespace plankrun::runtime::frontend
