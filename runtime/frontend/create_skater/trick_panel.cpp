// The trick panel beside the trick menu: the points to spend (a score
// counter), the number of bound specials, and three blinking message slots
// (not enough points, all specials bound, a special already bound elsewhere,
// which hides the rest while it runs).
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/trick_screen_layout.h"
#include "runtime/frontend/create_skater/trick_screens.h"
#include "runtime/frontend/text/format_text.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace trickscreen;

constexpr std::uint32_t kTextSize = 48, kCounterSize = 188, kImageSize = 44;
constexpr std::uint32_t kCounterConstruct = 0x4A1440, kCounterSetValue = 0x4A1540;
constexpr std::uint32_t kPointsLabel = 0x52E800, kCountLabel = 0x52E308, kCountFormat = 0x52E30C;  // words
// Addresses of the texts themselves, passed on directly, whereas the labels above are words that
// have to be read first.
constexpr std::uint32_t kMessageLabel = 0x541914, kFirstMessage = 0x54190C;
constexpr std::uint32_t kPanelPicture = 0x52B780;
constexpr std::uint32_t kAssertFontA = 0x52576C, kAssertFontB = 0x539D70, kAssertNoLabel = 0x541928;
// The timer runs from 20 down to 0. Values 20 to 11 hide the elements for ten frames and 10 to 0
// show them for eleven, so a full blink lasts 21 frames.
constexpr std::int32_t kBlinkPeriod = 20, kShownBelow = 11;
constexpr std::uint64_t kFormatLimit = 32;

}  // namespace

// Builds the panel in storage the caller provides and returns the same address. The last two
// parameters are not used.
std::uint32_t TrickScreens::panel_construct(std::uint32_t panel, std::uint32_t font_a, std::uint32_t font_b,
                                            std::uint32_t font_c, std::int32_t x, std::int32_t y, std::uint32_t,
                                            std::uint32_t) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(panel, x, y, -1, -1);
  // Written after window_construct so that the record's first word ends up as the panel's own
  // table.
  set_word_at(memory, panel, kPanelVtable);
  if (font_a == 0) screen.services.assert_failed(kAssertFontA);
  if (font_b == 0) screen.services.assert_failed(kAssertFontB);

  const auto text = [&](std::uint32_t field, std::uint32_t string, std::uint32_t font, std::int32_t tx,
                        std::int32_t ty) {
    std::uint32_t element = screen.operator_new(kTextSize);
    if (element != 0) element = windows.text_construct(element, string, font, tx, ty, -1, -1);
    set_word_at(memory, panel + field, element);
    windows.window_add(panel, element);
  };
  text(kPanelPointsLabel, word_at(memory, kPointsLabel), font_a, 13, 23);
  std::uint32_t counter = screen.operator_new(kCounterSize);
  if (counter != 0) counter = screen.engine_value(kCounterConstruct, {counter, 0, font_b, 182, 23});
  set_word_at(memory, panel + kPanelCounter, counter);
  windows.window_add(panel, counter);
  text(kPanelCountLabel, word_at(memory, kCountLabel), font_a, 13, 35);
  // The unformatted text stands here until panel_update_frame replaces it with the numbers.
  text(kPanelCount, word_at(memory, kCountFormat), font_b, 182, 35);
  text(kPanelMessageLabel, kMessageLabel, font_a, 20, 23);
  text(kPanelMessage, kFirstMessage, font_c, 100, 35);
  std::uint32_t image = screen.operator_new(kImageSize);
  if (image != 0) image = windows.sprite_construct(image, kPanelPicture, 0, 0, -1, -1, 0, 0);
  // The picture's address is not kept in a panel field, so the panel's window is what still refers
  // to it.
  windows.window_add(panel, image);

  // With state and timer both 0 a slot rests: the update neither starts a blink nor hides anything
  // for it.
  for (std::uint32_t k = 0; k < kPanelSlots; ++k) {
    set_word_at(memory, panel + kPanelStates + 4 * k, 0);
    set_word_at(memory, panel + kPanelTimers + 4 * k, 0);
  }
  return panel;
}

// Takes down the window parts but does not free the panel's own storage. panel_delete does that
// when bit 0 of its flags is set.
void TrickScreens::panel_destroy(std::uint32_t panel) {
  set_word_at(screen.memory, panel, kPanelVtable);
  screen.windows->window_destroy(panel);
}

std::uint32_t TrickScreens::panel_delete(std::uint32_t panel, std::uint32_t flags) {
  panel_destroy(panel);
  if ((flags & 1) != 0) screen.operator_delete(panel);
  // After a free this is an address only and must not be read through.
  return panel;
}

void TrickScreens::panel_show_message(std::uint32_t panel, std::uint32_t kind, std::uint32_t text) {
  auto& memory = screen.memory;
  if (kind >= kPanelSlots) {
    // A fourth slot would lie past the record: nothing is started.
    screen.services.assert_failed(kAssertRowKey);
    return;
  }
  set_word_at(memory, panel + kPanelStates + 4 * kind, 2);
  set_word_at(memory, panel + kPanelTimers + 4 * kind, kBlinkPeriod);
  // A text of 0 keeps the message already set, and slots 0 and 1 blink other elements in any case.
  if (text != 0) {
    if (const std::uint32_t message = word_at(memory, panel + kPanelMessage); message != 0)
      screen.windows->text_set_string(message, text);
  }
  // Replaces the 2 stored above with 4, so this message lasts longer: 20 frames in the first state
  // and 21 in each of the other three, 83 in all.
  if (kind == 2) set_word_at(memory, panel + kPanelStates + 8, 4);
}

// First steps the three slots, then sets what is hidden from the new timers, and updates the
// window last so that it sees this frame's flags.
void TrickScreens::panel_update_frame(std::uint32_t panel) {
  auto& memory = screen.memory;
  for (std::uint32_t k = 0; k < kPanelSlots; ++k) {
    const std::uint32_t timer_word = panel + kPanelTimers + 4 * k, state_word = panel + kPanelStates + 4 * k;
    // A timer that runs out lowers the state by one and starts another 20. The step from state 1
    // to 0 also restarts it, so slots 0 and 1, which go by the timer alone, blink once more in
    // state 0.
    const std::int32_t timer = int_at(memory, timer_word) - 1;
    const std::int32_t state = int_at(memory, state_word);
    if (timer >= 0) {
      set_word_at(memory, timer_word, static_cast<std::uint32_t>(timer));
    } else if (state >= 1) {
      set_word_at(memory, state_word, static_cast<std::uint32_t>(state - 1));
      set_word_at(memory, timer_word, kBlinkPeriod);
    } else {
      set_word_at(memory, timer_word, 0);
    }
  }
  const auto hide = [&memory, panel](std::uint32_t field, std::uint32_t hidden) {
    if (const std::uint32_t element = word_at(memory, panel + field); element != 0)
      set_word_at(memory, element + kHidden, hidden);
  };
  const auto hidden_by = [&memory, panel](std::uint32_t slot) -> std::uint32_t {
    return int_at(memory, panel + kPanelTimers + 4 * slot) >= kShownBelow ? 1 : 0;
  };

  // While slot 2 runs, the points and the count are hidden and not refreshed. The other two slots
  // keep counting down above, so their blinks can run out unseen.
  if (int_at(memory, panel + kPanelStates + 8) != 0) {
    for (const std::uint32_t field : {kPanelCounter, kPanelPointsLabel, kPanelCount, kPanelCountLabel}) hide(field, 1);
    hide(kPanelMessage, hidden_by(2));
    hide(kPanelMessageLabel, hidden_by(2));
    screen.windows->window_update(panel);
    return;
  }
  hide(kPanelMessageLabel, 1);
  hide(kPanelMessage, 1);
  const std::int32_t character = skaters->current_character();
  if (const std::uint32_t counter = word_at(memory, panel + kPanelCounter); counter != 0) {
    // The points are read afresh for the current character, so a purchase shows without any notice
    // to the panel.
    screen.engine(kCounterSetValue, {counter, word_at(memory, character_record(character) + kCareerPoints)});
    hide(kPanelCounter, hidden_by(0));
    hide(kPanelPointsLabel, hidden_by(0));
  }
  if (const std::uint32_t count = word_at(memory, panel + kPanelCount); count != 0) {
    const std::uint32_t block = current_block();
    if (word_at(memory, panel + kPanelCountLabel) == 0) screen.services.assert_failed(kAssertNoLabel);
    hide(kPanelCount, hidden_by(1));
    hide(kPanelCountLabel, hidden_by(1));
    // A special slot counts as bound when its record byte is not kEmpty. With three such slots,
    // the text below is formatted with 3 and 5.
    int bound = 0;
    for (std::uint32_t k = 0; k < kSpecialCount; ++k)
      if (byte_at(memory, block + kSpecialRecords + k) != kEmpty) ++bound;
    const std::string text = format_text(text_of_word(kCountFormat, kFormatLimit), {}, {bound, 5});
    screen.windows->text_set_string(count, scratch_text(text));
  }
  screen.windows->window_update(panel);
}

}  // namespace plankrun::runtime::frontend
