// The personal page of the create-a-skater editor: two typed names, a
// number, the stat set and a two-way choice shown as pictures, and the body
// byte shown as a weight, each written straight into the current custom
// skater's record. A first name that matches a name preset takes the
// preset's number and asks the editor to load the preset's appearance.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/create_page_layout.h"
#include "runtime/frontend/create_skater/create_page_parts.h"
#include "runtime/frontend/create_skater/create_screens.h"
#include "runtime/frontend/create_skater/skater_windows.h"
#include "runtime/frontend/framework/select_screen.h"
#include "runtime/frontend/widgets/menu_item.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::sbyte_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace createpage;

// The page object (940 bytes).
constexpr std::uint32_t kVtable = 0x5187C8;
// The 96 item words fill 512 to 895, so kPropertiesA at 896 follows directly; a change to
// kItemSlots moves every field after it.
constexpr std::uint32_t kPresetFlag = 172, kBoxFont = 176, kList = 508, kItems = 512, kItemSlots = 96;
constexpr std::uint32_t kPropertiesA = 896, kPropertiesB = 900, kSpriteA = 904, kSpriteB = 908;
constexpr std::uint32_t kNameEntry = 912, kTyping = 916;
// The three set pictures are not stored in the order of their values: value 0 belongs to the
// second field and value 1 to the first.
constexpr std::uint32_t kPictureSet1 = 920, kPictureSet0 = 924, kPictureSet2 = 928;
constexpr std::uint32_t kPictureToggle0 = 932, kPictureToggle1 = 936;
constexpr std::uint32_t kPictures[] = {kPictureSet1, kPictureSet0, kPictureSet2, kPictureToggle0, kPictureToggle1};

// Item slots.
constexpr std::uint32_t kNameSlot = 0, kSecondNameSlot = 1, kNumberSlot = 2, kBodySlot = 7;
// Slots and ids drift apart after the number row because spacers take slots 4 and 6: the toggle is
// slot 5 but id 4, the body row slot 7 but id 5. Slot 8 stays empty and the closing entry sits in
// slot 9.
constexpr std::uint32_t kStatSetSlot = 3, kToggleSlot = 5;

// Item ids.
constexpr std::uint32_t kNameId = 0, kSecondNameId = 1, kNumberId = 2, kStatSetId = 3, kToggleId = 4, kBodyId = 5;
// These are -2 and -1 as unsigned words. The closing id also stands in for the highlighted id when
// the page has no list.
constexpr std::uint32_t kSpacerId = 0xFFFFFFFE, kClosingId = 0xFFFFFFFF;

constexpr std::uint32_t kBoxFontName = 0x526ACC, kFontA = 0x527960, kFontB = 0x527950;
constexpr std::uint32_t kSpriteAName = 0x525908, kSpriteBName = 0x5258F8;
struct Picture {
  std::uint32_t field, name;
  std::int32_t y;
};
// Pictures of one group share a position, so at most one of a group may be visible at a time;
// personal_draw sees to that.
constexpr Picture kPictureRows[] = {{kPictureSet1, 0x5279EC, 87},
                                    {kPictureSet0, 0x5279E0, 87},
                                    {kPictureSet2, 0x5279D4, 87},
                                    {kPictureToggle0, 0x5279C8, 111},
                                    {kPictureToggle1, 0x5279BC, 111}};
constexpr std::int32_t kPictureX = 202;

constexpr std::uint32_t kLabels = 0x52E6B8;  // the six label words, 4 apart
constexpr std::uint32_t kSpacerText = 0x55FE10, kClosingPattern = 0x5279F8, kClosingWord = 0x52E968;
constexpr std::uint32_t kNamePrompt = 0x52E710, kSecondNamePrompt = 0x52E714, kWeightUnit = 0x52E70C;
constexpr std::uint32_t kFrameCounter = 0x56E320;
// The table has no count: it ends at the first entry whose name starts with a zero byte.
constexpr std::uint32_t kPresets = 0x526B80, kPresetSize = 128, kPresetName = 48, kPresetSecond = 64,
                        kPresetNumber = 80, kPresetsOn = 0x56A904;

constexpr std::uint32_t kAssertNoNameRow = 0x527A04, kAssertTypingWord = 0x5278D4, kAssertStatSet = 0x527A44,
                        kAssertToggle = 0x527A38, kAssertPresetName = 0x527A68, kAssertPresetSecond = 0x527A50;

constexpr std::uint32_t kListSize = 848, kRowSize = 256, kNumberSize = 276, kTextSize = 84, kEntrySize = 884, kPictureSize = 44;
constexpr std::uint32_t kListDraw = 3, kListSnap = 4, kListNavigate = 5;
constexpr std::int32_t kValueX = 160, kNameWidth = 165, kSeparatorWidth = 224;
constexpr std::int32_t kNumberLow = 5, kNumberHigh = 55, kBodyLow = 70, kBodyHigh = 145, kBodyStep = 5;
// Fifteen characters and the terminating NUL fill a 16-byte name field exactly.
constexpr std::uint32_t kNameLength = 15;
constexpr std::uint64_t kPatternLimit = 64;

// Keeps the bit pattern, so a negative step becomes a large unsigned word and adding it subtracts
// by wraparound.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::uint32_t slot_at(std::uint32_t page, std::uint32_t k) { return page + kItems + 4 * k; }
// Valid for ids 0 to 5 only; the spacer and closing ids would index outside the label words.
std::uint32_t label(const flat_memory::RetailMemory& memory, std::uint32_t id) {
  return word_at(memory, kLabels + 4 * id);
}

}  // namespace

// Builds the page in place and returns its address. The arrow sprites have to be stored before
// personal_build_list runs, because the rows take them from the page's fields.
std::uint32_t CreateScreens::personal_construct(std::uint32_t page, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(page, x, y, -1, -1);
  screen.font_construct(page + kBoxFont);
  set_word_at(memory, page, kVtable);
  set_word_at(memory, page + kTyping, 0);

  SelectFontLook boxed;
  boxed.h_align = 1;
  boxed.word16 = 0;
  SelectScreen(screen).fill_font(page + kBoxFont, kBoxFontName, boxed);

  set_word_at(memory, page + kSpriteA, page_sprite(screen, kSpriteAName, 2));
  set_word_at(memory, page + kSpriteB, page_sprite(screen, kSpriteBName, 0));

  // A failed allocation leaves 0 in the picture's field, which personal_draw tests before it
  // touches the element.
  for (const Picture& picture : kPictureRows) {
    std::uint32_t element = screen.operator_new(kPictureSize);
    if (element != 0) element = windows.sprite_construct(element, picture.name, kPictureX, picture.y, -1, -1, 1, 0);
    set_word_at(memory, page + picture.field, element);
    windows.window_add(page, element);  // a missing picture is the window's own report
  }

  // The entry starts out with the first name and its prompt; personal_poll replaces both whenever
  // a name row is confirmed.
  const std::uint32_t record = custom_of(skaters->current_custom_slot());
  std::uint32_t entry = screen.operator_new(kEntrySize);
  if (entry != 0) {
    entry = screen.menus->name_entry_construct(entry, page + kBoxFont, kNameLength, 256, 80, 256, 150, 1, 1, 1, 1, 1);
    screen.menus->name_entry_set_name(entry, record + custom::kName);
    screen.menus->name_entry_set_prompt(entry, word_at(memory, kNamePrompt), 256, 60);
  }
  set_word_at(memory, page + kNameEntry, entry);
  personal_build_list(page);
  return page;
}

// Creates the list, the two property blocks and the items, then hands the item slots to the list.
// Failed allocations are stored as 0, and the other page methods test the list and item words
// before using them.
void CreateScreens::personal_build_list(std::uint32_t page) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  std::uint32_t list = screen.operator_new(kListSize);
  if (list != 0) list = menus.scroll_construct(list, 42, 47, 239, 150, 0, 3, 6, 1);
  set_word_at(memory, page + kList, list);
  const std::uint32_t a = pages->new_properties(kFontA, 2, 3);
  const std::uint32_t b = pages->new_properties(kFontB, 1, 3);
  set_word_at(memory, page + kPropertiesA, a);
  set_word_at(memory, page + kPropertiesB, b);
  // Clearing all 96 slots first lets the loops in personal_draw and personal_destroy walk the
  // whole array although only nine slots are ever filled.
  for (std::uint32_t k = 0; k < kItemSlots; ++k) set_word_at(memory, slot_at(page, k), 0);

  // Only the first "%s" is replaced: a pattern "- %s -" with the word "Done" gives "- Done -". A
  // pattern without the placeholder is used as it is.
  std::string closing = memory.cstring(kClosingPattern, kPatternLimit);
  if (const std::size_t at = closing.find("%s"); at != std::string::npos) {
    closing.replace(at, 2, memory.cstring(word_at(memory, kClosingWord), kTextLimit));
  }

  // The items draw with block A's font: without the block there are none.
  if (a != 0) {
    const std::uint32_t record = custom_of(skaters->current_custom_slot());
    const std::uint32_t sprite_a = word_at(memory, page + kSpriteA), sprite_b = word_at(memory, page + kSpriteB);
    // The builder runs only when storage was obtained; otherwise the slot keeps 0.
    const auto make = [&](std::uint32_t k, std::uint32_t size, auto build) {
      const std::uint32_t block = screen.operator_new(size);
      set_word_at(memory, slot_at(page, k), block != 0 ? build(block) : 0);
    };
    // The returned builder runs after this call has ended, so the parameters are captured by
    // value; references to them would dangle.
    const auto row = [&](std::uint32_t id, std::uint32_t left, std::uint32_t right) {
      return [&, id, left, right](std::uint32_t block) {
        return menus.row_construct(block, id, label(memory, id), a, 2, left, right);
      };
    };
    // The label address is copied for the same reason as in the row builder.
    const auto text = [&](std::uint32_t id, std::uint32_t label_address) {
      return [&, id, label_address](std::uint32_t block) {
        return menus.text_construct(block, id, label_address, a);
      };
    };
    // Both spacers carry the same id and have their enabled byte cleared, which sets them apart
    // from the rows that can be chosen.
    const auto spacer = [&](std::uint32_t block) {
      const std::uint32_t item = menus.text_construct(block, kSpacerId, kSpacerText, a);
      if (item != 0) set_byte_at(memory, item + menu_item::kEnabled, 0);
      return item;
    };
    make(0, kRowSize, row(kNameId, 0, 0));
    make(1, kRowSize, row(kSecondNameId, 0, 0));
    // The widget starts from the record's signed number byte with limits 5 and 55. From then on
    // the widget holds the value, and personal_update copies it back to the record.
    make(2, kNumberSize, [&](std::uint32_t block) {
      return helpers->number_construct(block, kNumberId, label(memory, kNumberId),
                                       sbyte_at(memory, record + custom::kNumber), kNumberLow, kNumberHigh, kValueX, a,
                                       b, sprite_a, sprite_b);
    });
    make(3, kTextSize, text(kStatSetId, label(memory, kStatSetId)));
    make(4, kTextSize, spacer);
    make(5, kTextSize, text(kToggleId, label(memory, kToggleId)));
    make(6, kTextSize, spacer);
    make(7, kRowSize, row(kBodyId, sprite_a, sprite_b));
    // The closing text was assembled here and has no address in guest memory, so this constructor
    // takes the string itself.
    make(9, kTextSize, [&](std::uint32_t block) { return menus.text_construct_from(block, kClosingId, closing, a); });
  }
  // This runs even when block A could not be allocated; the slots are then all 0.
  pages->fill_page_list(list, page + kItems);
}

// Bit 0 of the flags says whether the storage is released too. The address is returned in both
// cases, so after a release it must not be used.
std::uint32_t CreateScreens::personal_delete(std::uint32_t page, std::uint32_t flags) {
  personal_destroy(page);
  if ((flags & 1) != 0) screen.operator_delete(page);
  return page;
}

// The name entry was built on the page's embedded font, so it goes before font_destroy. The
// pictures were given to the window by window_add and are not deleted one by one here; the window
// base is destroyed last.
void CreateScreens::personal_destroy(std::uint32_t page) {
  auto& memory = screen.memory;
  set_word_at(memory, page, kVtable);
  delete_list(screen, word_at(memory, page + kList));
  delete_object(screen, word_at(memory, page + kPropertiesA));
  delete_object(screen, word_at(memory, page + kPropertiesB));
  for (std::uint32_t k = 0; k < kItemSlots; ++k) delete_object(screen, word_at(memory, slot_at(page, k)));
  delete_list(screen, word_at(memory, page + kNameEntry));
  delete_object(screen, word_at(memory, page + kSpriteA));
  delete_object(screen, word_at(memory, page + kSpriteB));
  screen.font_destroy(page + kBoxFont);
  screen.windows->window_destroy(page);
}

// Answers whether to stay, go forward or back out. While a name is being typed the pad goes to the
// name entry alone, so confirm and back cannot leave the page.
std::uint32_t SkaterWindows::personal_poll(std::uint32_t page) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  // Cleared on every poll, so a preset match is signalled only until the next one.
  set_byte_at(memory, page + kPresetFlag, 0);
  const std::uint32_t list = word_at(memory, page + kList);
  const std::uint32_t entry = word_at(memory, page + kNameEntry);
  const std::uint32_t record = current_record();
  const std::uint32_t typing = word_at(memory, page + kTyping);

  if (typing == 1) {
    const std::uint32_t direction = pad_edges(0, 0, kPadRepeat);
    // Without a name entry the answer counts as a cancel, so the page drops out of typing mode
    // instead of waiting forever.
    const std::uint32_t answer = entry != 0 ? menus.name_entry_handle_input(entry, direction) : 2;
    // Answer 2 ends typing and leaves the record's name untouched.
    if (answer == 2) {
      set_word_at(memory, page + kTyping, 0);
    } else if (answer == 1) {
      // The highlighted row tells which name was typed. It is still the row that started the
      // typing, since personal_update does not navigate the list in that mode.
      const std::uint32_t id = list != 0 ? menus.list_highlighted_id(list) : kClosingId;
      // The entry holds at most 15 characters; the record's fields have 16 bytes.
      std::string name = memory.cstring(menus.name_entry_name(entry), kTextLimit);
      if (name.size() > kNameLength) name.resize(kNameLength);
      if (id == kNameId) {
        // The name must be in the record before the preset lookup, which compares the record's
        // first name and not this string.
        copy_text(record + custom::kName, name);
        set_byte_at(memory, page + kPresetFlag, personal_apply_preset_name(page));
      } else if (id == kSecondNameId) {
        copy_text(record + custom::kSecondName, name);
      } else {
        screen.services.assert_failed(kAssertNoNameRow);
      }
      set_word_at(memory, page + kTyping, 0);
    }
    return kStay;
  }

  if (typing != 0) screen.services.assert_failed(kAssertTypingWord);
  // The press byte is cleared once it is taken, so later readers of the same byte do not act on
  // the press again.
  if (const std::uint32_t confirm = trigger_of(0, kButtonConfirm); byte_at(memory, confirm) != 0) {
    sfx(kSoundConfirm);
    set_byte_at(memory, confirm, 0);
    // With no list the closing id is assumed, and confirm goes forward.
    const std::uint32_t id = list != 0 ? menus.list_highlighted_id(list) : kClosingId;
    if (id == kClosingId) return kForward;
    if (id == kNameId || id == kSecondNameId) {
      // Typing begins even without a name entry; the next poll then ends it as a cancel.
      set_word_at(memory, page + kTyping, 1);
      if (entry != 0) {
        menus.name_entry_set_name(entry, record + (id == kNameId ? custom::kName : custom::kSecondName));
        menus.name_entry_set_prompt(entry, word_at(memory, id == kNameId ? kNamePrompt : kSecondNamePrompt), 256, 60);
      }
      return kStay;
    }
    // Confirm on a number, set, toggle or body row only moves the highlight down. Control then
    // falls through to the back test.
    if (list != 0) menus.vcall_list("list_v5", list, kListNavigate, {kDirectionDown});
  }
  if (const std::uint32_t back = trigger_of(0, kButtonBack); byte_at(memory, back) != 0) {
    sfx(kSoundBack);
    set_byte_at(memory, back, 0);
    return kBackOut;
  }
  return kStay;
}

// Copies the number widget into the record, then lets the pad move the highlight or change the
// highlighted value. Left and right edits go straight into the record, with no separate step to
// accept them.
void SkaterWindows::personal_update(std::uint32_t page) {
  auto& memory = screen.memory;
  if (word_at(memory, page + kHidden) != 0) return;
  const std::uint32_t record = current_record();
  // Done before the typing test, so a number that personal_apply_preset_name puts into the widget
  // reaches the record on the next visible update.
  if (const std::uint32_t number = word_at(memory, slot_at(page, kNumberSlot)); number != 0) {
    set_byte_at(memory, record + custom::kNumber, helpers->number_value(number) & 0xFF);
  }
  const std::uint32_t typing = word_at(memory, page + kTyping);
  // Returning here also skips window_update while a name is typed.
  if (typing == 1) return;
  if (typing != 0) screen.services.assert_failed(kAssertTypingWord);

  const std::uint32_t direction = pad_edges(0, 0, kPadRepeat);
  const std::uint32_t list = word_at(memory, page + kList);
  if (list == 0) {
    screen.windows->window_update(page);
    return;
  }
  // The list sees the direction first, so a highlighted number row has already changed its value
  // when the code below plays its sound.
  screen.menus->vcall_list("list_v5", list, kListNavigate, {direction});
  screen.menus->vcall_list("list_v4", list, kListSnap);
  // Directions 2 and 3 move between rows; 0 and 1 change the value by -1 and +1.
  if (direction == 2 || direction == 3) {
    sfx(kSoundMove);
  } else if (direction == 0 || direction == 1) {
    const std::int32_t step = direction == 0 ? -1 : 1;
    const std::uint32_t id = screen.menus->list_highlighted_id(list);
    if (id == kNumberId) {
      sfx(kSoundMove);  // the number row has stepped itself
    } else if (id == kStatSetId) {
      // The three values form a ring: 0 stepped down gives -1 and becomes 2, and 2 stepped up
      // gives 3 and becomes 0.
      std::int32_t set = sbyte_at(memory, record + custom::kStatSet) + step;
      if (set < 0) set = 2;
      if (set >= 3) set = 0;
      set_byte_at(memory, record + custom::kStatSet, word(set) & 0xFF);
      sfx(kSoundMove);
    } else if (id == kToggleId) {
      // With two values, either direction flips the choice.
      std::int32_t toggle = sbyte_at(memory, record + custom::kToggle) + step;
      if (toggle < 0) toggle = 1;
      if (toggle >= 2) toggle = 0;
      set_byte_at(memory, record + custom::kToggle, word(toggle) & 0xFF);
      sfx(kSoundMove);
    } else if (id == kBodyId) {
      // Byte arithmetic, then the range: 70 stepped down wraps to 65 and is
      // pulled back to 70.
      std::uint32_t body = (byte_at(memory, record + custom::kBody) + word(kBodyStep * step)) & 0xFF;
      // At the top, 145 stepped up gives 150 and is pulled back to 145.
      if (body <= word(kBodyLow)) body = kBodyLow;
      if (body >= word(kBodyHigh)) body = kBodyHigh;
      set_byte_at(memory, record + custom::kBody, body);
      sfx(kSoundMove);
    }
  }
  screen.windows->window_update(page);
}

// Squares the body byte and truncates: 100 gives 180, 70 gives 88 and 145 gives 378. When the
// record's kWeightHalf word is 1 the result is halved, so 378 becomes 189. The largest byte, 255,
// still fits the 32-bit product.
std::uint32_t SkaterWindows::personal_weight(std::uint32_t record) {
  const std::uint32_t body = byte_at(screen.memory, record + custom::kBody);
  std::uint32_t weight = body * body * 180 / 10000;
  if (word_at(screen.memory, record + custom::kWeightHalf) == 1) weight >>= 1;
  return weight;
}

void SkaterWindows::personal_draw(std::uint32_t page, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  if (word_at(memory, page + kHidden) != 0) return;
  // The name entry replaces the whole page while typing, so no rows or pictures are drawn behind
  // it.
  if (word_at(memory, page + kTyping) != 0) {
    if (const std::uint32_t entry = word_at(memory, page + kNameEntry); entry != 0) {
      screen.menus->vcall_list("name_entry_draw", entry, 2, {0, 0});
    }
    return;
  }
  const std::uint32_t record = current_record();
  const std::uint32_t b = word_at(memory, page + kPropertiesB);
  const auto column = [&](std::uint32_t slot, std::string text) {
    const std::uint32_t item = word_at(memory, slot_at(page, slot));
    if (item == 0) return;
    set_column_at(item, text, 1, kValueX, b);
  };
  // The name is shortened to 165 units in a local copy; the record keeps the full text.
  for (const auto& [slot, field] : {std::pair{kNameSlot, custom::kName}, std::pair{kSecondNameSlot, custom::kSecondName}}) {
    std::string name = memory.cstring(record + field, kTextLimit);
    if (b != 0) screen.fonts->ellipsize_text(b + 4, name, kNameWidth);
    column(slot, name);
  }

  // Everything is hidden first, so the two switches below need only reveal the picture that
  // matches each value.
  for (const std::uint32_t picture : kPictures) {
    if (const std::uint32_t element = word_at(memory, page + picture); element != 0) {
      set_word_at(memory, element + kHidden, 1);
    }
  }
  const auto show = [&](std::uint32_t field) {
    if (const std::uint32_t element = word_at(memory, page + field); element != 0) {
      set_word_at(memory, element + kHidden, 0);
    }
  };
  // A value outside 0 to 2 reports an assertion and leaves all three set pictures hidden.
  switch (sbyte_at(memory, record + custom::kStatSet)) {
    case 0: show(kPictureSet0); break;
    case 1: show(kPictureSet1); break;
    case 2: show(kPictureSet2); break;
    default: screen.services.assert_failed(kAssertStatSet);
  }
  switch (sbyte_at(memory, record + custom::kToggle)) {
    case 0: show(kPictureToggle0); break;
    case 1: show(kPictureToggle1); break;
    default: screen.services.assert_failed(kAssertToggle);
  }

  column(kBodySlot, std::to_string(personal_weight(record)) + " " +
                        memory.cstring(word_at(memory, kWeightUnit), kTextLimit));

  // The arrows blink on a 60-frame cycle: off for counts 0 to 30, on for 31 to 59.
  const bool arrows = word_at(memory, kFrameCounter) % 60 >= 31;
  const std::uint32_t sprite_a = word_at(memory, page + kSpriteA), sprite_b = word_at(memory, page + kSpriteB);
  for (std::uint32_t k = 0; k < kItemSlots; ++k) {
    const std::uint32_t item = word_at(memory, slot_at(page, k));
    if (item == 0) continue;
    // A separator goes 2 units under each item except the two picture rows; the spacers below
    // those rows carry it instead.
    if (k != kStatSetSlot && k != kToggleSlot) {
      screen.services.note("frame_box",
                           {word_at(memory, item + menu_item::kX),
                            word(int_at(memory, item + menu_item::kY) + int_at(memory, item + menu_item::kHeight) + 2),
                            word(kSeparatorWidth), 1, 64, 64, 128},
                           {});
    }
    if (!arrows || byte_at(memory, item + menu_item::kHighlighted) == 0) continue;
    const std::uint32_t id = word_at(memory, item + menu_item::kId);
    if (id != kStatSetId && id != kToggleId) continue;
    // Only the two picture rows get arrows here; the number and body rows were given the sprites
    // when they were built. The arrows at 162 and 242 stand 40 units either side of the picture
    // column at 202.
    const std::uint32_t row_y = id == kStatSetId ? 100 : 128;
    screen.services.note("sprite_draw", {sprite_a, 162, row_y, 0}, {});
    screen.services.note("sprite_draw", {sprite_b, 242, row_y, 0}, {});
  }

  // Drawn after the column texts were set above, so the rows show this frame's values.
  if (const std::uint32_t list = word_at(memory, page + kList); list != 0) {
    screen.menus->vcall_list("list_v3", list, kListDraw);
  }
  screen.windows->window_draw(page, x + int_at(memory, page + kCurrentX), y + int_at(memory, page + kCurrentY));
}

// Returns 1 when the record's first name equals a preset's name and 0 otherwise, also when presets
// are switched off. The first match in the table wins.
std::uint32_t SkaterWindows::personal_apply_preset_name(std::uint32_t page) {
  auto& memory = screen.memory;
  if (word_at(memory, kPresetsOn) == 0) return 0;
  const std::uint32_t name = current_record() + custom::kName;
  for (std::uint32_t preset = kPresets; byte_at(memory, preset + kPresetName) != 0; preset += kPresetSize) {
    if (!names_equal(name, preset + kPresetName, 0xFFFFFFFF)) continue;
    // Both preset names must fit a 16-byte field with their NUL; the second name is only measured
    // here, not copied.
    if (memory.cstring(preset + kPresetName, kTextLimit).size() > kNameLength) {
      screen.services.assert_failed(kAssertPresetName);
    }
    if (memory.cstring(preset + kPresetSecond, kTextLimit).size() > kNameLength) {
      screen.services.assert_failed(kAssertPresetSecond);
    }
    // The number goes to the widget rather than the record, because personal_update would
    // overwrite a record value with the widget's.
    if (const std::uint32_t number = word_at(memory, slot_at(page, kNumberSlot)); number != 0) {
      helpers->number_set_value(number, sbyte_at(memory, preset + kPresetNumber));
    }
    return 1;
  }
  return 0;
}

// Does nothing when the list could not be allocated.
void SkaterWindows::personal_highlight_first(std::uint32_t page) {
  if (const std::uint32_t list = word_at(screen.memory, page + kList); list != 0) {
    screen.menus->list_highlight_first(list);
  }
}

// Compares with 1 exactly, so any other nonzero typing word does not count as typing.
std::uint32_t SkaterWindows::personal_is_typing(std::uint32_t page) {
  return word_at(screen.memory, page + kTyping) == 1 ? 1 : 0;
}

}  // namespace plankrun::runtime::frontend
