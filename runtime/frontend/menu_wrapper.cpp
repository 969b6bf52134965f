// The menu wrapper: a ready-made text menu built from guest arrays of texts
// and ids and the name of a loaded font. It owns its style block (with a copy
// of the font), one text item per entry (a heading for a negative id) and a
// menu list or scroll list holding them; each frame it turns the pad into
// navigation with sounds, and its poll reports the confirmed id or -1 for
// back. A list that could not be allocated leaves `list` 0 and every list
// call is skipped.
#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/font_tools.h"
#include "runtime/frontend/gate_services.h"
#include "runtime/frontend/menu_item.h"
#include "runtime/frontend/menu_list_fields.h"
#include "runtime/frontend/menu_toolkit.h"
#include "runtime/frontend/shell_words.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_word_at;
using core::views::word_at;
namespace item = menu_item;
namespace props = menu_properties;

// MenuWrapper, 656 bytes.
constexpr std::uint32_t kList = 4;
constexpr std::uint32_t kResult = 8;
constexpr std::uint32_t kPad = 12;        // byte
constexpr std::uint32_t kSlowStart = 13;  // byte
constexpr std::uint32_t kProperties = 16;
constexpr std::uint32_t kEntries = 396;  // 64 words
constexpr std::uint32_t kEntryCount = 652;
constexpr std::int32_t kMostEntries = 64;

// The two lists it builds: (x, y, width, height) of each.
constexpr std::int32_t kScrollBox[] = {80, 60, 352, 120};
constexpr std::int32_t kPlainBox[] = {0, 0, 512, 256};
constexpr std::uint32_t kScrollFitWidth = 440;  // byte of the scroll list

// The list slots it calls.
constexpr std::uint32_t kListDelete = 0, kListLayout = 2, kListStep = 4, kListNavigate = 5, kListAdd = 6;

// The font whose menus are drawn smaller, and the two pairs of scales.
constexpr std::uint32_t kSmallFontName = 0x5287A4;
constexpr std::int32_t kSmallScales[] = {3500, 3000};
constexpr std::int32_t kScales[] = {3675, 3072};
constexpr std::uint32_t kShadowOffset = 2;
constexpr std::uint64_t kNameLimit = 256;

constexpr std::uint32_t kAssertTooMany = 0x534EA8;
constexpr std::uint32_t kPadReload = 6;
constexpr std::uint32_t kSoundMove = 144, kSoundConfirm = 145, kSoundBack = 147;
constexpr std::uint32_t kNoChoice = 0xFFFFFFFF;

std::uint32_t entry_at(const flat_memory::RetailMemory& memory, std::uint32_t wrapper, std::int32_t i) {
  return word_at(memory, wrapper + kEntries + 4 * static_cast<std::uint32_t>(i));
}

// Entries below the count that the record has slots for.
std::int32_t stored_entries(const flat_memory::RetailMemory& memory, std::uint32_t wrapper) {
  return std::clamp(int_at(memory, wrapper + kEntryCount), 0, kMostEntries);
}

// The pad record of the wrapper's player (any player past the first is the
// second).
std::uint32_t pad_record(const flat_memory::RetailMemory& memory, std::uint32_t wrapper) {
  return byte_at(memory, wrapper + kPad) == 0 ? shell::kPad1 : shell::kPad2;
}

}  // namespace

std::uint32_t MenuToolkit::wrapper_construct(std::uint32_t wrapper, std::uint32_t texts, std::uint32_t ids,
                                             std::int32_t count, std::uint32_t font_name, std::uint32_t scroll) {
  auto& memory = bridge.memory;
  auto& services = bridge.services;
  set_word_at(memory, wrapper + item::kVtable, menu_vtable::kWrapperInner);
  const std::uint32_t properties = wrapper + kProperties;
  properties_construct(properties);
  set_word_at(memory, wrapper + item::kVtable, menu_vtable::kWrapper);

  const bool scrolling = (scroll & 0xFF) != 0;
  const std::uint32_t list = operator_new(scrolling ? 848 : menu_list::kSize);
  if (list != 0) {
    if (scrolling) {
      const auto* box = kScrollBox;
      scroll_construct(list, box[0], box[1], box[2], box[3], 1, 4, 0, 0);
      set_byte_at(memory, list + kScrollFitWidth, 1);
    } else {
      const auto* box = kPlainBox;
      list_construct(list, box[0], box[1], box[2], box[3], 1, 1, 4, 0);
    }
    set_byte_at(memory, list + menu_list::kBoxVisible, 1);
  }
  set_word_at(memory, wrapper + kList, list);

  const std::string name = memory.cstring(font_name, kNameLimit);
  services.note("font_find", {font_name}, name);
  const std::uint32_t found = services.value("font_find", 0);
  const std::uint32_t font_record = properties + props::kFont;
  copy_font_fields(font_record, found);  // no font of that name: the block's own stays
  const bool small = name == memory.cstring(kSmallFontName, kNameLimit);
  set_word_at(memory, properties + props::kLargeScale, static_cast<std::uint32_t>((small ? kSmallScales : kScales)[0]));
  set_word_at(memory, properties + props::kNormalScale, static_cast<std::uint32_t>((small ? kSmallScales : kScales)[1]));
  set_word_at(memory, font_record + font::kShadowDx, kShadowOffset);
  set_word_at(memory, font_record + font::kShadowDy, kShadowOffset);

  if (count > kMostEntries) services.assert_failed(kAssertTooMany);  // only the first 64 are kept
  set_word_at(memory, wrapper + kEntryCount, static_cast<std::uint32_t>(std::min(count, kMostEntries)));
  const std::int32_t entries = stored_entries(memory, wrapper);
  for (std::int32_t i = 0; i < entries; ++i) {
    const std::uint32_t id = word_at(memory, ids + 4 * static_cast<std::uint32_t>(i));
    const std::uint32_t text = word_at(memory, texts + 4 * static_cast<std::uint32_t>(i));
    const bool heading = static_cast<std::int32_t>(id) < 0;
    const std::uint32_t entry = operator_new(heading ? item::kScaledItemSize : item::kTextItemSize);
    if (entry != 0 && heading) text_scaled_construct(entry, id, text, properties, id == kNoChoice ? 1 : 0);
    if (entry != 0 && !heading) text_construct(entry, id, text, properties);
    set_word_at(memory, wrapper + kEntries + 4 * static_cast<std::uint32_t>(i), entry);
    if (entry != 0 && list != 0) vcall_list("list_v6", list, kListAdd, {entry});
  }
  for (std::int32_t i = 0; i < entries && list != 0; ++i) {
    const std::uint32_t id = word_at(memory, ids + 4 * static_cast<std::uint32_t>(i));
    if (static_cast<std::int32_t>(id) >= 0) {
      list_highlight(list, id);
      break;
    }
  }
  set_byte_at(memory, wrapper + kPad, 0);
  set_byte_at(memory, wrapper + kSlowStart, 0);
  if (list != 0) vcall_list("list_v2", list, kListLayout);
  return wrapper;
}

void MenuToolkit::wrapper_destroy(std::uint32_t wrapper) {
  auto& memory = bridge.memory;
  set_word_at(memory, wrapper + item::kVtable, menu_vtable::kWrapper);
  const std::int32_t entries = stored_entries(memory, wrapper);
  for (std::int32_t i = 0; i < entries; ++i) {
    if (const std::uint32_t entry = entry_at(memory, wrapper, i); entry != 0) {
      vcall_item("virtual_delete", entry, kListDelete, {1});
    }
  }
  if (const std::uint32_t list = word_at(memory, wrapper + kList); list != 0) {
    vcall_list("virtual_delete", list, kListDelete, {1});
  }
  gate::font_destroy(bridge.services, wrapper + kProperties + props::kFont);
  set_word_at(memory, wrapper + kProperties, item::kBaseVtable);
  set_word_at(memory, wrapper + item::kVtable, item::kBaseVtable);
}

std::uint32_t MenuToolkit::wrapper_delete(std::uint32_t wrapper, std::uint32_t flags) {
  wrapper_destroy(wrapper);
  if ((flags & 1) != 0) operator_delete(wrapper);
  return wrapper;
}

void MenuToolkit::wrapper_destroy_root(std::uint32_t wrapper) {
  set_word_at(bridge.memory, wrapper + item::kVtable, item::kBaseVtable);
}

std::uint32_t MenuToolkit::wrapper_sub_delete(std::uint32_t object, std::uint32_t flags) {
  wrapper_destroy_root(object);
  if ((flags & 1) != 0) operator_delete(object);
  return object;
}

void MenuToolkit::wrapper_test_complete(std::uint32_t wrapper) {
  auto& memory = bridge.memory;
  auto& services = bridge.services;
  services.note("pad_edges", {byte_at(memory, wrapper + kPad), byte_at(memory, wrapper + kSlowStart), kPadReload}, {});
  const std::uint32_t direction = services.value("pad_edges", -1);
  if (direction == menu_list::kUp || direction == menu_list::kDown) sfx(kSoundMove);
  const std::uint32_t list = word_at(memory, wrapper + kList);
  if (list == 0) return;
  vcall_list("list_v5", list, kListNavigate, {direction});
  vcall_list("list_v4", list, kListStep);
}

std::uint32_t MenuToolkit::wrapper_poll(std::uint32_t wrapper) {
  auto& memory = bridge.memory;
  const std::uint32_t pad = pad_record(memory, wrapper);
  const std::uint32_t start = shell::trigger(pad, shell::button::kStart);
  const std::uint32_t cross = shell::trigger(pad, shell::button::kCross);
  if (global_byte(memory, start) != 0 || global_byte(memory, cross) != 0) {
    set_global_byte(memory, start, 0);
    set_global_byte(memory, cross, 0);
    std::uint32_t choice = kNoChoice;
    const std::int32_t entries = stored_entries(memory, wrapper);
    for (std::int32_t i = 0; i < entries; ++i) {
      const std::uint32_t entry = entry_at(memory, wrapper, i);
      if (entry != 0 && byte_at(memory, entry + item::kHighlighted) != 0) {
        choice = word_at(memory, entry + item::kId);
        break;
      }
    }
    set_word_at(memory, wrapper + kResult, choice);
    sfx(kSoundConfirm);
    return 1;
  }
  const std::uint32_t back = shell::trigger(pad, shell::button::kTriangle);
  if (global_byte(memory, back) == 0) return 0;
  set_global_byte(memory, back, 0);
  set_word_at(memory, wrapper + kResult, kNoChoice);
  sfx(kSoundBack);
  return 1;
}

}  // namespace plankrun::runtime::frontend
