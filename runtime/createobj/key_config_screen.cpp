// The key configuration screen: a window whose first row picks the input
// device and whose further rows bind one action each to two keyboard keys or
// one joystick button. The highlight moves over the rows; a key column is
// edited by moving the column cursor onto it and pressing the key to bind.
// A key or button that another action holds is swapped, never bound twice.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/createobj/create_obj_kit.h"
#include "runtime/createobj/key_config_layout.h"

namespace plankrun::runtime::createobj {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace keyconfig;

// These are addresses of engine routines, not callable symbols. The code below runs them through
// method() with the object named apart, or through bridge.engine and engine_value with the full
// argument list.
constexpr std::uint32_t kWindowConstruct = 0x4AC5B0;
constexpr std::uint32_t kWindowAddElement = 0x4AC670;
constexpr std::uint32_t kWindowUpdate = 0x4AC730;
constexpr std::uint32_t kWindowDraw = 0x4AC770;
constexpr std::uint32_t kWindowDestroy = 0x4AC610;
constexpr std::uint32_t kPieConstruct = 0x454930, kPieDestruct = 0x454970;
constexpr std::uint32_t kFontConstruct = 0x449CA0, kFontBaseDestruct = 0x44A060;
constexpr std::uint32_t kFontLoad = 0x44ADA0, kFontUnload = 0x44B0A0, kFontSetRgb = 0x44AB70;
constexpr std::uint32_t kOpenLoad = 0x448DD0;      // FileIO_OpenLoad
constexpr std::uint32_t kSpriteCreate = 0x4D74A0;  // D3DSprite_Create
constexpr std::uint32_t kSpriteDestroy = 0x4D78C0;
constexpr std::uint32_t kBuildSpriteQuad = 0x4D7990;
constexpr std::uint32_t kSpriteElementConstruct = 0x4ACBE0;
constexpr std::uint32_t kBmpImageConstruct = 0x457420;
constexpr std::uint32_t kPromptConstruct = 0x4A1B40;
constexpr std::uint32_t kPropertiesConstruct = 0x46F770;
constexpr std::uint32_t kListConstruct = 0x470C60;
constexpr std::uint32_t kRowConstruct = 0x46FC50;
constexpr std::uint32_t kHighlightedId = 0x470AB0;
constexpr std::uint32_t kMenuPadPoll = 0x46F550;
constexpr std::uint32_t kKeyName = 0x4E4250;           // PCInput_KeyName
constexpr std::uint32_t kResetBindings = 0x4E3E80;     // PCInput_ResetBindings
constexpr std::uint32_t kFirstJoystickButton = 0x4E4260;
constexpr std::uint32_t kFirstKeyDown = 0x4E41D0;
constexpr std::uint32_t kPlaySound = 0x4AD620;  // SFX_PlayX

// Virtual slots of the menu list and its rows.
constexpr std::uint32_t kItemSetPosition = 1, kItemPick = 7, kItemSetColumn = 9;
constexpr std::uint32_t kListLayout = 2, kListDraw = 3, kListSnap = 4, kListNavigate = 5, kListAdd = 6,
                        kListPick = 7;
// Byte offset inside the list object; the constructor overwrites this word after the list has laid
// itself out.
constexpr std::uint32_t kListBoxHeight = 424;
constexpr std::uint32_t kRowFlags = 4;     // u16
constexpr std::uint32_t kRowEnabled = 12;  // byte
constexpr std::uint32_t kHighlightFlag = 0x2000;

constexpr std::uint32_t kColumnOneX = 220, kColumnTwoX = 330;
constexpr std::uint32_t kOrderingTableStart = 136;  // in a display buffer
constexpr std::uint32_t kDisplayBuffer = 0x560FD4;
constexpr std::uint32_t kScreenHeight = 0x527D54;

constexpr std::uint32_t kRowFontName = 0x525458, kPromptFontName = 0x52544C;
constexpr std::uint32_t kBackgroundName = 0x525978;
constexpr std::uint32_t kFirstArrowName = 0x525908, kSecondArrowName = 0x5258F8;
constexpr std::uint32_t kAssignLogText = 0x52598C;
constexpr std::uint64_t kTextLimit = 256;

// Byte counts passed to the allocator before the matching engine constructor runs on the block.
constexpr std::uint32_t kSpriteRecordSize = 28, kSpriteElementSize = 44, kBmpImageSize = 92;
constexpr std::uint32_t kPromptWindowSize = 176, kPropertiesSize = 380, kListSize = 444, kRowObjectSize = 256;

// Key codes of the pad input kit.
constexpr std::uint32_t kKeyEscape = 1, kKeyBackspace = 14, kKeyReturn = 28;
constexpr std::uint32_t kKeyUp = 200, kKeyLeft = 203, kKeyRight = 205, kKeyDown = 208;

// The all-ones word plays several parts: no highlighted row, no joystick button, the result of
// leaving with back, and, read as signed, the step -1 to the left.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Here name is the address of a text, x and y are the resting place, start_x is where the slide
// begins, and slot is the byte offset in the screen object that keeps the built element. The first
// entry rests at 75 and starts at 75 - 575 = -500.
struct DecorationSprite {
  std::uint32_t name;
  std::int32_t x, y, start_x;
  std::uint32_t slot;
};
// The six decorations ease in from 575 pixels left of their home.
constexpr DecorationSprite kKeyConfigSprites[] = {
    {0x525968, 75, 14, -500, 1068},  {0x525958, 280, 14, -295, 1072}, {0x525948, 485, 14, -90, 1076},
    {0x525938, 75, 142, -500, 1080}, {0x525928, 280, 142, -295, 1084}, {0x525918, 485, 142, -90, 1088},
};

// Here key is the address of a text and x the resting column. The row is shared, so y is not part
// of the entry.
struct PromptRow {
  std::uint32_t key;
  std::int32_t x;
};
// The second prompt restores the default bindings when clicked.
constexpr PromptRow kKeyConfigPrompts[] = {{0x525400, 50}, {0x5258E8, 140}, {0x5258D8, 280}, {0x52540C, 400}};
constexpr std::uint32_t kResetPromptIndex = 1;
constexpr std::int32_t kPromptY = 220, kPromptDrop = 20;

// Engine arguments travel as unsigned words; the cast keeps the bit pattern, so -500 goes out as
// 0xFFFFFE0C.
std::uint32_t word(std::int32_t v) { return static_cast<std::uint32_t>(v); }
constexpr std::uint32_t row_record(std::uint32_t row) { return kRowTable + kRowSize * row; }

// Function keys F1..F15 and the codes between F12 and F13 cannot be bound.
constexpr bool refused_key(std::uint32_t key) { return (key >= 59 && key <= 68) || (key >= 87 && key <= 102); }

}  // namespace

// Builds the screen in the storage at k and returns k. Fonts come before the prompts and row
// properties that use them, and properties, arrows and list before the rows. A failed allocation
// leaves 0 in the slot of its object, and the background, list, row and properties slots are
// tested for 0 before use.
std::uint32_t CreateObjKit::keyconfig_construct(std::uint32_t k) {
  auto& memory = bridge.memory;
  auto& services = bridge.services;
  const auto text = [&](std::uint32_t address) { return memory.cstring(address, kTextLimit); };

  method(kWindowConstruct, k, {0, 0, kNone, kNone});
  method(kPieConstruct, k + kPie);
  method(kFontConstruct, k + kRowFont);
  method(kFontConstruct, k + kPromptFont);
  // The table pointer is written after the base window is constructed, so this screen's table is
  // the one that stays in the first word.
  set_word_at(memory, k, kVtable);
  set_word_at(memory, k + kCursor, 0);

  // This block is requested as raw storage and constructed by the create call. When the request
  // yields 0 the picture is not loaded either, and the background slot keeps 0, which update and
  // destruct both test.
  services.note("crt_new", {kSpriteRecordSize}, {});
  const std::uint32_t sprite_block = services.value("crt_new", 0);
  std::uint32_t background = 0;
  if (sprite_block != 0) {
    const std::uint32_t data = bridge.engine_value(kOpenLoad, {kBackgroundName, 1}, text(kBackgroundName));
    background = bridge.engine_value(kSpriteCreate, {sprite_block, data, kBackgroundName, 1});
  }
  set_word_at(memory, k + kBackground, background);

  for (const DecorationSprite& s : kKeyConfigSprites) {
    const std::uint32_t block = operator_new(kSpriteElementSize);
    // The argument order is home x, home y, start x, start y. The same y is given twice, so the
    // decoration travels horizontally.
    const std::uint32_t element =
        block == 0 ? 0
                   : bridge.engine_value(kSpriteElementConstruct,
                                         {block, s.name, word(s.x), word(s.y), word(s.start_x), word(s.y), 0, 0},
                                         text(s.name));
    set_word_at(memory, k + s.slot, element);
    method(kWindowAddElement, k, {element});
  }

  // Builds one arrow image and stores it in its slot, writing 0 when there was no memory. The two
  // bytes are set on a real image only. Row 0 picks both arrows up from these slots later, so this
  // has to run before the row loop.
  const auto arrow = [&](std::uint32_t slot, std::uint32_t name, std::uint32_t value) {
    const std::uint32_t block = operator_new(kBmpImageSize);
    const std::uint32_t image =
        block == 0 ? 0 : bridge.engine_value(kBmpImageConstruct, {block, name, 1, 0, 0}, text(name));
    set_word_at(memory, k + slot, image);
    if (image == 0) return;
    set_byte_at(memory, image + 10, value);
    set_byte_at(memory, image + 11, 1);
  };
  arrow(kFirstArrow, kFirstArrowName, 2);
  arrow(kSecondArrow, kSecondArrowName, 0);

  const std::uint32_t row_font = bridge.engine_value(kFontLoad, {kRowFontName}, text(kRowFontName));
  // The loaded font's fields are copied into the font embedded in the screen, and the settings
  // below change that copy rather than the loaded record.
  copy_font_fields(k + kRowFont, row_font);
  set_word_at(memory, k + kRowFont + 4, 1);
  set_word_at(memory, k + kRowFont + 8, 1);
  set_word_at(memory, k + kRowFont + 48, 2048);
  set_word_at(memory, k + kRowFont + 20, 64);
  set_word_at(memory, k + kRowFont + 24, 64);
  set_word_at(memory, k + kRowFont + 28, 255);
  // Cleared here and set by keyconfig_poll once the player leaves; keyconfig_done reports it.
  set_byte_at(memory, k + kDone, 0);

  const std::uint32_t prompt_font = bridge.engine_value(kFontLoad, {kPromptFontName}, text(kPromptFontName));
  copy_font_fields(k + kPromptFont, prompt_font);
  set_word_at(memory, k + kPromptFont + 4, 0);
  set_word_at(memory, k + kPromptFont + 8, 3);
  bridge.engine(kFontSetRgb, {k + kPromptFont, 128, 128, 128});
  set_byte_at(memory, k + kPromptFont + 33, 0);
  set_word_at(memory, k + kPromptFont + 12, 0);
  set_word_at(memory, k + kPromptFont + 16, 0);
  set_word_at(memory, k + kPromptFont + 48, 4096);

  // The prompts receive the address of the embedded prompt font, so its settings must be complete
  // before this loop and the font must outlive them.
  for (std::uint32_t i = 0; i < std::size(kKeyConfigPrompts); ++i) {
    const PromptRow& p = kKeyConfigPrompts[i];
    const std::uint32_t block = operator_new(kPromptWindowSize);
    std::uint32_t prompt = 0;
    if (block != 0) {
      // Prompts start below the visible area and rise to kPromptY: with a screen height of 480
      // they begin at 500 and end at 220.
      const std::uint32_t start_y = global_word(memory, kScreenHeight) + kPromptDrop;
      prompt = bridge.engine_value(kPromptConstruct, {block, p.key, kPlaceholder, k + kPromptFont, word(p.x),
                                                      word(kPromptY), kNone, start_y},
                                   text(p.key));
    }
    // The reset prompt's address is kept apart from the window's elements because keyconfig_step
    // tests it for clicks by itself.
    if (i == kResetPromptIndex) set_word_at(memory, k + kResetPrompt, prompt);
    method(kWindowAddElement, k, {prompt});
  }

  // One properties object serves every row: the row constructor gets it, and so does each later
  // column change. It must therefore exist before the first keyconfig_set_row call.
  const std::uint32_t properties_block = operator_new(kPropertiesSize);
  const std::uint32_t properties =
      properties_block == 0 ? 0 : bridge.engine_value(kPropertiesConstruct, {properties_block});
  set_word_at(memory, k + kProperties, properties);
  if (properties != 0) {
    // The embedded font starts at offset 4, so the offsets that follow are shifted by 4 against
    // the font's own: properties + 8 is the font's word 4, and properties + 28 its word 24. The
    // copy must come first, or it would overwrite these settings.
    copy_font_fields(properties + 4, k + kRowFont);
    set_word_at(memory, properties + 8, 0);
    set_word_at(memory, properties + 12, 3);
    set_word_at(memory, properties + 24, 255);
    set_word_at(memory, properties + 28, 96);
    set_word_at(memory, properties + 32, 32);
    set_byte_at(memory, properties + 37, 0);
    set_word_at(memory, properties + 16, 0);
    set_word_at(memory, properties + 340, 1600);
    set_word_at(memory, properties + 336, 1800);
  }

  const std::uint32_t list_block = operator_new(kListSize);
  const std::uint32_t list =
      list_block == 0 ? 0 : bridge.engine_value(kListConstruct, {list_block, 89, 36, 500, 120, 0, 0, 3, 0});
  set_word_at(memory, k + kList, list);

  // Each row is stored in its slot before keyconfig_set_row fills its columns, since that method
  // finds the row through the slot. A delta of 0 keeps the filling silent and changes no choice.
  for (std::uint32_t r = 0; r < kRowCount; ++r) {
    const std::uint32_t block = operator_new(kRowObjectSize);
    std::uint32_t item = 0;
    if (block != 0) {
      // Row 0 alone gets the two arrows, because it steps through device names instead of holding
      // bindings.
      const std::uint32_t first = r == 0 ? word_at(memory, k + kFirstArrow) : 0;
      const std::uint32_t second = r == 0 ? word_at(memory, k + kSecondArrow) : 0;
      item = bridge.engine_value(kRowConstruct,
                                 {block, r, word_at(memory, row_record(r) + kRowLabel), properties, 3, first, second});
    }
    set_word_at(memory, k + kRows + 4 * r, item);
    if (item != 0) {
      if (list != 0) bridge.virtual_call(list, kListAdd, {item});
      // The flags are cleared after the row has joined the list, so no row starts highlighted
      // except row 0, which is marked after the loop.
      set_half_at(memory, item + kRowFlags, 0);
    }
    keyconfig_set_row(k, r, 0);
  }

  const std::uint32_t first_row = word_at(memory, k + kRows);
  if (first_row != 0) set_half_at(memory, first_row + kRowFlags, kHighlightFlag);
  if (list != 0) {
    // The layout runs before the box height and the row positions are written, so the hand-set
    // values have the last word.
    bridge.virtual_call(list, kListLayout);
    set_word_at(memory, list + kListBoxHeight, 170);
  }
  for (std::uint32_t r = 1; r < kRowCount; ++r) {
    const std::uint32_t item = word_at(memory, k + kRows + 4 * r);
    // Binding rows sit 9 units apart starting at 80: row 1 at 80, row 2 at 89, row 3 at 98. Row 0
    // keeps the place the list layout gave it.
    if (item != 0) bridge.virtual_call(item, kItemSetPosition, {89, 80 + 9 * (r - 1)});
  }
  return k;
}

// Redraws one row and, with a nonzero delta, first applies a left or right step. Row 0 steps
// through the devices; a binding row moves the column cursor in keyboard mode and ignores the step
// in joystick mode. A row number out of range still plays the sound and updates the device copy,
// then stops.
void CreateObjKit::keyconfig_set_row(std::uint32_t k, std::uint32_t row, std::uint32_t delta) {
  auto& memory = bridge.memory;
  // The delta arrives unsigned, so 0xFFFFFFFF becomes -1.
  const std::int32_t step = static_cast<std::int32_t>(delta);
  if (step != 0) bridge.engine(kPlaySound, {kSoundChange, 8192, 0});
  // The copy is taken before row 0 may change the choice below. After a device step it still holds
  // the former device until the next call of this method, such as the one in the refresh of
  // keyconfig_step.
  set_word_at(memory, k + kDeviceCopy, global_word(memory, kDeviceChoice));
  if (row >= kRowCount) return;
  const std::uint32_t record = row_record(row);
  const std::uint32_t item = word_at(memory, k + kRows + 4 * row);
  const std::uint32_t properties = word_at(memory, k + kProperties);
  // A row that could not be built shows nothing.
  const auto set_column = [&](std::uint32_t text, std::uint32_t column, std::uint32_t x) {
    if (item != 0) bridge.virtual_call(item, kItemSetColumn, {text, column, x, properties});
  };

  if (row == 0) {
    // The choices are an array of text addresses ended by a 0 word, so the number of devices is
    // counted afresh on each call.
    const std::uint32_t choices = word_at(memory, record + kRowChoices);
    std::int32_t count = 0;
    while (word_at(memory, choices + 4 * static_cast<std::uint32_t>(count)) != 0) ++count;
    std::int32_t choice = global_int(memory, kDeviceChoice) + step;
    // The device choice wraps at both ends: with three choices, a left step from 0 gives 2 and a
    // right step from 2 gives 0.
    if (choice < 0) choice = count - 1;
    if (choice >= count) choice = 0;
    set_global_word(memory, kDeviceChoice, word(choice));
    if (choice >= 0) set_column(word_at(memory, choices + 4 * static_cast<std::uint32_t>(choice)), 1, kColumnOneX);
    return;
  }

  if (word_at(memory, k + kDeviceCopy) != 0) {
    // The record holds the address of the button number, not the number itself. An address of 0
    // means the action has no button at all and shows the placeholder, while a stored -1 means
    // unbound and shows the no-button text.
    const std::uint32_t button_word = word_at(memory, record + kRowButton);
    std::uint32_t shown = kPlaceholder;
    if (button_word != 0) {
      const std::int32_t button = int_at(memory, button_word);
      bridge.set_string(kRowText, button == -1 ? memory.cstring(kNoButtonText, kTextLimit) : std::to_string(button));
      shown = kRowText;
    }
    set_column(shown, 1, kColumnOneX);
    // An action has one joystick button, so the second column is overwritten to remove a key name
    // left there from keyboard mode.
    set_column(kPlaceholder, 2, kColumnTwoX);
    return;
  }

  if (step != 0) {
    // The cursor is 0 while no column is edited, and 1 or 2 on a key column. Unlike the device
    // choice it stops at the ends: a left step at 0 and a right step at 2 change nothing.
    std::int32_t cursor = int_at(memory, k + kCursor) + step;
    cursor = cursor < 0 ? 0 : cursor > 2 ? 2 : cursor;
    set_word_at(memory, k + kCursor, word(cursor));
  }
  const std::uint32_t keys = word_at(memory, record + kRowKeys);
  for (std::uint32_t column = 1; column <= 2; ++column) {
    // The two keys of an action are adjacent bytes, column 1 at offset 0 and column 2 at offset 1.
    // A row without a key record is treated as holding key 0.
    const std::uint32_t key = keys == 0 ? 0 : byte_at(memory, keys + column - 1);
    std::uint32_t name = bridge.engine_value(kKeyName, {key});
    if (name == 0) name = kPlaceholder;
    set_column(name, column, column == 1 ? kColumnOneX : kColumnTwoX);
  }
}

// Handles the input of one step in a set order: reset prompt, polling of button and key, binding
// according to the device, the locked column, blinking, then the arrow triggers. Changes collect
// in one flag, so the full redraw happens once near the end, before the window's own update.
void CreateObjKit::keyconfig_step(std::uint32_t k) {
  auto& memory = bridge.memory;
  const auto sound = [&](std::uint32_t id) { bridge.engine(kPlaySound, {id, 8192, 0}); };
  const auto cursor = [&] { return word_at(memory, k + kCursor); };
  const auto set_cursor = [&](std::uint32_t value) { set_word_at(memory, k + kCursor, value); };
  // Redraws the rows with delta 0, which plays no sound and leaves the cursor and device choice
  // alone.
  const auto refresh_all = [&] {
    const bool keyboard = word_at(memory, k + kDeviceCopy) == 0;
    for (std::uint32_t r = 0; r < kRowCount; ++r) {
      keyconfig_set_row(k, r, 0);
      const std::uint32_t item = word_at(memory, k + kRows + 4 * r);
      // The rows with a fixed first key are enabled only in keyboard mode.
      if (r >= kFixedFirstKeyRow && item != 0) set_byte_at(memory, item + kRowEnabled, keyboard ? 1 : 0);
    }
  };
  const bool clicked = global_byte(memory, kMouseClicked) != 0;

  bool changed = false;
  const std::uint32_t reset_prompt = word_at(memory, k + kResetPrompt);
  // Just the low byte of the pick's answer carries the yes or no, so the upper bits are masked
  // off.
  if (clicked && reset_prompt != 0 && (bridge.virtual_call(reset_prompt, kItemPick) & 0xFFu) != 0) {
    bridge.engine(kResetBindings);
    sound(kSoundBack);
    changed = true;
  }
  // Set from the cursor as the previous step left it; a click or key handled further down shows up
  // here on the next call.
  set_global_byte(memory, kHoverPicking, cursor() == 0 ? 1 : 0);
  // The last polled button is saved before the new poll overwrites it. The joystick branch
  // compares the two, so a button held down is bound once and not on every step.
  set_word_at(memory, k + kButtonBefore, word_at(memory, k + kButtonNow));
  set_word_at(memory, k + kButtonNow, bridge.engine_value(kFirstJoystickButton));
  const std::uint32_t key = bridge.engine_value(kFirstKeyDown, {0});

  const std::uint32_t list = word_at(memory, k + kList);
  const std::uint32_t highlighted = list == 0 ? kNone : method(kHighlightedId, list);
  // Without a highlighted row only the row-independent steps run.
  const bool has_row = highlighted < kRowCount;
  // Row 0 is a stand-by index without meaning when nothing is highlighted; the uses below are
  // guarded by has_row or by item, which is 0 in that case.
  const std::uint32_t row = has_row ? highlighted : 0;
  const std::uint32_t item = has_row ? word_at(memory, k + kRows + 4 * row) : 0;

  bool row_clicked = false;
  if (clicked) {
    if (item != 0) row_clicked = (bridge.virtual_call(item, kItemPick) & 0xFFu) != 0;
    changed = true;
  }

  if (word_at(memory, k + kDeviceCopy) != 0) {
    // Joystick bindings need no column. Holding the cursor at 0 also keeps the list free to
    // navigate and lets keyconfig_poll accept the screen.
    set_cursor(0);
    const std::uint32_t now = word_at(memory, k + kButtonNow);
    if (has_row && key == kKeyBackspace) {
      keyconfig_set_button(row, kNone);
      keyconfig_set_row(k, row, 0);
      changed = true;
    } else if (has_row && now != kNone && now != word_at(memory, k + kButtonBefore)) {
      keyconfig_set_button(row, now);
      keyconfig_set_row(k, row, 0);
      // The new button may have been taken from another row, and the full redraw brings that row
      // up to date as well.
      changed = true;
    }
  } else {
    if (row_clicked) {
      // The column is read after the pick call on the row above. A click that misses the
      // highlighted row ends the editing instead.
      set_cursor(global_word(memory, kPickedColumn));
    } else if (clicked) {
      set_cursor(0);
    }
    if (has_row && key != 0 && cursor() != 0) {
      // Escape, up and down leave the column, and Return is ignored, so none of them can be bound
      // here. Left and right are not bound either: they end the editing if accept or back is held,
      // and otherwise move the cursor through the triggers below.
      if (key == kKeyEscape || key == kKeyUp || key == kKeyDown) {
        set_cursor(0);
      } else if (key == kKeyLeft || key == kKeyRight) {
        if (global_byte(memory, held_byte(kBack)) != 0 || global_byte(memory, held_byte(kAccept)) != 0) set_cursor(0);
      } else if (key == kKeyBackspace) {
        // Key 0 stands for unbound, so backspace empties the column without looking for another
        // holder.
        keyconfig_assign(row, cursor(), 0);
        keyconfig_set_row(k, row, 0);
      } else if (key != kKeyReturn) {
        keyconfig_assign(row, cursor(), key);
        // A swap may have changed another row.
        for (std::uint32_t r = 0; r < kRowCount; ++r) keyconfig_set_row(k, r, 0);
      }
    }
  }

  if (has_row && cursor() == 1 && row >= kFixedFirstKeyRow) {
    // Rows from kFixedFirstKeyRow on have a locked first column that the cursor must pass over. An
    // arrow step further down can leave it on 1, and the next call moves it on: to 0 if left is
    // pressed, else to 2. The held byte is asked too, because the trigger was cleared when it was
    // used.
    const bool left = global_byte(memory, held_byte(kLeft)) != 0 || global_byte(memory, trigger_byte(kLeft)) != 0;
    set_cursor(left ? 0 : 2);
    changed = true;
  }

  const std::uint32_t blink = word_at(memory, k + kBlink);
  // The counter runs from 0 to 19. At 0, 5 and 10 the row is written normally; at 15 the edited
  // column is blanked, and the next 0 brings it back. A pressed key restores the text at once on
  // any multiple of 5.
  if (has_row && blink % 5 == 0) {
    if (key != 0 || blink < 11) {
      keyconfig_set_row(k, row, 0);
    } else if (item != 0 && cursor() == 2) {
      bridge.virtual_call(item, kItemSetColumn, {kPlaceholder, 2, kColumnTwoX, word_at(memory, k + kProperties)});
    } else if (item != 0 && cursor() == 1) {
      bridge.virtual_call(item, kItemSetColumn, {kPlaceholder, 1, kColumnOneX, word_at(memory, k + kProperties)});
    }
  }

  if (global_byte(memory, trigger_byte(kLeft)) != 0) {
    // kNone is the step -1 here. The trigger is cleared afterwards so that one press counts as one
    // step.
    if (has_row) keyconfig_set_row(k, row, kNone);
    set_global_byte(memory, trigger_byte(kLeft), 0);
    changed = true;
  }
  if (global_byte(memory, trigger_byte(kRight)) != 0) {
    if (has_row) keyconfig_set_row(k, row, 1);
    set_global_byte(memory, trigger_byte(kRight), 0);
    changed = true;
  }

  // The vertical triggers stay set for the list's own navigation.
  if (global_byte(memory, trigger_byte(kUp)) != 0 || global_byte(memory, trigger_byte(kDown)) != 0) {
    sound(kSoundChange);
    // keyconfig_update lets the list navigate only while the cursor is 0, so ending the edit here
    // is what allows the same press to move the highlight.
    set_cursor(0);
    refresh_all();
  } else if (changed) {
    refresh_all();
  }
  method(kWindowUpdate, k);
}

// Binds a joystick button to an action, or unbinds it with kNone. If an action on 5 takes 7 from
// another, the other receives 5, and an unbound action hands over its unbound state. Row 0, rows
// out of range and rows without a button are left alone without a sound.
void CreateObjKit::keyconfig_set_button(std::uint32_t row, std::uint32_t button) {
  auto& memory = bridge.memory;
  if (row == 0 || row >= kRowCount) return;
  const std::uint32_t button_word = word_at(memory, row_record(row) + kRowButton);
  if (button_word == 0) return;
  // Unbinding skips the swap: several actions may hold kNone at once, and a search for it would
  // give the old button to each of them.
  if (button != kNone) {
    const std::uint32_t old = word_at(memory, button_word);
    for (std::uint32_t r = 0; r < kRowCount; ++r) {
      const std::uint32_t other = word_at(memory, row_record(r) + kRowButton);
      if (r != row && other != 0 && word_at(memory, other) == button) set_word_at(memory, other, old);
    }
  }
  set_word_at(memory, button_word, button);
  bridge.engine(kPlaySound, {kSoundChange, 8192, 0});
}

// Writes a key into one of an action's two columns, swapping it with its present holder. Within
// one row, keys 30 and 48 with 48 pressed in column 1 become 48 and 30. Key 0 clears the column.
void CreateObjKit::keyconfig_assign(std::uint32_t row, std::uint32_t column, std::uint32_t key) {
  auto& memory = bridge.memory;
  if (column == 1 && row >= kFixedFirstKeyRow) return;
  bridge.log_line(kAssignLogText);
  // A refused key leaves both columns as they were, and the sound tells the player so.
  if (refused_key(key)) {
    bridge.engine(kPlaySound, {kSoundRefused, 8192, 0});
    return;
  }
  // Only rows with a key record and the two key columns can be bound.
  if (row >= kRowCount || column < 1 || column > 2) return;
  const std::uint32_t keys = word_at(memory, row_record(row) + kRowKeys);
  if (keys == 0) return;
  const std::uint32_t byte = column - 1;

  // Empty columns hold 0, so a search for key 0 would match them and must not take place.
  if (key != 0) {
    // The last row holding the key wins; in it the second key over the first.
    std::uint32_t found_row = 0, found_byte = 0;
    for (std::uint32_t r = 0; r < kRowCount; ++r) {
      const std::uint32_t other = word_at(memory, row_record(r) + kRowKeys);
      if (other == 0) continue;
      for (std::uint32_t b = 0; b < 2; ++b) {
        if (byte_at(memory, other + b) == key) {
          found_row = r;
          found_byte = b;
        }
      }
    }
    // Row 0 picks the device, which lets index 0 double as the mark for no holder found.
    if (found_row > 0) {
      const std::uint32_t other = word_at(memory, row_record(found_row) + kRowKeys);
      // The old key is read from the target column here, before the write at the end replaces it.
      set_byte_at(memory, other + found_byte, byte_at(memory, keys + byte));
    }
  }
  bridge.engine(kPlaySound, {kSoundChange, 8192, 0});
  set_byte_at(memory, keys + byte, key);
}

// Reports whether the player has left the screen: 1 after accept or back, with 1 or -1 stored at
// result, otherwise 0 with result untouched. The triggers it acts on are cleared, so one press is
// not used twice.
std::uint32_t CreateObjKit::keyconfig_poll(std::uint32_t k, std::uint32_t result) {
  auto& memory = bridge.memory;
  const auto trigger = [&](std::uint32_t record) { return global_byte(memory, trigger_byte(record)) != 0; };
  const auto clear = [&](std::uint32_t record) { set_global_byte(memory, trigger_byte(record), 0); };
  if (!trigger(kAccept) && !trigger(kAlsoAccept) && !trigger(kBack)) return 0;
  // Back is remembered before anything is cleared and wins when accept is set in the same call.
  const bool back = trigger(kBack);
  clear(kAccept);
  clear(kAlsoAccept);
  if (word_at(memory, k + kCursor) != 0) {
    // Accept and back are eaten while a key column is edited.
    clear(kBack);
    return 0;
  }
  set_byte_at(memory, k + kDone, 1);
  if (back) {
    set_word_at(memory, result, kNone);
    bridge.engine(kPlaySound, {kSoundBack, 8192, 0});
    clear(kBack);
  } else {
    set_word_at(memory, result, 1);
    bridge.engine(kPlaySound, {kSoundAccept, 8192, 0});
  }
  return 1;
}

std::uint32_t CreateObjKit::keyconfig_done(std::uint32_t k) { return byte_at(bridge.memory, k + kDone) != 0 ? 1 : 0; }

// Advances the blink counter and draws the list, the window and the background. The list is
// navigated between its pick and its snap, and then only when no key column is being edited.
void CreateObjKit::keyconfig_update(std::uint32_t k) {
  auto& memory = bridge.memory;
  // Cycles through 0 to 19; keyconfig_step acts on the multiples of 5.
  set_word_at(memory, k + kBlink, (word_at(memory, k + kBlink) + 1) % 20);
  const std::uint32_t list = word_at(memory, k + kList);
  if (list != 0) {
    bridge.virtual_call(list, kListDraw);
    bridge.virtual_call(list, kListPick);
    // While a key column is edited the list stands still.
    if (word_at(memory, k + kCursor) == 0) bridge.virtual_call(list, kListNavigate, {bridge.engine_value(kMenuPadPoll, {0, 0, 6})});
    bridge.virtual_call(list, kListSnap);
  }
  method(kWindowDraw, k, {0, 0});
  const std::uint32_t background = word_at(memory, k + kBackground);
  if (background != 0) {
    // The table start is looked up through the current display buffer on every call instead of
    // being kept, so it follows the global when that changes.
    const std::uint32_t start = word_at(memory, global_word(memory, kDisplayBuffer) + kOrderingTableStart);
    bridge.engine(kBuildSpriteQuad, {background, start, 0, 0});
  }
}

// Takes the screen apart but leaves its storage to the caller. Separately allocated objects go
// first, then the embedded fonts and pie, and the base window last, opposite to the order of
// construction.
void CreateObjKit::keyconfig_destruct(std::uint32_t k) {
  auto& memory = bridge.memory;
  set_word_at(memory, k, kVtable);
  const std::uint32_t background = word_at(memory, k + kBackground);
  if (background != 0) {
    // Creation took a raw block and then constructed in it, so the end takes two steps as well:
    // destroy the sprite, then release the block.
    method(kSpriteDestroy, background);
    bridge.services.note("crt_delete", {background}, {});
  }
  bridge.engine(kFontUnload, {kRowFontName}, memory.cstring(kRowFontName, kTextLimit));
  bridge.engine(kFontUnload, {kPromptFontName}, memory.cstring(kPromptFontName, kTextLimit));
  delete_object(word_at(memory, k + kList));
  for (std::uint32_t r = 0; r < kRowCount; ++r) delete_object(word_at(memory, k + kRows + 4 * r));
  // The rows were built with this shared object's address, so it is deleted after them.
  delete_object(word_at(memory, k + kProperties));
  method(kFontBaseDestruct, k + kPromptFont);
  method(kFontBaseDestruct, k + kRowFont);
  method(kPieDestruct, k + kPie);
  method(kWindowDestroy, k);
}

// Bit 0 of flags asks for the storage to be released too. The returned k is then just an address
// and must not be read through.
std::uint32_t CreateObjKit::keyconfig_scalar_delete(std::uint32_t k, std::uint32_t flags) {
  keyconfig_destruct(k);
  if ((flags & 1) != 0) operator_delete(k);
  return k;
}

}  // namespace plankrun::runtime::createobj
