// The on-screen message list through its natives at their retail addresses:
// the message font's settings, loading and statics, the list, the per-frame
// step update, and the display with blinking, interpolation, stacking and
// the HUD groups of HUD messages.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/options/host_options.h"
#include "tests/runtime/frontend/font_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kSetJustify = 0x4734B0, kSetScale = 0x4734F0, kGetScale = 0x473500, kSortMode = 0x473510,
                        kSetRgb = 0x473580, kDrawPanelText = 0x4735B0, kDelete = 0x4735D0, kDeleteAll = 0x473650,
                        kExists = 0x473690, kDeleteByText = 0x4736C0, kAdd = 0x4736F0, kUpdate = 0x473760,
                        kDisplay = 0x4737C0, kTextWidth = 0x4739D0, kLoadFont = 0x473A00, kUnloadFont = 0x473B80,
                        kSetCurrentFont = 0x473BE0, kStaticInit = 0x473470, kFontDestroy = 0x4734A0;
// The font is 332 bytes, so the name follows it at 0x56A9A0 + 0x14C = 0x56AAEC, and the name's 32
// bytes end where the loaded flag begins. A write past the name field would change the flag.
constexpr std::uint32_t kMessFont = 0x56A9A0, kFontName = 0x56AAEC, kLoaded = 0x56AB0C, kHead = 0x56AB10,
                        kStepScale = 0x56AB14, kSortWord = 0x56AB16, kFrameClock = 0x56E320,
                        kNextPrimitive = 0x560FD0, kViewLayout = 0x56A928;
constexpr std::uint32_t kSteps = 0x20030000, kNodes = 0x20040000, kName = 0x20050000, kTexts = 0x20060000;

std::uint32_t w(int value) { return static_cast<std::uint32_t>(value); }

// The last number is the argument count: 5 for Mess_AddMessage, which takes text, steps, stacked
// flag, x and y. The number before it is 0 throughout, as these routines take no object.
TEST(MessRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x473470, "Mess_StaticInit", 0, 0},     {0x473480, "Mess_FontConstruct", 0, 0},
      {0x473490, "Mess_FontAtexit", 0, 0},     {0x4734A0, "Mess_FontDestroy", 0, 0},
      {0x4734B0, "Mess_SetTextJustify", 0, 1}, {0x4734F0, "Mess_SetScale", 0, 1},
      {0x473500, "Mess_GetScale", 0, 0},       {0x473510, "Mess_SetSortMode", 0, 1},
      {0x473580, "Mess_SetRGB", 0, 4},         {0x4735B0, "Mess_DrawPanelText", 0, 4},
      {0x4735D0, "Mess_DeleteMessage", 0, 1},  {0x473650, "Mess_DeleteAll", 0, 0},
      {0x473690, "Mess_Exists", 0, 1},         {0x4736C0, "Mess_DeleteByText", 0, 1},
      {0x4736F0, "Mess_AddMessage", 0, 5},     {0x473730, "Mess_AllocNode", 0, 0},
      {0x473760, "Mess_Update", 0, 0},         {0x4737C0, "Mess_Display", 0, 0},
      {0x4739D0, "Mess_TextWidth", 0, 1},      {0x4739E0, "Mess_DrawText", 0, 4},
      {0x473A00, "Mess_LoadFont", 0, 3},       {0x473B80, "Mess_UnloadFont", 0, 0},
      {0x473BE0, "Mess_SetCurrentFont", 0, 0}, {0x473BF0, "Mess_RetiredNotice", 0, 0},
  });
}

// One step of a message's animation, in plain ints that put_step() packs. Scale 256 is full size,
// and x and y are offsets from the message's own position. next is relative to the current step: 1
// goes on, -1 goes back, 0 removes the message and 127 holds it.
struct Step {
  int duration = 10, justify = 1, scale_from = 256, scale_to = 256;
  int rgb_from[3] = {128, 128, 128}, rgb_to[3] = {128, 128, 128};
  int x_from = 0, y_from = 0, x_to = 0, y_to = 0, blink = 0, cycle = 0, next = 127;
};

class MessList : public FontArena {
 protected:
  // The host options outlive the fixture, so they are reset before and after a test; otherwise HUD
  // settings would leak into the next one.
  MessList() {
    runtime::host_options() = runtime::HostOptions{};
    make_font(kFont, 40, 0);
  }
  ~MessList() override { runtime::host_options() = runtime::HostOptions{}; }

  void load_font() {
    a.put_text(kName, "mess.fnt");
    // The answer has to be set before the call, since loading copies from the font at that
    // address. In the call, 2 is the spacing and 3 the shadow offset.
    a.host.answers["font_load"] = kFont;
    call(kLoadFont, kName, 2, 3);
    forget_calls();
  }
  // Steps are 32-byte records, and values are narrowed to their fields, with cycle and next
  // signed. Bytes 2, 14 to 17, 27 and 31 aren't written and keep what was there.
  void put_step(std::uint32_t at, const Step& s) {
    a.put<std::uint16_t>(at, std::uint16_t(s.duration));
    a.put<std::uint8_t>(at + 3, std::uint8_t(s.justify));
    a.put<std::uint16_t>(at + 4, std::uint16_t(s.scale_from));
    a.put<std::uint16_t>(at + 6, std::uint16_t(s.scale_to));
    for (std::uint32_t c = 0; c < 3; ++c) {
      a.put<std::uint8_t>(at + 8 + c, std::uint8_t(s.rgb_from[c]));
      a.put<std::uint8_t>(at + 11 + c, std::uint8_t(s.rgb_to[c]));
    }
    a.put_i16s(at + 18, {s.x_from, s.y_from, s.x_to, s.y_to});
    a.put<std::uint8_t>(at + 26, std::uint8_t(s.blink));
    a.put<std::int16_t>(at + 28, std::int16_t(s.cycle));
    a.put<std::int8_t>(at + 30, std::int8_t(s.next));
  }
  // A message in node `index` of the test's nodes.
  std::uint32_t add(std::uint32_t index, std::uint32_t text, std::uint32_t steps, int stacked = 0, int x = 100,
                    int y = 100) {
    // The faked allocator's answer decides where the node lands, so an index must not be reused
    // while its message is still listed. The 32-byte spacing has room for the 28 bytes a node asks
    // for.
    a.host.answers["alloc"] = kNodes + 32 * index;
    return call(kAdd, text, steps, w(stacked), w(x), w(y));
  }
  // Texts lie 16 bytes apart, so 15 characters and the terminator fit before the next one.
  std::uint32_t text(std::uint32_t index, const std::string& characters = "A") {
    a.put_text(kTexts + 16 * index, characters);
    return kTexts + 16 * index;
  }
  // Follows the link at 20 from the head; the link at 24 points back towards the head.
  std::vector<std::uint32_t> list() const {
    std::vector<std::uint32_t> nodes;
    for (std::uint32_t node = u32(kHead); node != 0; node = u32(node + 20)) nodes.push_back(node);
    return nodes;
  }
  // Offset 4 counts updates within the current step, offset 6 those over the message's life. Both
  // stand still while a step is held.
  std::uint16_t timer(std::uint32_t node) const { return a.get<std::uint16_t>(node + 4); }
  std::uint16_t age(std::uint32_t node) const { return a.get<std::uint16_t>(node + 6); }
  // The y of every glyph drawn.
  std::vector<int> drawn_y() const {
    std::vector<int> ys;
    for (const Words& args : args_of("font_sprite_draw")) ys.push_back(static_cast<int>(args.at(2)));
    return ys;
  }
};

TEST_F(MessList, TheFontSettingsFollowTheirCodes) {
  // Pairs of a code and the font field it leaves. 0x101 acts as 1, since the low byte decides. The
  // seed 9 makes a missing write visible, while code 3 starts at 2 and has to end there.
  const std::uint32_t justify[][2] = {{0, 1}, {1, 0}, {2, 2}, {3, 2}, {0x101, 0}};
  for (const auto& c : justify) {
    if (c[0] != 3) put_u32(kMessFont + 4, 9);
    else put_u32(kMessFont + 4, 2);
    call(kSetJustify, c[0]);
    EXPECT_EQ(u32(kMessFont + 4), c[1]) << c[0];
  }
  call(kSetScale, 256);
  EXPECT_EQ(call(kGetScale), 256u);
  // The font holds the scale times 16, so 256 is stored as 4096 and -1 as -16, and reading
  // converts it back.
  call(kSetScale, w(-1));
  EXPECT_EQ(a.i32(kMessFont + 0x30), -16);
  EXPECT_EQ(call(kGetScale), w(-1));
  call(kSetRgb, 0x1FF, 0x210, 0x333, 0);
  EXPECT_EQ(colour(kMessFont), (std::vector<int>{0xFF, 0x10, 0x33}));
  call(kSortMode, 1);
  EXPECT_TRUE(assertions().empty());
  // Mode 2 asserts but is stored all the same.
  call(kSortMode, 2);
  EXPECT_EQ(a.get<std::uint16_t>(kSortWord), 2u);
  EXPECT_EQ(assertions(), Words{0x535010});
}

TEST_F(MessList, LoadingCopiesTheFontWithItsOwnSpacingShadowAndCentring) {
  a.put<std::int32_t>(kFont + 0x30, 2048);
  load_font();
  EXPECT_EQ(a.i32(kMessFont + 0x30), 2048);
  EXPECT_EQ(u32(kMessFont + 0x34), kGlyphs);
  EXPECT_EQ(a.bytes(kMessFont + 0x4B, 256), a.bytes(kFont + 0x4B, 256));
  EXPECT_EQ(a.i32s(kMessFont + 8, 3), (std::vector<int>{1, 2, 2}));  // centred, both spacings
  EXPECT_EQ(a.i32s(kMessFont + 0x24, 2), (std::vector<int>{3, 3}));
  EXPECT_EQ(u32(kMessFont), 0u);  // the vtable is its own
  EXPECT_EQ(a.memory.cstring(kFontName, 32), "mess.fnt");
  EXPECT_EQ(a.get<std::uint8_t>(kLoaded), 1u);
  a.put_text(kTexts, "AB");
  EXPECT_EQ(call(kTextWidth, kTexts), 12u);  // (10 + 2) x 2 at half size

  call(kLoadFont, kName, 2, 3);
  EXPECT_EQ(assertions(), Words{0x535084});
  forget_calls();
  call(kUnloadFont);
  ASSERT_EQ(a.host.seen.size(), 1u);
  EXPECT_EQ(a.host.seen[0], (SeenCall{"font_unload", {kFontName}, "mess.fnt"}));
  EXPECT_EQ(a.get<std::uint8_t>(kLoaded), 0u);
  call(kUnloadFont);
  EXPECT_EQ(assertions(), Words{0x5350C0});
}

TEST_F(MessList, ALongFontNameIsCutToItsFieldAndAFailedLoadChangesNothing) {
  const std::string name(40, 'n');
  a.put_text(kName, name);
  a.host.answers["font_load"] = kFont;
  a.put<std::uint8_t>(kLoaded, 0);
  call(kLoadFont, kName, 2, 3);
  EXPECT_EQ(a.memory.cstring(kFontName, 32), name.substr(0, 31));
  EXPECT_EQ(a.get<std::uint8_t>(kLoaded), 1u);  // the flag after the field is the flag
  // The loader gets all 40 characters; the cut applies to the stored copy.
  EXPECT_EQ(a.host.seen.front().text, name);

  // The flag is cleared so that this load is attempted, and the 7 below marks a setting that a
  // failed load must leave alone.
  a.put<std::uint8_t>(kLoaded, 0);
  a.host.answers["font_load"] = 0;
  a.put<std::int32_t>(kMessFont + 8, 7);
  call(kLoadFont, kName, 2, 3);
  EXPECT_EQ(a.i32(kMessFont + 8), 7);
  EXPECT_EQ(a.get<std::uint8_t>(kLoaded), 0u);
}

// The address registered with atexit is the font destroy routine, which the test then calls
// itself.
TEST_F(MessList, StaticsAndNoticesIssueTheirServices) {
  call(kStaticInit);
  call(kFontDestroy);
  call(kSetCurrentFont);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"font_construct", {kMessFont}, ""},
                                                {"atexit", {0x4734A0}, ""},
                                                {"font_destroy", {kMessFont}, ""},
                                                {"printf_log", {0x5350D4}, ""}}));
}

TEST_F(MessList, NodesGoAtTheHeadAndDeletesUnlinkThem) {
  const std::uint32_t t = text(0);
  // Positions are stored as signed 16-bit values: -3 survives, while 0x12345 loses its top part
  // and becomes 0x2345.
  const std::uint32_t first = add(0, t, kSteps, 1, -3, 0x12345);
  EXPECT_EQ(args_of("alloc"), (std::vector<Words>{{28, 0, 1, 0}}));
  EXPECT_EQ(a.i16s(first + 8, 2), (std::vector<int>{-3, 0x2345}));
  EXPECT_EQ(a.get<std::uint8_t>(first + 12), 1u);
  const std::uint32_t second = add(1, text(1), kSteps);
  const std::uint32_t third = add(2, t, kSteps);
  EXPECT_EQ(list(), (Words{third, second, first}));
  EXPECT_EQ(u32(first + 24), second);

  call(kDeleteByText, t);  // only the newest of that text
  EXPECT_EQ(list(), (Words{second, first}));
  // The new head has no node before it, so its back link must be cleared.
  EXPECT_EQ(u32(second + 24), 0u);
  EXPECT_EQ(call(kExists, third), 0u);
  EXPECT_EQ(call(kExists, first), 1u);
  // Deleting 0 asserts and leaves the list as it was, which the two frees below confirm.
  call(kDelete, 0);
  EXPECT_EQ(assertions(), Words{0x535040});
  forget_calls();
  call(kDeleteAll);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{second}, {first}}));
  EXPECT_EQ(u32(kHead), 0u);

  a.host.answers["alloc"] = 0;  // an exhausted heap
  EXPECT_EQ(call(kAdd, t, kSteps, 0, 0, 0), 0u);
  EXPECT_EQ(u32(kHead), 0u);
}

// A step of duration 3 lasts four updates: the timer reaches 1, 2 and 3, then the fourth update
// jumps and resets it to 0. That update counts towards the age too, hence 4.
TEST_F(MessList, UpdateCountsHoldsJumpsAndRemoves) {
  Step s;
  s.duration = 3;
  s.next = 1;
  put_step(kSteps, s);
  s.next = -1;
  put_step(kSteps + 32, s);
  const std::uint32_t node = add(0, text(0), kSteps);
  for (int frame = 1; frame <= 3; ++frame) {
    call(kUpdate);
    EXPECT_EQ(timer(node), frame);
    EXPECT_EQ(u32(node + 16), kSteps);
  }
  call(kUpdate);
  EXPECT_EQ(u32(node + 16), kSteps + 32);
  EXPECT_EQ(timer(node), 0);
  EXPECT_EQ(age(node), 4);
  for (int frame = 0; frame < 4; ++frame) call(kUpdate);
  EXPECT_EQ(u32(node + 16), kSteps);  // back one step

  Step held;
  held.duration = 2;
  held.next = 127;
  put_step(kSteps + 64, held);
  const std::uint32_t holder = add(1, text(1), kSteps + 64);
  // The holder reaches its duration of 2 after two updates and stays there for the other four.
  for (int frame = 0; frame < 6; ++frame) call(kUpdate);
  EXPECT_EQ(timer(holder), 2);
  EXPECT_EQ(age(holder), 2);  // held steps are not counted

  Step last;
  last.duration = 0;
  last.next = 0;
  put_step(kSteps + 96, last);
  const std::uint32_t doomed = add(2, text(2), kSteps + 96);
  const std::uint16_t before = age(node);
  // With duration 0 the first update already ends the step, and next 0 removes the message. It is
  // the head, so the walk has to carry on past a node that was just removed.
  call(kUpdate);
  EXPECT_EQ(list(), (Words{holder, node}));
  EXPECT_EQ(args_of("mem_delete"), std::vector<Words>{{doomed}});
  EXPECT_EQ(age(node), before + 1);  // the nodes after it are still updated
}

TEST_F(MessList, StackedMessagesSpreadThirtyTwoPixelsApartNewestLowest) {
  load_font();
  put_step(kSteps, Step{});
  struct Case {
    int count;
    std::vector<int> ys;  // drawn from the head, glyph y = message y - 6
  };
  // With n stacked messages the newest sits 16 x (n - 1) below y and each older one 32 higher,
  // which centres the group on y. Three at y 100 go to 132, 100 and 68, and the glyphs to 126, 94
  // and 62.
  const Case cases[] = {{1, {94}}, {2, {110, 78}}, {3, {126, 94, 62}}};
  for (const Case& c : cases) {
    call(kDeleteAll);
    for (int i = 0; i < c.count; ++i) add(static_cast<std::uint32_t>(i), text(static_cast<std::uint32_t>(i)), kSteps, 1);
    // Added last, so it is the head and is drawn first, at 50 - 6 = 44; it doesn't count towards
    // the stack.
    add(9, text(9), kSteps, 0, 100, 50);  // not stacked: its own place
    forget_calls();
    call(kDisplay);
    std::vector<int> expected{44};
    expected.insert(expected.end(), c.ys.begin(), c.ys.end());
    EXPECT_EQ(drawn_y(), expected) << c.count;
  }
}

TEST_F(MessList, DisplayInterpolatesSizeColourAndPositionAndCyclesTheColour) {
  load_font();
  Step s;
  s.duration = 4;
  s.justify = 1;
  s.scale_from = 256;
  s.scale_to = 512;
  s.rgb_from[0] = 0, s.rgb_from[1] = 0, s.rgb_from[2] = 200;
  s.rgb_to[0] = 100, s.rgb_to[1] = 201, s.rgb_to[2] = 50;
  s.x_from = 10, s.x_to = 30, s.y_from = -20, s.y_to = 20;
  put_step(kSteps, s);
  const std::uint32_t node = add(0, text(0), kSteps, 0, 100, 100);
  // Timer 2 of 4 is halfway: the scale is (256 + 512) / 2 = 384, held in the font as 384 x 16 =
  // 6144. Blue goes from 200 to 125, and green's 100.5 is cut to 100.
  a.put<std::uint16_t>(node + 4, 2);
  call(kDisplay);
  EXPECT_EQ(a.get<std::uint16_t>(kStepScale), 384u);
  EXPECT_EQ(a.i32(kMessFont + 0x30), 6144);
  EXPECT_EQ(colour(kMessFont), (std::vector<int>{50, 100, 125}));
  EXPECT_EQ(u32(kMessFont + 4), 0u);  // left
  // x 100 + 20; y 100 + 0, centred: the glyph 9 x 1.5 up, 3 x 1.5 down.
  EXPECT_EQ(args_of("font_sprite_draw"), (std::vector<Words>{{image_of(0), 120, 91, 0}}));

  s.cycle = 1;
  put_step(kSteps, s);
  // No update runs between the two displays, so the changed red and blue come from the cycle and
  // the frame clock.
  put_u32(kFrameClock, 27);
  call(kDisplay);
  EXPECT_EQ(colour(kMessFont), (std::vector<int>{84, 100, 100}));
}

TEST_F(MessList, BlinkingHidesEvenPeriodsAndAZeroDurationStepFaultsOnlyWhenShown) {
  load_font();
  Step s;
  s.duration = 20;
  s.blink = 4;
  put_step(kSteps, s);
  const std::uint32_t node = add(0, text(0), kSteps);
  std::vector<int> shown;
  for (int t = 0; t < 12; ++t) {
    a.put<std::uint16_t>(node + 4, std::uint16_t(t));
    forget_calls();
    call(kDisplay);
    if (!args_of("font_sprite_draw").empty()) shown.push_back(t);
  }
  // A message shows while timer / 4 is odd: 0 to 3 are hidden, 4 to 7 shown, 8 to 11 hidden.
  EXPECT_EQ(shown, (std::vector<int>{4, 5, 6, 7}));

  s.duration = 0;
  put_step(kSteps, s);
  // At timer 0 the message is blinked out, so the division by its duration isn't reached. At 4 it
  // is visible, and the assertion is recorded before the fault.
  a.put<std::uint16_t>(node + 4, 0);  // hidden this frame
  forget_calls();
  kits->mess.display();
  EXPECT_TRUE(assertions().empty());
  a.put<std::uint16_t>(node + 4, 4);
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { kits->mess.display(); }),
            "Mess_Display: a message step of zero duration divides by zero in the original");
  EXPECT_EQ(assertions(), Words{0x535060});
}

TEST_F(MessList, HudMessagesBecomeHudGroupsOnlyWhilePlacementIsActive) {
  load_font();
  put_step(kSteps, Step{});
  const std::uint32_t hud = text(0, "AB");
  add(0, hud, kSteps);
  add(1, text(1), kSteps);  // an ordinary message
  put_u32(kNextPrimitive, 0x30000000);
  // The sprite draw is faked, so this hook moves the primitive pointer on by 16 per glyph. A
  // group's first and end are checked against that pointer.
  a.host.during = [this](const SeenCall& call) {
    if (call.name == "font_sprite_draw") put_u32(kNextPrimitive, u32(kNextPrimitive) + 16);
  };
  auto& options = runtime::host_options();
  options.hud_messages.push_back({hud, 256, 60});

  struct Case {
    bool anchor;
    float scale, margin;
    std::uint32_t layout;
    bool grouped;
  };
  // A group is made when the anchor is on, the scale isn't 1 or the margin isn't 0, provided the
  // view layout is 0 or 2. Layouts 1 and 3 suppress it even with the anchor on.
  const Case cases[] = {
      {false, 1.0f, 0.0f, 0, false}, {true, 1.0f, 0.0f, 0, true},  {false, 1.5f, 0.0f, 2, true},
      {false, 1.0f, 8.0f, 0, true},  {true, 1.0f, 0.0f, 1, false}, {true, 1.0f, 0.0f, 3, false},
  };
  for (const Case& c : cases) {
    options.hud_anchor = c.anchor;
    options.hud_scale = c.scale;
    options.hud_margin = c.margin;
    options.hud_groups.clear();
    put_u32(kViewLayout, c.layout);
    // The pointer isn't reset between cases, so the expected bounds are relative to where it
    // stands now.
    const std::uint32_t start = u32(kNextPrimitive);
    call(kDisplay);
    ASSERT_EQ(options.hud_groups.size(), c.grouped ? 1u : 0u) << c.anchor << c.scale << c.margin << c.layout;
    if (!c.grouped) continue;
    const auto& group = options.hud_groups[0];
    // The ordinary message, newer, is drawn first; the HUD message's two glyphs follow.
    EXPECT_EQ(group.first, start + 16);
    EXPECT_EQ(group.end, start + 48);
    // The registered 256 and 60 become fractions: 256 / 512 = 0.5 and 60 / 240 = 0.25.
    EXPECT_FLOAT_EQ(group.anchor_x, 0.5f);
    EXPECT_FLOAT_EQ(group.anchor_y, 0.25f);
    EXPECT_FALSE(group.placed);
  }
}

TEST_F(MessList, PanelTextDrawsInTheMessageFont) {
  load_font();
  a.put_text(kTexts, "A");
  call(kDrawPanelText, 50, 60, kTexts, 0);
  // Panel text is centred vertically as messages are, so y 60 puts the glyph at 54.
  EXPECT_EQ(args_of("font_sprite_draw"), (std::vector<Words>{{image_of(0), 50, 54, 0}}));
}

}  // namespace
}  // namespace plankrun::testing
