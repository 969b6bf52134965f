// The service wrappers of the create-a-skater pages, and the small helpers
// the pages share: their sprites, the current custom-skater record and the
// display names of texture sets.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_page_layout.h"
#include "runtime/frontend/create_page_parts.h"
#include "runtime/frontend/format_text.h"
#include "runtime/frontend/gate_services.h"
#include "runtime/frontend/menu_toolkit.h"
#include "runtime/frontend/skater_window_helpers.h"
#include "runtime/frontend/skater_windows.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace createpage;

// A sprite takes 92 guest bytes. page_sprite writes its bytes 10 and 11 as a pair or leaves both
// alone.
constexpr std::uint32_t kSpriteSize = 92, kSpriteByte10 = 10, kSpriteByte11 = 11;
constexpr std::uint32_t kSetDisplayName = 24;
constexpr std::uint32_t kListSize = 848, kListFlag = 436, kClosingSize = 84, kItemSlots = 96;
constexpr std::uint32_t kListAdd = 6, kListLayout = 2;
constexpr std::uint32_t kClosingText = 0x52E968;  // word
constexpr std::uint32_t kPropertiesSize = 380, kPropertiesFont = 4, kPropertiesWord336 = 336, kPropertiesWord340 = 340;
// 0x1324 is 4900, so the large scale is about 1.2 times the 4096 of kScaleOne.
constexpr std::uint32_t kScaleOne = 0x1000, kLargeScale = 0x1324;
constexpr std::uint64_t kDisplayNameLimit = 64;

// Folds ASCII capitals only: 'A' (65) becomes 'a' (97), while digits, punctuation and bytes from
// 128 up come back unchanged.
std::uint32_t fold(std::uint32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

void SkaterWindows::engine(std::uint32_t address, std::vector<std::uint32_t> words, std::string text) {
  screen.engine(address, std::move(words), std::move(text));
}

std::uint32_t SkaterWindows::engine_value(std::uint32_t address, std::vector<std::uint32_t> words, std::string text) {
  return screen.engine_value(address, std::move(words), std::move(text));
}

std::uint32_t SkaterWindows::operator_new(std::uint32_t size) { return gate::operator_new(screen.services, size); }

void SkaterWindows::operator_delete(std::uint32_t block) { gate::operator_delete(screen.services, block); }

void SkaterWindows::sfx(std::uint32_t sound) { gate::sfx(screen.services, sound); }

std::uint32_t SkaterWindows::pad_edges(std::uint32_t pad, std::uint32_t slow_start, std::uint32_t repeat) {
  screen.services.note("pad_edges", {pad, slow_start, repeat}, {});
  return screen.services.value("pad_edges", 0);
}

// Compares two guest strings without regard to ASCII case, over at most count bytes, or up to the
// terminator when count is 0. Two null addresses are equal; a null and a non-null one are not.
// "Bob" and "BOBBY" are equal for a count of 3, but with a count of 0 the fourth byte sets 0
// against 'b' and the answer is false.
bool SkaterWindows::names_equal(std::uint32_t a, std::uint32_t b, std::uint32_t count) {
  if (a == 0 || b == 0) return a == 0 && b == 0;
  for (std::uint32_t i = 0; count == 0 || i < count; ++i) {
    const std::uint32_t ca = fold(byte_at(screen.memory, a + i));
    const std::uint32_t cb = fold(byte_at(screen.memory, b + i));
    if (ca != cb) return false;
    if (ca == 0) return true;
    // With a count of 0 nothing else bounds the index, so without this break it would wrap to 0
    // and the loop could run forever.
    if (i == 0xFFFFFFFF) break;  // the whole address space compared equal
  }
  return true;
}

void SkaterWindows::copy_text(std::uint32_t address, const std::string& text) { screen.write_string(address, text); }

// The item's vtable word picks the path: menu rows and number rows share the toolkit's row
// routine, and an item of another class goes to the services as item_set_column. A further class
// laid out like a row has to be added to this test to take the native path.
void SkaterWindows::set_column_at(std::uint32_t item, const std::string& text, std::int32_t column, std::int32_t x,
                                  std::uint32_t properties) {
  const std::uint32_t vtable = word_at(screen.memory, item);
  if (vtable == menu_vtable::kRow || vtable == skater_widget_vtable::kNumberRow) {
    screen.menus->row_set_column_from(item, text, column, x, properties);
    return;
  }
  screen.services.note("item_set_column",
                       {item, static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(x), properties}, text);
}

std::string SkaterWindows::format(const std::string& pattern, const std::vector<std::string>& strings,
                                  const std::vector<int>& integers) {
  return format_text(pattern, strings, integers);
}

// Allocates and constructs a sprite, and answers the address the constructor gives back, which
// replaces the allocated one.
std::uint32_t createpage::page_sprite(ScreenKit& screen, std::uint32_t name, std::optional<std::uint32_t> byte10) {
  auto& services = screen.services;
  std::uint32_t sprite = screen.operator_new(kSpriteSize);
  if (sprite != 0) {
    services.note("sprite_construct", {sprite, name, 1, 0, 0}, screen.memory.cstring(name, kTextLimit));
    sprite = services.value("sprite_construct", 0);
  }
  // The constructor's answer is tested again because it may differ from the block. The bytes are
  // written after construction and before sprite_init; without a byte10 value both keep what the
  // constructor left.
  if (sprite != 0 && byte10) {
    set_byte_at(screen.memory, sprite + kSpriteByte10, *byte10);
    set_byte_at(screen.memory, sprite + kSpriteByte11, 1);
  }
  services.note("sprite_init", {sprite}, {});
  return sprite;
}

// Calls virtual slot 0 with flags 1. In the delete routines of this kit bit 0 asks for the memory
// to be freed after the destructor, so the address must not be used afterwards. An address of 0 is
// skipped.
void createpage::delete_object(ScreenKit& screen, std::uint32_t object) {
  if (object != 0) screen.menus->vcall_item("virtual_delete", object, 0, {1});
}

void createpage::delete_list(ScreenKit& screen, std::uint32_t list) {
  if (list != 0) screen.menus->vcall_list("virtual_delete", list, 0, {1});
}

// Answers 0 when the allocation fails, which fill_page_list accepts. The flag word is set on the
// constructed list, so the constructor cannot overwrite it.
std::uint32_t SkaterWindows::page_list() {
  std::uint32_t list = operator_new(kListSize);
  if (list == 0) return 0;
  list = screen.menus->scroll_construct(list, 42, 47, 239, 150, 0, 3, 6, 1);
  set_word_at(screen.memory, list + kListFlag, 1);
  return list;
}

// The global holds the address of the text, not the text itself, hence the extra read. The item
// gets the id -1 (0xFFFFFFFF), and a failed allocation answers 0.
std::uint32_t SkaterWindows::closing_item(std::uint32_t properties) {
  auto& memory = screen.memory;
  const std::string text = kClosingIndent + memory.cstring(word_at(memory, kClosingText), kTextLimit);
  const std::uint32_t item = operator_new(kClosingSize);
  return item != 0 ? screen.menus->text_construct_from(item, 0xFFFFFFFF, text, properties) : 0;
}

// Here items is the guest address of 96 consecutive item addresses. A 0 entry is a gap, not an end
// mark, so entries after it are still added, in array order.
void SkaterWindows::fill_page_list(std::uint32_t list, std::uint32_t items) {
  if (list == 0) return;
  for (std::uint32_t k = 0; k < kItemSlots; ++k) {
    if (const std::uint32_t item = word_at(screen.memory, items + 4 * k); item != 0) {
      screen.menus->vcall_list("list_v6", list, kListAdd, {item});
    }
  }
  // Slot 2 runs once, after the last add, so that it sees the complete set of items.
  screen.menus->vcall_list("list_v2", list, kListLayout);
}

std::uint32_t SkaterWindows::properties_block() {
  const std::uint32_t block = operator_new(kPropertiesSize);
  return block != 0 ? screen.menus->properties_construct(block) : 0;
}

// Fills the font copy that starts 4 bytes into the block. The font's fields are copied first and
// then overridden; in the reverse order the copy could undo the settings. With set_scale false the
// scale is left as the copy made it.
void SkaterWindows::fill_properties(std::uint32_t block, std::uint32_t font, std::uint32_t word8, std::uint32_t word12,
                                    bool set_scale) {
  auto& memory = screen.memory;
  if (block == 0) return;
  const std::uint32_t copy = block + kPropertiesFont;
  screen.menus->copy_font_fields(copy, font);  // a font that is not loaded is not read
  set_word_at(memory, copy + font::kHAlign, word8);
  set_word_at(memory, copy + font::kVAlign, word12);
  screen.fonts->set_rgb(copy, 255, 96, 32);
  set_byte_at(memory, copy + font::kShadow, 0);
  set_word_at(memory, copy + font::kSpacing, 0);
  set_word_at(memory, copy + font::kSpacing2, 0);
  if (set_scale) set_word_at(memory, copy + font::kScale, kScaleOne);
  // These two offsets count from the start of the block, not from the font copy 4 bytes further
  // on.
  set_word_at(memory, block + kPropertiesWord336, kLargeScale);
  set_word_at(memory, block + kPropertiesWord340, kScaleOne);
}

// A failed allocation passes through as 0, because fill_properties returns at once for a block of
// 0.
std::uint32_t SkaterWindows::new_properties(std::uint32_t font_name, std::uint32_t word8, std::uint32_t word12) {
  const std::uint32_t block = properties_block();
  fill_properties(block, screen.find_font(font_name), word8, word12, true);
  return block;
}

// The slot is looked up on each call, so an address kept across a change of slot still points at
// the earlier record.
std::uint32_t SkaterWindows::current_record() { return custom_of(skaters->current_custom_slot()); }

// The index is not range checked, so the caller must pass a valid character number.
bool SkaterWindows::custom_character(std::int32_t character) {
  return (byte_at(screen.memory, kCharacterFlags + kCharacterSize * static_cast<std::uint32_t>(character)) & kCustomBit) != 0;
}

// The number is an id searched for in the table, not a position in it. An unknown id gives an
// empty string, and the name is read with a limit of 64 bytes.
std::string SkaterWindows::set_display_name(std::uint32_t number) {
  const std::uint32_t table = word_at(screen.memory, kTextureSetTable);
  const std::uint32_t record = texture_sets->find_by_id(table, static_cast<std::int32_t>(number));
  return record != 0 ? screen.memory.cstring(record + kSetDisplayName, kDisplayNameLimit) : std::string();
}

}  // namespace plankrun::runtime::frontend
