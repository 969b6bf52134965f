// The options menu's update pass, drawing and button prompts: the update
// makes a requested page current, shows the children of the current page,
// drives its list or page object (the lists are drawn here), picks the
// prompts and updates the window; the draw shows the window, a sprite on two
// pages and the background. A page object that could not be made is
// skipped.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/options/options_menu_layout.h"
#include "runtime/frontend/options/options_screen.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::int_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace options_menu;

constexpr std::uint32_t kPadPollAny = 0x46F650;  // Menu_PadPollAny
constexpr std::uint32_t kCheatsSwitchable = 0x489350, kCheatsOnBack = 0x489390;
constexpr std::uint32_t kSoundHasSelection = 0x487280, kSoundNoSelection = 0x4872A0;
constexpr std::uint32_t kControlsSelectable = 0x488590, kControlsNotSelectable = 0x4885C0;
constexpr std::uint32_t kAssertBadPage = 0x527C8C, kAssertNoSprite = 0x525470;
constexpr std::uint32_t kScreenHeight = 0x527D54;
// Added to the screen height, this parks an unused prompt just past the bottom edge: with a height
// of 240 it rests at y 260.
constexpr std::uint32_t kPromptDrop = 20;
constexpr std::uint32_t kPromptRow = 220;

// The list slots the update drives.
constexpr std::uint32_t kLayout = 2, kDraw = 3, kSnap = 4, kNavigate = 5;

// Prompt sets.
constexpr std::uint32_t kPromptsMain = 9, kPromptsList = 13, kPromptsStepper = 15;

// Negative coordinates survive the cast as two's complement, so -1 is passed on as 0xFFFFFFFF.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// Builds the bit mask that set_prompts reads, one bit for each prompt. Bits 0 and 3 are set in
// every result, a nonzero first adds bit 1 and a nonzero second adds bit 2. So (0, 0) gives 9, (1,
// 0) gives 11, (0, 1) gives 13 and (1, 1) gives 15.
std::uint32_t OptionsScreen::answer_flags(std::uint32_t first, std::uint32_t second) {
  return (first != 0 ? 11u : 9u) + (second != 0 ? 4u : 0u);
}

// The object is updated through slot 1 before it is drawn through slot 2, so the picture already
// holds this pass's changes.
void OptionsScreen::page_pair(std::uint32_t object, std::int32_t x, std::int32_t y) {
  if (object == 0) return;  // its page could not be made
  screen.menus->vcall_item("element_update", object, 1);
  screen.menus->vcall_item("element_draw", object, 2, {word(x), word(y)});
}

// The steps depend on their order: the page switch comes first, then every page child is hidden,
// update_page shows the ones it needs and returns the prompt mask, and the window is updated last
// with the hidden words and prompt positions already in place.
void OptionsScreen::menu_update(std::uint32_t menu) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  const std::uint32_t requested = word_at(memory, menu + kRequestedPage);
  // Runs only on a change of page. The three sub lists go back to their first entry, while the
  // main list is left out and keeps its highlight. Triggers on both pads are cleared before
  // update_page polls for input below. menu_construct writes the same value to both words, so the
  // start page does not pass through here.
  if (requested != word_at(memory, menu + kPage)) {
    for (const std::uint32_t field : {kMoviesList, kDisplayList, kSavedList}) {
      if (const std::uint32_t list = word_at(memory, menu + field); list != 0) menus.list_highlight_first(list);
    }
    set_word_at(memory, menu + kPage, requested);
    screen.engine(kPadClearTriggers, {kPad1});
    screen.engine(kPadClearTriggers, {kPad2});
  }
  // Hiding all four children first means that no page has to know which child the previous page
  // had shown.
  for (const std::uint32_t field : {kView1, kView2, kView3, kCheatsPage}) {
    if (const std::uint32_t child = word_at(memory, menu + field); child != 0) set_word_at(memory, child + kHidden, 1);
  }
  const std::int32_t x = int_at(memory, menu + kCurrentX);
  const std::int32_t y = int_at(memory, menu + kCurrentY);
  const std::uint32_t flags = update_page(menu, word_at(memory, menu + kPage), x, y);
  // Bit 0 of the mask serves twice: it makes the prompts visible at all and it selects prompt 0. A
  // page that returns 0 therefore hides all four.
  set_prompts(menu, flags & 1, flags);
  screen.windows->window_update(menu);
}

// Runs one pass of the current page and returns its prompt mask, in which bit n stands for entry n
// of kPrompts.
std::uint32_t OptionsScreen::update_page(std::uint32_t menu, std::uint32_t current, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  const auto field = [&](std::uint32_t offset) { return word_at(memory, menu + offset); };
  const auto show = [&](std::uint32_t offset) {
    if (const std::uint32_t child = field(offset); child != 0) set_word_at(memory, child + kHidden, 0);
  };
  // Two answers of a page object about its prompts; none for a missing page.
  const auto ask = [&](std::uint32_t object, std::uint32_t first, std::uint32_t second) {
    if (object == 0) return answer_flags(0, 0);
    // Two separate statements fix the order of the engine calls; written as arguments of
    // answer_flags they could run in either order.
    const std::uint32_t a = screen.engine_value(first, {object});
    const std::uint32_t b = screen.engine_value(second, {object});
    return answer_flags(a, b);
  };
  // A list page polled by the first pad only: draw, navigate, snap.
  const auto first_pad_list = [&](std::uint32_t list) {
    // Drawing comes before navigation, so a move made in this pass is first seen in the next one.
    list_call(list, "list_v3", kDraw);
    screen.services.note("pad_edges", {0, 0, 6}, {});
    const std::uint32_t direction = screen.services.value("pad_edges", -1);
    list_call(list, "list_v5", kNavigate, {direction});
    list_call(list, "list_v4", kSnap);
  };
  switch (current) {
    case page::kMain: {
      const std::uint32_t list = field(kMainList);
      // Unlike the other lists, the main list is laid out on every pass and drawn last, so a move
      // shows at once.
      list_call(list, "list_v2", kLayout);
      const std::uint32_t direction = screen.engine_value(kPadPollAny);
      list_call(list, "list_v5", kNavigate, {direction});
      list_call(list, "list_v4", kSnap);
      list_call(list, "list_v3", kDraw);
      return kPromptsMain;
    }
    case page::kCheats:
      show(kCheatsPage);
      return ask(field(kCheatsPage), kCheatsSwitchable, kCheatsOnBack);
    case page::kDisplay: {
      const std::uint32_t list = field(kDisplayList);
      // The id is read before navigation, so the sound and the prompts belong to the row
      // highlighted when the pass began. A missing list yields 0xFFFFFFFF, which is neither 6 nor
      // 7 and so gets the plain list prompts.
      const std::uint32_t id = list != 0 ? screen.menus->list_highlighted_id(list) : 0xFFFFFFFF;
      const std::uint32_t direction = screen.engine_value(kPadPollAny);
      const bool stepper = id == 6 || id == 7;
      // The comparison is unsigned, so only 0 and 1 pass; an answer of -1 would count as a very
      // large number.
      if (stepper && direction < 2) screen.sfx(kSoundNavigate);
      list_call(list, "list_v3", kDraw);
      list_call(list, "list_v5", kNavigate, {direction});
      list_call(list, "list_v4", kSnap);
      return stepper ? kPromptsStepper : kPromptsList;
    }
    case page::kMovies:
      first_pad_list(field(kMoviesList));
      return kPromptsList;
    case page::kGaps:
      page_pair(field(kGapsSlot), x, y);
      return 0;
    case page::kScores:
      page_pair(field(kScoresSlot), x, y);
      return 0;
    case page::kMovieList:
      page_pair(field(kMovieListSlot), x, y);
      return kPromptsList;
    case page::kSound:
      show(kView2);
      page_pair(field(kSoundSlot), x, y);
      // Asked after page_pair, so the answers reflect the update just made.
      return ask(field(kSoundSlot), kSoundHasSelection, kSoundNoSelection);
    case page::kSaved:
      show(kView1);
      first_pad_list(field(kSavedList));
      return kPromptsList;
    case page::kCard:
      show(kView1);
      page_pair(field(kCardSlot), x, y);
      return 0;
    case page::kReplay:
      show(kView1);
      page_pair(field(kReplaySlot), x, y);
      return 0;
    case page::kControls:
      show(kView3);
      page_pair(field(kControlsSlot), x, y);
      return ask(field(kControlsSlot), kControlsSelectable, kControlsNotSelectable);
    default:
      // After the assertion the pass carries on with a mask of 0, which hides the prompts.
      screen.services.assert_failed(kAssertBadPage);
      return 0;
  }
}

// Works in two passes: every prompt is first parked below the screen, then those whose bit is set
// are raised to y 220. With flags 13 (binary 1101) prompts 0, 2 and 3 are raised and prompt 1
// stays parked.
void OptionsScreen::set_prompts(std::uint32_t menu, std::uint32_t show, std::uint32_t flags) {
  auto& memory = screen.memory;
  const std::uint32_t below = global_word(memory, kScreenHeight) + kPromptDrop;
  for (const std::uint32_t field : kPrompts) {
    const std::uint32_t prompt = word_at(memory, menu + field);
    if (prompt == 0) continue;  // it could not be made
    // Only the low byte of show decides visibility.
    set_word_at(memory, prompt + kHidden, (show & 0xFF) == 0 ? 1 : 0);
    set_word_at(memory, prompt + kHomeY, below);
  }
  for (std::uint32_t bit = 0; bit < 4; ++bit) {
    const std::uint32_t prompt = word_at(memory, menu + kPrompts[bit]);
    if ((flags >> bit & 1) != 0 && prompt != 0) set_word_at(memory, prompt + kHomeY, kPromptRow);
  }
}

void OptionsScreen::menu_draw(std::uint32_t menu, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  screen.windows->window_draw(menu, x, y);
  const std::uint32_t current = word_at(memory, menu + kPage);
  // The sprite is looked up on these two pages alone, so a missing one raises no assertion
  // elsewhere.
  if (current == page::kGaps || current == page::kScores) {
    if (const std::uint32_t sprite = word_at(memory, menu + kSmallSprite); sprite == 0) {
      screen.services.assert_failed(kAssertNoSprite);
    } else {
      screen.menus->vcall_item("sprite_draw", sprite, 3, {256, 0, 0});
    }
  }
  const std::uint32_t background = word_at(memory, menu + kBackground);
  if (background == 0) screen.services.assert_failed(kAssertNoSprite);
  screen.draw_background(background);  // nothing for a missing one
}

}  // namespace plankrun::runtime::frontend
