// Rows, dot gauges and sliders through their natives at their retail
// addresses: the columns and their refusals, the blinking arrows, the three
// clipped gauge segments in both drawing orders, and the slider's points
// bought and sold through the career services.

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

// The natives are reached by guest address rather than by C++ symbol, so these constants have to
// agree with the table in the first test. kTextWidth is a helper outside that table, used to work
// out expected positions.
constexpr std::uint32_t kRowConstruct = 0x46FC50, kRowSetColumn = 0x46FD90, kRowDraw = 0x46FE90,
                        kDotsConstruct = 0x4701D0, kDotsDraw = 0x4702B0, kDotsSetRange = 0x470550,
                        kSliderConstruct = 0x470630, kSliderDraw = 0x470730, kSliderAdjust = 0x4707E0,
                        kSliderRefresh = 0x473460, kTextWidth = 0x44A4D0;
// Values that assertions() is expected to return, one for each refused condition, so a test can
// tell which check fired and in what order.
constexpr std::uint32_t kAssertColumns = 0x534C90, kAssertColumnIndex = 0x534CB4, kAssertColumnText = 0x534CA4,
                        kAssertBase = 0x534CEC, kAssertValue = 0x534CD4;
// Guest globals the draws depend on: the tick count drives the arrows' blink, the height closes
// the full-screen clip, and the software word picks the order of clips and draws.
constexpr std::uint32_t kTicks = 0x56E320, kScreenHeight = 0x527D54, kSoftware = 0x29DA3A0;
constexpr std::uint32_t kLeft = 0x20060000, kRight = 0x20060100, kSprite = 0x20060200;
constexpr std::uint32_t kFontOf = 0x20030004;

TEST(MenuRowRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x46FC50, "MenuRow_Construct", 2, 6},     {0x46FD70, "MenuRow_Delete", 2, 1},
      {0x46FD90, "MenuRow_SetColumn", 2, 4},     {0x46FE80, "MenuRow_Destroy", 2, 0},
      {0x46FE90, "MenuRow_Draw", 2, 0},          {0x4701D0, "MenuDots_Construct", 2, 4},
      {0x470280, "MenuDots_Delete", 2, 1},       {0x4702A0, "MenuDots_Destroy", 2, 0},
      {0x4702B0, "MenuDots_Draw", 2, 2},         {0x470550, "MenuDots_SetRange", 2, 2},
      {0x470630, "MenuSlider_Construct", 2, 7},  {0x4706C0, "MenuSlider_Delete", 2, 1},
      {0x4706E0, "MenuSlider_Destroy", 2, 0},    {0x470730, "MenuSlider_Draw", 2, 0},
      {0x4707E0, "MenuSlider_Adjust", 2, 1},     {0x473450, "MenuSlider_SubDelete", 2, 1},
      {0x473460, "MenuSlider_SubRefresh", 2, 0},
  });
}

// The layout these tests read from a row: 32-byte texts from +84, offsets from +212, the column
// count at +228, style blocks from +232, then the two arrow sprites at +248 and +252.
class MenuRows : public MenuArena {
 protected:
  void SetUp() override {
    make_properties();
    a.put_text(0x55FE10, "");
    // This is the 240 that comes back as the height of the clip rectangles expected below.
    put_u32(kScreenHeight, 240);
  }
  runtime::frontend::MenuToolkit& menus() { return kits->screens_kit.menu_toolkit; }
  std::string column(std::uint32_t c) const { return a.memory.cstring(kItem + 84 + 32 * c, 64); }
  // Builds in place at kItem, so a second call in the same test overwrites the previous row.
  void make_row(int columns) {
    method(kRowConstruct, kItem, 5, guest_text("FILE"), kProps, columns, kLeft, kRight);
  }
  // (x, y) of each "sprite_draw" of `sprite`.
  std::vector<std::vector<int>> draws_of(std::uint32_t sprite) const {
    std::vector<std::vector<int>> out;
    for (const auto& args : args_of("sprite_draw")) {
      // The arguments are unsigned guest words; casting to int lets a position left of or above
      // the screen compare as a negative number.
      if (args.at(0) == sprite) out.push_back({static_cast<int>(args.at(1)), static_cast<int>(args.at(2))});
    }
    return out;
  }
};

TEST_F(MenuRows, ARowStartsWithItsTextInColumnZeroAndEmptyColumnsAfter) {
  make_row(2);
  EXPECT_EQ(u32(kItem), 0x518E78u);
  EXPECT_EQ(column(0), "FILE");
  EXPECT_EQ(column(1), "");
  EXPECT_EQ(a.i32s(kItem + 212, 2), (std::vector<int>{0, 0}));
  EXPECT_EQ(u32(kItem + 232), kProps);
  // Column 1 has no text yet but already carries the row's style block.
  EXPECT_EQ(u32(kItem + 236), kProps);
  EXPECT_EQ(a.i32(kItem + 228), 2);
  EXPECT_EQ((Words{u32(kItem + 248), u32(kItem + 252)}), (Words{kLeft, kRight}));
  EXPECT_EQ(assertions(), Words{});

  forget_calls();
  // Three columns are the most a row takes: four raises the assertion, while the next test builds
  // three.
  make_row(4);
  EXPECT_EQ(assertions(), Words{kAssertColumns});
}

TEST_F(MenuRows, ABadColumnStoresNothingAndALongTextIsCut) {
  make_row(3);
  forget_calls();
  // 256 bytes reach through the right arrow's word at +252, so a stray store in any field of the
  // row would show.
  const std::string before = a.bytes(kItem, 256);
  // The two values lie just outside 0 to 2, the valid indexes of a three-column row.
  for (int bad : {-1, 3}) method(kRowSetColumn, kItem, guest_text("X"), bad, 9, kProps);
  EXPECT_EQ(assertions(), (Words{kAssertColumnIndex, kAssertColumnIndex}));
  EXPECT_EQ(a.bytes(kItem, 256), before);

  forget_calls();
  // A text slot is 32 bytes, so 31 characters and the terminator fit. The overlong text is
  // reported and cut, yet the offset 77 and the style word are still stored.
  method(kRowSetColumn, kItem, guest_text(std::string(40, 'B')), 2, 77, 0);
  EXPECT_EQ(assertions(), Words{kAssertColumnText});
  EXPECT_EQ(column(2), std::string(31, 'B'));
  EXPECT_EQ(a.i32(kItem + 220), 77);
  EXPECT_EQ(u32(kItem + 240), 0u);
  EXPECT_EQ(a.bytes(kItem + 212, 8), before.substr(212, 8));  // the other columns keep theirs
}

TEST_F(MenuRows, ColumnsDrawAtTheirOffsetsInTheRowsStateAndCentredByTheRowsFont) {
  make_row(2);
  // The zero style is stored as it is; at draw time the column falls back on the row's own block,
  // which is why both draws below expect kFontOf.
  method(kRowSetColumn, kItem, guest_text("ON"), 1, 120, 0);
  method(0x46F940, kItem, 40, 50);
  a.put<std::int32_t>(kItem + 24, 21);
  a.put<std::uint8_t>(kItem + 12, 0);  // disabled
  // The loop draws twice and each draw takes one step off this counter, so it ends at 0.
  a.put<std::int32_t>(kItem + 36, 2);
  for (std::uint32_t h_align : {0u, 1u}) {
    put_u32(kFontOf + 4, h_align);
    forget_calls();
    method(kRowDraw, kItem);
    EXPECT_EQ(colour(kFontOf), (std::vector<int>{64, 64, 64}));
    EXPECT_EQ(u32(kFontOf + 4), h_align);  // the row never copies its alignment
    const auto draws = args_of("font_draw");
    ASSERT_EQ(draws.size(), 2u);
    // With alignment 1 the row adds half the text's width to x; with 0 it adds nothing. The width
    // is measured through the guest routine so the expectation follows the arena's font.
    const std::uint32_t half0 = h_align == 1 ? call_member(kTextWidth, kFontOf, kItem + 84) >> 1 : 0;
    const std::uint32_t half1 = h_align == 1 ? call_member(kTextWidth, kFontOf, kItem + 116) >> 1 : 0;
    // y is the row's top plus half its height, rounded down: 50 + 21 / 2 = 60. The second column's
    // x is 40 + 120 = 160 before any half width.
    EXPECT_EQ(draws[0], (Words{kFontOf, 40 + half0, 60, kItem + 84, 0}));
    EXPECT_EQ(draws[1], (Words{kFontOf, 160 + half1, 60, kItem + 116, 0}));
  }
  EXPECT_EQ(a.i32(kItem + 36), 0);  // one step a draw
  EXPECT_TRUE(draws_of(kLeft).empty());  // not highlighted: no arrows
}

TEST_F(MenuRows, AHighlightedRowsArrowsBlinkAroundTheSecondColumn) {
  struct Case {
    std::uint32_t ticks, h_align;
    bool shown;
  };
  // The cases fit a 60-tick period with the arrows shown when the remainder is above 30: 30 and 60
  // are hidden, 31 and 59 shown, and 155 and 215 both leave 35.
  const Case cases[] = {{30, 0, false}, {31, 0, true}, {59, 0, true}, {60, 0, false}, {155, 0, true},
                        {215, 1, true}};
  for (const Case& c : cases) {
    make_row(2);
    method(kRowSetColumn, kItem, guest_text("ON"), 1, 120, 0);
    method(0x46F940, kItem, 40, 50);
    a.put<std::int32_t>(kItem + 24, 21);
    method(0x46F6D0, kItem, 1);
    put_u32(kFontOf + 4, c.h_align);
    put_u32(kTicks, c.ticks);
    forget_calls();
    method(kRowDraw, kItem);
    const int width = static_cast<int>(call_member(kTextWidth, kFontOf, kItem + 116));
    // A zero width would make the aligned and centred expectations equal and the checks below
    // empty.
    ASSERT_GT(width, 0);
    if (!c.shown) {
      EXPECT_TRUE(args_of("sprite_draw").empty()) << c.ticks;
      continue;
    }
    const int shift = c.h_align == 1 ? width >> 1 : 0;
    // The column starts at 40 + 120 = 160 and the arrows stand 5 outside it: left at 155, right at
    // 165 plus the text's width. When centred, half the width goes to either side instead.
    EXPECT_EQ(draws_of(kLeft), (std::vector<std::vector<int>>{{155 - shift, 60}})) << c.ticks;
    EXPECT_EQ(draws_of(kRight), (std::vector<std::vector<int>>{{165 + (c.h_align == 1 ? shift : width), 60}}))
        << c.ticks;
  }
}

// A row whose style block the heap could not give: a column without a block
// draws nothing and nothing is written or read near guest address 0; a
// column with its own block still draws, uncentred, with its arrows.
TEST_F(MenuRows, AColumnWithoutAStyleBlockDrawsNothing) {
  // The guest's first page is refused: the font of a block at 0 lies there.
  a.refuse(0, 0x1000);
  put_u32(kTicks, 31);  // the arrows' half of the blink
  for (const bool second_styled : {false, true}) {
    SCOPED_TRACE(second_styled ? "the second column styled" : "no column styled");
    // Style 0 leaves the row and both its columns without a block; the second pass then gives one
    // to column 1 alone.
    method(kRowConstruct, kItem, 5, guest_text("FILE"), 0, 2, kLeft, kRight);
    if (second_styled) method(kRowSetColumn, kItem, guest_text("ON"), 1, 120, kProps);
    method(0x46F940, kItem, 40, 50);
    a.put<std::int32_t>(kItem + 24, 21);
    method(0x46F6D0, kItem, 1);  // highlighted
    a.put<std::int32_t>(kItem + 36, 2);  // a pulse
    put_u32(kFontOf + 4, 1);  // the column's own font centres
    forget_calls();
    method(kRowDraw, kItem);
    EXPECT_EQ(a.i32(kItem + 36), 1) << "the pulse runs down as after a draw";
    if (!second_styled) {
      EXPECT_TRUE(args_of("font_draw").empty());
      EXPECT_TRUE(args_of("sprite_draw").empty());
      continue;
    }
    // x stays at 40 + 120 = 160 although the column's font asks for centring, because centring is
    // decided by the row's font and this row has none.
    EXPECT_EQ(args_of("font_draw"), (std::vector<Words>{{kFontOf, 160, 60, kItem + 116, 0}}));
    EXPECT_EQ(args_of("sprite_draw").size(), 2u);
  }
}

TEST_F(MenuRows, AGaugesRangeKeepsTheValueAtOrAboveTheBase) {
  struct Case {
    int base, value, stored;
    Words asserted;
  };
  // The stored value is the larger of base and value, and an assertion does not stop the store.
  // With base 11 the value 0 is raised to 11, above the maximum of 10, so both checks report.
  const Case cases[] = {{3, 2, 3, {}}, {3, 7, 7, {}}, {-1, -2, -1, {kAssertBase, kAssertValue}},
                        {11, 0, 11, {kAssertBase, kAssertValue}}, {2, 12, 12, {kAssertValue}}};
  for (const Case& c : cases) {
    method(kDotsConstruct, kItem, kSprite, 4, 10, 0xDEAD);
    forget_calls();
    method(kDotsSetRange, kItem, c.base, c.value);
    // The three words from +4 are the value, the base and the maximum.
    EXPECT_EQ(a.i32s(kItem + 4, 3), (std::vector<int>{c.stored, c.base, 10})) << c.base << " " << c.value;
    EXPECT_EQ(assertions(), c.asserted) << c.base << " " << c.value;
  }
  EXPECT_EQ(u32(kItem), 0x518EA0u);
  EXPECT_EQ(a.get<std::uint8_t>(kSprite + 5), 1);
  // A new gauge starts its pulse counter at 30, the top of the cycle.
  EXPECT_EQ(a.i32(kItem + 20), 30);
}

TEST_F(MenuRows, AGaugeWithoutASpriteIsReportedAndShowsNothing) {
  // Construction sets the byte at +5 of its sprite, so with sprite 0 that write would land on
  // guest address 5; the marker shows whether it did.
  a.put<std::uint8_t>(5, 0x77);
  forget_calls();
  method(kDotsConstruct, kItem, 0u, 4, 10, 0);
  EXPECT_EQ(assertions(), (Words{0x534CC4}));  // the gauge has no sprite
  EXPECT_EQ(a.get<std::uint8_t>(5), 0x77) << "nothing is written through the missing sprite";
  EXPECT_EQ(u32(kItem + 16), 0u);
}

TEST_F(MenuRows, AGaugeDrawsThreeClippedSegmentsInTheRenderersOrder) {
  struct Step {
    std::string name;
    Words args;  // fill_rect: the rectangle; sprite_draw: the colour byte then x
  };
  // Builds a fresh gauge with base 2, value 5 and maximum 10, sets the pulse counter, and returns
  // the clips and draws of one draw in the order they happened.
  const auto run = [&](std::uint32_t software, int counter) {
    put_u32(kSoftware, software);
    method(kDotsConstruct, kItem, kSprite, 2, 10, 0);
    method(kDotsSetRange, kItem, 2, 5);
    a.put<std::int32_t>(kItem + 20, counter);
    forget_calls();
    std::vector<Step> steps;
    // The colour byte changes between the three sprite draws, so it has to be read while each call
    // is in progress; afterwards just the last level would be left.
    a.host.during = [&](const SeenCall& call) {
      if (call.name == "fill_rect") steps.push_back({call.name, Words(call.args.begin(), call.args.begin() + 4)});
      if (call.name == "sprite_draw") steps.push_back({call.name, {a.get<std::uint8_t>(kSprite + 7), call.args[1]}});
    };
    method(kDotsDraw, kItem, 100, 20);
    // The hook captures the local steps by reference and must be removed before this lambda
    // returns.
    a.host.during = nullptr;
    return steps;
  };
  const auto rect = [](Words r) { return Step{"fill_rect", r}; };
  const auto draw = [](std::uint32_t level) { return Step{"sprite_draw", {level, 100}}; };
  const auto same = [](const std::vector<Step>& a, const std::vector<Step>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].name != b[i].name || a[i].args != b[i].args) return false;
    }
    return true;
  };
  // A point is 12 wide. From x 100 the base takes 2 * 12 = 24, the points above it (5 - 2) * 12 =
  // 36 from 124, and the unfilled rest (10 - 5) * 12 = 60 from 160.
  const Words screen{0, 0, 512, 240}, full{100, 0, 24, 240}, pulse{124, 0, 36, 240}, dim{160, 0, 60, 240};
  // Clips follow the draws they limit.
  EXPECT_TRUE(same(run(0, 15), {rect(screen), draw(128), rect(full), draw(128), rect(pulse), draw(32), rect(dim),
                                rect(screen)}));
  // The software renderer clips before each draw.
  EXPECT_TRUE(same(run(1, 15), {rect(screen), rect(full), draw(128), rect(pulse), draw(128), rect(dim), draw(32),
                                rect(dim), rect(screen)}));

  struct Pulse {
    int counter, level, after;
  };
  // The level rises from 64 to 128 and falls back as the counter runs down: at 16 it is 64 + 14 *
  // 64 / 15 = 123, at 1 it is 64 + 64 / 15 = 68. After 1 the counter restarts at 30.
  for (const Pulse& p : {Pulse{30, 64, 29}, Pulse{16, 123, 15}, Pulse{15, 128, 14}, Pulse{1, 68, 30}}) {
    const auto steps = run(0, p.counter);
    ASSERT_EQ(steps.size(), 8u);
    // In this drawing order step 3 is the second sprite draw, the pulsing segment.
    EXPECT_EQ(steps[3].args[0], static_cast<std::uint32_t>(p.level)) << p.counter;
    EXPECT_EQ(a.i32(kItem + 20), p.after) << p.counter;
  }
}

class MenuSliders : public MenuRows {
 protected:
  // A slider is a gauge with a menu item 24 bytes into it. Adjust, draw and refresh take the
  // address of the item part, while the value and counter are read relative to the gauge.
  static constexpr std::uint32_t kSlider = 0x20070000, kPart = kSlider + 24;
  void make_slider(int value) {
    method(kSliderConstruct, kSlider, 4, guest_text("AIR"), kProps, kSprite, value, kLeft, kRight);
    forget_calls();
  }
  std::vector<std::uint32_t> sounds() const {
    Words out;
    for (const auto& args : args_of("sfx")) out.push_back(args.at(0));
    return out;
  }
};

TEST_F(MenuSliders, PointsAreSoldDownToTheBaseAndBoughtWhenTheCareerAllows) {
  struct Case {
    const char* what;
    int value_before;  // base 3
    std::uint32_t direction, can_increase;
    Words sounds;
    int value_after;
    std::vector<std::string> calls;
  };
  // Sound 144 goes with a change and 146 with a refusal. The answer 0x100 counts as a refusal
  // because its low byte is zero.
  const std::vector<Case> cases = {
      {"left at the base", 3, 0, 0, {146}, 3, {"sfx"}},
      {"left above it", 5, 0, 0, {144}, 4, {"sfx", "option_decrease"}},
      {"right refused", 3, 1, 0x100, {146}, 3, {"option_limit", "option_can_increase", "sfx"}},
      {"right bought", 3, 1, 1, {144}, 4, {"option_limit", "option_can_increase", "sfx"}},
      {"another direction", 3, 2, 1, {}, 3, {}},
  };
  for (const Case& c : cases) {
    make_slider(3);
    // Writing the value directly leaves the base at the 3 given to the constructor, so 5 stands
    // for two points that can be sold.
    a.put<std::int32_t>(kSlider + 4, c.value_before);
    a.host.answers["option_limit"] = 250;
    a.host.answers["option_can_increase"] = c.can_increase;
    method(kSliderAdjust, kPart, c.direction);
    EXPECT_EQ(sounds(), c.sounds) << c.what;
    EXPECT_EQ(a.i32(kSlider + 4), c.value_after) << c.what;
    EXPECT_EQ(call_names(), c.calls) << c.what;
    if (c.direction == 1) {
      // The career is asked about option 4, the slider's item id, with the limit fetched just
      // before passed on unchanged.
      EXPECT_EQ(args_of("option_can_increase"), (std::vector<Words>{{4, 250}})) << c.what;
    }
    if (c.value_after < c.value_before) {
      EXPECT_EQ(args_of("option_decrease"), (std::vector<Words>{{4}})) << c.what;
    }
  }
}

TEST_F(MenuSliders, AHighlightedSliderDrawsItsGaugeLabelAndArrows) {
  make_slider(2);
  EXPECT_EQ((Words{u32(kSlider), u32(kPart)}), (Words{0x518EA8u, 0x518EB0u}));
  EXPECT_EQ(a.i32(kSlider + 12), 10);
  method(0x46F940, kPart, 60, 80);
  a.put<std::int32_t>(kPart + 24, 21);
  method(0x46F6D0, kPart, 1);
  forget_calls();
  method(kSliderDraw, kPart);
  EXPECT_EQ(draws_of(kSprite).size(), 3u);
  // The gauge is drawn 100 right of and 2 below the item's corner at (60, 80).
  EXPECT_EQ(draws_of(kSprite).front(), (std::vector<int>{160, 82}));
  EXPECT_EQ(draws_of(kLeft), (std::vector<std::vector<int>>{{154, 90}}));
  // The gauge is 10 * 12 = 120 wide from x 160, and the arrows stand 6 outside it, at 154 and 286.
  // Their y is 80 + 21 / 2 = 90.
  EXPECT_EQ(draws_of(kRight), (std::vector<std::vector<int>>{{286, 90}}));
  EXPECT_EQ(args_of("font_draw").size(), 1u);
  EXPECT_EQ(a.i32(kSlider + 20), 28);  // two steps a draw
  // The last rectangle is the full screen, so the gauge's clip does not carry over to whatever is
  // drawn next.
  EXPECT_EQ(args_of("fill_rect").back(), (Words{0, 0, 512, 240, 0}));

  // At a counter below 16 the arrows are off.
  a.put<std::int32_t>(kSlider + 20, 16);
  forget_calls();
  method(kSliderDraw, kPart);
  EXPECT_TRUE(draws_of(kLeft).empty());

  a.host.answers["slider_refresh"] = 1;
  EXPECT_EQ(method(kSliderRefresh, kPart), 1u);
  // The native is called on the item part but hands the service the start of the whole slider, 24
  // bytes earlier, and returns its answer.
  EXPECT_EQ(args_of("slider_refresh").back(), Words{kSlider});
}

TEST_F(MenuSliders, TheItemDispatcherRunsRowAndSliderSlots) {
  auto& m = menus();
  make_row(2);
  m.vcall_item("row_set_column", kItem, 9, {guest_text("GAP"), 1, 30, 0});
  EXPECT_EQ(column(1), "GAP");
  m.vcall_item("item_draw", kItem, 2);
  EXPECT_EQ(args_of("font_draw").size(), 2u);
  // Flag 0 destroys without freeing and returns the object; the slider below is deleted with flag
  // 1, which also calls operator_delete.
  EXPECT_EQ(m.vcall_item("virtual_delete", kItem, 0, {0}), kItem);
  EXPECT_EQ(u32(kItem), 0x5184B4u);

  make_slider(3);
  a.host.answers["option_can_increase"] = 1;
  m.vcall_item("item_navigate", kPart, 5, {1});
  EXPECT_EQ(a.i32(kSlider + 4), 4);
  m.vcall_item("item_draw", kPart, 2);
  EXPECT_EQ(draws_of(kSprite).size(), 3u);
  // A slot with no native behind it is logged under a name starting with vcall_, so finding none
  // shows that navigate and draw were both run natively.
  for (const auto& name : call_names()) EXPECT_EQ(name.rfind("vcall_", 0), std::string::npos) << name;
  forget_calls();
  m.vcall_item("item_draw", kSlider, 2);  // the primary part has only its delete
  EXPECT_EQ(call_names().size(), 1u);
  // Deleting through the item part has to step back to the slider's start, since that is the
  // address to return and to free.
  EXPECT_EQ(m.vcall_item("virtual_delete", kPart, 0, {1}), kSlider);
  EXPECT_EQ((Words{u32(kSlider), u32(kPart)}), (Words{0x5184B4u, 0x5184B4u}));
  EXPECT_EQ(args_of("operator_delete").back(), Words{kSlider});
}

}  // namespace
}  // namespace plankrun::testing
