// The text box and the confirmation box: a centred panel of up to eight
// word-wrapped lines, and the same panel over a two-entry menu that the
// player answers with the pad. Both live in guest blocks of their owners; a
// sub-object that could not be allocated is 0 and is never called or written
// through.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_page_layout.h"
#include "runtime/frontend/create_page_parts.h"
#include "runtime/frontend/create_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace createpage;

constexpr std::uint32_t kAssertNoText = 0x526A28, kAssertNoFont = 0x52576C;
constexpr std::uint32_t kFirstLabel = 0x52E410, kSecondLabel = 0x52E414;  // words
constexpr std::uint32_t kScreenHeight = 0x527D54;
constexpr std::uint32_t kPropertiesSize = 380, kListSize = 444, kItemSize = 84;
constexpr std::uint32_t kPropertiesScale = 4 + 48, kPropertiesWord336 = 336, kPropertiesWord340 = 340;
constexpr std::uint32_t kScaleOne = 0x1000, kLargeScale = 0x1324;
constexpr std::uint32_t kListAdd = 6, kListLayout = 2, kListDraw = 3, kListSnap = 4, kListNavigate = 5;
constexpr std::uint32_t kBacking = 32;  // the grey of the backing rectangles
constexpr std::int32_t kBackingMargin = 4;
constexpr std::uint32_t kSoundVertical = 0x11F, kSoundChosen = 0xB4, kSoundBackedOut = 0xB0;
constexpr std::uint32_t kMaxLines = 8;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }
// The address of line i inside the box; i must stay below kMaxLines.
std::uint32_t line_of(std::uint32_t box, std::uint32_t i) { return box + box::kLines + box::kLineSize * i; }

}  // namespace

// A missing text or font is reported, and if the report returns the box is still built. Without a
// text the line count stays 0 and all eight lines are made empty; without a font box_draw returns
// at once.
std::uint32_t CreateScreens::box_construct(std::uint32_t box, std::uint32_t font, std::uint32_t text, std::int32_t x,
                                           std::int32_t y) {
  auto& memory = screen.memory;
  set_word_at(memory, box, kTextBoxVtable);
  set_word_at(memory, box + box::kLineCount, 0);
  if (text == 0) screen.services.assert_failed(kAssertNoText);
  if (font == 0) screen.services.assert_failed(kAssertNoFont);
  set_word_at(memory, box + box::kCentreX, word(x));
  set_word_at(memory, box + box::kFont, font);
  set_word_at(memory, box + box::kCentreY, word(y));
  if (text != 0) {
    // Without a font every word measures 0 wide.
    spool->layout(box, text, [&](const std::string& candidate) {
      return font != 0 ? screen.fonts->text_width_of(font, candidate) : 0;
    });
  } else {
    for (std::uint32_t i = 0; i < kMaxLines; ++i) set_byte_at(memory, line_of(box, i), 0);
  }
  // The backing rectangle is off until this word is set to something other than 0.
  set_word_at(memory, box + box::kBacking, 0);
  return box;
}

// Bit 0 of the flags asks for the memory to be released, after the destructor has run. The address
// is returned either way.
std::uint32_t CreateScreens::box_delete(std::uint32_t box, std::uint32_t flags) {
  box_destroy(box);
  if ((flags & 1) != 0) screen.operator_delete(box);
  return box;
}

// The plain box owns no other blocks, so going back to the base vtable is all there is to undo.
void CreateScreens::box_destroy(std::uint32_t box) { set_word_at(screen.memory, box, kBaseVtable); }

void CreateScreens::box_draw(std::uint32_t box) {
  auto& memory = screen.memory;
  FontTools& fonts = *screen.fonts;
  const std::uint32_t font = word_at(memory, box + box::kFont);
  if (font == 0) return;  // nothing to measure or draw with
  // The count never reaches past the box's eight lines.
  const std::int32_t n = static_cast<std::int32_t>(std::min(word_at(memory, box + box::kLineCount), kMaxLines));
  const std::int32_t centre_y = int_at(memory, box + box::kCentreY);
  const std::uint32_t first = line_of(box, 0);
  // All lines are spaced by one and a half times the extent of the first line: an extent of 10
  // gives a step of 15.
  const std::int32_t step = fonts.text_extent(font, first) * 3 / 2;
  // Centres the block of lines: three lines with a step of 15 around 120 start at 105 and fall on
  // 105, 120 and 135.
  const std::int32_t y0 = centre_y - (n - 1) * step / 2;
  const std::int32_t top = fonts.text_top(font, first);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint32_t line = line_of(box, static_cast<std::uint32_t>(i));
    screen.services.note("font_draw", {font, word_at(memory, box + box::kCentreX), word(y0 + i * step), line, 0},
                         memory.cstring(line, kTextLimit));
  }
  if (word_at(memory, box + box::kBacking) == 0) return;
  std::int32_t width = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    width = std::max(width, fonts.text_width(font, line_of(box, static_cast<std::uint32_t>(i))));
  }
  const std::int32_t h2 = fonts.text_extent(font, first);
  const std::int32_t centre_x = int_at(memory, box + box::kCentreX);
  // The height takes the spacing below the last line off again: three lines, step 15, extent 10
  // give 45 - 5 = 40, plus 4 on each side makes 48. A widest line of 100 around x = 256 starts at
  // 202 and is 108 wide.
  screen.services.note("selection_box",
                       {word(centre_x - width / 2 - kBackingMargin), word(y0 - top - kBackingMargin),
                        word(width + 2 * kBackingMargin), word(n * step - h2 / 2 + 2 * kBackingMargin), kBacking,
                        kBacking, kBacking},
                       {});
}

// Builds the box first, since box_construct writes its own vtable, then the properties, the list
// and the entries. Each address is stored even when it is 0, because the other confirm methods
// test these words to see what exists.
std::uint32_t CreateScreens::confirm_construct(std::uint32_t box, std::uint32_t font, std::uint32_t text,
                                               std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  box_construct(box, font, text, x, y);
  set_word_at(memory, box, kConfirmBoxVtable);

  std::uint32_t properties = screen.operator_new(kPropertiesSize);
  if (properties != 0) properties = menus.properties_construct(properties);
  set_word_at(memory, box + box::kProperties, properties);
  if (properties != 0) {
    menus.copy_font_fields(properties + 4, font);
    set_word_at(memory, properties + kPropertiesScale, kScaleOne);
    set_word_at(memory, properties + kPropertiesWord336, kLargeScale);
    set_word_at(memory, properties + kPropertiesWord340, kScaleOne);
  }

  std::uint32_t list = screen.operator_new(kListSize);
  // The list's two y values follow the box's centre: y = 100 gives 120 and 160.
  if (list != 0) list = menus.list_construct(list, 0, y + 20, 512, y + 60, 1, 0, 3, 1);
  set_word_at(memory, box + box::kList, list);

  // The entries draw with the properties' font: without the block there are none.
  const auto entry = [&](std::uint32_t id, std::uint32_t label_word) -> std::uint32_t {
    if (properties == 0) return 0;
    const std::uint32_t item = screen.operator_new(kItemSize);
    if (item == 0) return 0;
    return menus.text_construct(item, id, word_at(memory, label_word), properties);
  };
  // The ids carry the answer: confirm_poll turns id 0 into kBackOut and any other id into
  // kForward.
  const std::uint32_t first = entry(1, kFirstLabel);
  set_word_at(memory, box + box::kFirstItem, first);
  const std::uint32_t second = entry(0, kSecondLabel);
  set_word_at(memory, box + box::kSecondItem, second);

  if (list != 0) {
    for (const std::uint32_t item : {first, second}) {
      if (item != 0) menus.vcall_list("list_v6", list, kListAdd, {item});
    }
    // The layout comes after both entries are in the list, and the highlight after the layout.
    menus.vcall_list("list_v2", list, kListLayout);
    menus.list_highlight(list, 0);  // the second entry is the default answer
  }
  return box;
}

std::uint32_t CreateScreens::confirm_delete(std::uint32_t box, std::uint32_t flags) {
  confirm_destroy(box);
  if ((flags & 1) != 0) screen.operator_delete(box);
  return box;
}

// The entries were built on the properties, so they go before that block does. A sub-object that
// was never allocated is handed to the delete helpers as 0.
void CreateScreens::confirm_destroy(std::uint32_t box) {
  auto& memory = screen.memory;
  set_word_at(memory, box, kConfirmBoxVtable);
  delete_object(screen, word_at(memory, box + box::kFirstItem));
  delete_object(screen, word_at(memory, box + box::kSecondItem));
  delete_list(screen, word_at(memory, box + box::kList));
  delete_object(screen, word_at(memory, box + box::kProperties));
  set_word_at(memory, box, kBaseVtable);
}

// Only the low byte of the id is used.
void CreateScreens::confirm_highlight(std::uint32_t box, std::uint32_t id) {
  if (const std::uint32_t list = word_at(screen.memory, box + box::kList); list != 0) {
    screen.menus->list_highlight(list, id & 0xFF);
  }
}

// Draws the list, then the text, then a backing rectangle 512 wide over the full screen height.
// That last one does not depend on the box's own backing word, nor on its font.
void CreateScreens::confirm_draw(std::uint32_t box) {
  if (const std::uint32_t list = word_at(screen.memory, box + box::kList); list != 0) {
    screen.menus->vcall_list("list_v3", list, kListDraw);
  }
  box_draw(box);
  screen.services.note("selection_box",
                       {0, 0, 512, word_at(screen.memory, kScreenHeight), kBacking, kBacking, kBacking}, {});
}

void CreateScreens::confirm_update(std::uint32_t box) {
  if (const std::uint32_t list = word_at(screen.memory, box + box::kList); list != 0) {
    screen.menus->vcall_list("list_v4", list, kListSnap);
  }
}

// Moves the highlight first and reads the buttons afterwards, so a direction and a confirm in the
// same call answer with the newly chosen entry. The result is kStay until a button is found
// pressed.
std::uint32_t CreateScreens::confirm_poll(std::uint32_t box, std::uint32_t direction, std::int32_t pad) {
  auto& memory = screen.memory;
  if (direction == 2 || direction == 3) screen.sfx(kSoundVertical);
  const std::uint32_t list = word_at(memory, box + box::kList);
  if (list != 0) screen.menus->vcall_list("list_v5", list, kListNavigate, {direction});
  // A pad of -1 lets both players answer, player 0 being asked first; any other value is the one
  // player asked.
  std::vector<std::uint32_t> players{0, 1};
  if (pad != -1) players = {static_cast<std::uint32_t>(pad)};
  for (const std::uint32_t player : players) {
    const std::uint32_t confirm = trigger_of(player, kButtonConfirm);
    const std::uint32_t back = trigger_of(player, kButtonBack);
    // Confirm is tested before back, so it wins when a player has both pressed. The first press
    // found ends the poll and leaves the remaining triggers set.
    if (byte_at(memory, confirm) != 0) {
      screen.sfx(kSoundChosen);
      // Uses the press up, so that the next poll does not answer to it again.
      set_byte_at(memory, confirm, 0);
      // Without a list or its entries nothing moved off the default entry.
      const bool entries = word_at(memory, box + box::kFirstItem) != 0 || word_at(memory, box + box::kSecondItem) != 0;
      const std::uint32_t id = list != 0 && entries ? screen.menus->list_highlighted_id(list) : 0;
      // Confirming the default entry therefore backs out: its id is 0.
      return id == 0 ? kBackOut : kForward;
    }
    if (byte_at(memory, back) != 0) {
      screen.sfx(kSoundBackedOut);
      set_byte_at(memory, back, 0);
      return kBackOut;
    }
  }
  return kStay;
}

// Stands in for a virtual call: the object's vtable word picks the class and the slot picks the
// method. Whatever is not handled here, such as an object with another vtable, is passed to the
// services as a noted call. For slot 0 the first argument holds the delete flags, taken as 0 when
// there is none.
void CreateScreens::dialog_call(std::uint32_t object, std::uint32_t slot, const std::vector<std::uint32_t>& args) {
  const std::uint32_t vtable = word_at(screen.memory, object);
  const std::uint32_t flags = args.empty() ? 0 : args.front();
  if (vtable == kTextBoxVtable) {
    if (slot == 1) return box_draw(object);
    if (slot == 0) {
      box_delete(object, flags);
      return;
    }
  } else if (vtable == kConfirmBoxVtable) {
    if (slot == 2) return confirm_update(object);
    if (slot == 1) return confirm_draw(object);
    if (slot == 0) {
      confirm_delete(object, flags);
      return;
    }
  }
  static constexpr const char* kSlotNames[] = {"virtual_delete", "element_update", "element_draw"};
  // The noted call gets the object first and its arguments after it, like a method call with its
  // this pointer.
  std::vector<std::uint32_t> words{object};
  words.insert(words.end(), args.begin(), args.end());
  screen.services.note(slot < 3 ? kSlotNames[slot] : "dialog_vcall", std::move(words), {});
}

}  // namespace plankrun::runtime::frontend
