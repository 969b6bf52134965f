// The appearance page: seven rows that step the custom skater's body-group
// textures through the texture-set table, four colour rows that pick swatch
// colours for palette parts, the variant row and a closing item, in a
// scrolling list beside the turning preview. Every left or right press
// re-applies the preview groups, so the preview follows each change.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/appearance_page_layout.h"
#include "runtime/frontend/create_skater/create_page_layout.h"
#include "runtime/frontend/create_skater/create_page_parts.h"
#include "runtime/frontend/create_skater/skater_windows.h"
#include "runtime/guest/skater_windows_appearance_view.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::sbyte_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace createpage;
using namespace appearance;

// Builds, runs, draws and tears down the appearance page. Construction copies the current record's
// seven texture words into the page, derives the variant from the group 0 word and builds the
// rows; destruction writes the seven words back. In between, a left or right press steps the
// page's copy for the highlighted row, applies it to the custom skater and refreshes the rows,
// while drawing rewrites the name columns from the same words. Polling turns confirm and back
// presses into the page's outcome. An item slot holding 0 is empty, and the loops over the slots
// pass it by.
constexpr std::uint32_t kAssertNoSet = 0x526638, kAssertNoEntry = 0x526624, kAssertBadEntry = 0x526610,
                        kAssertNoVariant = 0x527A7C, kAssertNoSkater = 0x526668, kAssertNoRecord = 0x527ADC;
constexpr std::uint32_t kSpriteAName = 0x525908, kSpriteBName = 0x5258F8;
constexpr std::uint32_t kFontA = 0x527960, kFontB = 0x527950;
constexpr std::uint32_t kSwatchTable = 0x525C00;
constexpr std::int32_t kSwatchCount = 36;
constexpr std::uint32_t kSameAsRoot = 0x52E704, kVariantLabel = 0x52E718, kUnknownRow = 0x52E708;  // words
// kLabelPlain is the same word that the kRowGroup1 entry of kRows takes its label from, so drawing
// puts the built label back once a root that is not bare is chosen.
constexpr std::uint32_t kLabelPlain = 0x52E6E4, kLabelBare = 0x52E6E8;                  // words
constexpr std::uint32_t kRowSize = 256, kColourSize = 124;
constexpr std::uint32_t kListDraw = 3, kListSnap = 4, kListNavigate = 5;

// The eleven rows in slot order, then the closing item (slot 11).
struct Row {
  std::int32_t id;
  std::uint32_t label;       // the word holding the label text's address
  // The default of -1 marks a text row. appearance_build picks both the allocation size and the
  // constructor by this sign, so the two cannot disagree.
  std::int32_t swatch = -1;  // the colour rows' swatch byte in the custom-skater object
};
// The position in this table is the item slot, and kSwatchItems depends on it: the colour rows sit
// in slots 2, 5, 6 and 8, which are page offsets 220, 232, 236 and 244 (212 + 4 * 2 = 220). Moving
// a row means changing those offsets too.
constexpr Row kRows[] = {
    {kRowVariant, 0x52E6D4},       {kRowGroup0, 0x52E6D8},   {kRowColourA, 0x52E6DC, 0},
    {kRowGroup1Root, 0x52E6E0},    {kRowGroup1, 0x52E6E4},   {kRowColourB, 0x52E6EC, 1},
    {kRowColourC, 0x52E6F0, 2},    {kRowGroup4, 0x52E6F4},   {kRowColourD, 0x52E6F8, 3},
    {kRowGroup5, 0x52E6FC},        {kRowGroup6, 0x52E700},
};
constexpr std::uint32_t kClosingSlot = 11;

// Keeps the bits of a signed number: the closing id -1 becomes 0xFFFFFFFF, the form in which
// list_highlighted_id returns it.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }
// Relies on the four colour ids, 4 to 7, being consecutive.
bool is_colour_row(std::int32_t id) { return id >= kRowColourA && id <= kRowColourD; }

}  // namespace

// Sets the variant and kGroup0Root from the set that kGroup0 names, so kGroup0 has to be in place
// first. With `checked` each missing piece is reported, but the work still goes on to the end with
// fallback values.
void SkaterWindows::derive_variant(std::uint32_t page, bool checked) {
  auto& memory = screen.memory;
  const std::uint32_t table = word_at(memory, kTextureSetTable);
  const std::uint32_t set = texture_sets->find_by_id(table, int_at(memory, page + kGroup0));
  if (checked && set == 0) screen.services.assert_failed(kAssertNoSet);
  // A missing record or entry is never read through: its variant counts as the first.
  const std::uint32_t entry = set != 0 ? word_at(memory, set + kSetFirstEntry) : 0;
  if (checked && set != 0 && entry == 0) screen.services.assert_failed(kAssertNoEntry);
  if (checked && entry == kBadEntry) screen.services.assert_failed(kAssertBadEntry);
  std::int32_t variant = 0;
  if (entry != 0 && entry != kBadEntry) {
    const std::int32_t c = sbyte_at(memory, entry + kEntryVariant);
    if (checked && c == '0') screen.services.assert_failed(kAssertNoVariant);
    // The entry stores the variant as a digit character: '1' gives 0 and '3' gives 2.
    variant = c - '1';
  }
  const guest::RuntimeSkaterWindowsAppearanceObjectView view(memory, page);
  view.set_field_b0(variant);
  // Finds the root that belongs to the variant by position: from group 0's first set, one step
  // forward among the roots per variant. Variant 2 takes two steps, variant 0 takes none.
  set_word_at(memory, page + kGroup0Root, word(texture_sets->find_by_group(table, 0)));
  for (std::int32_t i = 0; i < view.field_b0(); ++i) {
    set_word_at(memory, page + kGroup0Root,
                word(texture_sets->step(table, -1, int_at(memory, page + kGroup0Root), 1)));
  }
}

// The order matters: derive_variant reads the copied texture words, and appearance_build reads the
// skater and both sprites from the page.
std::uint32_t SkaterWindows::appearance_construct(std::uint32_t page, std::uint32_t skater, std::int32_t x,
                                                  std::int32_t y) {
  auto& memory = screen.memory;
  screen.windows->window_construct(page, x, y, -1, -1);
  // Stored after window_construct, so that this table is the one left in the page's first word.
  set_word_at(memory, page, kAppearanceVtable);
  for (std::uint32_t k = 0; k < kTextureWords; ++k) {
    set_word_at(memory, page + kTextures + 4 * k, word_at(memory, current_record() + custom::kTextures + 4 * k));
  }
  derive_variant(page, true);
  if (skater == 0) screen.services.assert_failed(kAssertNoSkater);
  set_word_at(memory, page + kSkater, skater);
  set_word_at(memory, page + kSpriteA, page_sprite(screen, kSpriteAName, 2));
  set_word_at(memory, page + kSpriteB, page_sprite(screen, kSpriteBName, 0));
  appearance_build(page);
  return page;
}

// Fills the page's list, properties and item slots. A failed item allocation leaves 0 in its slot,
// which the other methods skip.
void SkaterWindows::appearance_build(std::uint32_t page) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  const std::uint32_t list = page_list();
  set_word_at(memory, page + kList, list);
  const std::uint32_t properties = new_properties(kFontA, 2, 3);
  set_word_at(memory, page + kPropertiesA, properties);
  set_word_at(memory, page + kPropertiesB, new_properties(kFontB, 1, 3));
  // Only 12 of the 96 slots get an item, and later loops read all 96, so the rest must hold 0.
  for (std::uint32_t k = 0; k < kItemSlots; ++k) set_word_at(memory, item_slot(page, k), 0);

  // The items draw with the properties' font: without the block there are none.
  if (properties != 0) {
    const std::uint32_t sprite_a = word_at(memory, page + kSpriteA), sprite_b = word_at(memory, page + kSpriteB);
    const std::uint32_t skater = word_at(memory, page + kSkater);
    for (std::uint32_t k = 0; k < std::size(kRows); ++k) {
      const Row& row = kRows[k];
      // The label constant is the address of a pointer, so one read here gives the text's own
      // address.
      const std::uint32_t label = word_at(memory, row.label);
      std::uint32_t item = operator_new(row.swatch < 0 ? kRowSize : kColourSize);
      if (item != 0 && row.swatch < 0) {
        item = menus.row_construct(item, word(row.id), label, properties, 2, sprite_a, sprite_b);
      } else if (item != 0) {
        item = helpers->colour_text_construct(item, word(row.id), label, properties, kSwatchTable, kSwatchCount,
                                              sprite_a, sprite_b);
        // The row starts on the swatch stored in the custom skater; appearance_read_colours is the
        // way back. Without a skater the row keeps the index its constructor gave it.
        if (skater != 0) {
          helpers->colour_text_set_index(item, byte_at(memory, skater + kSkaterSwatches + word(row.swatch)));
        }
      }
      set_word_at(memory, item_slot(page, k), item);
    }
    set_word_at(memory, item_slot(page, kClosingSlot), closing_item(properties));
  }
  fill_page_list(list, page + kItems);
}

// Bit 0 of `flags` asks for the memory to be freed as well; without it the page is only destroyed.
// The address is returned either way.
std::uint32_t SkaterWindows::appearance_delete(std::uint32_t page, std::uint32_t flags) {
  appearance_destroy(page);
  if ((flags & 1) != 0) operator_delete(page);
  return page;
}

// Deletes what the page owns and saves its texture words. The page's pointers are not cleared
// afterwards, so this must run once per page.
void SkaterWindows::appearance_destroy(std::uint32_t page) {
  auto& memory = screen.memory;
  set_word_at(memory, page, kAppearanceVtable);
  delete_list(screen, word_at(memory, page + kList));
  delete_object(screen, word_at(memory, page + kPropertiesA));
  delete_object(screen, word_at(memory, page + kPropertiesB));
  for (std::uint32_t k = 0; k < kItemSlots; ++k) delete_object(screen, word_at(memory, item_slot(page, k)));
  for (const std::uint32_t field : {kSpriteA, kSpriteB}) {
    if (const std::uint32_t sprite = word_at(memory, page + field); sprite != 0) {
      screen.services.note("virtual_delete", {sprite, 1}, {});
    }
  }
  // The edits reach the record here, so this has to come before window_destroy. The target is
  // whichever record is current now, which must still be the one the page was built from. Swatches
  // are not part of this copy.
  for (std::uint32_t k = 0; k < kTextureWords; ++k) {
    set_word_at(memory, current_record() + custom::kTextures + 4 * k, word_at(memory, page + kTextures + 4 * k));
  }
  screen.windows->window_destroy(page);
}

// Answers kForward, kBackOut or kStay for this frame. Confirm and back triggers are cleared once
// used, so that later readers do not act on the same press.
std::uint32_t SkaterWindows::appearance_poll(std::uint32_t page) {
  auto& memory = screen.memory;
  const std::uint32_t pad = word_at(memory, kFrontPlayer);
  if (byte_at(memory, trigger_of(pad, kButtonUp)) != 0 || byte_at(memory, trigger_of(pad, kButtonDown)) != 0) {
    sfx(kSoundMove);
  }
  if (const std::uint32_t confirm = trigger_of(pad, kButtonConfirm); byte_at(memory, confirm) != 0) {
    sfx(kSoundConfirm);
    set_byte_at(memory, confirm, 0);
    const std::uint32_t list = word_at(memory, page + kList);
    // Forward is answered only on the closing item, or when there is no list to highlight
    // anything.
    if (list == 0 || screen.menus->list_highlighted_id(list) == word(-1)) return kForward;
    // On any other row confirm acts as a press of down. The back check below still runs, so
    // confirm and back in one frame move the list and then leave the page.
    screen.menus->vcall_list("list_v5", list, kListNavigate, {kDirectionDown});
  }
  if (const std::uint32_t back = trigger_of(pad, kButtonBack); byte_at(memory, back) != 0) {
    sfx(kSoundBack);
    set_byte_at(memory, back, 0);
    return kBackOut;
  }
  return kStay;
}

// Handles one frame of input. The list gets the direction first, then a left or right press
// changes the highlighted row's texture word or variant, and finally the skater and the rows are
// brought in line.
void SkaterWindows::appearance_update(std::uint32_t page) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  if (word_at(memory, page + kHidden) != 0) return;
  const std::uint32_t direction = pad_edges(word_at(memory, kFrontPlayer), 0, kPadRepeat);
  const std::uint32_t list = word_at(memory, page + kList);
  if (list != 0) {
    menus.vcall_list("list_v5", list, kListNavigate, {direction});
    menus.vcall_list("list_v4", list, kListSnap);
  }
  // Only 0 (step -1) and 1 (step +1) change a value. Other directions, and no direction, end here,
  // so the preview and the refresh are left alone.
  if (direction != 0 && direction != 1) return;
  const std::int32_t step = direction == 1 ? 1 : -1;
  const std::int32_t id = list != 0 ? static_cast<std::int32_t>(menus.list_highlighted_id(list)) : kRowClosing;
  if (id != kRowClosing) sfx(kSoundMove);

  const std::uint32_t table = word_at(memory, kTextureSetTable);
  const guest::RuntimeSkaterWindowsAppearanceObjectView view(memory, page);
  // Reads the page at the moment of the call, so calls made after a step see the new word.
  const auto texture = [&](std::uint32_t field) { return int_at(memory, page + field); };
  // One step of a texture word among the children of `parent` (-1: the roots).
  const auto step_word = [&](std::uint32_t field, std::int32_t parent) {
    set_word_at(memory, page + field, word(texture_sets->step(table, parent, texture(field), step)));
  };
  // Takes the variant from the page as well, so the variant row must store its new value before it
  // calls this.
  const auto apply = [&](std::uint32_t group, std::uint32_t field) {
    body_group_apply(page, group, word(texture(field)), word(view.field_b0()));
  };
  const auto first_with_id = [&](std::int32_t wanted) -> std::uint32_t {
    for (std::uint32_t k = 0; k < kItemSlots; ++k) {
      const std::uint32_t item = word_at(memory, item_slot(page, k));
      if (item != 0 && int_at(memory, item + kItemId) == wanted) return item;
    }
    return 0;
  };
  switch (id) {
    case kRowGroup1:
      // Steps only among the children of the chosen group 1 root, so the choice stays within that
      // root.
      step_word(kGroup1, texture(kGroup1Root));
      apply(1, kGroup1);
      break;
    case kRowGroup5:
      step_word(kGroup5, -1);
      apply(5, kGroup5);
      break;
    case kRowGroup6:
      step_word(kGroup6, -1);
      apply(6, kGroup6);
      break;
    case kRowGroup0:
      step_word(kGroup0, texture(kGroup0Root));
      apply(0, kGroup0);
      break;
    case kRowGroup1Root:
      step_word(kGroup1Root, -1);
      // A new root makes the old child meaningless, so the child word falls back to the root
      // itself, which drawing shows as the kSameAsRoot text.
      set_word_at(memory, page + kGroup1, word(texture(kGroup1Root)));
      apply(1, kGroup1);
      break;
    case kRowGroup4:
      step_word(kGroup4, -1);
      apply(4, kGroup4);
      // Group 6 is applied again after group 4, with its own word unchanged.
      apply(6, kGroup6);
      break;
    case kRowVariant: {
      std::int32_t variant = view.field_b0() + step;
      // Wraps within 0 to 2: a step up from 2 gives 3 and becomes 0, a step down from 0 gives -1
      // and becomes 2.
      if (variant < 0) variant = kVariants - 1;
      if (variant >= kVariants) variant = 0;
      view.set_field_b0(variant);
      // The root above the current group 0 texture is stepped in the same direction as the
      // variant. Both group 0 words take the new root, so a child chosen under the old root is
      // dropped.
      const std::int32_t root = texture_sets->find_root(table, -1, texture(kGroup0));
      const std::int32_t next = texture_sets->step(table, -1, root, step);
      set_word_at(memory, page + kGroup0, word(next));
      set_word_at(memory, page + kGroup0Root, word(next));
      apply(0, kGroup0);
      break;
    }
    case kRowColourB:
      // Row C follows row B, but not the other way round. The index is read after the list has
      // handled the press, so C receives B's new swatch.
      if (const std::uint32_t from = first_with_id(kRowColourB); from != 0) {
        const std::uint32_t index = helpers->colour_text_index(from);
        for (std::uint32_t k = 0; k < kItemSlots; ++k) {
          const std::uint32_t item = word_at(memory, item_slot(page, k));
          if (item != 0 && int_at(memory, item + kItemId) == kRowColourC) helpers->colour_text_set_index(item, index);
        }
      }
      break;
    default:
      break;  // the other colour rows step their own swatch; the closing item does nothing
  }
  // This call carries the group 1, 4 and 5 words and the variant. Groups 0 and 6 are not among its
  // arguments and reach the skater only through `apply` above.
  if (const std::uint32_t skater = word_at(memory, page + kSkater); skater != 0) {
    engine(kApplyPreviewGroups,
           {skater, word(texture(kGroup1)), word(texture(kGroup4)), word(texture(kGroup5)), word(view.field_b0())});
  }
  // Must follow the steps above, since the enabled bytes and palettes are worked out from the new
  // words.
  appearance_refresh(page);
  screen.windows->window_update(page);
}

// Rewrites the second column of the texture and variant rows and the group 1 label, then draws the
// list, so the list shows this frame's texts.
void SkaterWindows::appearance_draw(std::uint32_t page, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  if (word_at(memory, page + kHidden) != 0) return;
  const std::uint32_t table = word_at(memory, kTextureSetTable);
  const std::uint32_t properties_a = word_at(memory, page + kPropertiesA);
  const std::uint32_t properties_b = word_at(memory, page + kPropertiesB);
  const auto text_of = [&](std::uint32_t pointer) { return memory.cstring(word_at(memory, pointer), kTextLimit); };
  // The display name of a texture word's set; a missing set shows nothing,
  // and is reported where the row checks it.
  const auto name_of = [&](std::uint32_t field, bool checked) {
    const std::uint32_t number = word_at(memory, page + field);
    if (checked && texture_sets->find_by_id(table, static_cast<std::int32_t>(number)) == 0) {
      screen.services.assert_failed(kAssertNoRecord);
    }
    return set_display_name(number);
  };
  for (std::uint32_t k = 0; k < kItemSlots; ++k) {
    const std::uint32_t item = word_at(memory, item_slot(page, k));
    if (item == 0) continue;
    const std::int32_t id = int_at(memory, item + kItemId);
    // Colour rows and the closing item have no name column to fill.
    if (id == kRowClosing || is_colour_row(id)) continue;
    std::string text;
    std::int32_t column_x = 160;
    switch (id) {
      case kRowGroup1:
        // Equal words mean no separate child is chosen, the state a root change leaves behind.
        text = word_at(memory, page + kGroup1) == word_at(memory, page + kGroup1Root) ? text_of(kSameAsRoot)
                                                                                        : name_of(kGroup1, false);
        break;
      case kRowGroup5:
        // Uses the enabled byte that appearance_refresh last set; a disabled row gets an empty
        // column.
        if (byte_at(memory, item + kItemEnabled) != 0) text = name_of(kGroup5, true);
        break;
      case kRowGroup6:
        text = name_of(kGroup6, false);
        column_x = 150;
        break;
      case kRowGroup0:
        text = name_of(kGroup0, true);
        break;
      case kRowGroup1Root:
        text = name_of(kGroup1Root, true);
        column_x = 155;
        break;
      case kRowGroup4:
        text = name_of(kGroup4, true);
        break;
      case kRowVariant:
        // Stored as 0 to 2 but shown counting from 1, so variant 0 reads as 1.
        text = text_of(kVariantLabel) + " " + std::to_string(int_at(memory, page + kVariant) + 1);
        break;
      default:
        text = text_of(kUnknownRow);
        break;
    }
    set_column_at(item, text, 1, column_x, properties_b);
    set_word_at(memory, item + kItemRewritten, 1);
    // Only the root row goes on from here, because the label of another row depends on its set.
    if (id != kRowGroup1Root) continue;
    // The group-1 row's label tells whether the chosen root leaves the arms bare.
    const std::uint32_t root = texture_sets->find_by_id(table, int_at(memory, page + kGroup1Root));
    const std::string short_name = root != 0 ? memory.cstring(root + kSetShortName, 64) : std::string();
    const std::string label = text_of(short_name == "skinelbw" || short_name == "noshirt" ? kLabelBare : kLabelPlain);
    for (std::uint32_t j = 0; j < kItemSlots; ++j) {
      const std::uint32_t other = word_at(memory, item_slot(page, j));
      if (other != 0 && int_at(memory, other + kItemId) == kRowGroup1) set_column_at(other, label, 0, 0, properties_a);
    }
  }
  if (const std::uint32_t list = word_at(memory, page + kList); list != 0) {
    screen.menus->vcall_list("list_v3", list, kListDraw);
  }
  screen.windows->window_draw(page, x + int_at(memory, page + kCurrentX), y + int_at(memory, page + kCurrentY));
}

void SkaterWindows::appearance_read_colours(std::uint32_t page) {
  auto& memory = screen.memory;
  const std::uint32_t skater = word_at(memory, page + kSkater);
  if (skater == 0) return;
  for (std::uint32_t k = 0; k < kItemSlots; ++k) {
    const std::uint32_t item = word_at(memory, item_slot(page, k));
    if (item == 0) continue;
    const std::int32_t id = int_at(memory, item + kItemId);
    if (!is_colour_row(id)) continue;
    // The row id gives the byte: row D has id 7, so its index goes to byte 3, at skater + 795.
    // This matches the swatch numbers in kRows.
    set_byte_at(memory, skater + kSkaterSwatches + word(id - kRowColourA), helpers->colour_text_index(item));
  }
}

// Sends one group's texture number and variant to the custom skater, and does nothing without one.
// The result is 0 in both cases.
std::uint32_t SkaterWindows::body_group_apply(std::uint32_t page, std::uint32_t group, std::uint32_t number,
                                              std::uint32_t variant) {
  if (const std::uint32_t skater = word_at(screen.memory, page + kSkater); skater != 0) {
    engine(kApplyBodyGroup, {skater, group, number, variant});
  }
  return 0;
}

}  // namespace plankrun::runtime::frontend
