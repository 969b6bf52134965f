// The guest virtual calls on menu widgets: the two devirtualising dispatchers
// and the forwarding of every call they do not run themselves. A slot whose
// native method is not part of the toolkit yet is forwarded; through the
// resolver it reaches the same routine. An item's mouse pick (slot 7) is
// always forwarded.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/guest_virtual_call.h"
#include "runtime/frontend/widgets/menu_toolkit.h"

namespace plankrun::runtime::frontend {

namespace {

// Argument word `i` (0 = the first after the object), 0 when absent.
std::uint32_t argument(const std::vector<std::uint32_t>& words, std::size_t i) {
  return i < words.size() ? words[i] : 0;
}

// The menu item family: the classes that share the item slot layout.
bool is_item(std::uint32_t vtable) {
  using namespace menu_vtable;
  // These six vtables are the ones the switch in vcall_item is written for. Its delete and draw
  // cases test five of them or fewer and take what remains as kSliderText, so a class added here
  // without its own branch there would be run as a slider.
  return vtable == kControl || vtable == kControlB || vtable == kText || vtable == kRow ||
         vtable == kSliderText || vtable == kTextScaled;
}

// The item slots.
constexpr std::uint32_t kItemDelete = 0;
constexpr std::uint32_t kItemSetPosition = 1;
constexpr std::uint32_t kItemDraw = 2;
constexpr std::uint32_t kItemHighlight = 3;
constexpr std::uint32_t kItemSetValue = 4;
constexpr std::uint32_t kItemNavigate = 5;
constexpr std::uint32_t kItemSlot6 = 6;  // every item answers its first word
constexpr std::uint32_t kItemSetText = 8;
constexpr std::uint32_t kItemSetColumn = 9;

// Guest words are unsigned, so a word that can be negative has to be read back as signed:
// 0xFFFFFFFB becomes -5. An absent word still gives 0.
std::int32_t signed_argument(const std::vector<std::uint32_t>& words, std::size_t i) {
  return static_cast<std::int32_t>(argument(words, i));
}

// The list slots.
constexpr std::uint32_t kListDelete = 0, kListArrows = 1, kListLayout = 2, kListDraw = 3, kListSnap = 4,
                        kListNavigate = 5, kListAdd = 6;

// The wrapper's per-frame input step.
constexpr std::uint32_t kWrapperTestComplete = 1;

// The name entry's update slot is the window update.
constexpr std::uint32_t kNameEntryUpdate = 1, kNameEntryDraw = 2;

}  // namespace

// The object's first guest word is its vtable address, and that word together with the slot picks
// the native routine. A pair without a native routine here leaves the switch and ends in forward.
// Delete routines hand their own result back, while routines without an answer give 0.
std::uint32_t MenuToolkit::vcall_item(std::string_view label, std::uint32_t object, std::uint32_t slot,
                                      const std::vector<std::uint32_t>& words) {
  using namespace menu_vtable;
  const std::uint32_t vtable = core::views::word_at(bridge.memory, object);
  if (!is_item(vtable)) {
    // These three classes are not items, so delete is the one slot run for them here. Their other
    // slots must not reach the switch below, whose cases assume the item layout.
    if (slot == kItemDelete && vtable == kProperties) return properties_delete(object, argument(words, 0));
    if (slot == kItemDelete && vtable == kSlider) return slider_delete(object, argument(words, 0));
    if (slot == kItemDelete && vtable == kDots) return dots_delete(object, argument(words, 0));
    return forward(label, object, slot, words);
  }
  const bool base = vtable == kControl || vtable == kControlB;
  switch (slot) {
    case kItemDelete:
      if (vtable == kControl) return control_delete(object, argument(words, 0));
      if (vtable == kControlB) return control_b_delete(object, argument(words, 0));
      if (vtable == kText) return text_delete(object, argument(words, 0));
      if (vtable == kTextScaled) return text_scaled_delete(object, argument(words, 0));
      if (vtable == kRow) return row_delete(object, argument(words, 0));
      // Five of the six item vtables have been tested above, so the object is a kSliderText.
      return slider_sub_delete_thunk(object, argument(words, 0));
    case kItemSetPosition:
      // On the two base controls a move has no effect: the first word comes back as the answer and
      // no routine is called.
      if (base) return argument(words, 0);
      item_set_position(object, signed_argument(words, 0), signed_argument(words, 1));
      return 0;
    case kItemDraw:
      if (base) return 0;
      if (vtable == kText) {
        text_draw(object);
      } else if (vtable == kTextScaled) {
        text_scaled_draw(object);
      } else if (vtable == kRow) {
        row_draw(object);
      } else {
        slider_draw(object);
      }
      return 0;
    case kItemHighlight:
      // Highlight and value use one routine for all six item classes, so there is no vtable test
      // in either case.
      control_set_highlighted(object, argument(words, 0));
      return 0;
    case kItemSetValue:
      control_set_value(object, argument(words, 0));
      return 0;
    case kItemNavigate:
      if (vtable == kSliderText) {
        slider_adjust(object, argument(words, 0));
      } else {
        control_log_navigate(object, argument(words, 0));
      }
      return 0;
    case kItemSlot6:
      return argument(words, 0);
    case kItemSetText:
      // Breaking, rather than returning 0, matters here: a base control has no native routine for
      // this slot, and the call must still reach forward.
      if (base) break;
      text_set_text(object, argument(words, 0));
      return 0;
    case kItemSetColumn:
      if (vtable != kRow) break;
      // The two middle words are signed and the outer two are passed as raw words.
      row_set_column(object, argument(words, 0), signed_argument(words, 1), signed_argument(words, 2),
                     argument(words, 3));
      return 0;
    default:
      break;  // slot 7 (the mouse pick) and every slot above the set-column one
  }
  return forward(label, object, slot, words);
}

// One slot number has several meanings here: slot 1 is the arrows call on both lists, the window
// update on the name entry and the completion test on the wrapper. Each branch therefore tests the
// vtable together with the slot, and what matches none of them is forwarded.
std::uint32_t MenuToolkit::vcall_list(std::string_view label, std::uint32_t object, std::uint32_t slot,
                                      const std::vector<std::uint32_t>& words) {
  const std::uint32_t vtable = core::views::word_at(bridge.memory, object);
  // A name entry slot other than these three matches no later vtable test either, so it falls
  // through to forward.
  if (vtable == menu_vtable::kNameEntry) {
    if (slot == kListDelete) return name_entry_delete(object, argument(words, 0));
    if (slot == kNameEntryUpdate) {
      windows->window_update(object);
      return 0;
    }
    if (slot == kNameEntryDraw) {
      name_entry_draw(object, signed_argument(words, 0), signed_argument(words, 1));
      return 0;
    }
  }
  // Both lists share the arrows slot.
  if ((vtable == menu_vtable::kList || vtable == menu_vtable::kScrollList) && slot == kListArrows) {
    list_set_arrows(object, argument(words, 0), argument(words, 1), signed_argument(words, 2));
    return 0;
  }
  if (vtable == menu_vtable::kScrollList) {
    switch (slot) {
      case kListDelete:
        return scroll_delete(object, argument(words, 0));
      case kListLayout:
        scroll_layout(object);
        return 0;
      case kListDraw:
        scroll_draw(object);
        return 0;
      case kListSnap:
        // The scrolling list runs its follow routine in the slot where the plain list snaps all
        // its items.
        scroll_follow(object);
        return 0;
      case kListNavigate:
        scroll_navigate(object, argument(words, 0));
        return 0;
      case kListAdd:
        scroll_add(object, argument(words, 0));
        return 0;
      default:
        break;  // slot 7 and above
    }
  }
  if (vtable == menu_vtable::kGrid && slot == kListDelete) return grid_delete(object, argument(words, 0));
  if (vtable == menu_vtable::kWrapper && slot == kListDelete) return wrapper_delete(object, argument(words, 0));
  if (vtable == menu_vtable::kWrapper && slot == kWrapperTestComplete) {
    wrapper_test_complete(object);
    return 0;
  }
  if (vtable == menu_vtable::kWrapperInner && slot == kListDelete) {
    return wrapper_sub_delete(object, argument(words, 0));
  }
  // Slot 1 of this class was answered by the shared arrows test above, so it does not reach this
  // switch.
  if (vtable == menu_vtable::kList) {
    switch (slot) {
      case kListDelete:
        return list_delete(object, argument(words, 0));
      case kListLayout:
        list_layout(object);
        return 0;
      case kListDraw:
        list_draw(object);
        return 0;
      case kListSnap:
        list_snap_all(object);
        return 0;
      case kListNavigate:
        list_navigate(object, argument(words, 0));
        return 0;
      case kListAdd:
        list_add(object, argument(words, 0));
        return 0;
      default:
        break;  // slot 7 and above
    }
  }
  return forward(label, object, slot, words);
}

// The answer tells who took the call: 1 when the intercept hook claimed it, and then no guest call
// is made, or 0 after the guest call. The guest routine's own result is not passed back, since
// vcall returns nothing.
std::uint32_t MenuToolkit::forward(std::string_view label, std::uint32_t object, std::uint32_t slot,
                                   const std::vector<std::uint32_t>& words) {
  // The hook is optional, so it is tested for being set before it is called.
  if (intercept && intercept(object, slot, words)) return 1;
  // Here the slot comes before the object, the reverse of forward and the hook. Both are plain
  // 32-bit words, so the compiler would accept them swapped.
  vcall(label, slot, object, words, {});
  return 0;
}

void MenuToolkit::vcall(std::string_view label, std::uint32_t slot, std::uint32_t object,
                        const std::vector<std::uint32_t>& words, std::string text) {
  // The text was taken by value and is not used again here, so it can be moved on.
  forward_virtual_call(bridge, label, slot, object, words, std::move(text));
}

void MenuToolkit::write_string(std::uint32_t address, const std::string& text) { bridge.set_string(address, text); }

}  // namespace plankrun::runtime::frontend
