// The guest virtual calls on menu widgets: the two devirtualising dispatchers
// and the forwarding of every call they do not run themselves. A slot whose
// native method is not part of the toolkit yet is forwarded; through the
// resolver it reaches the same routine.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/guest_virtual_call.h"
#include "runtime/frontend/menu_toolkit.h"

namespace plankrun::runtime::frontend {

namespace {

// Argument word `i` (0 = the first after the object), 0 when absent.
std::uint32_t argument(const std::vector<std::uint32_t>& words, std::size_t i) {
  return i < words.size() ? words[i] : 0;
}

// The menu item family: the classes that share the item slot layout.
bool is_item(std::uint32_t vtable) {
  using namespace menu_vtable;
  return vtable == kControl || vtable == kControlB || vtable == kText || vtable == kRow ||
         vtable == kSliderText || vtable == kTextScaled;
}

// Item slots that run no routine at all.
constexpr std::uint32_t kItemSetPosition = 1;  // the item base answers its first word
constexpr std::uint32_t kItemDraw = 2;         // the item base draws nothing
constexpr std::uint32_t kItemSlot6 = 6;        // every item answers its first word

// The name entry's update slot is the window update.
constexpr std::uint32_t kNameEntryUpdate = 1;

}  // namespace

std::uint32_t MenuToolkit::vcall_item(std::string_view label, std::uint32_t object, std::uint32_t slot,
                                      const std::vector<std::uint32_t>& words) {
  const std::uint32_t vtable = core::views::word_at(bridge.memory, object);
  if (is_item(vtable)) {
    const bool base = vtable == menu_vtable::kControl || vtable == menu_vtable::kControlB;
    if (slot == kItemSlot6 || (base && slot == kItemSetPosition)) return argument(words, 0);
    if (base && slot == kItemDraw) return 0;
  }
  return forward(label, object, slot, words);
}

std::uint32_t MenuToolkit::vcall_list(std::string_view label, std::uint32_t object, std::uint32_t slot,
                                      const std::vector<std::uint32_t>& words) {
  const std::uint32_t vtable = core::views::word_at(bridge.memory, object);
  if (vtable == menu_vtable::kNameEntry && slot == kNameEntryUpdate) {
    windows->window_update(object);
    return 0;
  }
  return forward(label, object, slot, words);
}

std::uint32_t MenuToolkit::forward(std::string_view label, std::uint32_t object, std::uint32_t slot,
                                   const std::vector<std::uint32_t>& words) {
  if (intercept && intercept(object, slot, words)) return 1;
  vcall(label, slot, object, words, {});
  return 0;
}

void MenuToolkit::vcall(std::string_view label, std::uint32_t slot, std::uint32_t object,
                        const std::vector<std::uint32_t>& words, std::string text) {
  forward_virtual_call(bridge, label, slot, object, words, std::move(text));
}

void MenuToolkit::write_string(std::uint32_t address, const std::string& text) { bridge.set_string(address, text); }

}  // namespace plankrun::runtime::frontend
