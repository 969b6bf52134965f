// The pickers of text menus, menu lists and grids, buttons, column lists,
// arrow bars and sliders, reached by retail address.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "tests/runtime/pcplatform/mouse_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Calls = std::vector<Words>;

// Drives the menu item pickers over hand-laid menus, lists and items, and checks which item or
// column they report, what they highlight and which button words they inject. The flow is to lay
// the object once or per case, set the pointer and mouse, call the routine by address and read the
// results back from guest memory and the call log. Several routines report through shared globals
// such as the hovered item, so tests preset those with a marker to tell a write from an untouched
// word. The pickers differ mainly in what they require before sending: a click, a selectable item
// or a highlighted one.
constexpr std::uint32_t kRows = 0x4DD520;
constexpr std::uint32_t kList = 0x4DC480;
constexpr std::uint32_t kGrid = 0x4DC530;
constexpr std::uint32_t kButton = 0x4DC5C0;
constexpr std::uint32_t kButtonJump = 0x4DC630;
constexpr std::uint32_t kRightButton = 0x4DC8A0;
constexpr std::uint32_t kColumnList = 0x4DC640;
constexpr std::uint32_t kArrowBar = 0x4DC8D0;
constexpr std::uint32_t kSlider = 0x4DC7B0;

class ItemPickers : public MouseFixture {
 protected:
  // The initialisers below are positional: place and size first, then id, button word and the two
  // flags. This order differs from guest memory, where item() puts the size before the place.
  struct Item {
    std::int32_t x, y, width, height;
    std::uint32_t id, buttons, selectable, highlighted;
  };
  void item(std::uint32_t at, const Item& i) {
    put_half(at + 4, i.buttons);
    put_u32(at + 8, i.id);
    put_byte(at + 12, i.selectable);
    put_byte(at + 14, i.highlighted);
    put_i32(at + 20, i.width);
    put_i32(at + 24, i.height);
    put_i32(at + 28, i.x);
    put_i32(at + 32, i.y);
  }
  // An arrow image at `at` whose x is `x`.
  std::uint32_t arrow(std::uint32_t at, std::int32_t x) {
    // The x lies in the image at +68, and owners hold a pointer to the image. The column list
    // cases treat it as the middle of a span reaching 10 to each side.
    put_i32(at + 68, x);
    return at;
  }
};

TEST_F(ItemPickers, TextMenuRowsSkipAbsentEntriesAndMoveTheLineUnlessThePointerRests) {
  constexpr std::uint32_t kMenu = 0x800000;
  put_byte(kMenu + 9, 3);
  put_i32(kMenu + 16, 100);  // the first row's centre
  put_i32(kMenu + 20, 20);   // rows start at 100 - 10
  const std::uint32_t entries[][3] = {{0, 0, 1}, {4, 1, 1}, {0, 1, 1}};  // gap, present, selectable
  for (std::uint32_t i = 0; i < 3; ++i) {
    for (std::uint32_t f = 0; f < 3; ++f) put_byte(kMenu + 36 + 24 * i + f, entries[i][f]);
  }
  struct Case {
    std::int32_t x, y;
    std::uint32_t buttons;
    bool click, moved;
    std::uint32_t result;
    Calls lines;
    Words injected;
  };
  // The line moves when the pointer moved, a button is held or there is a click; a resting pointer
  // still returns 1. The second row's gap of 4 opens a dead strip after 110, where y 112 misses,
  // and the third row starts at 114.
  const Case cases[] = {
      // The absent first entry takes no room: the second row spans 90..110.
      {250, 90, 0, false, true, 1, {{kMenu, 1}}, {}},
      {250, 95, 0, false, false, 1, {}, {}},  // a resting pointer does not move the line
      {250, 95, 1, false, false, 1, {{kMenu, 1}}, {}},
      {250, 95, 0, true, true, 1, {{kMenu, 1}}, {0x40}},
      // The gap byte of the second row: the third spans 114..134.
      {250, 112, 0, false, true, 0, {}, {}},
      {250, 114, 0, false, true, 1, {{kMenu, 2}}, {}},
      {199, 95, 0, false, true, 0, {}, {}},
  };
  for (const Case& c : cases) {
    forget_calls();
    pointer(c.x, c.y);
    mouse(c.buttons, c.click, c.moved);
    EXPECT_EQ(method(kRows, kMenu), c.result) << c.x << "," << c.y;
    EXPECT_EQ(args_of("engine_0044b770"), c.lines) << c.x << "," << c.y;
    EXPECT_EQ(injected(), c.injected) << c.x << "," << c.y;
  }
  // With a row count of zero the same spot that hit before finds nothing.
  put_byte(kMenu + 9, 0);
  pointer(250, 95);
  EXPECT_EQ(method(kRows, kMenu), 0u);
}

TEST_F(ItemPickers, AMenuListHighlightsTheHoveredSelectableItem) {
  constexpr std::uint32_t kListObject = 0x810000;
  put_i32(kListObject + 412, 100);
  put_i32(kListObject + 416, 50);
  put_i32(kListObject + 420, 200);
  put_i32(kListObject + 424, 100);
  put_i32(kListObject + 404, 3);
  // Item 0's hook answers no, item 1's yes, item 2's yes but it cannot be chosen.
  const std::uint32_t hooks[] = {0x100, 1, 1};
  // Item 1 alone passes both tests. Item 0's answer of 0x100 is zero in the low byte, and item 2
  // is hovered but not selectable. The items have no size, so the hooks decide the hover.
  const std::uint32_t selectable[] = {1, 1, 0};
  std::vector<std::uint32_t> hook_targets;
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t at = 0x811000 + 0x100 * i;
    put_u32(kListObject + 20 + 4 * i, at);
    hook_targets.push_back(virtual_object(at, {{7, hooks[i]}}).at(7));
    item(at, {0, 0, 0, 0, 20 + i, 0, selectable[i], 0});
  }
  struct Case {
    std::int32_t x;
    std::uint32_t moved, buttons, hold, hover;
    std::uint32_t result;
    Calls highlights;
    std::size_t hooks_called;
  };
  // The result tells whether the pointer is in the list area, not whether an item was highlighted:
  // four of these cases return 1 with no highlight. The highlight carries the item's id, 21,
  // rather than its index. A held button stands in for the hover setting when that is off.
  const Case cases[] = {
      {150, 1, 0, 0, 1, 1, {{kListObject, 21}}, 3},
      {99, 1, 0, 0, 1, 0, {}, 0},               // outside the list area
      {150, 0, 0, 0, 1, 1, {}, 0},              // no movement: no item is consulted
      {150, 1, 0, 1, 1, 1, {}, 3},              // the prompt-hold word blocks hover
      {150, 1, 0, 0, 0, 1, {}, 3},              // no hover highlight without a button
      {150, 1, 1, 0, 0, 1, {{kListObject, 21}}, 3},
  };
  for (const Case& c : cases) {
    forget_calls();
    pointer(c.x, 60);
    mouse(c.buttons, false, c.moved != 0);
    put_u32(mm::kPromptHold, c.hold);
    put_byte(mm::kHoverHighlight, c.hover);
    EXPECT_EQ(method(kList, kListObject), c.result) << c.x;
    EXPECT_EQ(args_of("engine_00470b20"), c.highlights) << c.x << " hold " << c.hold << " hover " << c.hover;
    // A count of 3 shows that the search does not stop at item 1, and that the hooks are still
    // asked when the hold word or the hover setting prevents the highlight.
    std::size_t hooks_called = 0;
    for (const std::uint32_t target : hook_targets) hooks_called += vcalls(target).size();
    EXPECT_EQ(hooks_called, c.hooks_called);
  }
}

// The grid reports through its own fields, the column at +16 and the row at +20; its result is 0
// even when an item qualifies.
TEST_F(ItemPickers, AMenuGridMovesItsCursorToTheHoveredItem) {
  constexpr std::uint32_t kGridObject = 0x820000;
  constexpr std::uint32_t kTable = 0x821000;
  put_i32(kGridObject + 4, 3);
  put_u32(kGridObject + 12, kTable);
  put_i32(kGridObject + 24, 6);
  // Items 0..5: 2 is absent, 3's hook answers no, 4 cannot be chosen; 1 and 5 qualify.
  const std::uint32_t hooks[] = {0, 1, 0, 0, 1, 1};
  // Item 1 comes first and item 5 last among those that qualify, so the cursor shows which one
  // wins while the button words show that both were marked.
  const std::uint32_t selectable[] = {1, 1, 0, 1, 0, 1};
  for (std::uint32_t i = 0; i < 6; ++i) {
    if (i == 2) continue;
    const std::uint32_t at = 0x822000 + 0x100 * i;
    put_u32(kTable + 4 * i, at);
    virtual_object(at, {{7, hooks[i]}});
    item(at, {0, 0, 0, 0, i, 0, selectable[i], 0});
  }
  mouse(0, false, true);
  put_byte(mm::kHoverHighlight, 1);
  EXPECT_EQ(method(kGrid, kGridObject), 0u);
  EXPECT_EQ(i32(kGridObject + 20), 1);  // the last qualifying item, 5: row 5 / 3
  EXPECT_EQ(i32(kGridObject + 16), 2);  // column 5 mod 3
  // The word 0x40 goes to each qualifying item, not just the one where the cursor ends up.
  const std::uint32_t expected_buttons[] = {0, 0x40, 0, 0, 0, 0x40};
  for (std::uint32_t i = 0; i < 6; ++i) {
    if (i == 2) continue;
    EXPECT_EQ(u16(0x822000 + 0x100 * i + 4), expected_buttons[i]) << i;
  }

  // Without movement nothing is consulted.
  put_i32(kGridObject + 16, 9);
  mouse(0, false, false);
  method(kGrid, kGridObject);
  EXPECT_EQ(i32(kGridObject + 16), 9);

  // Items and no columns: the retail division faults on the first item.
  put_i32(kGridObject + 4, 0);
  mouse(0, false, true);
  forget_calls();
  // The C++ routine is called directly so that its exception can be caught as text. The empty log
  // shows that the fault comes before the first item's hook is asked.
  EXPECT_EQ(fault_text<std::runtime_error>([&] { net().grid_pick(kGridObject); }), "division fault in the item grid");
  EXPECT_TRUE(call_names().empty());
  put_i32(kGridObject + 24, 0);  // no items: nothing to divide
  EXPECT_EQ(method(kGrid, kGridObject), 0u);
}

TEST_F(ItemPickers, ButtonsReportTheHoveredItemAndInjectTheirWordOnAClick) {
  constexpr std::uint32_t kItem = 0x830000;
  struct Case {
    std::uint32_t routine;
    std::int32_t x;
    bool click;
    std::uint32_t buttons, selectable;
    std::uint32_t result, hovered;
    Words injected;
  };
  // A hit writes the item's id, 7, over the marker 99, and does so without a click and for an
  // unselectable item too. The right button sends the item's own word and then 0x2000; when its
  // own word is 0, only 0x2000 goes out.
  const Case cases[] = {
      {kButton, 120, false, 0x40, 1, 1, 7, {}},
      {kButton, 140, true, 0x40, 1, 1, 7, {0x40}},  // the right edge is inside
      {kButtonJump, 120, true, 0x40, 1, 1, 7, {0x40}},
      {kButton, 120, true, 0x40, 0, 1, 7, {}},       // not selectable
      {kButton, 141, true, 0x40, 1, 0, 99, {}},      // missed: the hovered word stays
      {kRightButton, 120, true, 0x40, 1, 1, 7, {0x40, 0x2000}},
      {kRightButton, 120, true, 0, 1, 1, 7, {0x2000}},
      {kRightButton, 120, false, 0x40, 1, 1, 7, {}},
      {kRightButton, 141, true, 0x40, 1, 0, 99, {}},
  };
  for (const Case& c : cases) {
    forget_calls();
    item(kItem, {100, 50, 40, 10, 7, c.buttons, c.selectable, 0});
    // The marker 99 is no item's id here, so a miss is seen to leave the word as it was.
    put_u32(mm::kHoveredItem, 99);
    pointer(c.x, 55);
    mouse(0, c.click, true);
    EXPECT_EQ(method(c.routine, kItem), c.result) << std::hex << c.routine << std::dec << " x " << c.x;
    EXPECT_EQ(u32(mm::kHoveredItem), c.hovered);
    EXPECT_EQ(injected(), c.injected) << std::hex << c.routine << std::dec << " x " << c.x;
  }
}

TEST_F(ItemPickers, AColumnListFindsTheColumnUnderThePointer) {
  constexpr std::uint32_t kItem = 0x840000;
  // The item's width is 0 because the columns give the row its extent: their offsets from x 50
  // start at +212, and +228 holds their number.
  item(kItem, {50, 50, 0, 10, 5, 0, 1, 0});
  put_i32(kItem + 228, 3);
  put_i32(kItem + 212, 0);
  put_i32(kItem + 216, 100);
  put_i32(kItem + 220, 200);
  struct Case {
    std::int32_t x;
    std::uint32_t result;
    std::int32_t column;
  };
  // A column runs up to and including the start of the next one: 150 is still column 0 and 151 is
  // column 1. The last starts at 50 + 200 = 250 and reaches 20 further, so 270 hits. At 271 the
  // marker 9 stays.
  const Case cases[] = {{149, 1, 0}, {150, 1, 0}, {151, 1, 1}, {250, 1, 1}, {251, 1, 2}, {270, 1, 2}, {271, 0, 9}};
  for (const Case& c : cases) {
    put_i32(mm::kHoveredColumn, 9);
    put_u32(mm::kHoveredItem, 0);
    pointer(c.x, 55);
    mouse(0, false, true);
    EXPECT_EQ(method(kColumnList, kItem), c.result) << c.x;
    EXPECT_EQ(i32(mm::kHoveredColumn), c.column) << c.x;
    EXPECT_EQ(u32(mm::kHoveredItem), 5u) << c.x;  // set far or near
  }
  // The row spans y 50..60, so 61 misses although x lies inside a column.
  pointer(100, 61);  // below the row
  EXPECT_EQ(method(kColumnList, kItem), 0u);
}

TEST_F(ItemPickers, AHighlightedColumnListSendsArrowsOrItsWordOnAClick) {
  constexpr std::uint32_t kItem = 0x850000;
  item(kItem, {50, 50, 0, 10, 5, 0x40, 1, 1});
  put_i32(kItem + 228, 2);
  put_i32(kItem + 212, 0);
  put_i32(kItem + 216, 100);
  // The arrows are reached through pointers at +248 and +252, so each needs an image object of its
  // own.
  put_u32(kItem + 248, arrow(0x851000, 60));   // left arrow spans 50..70
  put_u32(kItem + 252, arrow(0x852000, 160));  // right arrow spans 150..170
  struct Case {
    std::int32_t x;
    std::uint32_t highlighted, pending;
    bool click;
    Words injected;
  };
  // The arrows take precedence: x 55 lies within the columns too but sends 0x8000 instead of the
  // item's 0x40. Between the arrows the item's own word goes out, provided that the pending
  // buttons are zero.
  const Case cases[] = {
      {55, 1, 0, true, {0x8000}},  {165, 1, 0, true, {0x2000}}, {100, 1, 0, true, {0x40}},
      {100, 1, 0x20, true, {}},    // the pending buttons were not taken yet
      {100, 1, 0, false, {}},      {55, 0, 0, true, {}},        // not highlighted: nothing
      {175, 1, 0, true, {}},       // far (beyond 50 + 100 + 20)
  };
  for (const Case& c : cases) {
    forget_calls();
    put_byte(kItem + 14, c.highlighted);
    put_half(mm::kPendingButtons, c.pending);
    pointer(c.x, 55);
    mouse(0, c.click, true);
    method(kColumnList, kItem);
    EXPECT_EQ(injected(), c.injected) << c.x;
  }
}

// Between or just past its arrows the bar steps right, where a column list would send its own
// word; this item's word is 0.
TEST_F(ItemPickers, AnArrowBarStepsRightOnAClickNearIt) {
  constexpr std::uint32_t kItem = 0x860000;
  item(kItem, {0, 50, 0, 10, 6, 0, 1, 1});
  put_u32(kItem + 112, arrow(0x861000, 100));
  put_u32(kItem + 116, arrow(0x862000, 300));
  struct Case {
    std::int32_t x;
    std::uint32_t highlighted;
    std::uint32_t result;
    Words injected;
  };
  // The reach ends 20 beyond the right arrow's x, at 320. That point is outside the arrow itself
  // but still steps right. Without the highlight the bar returns 1 and sends nothing.
  const Case cases[] = {
      {320, 1, 1, {0x2000}},  // the bar, no arrow
      {321, 1, 0, {}},        // beyond the right arrow's reach
      {95, 1, 1, {0x8000}},   // the left arrow
      {305, 1, 1, {0x2000}},  // the right arrow
      {200, 0, 1, {}},        // not highlighted
  };
  for (const Case& c : cases) {
    forget_calls();
    put_byte(kItem + 14, c.highlighted);
    put_u32(mm::kHoveredItem, 0);
    pointer(c.x, 55);
    mouse(0, true, true);
    EXPECT_EQ(method(kArrowBar, kItem), c.result) << c.x;
    EXPECT_EQ(injected(), c.injected) << c.x;
    // The id is written even for x 321, where the result is 0, so this word alone does not mean a
    // hit.
    EXPECT_EQ(u32(mm::kHoveredItem), 6u);
  }
}

TEST_F(ItemPickers, ASliderUsesItsTextPartAndNeedsNoHighlight) {
  constexpr std::uint32_t kObject = 0x870000;
  // The item layout is embedded at +24 of the slider, while the arrow pointers are offsets from
  // the slider itself. The highlight flag is 0, and the clicks below inject all the same.
  item(kObject + 24, {0, 50, 0, 10, 8, 0x800, 1, 0});
  put_u32(kObject + 108, arrow(0x871000, 100));
  put_u32(kObject + 112, arrow(0x872000, 300));
  struct Case {
    std::int32_t x, y;
    bool click;
    std::uint32_t result;
    Words injected;
  };
  // Away from the arrows a click sends the slider's own word, 0x800, and on them a direction. As
  // with the arrow bar, the reach ends at 300 + 20.
  const Case cases[] = {
      {200, 55, true, 1, {0x800}}, {95, 55, true, 1, {0x8000}}, {295, 55, true, 1, {0x2000}},
      {321, 55, true, 0, {}},      {200, 55, false, 1, {}},     {200, 61, true, 0, {}},
  };
  for (const Case& c : cases) {
    forget_calls();
    put_u32(mm::kHoveredItem, 0);
    pointer(c.x, c.y);
    mouse(0, c.click, true);
    EXPECT_EQ(method(kSlider, kObject), c.result) << c.x;
    EXPECT_EQ(injected(), c.injected) << c.x;
    // The row is tested before the id is written and the horizontal reach after it: x 321 returns
    // 0 but still reports item 8, while y 61 leaves the word at 0.
    EXPECT_EQ(u32(mm::kHoveredItem), c.y == 55 ? 8u : 0u) << c.x;
  }
}

}  // namespace
}  // namespace plankrun::testing
