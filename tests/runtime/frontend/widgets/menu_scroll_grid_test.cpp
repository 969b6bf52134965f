// The scroll list and the menu grid through their natives at their retail
// addresses, on real text items: the scroll list's window measure, its
// easing follow, wrapping navigation with the window jumps, the clipped
// draw; the grid's layout, four-way navigation over empty cells, the id
// searches and the refusals of full or empty containers.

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

constexpr std::uint32_t kScrollConstruct = 0x4710D0, kScrollLayout = 0x4711B0, kScrollDraw = 0x471370,
                        kScrollFollow = 0x471550, kScrollNavigate = 0x471650, kScrollAdd = 0x471750,
                        kSetArrows = 0x470A70;
constexpr std::uint32_t kGridConstruct = 0x471800, kGridLayout = 0x471930, kGridDraw = 0x471B40,
                        kGridNavigate = 0x471BB0, kGridAdd = 0x471C80, kGridHighlightedId = 0x471CF0,
                        kGridHighlight = 0x471D70, kGridDelete = 0x4718C0, kGridSnapAll = 0x471B80;
constexpr std::uint32_t kList = 0x20080000, kGrid = 0x20088000, kCells = 0x20088100, kItems = 0x20090000;
constexpr std::uint32_t kLeft = 0x20060000, kRight = 0x20060100;
constexpr std::uint32_t kScreenHeight = 0x527D54, kSoftware = 0x29DA3A0;

TEST(ScrollGridRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x4710D0, "ScrollList_Construct", 2, 8}, {0x471180, "ScrollList_Delete", 2, 1},
      {0x4711A0, "ScrollList_Destroy", 2, 0},   {0x4711B0, "ScrollList_Layout", 2, 0},
      {0x471370, "ScrollList_Draw", 2, 0},      {0x471550, "ScrollList_Follow", 2, 0},
      {0x471650, "ScrollList_Navigate", 2, 1},  {0x471750, "ScrollList_Add", 2, 1},
      {0x471800, "MenuGrid_Construct", 2, 7},   {0x4718C0, "MenuGrid_Delete", 2, 1},
      {0x4718E0, "MenuGrid_Destroy", 2, 0},     {0x471930, "MenuGrid_Layout", 2, 0},
      {0x471B40, "MenuGrid_Draw", 2, 0},        {0x471B80, "MenuGrid_SnapAll", 2, 0},
      {0x471BB0, "MenuGrid_Navigate", 2, 1},    {0x471C80, "MenuGrid_Add", 2, 1},
      {0x471CF0, "MenuGrid_HighlightedId", 2, 0}, {0x471D70, "MenuGrid_Highlight", 2, 1},
  });
}

class MenuContainers : public MenuArena {
 protected:
  MenuContainers() {
    make_properties();
    a.put<std::int32_t>(kProps + 336, 4096);
    put_u32(kScreenHeight, 240);
    put_u32(kSoftware, 0);
  }
  static std::uint32_t item_at(int i) { return kItems + 0x100 * static_cast<std::uint32_t>(i); }
  // A text item (id 10 + i) of the given size.
  std::uint32_t make_item(int i, int width, int height, bool enabled = true) {
    const std::uint32_t entry = item_at(i);
    a.put_text(entry, std::string(0xFF, '\0'));
    method(0x46F890, entry, 10 + static_cast<std::uint32_t>(i), guest_text("A"), kProps);
    a.put_i32s(entry + 20, {width, height});
    a.put<std::uint8_t>(entry + 12, enabled ? 1 : 0);
    return entry;
  }
  // A scroll list at (50, 20) of width 300 asking for a window of `window`,
  // with items of `heights` (enabled by `enabled`), gap `spacing`.
  void make_scroll(const std::vector<int>& heights, const std::string& enabled, int window, int spacing,
                   int centre_x = 0) {
    method(kScrollConstruct, kList, 50, 20, 300, window, centre_x, 4, spacing, 1);
    for (std::size_t i = 0; i < heights.size(); ++i) {
      method(kScrollAdd, kList, make_item(static_cast<int>(i), 40 + 10 * static_cast<int>(i), heights[i],
                                          enabled.empty() || enabled[i] == '1'));
    }
    forget_calls();
  }
  int highlighted() const { return a.i32(kList + 408); }
  std::vector<int> window() const { return {a.i32(kList + 832), a.i32(kList + 836)}; }
  std::vector<int> y_of(int n) const {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(a.i32(item_at(i) + 32));
    return out;
  }
};

TEST_F(MenuContainers, ScrollAddKeepsOffsetsForcesTheCrossAndStopsAt96) {
  make_scroll({20, 30, 10}, "", 50, 4);
  EXPECT_EQ(u32(kList), 0x518F18u);
  EXPECT_EQ(a.i32s(kList + 444, 3), (std::vector<int>{0, 24, 58}));
  EXPECT_EQ(a.i32s(kList + 828, 4), (std::vector<int>{4, 0, 50, 4}));  // spare, top, bottom, spacing
  EXPECT_EQ(a.get<std::uint8_t>(kList + 441), 1);                       // the clip margin
  a.put<std::uint16_t>(item_at(3) + 4, 0x2000);
  method(kScrollAdd, kList, item_at(3));
  EXPECT_EQ(a.get<std::uint16_t>(item_at(3) + 4), 0x40);  // given whatever it had
  for (int i = 4; i < 96; ++i) method(kScrollAdd, kList, item_at(3));
  EXPECT_EQ(assertions(), Words{});
  method(kScrollAdd, kList, item_at(3));
  EXPECT_EQ(assertions(), Words{0x534D64});
  EXPECT_EQ(a.i32(kList + 404), 96);
  EXPECT_EQ(a.i32(kList + 828), 4);  // the word past the offsets (the spare word) untouched
}

TEST_F(MenuContainers, TheFirstScrollLayoutMeasuresTheWindowOnce) {
  make_scroll({20, 20, 20, 20, 20}, "", 50, 4, 1);
  a.put<std::uint8_t>(kList + 440, 1);  // fit the width
  method(kScrollLayout, kList);
  EXPECT_EQ(a.i32(kList + 424), 68);  // 24, 48, 72 >= 50, less the last gap
  EXPECT_EQ(window(), (std::vector<int>{0, 68}));
  // Placed with the old box (x 50, width 300): centred on 200.
  EXPECT_EQ(a.i32(item_at(0) + 28), 200 - 20);
  EXPECT_EQ(y_of(5), (std::vector<int>{20, 44, 68, 92, 116}));
  // The widest item is 80: the box shrinks round the old centre.
  EXPECT_EQ(a.i32s(kList + 412, 3), (std::vector<int>{50 + 150 - 40, 20, 80}));
  EXPECT_EQ(a.get<std::uint8_t>(kList + 844), 1);
  // Later layouts place from the window's offset and measure nothing.
  put_u32(kList + 832, 30);
  method(kScrollLayout, kList);
  EXPECT_EQ(a.i32(kList + 424), 68);
  EXPECT_EQ(y_of(2), (std::vector<int>{-10, 14}));
  EXPECT_EQ(a.i32(item_at(0) + 28), 160 + 40 - 20);

  // A column shorter than the request: the window is the whole column.
  make_scroll({20, 20}, "", 500, 4);
  method(kScrollLayout, kList);
  EXPECT_EQ(a.i32(kList + 424), 44);
}

TEST_F(MenuContainers, ScrollLayoutStepsOffADisabledHighlightOnceOnly) {
  const struct {
    const char* enabled;
    int start, end;
  } cases[] = {{"0011", 0, 1}, {"1110", 3, 0}, {"1011", 1, 2}, {"1111", 2, 2}};
  for (const auto& c : cases) {
    make_scroll({20, 20, 20, 20}, c.enabled, 100, 0);
    put_u32(kList + 408, static_cast<std::uint32_t>(c.start));
    method(kScrollLayout, kList);
    EXPECT_EQ(highlighted(), c.end) << c.enabled;
    EXPECT_EQ(a.get<std::uint8_t>(item_at(c.end) + 14), 1) << c.enabled;
  }
}

TEST_F(MenuContainers, FollowEasesHalfTheWayAndNeverOvershoots) {
  const struct {
    int start_top, highlight;
    std::vector<int> steps;
  } cases[] = {
      {0, 6, {50, 25, 12, 6, 3, 2, 1, 1, 0}},             // the item's bottom 100 below the window's
      {120, 0, {-60, -30, -15, -7, -4, -2, -1, -1, 0}},   // the item's top 120 above it
      {0, 1, {0}},                                         // already in view
  };
  for (const auto& c : cases) {
    make_scroll(std::vector<int>(10, 20), "", 40, 0);
    method(kScrollLayout, kList);
    put_u32(kList + 832, static_cast<std::uint32_t>(c.start_top));
    put_u32(kList + 836, static_cast<std::uint32_t>(c.start_top + 40));
    put_u32(kList + 408, static_cast<std::uint32_t>(c.highlight));
    std::vector<int> steps;
    for (std::size_t frame = 0; frame < c.steps.size(); ++frame) {
      const int before = a.i32(kList + 832);
      forget_calls();
      method(kScrollFollow, kList);
      steps.push_back(a.i32(kList + 832) - before);
      EXPECT_EQ(a.i32(kList + 836) - a.i32(kList + 832), 40);
      // Slot 7 through the bridge first; the items laid out from the window.
      EXPECT_EQ(call_names().front(), "vcall_00000000");
      EXPECT_EQ(a.i32(item_at(0) + 32), 20 - a.i32(kList + 832));
    }
    EXPECT_EQ(steps, c.steps) << c.highlight;
  }
}

TEST_F(MenuContainers, ScrollNavigationWrapsWithTheWindowAndPassesDisabledItems) {
  const struct {
    const char* enabled;
    int start;
    std::uint32_t direction;
    int end;
    std::vector<int> window;
  } cases[] = {
      {"11111", 4, 3, 0, {0, 40}},     // down from the last: the top of the column
      {"01111", 4, 3, 1, {0, 40}},     // ... onto the first enabled item
      {"11111", 0, 2, 4, {60, 100}},   // up from the first: the end of the column
      {"11110", 0, 2, 3, {60, 100}},   // the window jumps even when the last is skipped
      {"11011", 3, 2, 1, {30, 70}},    // no wrap: the window stays
      {"00100", 2, 3, 2, {0, 40}},     // a whole pass to itself, wrapping on the way
      {"00000", 2, 3, 2, {30, 70}},    // none enabled: no move at all
      {"11111", 2, 0xFFFFFFFF, 2, {30, 70}},
  };
  for (const auto& c : cases) {
    make_scroll(std::vector<int>(5, 20), c.enabled, 40, 0);
    method(kScrollLayout, kList);
    put_u32(kList + 832, 30);
    put_u32(kList + 836, 70);
    put_u32(kList + 408, static_cast<std::uint32_t>(c.start));
    forget_calls();
    method(kScrollNavigate, kList, c.direction);
    EXPECT_EQ(highlighted(), c.end) << c.enabled << " " << c.start;
    EXPECT_EQ(window(), c.window) << c.enabled << " " << c.start;
    EXPECT_EQ(a.get<std::uint8_t>(item_at(c.end) + 14), 1);
    EXPECT_EQ(a.i32(item_at(c.end) + 36), c.end != c.start ? 4 : 0);
    for (const auto& name : call_names()) EXPECT_NE(name, "vcall_00000000");  // no slot 7 here
  }
  // Left and right reach the highlighted item after it is switched off.
  make_scroll({20, 20}, "", 40, 0);
  method(kScrollNavigate, kList, 1u);
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x534C20, 0}}));
}

TEST_F(MenuContainers, ScrollDrawClipsToTheWindowWithBothEdgesInside) {
  struct Step {
    std::string name;
    Words args;
    bool operator==(const Step&) const = default;
  };
  const auto steps = [&] {
    std::vector<Step> out;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == "fill_rect" || call.name == "frame_box") out.push_back({call.name, call.args});
      if (call.name == "font_draw") out.push_back({"draw", {call.args.at(3)}});
    }
    return out;
  };
  // Items 20 high with no gap: window 40 at y 20, items at 20, 40, 60, 61.
  make_scroll({20, 20, 20, 20}, "", 40, 0);
  method(kScrollLayout, kList);
  put_u32(item_at(3) + 32, 61);
  forget_calls();
  method(kScrollDraw, kList);
  const auto clip = Step{"fill_rect", {50, 19, 300, 42, 0}};
  const auto screen = Step{"fill_rect", {0, 0, 512, 240, 0}};
  const auto draw = [](int i) { return Step{"draw", {item_at(i) + 48}}; };
  EXPECT_EQ(steps(), (std::vector<Step>{screen, draw(2), clip, draw(1), clip, draw(0), clip}));

  // The software path clips before each item and ends with the screen; the
  // separators follow each item.
  put_u32(kSoftware, 1);
  put_u32(kList + 436, 1);
  a.put<std::uint8_t>(kList + 441, 0);
  forget_calls();
  method(kScrollDraw, kList);
  const auto line = [&](int i) {
    return Step{"frame_box", {u32(item_at(i) + 28), u32(item_at(i) + 32) + 22, 300, 1, 64, 64, 128}};
  };
  const auto tight = Step{"fill_rect", {50, 20, 300, 40, 0}};
  EXPECT_EQ(steps(), (std::vector<Step>{tight, draw(2), line(2), tight, draw(1), line(1), tight, draw(0), line(0),
                                        screen}));
}

TEST_F(MenuContainers, ScrollArrowsStayInTheWindow) {
  make_scroll({20, 20, 20, 20}, "", 40, 0);
  method(kSetArrows, kList, kLeft, kRight, 6);
  method(kScrollLayout, kList);
  const struct {
    int item_y, arrow_y;
  } cases[] = {{5, 20}, {30, 40}, {50, 59}, {200, 59}};
  for (const auto& c : cases) {
    put_u32(item_at(0) + 32, static_cast<std::uint32_t>(c.item_y));
    forget_calls();
    method(kScrollDraw, kList);
    const auto sprites = args_of("sprite_draw");
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0], (Words{kLeft, u32(item_at(0) + 28) - 6, static_cast<std::uint32_t>(c.arrow_y), 0}));
  }
}

class MenuGrids : public MenuContainers {
 protected:
  // A grid of `columns` x `rows` whose filled cells are the '1's and '0's
  // (disabled) of `cells`; '.' leaves a cell empty.
  void make_grid(int columns, int rows, const std::string& cells, int column_gap = 38, int row_gap = 6) {
    a.host.answers["alloc"] = kCells;
    method(kGridConstruct, kGrid, 256, 120, columns, rows, column_gap, row_gap, 1);
    for (std::size_t k = 0; k < cells.size(); ++k) {
      // Filled cells go in by add; an empty one is a zero word left in place.
      const int i = static_cast<int>(k);
      if (cells[k] == '.') {
        put_u32(kCells + 4 * static_cast<std::uint32_t>(k), 0);
        put_u32(kGrid + 24, static_cast<std::uint32_t>(i + 1));
        continue;
      }
      method(kGridAdd, kGrid, make_item(i, 20 + 10 * (i % 3), 12, cells[k] == '1'));
    }
    forget_calls();
  }
  std::vector<int> cell() const { return {a.i32(kGrid + 16), a.i32(kGrid + 20)}; }
};

TEST_F(MenuGrids, ConstructionTakesItsCellArrayAndAFullGridRefuses) {
  a.host.answers["alloc"] = kCells;
  put_u32(kCells, 0xDEAD);
  method(kGridConstruct, kGrid, 256, 120, 2, 2, 40, 8, 1);
  EXPECT_EQ(args_of("alloc"), (std::vector<Words>{{16, 0, 1, 0}}));
  EXPECT_EQ(u32(kGrid), 0x518F38u);
  EXPECT_EQ(a.i32s(kGrid + 4, 13), (std::vector<int>{2, 2, static_cast<int>(kCells), 0, 0, 0, 256, 120, 40, 8, 1, 1, 1}));
  EXPECT_EQ(u32(kCells), 0u);
  for (int i = 0; i < 4; ++i) method(kGridAdd, kGrid, item_at(i));
  EXPECT_EQ(assertions(), Words{});
  method(kGridAdd, kGrid, item_at(9));
  EXPECT_EQ(assertions(), Words{0x534D64});
  EXPECT_EQ(u32(kCells + 16), 0u);  // nothing past the array
  EXPECT_EQ(a.i32(kGrid + 24), 4);

  forget_calls();
  method(kGridDelete, kGrid, 1u);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"mem_delete", "operator_delete"}));
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kCells}}));
  EXPECT_EQ(u32(kGrid), 0x5184B4u);

  // Without a cell array the grid holds nothing and reads nothing.
  a.host.answers["alloc"] = 0;
  method(kGridConstruct, kGrid, 0, 0, 2, 2, 0, 0, 0);
  method(kGridAdd, kGrid, item_at(0));
  method(kGridLayout, kGrid);
  method(kGridNavigate, kGrid, 1u);
  EXPECT_EQ(method(kGridHighlightedId, kGrid), 0xFFFFFFFFu);
}

TEST_F(MenuGrids, LayoutCentresOnTheFirstRowsColumns) {
  // Widths 20, 30; 20, 30: W = 50 + 2 * 38 = 126; H = 2 * (12 + 6) = 36.
  make_grid(2, 2, "1111");
  a.put<std::int32_t>(item_at(1) + 20, 20);
  a.put<std::int32_t>(item_at(0) + 20, 30);
  a.put<std::int32_t>(item_at(3) + 44, 1);  // centred on its column's left edge
  method(kGridLayout, kGrid);
  const int x0 = 256 - 44, y0 = 120 - 15;
  EXPECT_EQ(a.i32s(item_at(0) + 28, 2), (std::vector<int>{x0, y0}));
  EXPECT_EQ(a.i32s(item_at(1) + 28, 2), (std::vector<int>{x0 + 68, y0}));
  EXPECT_EQ(a.i32s(item_at(2) + 28, 2), (std::vector<int>{x0 + 15 - 20, y0 + 18}));
  EXPECT_EQ(a.i32s(item_at(3) + 28, 2), (std::vector<int>{x0 + 68 - 10, y0 + 18}));
  EXPECT_EQ(a.i32(item_at(3) + 40), 1);
  EXPECT_EQ(a.get<std::uint8_t>(item_at(0) + 14), 1);

  // An empty cell takes no room: the next filled one takes its place.
  make_grid(3, 1, "1.1");
  put_u32(kGrid + 44, 0);
  method(kGridLayout, kGrid);
  EXPECT_EQ(a.i32(item_at(2) + 28), 256 + 20 + 38);  // column 1's place, centred by its own width
}

TEST_F(MenuGrids, LayoutHighlightsTheFirstEnabledCellOnAndReportsAFruitlessPassOnce) {
  make_grid(2, 2, "0101");
  put_u32(kGrid + 16, 0);
  method(kGridLayout, kGrid);
  EXPECT_EQ(a.get<std::uint8_t>(item_at(1) + 14), 1);
  EXPECT_EQ(cell(), (std::vector<int>{0, 0}));  // the cell itself stays
  EXPECT_EQ(assertions(), Words{});

  make_grid(2, 2, "0000");
  put_u32(kGrid + 16, 1);
  method(kGridLayout, kGrid);
  EXPECT_EQ(assertions(), Words{0x534D78});
}

TEST_F(MenuGrids, NavigationWrapsInTheRowOrColumnAndPassesEmptyCells) {
  const std::string nine_by_five = std::string(9 * 2, '1') + "1111.1111" + std::string(9 * 2, '1');
  const struct {
    int column, row;
    std::uint32_t direction;
    std::vector<int> end;
  } cases[] = {
      {8, 0, 1, {0, 0}},  // right from column 8 lands on column 0
      {3, 2, 1, {5, 2}},  // the empty cell is passed in the same call
      {0, 2, 0, {8, 2}},
      {4, 1, 3, {4, 3}},
      {4, 0, 2, {4, 4}},
      {2, 2, 4, {2, 2}},  // no move
  };
  for (const auto& c : cases) {
    make_grid(9, 5, nine_by_five);
    put_u32(kGrid + 16, static_cast<std::uint32_t>(c.column));
    put_u32(kGrid + 20, static_cast<std::uint32_t>(c.row));
    method(kGridNavigate, kGrid, c.direction);
    EXPECT_EQ(cell(), c.end) << c.column << "," << c.row << " " << c.direction;
    const int k = c.end[1] * 9 + c.end[0];
    EXPECT_EQ(a.get<std::uint8_t>(item_at(k) + 14), 1);
    EXPECT_EQ(a.i32(item_at(k) + 36), (c.end != std::vector<int>{c.column, c.row}) ? 4 : 0);
    EXPECT_EQ(call_names().at(0), "vcall_00000000");  // the grid's slot 1, forwarded
  }
  // A row holding only the current cell: a whole pass back to it.
  make_grid(3, 1, ".1.");
  put_u32(kGrid + 16, 1);
  method(kGridNavigate, kGrid, 0u);
  EXPECT_EQ(cell(), (std::vector<int>{1, 0}));
}

TEST_F(MenuGrids, IdSearchesAndTheirRefusals) {
  make_grid(3, 2, "11.11");
  EXPECT_EQ(method(kGridHighlightedId, kGrid), 0xFFFFFFFFu);
  EXPECT_EQ(assertions(), Words{0x534D08});
  method(kGridHighlight, kGrid, 14u);  // cell 4
  EXPECT_EQ(cell(), (std::vector<int>{1, 1}));
  EXPECT_EQ(method(kGridHighlightedId, kGrid), 14u);
  forget_calls();
  method(kGridHighlight, kGrid, 99u);
  EXPECT_EQ(assertions(), Words{0x534D24});
  EXPECT_EQ(cell(), (std::vector<int>{1, 1}));  // the current cell stays
  EXPECT_EQ(a.get<std::uint8_t>(item_at(4) + 14), 0);
}

TEST_F(MenuGrids, DrawAndSnapGoFromTheLastCell) {
  make_grid(2, 2, "1.11");
  method(kGridLayout, kGrid);
  forget_calls();
  method(kGridDraw, kGrid);
  Words texts;
  for (const auto& args : args_of("font_draw")) texts.push_back(args.at(3));
  EXPECT_EQ(texts, (Words{item_at(3) + 48, item_at(2) + 48, item_at(0) + 48}));
  EXPECT_EQ(call_names().back(), "selection_box");
  EXPECT_EQ(args_of("selection_box"), (std::vector<Words>{{0, 0, 512, 240, 8, 8, 8}}));
  forget_calls();
  method(kGridSnapAll, kGrid);
  EXPECT_EQ(call_names(), std::vector<std::string>{});  // text items snap in place, with no call
}

TEST_F(MenuGrids, TheListDispatcherRunsTheScrollListAndGridSlots) {
  auto& menus = kits->screens_kit.menu_toolkit;
  make_scroll({20, 20, 20}, "", 40, 0);
  menus.vcall_list("list_v2", kList, 2);
  EXPECT_EQ(a.get<std::uint8_t>(kList + 844), 1);
  menus.vcall_list("list_v5", kList, 5, {3});
  EXPECT_EQ(highlighted(), 1);
  menus.vcall_list("list_v6", kList, 6, {item_at(5)});
  EXPECT_EQ(a.i32(kList + 404), 4);
  forget_calls();
  menus.vcall_list("list_v4", kList, 4);
  EXPECT_EQ(call_names().front(), "vcall_00000000");  // follow begins with slot 7
  menus.vcall_list("list_v3", kList, 3);
  EXPECT_FALSE(args_of("fill_rect").empty());
  EXPECT_EQ(menus.vcall_list("virtual_delete", kList, 0, {0}), kList);
  EXPECT_EQ(u32(kList), 0x5184B4u);

  make_grid(1, 1, "1");
  EXPECT_EQ(menus.vcall_list("virtual_delete", kGrid, 0, {0}), kGrid);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kCells}}));
}

}  // namespace
}  // namespace plankrun::testing
