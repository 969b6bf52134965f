// The menu list through its natives at their retail addresses, on real text
// items: layout with and without centring, navigation over disabled items in
// both directions, the highlight searches and their refusals, adding, and the
// drawing order.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "tests/runtime/frontend/widgets/menu_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kConstruct = 0x470C60, kSetArrows = 0x470A70, kLayout = 0x470D20, kDraw = 0x470EC0,
                        kNavigate = 0x470F80, kAdd = 0x471050, kHighlightedId = 0x470AB0, kHighlight = 0x470B20,
                        kHighlightFirst = 0x470BD0, kSnapAll = 0x470F50;
constexpr std::uint32_t kList = 0x20080000, kItems = 0x20090000, kLeft = 0x20060000, kRight = 0x20060100;

TEST(MenuListRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x470A30, "MenuList_DrawBox", 2, 0},    {0x470A70, "MenuList_SetArrows", 2, 3},
      {0x470AB0, "MenuList_HighlightedId", 2, 0}, {0x470B20, "MenuList_Highlight", 2, 1},
      {0x470BD0, "MenuList_HighlightFirst", 2, 0}, {0x470C60, "MenuList_Construct", 2, 8},
      {0x470CF0, "MenuList_Delete", 2, 1},     {0x470D10, "MenuList_Destroy", 2, 0},
      {0x470D20, "MenuList_Layout", 2, 0},     {0x470EC0, "MenuList_Draw", 2, 0},
      {0x470F50, "MenuList_SnapAll", 2, 0},    {0x470F80, "MenuList_Navigate", 2, 1},
      {0x471050, "MenuList_Add", 2, 1},
  });
}

class MenuLists : public MenuArena {
 protected:
  static std::uint32_t item_at(int i) { return kItems + 0x100 * static_cast<std::uint32_t>(i); }
  // A list of `texts.size()` text items (ids 10, 11, ...) of height 20;
  // `enabled` marks which are selectable.
  void make_list(const std::vector<std::string>& texts, const std::string& enabled, int centre_x = 0,
                 int centre_y = 0) {
    make_properties();
    a.put<std::int32_t>(kProps + 336, 4096);  // measured at 1.0: every item is 20 high
    method(kConstruct, kList, 50, 20, 300, 200, centre_x, centre_y, 4, 1);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::uint32_t entry = item_at(static_cast<int>(i));
      a.put_text(entry, std::string(0xFF, '\0'));  // zero-filled, as the retail heap gives it
      method(0x46F890, entry, 10 + static_cast<std::uint32_t>(i), guest_text(texts[i]), kProps);
      a.put<std::uint8_t>(entry + 12, enabled[i] == '1' ? 1 : 0);
      method(kAdd, kList, entry);
    }
    forget_calls();
  }
  int highlighted() const { return a.i32(kList + 408); }
  std::vector<int> lit() const {
    std::vector<int> out;
    for (int i = 0; i < a.i32(kList + 404); ++i) out.push_back(a.get<std::uint8_t>(item_at(i) + 14));
    return out;
  }
};

TEST_F(MenuLists, LayoutPlacesOneColumnCentredOrIndented) {
  make_list({"A", "ABC", "AB"}, "111", 0, 1);
  put_u32(kLeft + 64, 0);
  a.put<std::int16_t>(kLeft + 64, 7);
  method(kSetArrows, kList, kLeft, kRight, 6);
  EXPECT_EQ((std::vector<int>{a.get<std::uint8_t>(kLeft + 10), a.get<std::uint8_t>(kLeft + 11),
                              a.get<std::uint8_t>(kRight + 10), a.get<std::uint8_t>(kRight + 11)}),
            (std::vector<int>{2, 1, 0, 1}));
  method(kLayout, kList);
  const int widest = a.i32(item_at(1) + 20);
  EXPECT_EQ(a.i32s(kList + 412, 4), (std::vector<int>{50, 20 + 64, widest, 72}));
  for (int i = 0; i < 3; ++i) {
    // x + gap + twice the left arrow's width; each line 20 high plus spacing 4.
    EXPECT_EQ(a.i32s(item_at(i) + 28, 2), (std::vector<int>{50 + 6 + 14, 84 + 24 * i})) << i;
    EXPECT_EQ(a.i32(item_at(i) + 40), 1);  // the list's pulse flag
    EXPECT_EQ(a.i32(item_at(i) + 44), 0);
  }
  EXPECT_EQ(lit(), (std::vector<int>{1, 0, 0}));

  make_list({"A", "ABC", "AB"}, "011", 1, 0);
  method(kLayout, kList);
  const int box_x = 50 + 150 - (widest >> 1);
  EXPECT_EQ(a.i32(kList + 412), box_x);
  EXPECT_EQ(a.i32(kList + 416), 20);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.i32(item_at(i) + 28), box_x + (widest >> 1) - (a.i32(item_at(i) + 20) >> 1)) << i;
    EXPECT_EQ(a.i32(item_at(i) + 44), 1);
  }
  EXPECT_EQ(highlighted(), 1);  // moved forward off the disabled first item
  EXPECT_EQ(lit(), (std::vector<int>{0, 1, 0}));
}

TEST_F(MenuLists, NavigationPassesDisabledItemsAndWraps) {
  struct Case {
    const char* enabled;
    int start;
    std::uint32_t direction;
    int end;
  };
  const Case cases[] = {
      {"1101", 0, 2, 3},           // up from the first: the last enabled one
      {"1101", 3, 3, 0},           // down from the last: the first
      {"1101", 1, 3, 3},           // over the disabled one
      {"1101", 3, 2, 1},
      {"1101", 1, 0xFFFFFFFF, 1},  // nothing pressed
      {"0100", 1, 3, 1},           // the only enabled item: a whole pass back to it
      {"0000", 2, 2, 2},           // none enabled: one pass, no move
  };
  for (const Case& c : cases) {
    make_list({"A", "B", "C", "D"}, c.enabled);
    put_u32(kList + 408, static_cast<std::uint32_t>(c.start));
    method(kNavigate, kList, c.direction);
    EXPECT_EQ(highlighted(), c.end) << c.enabled << " " << c.start << " " << c.direction;
    EXPECT_EQ(a.get<std::uint8_t>(item_at(c.end) + 14), 1);
    EXPECT_EQ(a.i32(item_at(c.end) + 36), c.end != c.start ? 4 : 0);
    // The list's slot 7 after every move, through the bridge.
    EXPECT_EQ(call_names().back(), "vcall_00000000") << c.enabled;
  }
}

TEST_F(MenuLists, LeftAndRightGoToTheHighlightedItemAndMoveNothing) {
  make_list({"A", "B"}, "11");
  put_u32(kList + 408, 1);
  for (std::uint32_t direction : {0u, 1u}) method(kNavigate, kList, direction);
  EXPECT_EQ(highlighted(), 1);
  EXPECT_EQ(args_of("printf_log").size(), 2u);  // a text item only logs its navigation
  method(kSnapAll, kList);
}

TEST_F(MenuLists, HighlightSearchesAllSlotsAndRefusalsKeepAValidIndex) {
  make_list({"A", "B", "C"}, "011");
  EXPECT_EQ(method(kHighlightedId, kList), 0xFFFFFFFFu);
  EXPECT_EQ(assertions(), Words{0x534D08});

  method(kHighlightFirst, kList);
  EXPECT_EQ(method(kHighlightedId, kList), 11u);
  // An item outside the count is still found.
  put_u32(kList + 20 + 4 * 50, item_at(3));
  method(0x46F680, item_at(3), 99);
  method(kHighlight, kList, 99);
  EXPECT_EQ(highlighted(), 50);
  forget_calls();
  method(kHighlight, kList, 12345);
  EXPECT_EQ(assertions(), Words{0x534D24});
  EXPECT_EQ(highlighted(), 0);

  make_list({}, "");
  method(kHighlightFirst, kList);
  EXPECT_EQ(assertions(), Words{0x534D44});
}

TEST_F(MenuLists, AddingGivesClickButtonsOnlyToItemsWithoutAndStopsAt96) {
  make_list({}, "");
  a.put<std::uint16_t>(item_at(0) + 4, 0x2000);
  method(kAdd, kList, item_at(0));
  method(kAdd, kList, item_at(1));
  EXPECT_EQ(a.get<std::uint16_t>(item_at(0) + 4), 0x2000);
  EXPECT_EQ(a.get<std::uint16_t>(item_at(1) + 4), 0x40);
  for (int i = 2; i < 96; ++i) method(kAdd, kList, item_at(2));
  EXPECT_EQ(assertions(), Words{});
  method(kAdd, kList, item_at(3));
  EXPECT_EQ(assertions(), Words{0x534D64});
  EXPECT_EQ(a.i32(kList + 404), 96);
  EXPECT_EQ(u32(kList + 404), 96u);  // the word after the slots is the count, untouched
}

TEST_F(MenuLists, ArrowsThenItemsFromTheLastSlotThenTheBox) {
  make_list({"A", "B", "C"}, "111");
  method(kSetArrows, kList, kLeft, kRight, 6);
  method(kLayout, kList);
  put_u32(kList + 408, 2);
  a.put<std::uint8_t>(kList + 4, 1);
  forget_calls();
  method(kDraw, kList);
  const std::uint32_t x = u32(item_at(2) + 28), y = u32(item_at(2) + 32) + 10;
  const auto sprites = args_of("sprite_draw");
  EXPECT_EQ(sprites, (std::vector<Words>{{kLeft, x - 6, y, 0}, {kRight, x + u32(item_at(2) + 20) + 6, y, 0}}));
  Words texts;
  for (const auto& args : args_of("font_draw")) texts.push_back(args.at(3));
  EXPECT_EQ(texts, (Words{item_at(2) + 48, item_at(1) + 48, item_at(0) + 48}));
  EXPECT_EQ(call_names().back(), "selection_box");
  EXPECT_EQ(args_of("selection_box").back(),
            (Words{u32(kList + 412), u32(kList + 416) - 2, u32(kList + 420), u32(kList + 424) + 3, 60, 60, 60}));
}

}  // namespace
}  // namespace plankrun::testing
