// Guest virtual calls on screen objects: forwarding live ("vcall_%08x" of the
// slot's target, its result taken under the label) and in replay (the label
// itself, no guest read), the interception hooks, and the menu dispatchers'
// slots that need no routine.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/frontend/elements/window_base.h"
#include "runtime/frontend/widgets/menu_toolkit.h"
#include "tests/support/fault_text.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

namespace frontend = runtime::frontend;
namespace vt = frontend::menu_vtable;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kObject = 0x20000000;
constexpr std::uint32_t kTable = 0x20000100;

class VirtualCalls : public KitsArena {
 protected:
  frontend::WindowBase& windows() { return kits->window_base; }
  frontend::MenuToolkit& menus() { return kits->screens_kit.menu_toolkit; }
  // The object's vtable word and, for a laid-out table, the slot's target.
  void object_of(std::uint32_t vtable) { put_u32(kObject, vtable); }
};

TEST_F(VirtualCalls, ALiveCallGoesToTheSlotsTargetAndItsResultIsTakenUnderTheLabel) {
  object_of(kTable);
  put_u32(kTable + 4 * 3, 0x6C0010);  // the table's own target, not a retail routine
  a.host.answers["vcall_006c0010"] = 77;
  windows().virtual_call("element_width", 3, kObject, {5, 6}, "txt");
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"vcall_006c0010", {kObject, 5, 6}, "txt"}}));
  EXPECT_EQ(a.services.value("element_width", 0), 77u);
  EXPECT_THROW(a.services.value("element_width", 0), runtime::ServiceFault);  // taken once

  menus().vcall("list_v4", 3, kObject, {1});
  EXPECT_EQ(fault_text<runtime::ServiceFault>([&] { a.services.value("vcall_006c0010", 0); }),
            "live service value 'vcall_006c0010' has no call before it (a replay-only scripted value)");
}

TEST_F(VirtualCalls, InReplayTheLabelIsNotedAndNoGuestMemoryIsRead) {
  replay();
  a.refuse(kObject, kObject + 0x1000);
  a.services.scripted["element_width"] = {41};
  windows().virtual_call("element_width", 3, kObject, {5});
  menus().vcall("item_v9", 9, kObject);
  ASSERT_EQ(a.services.calls.size(), 2u);
  EXPECT_EQ(a.services.calls[0].name, "element_width");
  EXPECT_EQ(a.services.calls[0].args, (Words{kObject, 5}));
  EXPECT_EQ(a.services.calls[1].name, "item_v9");
  EXPECT_EQ(a.services.calls[1].args, Words{kObject});
  EXPECT_EQ(a.services.value("element_width", 0), 41u);
}

TEST_F(VirtualCalls, AnUnreadableSlotFaultsBeforeAnyCall) {
  object_of(0x30000000);
  a.refuse(0x30000000, 0x30001000);
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { windows().virtual_call("element_draw", 2, kObject); }),
            "retail memory read of 4 bytes at 0x30000008 is outside every region");
  EXPECT_TRUE(a.host.seen.empty());
}

TEST_F(VirtualCalls, AnInterceptingHookHandlesTheCallInsteadOfTheBridge) {
  object_of(kTable);
  std::vector<std::string> hooked;
  windows().intercept = [&](std::string_view label, std::uint32_t object, const Words& words) {
    hooked.push_back(std::string(label) + " " + std::to_string(object == kObject) + std::to_string(words.size()));
    return label == "element_hook";
  };
  windows().virtual_call("element_hook", 7, kObject, {1, 2});
  windows().virtual_call("element_draw", 2, kObject);
  EXPECT_EQ(hooked, (std::vector<std::string>{"element_hook 12", "element_draw 10"}));
  EXPECT_EQ(call_names(), std::vector<std::string>{"vcall_00000000"});

  // A text item's set-column slot has no routine of its own: it is forwarded.
  menus().intercept = [](std::uint32_t, std::uint32_t slot, const Words&) { return slot == 9; };
  object_of(vt::kText);
  forget_calls();
  EXPECT_EQ(menus().vcall_item("item_v9", kObject, 9, {3}), 1u);
  EXPECT_TRUE(call_names().empty());
}

TEST_F(VirtualCalls, ItemSlotsWithoutARoutineAnswerInPlace) {
  struct Case {
    std::uint32_t vtable;
    std::uint32_t slot;
    Words words;
    std::uint32_t answer;
    bool forwarded;
  };
  const std::vector<Case> cases = {
      {vt::kControl, 2, {}, 0, false},           // the item base draws nothing
      {vt::kControlB, 1, {5, 9}, 5, false},      // and answers its first word to a set position
      {vt::kControl, 1, {}, 0, false},           // a missing word counts as 0
      {vt::kRow, 6, {8}, 8, false},              // slot 6 answers the first word for every item
      {vt::kSliderText, 6, {4}, 4, false},
      {vt::kTextScaled, 6, {2}, 2, false},
      {vt::kText, 9, {1}, 0, true},              // only a row has a set-column routine
      {vt::kControl, 7, {}, 0, true},            // the mouse pick is always forwarded
      {vt::kSlider, 6, {3}, 0, true},            // outside the item family
      {0x12345678, 1, {3}, 0, true},
  };
  for (const Case& c : cases) {
    object_of(c.vtable);
    forget_calls();
    EXPECT_EQ(menus().vcall_item("item_draw", kObject, c.slot, c.words), c.answer) << std::hex << c.vtable;
    EXPECT_EQ(call_names().size(), c.forwarded ? 1u : 0u) << std::hex << c.vtable << " slot " << c.slot;
  }
}

TEST_F(VirtualCalls, TheNameEntrysUpdateSlotIsTheWindowUpdate) {
  object_of(vt::kNameEntry);
  put_u32(kObject + 168, 0);    // no children
  put_u32(kObject + 24, 3);     // a delay, counted down by the window's own update
  EXPECT_EQ(menus().vcall_list("list_v1", kObject, 1), 0u);
  EXPECT_EQ(u32(kObject + 24), 2u);
  forget_calls();
  object_of(vt::kList);
  menus().vcall_list("list_v7", kObject, 7, {1, 2, 3});  // a list has no slot 7 of its own
  EXPECT_EQ(args_of("vcall_00000000"), (std::vector<Words>{{kObject, 1, 2, 3}}));
}

}  // namespace
}  // namespace plankrun::testing
