// The deck shop's virtual-call table: the slots of the shop's classes and of
// the framework's element classes, each run by its native without a service
// call, in the shape of the framework's hook for guest virtual calls.
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/deck_shop/deck_shop_layout.h"
#include "runtime/frontend/deck_shop/equip_select.h"

namespace plankrun::runtime::frontend {

namespace {

using namespace deckshop;

// What a vtable slot does.
enum class Slot { kNone, kDelete, kUpdate, kDraw, kMove, kSnapX, kSnapY, kNothing };

}  // namespace

// The work is done in two steps: the object's first word names its class, kind() turns class and
// slot into one Slot value, and the second switch calls the native for that pair. The answer tells
// only whether the call was handled; what a native itself returns, such as the address from a
// delete, is dropped.
bool EquipSelect::dispatch(std::uint32_t object, std::uint32_t slot, const std::vector<std::uint32_t>& arguments) {
  const std::uint32_t vtable = core::views::word_at(screen.memory, object);
  if (slot == kSlotHook) return false;
  // Missing argument words read as 0. A delete that arrives without its word therefore has flags
  // 0, and the shop's small windows then destroy the object but do not free its block.
  const std::uint32_t a = arguments.empty() ? 0 : arguments[0];
  const std::uint32_t b = arguments.size() < 2 ? 0 : arguments[1];
  // The draw natives take signed positions, so the same words are reread as signed: 0xFFFFFFFF
  // becomes -1. Delete flags and move codes stay unsigned in a.
  const auto x = static_cast<std::int32_t>(a);
  const auto y = static_cast<std::int32_t>(b);
  WindowBase& windows = *screen.windows;

  // The slots' kinds; a "-" of the table is kNone.
  const auto kind = [slot](bool draw, bool move, bool four, bool snaps) {
    // Delete and update are open to each class that gets this far; the other slots need the flag
    // of their class. A slot number not listed gives kNone, which leaves the call unhandled.
    switch (slot) {
      case kSlotDelete: return Slot::kDelete;
      case kSlotUpdate: return Slot::kUpdate;
      case kSlotDraw: return draw ? Slot::kDraw : Slot::kNone;
      case kSlotMove: return move ? Slot::kMove : Slot::kNone;
      case kSlotFour: return four ? Slot::kNothing : Slot::kNone;
      case kSlotSnapX: return snaps ? Slot::kSnapX : Slot::kNone;
      case kSlotSnapY: return snaps ? Slot::kSnapY : Slot::kNone;
      default: return Slot::kNone;
    }
  };

  Slot what = Slot::kNone;
  switch (vtable) {
    // A plain element has no draw here, so its draw slot ends as false.
    case kElementVtable: what = kind(false, false, false, true); break;
    case kWindowVtable:
    case kTextVtable:
    case kSpriteVtable:
    case kStatDotsVtable:
    case kCashWindowVtable:
    case kEquipViewVtable:
    case kNameWindowVtable: what = kind(true, false, false, true); break;
    // The one class that also claims kSlotFour, which is answered as handled without running
    // anything.
    case kEquipWindowVtable: what = kind(true, false, true, true); break;
    // The racks trade the two snaps for a move slot; a snap on a rack is answered false.
    case kRackBaseVtable:
    case kDeckRackVtable:
    case kTruckRackVtable: what = kind(true, true, false, false); break;
    default: return false;
  }
  // kNone and kNothing must stay apart: the first tells the caller that the call is still to be
  // done, the second that it is finished although there was nothing to run.
  if (what == Slot::kNone) return false;
  if (what == Slot::kNothing) return true;

  // The framework's snaps: a window snaps its children too.
  const bool window_like = vtable == kWindowVtable || vtable == kEquipWindowVtable || vtable == kCashWindowVtable ||
                           vtable == kNameWindowVtable;
  // The snaps are settled before the class switch because they depend only on window_like. The
  // equip view, the stat gauges, texts and sprites take the element snap; the racks never get
  // here.
  if (what == Slot::kSnapX) {
    window_like ? windows.window_snap_x(object) : windows.element_snap_x(object);
    return true;
  }
  if (what == Slot::kSnapY) {
    window_like ? windows.window_snap_y(object) : windows.element_snap_y(object);
    return true;
  }

  // Only delete, update, draw and move are left, and at most one of the ifs in a case matches.
  // Both switches must list the same classes: one added only to the first would fall to the
  // default below and be reported as unhandled.
  switch (vtable) {
    case kElementVtable:
      // Draw was refused above for this class, so whatever is not a delete is an update. The void
      // cast gives both arms of the conditional the same type.
      what == Slot::kDelete ? void(windows.element_delete(object, a)) : windows.element_update(object);
      return true;
    case kWindowVtable:
      if (what == Slot::kDelete) windows.window_delete(object, a);
      if (what == Slot::kUpdate) windows.window_update(object);
      if (what == Slot::kDraw) windows.window_draw(object, x, y);
      return true;
    case kTextVtable:
      if (what == Slot::kDelete) windows.text_delete(object, a);
      if (what == Slot::kUpdate) windows.element_update(object);
      if (what == Slot::kDraw) windows.text_draw(object, x, y);
      return true;
    case kSpriteVtable:
      if (what == Slot::kDelete) windows.sprite_delete(object, a);
      if (what == Slot::kUpdate) windows.element_update(object);
      if (what == Slot::kDraw) windows.sprite_draw(object, x, y);
      return true;
    case kEquipWindowVtable:
      if (what == Slot::kDelete) window_delete(object, a);
      if (what == Slot::kUpdate) window_update(object);
      // This is the framework's draw at x and y, not the shop's own window_draw, which takes only
      // the window.
      if (what == Slot::kDraw) windows.window_draw(object, x, y);
      return true;
    case kStatDotsVtable:
      if (what == Slot::kDelete) dots_delete(object, a);
      if (what == Slot::kUpdate) dots_update(object);
      if (what == Slot::kDraw) dots_draw(object, x, y);
      return true;
    case kCashWindowVtable:
      if (what == Slot::kDelete) cash_delete(object, a);
      if (what == Slot::kUpdate) cash_update(object);
      if (what == Slot::kDraw) windows.window_draw(object, x, y);
      return true;
    case kEquipViewVtable:
      if (what == Slot::kDelete) view_delete(object, a);
      if (what == Slot::kUpdate) view_update(object);
      if (what == Slot::kDraw) view_draw(object, x, y);
      return true;
    case kNameWindowVtable:
      if (what == Slot::kDelete) name_delete(object, a);
      // name_update needs a set and a deck, which this slot does not pass, so the slot runs just
      // the framework's window update, the same call that name_update ends with.
      if (what == Slot::kUpdate) windows.window_update(object);
      if (what == Slot::kDraw) windows.window_draw(object, x, y);
      return true;
    case kRackBaseVtable:
      // The base class's draw and move slots do nothing.
      if (what == Slot::kDelete) rack_delete(object, a);
      if (what == Slot::kUpdate) rack_step(object);
      return true;
    case kDeckRackVtable:
      if (what == Slot::kDelete) deck_rack_delete(object, a);
      if (what == Slot::kUpdate) deck_rack_update(object);
      if (what == Slot::kDraw) deck_rack_draw(object, x, y);
      if (what == Slot::kMove) deck_rack_move(object, a);
      return true;
    case kTruckRackVtable:
      if (what == Slot::kDelete) truck_delete(object, a);
      if (what == Slot::kUpdate) truck_update(object);
      if (what == Slot::kDraw) truck_draw(object, x, y);
      if (what == Slot::kMove) truck_move(object, a);
      return true;
    default:
      return false;
  }
}

// Translates the name to a slot number and leaves the rest to dispatch, so both entry points share
// one set of class rules.
bool EquipSelect::dispatch_named(std::string_view slot_name, std::uint32_t object,
                                 const std::vector<std::uint32_t>& arguments) {
  struct Named {
    std::string_view name;
    std::uint32_t slot;
  };
  // kSlotFour and kSlotHook have no name here and can be reached only by number.
  static constexpr Named kNames[] = {{"virtual_delete", kSlotDelete}, {"element_update", kSlotUpdate},
                                     {"element_draw", kSlotDraw},     {"rack_v3", kSlotMove},
                                     {"element_snap_x", kSlotSnapX},  {"element_snap_y", kSlotSnapY}};
  for (const Named& named : kNames) {
    if (named.name == slot_name) return dispatch(object, named.slot, arguments);
  }
  // An unknown name gives the same answer as an unknown class: not handled.
  return false;
}

}  // namespace plankrun::runtime::frontend
