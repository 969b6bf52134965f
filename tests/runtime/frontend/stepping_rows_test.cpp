// The colour swatch row, the stepping row and the number row through their
// natives at their retail addresses: the swatch arguments, the reported
// colour, the wrapping and clamping steps, the blinking arrows, the label
// slots and colours, the number texts, and the slot dispatch.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/frontend/skater_window_helpers.h"
#include "tests/runtime/frontend/menu_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Builds colour swatch, stepping and number rows in guest memory and runs them through their
// natives. Each test constructs a row at kItem with one of the fixture's make_ helpers, calls
// further routines by address on that object, then checks two things: the words the object holds
// at fixed offsets, and the service calls and assertions recorded on the way. The record grows
// from call to call, so a test calls forget_calls() before the step it wants to see alone. The
// last tests go through SkaterWindowHelpers, which picks a routine from the object's first word
// and a slot number.
constexpr std::uint32_t kColourConstruct = 0x418540, kColourDraw = 0x418610, kColourSetCustom = 0x4186F0,
                        kColourSwatch = 0x418720, kColourColour = 0x4187D0, kColourSetIndex = 0x418900,
                        kColourIndex = 0x418970, kColourStep = 0x418980;
constexpr std::uint32_t kStepperConstruct = 0x4189C0, kStepperDraw = 0x418B80, kStepperStep = 0x418D30,
                        kStepperDelete = 0x418B20;
constexpr std::uint32_t kNumberConstruct = 0x418D80, kNumberValue = 0x418E70, kNumberSetValue = 0x418E80,
                        kNumberStep = 0x418F20;
constexpr std::uint32_t kHsvToRgb = 0x423EA0;
// kEmptyText and kAssertRange are one address: the number row's range assertion is recorded under
// the address where SetUp() puts the empty text.
constexpr std::uint32_t kScreenHeight = 0x527D54, kEmptyText = 0x55FE10, kAssertRange = 0x55FE10;
constexpr std::uint32_t kTable = 0x20040000, kLabels = 0x20041000, kLabelTexts = 0x20041100, kOut = 0x20042000;
constexpr std::uint32_t kLeft = 0x20060000, kRight = 0x20060100;
constexpr std::uint32_t kFontOf = 0x20030004;

TEST(SkaterWidgetRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  // The last column counts the words passed after the object, so it must agree with the method()
  // calls below: ColourText_Construct has 7, as make_colour_text() passes, and NumberRow_Construct
  // has 10, as make_number() passes.
  expect_native_rows({
      {0x418200, "CommonFe_LightDefaults", 0, 1},    {0x4182E0, "CommonFe_ColourIndices", 0, 4},
      {0x418330, "CommonFe_FindRgbsChunk", 0, 1},    {0x418360, "CommonFe_BusiestMaterial", 0, 2},
      {0x418480, "CommonFe_LoadFaceBitmap", 0, 3},   {0x418540, "ColourText_Construct", 2, 7},
      {0x4185E0, "ColourText_Delete", 2, 1},         {0x418600, "ColourText_Destroy", 2, 0},
      {0x418610, "ColourText_Draw", 2, 0},           {0x4186F0, "ColourText_SetCustom", 2, 3},
      {0x418720, "ColourText_Swatch", 2, 4},         {0x4187D0, "ColourText_Colour", 2, 3},
      {0x418900, "ColourText_SetIndex", 2, 1},       {0x418970, "ColourText_Index", 2, 0},
      {0x418980, "ColourText_Step", 2, 1},           {0x4189C0, "StepperRow_Construct", 2, 5},
      {0x418B20, "StepperRow_Delete", 2, 1},         {0x418B40, "StepperRow_DestroyThunk", 2, 0},
      {0x418B50, "StepperRow_Destroy", 2, 0},        {0x418B60, "StepperRow_SetPosition", 2, 2},
      {0x418B80, "StepperRow_Draw", 2, 0},           {0x418D30, "StepperRow_Step", 2, 1},
      {0x418D80, "NumberRow_Construct", 2, 10},      {0x418E40, "NumberRow_Delete", 2, 1},
      {0x418E70, "NumberRow_Value", 2, 0},           {0x418E80, "NumberRow_SetValue", 2, 1},
      {0x418F20, "NumberRow_Step", 2, 1},            {0x418FC0, "ModelView_Construct", 2, 7},
      {0x419140, "ModelView_Delete", 2, 1},          {0x419160, "ModelView_Destroy", 2, 0},
      {0x4191F0, "ModelView_Update", 2, 0},          {0x419220, "ModelView_Draw", 2, 2},
      {0x419290, "InitialsWindow_Construct", 2, 5},  {0x419390, "InitialsWindow_Delete", 2, 1},
      {0x4193B0, "InitialsWindow_Destroy", 2, 0},    {0x4193C0, "InitialsWindow_SetLetters", 2, 3},
      {0x419420, "CommonFe_ReplayLevelFlag", 0, 0},
  });
}

// Offsets into the row at kItem are written out as numbers in the helpers and tests, so a change
// to the guest layout has to be followed here by hand.
class SteppingRows : public MenuArena {
 protected:
  void SetUp() override {
    make_properties();
    a.put_text(kEmptyText, "");
    // This height comes back as the 240 in the full-screen fill_rect arguments of the arrow test.
    put_u32(kScreenHeight, 240);
    // Colour table: entry 1 is (120, 64, 100), entry 2 (7, 8, 9).
    a.put_i32s(kTable, {-5, -5, -5, 120, 64, 100, 7, 8, 9});
  }
  runtime::frontend::SkaterWindowHelpers& helpers() { return kits->screens_kit.skater_window_helpers; }
  runtime::frontend::FontTools& fonts() { return kits->screens_kit.font_tools; }
  std::vector<Words> hsv_calls() const { return args_of("engine_00423ea0"); }
  // The count may exceed the three table entries SetUp() writes, because stepping and storing an
  // index are tested without reading a colour. A test that reads one has to stay at index 1 or 2,
  // or at the custom entry 0.
  void make_colour_text(std::int32_t count = 36) {
    method(kColourConstruct, kItem, 4, guest_text("HAIR"), kProps, kTable, count, kLeft, kRight);
  }
  // Label 0 is the caption and the options start at 1, so chosen is an index into labels with 1 as
  // the first option. The texts lie 0x100 bytes apart, and kLabels receives one pointer for each.
  void make_stepper(const std::vector<std::string>& labels, std::uint32_t chosen) {
    std::uint32_t text = kLabelTexts;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      a.put_text(text, labels[i]);
      put_u32(kLabels + 4 * static_cast<std::uint32_t>(i), text);
      text += 0x100;
    }
    method(kStepperConstruct, kItem, 9, kProps, kLabels, static_cast<std::uint32_t>(labels.size()), chosen);
  }
  // Slots are 32 bytes each from +49, so slot 1 starts at +81. Reading up to 64 characters lets a
  // label that lost its terminator show up as too long.
  std::string label(std::uint32_t i) const { return a.memory.cstring(kItem + 49 + 32 * i, 64); }
  // The row gets the range 5 to 55, and 100 as the x of its second column, which ends up at +216.
  void make_number(std::int32_t value) {
    method(kNumberConstruct, kItem, 3, guest_text("LAPS"), value, 5, 55, 100, kProps, kProps, kLeft, kRight);
  }
  // The number is the text of column 1, one 32-byte slot after the caption's slot at +84.
  std::string number_text() const { return a.memory.cstring(kItem + 84 + 32, 64); }
  std::vector<std::string> texts_of(const std::string& name) const {
    std::vector<std::string> out;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == name) out.push_back(call.text);
    }
    return out;
  }
};

TEST_F(SteppingRows, TheSwatchArgumentsScaleTheEntryAndEntryZeroIsTheCustomColour) {
  make_colour_text();
  EXPECT_EQ(u32(kItem), 0x518528u);
  EXPECT_EQ(a.i32(kItem + 88), 0);
  EXPECT_EQ(a.i32(kItem + 120), 30);
  ASSERT_EQ(hsv_calls().size(), 1u);
  // Construction already converts the custom colour once, into the three adjacent bytes at +84 to
  // +86 that hold the row's own swatch.
  EXPECT_EQ(hsv_calls()[0], (Words{0, 0x100000, 0x50000, kItem + 84, kItem + 85, kItem + 86}));

  struct Case {
    std::int32_t index, saturation_scale, value_scale;
    Words expected;
  };
  // Worked numbers for entry 1 at scales of 128: the hue is 120 << 20 = 0x7800000, the saturation
  // 64 x 128 x 64 = 0x80000 and the value 100 x 128 x 20 = 0x3E800. Entry 2 agrees with 8 x 128 x
  // 64 = 0x10000.
  const Case cases[] = {
      {1, 128, 128, {0x7800000, 0x80000, 0x3E800}},
      {1, 128, 0, {0x7800000, 0x80000, 0}},
      {2, 128, 0, {7u << 20, 0x10000, 0}},
      // Only the low 12 bits of a scale count, as a signed number: 0x1080 is 128.
      {1, 0x1080, 128, {0x7800000, 0x80000, 0x3E800}},
  };
  for (const Case& c : cases) {
    forget_calls();
    method(kColourSetCustom, kItem, 40, c.saturation_scale, c.value_scale);
    method(kColourSwatch, kItem, c.index, kOut, kOut + 1, kOut + 2);
    const auto calls = hsv_calls();
    // Two conversions are expected. The current index stays 0 throughout the loop, so setting the
    // custom colour refreshes the row's own swatch first, and the explicit swatch call then
    // converts c.index into kOut.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].at(0), 40u << 20) << "the custom hue for the current entry 0";
    EXPECT_EQ(calls[1], (Words{c.expected[0], c.expected[1], c.expected[2], kOut, kOut + 1, kOut + 2}))
        << "entry " << c.index << " scales " << c.saturation_scale << ", " << c.value_scale;
  }
}

TEST_F(SteppingRows, TheColourIsMinusOneForTheCustomEntryAndTheStoredWordsOtherwise) {
  make_colour_text();
  method(kColourColour, kItem, kOut, kOut + 4, kOut + 8);
  // The table holds -5 in entry 0, so -1 proves that the words of that entry are not what is
  // reported.
  EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{-1, -1, -1}));
  method(kColourSetIndex, kItem, 1);
  method(kColourSetCustom, kItem, 0, 0, 0);  // the scales do not reach the reported colour
  method(kColourColour, kItem, kOut, kOut + 4, kOut + 8);
  EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{120, 64, 100}));
  EXPECT_EQ(assertions(), Words{});

  forget_calls();
  // With 36 entries the last valid index is 35, which makes 36 the first one out of range.
  method(kColourSetIndex, kItem, 36);
  EXPECT_EQ(assertions(), Words{0x525728}) << "an index past the table is reported and still stored";
  EXPECT_EQ(method(kColourIndex, kItem), 36u);
}

TEST_F(SteppingRows, ColourStepsWrapAroundTheTableAndAnotherDirectionKeepsTheIndex) {
  make_colour_text(36);
  // Direction 0 steps back, from 0 to 35, and direction 1 steps forward, from 35 to 0.
  method(kColourStep, kItem, 0);
  EXPECT_EQ(method(kColourIndex, kItem), 35u);
  method(kColourStep, kItem, 1);
  EXPECT_EQ(method(kColourIndex, kItem), 0u);
  method(kColourStep, kItem, 2);
  EXPECT_EQ(method(kColourIndex, kItem), 0u);
  forget_calls();
  method(kColourStep, kItem, 1);
  EXPECT_EQ(hsv_calls().size(), 0u) << "a step leaves the swatch alone";
}

TEST_F(SteppingRows, ArrowsShowWhileTheBlinkCounterRunsFromThirtyToSixteen) {
  make_colour_text();
  // Both bytes are set for the arrows to show. The one at +14 is the highlight, which the end of
  // this test clears again.
  a.put<std::uint8_t>(kItem + 12, 1);
  a.put<std::uint8_t>(kItem + 14, 1);
  std::vector<int> shown;
  for (int draw = 0; draw < 31; ++draw) {
    // Forgetting inside the loop gives a count for each draw and leaves the record of the last
    // draw for the argument checks below.
    forget_calls();
    method(kColourDraw, kItem);
    shown.push_back(static_cast<int>(args_of("sprite_draw").size()));
  }
  // Construction leaves the counter at 30, so draw i sees 30 - i. Draws 0 to 14 see 30 down to 16
  // and show two arrows, draws 15 to 29 see 15 down to 1 and show none.
  std::vector<int> expected(31, 0);
  for (int i = 0; i < 15; ++i) expected[i] = 2;
  expected[30] = 2;  // 30 again after 1
  EXPECT_EQ(shown, expected);
  const auto draws = args_of("sprite_draw");
  const std::int32_t x = a.i32(kItem + 28), y = a.i32(kItem + 32), h = a.i32(kItem + 24);
  EXPECT_EQ(draws.at(0), (Words{kLeft, static_cast<std::uint32_t>(x + 114), static_cast<std::uint32_t>(y + h / 2), 0}));
  EXPECT_EQ(draws.at(1).at(1), static_cast<std::uint32_t>(x + 206));
  EXPECT_EQ(args_of("fill_rect"), (std::vector<Words>{{0, 0, 512, 240, 0}, {0, 0, 512, 240, 0}}));
  EXPECT_EQ(args_of("frame_box").at(0), (Words{static_cast<std::uint32_t>(x + 120), static_cast<std::uint32_t>(y), 80,
                                               8, 255, 0, 255}));

  // The byte at +12 stays set, so clearing the highlight alone must hide the arrows. Thirty draws
  // are a whole blink period, so the result does not hang on one phase.
  a.put<std::uint8_t>(kItem + 14, 0);
  forget_calls();
  for (int draw = 0; draw < 30; ++draw) method(kColourDraw, kItem);
  EXPECT_EQ(args_of("sprite_draw").size(), 0u);
  EXPECT_EQ(a.i32(kItem + 120), 29) << "the counter runs while the item is not highlighted";
}

TEST_F(SteppingRows, AStepperStoresItsLabelsWithTrailingSpacesAndWrapsOverItsOptions) {
  make_stepper({"MODE", "ON", "OFF"}, 1);
  EXPECT_EQ(u32(kItem), 0x51854Cu);
  // A space is added to each label except the last, which keeps the caption and the options apart
  // when they are drawn end to end.
  EXPECT_EQ((std::vector<std::string>{label(0), label(1), label(2)}),
            (std::vector<std::string>{"MODE ", "ON ", "OFF"}));
  EXPECT_EQ(a.i32(kItem + 244), 3);
  EXPECT_EQ(u32(kItem + 252), kProps);
  std::int32_t width = 0;
  // The widths are taken from the stored copies, not from the texts passed in, so the added spaces
  // count towards the row width at +20.
  for (std::uint32_t i = 0; i < 3; ++i) width += fonts().text_width(kFontOf, kItem + 49 + 32 * i);
  EXPECT_GT(fonts().text_width(kFontOf, kItem + 49), fonts().text_width_of(kFontOf, "MODE"));
  EXPECT_EQ(a.i32(kItem + 20), width) << "measured at the large scale, the trailing spaces included";

  // The chosen index at +16 moves among 1 and 2 and skips the caption at 0: forward from 2 gives
  // 1, back from 1 gives 2, and direction 7 changes nothing.
  method(kStepperStep, kItem, 1);
  EXPECT_EQ(a.i32(kItem + 16), 2);
  method(kStepperStep, kItem, 1);
  EXPECT_EQ(a.i32(kItem + 16), 1);
  method(kStepperStep, kItem, 0);
  EXPECT_EQ(a.i32(kItem + 16), 2);
  method(kStepperStep, kItem, 7);
  EXPECT_EQ(a.i32(kItem + 16), 2);
}

TEST_F(SteppingRows, AStepperDrawsTheCaptionAndTheChosenOptionBrightAndTheRestDimmed) {
  // Each colour has three equal channels, so the red word alone tells which of the three was in
  // use.
  a.put_i32s(kProps + 344, {1, 1, 1, 2, 2, 2, 3, 3, 3});  // highlight, normal, disabled
  make_stepper({"MODE", "ON", "OFF"}, 1);
  std::vector<int> reds;
  // The row changes the font's colour between its labels, so red has to be read during each
  // font_draw; afterwards only the last colour would be left. The hook stays in place for the
  // second draw, hence the reds.clear() before it.
  a.host.during = [&](const SeenCall& call) {
    if (call.name == "font_draw") reds.push_back(a.i32(kProps + 4 + 20));
  };
  forget_calls();
  method(kStepperDraw, kItem);
  EXPECT_EQ(reds, (std::vector<int>{2, 2, 3}));
  const auto draws = args_of("font_draw");
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0], (Words{kProps + 4, 0, static_cast<std::uint32_t>(a.i32(kItem + 24) >> 1), kItem + 49, 0}));
  // Labels are laid end to end: the second starts at the width of the first, the third at the sum
  // of the first two.
  const auto w0 = static_cast<std::uint32_t>(fonts().text_width(kFontOf, kItem + 49));
  const auto w1 = static_cast<std::uint32_t>(fonts().text_width(kFontOf, kItem + 81));
  EXPECT_EQ(draws[1].at(1), w0);
  EXPECT_EQ(draws[2].at(1), w0 + w1);
  EXPECT_EQ(texts_of("font_draw"), (std::vector<std::string>{"MODE ", "ON ", "OFF"}));

  reds.clear();
  a.put<std::uint8_t>(kItem + 14, 1);
  method(kStepperDraw, kItem);
  // The highlight recolours the caption and the chosen option, while the option not chosen keeps
  // the disabled colour.
  EXPECT_EQ(reds, (std::vector<int>{1, 1, 3}));
}

TEST_F(SteppingRows, ACentredStepperWithoutALargeScaleStartsHalfItsWidthIn) {
  make_stepper({"A", "B"}, 1);
  // These words are changed after construction, because the constructor has already measured the
  // row width with the scales it found. The word at +336 is the large scale, +44 set to 1 asks for
  // centring and +28 is the x.
  put_u32(kProps + 336, 0);
  put_u32(kItem + 44, 1);
  put_u32(kItem + 28, 100);
  forget_calls();
  method(kStepperDraw, kItem);
  EXPECT_EQ(args_of("font_draw").at(0).at(1), 100u + (static_cast<std::uint32_t>(a.i32(kItem + 20)) >> 1));
  EXPECT_EQ(assertions(), Words{});

  // With a large scale twice the normal one the row starts where it would
  // start centred at the normal scale, also while it is highlighted.
  put_u32(kProps + 336, 8192);
  // With a row width of 80 the expected x is 100 + 40 - ((80 x 4096 / 8192) >> 1) = 120, against
  // 140 in the case above without a large scale.
  put_u32(kProps + 340, 4096);
  a.put<std::uint8_t>(kItem + 14, 1);
  forget_calls();
  method(kStepperDraw, kItem);
  const std::int32_t w = a.i32(kItem + 20);
  EXPECT_EQ(args_of("font_draw").at(0).at(1), static_cast<std::uint32_t>(100 + (w >> 1) - ((w * 4096 / 8192) >> 1)));
  // The byte at +48 overrides the centring still requested at +44.
  a.put<std::uint8_t>(kItem + 48, 1);
  forget_calls();
  method(kStepperDraw, kItem);
  EXPECT_EQ(args_of("font_draw").at(0).at(1), 100u) << "a fixed-left row is not centred";

  // An alignment of 2 is reported as an assertion, yet both labels are drawn, so the report does
  // not end the draw.
  put_u32(kItem + 44, 2);
  forget_calls();
  method(kStepperDraw, kItem);
  EXPECT_EQ(assertions(), Words{0x525744});
  EXPECT_EQ(args_of("font_draw").size(), 2u) << "the row is still drawn";
}

TEST_F(SteppingRows, AStepperKeepsSixLabelsCutToTheirSlots) {
  const std::string long_label(40, 'x');
  // Eight labels are passed and the first six are kept. Long ones sit in the first and the last
  // kept slot because the two are cut differently.
  make_stepper({long_label, "1", "2", "3", "4", long_label, "6", "7"}, 1);
  EXPECT_EQ(a.i32(kItem + 244), 6);
  // A slot holds 31 characters and a terminator. Label 0 gives up one of them to its trailing
  // space, while label 5, the last one kept, has no space and fills all 31.
  EXPECT_EQ(label(0), std::string(30, 'x') + " ");
  EXPECT_EQ(label(5), std::string(31, 'x'));
  EXPECT_EQ(label(4), "4 ");
}

TEST_F(SteppingRows, ANumberRowClampsItsStepsAndShowsItsNumber) {
  make_number(5);
  EXPECT_EQ(u32(kItem), 0x51856Cu);
  EXPECT_EQ(number_text(), "5");
  EXPECT_EQ(a.i32(kItem + 216), 100);

  // Overwriting the text shows that a step which cannot move the value still writes the number out
  // again.
  a.put_text(kItem + 84 + 32, "junk");
  method(kNumberStep, kItem, 0);
  EXPECT_EQ(method(kNumberValue, kItem), 5u);
  EXPECT_EQ(number_text(), "5") << "the text is written again at the minimum";

  method(kNumberSetValue, kItem, 55);
  method(kNumberStep, kItem, 1);
  EXPECT_EQ(method(kNumberValue, kItem), 55u);
  EXPECT_EQ(assertions(), Words{});

  // Setting a value does not clamp as stepping does: 60 lies above the maximum of 55, is reported,
  // and is stored and shown all the same.
  method(kNumberSetValue, kItem, 60);
  EXPECT_EQ(assertions(), Words{kAssertRange});
  EXPECT_EQ(method(kNumberValue, kItem), 60u);
  EXPECT_EQ(number_text(), "60");
}

TEST_F(SteppingRows, TheNumberTextIsPlainDecimalAndAForeignRowGoesThroughItsSlot) {
  make_number(5);
  // The values -3, 0 and 123 lie outside the row's range of 5 to 55, and the helper formats them
  // as they are.
  for (const auto& [value, text] : std::vector<std::pair<int, std::string>>{{-3, "-3"}, {0, "0"}, {123, "123"}}) {
    helpers().sprintf_number(kItem, value);
    EXPECT_EQ(number_text(), text);
  }
  // Another first word makes the object a row of a class the helper does not write into directly,
  // so the number travels through the row's own set-column slot as text.
  put_u32(kItem, 0x518E54);
  forget_calls();
  helpers().sprintf_number(kItem, 7);
  ASSERT_EQ(args_of("item_set_column").size(), 1u);
  EXPECT_EQ(args_of("item_set_column")[0], (Words{kItem, 0x7FF00400, 1, 100, kProps}));
  EXPECT_EQ(a.memory.cstring(0x7FF00400, 8), "7") << "the slot reads the text by its guest address";
  EXPECT_EQ(texts_of("item_set_column"), std::vector<std::string>{"7"});
  EXPECT_EQ(number_text(), "123") << "a foreign row's columns are left to its own slot";
}

TEST_F(SteppingRows, DispatchRunsTheKitsSlotsAndRefusesOthers) {
  make_number(5);
  // Slot 5 of a number row is its step, so the argument 1 raises 5 to 6.
  EXPECT_TRUE(helpers().dispatch(kItem, 5, {1}));
  EXPECT_EQ(method(kNumberValue, kItem), 6u);
  // Slot 9 sets a column and takes a text, a column, an x and properties. Only three words are
  // given here, which leaves the fourth to its default.
  EXPECT_TRUE(helpers().dispatch(kItem, 9, {guest_text("X"), 1, 40}));
  EXPECT_EQ(number_text(), "X");
  EXPECT_EQ(a.i32(kItem + 216), 40);
  EXPECT_EQ(u32(kItem + 236), 0u) << "a missing word is 0: the row's own properties";
  EXPECT_FALSE(helpers().dispatch(kItem, 7, {}));

  // The first word alone selects the class, so overwriting it is enough to test refusal; the rest
  // of the object is still the number row.
  put_u32(kItem, 0x518E54);
  EXPECT_FALSE(helpers().dispatch(kItem, 2, {}));
  put_u32(kItem, 0x518594);
  EXPECT_FALSE(helpers().dispatch(kItem, 3, {}));

  make_stepper({"A", "B", "C"}, 1);
  EXPECT_FALSE(helpers().dispatch(kItem, 8, {kItemText}));
  forget_calls();
  // Slot 0 with flag 1 destroys the row and then frees it. The first word changes to 0x5184B4 on
  // destruction and can still be read, since operator_delete is recorded here as a service call.
  EXPECT_TRUE(helpers().dispatch(kItem, 0, {1}));
  EXPECT_EQ(u32(kItem), 0x5184B4u);
  EXPECT_EQ(args_of("operator_delete"), (std::vector<Words>{{kItem}}));
  // The row has to be built again because the previous call destroyed it. With flag 0 the same
  // routine destroys without freeing and returns the object.
  make_stepper({"A", "B", "C"}, 1);
  forget_calls();
  EXPECT_EQ(method(kStepperDelete, kItem, 0), kItem);
  EXPECT_EQ(args_of("operator_delete").size(), 0u);
}

}  // namespace
}  // namespace plankrun::testing
