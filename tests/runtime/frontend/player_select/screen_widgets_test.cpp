// The shared screen widgets through their natives at their retail addresses,
// on a recording host that hands out heap blocks: the money counter's roll,
// cap and text, its fixed-pitch draw; the medal row's cells and counters; the
// button prompt's layout, width and its refusals; the text flag's easing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/frontend/framework/screen_kit.h"
#include "tests/runtime/frontend/text/font_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Runs small widgets over a fake heap and font: each test constructs a widget in guest memory,
// advances it with update or draw, and compares its fields, its text and the recorded calls. The
// fixture's hook answers allocations and image construction while the call is being made, so
// constructors receive usable addresses. A widget lists its children from +40 with their count at
// +168, and drawing reaches them through virtual calls that carry the object and a position. The
// last test leaves the widgets and checks what font loading sends to the host.
constexpr std::uint32_t kCounterConstruct = 0x4A1440, kCounterSetValue = 0x4A1540, kCounterDraw = 0x4A1560,
                        kCounterUpdate = 0x4A15A0, kCounterDelete = 0x4A1510;
constexpr std::uint32_t kMedalConstruct = 0x4A1670, kMedalDraw = 0x4A19F0, kMedalUpdate = 0x4A1B00,
                        kMedalDelete = 0x4A1880;
constexpr std::uint32_t kPromptConstruct = 0x4A1B40, kPromptWidth = 0x4A1E00, kPromptSetString = 0x4A1EB0;
constexpr std::uint32_t kFlagConstruct = 0x4A1ED0, kFlagUpdate = 0x4A1F50;
constexpr std::uint32_t kWidget = 0x20100000;
constexpr std::uint32_t kHeap = 0x20200000;
constexpr std::uint32_t kScratch = 0x7FF00400;
constexpr std::int32_t kKeyWidth = 30;

TEST(ScreenWidgetRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  // The last number of a row is the argument count besides the object: the counter's construction
  // has 4, as the tests below pass a value, a font, x and y.
  expect_native_rows({
      {0x4A1440, "ScoreCounter_Construct", 2, 4},    {0x4A1510, "ScoreCounter_ScalarDelete", 2, 1},
      {0x4A1530, "ScoreCounter_Destroy", 2, 0},      {0x4A1540, "ScoreCounter_SetValue", 2, 1},
      {0x4A1560, "ScoreCounter_Draw", 2, 2},         {0x4A15A0, "ScoreCounter_Update", 2, 0},
      {0x4A1670, "MedalWindow_Construct", 2, 5},     {0x4A1880, "MedalWindow_Delete", 2, 1},
      {0x4A18A0, "MedalWindow_Destroy", 2, 0},       {0x4A19F0, "MedalWindow_Draw", 2, 2},
      {0x4A1B00, "MedalWindow_Update", 2, 0},        {0x4A1B40, "PromptWindow_Construct", 2, 7},
      {0x4A1DD0, "PromptWindow_Delete", 2, 1},       {0x4A1DF0, "PromptWindow_Destroy", 2, 0},
      {0x4A1E00, "PromptWindow_GetWidth", 2, 0},     {0x4A1EB0, "PromptWindow_SetString", 2, 1},
      {0x4A1ED0, "TextFlagElement_Construct", 2, 7}, {0x4A1F20, "TextFlagElement_Delete", 2, 1},
      {0x4A1F40, "TextFlagElement_Destroy", 2, 0},   {0x4A1F50, "TextFlagElement_Update", 2, 0},
  });
}

// Base of the widget tests. Its host hook must be in place before a widget is constructed, since
// construction stores the answered addresses in the record.
class ScreenWidgets : public FontArena {
 protected:
  ScreenWidgets() {
    // The heap services hand out fresh blocks; images are made in place and
    // every key image is 30 wide.
    a.host.during = [this](const SeenCall& call) {
      if (call.name == "operator_new" || call.name == "alloc") {
        // The answer is set before the cursor moves, so the caller gets the start of its block.
        // Sizes are rounded up to 16, so a request of 580 bytes advances by 592. Freed blocks are
        // not reused, which keeps addresses distinct within a test.
        a.host.answers[call.name] = next_;
        next_ += (call.args.at(0) + 15) & ~15u;
      } else if (call.name == "sprite_construct") {
        // An image is constructed in memory the caller already owns, so the routine answers the
        // address it was given.
        a.host.answers[call.name] = call.args.at(0);
      } else if (call.name == "sprite_width") {
        a.host.answers[call.name] = kKeyWidth;
      }
    };
    make_font(kFont, 40, 0);
  }
  std::string scratch() const { return a.memory.cstring(kScratch, 64); }
  // The child pointers start at +40 and their count is at +168, which leaves room for 32.
  std::uint32_t child(std::uint32_t window, int i) const { return u32(window + 40 + 4 * static_cast<std::uint32_t>(i)); }
  // The objects of the forwarded virtual calls of that slot label, in order.
  Words vcall_objects() const {
    // The first argument of a virtual call is its object, so the result tells which objects were
    // reached and in what order.
    Words out;
    for (const SeenCall& call : a.host.seen) {
      if (call.name.rfind("vcall_", 0) == 0) out.push_back(call.args.at(0));
    }
    return out;
  }

  // Bump cursor of the fake heap; the hook captures the fixture and moves it.
  std::uint32_t next_ = kHeap;
};

TEST_F(ScreenWidgets, TheCounterRollsHalfTheDistanceAndSnapsOneAway) {
  struct Case {
    std::int32_t from, to;
    std::vector<int> shown;
  };
  // The step is half the distance rounded down, not toward zero: from 125 to 0 it is -63 and gives
  // 62, and from 0 to -5 it is -3. Going up, a distance of 1 halves to 0, so 999 would never
  // become 1000 without the snap.
  for (const Case& c : {Case{0, 1000, {500, 750, 875, 937, 968, 984, 992, 996, 998, 999, 1000}},
                        Case{1000, 0, {500, 250, 125, 62, 31, 15, 7, 3, 1, 0}},
                        Case{0, -5, {-3, -4, -5}}}) {
    method(kCounterConstruct, kWidget, static_cast<std::uint32_t>(c.to), kFont, 10, 20);
    EXPECT_EQ(a.i32(kWidget + 172), c.to);  // the constructor stores the target uncapped
    // +172 is the target and +176 the value shown. Construction sets up both, so the start of the
    // roll is written after it.
    a.put<std::int32_t>(kWidget + 176, c.from);
    std::vector<int> shown;
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      method(kCounterUpdate, kWidget);
      shown.push_back(a.i32(kWidget + 176));
    }
    EXPECT_EQ(shown, c.shown) << c.from << " to " << c.to;
    // The number is padded to six places after the sign, so 1000 reads "$  1000". A negative
    // amount is shown as dashes whatever its size.
    EXPECT_EQ(scratch(), c.to < 0 ? "$   ---" : "$" + std::string(c.to == 0 ? "     0" : "  1000"));
  }
}

TEST_F(ScreenWidgets, SetValueCapsBySignedCompareAndTheConstructorLaysOutTheText) {
  method(kCounterConstruct, kWidget, 7, kFont, 10, 20);
  EXPECT_EQ(u32(kWidget), 0x519520u);
  EXPECT_EQ(a.i32(kWidget + 168), 1);  // one child, the text element
  EXPECT_EQ(child(kWidget, 0), u32(kWidget + 180));
  EXPECT_EQ(u32(kWidget + 184), kFont);
  // The target is 7, but the text shows 0, because the value shown has not started to roll.
  EXPECT_EQ(a.memory.cstring(u32(child(kWidget, 0) + 40), 16), "$     0");
  struct Case {
    std::uint32_t value, stored;
  };
  // 0x80000000 would exceed the cap if compared unsigned; as a signed number it is negative and is
  // stored unchanged, as is -5.
  for (const Case& c : {Case{1000000, 999999}, Case{999999, 999999}, Case{999998, 999998},
                        Case{static_cast<std::uint32_t>(-5), static_cast<std::uint32_t>(-5)},
                        Case{0x80000000, 0x80000000}}) {
    method(kCounterSetValue, kWidget, c.value);
    EXPECT_EQ(u32(kWidget + 172), c.stored) << c.value;
  }
}

TEST_F(ScreenWidgets, TheCounterDrawsInFixedPitchAndPutsThePitchBack) {
  method(kCounterConstruct, kWidget, 7, kFont, 10, 20);
  put_u32(kFont + 44, 0);
  std::vector<std::uint32_t> pitch_seen;
  // The fixture's hook is copied and called first, so that allocations are still answered while
  // this one samples the font.
  auto heap = a.host.during;
  a.host.during = [&](const SeenCall& call) {
    heap(call);
    if (call.name.rfind("vcall_", 0) == 0) pitch_seen.push_back(u32(kFont + 44));
  };
  forget_calls();
  method(kCounterDraw, kWidget, 5, 6);
  // +44 of the font is 1 while the text element draws and 0 again afterwards. The font can serve
  // other texts, so leaving the 1 behind would change their spacing too.
  EXPECT_EQ(pitch_seen, (Words{1}));
  EXPECT_EQ(u32(kFont + 44), 0u);
  ASSERT_EQ(vcall_objects(), (Words{child(kWidget, 0)}));
  // The child is handed the window's position plus the draw offset: 10 + 5 and 20 + 6.
  EXPECT_EQ(a.host.seen.back().args, (Words{child(kWidget, 0), 15, 26}));

  method(kCounterDelete, kWidget, 1);
  EXPECT_EQ(args_of("operator_delete"), (std::vector<Words>{{kWidget}}));
}

TEST_F(ScreenWidgets, TheMedalRowLeavesACellPerLevelAndDrawsWhenHidden) {
  // The two -1 arguments leave the window at 100, 50, as the places drawn below show.
  method(kMedalConstruct, kWidget, kFont, 100, 50, -1, -1);
  EXPECT_EQ(u32(kWidget), 0x519540u);
  ASSERT_EQ(a.i32(kWidget + 168), 3);
  EXPECT_EQ(u32(child(kWidget, 0)), 0x519520u);  // the cash and points counters
  EXPECT_EQ(a.i32s(child(kWidget, 1) + 8, 2), (std::vector<int>{166, 26}));
  const std::uint32_t gold = u32(kWidget + 172), silver = u32(kWidget + 176), bronze = u32(kWidget + 180);
  EXPECT_EQ(a.i32s(gold + 8, 2), (std::vector<int>{58, 33}));

  // Levels 0, 1, 3 and 5 take part: 1 silver, 3 gold and bronze (gold wins), 5 bronze.
  for (std::uint32_t level : {0u, 1u, 3u, 5u}) a.put<std::uint8_t>(0x53C240 + 428 * level, 1);
  a.put<std::uint16_t>(0x568A78 + 2 * 1, 0x800);
  // 0x1400 is the gold bit 0x400 together with the bronze bit 0x1000, and one medal is drawn for
  // it.
  a.put<std::uint16_t>(0x568A78 + 2 * 3, 0x1400);
  a.put<std::uint16_t>(0x568A78 + 2 * 5, 0x1000);
  a.put<std::uint16_t>(0x568A78 + 2 * 7, 0x400);  // a level outside the row
  put_u32(kWidget + 20, 1);                         // hidden
  forget_calls();
  method(kMedalDraw, kWidget, 4, 5);
  // Level 0 has no medal and draws nothing but still takes the first cell. The medals come in
  // level order, and the three children follow.
  EXPECT_EQ(vcall_objects(), (Words{silver, gold, bronze, child(kWidget, 0), child(kWidget, 1), child(kWidget, 2)}));
  std::vector<Words> places;
  for (const SeenCall& call : a.host.seen) {
    if (call.name.rfind("vcall_", 0) == 0) places.push_back({call.args.at(1), call.args.at(2)});
  }
  // The window stands at 100 + 4 = 104 and cells are 68 pixels wide, so levels 1, 3 and 5 fall at
  // 68, 136 and 204 from there.
  EXPECT_EQ(places, (std::vector<Words>{{104 + 68, 55}, {104 + 136, 55}, {104 + 204, 55}, {104, 55}, {104, 55},
                                        {104, 55}}));

  // The counters follow the career of the current character, capped.
  a.put<std::int32_t>(0x568A70, 1500000);
  a.put<std::int32_t>(0x568A74, 42);
  method(kMedalUpdate, kWidget);
  // The update passes the amounts through the counter's cap: 1500000 becomes 999999, while 42 is
  // taken as it is.
  EXPECT_EQ(a.i32(child(kWidget, 0) + 172), 999999);
  EXPECT_EQ(a.i32(child(kWidget, 1) + 172), 42);

  forget_calls();
  method(kMedalDelete, kWidget, 1);
  const Words deleted = vcall_objects();
  // The medal images are deleted ahead of the remaining objects, and the window's own record is
  // freed last.
  EXPECT_EQ(Words(deleted.begin(), deleted.begin() + 3), (Words{gold, silver, bronze}));
  EXPECT_EQ(args_of("operator_delete").back(), (Words{kWidget}));
}

TEST_F(ScreenWidgets, ThePromptLaysItsTextAfterTheKeyAndMeasuresBoth) {
  constexpr std::uint32_t kKeyName = 0x20050000, kText = 0x20050100, kImageName = 0x20050200;
  constexpr std::uint32_t kBlank = 0x55FE10;
  a.put_text(kKeyName, "cross");
  a.put_text(kText, "Select");
  a.put_text(kImageName, "button_x");
  a.put_text(kBlank, "ABC");
  // The key name is turned into an image name by one routine, and the text to show is the answer
  // of the other. The label therefore reads "ABC" although "Select" was passed.
  a.host.answers["engine_004dc050"] = kImageName;
  a.host.answers["engine_004dc0b0"] = kBlank;
  method(kPromptConstruct, kWidget, kKeyName, kText, kFont, 48, 220, -1, 300);
  EXPECT_EQ(u32(kWidget), 0x519560u);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(args_of("engine_004dc050"), (std::vector<Words>{{kKeyName}}));
  EXPECT_EQ(args_of("engine_004dcbc0"), (std::vector<Words>{{kWidget, kImageName}}));
  const std::uint32_t key = child(kWidget, 0), label = child(kWidget, 1);
  EXPECT_EQ(u32(kWidget + 172), label);
  EXPECT_EQ(a.memory.cstring(u32(label + 40), 16), "ABC");
  const std::int32_t top = static_cast<std::int32_t>(method(0x44A570, kFont, kBlank));
  // The text begins 4 pixels after the key image: 30 + 4 = 34. The drawn x is set to the same
  // value, so the label does not slide in from elsewhere.
  EXPECT_EQ(a.i32(label + 8), kKeyWidth + 4);         // home x after the key
  EXPECT_EQ(a.i32(label + 32), kKeyWidth + 4);        // snapped
  EXPECT_EQ(a.i32(label + 12), top >> 1);
  EXPECT_EQ(a.get<std::uint8_t>(u32(key + 40) + 11), 1);  // the key image's anchors 0 and 1

  const std::int32_t text_width = static_cast<std::int32_t>(method(0x4ACBD0, label));
  EXPECT_GT(text_width, 0);
  // The width is the key, the gap of 4 and the text. When the text counts as 0 below, 34 remains.
  EXPECT_EQ(static_cast<std::int32_t>(method(kPromptWidth, kWidget)), kKeyWidth + text_width + 4);

  // A missing text child or one of another class measures 0 instead of stopping.
  put_u32(kWidget + 44, 0);
  forget_calls();
  EXPECT_EQ(static_cast<std::int32_t>(method(kPromptWidth, kWidget)), kKeyWidth + 4);
  EXPECT_EQ(assertions(), (Words{0x5370C8}));
  put_u32(kWidget + 44, label);
  // 0x519584 is the class word of the text flag, so this checks that a child is measured by its
  // class and not merely for being present.
  put_u32(label, 0x519584);
  EXPECT_EQ(static_cast<std::int32_t>(method(kPromptWidth, kWidget)), kKeyWidth + 4);

  put_u32(label, 0x5196E8);
  // Only the text is replaced; the label stays where the first text put it.
  method(kPromptSetString, kWidget, kText);
  EXPECT_EQ(a.memory.cstring(u32(label + 40), 16), "Select");
  EXPECT_EQ(a.i32(label + 8), kKeyWidth + 4);  // the layout stays
}

TEST_F(ScreenWidgets, ThePromptReportsEachMissingArgument) {
  constexpr std::uint32_t kEmpty = 0x20050300;
  a.put_text(kEmpty, "");
  a.host.answers["engine_004dc0b0"] = kEmpty;
  method(kPromptConstruct, kWidget, 0, kEmpty, 0, 0, 0, -1, -1);
  Words reported = assertions();
  // Construction goes on after a report and may make more of them, so the leading ones are
  // compared. This assertion stops the test before the range below could run past the end.
  ASSERT_GE(reported.size(), 3u);
  EXPECT_EQ(Words(reported.begin(), reported.begin() + 3), (Words{0x5370B4, 0x537094, 0x52576C}));
  forget_calls();
  // The null and the empty text trade places between the two constructions, and the reports
  // differ: a null argument and an empty one are told apart.
  method(kPromptConstruct, kWidget, kEmpty, 0, kFont, 0, 0, -1, -1);
  reported = assertions();
  ASSERT_GE(reported.size(), 2u);
  EXPECT_EQ(Words(reported.begin(), reported.begin() + 2), (Words{0x5269A0, 0x5370A0}));
}

TEST_F(ScreenWidgets, TheFlagEasesByItsShiftWithoutTheHookAndRestsAtHome) {
  constexpr std::uint32_t kText = 0x20050000;
  a.put_text(kText, "Flag");
  struct Case {
    std::uint32_t flag;
    std::int32_t start_x, start_y;
    std::vector<int> xs, ys;
  };
  // Home (100, 50). Flag 0 moves a quarter, a half when the quarter is 0.
  for (const Case& c : {Case{1, 0, 58, {50, 75, 87, 93, 96, 98, 99, 100}, {54, 52, 51, 50, 50, 50, 50, 50}},
                        Case{0x100, 0, 50, {25, 43, 57, 67, 75, 81, 85, 88}, {50, 50, 50, 50, 50, 50, 50, 50}},
                        Case{0, 112, 47, {109, 106, 104, 103, 102, 101, 100, 100}, {48, 49, 50, 50, 50, 50, 50, 50}},
                        Case{0, 103, 51, {102, 101, 100, 100}, {50, 50, 50, 50}}}) {
    method(kFlagConstruct, kWidget, kText, kFont, c.flag, 100, 50, c.start_x, c.start_y);
    EXPECT_EQ(u32(kWidget), 0x519584u);
    // The shift is chosen by the low byte of the flag alone, so 0x100 counts as 0 and gives 2.
    EXPECT_EQ(u32(kWidget + 48), (c.flag & 0xFF) != 0 ? 1u : 2u);
    forget_calls();
    std::vector<int> xs, ys;
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      method(kFlagUpdate, kWidget);
      xs.push_back(a.i32(kWidget + 32));
      ys.push_back(a.i32(kWidget + 36));
    }
    EXPECT_EQ(xs, c.xs) << c.flag << " " << c.start_x;
    EXPECT_EQ(ys, c.ys) << c.flag << " " << c.start_x;
    EXPECT_TRUE(call_names().empty());  // no element hook
    // The byte at +28 says that the element rests. Both axes must be home: in the second row y is
    // 50 throughout, but x ends at 88, so it stays 0.
    EXPECT_EQ(a.get<std::uint8_t>(kWidget + 28), xs.back() == 100 && ys.back() == 50 ? 1 : 0);
  }
  // A delay holds the element where it is.
  a.put<std::int32_t>(kWidget + 24, 2);
  a.put<std::int32_t>(kWidget + 32, 0);
  method(kFlagUpdate, kWidget);
  EXPECT_EQ(a.i32(kWidget + 24), 1);
  EXPECT_EQ(a.i32(kWidget + 32), 0);
}

// The screens' font files by name: the name's first 64 characters go along,
// the load's answer is taken off the gate, and an unreadable name faults
// before anything is sent.
TEST_F(ScreenWidgets, ScreenFontsAreLoadedAndUnloadedByName) {
  // Font files need just memory and the service gate, so the other three parts of the kit are left
  // null.
  runtime::frontend::ScreenKit screen{a.memory, a.services, nullptr, nullptr, nullptr};
  constexpr std::uint32_t kName = 0x20050000;
  a.put_text(kName, std::string(70, 'f'));
  a.host.answers["font_load"] = 0x20060000;
  EXPECT_EQ(screen.font_load(kName), 0x20060000u);
  screen.font_unload(kName);
  ASSERT_EQ(a.host.seen.size(), 2u);
  EXPECT_EQ(a.host.seen[0], (SeenCall{"font_load", {kName}, std::string(64, 'f')}));
  EXPECT_EQ(a.host.seen[1], (SeenCall{"font_unload", {kName}, std::string(64, 'f')}));

  // From here the answers come from the services' script and not from the recording host. A load
  // without a scripted answer yields 0.
  replay();
  EXPECT_EQ(screen.font_load(kName), 0u);
  a.services.scripted["font_load"] = {5};
  EXPECT_EQ(screen.font_load(kName), 5u);
  EXPECT_EQ(a.services.calls.size(), 2u);

  // With this range refused, reading the name raises the memory fault first. The empty call list
  // then proves that no unload went out.
  a.refuse(0x30000000, 0x30001000);
  a.services.calls.clear();
  // The start of the message is compared, which is exactly the 18 characters expected.
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { screen.font_unload(0x30000000); }).substr(0, 18),
            "retail memory read");
  EXPECT_TRUE(a.services.calls.empty());
}

}  // namespace
}  // namespace plankrun::testing
