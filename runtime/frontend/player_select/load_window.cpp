// The custom skater load window: a card load of a career save, the four
// custom skaters of the loaded image listed by name, and the chosen one
// copied into the active player slot. The live career image is saved before
// every card load and put back after it, so the card's career never replaces
// the live one.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/player_select/player_select.h"
#include "runtime/frontend/player_select/player_select_layout.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace playerselect;

constexpr std::uint32_t kEntryFontFile = 0x5254E0;
constexpr std::uint32_t kTitleTextWord = 0x52E73C, kSlotText = 0x527C68, kBackTextWord = 0x52E5F8,
                        kEmptyLabelWord = 0x52E744;
constexpr std::uint32_t kUpArrowName = 0x527C20, kDownArrowName = 0x527C10;
constexpr std::uint32_t kAssertBadState = 0x5345D8;
constexpr std::uint32_t kEntryScale = 3072;
// Both ids lie outside the slot numbers 0 to 3, because an item's id doubles as the index of its
// custom skater record. Code that indexes records must sort these two out first.
constexpr std::uint32_t kTitleId = 0xFFFFFFFE, kBackId = 0xFFFFFFFF;
constexpr std::uint32_t kCustomSlots = 4;
// The answers of load_step that end the visit; 0 means the window stays open for another frame.
constexpr std::uint32_t kTakenSkater = 1, kLeft = 2;

std::uint32_t item_slot(std::uint32_t window, std::uint32_t i) { return window + kLoadItems + 4 * i; }

}  // namespace

std::uint32_t PlayerSelect::load_construct(std::uint32_t window, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  screen.windows->window_construct(window, x, y, -1, -1);
  set_word_at(memory, window + element::kVtable, kLoadVtable);
  set_word_at(memory, window + kLoadState, kLoadIdle);
  screen.services.note("alloc", {kCareerImageSize, 0, 1, 0}, {});
  const std::uint32_t saved = screen.services.value("alloc", 0);
  // The block's address is stored even when it is 0, and that zero is the mark the other methods
  // test: saving and restoring do nothing, load_enter refuses to start and load_step reports that
  // the window is left.
  set_word_at(memory, window + kLoadImage, saved);
  if (saved == 0) {
    std::fprintf(stderr, "kits: no block for the saved career image; the custom skater load window loads no card\n");
  }
  // Saved at once, although no card load has begun, because load_destroy writes the block back in
  // any case. Without this copy, a window destroyed before load_enter would put an unfilled block
  // over the live career.
  load_save_image(window);

  // One properties block serves the four skater items and the back item, so a change to it affects
  // them all. The window owns it and deletes it once, in load_destroy.
  std::uint32_t entry = screen.operator_new(kPropertiesSize);
  if (entry != 0) {
    entry = menus.properties_construct(entry);
    const std::uint32_t font = entry + kPropertiesFont;
    menus.copy_font_fields(font, screen.find_font(kEntryFontFile));
    set_word_at(memory, font + kFontAlignX, 1);
    screen.fonts->set_rgb(font, 128, 128, 128);
    set_word_at(memory, font + kFontScale, kEntryScale);
    set_word_at(memory, entry + kHighScale, kEntryScale);
    set_word_at(memory, entry + kNormalScale, kEntryScale);
  }
  set_word_at(memory, window + kLoadEntryProperties, entry);
  std::uint32_t title = screen.operator_new(kPropertiesSize);
  if (title != 0) {
    title = menus.properties_construct(title);
    // The title starts from the entries' font and eleven words of their settings, then gets its
    // own colour. The colour is written after the copy so that it is the one that stays. If the
    // entry block could not be made, the title keeps its constructed values.
    if (entry != 0) {
      menus.copy_font_fields(title + kPropertiesFont, entry + kPropertiesFont);
      memory.write(title + kHighScale, memory.bytes(entry + kHighScale, 11 * 4));
    }
    for (const auto& [offset, value] : {std::pair{0u, 145u}, std::pair{4u, 18u}, std::pair{8u, 15u}}) {
      set_word_at(memory, title + kHighColour + offset, value);
    }
  }
  set_word_at(memory, window + kLoadTitleProperties, title);

  for (const auto& [field, name] : {std::pair{kLoadUpArrow, kUpArrowName}, std::pair{kLoadDownArrow, kDownArrowName}}) {
    const std::uint32_t made = image(name, 1, 0, 0);
    set_word_at(memory, window + field, made);
    screen.services.note("sprite_init", {made}, {});
  }
  for (std::uint32_t i = 0; i < kItemSlots; ++i) set_word_at(memory, item_slot(window, i), 0);

  std::uint32_t list = screen.operator_new(kListSize);
  if (list != 0) list = menus.list_construct(list, 0, 0, 512, int_at(memory, kDisplayHeight), 1, 1, 3, 0);
  set_word_at(memory, window + kLoadList, list);

  // Each item is recorded twice: in the window's slot, through which load_update renames it and
  // load_destroy deletes it, and in the list, which handles navigation and drawing.
  const auto add = [&](std::uint32_t slot, std::uint32_t item) {
    set_word_at(memory, item_slot(window, slot), item);
    menus.vcall_list("list_add", list, kListAdd, {item});
  };
  std::uint32_t heading = screen.operator_new(kMenuTextScaledSize);
  if (heading != 0) heading = menus.text_scaled_construct(heading, kTitleId, global_word(memory, kTitleTextWord), title, 1);
  add(0, heading);
  for (std::uint32_t slot = 0; slot < kCustomSlots; ++slot) {
    std::uint32_t item = screen.operator_new(kMenuTextSize);
    // The item's id is its custom slot number, which load_step and load_update use to find the
    // record. The text given here is a placeholder until load_update sets the real label.
    if (item != 0) item = menus.text_construct(item, slot, kSlotText, entry);
    add(1 + slot, item);
  }
  std::uint32_t back = screen.operator_new(kMenuTextSize);
  if (back != 0) back = menus.text_construct(back, kBackId, global_word(memory, kBackTextWord), entry);
  add(1 + kCustomSlots, back);

  menus.vcall_list("list_arrows", list, kListArrows,
                   {word_at(memory, window + kLoadUpArrow), word_at(memory, window + kLoadDownArrow), 5});
  menus.vcall_list("list_v2", list, kListLayout);
  return window;
}

std::uint32_t PlayerSelect::load_delete(std::uint32_t window, std::uint32_t flags) {
  load_destroy(window);
  if ((flags & 1) != 0) screen.operator_delete(window);
  return window;
}

void PlayerSelect::load_destroy(std::uint32_t window) {
  auto& memory = screen.memory;
  set_word_at(memory, window + element::kVtable, kLoadVtable);
  // The restore has to come before the block is freed, since it copies out of it. It puts back
  // whatever load_save_image stored last.
  load_restore_image(window);
  const std::uint32_t saved = word_at(memory, window + kLoadImage);
  if (saved != 0) screen.services.note("mem_delete", {saved}, {});
  for (const std::uint32_t field :
       {kLoadUpArrow, kLoadDownArrow, kLoadEntryProperties, kLoadTitleProperties, kLoadList}) {
    delete_owned(word_at(memory, window + field));
  }
  // The items are deleted from the window's own slots, after the list that referred to them.
  for (std::uint32_t i = 0; i < kItemSlots; ++i) delete_owned(word_at(memory, item_slot(window, i)));
  screen.windows->window_destroy(window);
}

// Starts the card load but does not wait for it; load_step then drives it frame by frame. The
// career is saved again here so that changes made since the window was built are not lost on the
// restore. The live image must be the player's own at this point, otherwise the good copy is
// overwritten.
void PlayerSelect::load_enter(std::uint32_t window) {
  auto& memory = screen.memory;
  if (word_at(memory, window + kLoadImage) == 0) {
    std::fprintf(stderr, "kits: no saved career image to restore; the card load is not started\n");
    set_word_at(memory, window + kLoadState, kLoadIdle);
    return;
  }
  screen.engine(kPlayerSpoolPending, {global_word(memory, kPlayerSpooler)});
  screen.engine(kSetupCareerLoad, {1, 0, 1});
  screen.engine(kPlayerSpoolFinalize, {global_word(memory, kPlayerSpooler)});
  load_save_image(window);
  set_word_at(memory, window + kLoadState, kLoadCard);
}

// Runs one frame of the window's state machine: the card load leads to the list, and the list to a
// taken skater, a refused choice, a new card load or leaving. While the list is shown the live
// image is the card's, so each way out of it restores the saved one.
std::uint32_t PlayerSelect::load_step(std::uint32_t window) {
  auto& memory = screen.memory;
  const std::uint32_t player = current_player();
  switch (int_at(memory, window + kLoadState)) {
    case kLoadIdle:
      // Without the saved image no card load could start: the window is left.
      return word_at(memory, window + kLoadImage) == 0 ? kLeft : 0;
    case kLoadCard: {
      const std::uint32_t result = screen.engine_value(kMmuUpdate);
      // Result 2 ends the visit without a list, 1 opens the list, and any other value means the
      // load is still running. The load is finalized with the same number before the state
      // changes.
      if (result == 2) {
        screen.engine(kMmuFinalize, {2});
        load_restore_image(window);
        set_word_at(memory, window + kLoadState, kLoadIdle);
        return kLeft;
      }
      if (result == 1) {
        screen.engine(kMmuFinalize, {1});
        set_word_at(memory, window + kLoadState, kLoadChoosing);
      }
      return 0;
    }
    case kLoadChoosing: {
      const std::uint32_t list = word_at(memory, window + kLoadList);
      screen.services.note("pad_edges", {player, 0, 6}, {});
      screen.menus->vcall_list("list_v5", list, kListNavigate, {screen.services.value("pad_edges", -1)});
      if (byte_at(memory, trigger_of(player, kButtonAccept)) != 0) {
        // The press is cleared so that it is not acted on a second time by code that reads the
        // same trigger later.
        set_byte_at(memory, trigger_of(player, kButtonAccept), 0);
        const std::uint32_t id = screen.menus->list_highlighted_id(list);
        if (id == kBackId || id == kTitleId) {
          load_restore_image(window);
          return kLeft;
        }
        // The range check stands first so that an id above 3 never indexes past the four records.
        // An unused record gets the refusal sound and the list stays open.
        if (id >= kCustomSlots || byte_at(memory, kCustomRecords + kCustomRecordSize * id + kCustomInUse) == 0) {
          screen.sfx(kSoundRefused);
          return 0;
        }
        screen.sfx(kSoundAccept);
        load_load_skater(window, static_cast<std::int32_t>(id));
        return kTakenSkater;
      }
      if (byte_at(memory, trigger_of(player, kButtonBack)) != 0) {
        set_byte_at(memory, trigger_of(player, kButtonBack), 0);
        // The order matters: load_enter saves the live image, which still holds the card's career
        // here. Without the restore first, that career would replace the player's own in the saved
        // block.
        load_restore_image(window);
        load_enter(window);
      }
      return 0;
    }
    default:
      screen.services.assert_failed(kAssertBadState);
      return 0;
  }
}

void PlayerSelect::load_draw(std::uint32_t window, std::int32_t x_offset, std::int32_t y_offset) {
  auto& memory = screen.memory;
  if (word_at(memory, window + element::kHidden) != 0) return;
  switch (int_at(memory, window + kLoadState)) {
    case kLoadChoosing:
      screen.menus->vcall_list("list_v3", word_at(memory, window + kLoadList), kListDraw);
      break;
    case kLoadCard:
      screen.engine(kMmuDraw);
      break;
    case kLoadIdle:
      break;
    // An unknown state is reported, but the window itself is still drawn below.
    default:
      screen.services.assert_failed(kAssertBadState);
  }
  screen.windows->window_draw(window, x_offset, y_offset);
  screen.services.note("selection_box", {0, 0, 512, 240, 96, 96, 96}, {});
}

void PlayerSelect::load_update(std::uint32_t window) {
  auto& memory = screen.memory;
  if (word_at(memory, window + element::kHidden) != 0) return;
  // Labels are refreshed only while choosing, because only then do the records in memory come from
  // the card. In the other states just the base window is updated.
  if (int_at(memory, window + kLoadState) != kLoadChoosing) {
    screen.windows->window_update(window);
    return;
  }
  const std::string empty = memory.cstring(global_word(memory, kEmptyLabelWord), 64);
  for (std::uint32_t i = 0; i < kItemSlots; ++i) {
    const std::uint32_t item = word_at(memory, item_slot(window, i));
    if (item == 0) continue;
    const std::uint32_t id = word_at(memory, item + kItemId);
    // The title and back items keep their texts, and their ids would give addresses far outside
    // the records.
    if (id == kBackId || id == kTitleId) continue;
    const std::uint32_t record = kCustomRecords + kCustomRecordSize * id;
    // A used record shows the name at its start, and an unused one the shared empty label in angle
    // brackets. The labels are set before the list is laid out, so the layout works with the
    // current texts.
    const std::string text = byte_at(memory, record + kCustomInUse) != 0
                                 ? retail_format("%s", {memory.cstring(record, 128)}, {})
                                 : retail_format("<%s>", {empty}, {});
    screen.menus->vcall_item("item_set_text", item, kItemSetText, {screen.scratch_line(text)});
  }
  const std::uint32_t list = word_at(memory, window + kLoadList);
  screen.menus->vcall_list("list_v2", list, kListLayout);
  screen.menus->vcall_list("list_v4", list, kListFollow);
  screen.windows->window_update(window);
}

void PlayerSelect::load_save_image(std::uint32_t window) {
  const std::uint32_t saved = word_at(screen.memory, window + kLoadImage);
  if (saved != 0) screen.memory.write(saved, screen.memory.bytes(kCareerImage, kCareerImageSize));
}

void PlayerSelect::load_restore_image(std::uint32_t window) {
  const std::uint32_t saved = word_at(screen.memory, window + kLoadImage);
  if (saved != 0) screen.memory.write(kCareerImage, screen.memory.bytes(saved, kCareerImageSize));
}

void PlayerSelect::load_load_skater(std::uint32_t window, std::int32_t slot) {
  // The skater is copied while the card's image is still in place; restoring first would take the
  // record of the same slot from the live career instead.
  skaters->load_custom_into_active(slot);
  load_restore_image(window);
}

}  // namespace plankrun::runtime::frontend
