// The stat page: ten stat sliders of the current character and a closing
// item in a scrolling list, the point budget window beside them, and the
// confirmation box that a changed page (or any newly created custom skater's
// page) asks before it is left. The sliders buy and sell the points
// themselves; the page fixes their floors once a change is confirmed.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/create_page_layout.h"
#include "runtime/frontend/create_skater/create_page_parts.h"
#include "runtime/frontend/create_skater/create_screens.h"
#include "runtime/frontend/create_skater/skater_windows.h"
#include "runtime/frontend/framework/select_screen.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace createpage;

// The page object (1584 bytes).
constexpr std::uint32_t kLabelFont = 172, kNumberFont = 504, kBoxFont = 836;
// The 96 item slots of four bytes fill offsets 1172 to 1555, so kProperties starts right behind
// them at 1556; another slot count would shift the fields that follow.
constexpr std::uint32_t kList = 1168, kItems = 1172, kItemSlots = 96, kProperties = 1556, kDotSprite = 1560;
constexpr std::uint32_t kPointsWindow = 1564, kBox = 1568, kBoxKind = 1572, kSpriteA = 1576, kSpriteB = 1580;
// Sliders are stored by stat number from slot 0 and the closing item in slot 10. The slots behind
// it stay zero, which is why the loops over kItemSlots test each slot before using it.
constexpr std::uint32_t kClosingSlot = 10;

constexpr std::uint32_t kLabelFontName = 0x527960, kNumberFontName = 0x52796C, kBoxFontName = 0x526ACC;
constexpr std::uint32_t kDotName = 0x52D84C, kSpriteAName = 0x525908, kSpriteBName = 0x5258F8;
constexpr std::uint32_t kStatLabels = 0x52E80C;  // words
constexpr std::uint32_t kAssertBoxOpen = 0x539D1C, kAssertNotNew = 0x539D58;

constexpr std::uint32_t kPointsConstruct = 0x4B6D90, kStatBuild = 0x4B6560, kConfirmConstruct = 0x425FA0,
                        kConfirmPoll = 0x426310;
constexpr std::uint32_t kPointsSize = 332, kSliderSize = 116;
// The item slots hold slider + 24, so code that needs the slider itself subtracts this offset
// again before it calls dots_set_range.
constexpr std::uint32_t kSliderText = 24;  // the slider's text part, which the list holds
constexpr std::uint32_t kItemId = 8, kItemX = 28;
constexpr std::uint32_t kListDraw = 3, kListSnap = 4, kListNavigate = 5;
constexpr std::uint32_t kItemSetPosition = 1, kPointsUpdate = 4;
constexpr std::int32_t kPointsX = 301, kPointsY = 161, kBoxX = 256, kBoxY = 120;
// A row's y is its base plus 13 for each slot: slot 0 sits at 47, slot 9 at 47 + 117 = 164, and
// the closing item in slot 10 at 60 + 130 = 190, which leaves one row's height free above it.
constexpr std::int32_t kRowsY = 47, kClosingY = 60, kRowStep = 13, kClosingIndentX = 60;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::uint32_t item_slot(std::uint32_t page, std::uint32_t k) { return page + kItems + 4 * k; }
std::int32_t career_stat(const flat_memory::RetailMemory& memory, std::int32_t character, std::uint32_t i) {
  return core::views::sbyte_at(memory, career_of(character) + kCareerStats + i);
}

}  // namespace

// The order of the steps matters: the fonts are filled before the points window receives their
// addresses, and the sprites are stored before the build step, because stat_build takes them from
// the page's fields and not as arguments.
std::uint32_t CreateScreens::stat_page_construct(std::uint32_t page, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  screen.windows->window_construct(page, x, y, -1, -1);
  for (const std::uint32_t font : {kLabelFont, kNumberFont, kBoxFont}) screen.font_construct(page + font);
  set_word_at(memory, page, kStatPageVtable);

  SelectFontLook label, number, boxed;
  label.word16 = 0;
  number.h_align = 2;
  number.scale = std::nullopt;
  boxed.h_align = 1;
  boxed.word16 = 0;
  SelectScreen fonts(screen);
  fonts.fill_font(page + kLabelFont, kLabelFontName, label);
  fonts.fill_font(page + kNumberFont, kNumberFontName, number);
  fonts.fill_font(page + kBoxFont, kBoxFontName, boxed);

  set_word_at(memory, page + kDotSprite, page_sprite(screen, kDotName, std::nullopt));
  set_word_at(memory, page + kSpriteA, page_sprite(screen, kSpriteAName, 2));
  set_word_at(memory, page + kSpriteB, page_sprite(screen, kSpriteBName, 0));

  // A failed allocation leaves 0 here, and that 0 is stored in the page. stat_update, stat_apply,
  // points_changed and points_text test for it and do without a budget window.
  std::uint32_t window = screen.operator_new(kPointsSize);
  if (window != 0) {
    window = screen.engine_value(kPointsConstruct, {window, page + kLabelFont, page + kNumberFont, word(kPointsX),
                                                    word(kPointsY), word(-1), word(-1)});
  }
  set_word_at(memory, page + kPointsWindow, window);
  screen.windows->window_add(page, window);  // a missing window is the window's own report
  // Zero means that no box is open. stat_poll, stat_update and stat_draw choose their path by this
  // word, so it has to be set before the page's first frame.
  set_word_at(memory, page + kBox, 0);
  set_word_at(memory, page + kBoxKind, 0);
  screen.engine(kStatBuild, {page});
  return page;
}

// Bit 0 of flags decides whether the page's memory is released after the teardown. The address is
// returned either way and must not be used as a page afterwards.
std::uint32_t CreateScreens::stat_page_delete(std::uint32_t page, std::uint32_t flags) {
  stat_page_destroy(page);
  if ((flags & 1) != 0) screen.operator_delete(page);
  return page;
}

// Teardown takes the list before the items it shows, then the box and the sprites, then the fonts
// in the reverse of their construction order, and the base window last. The points window is not
// deleted by name here; the constructor attached it to the page with window_add.
void CreateScreens::stat_page_destroy(std::uint32_t page) {
  auto& memory = screen.memory;
  set_word_at(memory, page, kStatPageVtable);
  delete_list(screen, word_at(memory, page + kList));
  delete_object(screen, word_at(memory, page + kProperties));
  for (std::uint32_t k = 0; k < kItemSlots; ++k) delete_object(screen, word_at(memory, item_slot(page, k)));
  for (const std::uint32_t field : {kBox, kDotSprite, kSpriteA, kSpriteB}) {
    delete_object(screen, word_at(memory, page + field));
  }
  for (const std::uint32_t font : {kBoxFont, kNumberFont, kLabelFont}) screen.font_destroy(page + font);
  screen.windows->window_destroy(page);
}

void SkaterWindows::stat_build(std::uint32_t page) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  const std::uint32_t list = page_list();
  set_word_at(memory, page + kList, list);

  const std::uint32_t properties = properties_block();
  fill_properties(properties, page + kLabelFont, 2, 3, false);
  set_word_at(memory, page + kProperties, properties);
  // The slots are cleared before an item is made, so that a slider whose allocation fails leaves a
  // zero that later loops skip instead of a stray address.
  for (std::uint32_t k = 0; k < kItemSlots; ++k) set_word_at(memory, item_slot(page, k), 0);

  // The items draw with the properties' font: without the block there are none.
  if (properties != 0) {
    const std::int32_t character = skaters->current_character();
    for (std::uint32_t i = 0; i < kStats; ++i) {
      const std::uint32_t slider = menus.operator_new_thunk(kSliderSize);
      if (slider == 0) continue;
      // The stat number i serves as the item's id, which stat_apply and stat_reset_sliders read
      // back to find the stat behind a slider.
      menus.slider_construct(slider, i, word_at(memory, kStatLabels + 4 * i), properties,
                             word_at(memory, page + kDotSprite), career_stat(memory, character, i),
                             word_at(memory, page + kSpriteA), word_at(memory, page + kSpriteB));
      set_word_at(memory, item_slot(page, i), slider + kSliderText);
    }
    set_word_at(memory, item_slot(page, kClosingSlot), closing_item(properties));
  }
  fill_page_list(list, page + kItems);
  for (std::uint32_t k = 0; k < kItemSlots; ++k) {
    const std::uint32_t item = word_at(memory, item_slot(page, k));
    if (item == 0) continue;
    // The closing item is recognised by its id of -1, not by its slot. It is moved 60 to the
    // right, while a slider keeps the x it already has.
    const bool closing = int_at(memory, item + kItemId) == -1;
    const std::int32_t x = int_at(memory, item + kItemX) + (closing ? kClosingIndentX : 0);
    const std::int32_t y = (closing ? kClosingY : kRowsY) + kRowStep * static_cast<std::int32_t>(k);
    menus.vcall_item("item_set_position", item, kItemSetPosition, {word(x), word(y)});
  }
}

// One frame of input, answered with kStay, kBackOut, kForward or the kind of the box that was just
// accepted. The new-skater state is read once at the top, so clearing the flag further down does
// not change the path taken in this call.
std::uint32_t SkaterWindows::stat_poll(std::uint32_t page) {
  auto& memory = screen.memory;
  const std::uint32_t window = word_at(memory, page + kPointsWindow);
  const std::uint32_t list = word_at(memory, page + kList);
  const std::int32_t character = skaters->current_character();
  const bool flagged = skaters->custom_with_flag(character);

  // An open box gets the input of the frame to itself: this branch returns on each path, so the
  // page's own confirm and back triggers are not looked at until the box is gone.
  if (const std::uint32_t box = word_at(memory, page + kBox); box != 0) {
    const std::uint32_t direction = pad_edges(0, 0, kPadRepeat);
    const std::uint32_t answer = engine_value(kConfirmPoll, {box, direction, word(-1)});
    if (answer != kBackOut && answer != kForward) return kStay;
    // Accepting fixes the new floors and the new baseline. Declining skips this step, so the
    // sliders can still take back what was placed since the last baseline.
    if (answer == kForward) stat_apply(page);
    screen.services.note("virtual_delete", {box, 1}, {});
    // The word is cleared for both answers, since the box has just been deleted and the next poll
    // would otherwise hand its address to kConfirmPoll.
    set_word_at(memory, page + kBox, 0);
    if (answer == kBackOut) return kStay;
    if (flagged) set_byte_at(memory, current_record() + custom::kNewSkater, 0);
    // The kind remembers which press opened the box: 1 for confirm, 2 for back. A back press on a
    // changed page therefore ends in a result of 2 once the box is accepted.
    return word_at(memory, page + kBoxKind);
  }

  // Opens the confirmation box and records its kind. Confirm and back pressed in the same frame on
  // the closing item of a changed page reach this twice, first with 1 and then with 2, and the
  // second box replaces the first.
  const auto open_box = [&](std::uint32_t kind) {
    if (const std::uint32_t open = word_at(memory, page + kBox); open != 0) {
      // The box of this frame's confirm press gives way to the back press's.
      screen.services.assert_failed(kAssertBoxOpen);
      screen.services.note("virtual_delete", {open, 1}, {});
    }
    std::uint32_t box = operator_new(box::kConfirmSize);
    if (box != 0) {
      // The text is composed at this moment from the current totals and lies in the budget
      // window's own buffer, which the next points_text call overwrites.
      const std::uint32_t text = points_text(window);
      box = engine_value(kConfirmConstruct, {box, page + kBoxFont, text, word(kBoxX), word(kBoxY)},
                         memory.cstring(text, kTextLimit));
    }
    set_word_at(memory, page + kBox, box);
    set_word_at(memory, page + kBoxKind, kind);
  };

  if (const std::uint32_t confirm = trigger_of(0, kButtonConfirm); byte_at(memory, confirm) != 0) {
    sfx(kSoundConfirm);
    // The trigger byte is cleared once it has been used, so that the same press is not taken again
    // by whatever reads it next.
    set_byte_at(memory, confirm, 0);
    // Without a list the id counts as -1, so confirm then acts as if the closing item were
    // highlighted. On a slider, confirm moves the highlight down one row instead.
    const std::uint32_t id = list != 0 ? screen.menus->list_highlighted_id(list) : word(-1);
    if (id != word(-1)) {
      screen.menus->vcall_list("list_v5", list, kListNavigate, {kDirectionDown});
    } else if (!points_changed(window) && !flagged) {
      // Only a custom skater's own record loses its new-skater flag.
      if (custom_character(character)) set_byte_at(memory, current_record() + custom::kNewSkater, 0);
      return kForward;
    } else {
      open_box(1);
    }
  }
  if (const std::uint32_t back = trigger_of(0, kButtonBack); byte_at(memory, back) != 0) {
    sfx(kSoundBack);
    set_byte_at(memory, back, 0);
    // Back asks only when an ordinary character's page has changed. A new custom skater leaves
    // without a question and keeps the new-skater flag, whereas confirm asks for such a skater
    // even when nothing was placed.
    if (!points_changed(window) || flagged) return kBackOut;
    open_box(2);
  }
  return kStay;
}

void SkaterWindows::stat_update(std::uint32_t page) {
  auto& memory = screen.memory;
  if (word_at(memory, page + kHidden) != 0) return;
  // While the box is open the list receives no direction, so the sliders cannot move behind the
  // question whose text already states the totals.
  if (word_at(memory, page + kBox) != 0) {
    screen.windows->window_update(page);
    return;
  }
  if (byte_at(memory, trigger_of(0, kButtonUp)) != 0 || byte_at(memory, trigger_of(0, kButtonDown)) != 0) {
    sfx(kSoundMove);
  }
  const std::uint32_t direction = pad_edges(0, 0, kPadRepeat);
  if (const std::uint32_t list = word_at(memory, page + kList); list != 0) {
    screen.menus->vcall_list("list_v5", list, kListNavigate, {direction});
    screen.menus->vcall_list("list_v4", list, kListSnap);
  }
  // The budget window is refreshed after the list has handled the direction, so its numbers are
  // read from the career block as that input left it.
  if (const std::uint32_t window = word_at(memory, page + kPointsWindow); window != 0) {
    screen.menus->vcall_item("points_update", window, kPointsUpdate);
  }
  screen.windows->window_update(page);
}

void SkaterWindows::stat_draw(std::uint32_t page, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  if (word_at(memory, page + kHidden) != 0) return;
  if (const std::uint32_t box = word_at(memory, page + kBox); box != 0) screen.services.note("dialog_v1", {box}, {});
  if (const std::uint32_t list = word_at(memory, page + kList); list != 0) {
    screen.menus->vcall_list("list_v3", list, kListDraw);
  }
  screen.windows->window_draw(page, x + int_at(memory, page + kCurrentX), y + int_at(memory, page + kCurrentY));
}

// Makes the current stats final. Each slider gets its value as both floor and position, so a stat
// of 7 can no longer be lowered below 7, and the budget window takes the same numbers as its
// baseline, after which points_changed reports no difference.
void SkaterWindows::stat_apply(std::uint32_t page) {
  auto& memory = screen.memory;
  // The character whose stats the sliders show: for a custom skater the
  // one of the current custom slot, and a built-in character's own.
  std::int32_t character = skaters->current_character();
  if (custom_character(character)) character = skaters->map_enabled_index(skaters->current_custom_slot());
  for (std::uint32_t k = 0; k < kItemSlots; ++k) {
    const std::uint32_t item = word_at(memory, item_slot(page, k));
    if (item == 0) continue;
    const std::uint32_t stat = word_at(memory, item + kItemId);
    // The comparison is unsigned, so the closing item's id of -1 becomes the largest word and is
    // skipped along with any other id that is not a stat.
    if (stat >= kStats) continue;
    const std::int32_t value = career_stat(memory, character, stat);
    screen.menus->dots_set_range(item - kSliderText, value, value);
  }
  if (const std::uint32_t window = word_at(memory, page + kPointsWindow); window != 0) {
    points_set_character(window, character);
  }
}

void SkaterWindows::stat_highlight_first(std::uint32_t page) {
  if (const std::uint32_t list = word_at(screen.memory, page + kList); list != 0) {
    screen.menus->list_highlight_first(list);
  }
}

// Used when a new custom skater's stat set has changed from previous to the one in the record. The
// career stats must be rebased first, because the loop reads them as the new floors. The budget
// window's baseline is left alone, since rebase_stats gets 0 for the window.
void SkaterWindows::stat_reset_sliders(std::uint32_t page, std::uint32_t previous) {
  auto& memory = screen.memory;
  const std::int32_t slot = skaters->current_custom_slot();
  const std::int32_t character = skaters->map_enabled_index(slot);
  const std::uint32_t record = custom_of(slot);
  if (byte_at(memory, record + custom::kNewSkater) == 0) screen.services.assert_failed(kAssertNotNew);
  const auto current = static_cast<std::uint32_t>(core::views::sbyte_at(memory, record + custom::kStatSet));
  rebase_stats(character, previous, current, 0);
  for (std::uint32_t k = 0; k < kItemSlots; ++k) {
    const std::uint32_t item = word_at(memory, item_slot(page, k));
    if (item == 0) continue;
    const std::uint32_t stat = word_at(memory, item + kItemId);
    if (stat >= kStats) continue;
    const std::int32_t floor = career_stat(memory, character, stat);
    const std::int32_t placed = int_at(memory, record + custom::kPlacedPoints + 4 * stat);
    // The slider stands at the floor plus the points placed on that stat, capped at 10: floor 4
    // with 2 placed gives 6, while floor 8 with 3 placed would give 11 and stops at 10.
    screen.menus->dots_set_range(item - kSliderText, floor, floor + placed < 10 ? floor + placed : 10);
  }
}

}  // namespace plankrun::runtime::frontend
