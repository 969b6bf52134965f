// The player select screen: its callback record, its entry from the front
// end's main loop, its own frame loop over the player select window, the
// hand-over of the players' choices to the roster when it ends, and the
// small roster steps the window uses (the kept window mode, the next costume).
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/player_select/player_select.h"
#include "runtime/frontend/player_select/player_select_layout.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_int;
using core::views::global_word;
using core::views::int_at;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace playerselect;

constexpr std::uint32_t kExitCallback = 0x4A2000;  // PlayerSelect_ExitCallback
constexpr std::uint32_t kScreenCall = 0x4A2010;    // PlayerSelect_LookupSlot
// Addresses of the engine's own construct, update and draw routines. They are called in place of
// the methods here when screen.routed is not zero.
constexpr std::uint32_t kConstructAddress = 0x4A2050, kUpdateAddress = 0x4A36E0, kDrawAddress = 0x4A2CE0;

// The five font files the screen keeps loaded, in their load order.
constexpr std::uint32_t kFontFiles[5] = {0x526ACC, 0x52544C, 0x52796C, 0x5371C8, 0x5254E0};

// The first palette count is the same for both calls of kPalInit; the second is 96 while the
// screen runs and 80 after it.
constexpr std::uint32_t kPalettes16 = 256, kPalettesInside = 96, kPalettesAfter = 80;
constexpr std::uint32_t kFadeA = 236, kFadeB = 1;
// The answer of select_update that means the players left backwards; run turns it into a result of
// its own.
constexpr std::uint32_t kBackedOut = 2;
constexpr std::uint32_t kPlayerSlots = 8;

}  // namespace

// Writes two words of the record, at +0 and +12, and leaves the others as they are.
void PlayerSelect::init_callbacks(std::uint32_t record) {
  set_word_at(screen.memory, record + 0, kExitCallback);
  set_word_at(screen.memory, record + 12, kScreenCall);
}

// Both arguments are addresses: the mode is read through the first and the answer stored through
// the second, as well as being returned.
std::uint32_t PlayerSelect::screen_call(std::uint32_t argument, std::uint32_t result) {
  const std::uint32_t answer = run(word_at(screen.memory, argument));
  set_word_at(screen.memory, result, answer);
  return answer;
}

// Returns 0xFFFFFFFF when the players backed out and 0 otherwise. What it sets up before the loop
// it undoes or replaces after it: palettes, sky colour, fonts and the window.
std::uint32_t PlayerSelect::run(std::uint32_t mode) {
  auto& memory = screen.memory;
  screen.engine(kPalCleanup);
  screen.engine(kPalInit, {kPalettes16, kPalettesInside});
  const std::uint32_t sky = global_word(memory, kSkyColour);
  set_global_word(memory, kSkyColour, 0);
  screen.engine(kUpdateSky);
  // The fonts must be loaded before the window is built, because select_font looks them up by
  // these names.
  for (const std::uint32_t name : kFontFiles) screen.font_load(name);

  const std::uint32_t block = screen.operator_new(kWindowSize);
  if (block == 0) throw RetailFailure("operator new gave no block for the player select window in PlayerSelect_Run");
  const std::uint32_t window =
      screen.routed != 0 ? screen.engine_value(kConstructAddress, {block, mode}) : select_construct(block, mode);
  // Drops presses left over from the screen before, so they do not choose a skater on the first
  // update.
  clear_pads();
  screen.engine(kStopFade);

  std::uint32_t answer = 0;
  for (;;) {
    screen.game_frame_tick();
    screen.engine(kUpdateFrameClock);
    screen.engine(kFrameRateUpdate);
    screen.engine(kNetUpdate);
    screen.engine(kUpdateMenuSound);
    answer = screen.routed != 0 ? screen.engine_value(kUpdateAddress, {window}) : select_update(window);
    // Leaves before the flip and the draw, so the update that ends the screen is not drawn. It
    // also leaves before select_draw could see a window whose turn is over.
    if (answer == 1 || answer == 2) break;
    screen.engine(kFlipClear);
    screen.engine(kUpdateActions);
    // Only the low byte of the answer counts. Quitting this way leaves answer at 0, so what
    // follows treats it as a normal end: the fade starts and the result is 0.
    if ((screen.engine_value(kQuitCombo) & 0xFF) != 0) break;
    element_call("element_update", window, element::kSlotUpdate);
    if (screen.routed != 0) {
      screen.engine(kDrawAddress, {window});
    } else {
      select_draw(window);
    }
    screen.frame_end();
  }

  screen.engine(kResetCreateSpool);
  set_global_word(memory, kSkyColour, sky);
  // The 1 asks the delete routine to free the block as well as destroy the window. This comes
  // before the font files that the window's fonts were copied from are unloaded.
  if (window != 0) element_call("virtual_delete", window, element::kSlotDelete, {1});
  if (answer != kBackedOut) screen.engine(kStartFade, {kFadeA, kFadeB});
  for (const std::uint32_t name : kFontFiles) screen.font_unload(name);
  screen.engine(kLeakCheck);

  // Checks all eight slots, though only the first two are published below, and gives character 0
  // to a slot whose character is not available. It has to come first so that the published words
  // name available choices.
  for (std::uint32_t slot = 0; slot < kPlayerSlots; ++slot) {
    if (!available(skaters->character_of_slot(slot))) skaters->select_character(slot, 0);
  }
  set_global_word(memory, kChosenCharacters, static_cast<std::uint32_t>(skaters->character_of_slot(0)));
  set_global_word(memory, kChosenCharacters + 4, static_cast<std::uint32_t>(skaters->character_of_slot(1)));
  const std::uint32_t next = global_word(memory, kScreen);
  // The current player is kept only for the deck shop and the editor, so that the same player
  // carries on there. Level select, stats, tricks and anything else start from player 0. The
  // active slot is set after this, from the final value.
  if (next == kToLevelSelect) {
    skaters->reset_active_player();
    set_global_word(memory, kCurrentPlayer, 0);
  } else if (next != kToDeckShop && next != kToEditor) {
    set_global_word(memory, kCurrentPlayer, 0);
  }
  skaters->set_active_slot(current_player());
  screen.engine(kPalCleanup);
  screen.engine(kPalInit, {kPalettes16, kPalettesAfter});
  set_global_word(memory, kHandicaps, 0);
  set_global_word(memory, kHandicaps + 4, 0);
  return answer == kBackedOut ? 0xFFFFFFFFu : 0u;
}

// The mode goes to a guest word because the window is deleted before the next screen runs.
void PlayerSelect::save_selection(std::uint32_t window) {
  set_global_word(screen.memory, kSavedMode, word_at(screen.memory, window + kWindowMode));
}

// Copies the word back without a check and does not clear it, so it holds until the next
// save_selection.
void PlayerSelect::restore_selection(std::uint32_t window) {
  set_word_at(screen.memory, window + kWindowMode, global_word(screen.memory, kSavedMode));
}

// Goes round the costumes of the current character. With three costumes, 1 leads to 2 and 2 leads
// to 0, as 3 is not below the count; with one or none the result is 0.
void PlayerSelect::next_costume() {
  const std::int32_t costume = skaters->current_costume();
  const std::int32_t count = skaters->count_costume_names(skaters->current_character());
  const std::int32_t next = costume + 1 < count ? costume + 1 : 0;
  skaters->select_costume(current_player(), next, true);
}

// ---- Helpers shared by the screen's classes.

void PlayerSelect::element_call(std::string_view label, std::uint32_t element, std::uint32_t slot,
                                const std::vector<std::uint32_t>& words) {
  screen.menus->vcall_item(label, element, slot, words);
}

// Zero is accepted, because the header is not made in some modes and a child's block may not have
// been given.
void PlayerSelect::set_hidden(std::uint32_t element, bool hidden) {
  if (element != 0) set_word_at(screen.memory, element + element::kHidden, hidden ? 1 : 0);
}

// Clears both pads whoever has the turn, so presses by the waiting player do not pile up for
// later.
void PlayerSelect::clear_pads() {
  for (const std::uint32_t pad : {kPad1, kPad2}) screen.services.note("pad_clear", {pad}, {});
}

std::uint32_t PlayerSelect::current_player() const { return global_word(screen.memory, kCurrentPlayer); }

// The range test comes before the record is read, so a negative value or the load entry, 20,
// simply answers no.
bool PlayerSelect::is_custom(std::int32_t character) const {
  if (character < 0 || character >= kCharacters) return false;
  return (global_word(screen.memory, character_word(kCharacterFlags, character)) & kCustomBit) != 0;
}

// Any word that is not zero counts as available. For custom skaters select_init writes that word
// from the in-use byte of their record.
bool PlayerSelect::available(std::int32_t character) const {
  if (character < 0 || character >= kCharacters) return false;
  return global_word(screen.memory, character_word(kAvailable, character)) != 0;
}

bool PlayerSelect::mode_uses_net() { return screen.engine_value(kModeUsesNet) != 0; }

}  // namespace plankrun::runtime::frontend
