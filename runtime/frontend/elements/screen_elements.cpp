// Screen elements and windows: construction, the eased movement toward the
// target, snapping, and the window's child table with its update, draw and
// destruction passes.
#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/guest_virtual_call.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/elements/window_base.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace element;

// Retail assertion texts.
constexpr std::uint32_t kAssertNullChild = 0x5378A4;
constexpr std::uint32_t kAssertFullWindow = 0x537880;

// One axis of the easing: a distance of at most 1 snaps; otherwise a quarter
// of the distance (rounded toward minus infinity), at least 1.
std::int32_t eased(std::int32_t current, std::int32_t target) {
  // The subtraction is done unsigned so that far-apart coordinates wrap instead of overflowing a
  // signed value.
  const auto distance = static_cast<std::int32_t>(static_cast<std::uint32_t>(target) - static_cast<std::uint32_t>(current));
  if (distance >= -1 && distance <= 1) return target;
  // The shift rounds down, so the two directions differ: from 0 toward 10 the step is 10 >> 2 = 2,
  // but from 10 toward 0 it is -10 >> 2 = -3.
  std::int32_t step = distance >> 2;
  // Only distances 2 and 3 shift to 0, and without this the element would stop short of its
  // target. Negative distances from -2 down already give at least -1.
  if (step == 0) step = 1;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(current) + static_cast<std::uint32_t>(step));
}

// Keeps the bit pattern, so a negative coordinate survives the trip through an unsigned guest
// word: -1 is stored as 0xFFFFFFFF.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

void WindowBase::virtual_call(std::string_view label, std::uint32_t slot, std::uint32_t object,
                              const std::vector<std::uint32_t>& words, std::string text) {
  // An intercept that returns true has handled the call, and nothing goes out to the bridge. It
  // sees the label, object and words, but not the text.
  if (intercept && intercept(label, object, words)) return;
  forward_virtual_call(bridge, label, slot, object, words, std::move(text));
}

// Shared tail of the delete methods: runs the given destroy method, then frees the block only if
// bit 0 of the flags is set. The address is returned even when the block was freed, so a caller
// may not read through it then.
std::uint32_t WindowBase::destroy_and_free(std::uint32_t object, std::uint32_t flags,
                                           void (WindowBase::*destroy)(std::uint32_t)) {
  (this->*destroy)(object);
  if ((flags & 1) != 0) bridge.services.note("operator_delete", {object}, {});
  return object;
}

// Sets the fields common to the element kinds. The window, text and sprite constructors call it
// first and then replace the vtable word with their own.
std::uint32_t WindowBase::element_construct(std::uint32_t object, std::int32_t x, std::int32_t y,
                                            std::int32_t start_x, std::int32_t start_y) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + kVtable, kElementVtable);
  set_word_at(memory, object + kTargetX, word(x));
  set_word_at(memory, object + kTargetY, word(y));
  // A start of -1 means the axis begins at its target and does not slide: x = 100 with start_x =
  // -1 gives a current x of 100. So -1 cannot be used as a real start coordinate.
  set_word_at(memory, object + kCurrentX, word(start_x == -1 ? x : start_x));
  set_word_at(memory, object + kCurrentY, word(start_y == -1 ? y : start_y));
  set_word_at(memory, object + kDrawLayer, 0);
  set_word_at(memory, object + kHidden, 0);
  set_word_at(memory, object + kDelay, 0);
  set_half_at(memory, object + kRootHalf, 0);
  return object;  // the arrived byte is left as it was
}

std::uint32_t WindowBase::element_delete(std::uint32_t object, std::uint32_t flags) {
  return destroy_and_free(object, flags, &WindowBase::element_destroy);
}

// Only the vtable word changes; the block itself is released by destroy_and_free.
void WindowBase::element_destroy(std::uint32_t object) { set_word_at(bridge.memory, object + kVtable, kRootVtable); }

// Advances the element by one step: the hook runs first, then either the delay counts down or both
// axes ease toward the target.
void WindowBase::element_update(std::uint32_t object) {
  auto& memory = bridge.memory;
  virtual_call("element_hook", kSlotHook, object);
  // Read after the hook, so a delay that the hook sets already holds in this same update.
  const std::int32_t delay = int_at(memory, object + kDelay);
  if (delay > 0) {
    // A delay of 3 uses up three updates without movement, and the fourth makes the first step.
    // The arrived byte is not touched meanwhile.
    set_word_at(memory, object + kDelay, word(delay - 1));
    return;
  }
  const std::int32_t target_x = int_at(memory, object + kTargetX);
  const std::int32_t x = eased(int_at(memory, object + kCurrentX), target_x);
  set_word_at(memory, object + kCurrentX, word(x));
  const std::int32_t target_y = int_at(memory, object + kTargetY);
  const std::int32_t y = eased(int_at(memory, object + kCurrentY), target_y);
  set_word_at(memory, object + kCurrentY, word(y));
  // Recomputed on every update that gets past the delay, so moving the target away from the
  // element clears the byte again at the next such update.
  set_byte_at(memory, object + kArrived, y == target_y && x == target_x ? 1 : 0);
}

// Jumps to the target without setting the arrived byte; the next update past the delay does that.
void WindowBase::element_snap_x(std::uint32_t object) {
  set_word_at(bridge.memory, object + kCurrentX, word_at(bridge.memory, object + kTargetX));
}

void WindowBase::element_snap_y(std::uint32_t object) {
  set_word_at(bridge.memory, object + kCurrentY, word_at(bridge.memory, object + kTargetY));
}

std::int32_t WindowBase::element_x(std::uint32_t object) { return int_at(bridge.memory, object + kCurrentX); }

std::int32_t WindowBase::element_y(std::uint32_t object) { return int_at(bridge.memory, object + kCurrentY); }

std::uint32_t WindowBase::window_construct(std::uint32_t object, std::int32_t x, std::int32_t y,
                                           std::int32_t start_x, std::int32_t start_y) {
  auto& memory = bridge.memory;
  element_construct(object, x, y, start_x, start_y);
  for (std::uint32_t i = 0; i < kChildSlots; ++i) set_word_at(memory, object + kChildren + 4 * i, 0);
  // Has to come after element_construct, which stores the plain element vtable.
  set_word_at(memory, object + kVtable, kWindowVtable);
  set_word_at(memory, object + kChildCount, 0);
  return object;
}

std::uint32_t WindowBase::window_delete(std::uint32_t object, std::uint32_t flags) {
  return destroy_and_free(object, flags, &WindowBase::window_destroy);
}

void WindowBase::window_destroy(std::uint32_t object) {
  auto& memory = bridge.memory;
  // Puts the window's own vtable back first, so virtual calls made on it while the children are
  // deleted reach the window's slots and not those of a derived type.
  set_word_at(memory, object + kVtable, kWindowVtable);
  // Goes through the whole table and not just the counted part, skipping free slots, so a gap
  // between children does not leave one behind.
  for (std::uint32_t i = 0; i < kChildSlots; ++i) {
    const std::uint32_t held = word_at(memory, object + kChildren + 4 * i);
    // The window owns its children: the flag word 1 asks each one to free its block as well as
    // destroy itself.
    if (held != 0) virtual_call("virtual_delete", kSlotDelete, held, {1});
  }
  set_word_at(memory, object + kVtable, kRootVtable);  // the slots and the count stay as they were
}

// Puts the child into the lowest free slot and raises the count. The update, draw and snap passes
// visit slots 0 to count - 1, so they rely on children being packed from slot 0; code that empties
// a slot must keep to that.
void WindowBase::window_add(std::uint32_t object, std::uint32_t added) {
  auto& memory = bridge.memory;
  if (added == 0) {
    bridge.services.assert_failed(kAssertNullChild);
    return;
  }
  for (std::uint32_t i = 0; i < kChildSlots; ++i) {
    const std::uint32_t slot = object + kChildren + 4 * i;
    if (word_at(memory, slot) != 0) continue;
    set_word_at(memory, slot, added);
    set_word_at(memory, object + kChildCount, word_at(memory, object + kChildCount) + 1);
    return;
  }
  // With 32 children held, the new one is only reported: neither the table nor the count changes,
  // and the window does not take ownership.
  bridge.services.assert_failed(kAssertFullWindow);
}

std::uint32_t WindowBase::child(std::uint32_t object, std::int32_t index, std::string_view function) {
  // A negative index becomes a large unsigned value, such as 4294967295 for -1, and so lies
  // outside the 32 slots like any index that is too high.
  const std::uint32_t slot = checked_table_index(static_cast<std::uint32_t>(index), kChildSlots, "the child table",
                                                 function);
  return word_at(bridge.memory, object + kChildren + 4 * slot);
}

void WindowBase::window_update(std::uint32_t object) {
  // The count is read again before every child, so a child added during an
  // update is updated in the same pass.
  for (std::int32_t i = 0; i < int_at(bridge.memory, object + kChildCount); ++i) {
    virtual_call("element_update", kSlotUpdate, child(object, i, "Window_Update"));
  }
  // The window's own step comes after its children's. Its delay and hidden words do not hold the
  // children back, so they keep moving while the window waits or is hidden.
  element_update(object);
}

void WindowBase::window_draw(std::uint32_t object, std::int32_t x_offset, std::int32_t y_offset) {
  auto& memory = bridge.memory;
  // Read once, unlike in the update pass, so a child added during a draw first appears in the next
  // one.
  const std::int32_t count = int_at(memory, object + kChildCount);
  if (word_at(memory, object + kHidden) != 0 || count < 1) return;
  // Child positions are relative to their window.
  const std::uint32_t x = word(x_offset) + word_at(memory, object + kCurrentX);
  // Offsets add up through nested windows: with an offset of 100, a window at 20 and a text child
  // at 5, the text is drawn at 125.
  const std::uint32_t y = word(y_offset) + word_at(memory, object + kCurrentY);
  for (std::int32_t i = 0; i < count; ++i) virtual_call("element_draw", kSlotDraw, child(object, i, "Window_Draw"), {x, y});
}

// Snaps the window itself and then each counted child through its vtable, so a child that is a
// window can pass the snap on to its own children.
void WindowBase::window_snap_x(std::uint32_t object) {
  element_snap_x(object);
  const std::int32_t count = int_at(bridge.memory, object + kChildCount);
  for (std::int32_t i = 0; i < count; ++i) virtual_call("element_snap_x", kSlotSnapX, child(object, i, "Window_SnapX"));
}

void WindowBase::window_snap_y(std::uint32_t object) {
  element_snap_y(object);
  const std::int32_t count = int_at(bridge.memory, object + kChildCount);
  // The children's targets are relative to the window, so each snaps to its own target and not to
  // the window's.
  for (std::int32_t i = 0; i < count; ++i) virtual_call("element_snap_y", kSlotSnapY, child(object, i, "Window_SnapY"));
}

}  // namespace plankrun::runtime::frontend
