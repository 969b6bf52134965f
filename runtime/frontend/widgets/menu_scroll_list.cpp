// The scroll list: a menu list whose column may be taller than its window.
// It keeps each item's offset in the column, shows and clips a window of it,
// eases the window towards the highlighted item a little every frame and
// jumps it to the other end when the highlight wraps. The list's own
// arrows, box and highlight routines work on it unchanged. A search that
// presumes an enabled item stops after one pass and moves nothing.
#include <algorithm>
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/frontend/widgets/menu_list_fields.h"
#include "runtime/frontend/widgets/menu_toolkit.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace menu_list;
namespace item = menu_item;

// ScrollList, 848 bytes: the menu list's fields up to +432, then these.
constexpr std::uint32_t kSeparators = 436;
// While this byte is set, the first layout narrows the list to its widest item. The constructor
// clears it, so it has to be set between construction and that layout to have an effect.
constexpr std::uint32_t kFitWidth = 440;    // byte
constexpr std::uint32_t kClipMargin = 441;  // byte
// One word per slot, the distance from the top of the column to the item, written when the item is
// added. 444 + 4 * 96 = 828, exactly where the next field starts.
constexpr std::uint32_t kOffsets = 444;     // 96 words
constexpr std::uint32_t kSpare = 828;
// Top and bottom are the window's edges in column coordinates, not screen ones. Code that moves
// one must move the other by the same amount, so that their difference stays the window height.
constexpr std::uint32_t kTop = 832;
constexpr std::uint32_t kBottom = 836;
constexpr std::uint32_t kScrollSpacing = 840;
constexpr std::uint32_t kMeasured = 844;  // byte

// The list's own slots it calls on itself.
constexpr std::uint32_t kListLayout = 2, kListSlot7 = 7;

constexpr std::uint32_t kSoftwareRenderer = 0x29DA3A0;
constexpr std::uint32_t kScreenHeight = 0x527D54;
constexpr std::int32_t kScreenWidth = 512;
constexpr std::uint32_t kSeparatorRgb[] = {64, 64, 128};

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The count comes from guest memory, so it is held to 0..kSlots before it bounds a loop; a value
// outside that range would index past the item and offset arrays.
std::int32_t count_of(const flat_memory::RetailMemory& memory, std::uint32_t list) {
  return std::clamp(int_at(memory, list + kCount), 0, kSlots);
}

std::int32_t offset_of(const flat_memory::RetailMemory& memory, std::uint32_t list, std::int32_t slot) {
  return int_at(memory, list + kOffsets + 4 * static_cast<std::uint32_t>(slot));
}

std::int32_t height_of(const flat_memory::RetailMemory& memory, std::uint32_t entry) {
  return int_at(memory, entry + item::kHeight);
}

}  // namespace

// Starts an empty list with its window at the top of the column, from 0 to `height`. That height
// is only a request: the first layout replaces it with one that fits whole items. The spacing goes
// to the scroll list's own field, which both scroll_add and scroll_layout read.
std::uint32_t MenuToolkit::scroll_construct(std::uint32_t list, std::int32_t x, std::int32_t y, std::int32_t width,
                                            std::int32_t height, std::int32_t centre_x, std::uint32_t spare,
                                            std::int32_t spacing, std::int32_t item_pulse) {
  auto& memory = bridge.memory;
  set_word_at(memory, list + item::kVtable, menu_vtable::kScrollList);
  for (std::uint32_t slot = 0; slot < kSlots; ++slot) set_word_at(memory, list + kItems + 4 * slot, 0);
  set_word_at(memory, list + kCentreX, word(centre_x));
  set_word_at(memory, list + kX, word(x));
  set_word_at(memory, list + kY, word(y));
  set_word_at(memory, list + kWidth, word(width));
  set_word_at(memory, list + kCount, 0);
  set_word_at(memory, list + kHeight, word(height));
  set_word_at(memory, list + kBottom, word(height));
  set_word_at(memory, list + kScrollSpacing, word(spacing));
  set_word_at(memory, list + kSpare, spare);
  for (const std::uint32_t field : {kRightArrow, kLeftArrow, kArrowGap, kTop, kHighlighted, kSeparators}) {
    set_word_at(memory, list + field, 0);
  }
  set_byte_at(memory, list + kBoxVisible, 0);
  set_byte_at(memory, list + kFitWidth, 0);
  set_byte_at(memory, list + kMeasured, 0);
  set_word_at(memory, list + kItemPulse, word(item_pulse));
  set_byte_at(memory, list + kClipMargin, 1);
  return list;
}

void MenuToolkit::scroll_destroy(std::uint32_t list) { list_destroy(list); }

std::uint32_t MenuToolkit::scroll_delete(std::uint32_t list, std::uint32_t flags) { return list_delete(list, flags); }

// Each offset builds on the previous item's offset and height, so an item needs its final height
// before the next one is added. With heights of 20 and a spacing of 4 the offsets run 0, 24, 48.
void MenuToolkit::scroll_add(std::uint32_t list, std::uint32_t entry) {
  auto& memory = bridge.memory;
  const std::int32_t count = int_at(memory, list + kCount);
  if (count >= kSlots) {
    bridge.services.assert_failed(kAssertFull);
    return;  // there is no 97th slot
  }
  // A negative count is treated as an empty list, so the item lands in slot 0 at offset 0.
  const std::int32_t at = std::max(count, 0);
  std::int32_t offset = 0;
  if (at > 0) {
    const std::uint32_t previous = slot_item(memory, list, at - 1);
    offset = wrap_add(wrap_add(offset_of(memory, list, at - 1), height_of(memory, previous)),
                      int_at(memory, list + kScrollSpacing));
  }
  set_word_at(memory, list + kItems + 4 * static_cast<std::uint32_t>(at), entry);
  set_word_at(memory, list + kOffsets + 4 * static_cast<std::uint32_t>(at), word(offset));
  set_word_at(memory, list + kCount, word(at + 1));
  set_half_at(memory, entry + item::kClickButtons, kClickCross);
}

// Places the whole column, including items outside the window, then repairs the highlight. On the
// first call it also fixes the window's size. Positions are summed from the current heights, not
// from the stored offsets.
void MenuToolkit::scroll_layout(std::uint32_t list) {
  auto& memory = bridge.memory;
  const std::int32_t count = count_of(memory, list);
  const std::int32_t spacing = int_at(memory, list + kScrollSpacing);
  const std::int32_t indent = list_indent(list);
  // Scrolling is just this subtraction: with the list at y 100 and the window's top at 30, the
  // first item is placed at 70, above the window.
  std::int32_t cy = wrap_sub(int_at(memory, list + kY), int_at(memory, list + kTop));
  for (std::int32_t slot = 0; slot < count; ++slot) {
    const std::uint32_t entry = slot_item(memory, list, slot);
    list_place_item(list, entry, indent, cy);
    cy = wrap_add(cy, wrap_add(height_of(memory, entry), spacing));
  }
  if (count > 0 && !enabled_at(memory, list, int_at(memory, list + kHighlighted))) {
    // One step only, onto whatever item follows.
    const std::int32_t next = int_at(memory, list + kHighlighted) + 1;
    set_word_at(memory, list + kHighlighted, word(next >= count ? 0 : next));
  }
  vcall_item("item_highlight", list_current(list), kHighlight, {1});
  if (byte_at(memory, list + kMeasured) != 0) return;

  // The first layout: the window becomes as tall as the first items that
  // fill the requested height, or the whole column when it is shorter.
  const std::int32_t requested = int_at(memory, list + kHeight);
  std::int32_t sum = 0, widest = 0;
  // Each item counts with the spacing after it, and the last spacing comes off below. For a
  // request of 100 with heights of 20 and a spacing of 4, the sums 24, 48, 72, 96, 120 stop at the
  // fifth item and leave 116.
  for (std::int32_t slot = 0; slot < kSlots; ++slot) {
    const std::uint32_t entry = slot_item(memory, list, slot);
    if (entry == 0) continue;
    sum = wrap_add(sum, wrap_add(height_of(memory, entry), spacing));
    if (sum >= requested) break;
  }
  sum = wrap_sub(sum, spacing);
  set_word_at(memory, list + kHeight, word(sum));
  // Bottom can equal the height here because the constructor left top at 0.
  set_word_at(memory, list + kBottom, word(sum));
  // The width is taken over every stored item, not just those that fit the window, so it still
  // suits the items scrolled in later.
  for (std::int32_t slot = 0; slot < kSlots; ++slot) {
    const std::uint32_t entry = slot_item(memory, list, slot);
    if (entry != 0) widest = std::max(widest, int_at(memory, entry + item::kWidth));
  }
  if (byte_at(memory, list + kFitWidth) != 0) {
    if (int_at(memory, list + kCentreX) == 1) {
      const std::int32_t half_widest = static_cast<std::int32_t>(static_cast<std::uint32_t>(widest) >> 1);
      // Keeps the box's centre in place while it narrows, so the old width must be read before it
      // is overwritten below. X 100, width 200 and a widest item of 80 give 100 + 100 - 40 = 160.
      const std::int32_t x = wrap_add(int_at(memory, list + kX), int_at(memory, list + kWidth) >> 1);
      set_word_at(memory, list + kX, word(wrap_sub(x, half_widest)));
    }
    set_word_at(memory, list + kWidth, word(widest));
  }
  set_byte_at(memory, list + kMeasured, 1);
}

// One frame of easing: if the highlighted item sticks out above or below the window, both edges
// move towards it; if it is fully inside, they stay. The layout and snap run in either case.
void MenuToolkit::scroll_follow(std::uint32_t list) {
  auto& memory = bridge.memory;
  vcall_list("list_v7", list, kListSlot7);
  const std::int32_t offset = offset_of(memory, list, int_at(memory, list + kHighlighted));
  const std::int32_t item_bottom = wrap_add(offset, height_of(memory, list_current(list)));
  const std::int32_t window = int_at(memory, list + kHeight);
  std::int32_t top = int_at(memory, list + kTop);
  std::int32_t bottom = int_at(memory, list + kBottom);
  // Half the remaining distance each frame, at least one line, never past.
  const auto step_of = [](std::int32_t distance) { return std::max(distance >> 1, 1); };
  // A window top of 100 and an item at 60 give the tops 80, 70, 65, 63, 62, 61, 60 over seven
  // frames. Without the minimum step of one, halving a distance of 1 would give 0 and the window
  // would stop short.
  if (const std::int32_t above = wrap_sub(top, offset); above > 0) {
    const std::int32_t step = step_of(above);
    top = wrap_sub(top, step);
    bottom = wrap_sub(bottom, step);
    if (top < offset) {
      top = offset;
      bottom = wrap_add(offset, window);
    }
  } else if (const std::int32_t below = wrap_sub(item_bottom, bottom); below > 0) {
    const std::int32_t step = step_of(below);
    top = wrap_add(top, step);
    bottom = wrap_add(bottom, step);
    if (bottom > item_bottom) {
      bottom = item_bottom;
      top = wrap_sub(bottom, window);
    }
  }
  // The edges are stored before the layout call because the layout reads top to place the items.
  // The snap follows it, once the items have their new positions.
  set_word_at(memory, list + kTop, word(top));
  set_word_at(memory, list + kBottom, word(bottom));
  vcall_list("list_v2", list, kListLayout);
  const std::int32_t count = count_of(memory, list);
  for (std::int32_t slot = 0; slot < count; ++slot) vcall_item("item_snap", slot_item(memory, list, slot), kSnap);
}

// Takes the highlight off the current item, passes directions 0 and 1 on to that item, moves the
// highlight for up and down, then lights whichever item is current, even if nothing moved.
void MenuToolkit::scroll_navigate(std::uint32_t list, std::uint32_t direction) {
  auto& memory = bridge.memory;
  const std::uint32_t before = list_current(list);
  vcall_item("item_highlight", before, kHighlight, {0});
  if (direction < 2) vcall_item("item_navigate", before, kNavigate, {direction});
  const std::int32_t old = int_at(memory, list + kHighlighted);
  const std::int32_t count = count_of(memory, list);
  if ((direction == kUp || direction == kDown) && count > 0) {
    std::int32_t top = int_at(memory, list + kTop);
    std::int32_t bottom = int_at(memory, list + kBottom);
    std::int32_t at = old;
    bool found = false;
    // At most `count` steps, so the search can come back round to its starting slot but no
    // further. The edges change only in locals until an enabled item is found.
    for (std::int32_t tried = 0; tried < count && !found; ++tried) {
      if (direction == kUp) {
        if (--at < 0) {  // wrapped: the window to the end of the column
          at = count - 1;
          // The view is negative here, the window height with its sign turned. For a window of 0
          // to 100 and a last item at 300 with height 20, bottom becomes 320 and top 220.
          const std::int32_t view = wrap_sub(top, bottom);
          bottom = wrap_add(offset_of(memory, list, at), height_of(memory, slot_item(memory, list, at)));
          top = wrap_add(bottom, view);
        }
      } else if (++at >= count) {  // wrapped: the window to the top
        at = 0;
        const std::int32_t view = wrap_sub(bottom, top);
        top = offset_of(memory, list, 0);
        bottom = wrap_add(top, view);
      }
      // The jump is made where the search wraps, even if the item there is disabled. The search
      // then goes on from that end, and scroll_follow eases over any distance left.
      found = enabled_at(memory, list, at);
    }
    if (found) {
      set_word_at(memory, list + kHighlighted, word(at));
      set_word_at(memory, list + kTop, word(top));
      set_word_at(memory, list + kBottom, word(bottom));
    }
  }
  const std::uint32_t current = list_current(list);
  vcall_item("item_highlight", current, kHighlight, {1});
  // The pulse restarts only when the highlight reached a different slot, so a press that moves
  // nothing does not disturb the running one.
  if (int_at(memory, list + kHighlighted) != old) set_word_at(memory, current + item::kPulse, word(kPulseStart));
}

void MenuToolkit::scroll_draw(std::uint32_t list) {
  auto& memory = bridge.memory;
  const std::int32_t y = int_at(memory, list + kY);
  const std::int32_t height = int_at(memory, list + kHeight);
  const std::int32_t window_end = wrap_add(y, height);
  const std::uint32_t current = list_current(list);
  // The arrows aim at the middle of the highlighted item, which can lie outside the window while
  // it is still easing. They are held to the window's lines: for y 100 and height 100, between 100
  // and 199.
  std::int32_t arrow_y = wrap_add(height_of(memory, current) >> 1, int_at(memory, current + item::kY));
  if (arrow_y >= window_end) arrow_y = wrap_sub(window_end, 1);
  if (arrow_y < y) arrow_y = y;
  list_draw_arrows(list, arrow_y);

  const bool software = global_word(memory, kSoftwareRenderer) != 0;
  const auto screen_height = static_cast<std::int32_t>(global_word(memory, kScreenHeight));
  const std::int32_t margin = byte_at(memory, list + kClipMargin) != 0 ? 1 : 0;
  const std::int32_t x = int_at(memory, list + kX);
  const std::int32_t width = int_at(memory, list + kWidth);
  // The margin widens the clip by one line above and one below: y 100 and height 50 become 99 and
  // 52. The width is unchanged.
  const auto clip = [&] { fill_rect(x, wrap_sub(y, margin), width, wrap_add(height, 2 * margin)); };
  const bool separators = word_at(memory, list + kSeparators) != 0;

  // The two renderers get the same rectangles in mirrored order. Software takes the window clip
  // before each item and the full screen at the end; the other takes the full screen first and the
  // clip after each item. Keep both sides in step when changing either.
  if (!software) fill_rect(0, 0, kScreenWidth, screen_height);
  for (std::int32_t slot = kSlots - 1; slot >= 0; --slot) {
    const std::uint32_t entry = slot_item(memory, list, slot);
    if (entry == 0) continue;
    const std::int32_t item_y = int_at(memory, entry + item::kY);
    // Only the item's top edge is tested. For a window from 100 to 200, an item at 95 is skipped
    // whole, while one at 195 is drawn and left to the clip.
    if (item_y < y || item_y > window_end) continue;  // both window edges are inside
    if (software) clip();
    vcall_item("item_draw", entry, kDraw);
    if (separators) {
      // The separator is a box one line high, starting two lines below the item's bottom edge and
      // as wide as the list rather than the item.
      const std::int32_t line_y = wrap_add(wrap_add(item_y, height_of(memory, entry)), 2);
      bridge.services.note("frame_box",
                           {word_at(memory, entry + item::kX), word(line_y), word(width), 1, kSeparatorRgb[0],
                            kSeparatorRgb[1], kSeparatorRgb[2]},
                           {});
    }
    if (!software) clip();
  }
  if (software) fill_rect(0, 0, kScreenWidth, screen_height);
  list_draw_box(list);
}

}  // namespace plankrun::runtime::frontend
