// The vertical menu list: up to 96 items in one column, a grey box, arrows
// beside the highlighted item, and the highlight moved over the enabled
// items. The list calls its items only through their virtual slots. A search
// that presumes an enabled item stops after one pass and moves nothing.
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
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
namespace item = menu_item;

using namespace menu_list;

// Slot number on the list's own vtable, called by list_navigate as its last step. The slot numbers
// from menu_list are for the items.
constexpr std::uint32_t kListSlot7 = 7;
constexpr std::uint32_t kBoxGrey = 60;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Steps the highlight by `step` (wrapping within the count, each index
// stored) until an enabled item; after a whole pass without one the
// highlight goes back where it was.
void step_to_enabled(flat_memory::RetailMemory& memory, std::uint32_t list, std::int32_t step) {
  // Count and start are read once, so the pass is bounded even though kHighlighted changes on each
  // step. With a count of 0 the loop is skipped and the same index is written back.
  const std::int32_t count = int_at(memory, list + kCount);
  const std::int32_t start = int_at(memory, list + kHighlighted);
  std::int32_t at = start;
  // The starting item is tested last. With count 3, start 2 and step 1 the order is 0, 1, 2; with
  // step -1 and start 0 it is 2, 1, 0.
  for (std::int32_t tried = 0; tried < count; ++tried) {
    at += step;
    if (at < 0) at = count - 1;
    if (at >= count) at = 0;
    set_word_at(memory, list + kHighlighted, word(at));
    if (enabled_at(memory, list, at)) return;
  }
  // This matters when the start lay outside the count: with count 3, start 5 and step 1 the pass
  // ends on 2, and the index returns to 5.
  set_word_at(memory, list + kHighlighted, word(start));
}

}  // namespace

// Gives the guest address held in the highlighted slot, or 0 if that slot is empty. The index is
// used as stored, so callers depend on kHighlighted naming a filled slot.
std::uint32_t MenuToolkit::list_current(std::uint32_t list) {
  return slot_item(bridge.memory, list, int_at(bridge.memory, list + kHighlighted));
}

// Fills in the guest record field by field and returns its address. Items come later through
// list_add, arrows through list_set_arrows, and list_layout then turns the given rectangle into
// the fitted one.
std::uint32_t MenuToolkit::list_construct(std::uint32_t list, std::int32_t x, std::int32_t y, std::int32_t width,
                                          std::int32_t height, std::int32_t centre_x, std::int32_t centre_y,
                                          std::int32_t spacing, std::int32_t item_pulse) {
  auto& memory = bridge.memory;
  set_word_at(memory, list + item::kVtable, menu_vtable::kList);
  // Every slot must start at 0, because drawing and the searches by id walk all 96 slots and take
  // a nonzero word for an item.
  for (std::uint32_t slot = 0; slot < kSlots; ++slot) set_word_at(memory, list + kItems + 4 * slot, 0);
  set_word_at(memory, list + kCount, 0);
  set_word_at(memory, list + kX, word(x));
  set_word_at(memory, list + kY, word(y));
  set_word_at(memory, list + kWidth, word(width));
  set_word_at(memory, list + kHeight, word(height));
  set_word_at(memory, list + kCentreX, word(centre_x));
  set_word_at(memory, list + kLeftArrow, 0);
  set_word_at(memory, list + kRightArrow, 0);
  set_word_at(memory, list + kArrowGap, 0);
  set_word_at(memory, list + kHighlighted, 0);
  set_byte_at(memory, list + kBoxVisible, 0);
  set_word_at(memory, list + kCentreY, word(centre_y));
  set_word_at(memory, list + kItemPulse, word(item_pulse));
  set_word_at(memory, list + kSpacing, word(spacing));
  return list;
}

// Only the vtable word at offset 0 changes. The items and arrow images are not freed here; the
// list just holds their addresses.
void MenuToolkit::list_destroy(std::uint32_t list) { set_word_at(bridge.memory, list, item::kBaseVtable); }

// Bit 0 of the flags asks for the record's memory to be released as well. The address is returned
// either way, and after a release it is just a number.
std::uint32_t MenuToolkit::list_delete(std::uint32_t list, std::uint32_t flags) {
  list_destroy(list);
  if ((flags & 1) != 0) operator_delete(list);
  return list;
}

void MenuToolkit::list_set_arrows(std::uint32_t list, std::uint32_t left, std::uint32_t right, std::int32_t gap) {
  auto& memory = bridge.memory;
  set_word_at(memory, list + kRightArrow, right);
  set_word_at(memory, list + kArrowGap, word(gap));
  set_word_at(memory, list + kLeftArrow, left);
  // The images themselves are changed: the arrows get opposite horizontal anchors and the same
  // vertical one, to suit the points list_draw_arrows gives them. An address of 0 means no arrow
  // and must not be written through.
  if (left != 0) {
    set_byte_at(memory, left + kImageAnchorX, 2);
    set_byte_at(memory, left + kImageAnchorY, 1);
  }
  if (right != 0) {
    set_byte_at(memory, right + kImageAnchorX, 0);
    set_byte_at(memory, right + kImageAnchorY, 1);
  }
}

// Measures the items, shrinks the list's rectangle around them and then places each one. The
// fitted size replaces the given one, so a second call with unchanged items centres inside an
// exact fit and moves nothing.
void MenuToolkit::list_layout(std::uint32_t list) {
  auto& memory = bridge.memory;
  const std::int32_t count = std::min(int_at(memory, list + kCount), kSlots);
  const std::int32_t spacing = int_at(memory, list + kSpacing);
  std::int32_t widest = 0, sum = 0;
  for (std::int32_t slot = 0; slot < count; ++slot) {
    const std::uint32_t entry = slot_item(memory, list, slot);
    widest = std::max(widest, int_at(memory, entry + item::kWidth));
    // Spacing is counted after every item, the last one too: three items of height 20 with spacing
    // 4 make 72.
    sum = wrap_add(sum, wrap_add(spacing, int_at(memory, entry + item::kHeight)));
  }
  const std::int32_t centre_x = int_at(memory, list + kCentreX);
  if (int_at(memory, list + kCentreY) == 1) {
    const std::int32_t y = int_at(memory, list + kY);
    // The given height must be read here, before the sum overwrites it. With y 40, height 200 and
    // sum 72 the list moves to 40 + 64 = 104; a sum larger than the height moves it up instead.
    set_word_at(memory, list + kY, word(wrap_add(y, wrap_sub(int_at(memory, list + kHeight), sum) >> 1)));
  }
  set_word_at(memory, list + kHeight, word(sum));
  if (centre_x == 1) {
    const std::int32_t half_widest = static_cast<std::int32_t>(static_cast<std::uint32_t>(widest) >> 1);
    const std::int32_t x = wrap_add(int_at(memory, list + kX), int_at(memory, list + kWidth) >> 1);
    // Keeps the middle of the given rectangle: x 100, width 300 and a widest item of 120 give 100
    // + 150 - 60 = 190. As above, the old width is needed before it is replaced.
    set_word_at(memory, list + kX, word(wrap_sub(x, half_widest)));
  }
  set_word_at(memory, list + kWidth, word(widest));
  // By this point kX, kY and kWidth must hold their fitted values, since list_place_item reads x
  // and width back from the list.
  const std::int32_t indent = list_indent(list);
  std::int32_t cy = int_at(memory, list + kY);
  for (std::int32_t slot = 0; slot < count; ++slot) {
    const std::uint32_t entry = slot_item(memory, list, slot);
    list_place_item(list, entry, indent, cy);
    cy = wrap_add(cy, wrap_add(int_at(memory, entry + item::kHeight), spacing));
  }
  // The stored index may name a disabled item, so the highlight moves down to the next enabled one
  // before any item is told it is highlighted. The highlighted slot must hold an item by now.
  if (!enabled_at(memory, list, int_at(memory, list + kHighlighted))) step_to_enabled(memory, list, 1);
  vcall_item("item_highlight", list_current(list), kHighlight, {1});
}

// Room left of the items when the list is not centred: the arrow gap plus twice the left arrow's
// width. A gap of 6 and a width of 16 give 38; without a left arrow it is the gap alone.
std::int32_t MenuToolkit::list_indent(std::uint32_t list) {
  auto& memory = bridge.memory;
  const std::uint32_t left = word_at(memory, list + kLeftArrow);
  std::int32_t indent = int_at(memory, list + kArrowGap);
  if (left != 0) {
    // The image width is a signed 16-bit field, so it is sign-extended before the sum.
    const auto arrow_width = static_cast<std::int16_t>(half_at(memory, left + kImageWidth));
    indent = wrap_add(indent, 2 * arrow_width);
  }
  return indent;
}

// Hands the list's centring flag and pulse setting down to the item and positions it through its
// virtual slot, so that each kind of item can react in its own way.
void MenuToolkit::list_place_item(std::uint32_t list, std::uint32_t entry, std::int32_t indent, std::int32_t y) {
  auto& memory = bridge.memory;
  const std::int32_t centre_x = int_at(memory, list + kCentreX);
  const std::int32_t x = int_at(memory, list + kX);
  const std::int32_t width = int_at(memory, list + kWidth);
  set_word_at(memory, entry + item::kAlign, word(centre_x));
  // Centring uses the item's own width: list x 190, list width 120 and item width 80 give 190 + 60
  // - 40 = 210. The indent plays no part in that case.
  const std::int32_t ix = centre_x == 1
                              ? wrap_sub(wrap_add(x, width >> 1), int_at(memory, entry + item::kWidth) >> 1)
                              : wrap_add(x, indent);
  vcall_item("item_set_position", entry, kSetPosition, {word(ix), word(y)});
  set_word_at(memory, entry + item::kPulseEnabled, word_at(memory, list + kItemPulse));
}

void MenuToolkit::list_draw(std::uint32_t list) {
  auto& memory = bridge.memory;
  const std::uint32_t current = list_current(list);
  // The arrows sit at the vertical middle of the highlighted item: y 104 and height 20 give 114.
  // This reads through the current item, so the highlighted slot must be filled.
  list_draw_arrows(list, wrap_add(int_at(memory, current + item::kHeight) >> 1, int_at(memory, current + item::kY)));
  // Goes from slot 95 down to 0 whatever the count is, which is why empty slots are tested for.
  for (std::int32_t slot = kSlots - 1; slot >= 0; --slot) {
    const std::uint32_t entry = slot_item(memory, list, slot);
    if (entry != 0) vcall_item("item_draw", entry, kDraw);
  }
  list_draw_box(list);
}

void MenuToolkit::list_draw_arrows(std::uint32_t list, std::int32_t y) {
  auto& memory = bridge.memory;
  const std::uint32_t current = list_current(list);
  const std::int32_t gap = int_at(memory, list + kArrowGap);
  const std::int32_t x = int_at(memory, current + item::kX);
  const std::uint32_t left = word_at(memory, list + kLeftArrow);
  const std::uint32_t right = word_at(memory, list + kRightArrow);
  // Both points are measured from the highlighted item and not from the list: x 210, width 80 and
  // gap 6 put the arrows at 204 and 296.
  if (left != 0) sprite_draw(left, wrap_sub(x, gap), y);
  if (right != 0) sprite_draw(right, wrap_add(wrap_add(x, int_at(memory, current + item::kWidth)), gap), y);
}

void MenuToolkit::list_draw_box(std::uint32_t list) {
  auto& memory = bridge.memory;
  if (byte_at(memory, list + kBoxVisible) == 0) return;
  // The box starts 2 above the list and is 3 taller: y 104 and height 72 become 102 and 75, so it
  // ends at 177, one past the list's 176.
  bridge.services.note("selection_box",
                       {word_at(memory, list + kX), word(wrap_sub(int_at(memory, list + kY), 2)),
                        word_at(memory, list + kWidth), word(wrap_add(int_at(memory, list + kHeight), 3)), kBoxGrey,
                        kBoxGrey, kBoxGrey},
                       {});
}

void MenuToolkit::list_snap_all(std::uint32_t list) {
  const std::int32_t count = std::min(int_at(bridge.memory, list + kCount), kSlots);
  for (std::int32_t slot = 0; slot < count; ++slot) {
    vcall_item("item_snap", slot_item(bridge.memory, list, slot), kSnap);
  }
}

// Left and right go to the highlighted item; up and down move the highlight. For every direction
// the highlight is taken off and put back, even if it stays on the same item.
void MenuToolkit::list_navigate(std::uint32_t list, std::uint32_t direction) {
  auto& memory = bridge.memory;
  if (direction == kLeft || direction == kRight) vcall_item("item_navigate", list_current(list), kNavigate, {direction});
  vcall_item("item_highlight", list_current(list), kHighlight, {0});
  // Read after the item has handled left or right, so an index changed during that call does not
  // count as a move below.
  const std::int32_t old = int_at(memory, list + kHighlighted);
  if (direction == kUp) step_to_enabled(memory, list, -1);
  if (direction == kDown) step_to_enabled(memory, list, 1);
  const std::uint32_t current = list_current(list);
  vcall_item("item_highlight", current, kHighlight, {1});
  // The pulse starts only when the index really changed. A list with a single enabled item
  // therefore gives no pulse on up or down.
  if (int_at(memory, list + kHighlighted) != old) set_word_at(memory, current + item::kPulse, word(kPulseStart));
  vcall_list("list_v7", list, kListSlot7);
}

// Appends the item's address without positioning it; list_layout has to run afterwards for sizes
// and places to be right.
void MenuToolkit::list_add(std::uint32_t list, std::uint32_t entry) {
  auto& memory = bridge.memory;
  const std::int32_t count = int_at(memory, list + kCount);
  if (count >= kSlots) {
    bridge.services.assert_failed(kAssertFull);
    return;  // there is no 97th slot
  }
  // A negative count is treated as 0, so the item lands in the first slot and the count becomes 1.
  set_word_at(memory, list + kItems + 4 * static_cast<std::uint32_t>(std::max(count, 0)), entry);
  set_word_at(memory, list + kCount, word(std::max(count, 0) + 1));
  // An item that already has its own click buttons keeps them.
  if (half_at(memory, entry + item::kClickButtons) == 0) set_half_at(memory, entry + item::kClickButtons, kClickCross);
}

// Goes by the items' own highlighted bytes, not by the list's index, and the first marked slot
// wins. If none is marked the result is 0xFFFFFFFF, which reads as -1 when signed.
std::uint32_t MenuToolkit::list_highlighted_id(std::uint32_t list) {
  auto& memory = bridge.memory;
  for (std::int32_t slot = 0; slot < kSlots; ++slot) {
    const std::uint32_t entry = slot_item(memory, list, slot);
    if (entry != 0 && byte_at(memory, entry + item::kHighlighted) != 0) return word_at(memory, entry + item::kId);
  }
  bridge.services.assert_failed(kAssertNoneHighlighted);
  return 0xFFFFFFFF;
}

// Moves the highlight to the first item with this id, whether it is enabled or not. Of several
// items sharing an id, the one in the lowest slot is taken.
void MenuToolkit::list_highlight(std::uint32_t list, std::uint32_t id) {
  auto& memory = bridge.memory;
  vcall_item("item_highlight", list_current(list), kHighlight, {0});
  std::int32_t slot = 0;
  set_word_at(memory, list + kHighlighted, 0);
  while (slot < kSlots) {
    const std::uint32_t entry = slot_item(memory, list, slot);
    if (entry != 0 && word_at(memory, entry + item::kId) == id) break;
    ++slot;
    // The stored index follows the search, so on a match it already names the slot that
    // list_current reads below.
    set_word_at(memory, list + kHighlighted, word(slot));
  }
  // After a miss the index stands at 96, and that word is kCount itself (20 + 4 * 96 = 404), not
  // an item. The old item has already lost its highlight and no other one gains it.
  if (slot == kSlots) {
    bridge.services.assert_failed(kAssertNoSuchId);
    set_word_at(memory, list + kHighlighted, 0);  // the index must name a slot
    return;
  }
  vcall_item("item_highlight", list_current(list), kHighlight, {1});
}

void MenuToolkit::list_highlight_first(std::uint32_t list) {
  auto& memory = bridge.memory;
  for (std::int32_t slot = 0; slot < kSlots; ++slot) {
    const std::uint32_t entry = slot_item(memory, list, slot);
    if (entry != 0 && byte_at(memory, entry + item::kEnabled) != 0) {
      // The choice is passed on by id, so if an earlier disabled item shares that id,
      // list_highlight settles on the earlier one.
      list_highlight(list, word_at(memory, entry + item::kId));
      return;
    }
  }
  // With nothing enabled the item in slot 0 is highlighted although it is disabled.
  const std::uint32_t first = slot_item(memory, list, 0);
  if (first == 0) {
    bridge.services.assert_failed(kAssertNoEnabled);
    return;  // no item to take an id from
  }
  list_highlight(list, word_at(memory, first + item::kId));
}

}  // namespace plankrun::runtime::frontend
