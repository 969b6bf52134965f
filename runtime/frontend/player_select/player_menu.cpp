// Three small widgets of the player select screen: the page dots (the
// current character's ten stats as rows of dots), the player header (whose
// turn it is) and the player menu (up to five entries, with the pad's input
// of the frame read while it draws).
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/player_select/player_select.h"
#include "runtime/frontend/player_select/player_select_layout.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_int;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace playerselect;

// These constants are guest addresses; the image is handed to the sprite constructor as it stands,
// without being read here.
constexpr std::uint32_t kDotImage = 0x52D84C;
// kPlayerCaption is passed on as a text address itself, while kFixedCaption and kPlayerWord are
// words that hold one and must be read through global_word first.
constexpr std::uint32_t kPlayerCaption = 0x525B08, kFixedCaption = 0x52E620, kPlayerWord = 0x52E624;
constexpr std::uint32_t kUpArrowName = 0x527C20, kDownArrowName = 0x527C10;
// kCostumeEntryText is the same word that menu_construct gives slot 1, so menu_draw can put the
// entry's plain text back.
constexpr std::uint32_t kCostumeEntryText = 0x52E600, kCostumeWord = 0x52E614;
constexpr std::uint32_t kStatRows = 10;
constexpr std::int32_t kDotWidth = 12, kRowStep = 8;
constexpr std::uint32_t kMenuScaleHigh = 2560;

constexpr std::uint32_t kAssertNoStrip = 0x537290, kAssertBadPlayer = 0x5372A8, kAssertNoCostumeEntry = 0x5372BC;

// The entries of the player menu: slot, id and the word holding its text.
struct EntrySpec {
  // The slot fixes the entry's place in the menu block and its order in the list. The id is what
  // the list reports for the highlighted entry; ids start at 1, which leaves 0 to mean no choice.
  std::uint32_t slot, id, text_word;
};

std::uint32_t entry_slot(std::uint32_t menu, std::uint32_t i) { return menu + kMenuEntries + 4 * i; }

}  // namespace

// ---- PageDots

std::uint32_t PlayerSelect::dots_construct(std::uint32_t dots, std::int32_t x, std::int32_t y, std::int32_t start_x,
                                           std::int32_t start_y) {
  screen.windows->window_construct(dots, x, y, start_x, start_y);
  // Written after the base construction, so this class's table is the one that stays.
  set_word_at(screen.memory, dots + element::kVtable, kDotsVtable);
  // The strip is not handed to window_add, so the dots' own draw, update and destroy each pass the
  // call on to it. Without a block the field holds 0.
  const std::uint32_t strip = screen.operator_new(element::kSpriteSize);
  if (strip != 0) screen.windows->sprite_construct(strip, kDotImage, 0, 0, -1, -1, 0, 0);
  set_word_at(screen.memory, dots + kDotsStrip, strip);
  return dots;
}

// Bit 0 of the flags also frees the block. The teardown runs first because it still reads the
// object's fields, and the address is returned even when it has been freed.
std::uint32_t PlayerSelect::dots_delete(std::uint32_t dots, std::uint32_t flags) {
  dots_destroy(dots);
  if ((flags & 1) != 0) screen.operator_delete(dots);
  return dots;
}

void PlayerSelect::dots_destroy(std::uint32_t dots) {
  set_word_at(screen.memory, dots + element::kVtable, kDotsVtable);
  const std::uint32_t strip = word_at(screen.memory, dots + kDotsStrip);
  // A missing strip is reported, not deleted; if the report returns, the window part is still torn
  // down.
  if (strip == 0) {
    screen.services.assert_failed(kAssertNoStrip);
  } else {
    element_call("virtual_delete", strip, element::kSlotDelete, {1});
  }
  screen.windows->window_destroy(dots);
}

void PlayerSelect::dots_draw(std::uint32_t dots, std::int32_t x_offset, std::int32_t y_offset) {
  auto& memory = screen.memory;
  if (word_at(memory, dots + element::kHidden) != 0) return;
  const std::int32_t x = int_at(memory, dots + element::kCurrentX);
  const std::int32_t y = int_at(memory, dots + element::kCurrentY);
  const std::int32_t height = global_int(memory, kDisplayHeight);
  const std::uint32_t strip = word_at(memory, dots + kDotsStrip);
  // One career record per character; its stat bytes are read in row order from kStats on.
  const std::uint32_t stats =
      kStats + kCareerRecordSize * static_cast<std::uint32_t>(skaters->current_character());
  // Each row draws the same strip and lets the clip width decide how many dots show: a value of 5
  // leaves 5 * 12 = 60 pixels. Row 3 lies 3 * 8 = 24 pixels below the first.
  for (std::uint32_t row = 0; row < kStatRows; ++row) {
    // The byte is signed, so 0xFF counts as -1 and gives a width of -12, not 3060.
    const std::int32_t value = static_cast<std::int8_t>(byte_at(memory, stats + row));
    clipped(x, 0, wrap_mul(kDotWidth, value), height, [&] {
      // Tested inside the callback, so clipped is called for the row with or without a strip.
      if (strip == 0) return;
      element_call("element_draw", strip, element::kSlotDraw,
                   {static_cast<std::uint32_t>(wrap_add(x, x_offset)),
                    static_cast<std::uint32_t>(wrap_add(wrap_add(y, y_offset), kRowStep * static_cast<std::int32_t>(row)))});
    });
  }
}

void PlayerSelect::dots_update(std::uint32_t dots) {
  if (word_at(screen.memory, dots + element::kHidden) != 0) return;
  element_call("element_update", word_at(screen.memory, dots + kDotsStrip), element::kSlotUpdate);
}

// ---- PlayerHeader

std::uint32_t PlayerSelect::header_construct(std::uint32_t header, std::uint32_t font, std::int32_t x, std::int32_t y,
                                             std::int32_t start_x, std::int32_t start_y) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(header, x, y, start_x, start_y);
  set_word_at(memory, header + element::kVtable, kHeaderVtable);
  set_word_at(memory, header + kHeaderFont, font);
  const std::uint32_t caption = screen.operator_new(element::kTextSize);
  if (caption != 0) windows.text_construct(caption, kPlayerCaption, font, 64, 6, -1, -1);
  // The caption has to be added before the fixed text, because header_update takes the first child
  // word as the caption.
  windows.window_add(header, caption);
  const std::uint32_t fixed = screen.operator_new(element::kTextSize);
  // This text is looked up once, here; header_update does not touch it.
  if (fixed != 0) windows.text_construct(fixed, global_word(memory, kFixedCaption), font, 26, 22, -1, -1);
  windows.window_add(header, fixed);
  // Replaces the caption's initial text with the current player's line before the header is first
  // drawn.
  header_update(header);
  return header;
}

std::uint32_t PlayerSelect::header_delete(std::uint32_t header, std::uint32_t flags) {
  header_destroy(header);
  if ((flags & 1) != 0) screen.operator_delete(header);
  return header;
}

void PlayerSelect::header_destroy(std::uint32_t header) {
  set_word_at(screen.memory, header + element::kVtable, kHeaderVtable);
  screen.windows->window_destroy(header);
}

// The caption is rebuilt on each call, so a change of player shows without any notice to the
// header. Players count from 0 and are shown from 1: player 0 gives the word followed by 1.
void PlayerSelect::header_update(std::uint32_t header) {
  auto& memory = screen.memory;
  const std::uint32_t player = current_player();
  // The report does not end the routine; if it returns, the line is built with the number as it
  // is.
  if (player > 7) screen.services.assert_failed(kAssertBadPlayer);
  const std::string word = memory.cstring(global_word(memory, kPlayerWord), 64);
  const std::uint32_t text =
      screen.scratch_line(retail_format("%s %d", {word}, {wrap_add(static_cast<std::int32_t>(player), 1)}));
  const std::uint32_t caption = word_at(memory, header + element::kChildren);
  if (caption != 0) screen.windows->text_set_string(caption, text);
  screen.windows->window_update(header);
}

// ---- PlayerMenu

std::uint32_t PlayerSelect::menu_construct(std::uint32_t menu, std::uint32_t flag, std::uint32_t font, std::int32_t x,
                                           std::int32_t y) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  screen.windows->window_construct(menu, x, y, -1, -1);
  set_word_at(memory, menu + element::kVtable, kMenuVtable);
  const std::uint32_t mode = global_word(memory, kGameMode);

  std::uint32_t list = screen.operator_new(kListSize);
  // The constructor's return value replaces the block address, and that value is what the menu
  // stores and later deletes.
  if (list != 0) list = menus.list_construct(list, x, y, 256, 120, 1, 1, mode == 1 ? 2 : 3, 0);
  set_word_at(memory, menu + kMenuList, list);

  std::uint32_t properties = screen.operator_new(kPropertiesSize);
  if (properties != 0) {
    properties = menus.properties_construct(properties);
    // The font fields are copied into the properties block, so the grey and the half scale set
    // below leave the caller's font as it was. All entries are built with this one block.
    const std::uint32_t copy = properties + kPropertiesFont;
    menus.copy_font_fields(copy, font);
    screen.fonts->set_rgb(copy, 128, 128, 128);
    set_word_at(memory, copy + kFontScale, kHalfScale);
    set_word_at(memory, properties + kHighScale, kMenuScaleHigh);
    set_word_at(memory, properties + kNormalScale, kHalfScale);
  }
  set_word_at(memory, menu + kMenuProperties, properties);

  // Cleared first because not every mode fills every slot; the list filling, menu_draw and
  // menu_destroy take 0 as no entry.
  for (std::uint32_t i = 0; i < kItemSlots; ++i) set_word_at(memory, entry_slot(menu, i), 0);
  // Mode 1 fills slots 0 to 4. Other modes fill 0, 1, 3 and 4 when the flag is 0, and only 0, 1
  // and 4 otherwise. Slot 3 keeps id 4 in both cases but takes its text from a different word.
  std::vector<EntrySpec> entries = {{0, 1, 0x52E5FC}, {1, 2, 0x52E600}};
  if (mode == 1) {
    entries.push_back({2, 3, 0x52E604});
    entries.push_back({3, 4, 0x52E608});
  } else if (flag == 0) {
    entries.push_back({3, 4, 0x52E60C});
  }
  entries.push_back({4, 5, 0x52E610});
  for (const EntrySpec& entry : entries) {
    const std::uint32_t item = screen.operator_new(kMenuTextSize);
    if (item != 0) menus.text_construct(item, entry.id, global_word(memory, entry.text_word), properties);
    set_word_at(memory, entry_slot(menu, entry.slot), item);
  }
  // Empty slots are passed over, so the list gets only the entries that exist, in slot order.
  for (std::uint32_t i = 0; i < kItemSlots; ++i) {
    const std::uint32_t item = word_at(memory, entry_slot(menu, i));
    if (item != 0) menus.vcall_list("list_add", list, kListAdd, {item});
  }

  set_word_at(memory, menu + kMenuUpArrow, image(kUpArrowName, 1, 0, 0));
  set_word_at(memory, menu + kMenuDownArrow, image(kDownArrowName, 1, 0, 0));
  menus.vcall_list("list_arrows", list, kListArrows,
                   {word_at(memory, menu + kMenuUpArrow), word_at(memory, menu + kMenuDownArrow), 5});
  // Comes after the entries and arrows are in place; menu_draw repeats it each time, since the
  // costume text can change.
  menus.vcall_list("list_v2", list, kListLayout);
  set_word_at(memory, menu + kMenuChoice, 0);
  return menu;
}

std::uint32_t PlayerSelect::menu_delete(std::uint32_t menu, std::uint32_t flags) {
  menu_destroy(menu);
  if ((flags & 1) != 0) screen.operator_delete(menu);
  return menu;
}

void PlayerSelect::menu_destroy(std::uint32_t menu) {
  auto& memory = screen.memory;
  set_word_at(memory, menu + element::kVtable, kMenuVtable);
  // The entries go before the properties block they were built with; delete_owned passes over the
  // empty slots.
  for (std::uint32_t i = 0; i < kItemSlots; ++i) delete_owned(word_at(memory, entry_slot(menu, i)));
  for (const std::uint32_t field : {kMenuProperties, kMenuList, kMenuUpArrow, kMenuDownArrow}) {
    delete_owned(word_at(memory, menu + field));
  }
  screen.windows->window_destroy(menu);
}

void PlayerSelect::menu_draw(std::uint32_t menu, std::int32_t x_offset, std::int32_t y_offset) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  // A hidden menu also reads no input, and its kMenuChoice keeps the value of the last visible
  // draw.
  if (word_at(memory, menu + element::kHidden) != 0) return;
  const std::uint32_t costume_entry = word_at(memory, entry_slot(menu, 1));
  if (costume_entry == 0) screen.services.assert_failed(kAssertNoCostumeEntry);
  const std::int32_t character = skaters->current_character();
  std::string text;
  if (is_custom(character)) {
    text = memory.cstring(global_word(memory, kCostumeEntryText), 64);
  } else {
    // Costume 0 gives the letter A and costume 2 gives C; a custom character has no letter and
    // shows the entry's plain text.
    const char letter = static_cast<char>('A' + skaters->current_costume());
    text = retail_format("%s %s", {memory.cstring(global_word(memory, kCostumeWord), 64), std::string(1, letter)}, {});
  }
  if (costume_entry != 0) menus.vcall_item("item_set_text", costume_entry, kItemSetText, {screen.scratch_line(text)});

  const std::uint32_t player = current_player();
  // The sound depends on the buttons alone, before the list has handled the direction. Both
  // pressed together still play it once.
  if (byte_at(memory, trigger_of(player, kButtonUp)) != 0 || byte_at(memory, trigger_of(player, kButtonDown)) != 0) {
    screen.sfx(kSoundMove);
  }
  const std::uint32_t list = word_at(memory, menu + kMenuList);
  // The list is laid out and drawn before it is given this frame's direction, so the effect of a
  // press appears with the next draw.
  menus.vcall_list("list_v2", list, kListLayout);
  menus.vcall_list("list_v3", list, kListDraw);
  screen.services.note("pad_edges", {player, 0, 6}, {});
  const std::uint32_t direction = screen.services.value("pad_edges", -1);
  menus.vcall_list("list_v5", list, kListNavigate, {direction});
  menus.vcall_list("list_v4", list, kListFollow);
  // Cleared on each visible draw, so an accepted id lasts only until the next one and has to be
  // read in between.
  set_word_at(memory, menu + kMenuChoice, 0);
  if (byte_at(memory, trigger_of(player, kButtonAccept)) != 0) {
    screen.sfx(kSoundAccept);
    // The press is used up here, so code that reads this trigger byte later does not see it again.
    set_byte_at(memory, trigger_of(player, kButtonAccept), 0);
    // Asked for after the navigation call, so with a direction and accept in the same frame the id
    // is the one highlighted after the move.
    set_word_at(memory, menu + kMenuChoice, menus.list_highlighted_id(list));
  }
  screen.windows->window_draw(menu, x_offset, y_offset);
}

// ---- Helpers of the widgets that own menu objects.

std::uint32_t PlayerSelect::image(std::uint32_t name, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const std::uint32_t block = screen.operator_new(element::kImageSize);
  // Without a block no constructor call is made and the caller stores 0, which delete_owned later
  // skips.
  if (block == 0) return 0;
  screen.services.note("sprite_construct", {block, name, a, b, c}, screen.memory.cstring(name, 256));
  return screen.services.value("sprite_construct", 0);
}

void PlayerSelect::delete_owned(std::uint32_t object) {
  // Passes 1 as the delete flags, the bit that the delete methods above take as the order to free
  // the block as well.
  if (object != 0) element_call("virtual_delete", object, element::kSlotDelete, {1});
}

}  // namespace plankrun::runtime::frontend
