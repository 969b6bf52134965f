// Mouse picking of menus and menu items: the shell's text menus, menu lists
// and grids, buttons, column lists, arrow bars and sliders. A picker moves a
// widget's highlight to what lies under the pointer and turns a click (the
// release of the button) into the pad button word the widget answers to.

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "runtime/bridge/retail_checks.h"
#include "runtime/pcplatform/menu_mouse_globals.h"
#include "runtime/pcplatform/net_game.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace menumouse;

constexpr std::uint32_t kSetLine = 0x44B770;        // CMenu__SetLine
constexpr std::uint32_t kListHighlight = 0x470B20;  // MenuList_Highlight

// A menu item.
constexpr std::uint32_t kItemClickButtons = 4;  // u16
constexpr std::uint32_t kItemId = 8;
constexpr std::uint32_t kItemSelectable = 12;  // byte
constexpr std::uint32_t kItemHighlighted = 14;  // byte
constexpr std::uint32_t kItemWidth = 20;
constexpr std::uint32_t kItemHeight = 24;
constexpr std::uint32_t kItemX = 28;
constexpr std::uint32_t kItemY = 32;

// The shell's text menu and its 24-byte entries.
constexpr std::uint32_t kMenuEntryCount = 9;  // byte
constexpr std::uint32_t kMenuFirstRowY = 16;
constexpr std::uint32_t kMenuRowHeight = 20;
constexpr std::uint32_t kMenuEntries = 36;
constexpr std::uint32_t kMenuEntrySize = 24;
constexpr std::uint32_t kEntryGap = 0;         // byte
constexpr std::uint32_t kEntryPresent = 1;     // byte
constexpr std::uint32_t kEntrySelectable = 2;  // byte
constexpr std::int32_t kRowX = 200;
constexpr std::int32_t kRowWidth = 200;

// A menu list.
constexpr std::uint32_t kListItems = 20;
constexpr std::uint32_t kListItemCount = 404;
constexpr std::uint32_t kListArea = 412;  // x, y, width, height

// A menu grid.
constexpr std::uint32_t kGridColumns = 4;
constexpr std::uint32_t kGridItemTable = 12;
constexpr std::uint32_t kGridColumn = 16;
constexpr std::uint32_t kGridRow = 20;
constexpr std::uint32_t kGridItemCount = 24;

// Column lists, arrow bars and sliders.
constexpr std::int32_t kRowSpan = 512;
constexpr std::int32_t kArrowReach = 20;
constexpr std::int32_t kArrowHalf = 10;
constexpr std::uint32_t kColumnOffsets = 212;
constexpr std::uint32_t kColumnCount = 228;
constexpr std::uint32_t kColumnLeftArrow = 248;
constexpr std::uint32_t kColumnRightArrow = 252;
constexpr std::uint32_t kBarLeftArrow = 112;
constexpr std::uint32_t kBarRightArrow = 116;
constexpr std::uint32_t kSliderText = 24;  // the text part, a menu item
constexpr std::uint32_t kSliderLeftArrow = 108;
constexpr std::uint32_t kSliderRightArrow = 112;
constexpr std::uint32_t kArrowX = 68;

}  // namespace

bool NetGame::element_hook(std::uint32_t object) {
  return (bridge.virtual_call(object, kElementHookSlot) & 0xFF) != 0;
}

bool NetGame::image_hit(std::uint32_t image) {
  return (bridge.virtual_call(image, kImagePointerSlot) & 0xFF) != 0;
}

bool NetGame::arrow_hits(std::uint32_t left, std::uint32_t right, std::int32_t y, std::int32_t height) {
  const auto& memory = bridge.memory;
  bool hit = false;
  const std::pair<std::uint32_t, std::uint32_t> arrows[] = {{left, kPadLeft}, {right, kPadRight}};
  for (const auto& [arrow, buttons] : arrows) {
    if (arrow == 0) continue;
    const std::int32_t x = int_word(memory, arrow + kArrowX);
    if (hit_rect(wrap_sub(x, kArrowHalf), y, 2 * kArrowHalf, height) != 0) {
      set_pending_buttons(buttons);
      hit = true;
    }
  }
  return hit;
}

// 0x4DD520 MenuRows_PickByMouse
std::uint32_t NetGame::pick_row(std::uint32_t menu) {
  const auto& memory = bridge.memory;
  const std::uint32_t count = byte(memory, menu + kMenuEntryCount);
  if (count == 0) return 0;
  const std::int32_t height = int_word(memory, menu + kMenuRowHeight);
  std::int32_t y = wrap_sub(int_word(memory, menu + kMenuFirstRowY), height / 2);
  std::uint32_t result = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t entry = menu + kMenuEntries + kMenuEntrySize * i;
    // An absent entry takes no room.
    if (byte(memory, entry + kEntryPresent) == 0) continue;
    if (byte(memory, entry + kEntrySelectable) != 0 && hit_rect(kRowX, y, kRowWidth, height) != 0) {
      // A resting pointer is reported but does not move the menu line.
      const bool resting = byte(memory, kMoved) == 0 && !clicked(memory) && word(memory, kButtons) == 0;
      if (!resting) {
        bridge.thiscall(kSetLine, menu, {i});
        if (clicked(memory)) set_pending_buttons(kPadConfirm);
      }
      result = 1;
    }
    y = wrap_add(y, wrap_add(static_cast<std::int32_t>(byte(memory, entry + kEntryGap)), height));
  }
  return result;
}

// 0x4DC480 MenuList_PickByMouse
std::uint32_t NetGame::menu_list_pick(std::uint32_t list) {
  const auto& memory = bridge.memory;
  const std::uint32_t area = list + kListArea;
  if (hit_rect(int_word(memory, area), int_word(memory, area + 4), int_word(memory, area + 8),
               int_word(memory, area + 12)) == 0) {
    return 0;
  }
  // The count is read again for every item, as the list may change under a hook.
  for (std::int32_t i = 0; i < int_word(memory, list + kListItemCount); ++i) {
    const std::uint32_t item = word(memory, list + kListItems + 4 * static_cast<std::uint32_t>(i));
    if (byte(memory, kMoved) == 0) continue;
    if (!element_hook(item) || byte(memory, item + kItemSelectable) == 0) continue;
    if (word(memory, kPromptHold) != 0) continue;
    if (byte(memory, kHoverHighlight) == 0 && word(memory, kButtons) == 0) continue;
    bridge.thiscall(kListHighlight, list, {word(memory, item + kItemId)});
  }
  return 1;
}

// 0x4DC530 MenuGrid_PickByMouse
std::uint32_t NetGame::grid_pick(std::uint32_t grid) {
  auto& memory = bridge.memory;
  if (byte(memory, kMoved) == 0) return 0;
  for (std::int32_t i = 0; i < int_word(memory, grid + kGridItemCount); ++i) {
    // Retail divides by the column count for every item, before anything else.
    const std::int32_t columns = int_word(memory, grid + kGridColumns);
    if (columns == 0) throw std::runtime_error("division fault in the item grid");
    const std::uint32_t item = word(memory, word(memory, grid + kGridItemTable) + 4 * static_cast<std::uint32_t>(i));
    if (item == 0 || !element_hook(item) || byte(memory, item + kItemSelectable) == 0) continue;
    if (byte(memory, kHoverHighlight) == 0 && word(memory, kButtons) == 0) continue;
    set_word(memory, grid + kGridRow, static_cast<std::uint32_t>(checked_divide(i, columns, "MenuGrid_PickByMouse")));
    set_word(memory, grid + kGridColumn, static_cast<std::uint32_t>(i % columns));
    set_half(memory, item + kItemClickButtons, kPadConfirm);
  }
  return 0;
}

// 0x4DC5C0 Button_PickByMouse (also entered at 0x4DC630)
std::uint32_t NetGame::button_pick(std::uint32_t item) {
  auto& memory = bridge.memory;
  if (hit_rect(int_word(memory, item + kItemX), int_word(memory, item + kItemY), int_word(memory, item + kItemWidth),
               int_word(memory, item + kItemHeight)) == 0) {
    return 0;
  }
  set_word(memory, kHoveredItem, word(memory, item + kItemId));
  const std::uint32_t buttons = half(memory, item + kItemClickButtons);
  if (clicked(memory) && buttons != 0 && byte(memory, item + kItemSelectable) != 0) set_pending_buttons(buttons);
  return 1;
}

// 0x4DC8A0 RightButton_PickByMouse
std::uint32_t NetGame::right_button_pick(std::uint32_t item) {
  const std::uint32_t hit = button_pick(item);
  // The later injection replaces the button's own: a click steps right.
  if (hit != 0 && clicked(bridge.memory)) set_pending_buttons(kPadRight);
  return hit;
}

// 0x4DC640 ColumnList_PickByMouse
std::uint32_t NetGame::column_list_pick(std::uint32_t item) {
  auto& memory = bridge.memory;
  const std::int32_t x = int_word(memory, item + kItemX);
  const std::int32_t y = int_word(memory, item + kItemY);
  const std::int32_t height = int_word(memory, item + kItemHeight);
  if (hit_rect(x, y, kRowSpan, height) == 0) return 0;

  const std::int32_t columns = int_word(memory, item + kColumnCount);
  const auto offset = [&](std::int32_t k) {
    return int_word(memory, item + kColumnOffsets + 4 * static_cast<std::uint32_t>(k));
  };
  std::int32_t widest = 0;
  for (std::int32_t k = 0; k < columns; ++k) widest = std::max(widest, offset(k));
  const std::int32_t pointer_x = int_word(memory, kPointerX);
  const bool far = pointer_x > wrap_add(wrap_add(x, widest), kArrowReach);
  if (!far) {
    set_word(memory, kHoveredColumn, static_cast<std::uint32_t>(wrap_sub(columns, 1)));
    for (std::int32_t i = 0; i < wrap_sub(columns, 1); ++i) {
      if (pointer_x <= wrap_add(x, offset(i + 1))) {
        set_word(memory, kHoveredColumn, static_cast<std::uint32_t>(i));
        break;
      }
    }
  }

  if (byte(memory, item + kItemHighlighted) != 0 && clicked(memory)) {
    const bool arrow = arrow_hits(word(memory, item + kColumnLeftArrow), word(memory, item + kColumnRightArrow), y,
                                  height);
    const std::uint32_t buttons = half(memory, item + kItemClickButtons);
    // A click on a column waits for the pending buttons to be taken.
    if (!far && !arrow && buttons != 0 && half(memory, kPendingButtons) == 0) set_pending_buttons(buttons);
  }
  set_word(memory, kHoveredItem, word(memory, item + kItemId));
  return far ? 0 : 1;
}

// 0x4DC8D0 ArrowBar_PickByMouse
std::uint32_t NetGame::arrow_pair_pick(std::uint32_t item) {
  auto& memory = bridge.memory;
  const std::int32_t y = int_word(memory, item + kItemY);
  const std::int32_t height = int_word(memory, item + kItemHeight);
  if (hit_rect(int_word(memory, item + kItemX), y, kRowSpan, height) == 0) return 0;
  // The right arrow must be present: its x is read first.
  const std::int32_t right_x = int_word(memory, word(memory, item + kBarRightArrow) + kArrowX);
  const bool near = int_word(memory, kPointerX) <= wrap_add(right_x, kArrowReach);
  if (byte(memory, item + kItemHighlighted) != 0 && clicked(memory)) {
    const bool arrow = arrow_hits(word(memory, item + kBarLeftArrow), word(memory, item + kBarRightArrow), y, height);
    // A click on the bar steps it to the right.
    if (near && !arrow) set_pending_buttons(kPadRight);
  }
  set_word(memory, kHoveredItem, word(memory, item + kItemId));
  return near ? 1 : 0;
}

// 0x4DC7B0 Slider_PickByMouse
std::uint32_t NetGame::slider_pick(std::uint32_t slider) {
  auto& memory = bridge.memory;
  const std::uint32_t text = slider + kSliderText;
  const std::int32_t y = int_word(memory, text + kItemY);
  const std::int32_t height = int_word(memory, text + kItemHeight);
  if (hit_rect(int_word(memory, text + kItemX), y, kRowSpan, height) == 0) return 0;
  const std::int32_t right_x = int_word(memory, word(memory, slider + kSliderRightArrow) + kArrowX);
  const bool near = int_word(memory, kPointerX) <= wrap_add(right_x, kArrowReach);
  if (clicked(memory)) {
    const bool arrow =
        arrow_hits(word(memory, slider + kSliderLeftArrow), word(memory, slider + kSliderRightArrow), y, height);
    const std::uint32_t buttons = half(memory, text + kItemClickButtons);
    if (near && !arrow && buttons != 0) set_pending_buttons(buttons);
  }
  set_word(memory, kHoveredItem, word(memory, text + kItemId));
  return near ? 1 : 0;
}

}  // namespace plankrun::runtime::pcplatform
