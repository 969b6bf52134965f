// The mouse hook of a menu page (a list of up to ten rows with a left and a
// right arrow beside the highlighted row): a click near an arrow on a row
// with left and right values presses that direction, and a hovered row sets
// what a click on it presses, the two left/right rows highlighting
// themselves.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/frontend/widgets/menu_toolkit.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::int_at;
using core::views::set_half_at;
using core::views::word_at;
namespace item = menu_item;

// The page's fields.
constexpr std::uint32_t kList = 508;
constexpr std::uint32_t kRows = 512;  // 10 words
constexpr std::uint32_t kLeftArrow = 904, kRightArrow = 908;
constexpr std::uint32_t kRowSlots = 10;
constexpr std::uint32_t kImageDrawnX = 68;  // int32 of an image

// The menu mouse's state in the 512 x 240 menu space.
constexpr std::uint32_t kMouseY = 0x6A13F4;
constexpr std::uint32_t kMouseHeld = 0x6A13F8;
constexpr std::uint32_t kClicked = 0x6A13FC, kMoved = 0x6A13FD, kCursorShown = 0x6A13FE;
constexpr std::int32_t kLowestArrowClick = 199;

constexpr std::uint32_t kHighlightedId = 0x470AB0, kHighlight = 0x470B20;
constexpr std::uint32_t kHitRect = 0x4DBF90, kSetPendingButtons = 0x4E4190;

constexpr std::uint16_t kLeft = 0x8000, kRight = 0x2000, kCross = 0x0040;

bool is_value_row(std::int32_t id) { return id == 3 || id == 4; }

}  // namespace

std::uint32_t MenuToolkit::page_mouse_hook(std::uint32_t page) {
  auto& memory = bridge.memory;
  const auto hit = [&](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const std::uint32_t answer = bridge.engine_value(
        kHitRect, {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(w),
                   static_cast<std::uint32_t>(h)});
    return (answer & 0xFF) != 0;
  };
  const auto press = [&](std::uint32_t bits) { bridge.engine(kSetPendingButtons, {bits}); };
  const std::uint32_t list = word_at(memory, page + kList);
  const std::uint32_t left_arrow = word_at(memory, page + kLeftArrow);
  const std::uint32_t right_arrow = word_at(memory, page + kRightArrow);

  if (global_byte(memory, kClicked) != 0 && global_int(memory, kMouseY) <= kLowestArrowClick) {
    const auto id = static_cast<std::int32_t>(bridge.engine_value(kHighlightedId, {list}));
    if (is_value_row(id)) {
      const std::int32_t top = global_int(memory, kMouseY) - 2;
      if (left_arrow != 0 && hit(int_at(memory, left_arrow + kImageDrawnX) - 10, top, 20, 4)) press(kLeft);
      if (right_arrow != 0 && hit(int_at(memory, right_arrow + kImageDrawnX) - 10, top, 20, 4)) press(kRight);
    }
  }

  for (std::uint32_t slot = 0; slot < kRowSlots; ++slot) {
    const std::uint32_t row = word_at(memory, page + kRows + 4 * slot);
    if (row == 0 || right_arrow == 0 || global_byte(memory, kMoved) == 0) continue;
    if (!hit(int_at(memory, row + item::kX), int_at(memory, row + item::kY),
             int_at(memory, right_arrow + kImageDrawnX) + 20, 2 * int_at(memory, row + item::kHeight))) {
      continue;
    }
    if (byte_at(memory, row + item::kEnabled) == 0) continue;
    if (global_byte(memory, kCursorShown) == 0 && global_word(memory, kMouseHeld) == 0) continue;
    const auto id = int_at(memory, row + item::kId);
    set_half_at(memory, row + item::kClickButtons, id >= -1 && id <= 1 ? kCross : kRight);
    if (is_value_row(id)) bridge.engine(kHighlight, {list, static_cast<std::uint32_t>(id)});
  }
  return 0;
}

}  // namespace plankrun::runtime::frontend
