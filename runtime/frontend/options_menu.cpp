// The options menu object: built in the order the retail screen builds it
// (window, fonts, start page, sprites, lists with their entries, style
// blocks, prompts, cheats page, preview set-up and model views) and torn
// down again. A failed allocation leaves 0 in its field and the build goes
// on; nothing is called on a list that could not be made.
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/font_tools.h"
#include "runtime/frontend/menu_item.h"
#include "runtime/frontend/menu_list_fields.h"
#include "runtime/frontend/options_menu_layout.h"
#include "runtime/frontend/options_screen.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace options_menu;
namespace props = menu_properties;

constexpr std::uint32_t kBackgroundName = 0x525464;
constexpr std::uint32_t kSmallSpriteName = 0x535CC0;
constexpr std::uint32_t kUpArrowName = 0x527C20, kDownArrowName = 0x527C10;
constexpr std::uint32_t kImageSize = 92;
constexpr std::uint32_t kFontNames[] = {0x525458, 0x52544C};
constexpr std::uint64_t kNameLimit = 256;

// A menu entry: its id and the guest word holding its text's address.
struct Entry {
  std::int32_t id;
  std::uint32_t text_word;
};
// Marks a table slot that gets no item.
constexpr std::int32_t kEmpty = -1;
// The entries of the main list by table slot; slot 9 stays empty.
constexpr Entry kMainEntries[] = {{1, 0x52EAEC},  {2, 0x52EAF0},  {3, 0x52E774},  {4, 0x52E778},
                                  {5, 0x52E77C},  {17, 0x52E318}, {12, 0x52E780}, {13, 0x52E7A0},
                                  {18, 0x52E31C}, {kEmpty, 0},    {19, 0x52E5D8}};
constexpr std::uint32_t kBackText = 0x52E79C;
// This is the entry's id, not its slot; in kMainEntries it sits in slot 5.
constexpr std::uint32_t kCheatsEntry = 17;

// The stepper rows of the display list: id, text word, field.
constexpr struct {
  std::uint32_t id, text_word, field;
} kStepperRows[] = {{6, 0x52E784, kStepper6}, {7, 0x52E310, kStepper7}};
// Both stepper rows offer these same two texts.
constexpr std::uint32_t kStepperChoices[] = {0x52E52C, 0x52E530};  // the two value texts
constexpr std::uint32_t kStepperRowSize = 260;
constexpr std::uint32_t kStepperConstruct = 0x4189C0;
// Both rows use this one address, so its three words are refilled before each row is constructed.
constexpr std::uint32_t kStepperTable = 0x7FF00400;  // the row's three texts, in the scratch window

// The list boxes: (x, y, width, height, centre x, centre y, spacing, pulse).
constexpr std::int32_t kMainBox[] = {0, 4, 512, 240, 1, 1, 2, 1};
constexpr std::int32_t kSubBox[] = {0, 4, 512, 240, 1, 1, 3, 0};
constexpr std::int32_t kArrowGap = 5;

// The four button prompts: key name and x; all on the text 0x5252F0 at y 220.
constexpr struct {
  std::uint32_t key;
  std::int32_t x;
} kPromptKeys[] = {{0x535CB0, 140}, {0x535CA0, 240}, {0x535C90, 400}, {0x525400, 50}};
constexpr std::uint32_t kPromptText = 0x5252F0;
constexpr std::int32_t kPromptRow = 220;

constexpr std::uint32_t kCheatsPageSize = 648, kCheatsConstruct = 0x4885D0;
constexpr std::uint32_t kLightDefaults = 0x418200;
constexpr std::uint32_t kCameraMatrix = 0x55F7FC, kCameraPosition = 0x55F7CC;
constexpr std::uint32_t kSetIdentity = 0x4F5430, kSetTranslation = 0x4E8460, kSetFogRange = 0x464710,
                        kInitAtStart = 0x4645F0;
constexpr std::int32_t kCameraDistance = -600;
constexpr std::uint32_t kModelViewSize = 64, kModelViewConstruct = 0x418FC0, kModelCamera = 0x55F7C8;
constexpr std::uint32_t kModelNames[] = {0x535C84, 0x535C7C, 0x535C74};
constexpr std::uint32_t kModelViewFields[] = {kView1, kView2, kView3};
constexpr std::uint32_t kModelViewWord40 = 40, kModelViewWord40Value = 30;

// Teardown: the background's retail routine and the assertion texts.
constexpr std::uint32_t kSpriteDestroy = 0x4D78C0;
constexpr std::uint32_t kAssertNoBackground = 0x525470, kAssertNoSmallSprite = 0x535CCC;
// The fields deleted through their slot 0, in this order.
constexpr std::uint32_t kOwnedFields[] = {kSmallSprite, kMainList,   kDisplayList, kMoviesList,   kSavedList,
                                          kPropertiesA, kPropertiesB, kUpArrow,     kDownArrow,    kGapsSlot,
                                          kScoresSlot,  kMovieListSlot, kSoundSlot, kCardSlot,     kReplaySlot,
                                          kControlsSlot};

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The font table of the two private fonts.
void style_font(flat_memory::RetailMemory& memory, std::uint32_t font_record, bool first) {
  // Runs after copy_font_fields, so these values win over those of the source font. The first font
  // gets horizontal alignment 1 and scale 3072, the second 0 and 2048. kSpacing2 is cleared only
  // for the first; the second is left with what it had.
  set_word_at(memory, font_record + font::kHAlign, first ? 1 : 0);
  set_word_at(memory, font_record + font::kVAlign, 3);
  set_word_at(memory, font_record + font::kSpacing, 0);
  if (first) set_word_at(memory, font_record + font::kSpacing2, 0);
  for (std::uint32_t channel = 0; channel < 3; ++channel) set_word_at(memory, font_record + font::kRed + 4 * channel, 128);
  set_byte_at(memory, font_record + font::kShadow, 0);
  set_word_at(memory, font_record + font::kScale, first ? 3072 : 2048);
}

}  // namespace

// Allocates and constructs one sprite. The constructor's answer replaces the allocated address, so
// callers must store the returned value; 0 means that the allocation failed.
std::uint32_t OptionsScreen::image(std::uint32_t name, std::uint32_t width, std::uint32_t height, bool init) {
  auto& services = screen.services;
  std::uint32_t sprite = screen.operator_new(kImageSize);
  if (sprite != 0) {
    services.note("sprite_construct", {sprite, name, 1, width, height}, screen.memory.cstring(name, kNameLimit));
    sprite = services.value("sprite_construct", 0);
  }
  if (init) services.note("sprite_init", {sprite}, {});
  return sprite;
}

// Allocates a style block, lets the constructor fill it, then replaces the font part with a copy
// of the given font and overrides its colour and scale. A negative h_align leaves the alignment as
// copied: menu_construct passes -1 with kFont1, which style_font has just given alignment 1.
// Returns 0 if there is no memory.
std::uint32_t OptionsScreen::make_style(std::uint32_t font, std::int32_t h_align, std::int32_t item_scale) {
  auto& memory = screen.memory;
  const std::uint32_t block = screen.operator_new(props::kSize);
  if (block == 0) return 0;
  screen.menus->properties_construct(block);
  const std::uint32_t font_record = block + props::kFont;
  // The copy must precede the stores below, which adjust the new block's own font record and leave
  // the caller's font as it was.
  screen.menus->copy_font_fields(font_record, font);
  for (std::uint32_t channel = 0; channel < 3; ++channel) set_word_at(memory, font_record + font::kRed + 4 * channel, 128);
  set_word_at(memory, font_record + font::kScale, 3072);
  if (h_align >= 0) set_word_at(memory, font_record + font::kHAlign, word(h_align));
  // Both item scales get the same value, so a block made here does not tell large and normal
  // apart.
  set_word_at(memory, block + props::kLargeScale, word(item_scale));
  set_word_at(memory, block + props::kNormalScale, word(item_scale));
  return block;
}

// Makes an independent copy of a style with its own highlight colour. A source of 0 is allowed:
// the block then keeps the constructor's values apart from the highlight. The caller owns the
// result, or gets 0 when the allocation fails.
std::uint32_t OptionsScreen::derive_style(std::uint32_t source, std::uint32_t red, std::uint32_t green,
                                          std::uint32_t blue) {
  auto& memory = screen.memory;
  const std::uint32_t block = screen.operator_new(props::kSize);
  if (block == 0) return 0;
  screen.menus->properties_construct(block);
  if (source != 0) {
    screen.menus->copy_font_fields(block + props::kFont, source + props::kFont);
    // Two scales plus three colours of three words each make 11. The copy relies on these words
    // lying one after another from kLargeScale on.
    constexpr std::uint32_t kScaleAndColourWords = 11;  // the scales and the three colours
    for (std::uint32_t i = 0; i < kScaleAndColourWords; ++i) {
      set_word_at(memory, block + props::kLargeScale + 4 * i, word_at(memory, source + props::kLargeScale + 4 * i));
    }
  }
  // Written after the copy, so that the source's highlight does not replace the requested one.
  set_word_at(memory, block + props::kHighlightRgb, red);
  set_word_at(memory, block + props::kHighlightRgb + 4, green);
  set_word_at(memory, block + props::kHighlightRgb + 8, blue);
  return block;
}

// Takes derive_style's copy with highlight (96, 64, 16) and sets all three channels of the normal
// colour to 64. The source block itself is not changed.
std::uint32_t OptionsScreen::dimmed_style(std::uint32_t source) {
  const std::uint32_t block = derive_style(source, 96, 64, 16);
  if (block != 0) {
    for (std::uint32_t channel = 0; channel < 3; ++channel) {
      set_word_at(screen.memory, block + props::kNormalRgb + 4 * channel, 64);
    }
  }
  return block;
}

// The single place where a missing list is filtered out, which lets callers pass a field's value
// without testing it.
void OptionsScreen::list_call(std::uint32_t list, const char* label, std::uint32_t slot,
                              std::vector<std::uint32_t> words) {
  if (list != 0) screen.menus->vcall_list(label, list, slot, words);
}

// Later steps use the results of earlier ones, so the order matters: fonts come before the style
// blocks and prompts, block A before the entries, entries before they are added to lists, and
// arrows before the lists and the cheats page that receive them. Returns the address it was given.
std::uint32_t OptionsScreen::menu_construct(std::uint32_t menu) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  screen.windows->window_construct(menu, 0, 0, -1, -1);
  screen.font_construct(menu + kFont1);
  screen.font_construct(menu + kFont2);
  // Comes after window_construct, so that the menu's own table is the one left in place.
  set_word_at(memory, menu, kVtable);

  std::uint32_t start = page::kMain;
  // A request is cleared as it is used, so the next menu built starts on the main page again. The
  // credits request is tested first: if both words are set, this menu opens on kMovies, and the
  // card word stays set and sends the next one to kSaved.
  if (global_word(memory, kCreditsRequest) != 0) {
    set_global_word(memory, kCreditsRequest, 0);
    start = page::kMovies;
  } else if (global_word(memory, kCardReturn) != 0) {
    set_global_word(memory, kCardReturn, 0);
    start = page::kSaved;
  }
  // Current and requested page start out equal, so the first menu_update sees no page change.
  set_word_at(memory, menu + kPage, start);
  set_word_at(memory, menu + kRequestedPage, start);

  set_word_at(memory, menu + kBackground, screen.background_sprite(kBackgroundName));
  set_word_at(memory, menu + kSmallSprite, image(kSmallSpriteName, 64, 64));

  for (std::size_t i = 0; i < 2; ++i) {
    const std::uint32_t font_record = menu + (i == 0 ? kFont1 : kFont2);
    // The menu styles its own copies, which leaves the fonts returned by find_font untouched.
    menus.copy_font_fields(font_record, screen.find_font(kFontNames[i]));
    style_font(memory, font_record, i == 0);
  }

  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t list = screen.operator_new(menu_list::kSize);
    // Only the list at index 0 uses the main box; the other three share kSubBox, with spacing 3
    // instead of 2 and pulse 0 instead of 1.
    const std::int32_t* box = i == 0 ? kMainBox : kSubBox;
    if (list != 0) menus.list_construct(list, box[0], box[1], box[2], box[3], box[4], box[5], box[6], box[7]);
    set_word_at(memory, menu + kLists[i], list);
  }

  // Style block A for the entries, B for the headings.
  const std::uint32_t block_a = make_style(menu + kFont1, -1, 3072);
  set_word_at(memory, menu + kPropertiesA, block_a);
  // The headings differ from the entries only in highlight colour. If block A is 0, derive_style
  // still makes a block, with nothing copied into it.
  set_word_at(memory, menu + kPropertiesB, derive_style(block_a, 145, 18, 15));

  // The entries, each into its table slot.
  const auto put = [&](std::size_t table, std::uint32_t slot, std::uint32_t item) {
    // The tables hold item addresses as 4-byte words. A failed item is stored as 0, which the
    // adding loop and menu_destroy both skip.
    set_word_at(memory, menu + kItemTables[table] + 4 * slot, item);
  };
  const auto text_item = [&](std::uint32_t id, std::uint32_t text_word) {
    const std::uint32_t item = screen.operator_new(menu_item::kTextItemSize);
    // The text's address is read from its guest word at this moment, so those words must be filled
    // before the menu is built.
    if (item != 0) menus.text_construct(item, id, word_at(memory, text_word), block_a);
    return item;
  };
  const auto heading = [&](std::uint32_t text_word) {
    const std::uint32_t item = screen.operator_new(menu_item::kScaledItemSize);
    // Headings carry id 0, an id that no selectable entry here uses.
    if (item != 0) menus.text_scaled_construct(item, 0, word_at(memory, text_word), word_at(memory, menu + kPropertiesB), 1);
    return item;
  };
  // Read once, so entries 1 and 2 get the same treatment.
  const bool controls_off = host_options().controls_menu_disabled;
  for (std::uint32_t slot = 0; slot < std::size(kMainEntries); ++slot) {
    const Entry& entry = kMainEntries[slot];
    // Nothing is written for an empty entry, so the slot's word keeps the value it already had in
    // the menu block.
    if (entry.id == kEmpty) continue;
    const std::uint32_t item = text_item(word(entry.id), entry.text_word);
    // The entry is still added to the list, with its enabled byte cleared. When the controls menu
    // is allowed, the byte keeps what the constructor gave it.
    if (item != 0 && (entry.id == 1 || entry.id == 2) && controls_off) set_byte_at(memory, item + menu_item::kEnabled, 0);
    if (item != 0 && word(entry.id) == kCheatsEntry) {
      // Written in both cases, unlike the entries above, so the result of cheats_available
      // replaces the constructor's value.
      set_byte_at(memory, item + menu_item::kEnabled, cheats_available() ? 1 : 0);
    }
    put(0, slot, item);
  }
  // Each sub list's heading reads the same text word as an entry of the main list: this one
  // matches id 18, and the headings of tables 2 and 3 match ids 4 and 5.
  put(1, 0, heading(0x52E31C));
  for (std::uint32_t i = 0; i < 2; ++i) {
    const auto& row = kStepperRows[i];
    // Three words of 4 bytes make the 12 bytes; the region must exist before the stores below.
    memory.ensure_region(kStepperTable, 12, 12);
    // The row's title comes first, followed by the two values it can take; the constructor is told
    // that there are 3 texts.
    set_word_at(memory, kStepperTable, word_at(memory, row.text_word));
    set_word_at(memory, kStepperTable + 4, word_at(memory, kStepperChoices[0]));
    set_word_at(memory, kStepperTable + 8, word_at(memory, kStepperChoices[1]));
    std::uint32_t item = screen.operator_new(kStepperRowSize);
    if (item != 0) item = screen.engine_value(kStepperConstruct, {item, row.id, block_a, kStepperTable, 3, 1});
    put(1, 1 + i, item);
    // The row is kept in two places but deleted once, through its item table: the stepper fields
    // are not in kOwnedFields. Adding them there would delete the row twice.
    set_word_at(memory, menu + row.field, item);
  }
  // Id 19 closes each of the three sub lists, and the main list's last entry has the same id with
  // another text.
  put(1, 3, text_item(19, kBackText));
  put(2, 0, heading(0x52E778));
  put(2, 1, text_item(8, 0x52E78C));
  put(2, 2, text_item(9, 0x52E790));
  put(2, 3, text_item(10, 0x52E794));
  put(2, 4, text_item(19, kBackText));
  put(3, 0, heading(0x52E77C));
  put(3, 1, text_item(14, 0x52E7A4));
  put(3, 2, text_item(15, 0x52E314));
  put(3, 3, text_item(16, 0x52E7A8));
  put(3, 4, text_item(19, kBackText));

  // Slots form the outer loop, so slot 0 of all four tables is added before slot 1. Within one
  // list the entries still arrive in slot order, which puts the heading in slot 0 first.
  for (std::uint32_t slot = 0; slot < kTableSlots; ++slot) {
    for (std::size_t table = 0; table < 4; ++table) {
      const std::uint32_t item = word_at(memory, menu + kItemTables[table] + 4 * slot);
      if (item != 0) list_call(word_at(memory, menu + kLists[table]), "list_add", 6, {item});
    }
  }

  // One pair of arrows is shared by the four lists and the cheats page. The menu's two fields own
  // them, so they are deleted once, by menu_destroy.
  const std::uint32_t up = image(kUpArrowName, 0, 0);
  set_word_at(memory, menu + kUpArrow, up);
  const std::uint32_t down = image(kDownArrowName, 0, 0);
  set_word_at(memory, menu + kDownArrow, down);
  for (const std::uint32_t field : kLists) {
    const std::uint32_t list = word_at(memory, menu + field);
    list_call(list, "list_arrows", 1, {up, down, word(kArrowGap)});
    // Layout runs last, when the list already has its entries and arrows.
    list_call(list, "list_v2", 2);
  }

  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t prompt =
        screen.prompt(kPromptKeys[i].key, kPromptText, menu + kFont2, kPromptKeys[i].x, kPromptRow);
    set_word_at(memory, menu + kPrompts[i], prompt);
    // The prompts, the cheats page and the model views are handed to the window and are absent
    // from the fields that menu_destroy deletes itself.
    screen.windows->window_add(menu, prompt);
  }
  // The value 0 stands for no page object: page_pair and menu_destroy skip such a slot.
  for (const std::uint32_t slot : {kGapsSlot, kScoresSlot, kSoundSlot, kCardSlot, kReplaySlot}) {
    set_word_at(memory, menu + slot, 0);
  }

  std::uint32_t cheats = screen.operator_new(kCheatsPageSize);
  if (cheats != 0) {
    cheats = screen.engine_value(kCheatsConstruct, {cheats, menu + kFont1, 0, 0, word(-1), word(-1), up, down});
  }
  set_word_at(memory, menu + kCheatsPage, cheats);
  screen.windows->window_add(menu, cheats);

  screen.init_view(menu + kViewRecord);
  screen.engine(kLightDefaults, {menu + kLight});
  // The matrix is reset before the translation is set, so nothing from an earlier screen remains
  // in it.
  screen.engine(kSetIdentity, {kCameraMatrix});
  // The position (0, 0, -600) must be complete before kSetTranslation is called, because that call
  // is given only its address. Position and matrix lie 4 and 52 bytes past kModelCamera, the
  // address passed to the model views below.
  set_global_word(memory, kCameraPosition, 0);
  set_global_word(memory, kCameraPosition + 4, 0);
  set_global_word(memory, kCameraPosition + 8, word(kCameraDistance));
  screen.engine(kSetTranslation, {kCameraMatrix, kCameraPosition});
  screen.engine(kSetFogRange, {10, 6000, 2048});
  screen.engine(kInitAtStart);

  for (std::size_t i = 0; i < 3; ++i) {
    const std::uint32_t name = kModelNames[i];
    std::uint32_t view = screen.operator_new(kModelViewSize);
    if (view != 0) {
      // All three views are given the same view record and light, which live inside the menu
      // block, so the menu must outlast them.
      view = screen.engine_value(kModelViewConstruct,
                                 {view, name, kModelCamera, menu + kViewRecord, menu + kLight, 0, 0, 0},
                                 memory.cstring(name, kNameLimit));
    }
    set_word_at(memory, menu + kModelViewFields[i], view);
    // The test matters: with a view of 0 the store would go to address 40.
    if (view != 0) set_word_at(memory, view + kModelViewWord40, kModelViewWord40Value);
    screen.windows->window_add(menu, view);
  }
  return menu;
}

// Calls slot 0 with flag 1, the same bit that menu_delete tests before it frees memory. Callers
// check for 0 first.
void OptionsScreen::virtual_delete(std::uint32_t object) {
  screen.menus->vcall_item("virtual_delete", object, 0, {1});
}

// Takes the menu apart without freeing the menu block itself. The background goes first, then the
// owned fields in table order, then the list entries, and at the end the fonts and the window
// base. Fields are not reset to 0, so it must run only once for a menu.
void OptionsScreen::menu_destroy(std::uint32_t menu) {
  auto& memory = screen.memory;
  auto& services = screen.services;
  set_word_at(memory, menu, kVtable);
  if (const std::uint32_t background = word_at(memory, menu + kBackground); background == 0) {
    services.assert_failed(kAssertNoBackground);
  } else {
    // The background is destroyed by a direct call, not through a table slot, so its memory has to
    // be released in a second step. It is not in kOwnedFields, which keeps it from being deleted
    // twice.
    screen.engine(kSpriteDestroy, {background});
    services.note("crt_delete", {background}, {});
  }
  // Only reports the missing sprite; the loop below skips a field that is 0, so teardown goes on.
  if (word_at(memory, menu + kSmallSprite) == 0) services.assert_failed(kAssertNoSmallSprite);
  for (const std::uint32_t field : kOwnedFields) {
    const std::uint32_t object = word_at(memory, menu + field);
    if (object == 0) continue;
    // Lists go through vcall_list and all other objects through vcall_item; slot and flag are the
    // same for both. A new list field added to kOwnedFields must be named here as well.
    const bool list = field == kMainList || field == kDisplayList || field == kMoviesList || field == kSavedList;
    if (list) {
      screen.menus->vcall_list("virtual_delete", object, 0, {1});
    } else {
      virtual_delete(object);
    }
  }
  // Entries are deleted from the menu's tables after the lists that showed them. This also covers
  // headings and stepper rows, which have no owner among the fields.
  for (std::uint32_t slot = 0; slot < kTableSlots; ++slot) {
    for (const std::uint32_t table : kItemTables) {
      if (const std::uint32_t item = word_at(memory, menu + table + 4 * slot); item != 0) virtual_delete(item);
    }
  }
  // The fonts live inside the menu block and go after the objects built with them, in the reverse
  // of their construction order.
  screen.font_destroy(menu + kFont2);
  screen.font_destroy(menu + kFont1);
  screen.windows->window_destroy(menu);
}

// Bit 0 of flags asks for the memory to be freed as well; without it the block stays with the
// caller. The address is returned in both cases, so after a call with bit 0 set it must not be
// used to reach the menu.
std::uint32_t OptionsScreen::menu_delete(std::uint32_t menu, std::uint32_t flags) {
  menu_destroy(menu);
  if ((flags & 1) != 0) screen.operator_delete(menu);
  return menu;
}

}  // namespace plankrun::runtime::frontend
