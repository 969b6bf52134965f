// The main menu window: the title picture, the wheel, three button prompts
// and, on the visit that runs it, the start-up card check; its poll turns
// either pad's Cross or Start into the selected entry's answer.
#include <cstdint>
#include <functional>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/main_menu/main_menu.h"
#include "runtime/frontend/main_menu/main_menu_layout.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace mainmenu;

constexpr std::uint32_t kPreManager = 0x56B834;
constexpr std::uint32_t kPreArchive = 0x534580;
constexpr std::uint32_t kTitlePicture = 0x534574;
constexpr std::uint32_t kTitleFontName = 0x525458;
constexpr std::uint32_t kPromptFontName = 0x52544C;
constexpr std::uint32_t kPromptKeys[3] = {0x534568, 0x52B714, 0x534558};
// The three prompt arrays are parallel: index i picks the key name, the window field and the x
// position of one prompt, so they must keep the same order and length.
constexpr std::uint32_t kPromptFields[3] = {kWindowPrompt1, kWindowPrompt2, kWindowPrompt3};
constexpr std::int32_t kPromptX[3] = {48, 206, 388};
constexpr std::uint32_t kPromptText = 0x5252F0;
constexpr std::int32_t kPromptY = 220;

constexpr std::uint32_t kPreLoad = 0x4A90F0;        // PRE_Load
constexpr std::uint32_t kPreUnload = 0x4A9330;      // PRE_Unload
constexpr std::uint32_t kSpriteDestroy = 0x4D78C0;  // D3DSprite_Destroy

constexpr std::uint32_t kAssertNoCardWindow = 0x534590;

constexpr std::int32_t kWheelHomeX = 255, kWheelHomeY = 129, kWheelStartX = -110, kWheelStartY = 128;
constexpr std::uint32_t kBothPadsAnswer = 39;
constexpr std::uint32_t kNoAnswer = 0xFFFFFFFF;

// Font object fields.
constexpr std::uint32_t kFontAlignX = 4, kFontAlignY = 8, kFont12 = 12, kFont16 = 16, kFontByte33 = 33,
                        kFontScale = 48;
constexpr std::uint32_t kHalfScale = 2048;

}  // namespace

// Builds the base window and both embedded fonts, then the pictures, and settles last whether this
// visit runs the card check. The window's vtable goes in after the base constructor so that it is
// the one left in place.
std::uint32_t MainMenu::window_construct(std::uint32_t window) {
  auto& memory = screen.memory;
  screen.windows->window_construct(window, 0, 0, -1, -1);
  screen.font_construct(window + kWindowFont);
  screen.font_construct(window + kWindowPromptFont);
  set_word_at(memory, window, kWindowVtable);
  // The title, wheel and prompts are all made between this load and the unload further down. A new
  // picture that comes from the archive has to be made inside the same span.
  screen.engine(kPreLoad, {global_word(memory, kPreManager), kPreArchive, 0});
  // Kept in a field of its own and not added with window_add, which is why window_draw and
  // window_destroy deal with it by hand.
  set_word_at(memory, window + kWindowTitle, screen.background_sprite(kTitlePicture));

  const std::uint32_t wheel = screen.operator_new(kWheelSize);
  if (wheel != 0) wheel_construct(wheel, kWheelHomeX, kWheelHomeY, kWheelStartX, kWheelStartY);
  set_word_at(memory, window + kWindowWheel, wheel);
  screen.windows->window_add(window, wheel);

  const std::uint32_t title_font = window + kWindowFont;
  // The window holds its own copy of the loaded font. The copy comes first because the alignment,
  // scale and colour set after it would otherwise be open to being overwritten.
  screen.menus->copy_font_fields(title_font, screen.font_load(kTitleFontName));
  set_word_at(memory, title_font + kFontAlignX, 1);
  set_word_at(memory, title_font + kFontAlignY, 1);
  set_word_at(memory, title_font + kFontScale, kHalfScale);
  screen.fonts->set_rgb(title_font, 64, 64, 255);

  const std::uint32_t prompt_font = window + kWindowPromptFont;
  screen.menus->copy_font_fields(prompt_font, screen.font_load(kPromptFontName));
  set_word_at(memory, prompt_font + kFontAlignX, 0);
  set_word_at(memory, prompt_font + kFontAlignY, 3);
  screen.fonts->set_rgb(prompt_font, 128, 128, 128);
  set_byte_at(memory, prompt_font + kFontByte33, 0);
  set_word_at(memory, prompt_font + kFont12, 0);
  set_word_at(memory, prompt_font + kFont16, 0);
  set_word_at(memory, prompt_font + kFontScale, kHalfScale);

  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t made = prompt(kPromptKeys[i], prompt_font, kPromptX[i]);
    // Each prompt is both remembered and added: the window draws it as one of its elements, while
    // the field lets window_draw hide the second and third.
    set_word_at(memory, window + kPromptFields[i], made);
    screen.windows->window_add(window, made);
  }
  screen.engine(kPreUnload, {global_word(memory, kPreManager), kPreArchive});

  // Zero means there is no card window. window_destroy, window_draw and poll_to all test for it,
  // so it is set before the early return.
  set_word_at(memory, window + kWindowCard, 0);
  if (global_byte(memory, kCardCheckFlag) == 0) {
    set_word_at(memory, window + kWindowMode, 0);
    return window;
  }
  // Mode 1 lasts until poll_to sees the check finish. It then also clears kCardCheckFlag, so a
  // menu built later takes the early return above unless the flag is set again.
  set_word_at(memory, window + kWindowMode, 1);
  const std::uint32_t card = screen.operator_new(kCardSize);
  if (card == 0) {
    // The allocation is checked before card_construct so that the card window is never built at
    // address 0; the exception ends the construction instead.
    throw RetailFailure("operator new gave no block for the card check window in MainMenuWindow_Construct");
  }
  set_word_at(memory, window + kWindowCard, card_construct(card));
  return window;
}

std::uint32_t MainMenu::prompt(std::uint32_t key_name, std::uint32_t font, std::int32_t x) {
  return screen.prompt(key_name, kPromptText, font, x, kPromptY);
}

// Releases what the window holds itself: the title picture, the two font loads, a card window
// still open and the embedded fonts. The wheel and prompts went to the base window through
// window_add and are not deleted here, so window_destroy comes last.
void MainMenu::window_destroy(std::uint32_t window) {
  auto& memory = screen.memory;
  set_word_at(memory, window, kWindowVtable);
  const std::uint32_t title = word_at(memory, window + kWindowTitle);
  if (title != 0) {
    // The sprite's contents are torn down before its memory is released; the other order would
    // work on a freed block.
    screen.engine(kSpriteDestroy, {title});
    screen.services.note("crt_delete", {title}, {});
  }
  screen.font_unload(kTitleFontName);
  screen.font_unload(kPromptFontName);
  const std::uint32_t card = word_at(memory, window + kWindowCard);
  // Not zero only when the menu closes in the middle of the check, since poll_to deletes the card
  // window and clears the field when the check ends.
  if (card != 0) {
    vcall_window("virtual_delete", card, kSlotDelete, {1});
    set_word_at(memory, window + kWindowCard, 0);
  }
  screen.font_destroy(window + kWindowPromptFont);
  screen.font_destroy(window + kWindowFont);
  screen.windows->window_destroy(window);
}

std::uint32_t MainMenu::window_delete(std::uint32_t window, std::uint32_t flags) {
  window_destroy(window);
  if ((flags & 1) != 0) screen.operator_delete(window);
  return window;
}

// During the check the card window is updated first, while the presses are still there for it.
// They are cleared before the base update, so the wheel cannot turn behind the card window.
void MainMenu::window_update(std::uint32_t window) {
  auto& memory = screen.memory;
  if (word_at(memory, window + kWindowMode) == 1) {
    const std::uint32_t card = word_at(memory, window + kWindowCard);
    if (card == 0) {
      screen.services.assert_failed(kAssertNoCardWindow);
    } else {
      vcall_window("card_update", card, kSlotUpdate);
    }
    // Nothing else on the screen sees this frame's presses.
    clear_pad_triggers(screen);
  }
  screen.windows->window_update(window);
}

void MainMenu::window_draw(std::uint32_t window) {
  auto& memory = screen.memory;
  const bool checking = word_at(memory, window + kWindowMode) == 1;
  // The flag is written on every draw, in both modes, so the two prompts come back by themselves
  // on the first draw after the check. The first prompt is left alone throughout.
  for (const std::uint32_t field : {kWindowPrompt2, kWindowPrompt3}) {
    const std::uint32_t shown = word_at(memory, window + field);
    if (shown != 0) RuntimeFrontElementView(memory, shown).set_hidden(checking ? 1 : 0);
  }
  if (checking) {
    const std::uint32_t card = word_at(memory, window + kWindowCard);
    if (card == 0) {
      screen.services.assert_failed(kAssertNoCardWindow);
    } else {
      vcall_window("card_draw", card, kSlotDraw, {0, 0});
    }
  }
  screen.windows->window_draw(window, 0, 0);
  screen.draw_background(word_at(memory, window + kWindowTitle));
}

// The guest word at the answer address is written only when a press is taken. A poll without one
// leaves its old value, so callers should go by the return value.
std::uint32_t MainMenu::window_poll(std::uint32_t window, std::uint32_t answer) {
  return poll_to(window, [&](std::uint32_t taken) { set_word_at(screen.memory, answer, taken); });
}

// Returns 1 only once a usable answer has been passed to take. take can also receive kNoAnswer,
// with 0 returned, and can run twice in one poll when the first pad is refused and the second has
// pressed too.
std::uint32_t MainMenu::poll_to(std::uint32_t window, const std::function<void(std::uint32_t)>& take) {
  auto& memory = screen.memory;
  const bool both_pads = global_word(memory, kPad1Present) != 0 && global_word(memory, kPad2Present) != 0;
  const std::uint32_t entry0 = both_pads ? kBothPadsAnswer : kNoAnswer;
  // Entry 0 is the start of the table, so no index is needed. Both of its answers are rewritten on
  // every poll, so plugging in or removing a pad counts at once, by the same two-pad test that
  // dims the sector.
  set_global_word(memory, kEntryTable + kEntryAnswer1, entry0);
  set_global_word(memory, kEntryTable + kEntryAnswer2, entry0);

  if (word_at(memory, window + kWindowMode) == 1) {
    const std::uint32_t card = word_at(memory, window + kWindowCard);
    // A missing card window cannot run its check: it counts as over.
    if (card == 0) screen.services.assert_failed(kAssertNoCardWindow);
    // A result of 0 means the check is still running, so no choice is read. Anything else lets the
    // card window be deleted and the menu return to mode 0.
    if (card != 0 && card_result(card) == 0) return 0;
    if (card != 0) vcall_window("virtual_delete", card, kSlotDelete, {1});
    set_word_at(memory, window + kWindowCard, 0);
    set_word_at(memory, window + kWindowMode, 0);
    set_global_byte(memory, kCardCheckFlag, 0);
    return 0;  // the frame that ends the check takes no choice
  }

  // The first pad's held L1 blocks a Cross press of either pad; Start is always taken.
  const bool l1_held = global_byte(memory, kL1Held1) != 0;
  struct Pad {
    std::uint32_t cross, start, answer;
  };
  // The first pad goes first. If its answer is accepted the method returns before the second pad's
  // triggers are read or cleared.
  for (const Pad& pad : {Pad{kCross1, kStart1, kEntryAnswer1}, Pad{kCross2, kStart2, kEntryAnswer2}}) {
    const bool chosen = (global_byte(memory, pad.cross) != 0 && !l1_held) || global_byte(memory, pad.start) != 0;
    if (!chosen) continue;
    // Cross and Start are cleared together, even for an entry that is then refused, so one press
    // cannot be taken again on the next poll.
    set_global_byte(memory, pad.cross, 0);
    set_global_byte(memory, pad.start, 0);
    const std::uint32_t wheel = word_at(memory, window + kWindowWheel);
    // The selection is checked against the entry count before it is scaled into an address. Each
    // entry has one answer per pad, and pad.answer picks the column.
    const std::uint32_t entry = checked_table_index(word_at(memory, wheel + kWheelSelected), kEntryCount,
                                                    "the main menu entry table", "MainMenuWindow_Poll");
    const std::uint32_t answer = global_word(memory, kEntryTable + kEntrySize * entry + pad.answer);
    take(answer);
    if (answer != kNoAnswer) {
      screen.sfx(kSoundConfirm);
      return 1;
    }
    // A refusal does not end the poll: the loop goes on, so the second pad can still choose in the
    // same frame.
    screen.sfx(kSoundRefused);
  }
  return 0;
}

}  // namespace plankrun::runtime::frontend
