// The text box and the confirmation box through their natives at their
// retail addresses: the line positions and the backing rectangle, the
// deletes, the default answer, which press of which pad decides, boxes whose
// menu could not be allocated, and the dispatcher of host-made virtual calls.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/create_skater/create_pages_arena.h"
#include "tests/support/expect_call_audit_mismatch.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// The constructors take a font, a text, the centre x and the centre y after the object.
constexpr std::uint32_t kBoxConstruct = 0x425A40, kBoxDelete = 0x425B40, kBoxDraw = 0x425B70;
constexpr std::uint32_t kConfirmConstruct = 0x425FA0, kConfirmDraw = 0x4262C0, kConfirmPoll = 0x426310,
                        kConfirmHighlight = 0x4262A0;
constexpr std::uint32_t kBox = 0x20100000;
// Given to the poll as its direction this means no press, and as its pad it means that either pad
// may answer.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

TEST(CreatePageRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  // The last number of a row matches the words passed after the object: 4 for TextBox_Construct
  // (font, text, x, y) and 2 for ConfirmBox_Poll (direction, pad).
  expect_native_rows({
      {0x425A40, "TextBox_Construct", 2, 4},          {0x425B40, "TextBox_ScalarDelete", 2, 1},
      {0x425B60, "TextBox_Destroy", 2, 0},            {0x425B70, "TextBox_Draw", 2, 0},
      {0x425FA0, "ConfirmBox_Construct", 2, 4},       {0x4261F0, "ConfirmBox_ScalarDelete", 2, 1},
      {0x426210, "ConfirmBox_Destroy", 2, 0},         {0x4262A0, "ConfirmBox_Highlight", 2, 1},
      {0x4262C0, "ConfirmBox_Draw", 2, 0},            {0x426300, "ConfirmBox_Update", 2, 0},
      {0x426310, "ConfirmBox_Poll", 2, 2},            {0x4B5BB0, "StatPage_Construct", 2, 2},
      {0x4B6060, "StatPage_ScalarDelete", 2, 1},      {0x4B6080, "StatPage_Destroy", 2, 0},
      {0x4B6560, "StatPage_Build", 2, 0},             {0x4B6180, "StatPage_Poll", 2, 0},
      {0x4B64E0, "StatPage_Update", 2, 0},            {0x4B6490, "StatPage_Draw", 2, 2},
      {0x4B6D20, "StatPage_Apply", 2, 0},             {0x4B6BF0, "StatPage_HighlightFirst", 2, 0},
      {0x4B6C00, "StatPage_ResetSliders", 2, 1},      {0x4B6D90, "StatPoints_Construct", 2, 6},
      {0x4B7040, "StatPoints_Delete", 2, 1},          {0x4B70A0, "StatPoints_Destroy", 2, 0},
      {0x4B7060, "StatPoints_SetCharacter", 2, 1},    {0x4B70B0, "StatPoints_Update", 2, 0},
      {0x4B7290, "StatPoints_Changed", 2, 0},         {0x4B7320, "StatPoints_Text", 2, 0},
      {0x4B71C0, "StatPoints_Adjust", 2, 1},          {0x429E00, "AppearancePage_Construct", 2, 3},
      {0x42A110, "AppearancePage_Build", 2, 0},       {0x42A0F0, "AppearancePage_Delete", 2, 1},
      {0x42A8C0, "AppearancePage_Destroy", 2, 0},     {0x42A9B0, "AppearancePage_Poll", 2, 0},
      {0x42AAB0, "AppearancePage_Update", 2, 0},      {0x42AE30, "AppearancePage_Camera", 2, 2},
      {0x42B070, "AppearancePage_Draw", 2, 2},        {0x42B4D0, "AppearancePage_Refresh", 2, 0},
      {0x42B910, "AppearancePage_PartVisible", 2, 1}, {0x42B960, "AppearancePage_TextureFlag", 2, 1},
      {0x42B880, "AppearancePage_ReadColours", 2, 0}, {0x42BA00, "AppearancePage_LoadPreset", 2, 0},
      {0x42BCF0, "AppearancePage_Dump", 2, 1},
  });
}

// Builds its boxes in the one block at kBox. Constructing again over the same address replaces the
// previous box, which lets the tests loop over cases.
class TextBoxes : public CreatePagesArena {
 protected:
  runtime::frontend::FontTools& fonts() { return kits->screens_kit.font_tools; }
  runtime::frontend::MenuToolkit& menus() { return kits->screens_kit.menu_toolkit; }
  // The calls made during construction are forgotten, so sounds and deletes seen afterwards come
  // from the box in use.
  std::uint32_t make_confirm() {
    method(kConfirmConstruct, kBox, kFont, text("SURE?"), 256, 120);
    forget();
    return kBox;
  }
  // The confirmation box's menu, or 0 when its block was refused.
  std::uint32_t list() const { return u32(kBox + 1048); }
};

TEST_F(TextBoxes, LinesSitAStepAndAHalfApartCentredOnTheCentreY) {
  // An ampersand splits the text into lines.
  for (const auto& [words, n] : std::vector<std::pair<std::string, int>>{
           {"ONE", 1}, {"ONE&TWO", 2}, {"ONE&TWO&THREE", 3}, {"A&B&C&D", 4}}) {
    forget();
    EXPECT_EQ(method(kBoxConstruct, kBox, kFont, text(words), 256, 100), kBox);
    EXPECT_EQ(u32(kBox), 0x51877Cu);
    // Stops here on a wrong line count, since the expected positions below depend on n.
    ASSERT_EQ(a.i32(kBox + 1044), n) << words;
    method(kBoxDraw, kBox);
    // Measured with the same font tools as the box, so no font size is written into the test. With
    // a step of 30, three lines stand at 70, 100 and 130 and two at 85 and 115.
    const std::int32_t step = fonts().text_extent(kFont, kBox + 20) * 3 / 2;
    // With a step of zero the lines would all fall on the centre and the spacing check would prove
    // nothing.
    ASSERT_GT(step, 0);
    const auto lines = drawn();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(n)) << words;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(lines[i].x, 256);
      EXPECT_EQ(lines[i].y, 100 - (n - 1) * step / 2 + i * step) << words << " line " << i;
    }
    if (n == 1) {
      EXPECT_EQ(lines[0].y, 100) << "one line sits on the centre";
    }
    EXPECT_EQ(lines[0].text, n == 1 ? "ONE" : words.substr(0, words.find('&')));
    EXPECT_TRUE(args_of("selection_box").empty()) << "no backing without the flag";
  }
}

TEST_F(TextBoxes, TheBackingFramesTheWidestLineFourPixelsOutAfterTheText) {
  method(kBoxConstruct, kBox, kFont, text("AB&ABCD"), 200, 80);
  // A nonzero word at 4 turns the backing on.
  put_u32(kBox + 4, 1);
  forget();
  method(kBoxDraw, kBox);
  const std::int32_t h = fonts().text_extent(kFont, kBox + 20), step = h * 3 / 2;
  const std::int32_t top = fonts().text_top(kFont, kBox + 20);
  // Lines are stored 128 bytes apart from offset 20, so this measures the second one, "ABCD",
  // which is the wider.
  const std::int32_t width = fonts().text_width(kFont, kBox + 20 + 128);
  const std::int32_t y0 = 80 - step / 2;
  // The height is one step plus one text height plus the 8 pixels of margin. For h = 20 the step
  // is 30 and 2 * 30 - 10 + 8 = 58, the same as 30 + 20 + 8.
  ASSERT_EQ(args_of("selection_box"),
            (std::vector<Words>{{static_cast<std::uint32_t>(200 - width / 2 - 4), static_cast<std::uint32_t>(y0 - top - 4),
                                 static_cast<std::uint32_t>(width + 8), static_cast<std::uint32_t>(2 * step - h / 2 + 8),
                                 32, 32, 32}}));
  EXPECT_EQ(call_names().back(), "selection_box") << "the text is drawn first";
}

TEST_F(TextBoxes, DeleteFreesTheBlockOnlyWhenAsked) {
  for (const std::uint32_t flags : {0u, 1u}) {
    method(kBoxConstruct, kBox, kFont, text("HELLO"), 256, 100);
    forget();
    EXPECT_EQ(method(kBoxDelete, kBox, flags), kBox);
    // The first word changes to another table whether or not the block is freed, so destruction
    // runs in both cases and only the release depends on the flag.
    EXPECT_EQ(u32(kBox), 0x5184B4u);
    EXPECT_EQ(args_of("operator_delete"), flags == 1 ? std::vector<Words>{{kBox}} : std::vector<Words>{});
  }
}

TEST_F(TextBoxes, AMissingTextOrFontIsReportedAndNothingIsReadThroughIt) {
  method(kBoxConstruct, kBox, 0, 0, 256, 100);
  // One report for each missing argument. The line count then stays 0, which is why the draw below
  // makes no call.
  EXPECT_EQ(assertions(), (Words{0x526A28, 0x52576C}));
  EXPECT_EQ(a.i32(kBox + 1044), 0);
  forget();
  method(kBoxDraw, kBox);
  EXPECT_TRUE(call_names().empty());
}

TEST_F(TextBoxes, ANewConfirmationBoxAnswersItsDefaultEntryOnAConfirmPress) {
  make_confirm();
  EXPECT_EQ(u32(kBox), 0x518784u);
  for (const std::uint32_t field : {1048u, 1052u, 1056u, 1060u}) EXPECT_NE(u32(kBox + field), 0u) << field;
  // The two entries have the ids 1 and 0. Confirming id 1 makes the poll answer 1, confirming id 0
  // makes it answer 2.
  EXPECT_EQ(a.i32(u32(kBox + 1052) + 8), 1);
  EXPECT_EQ(a.i32(u32(kBox + 1056) + 8), 0);
  // The entry of id 0 is highlighted from the start, so an immediate confirm press declines.
  EXPECT_EQ(menus().list_highlighted_id(list()), 0u);

  EXPECT_EQ(method(kConfirmPoll, kBox, kNone, kNone), 0u) << "no press";
  EXPECT_TRUE(sounds().empty());
  press_confirm();
  EXPECT_EQ(method(kConfirmPoll, kBox, kNone, kNone), 2u);
  // The poll uses up the press by clearing its byte, so the same press cannot be taken again by a
  // later poll.
  EXPECT_EQ(confirm_byte(), 0);
  EXPECT_EQ(sounds(), Words{0xB4});
}

TEST_F(TextBoxes, ThePollTakesPlayerZeroFirstAndConfirmBeforeBack) {
  struct Case {
    const char* what;
    bool confirm0, back0, confirm1;
    std::int32_t pad;
    std::uint32_t answer;
    std::uint8_t confirm0_after, back0_after, confirm1_after;
    std::uint32_t sound;
  };
  // The three columns after the answer tell which presses are left. When both pads confirm, player
  // 0's byte is cleared and player 1's stays 1, because the poll stops at the first press it
  // takes.
  const Case cases[] = {
      {"both pads confirm: player 0 decides", true, false, true, -1, 1, 0, 0, 1, 0xB4},
      {"confirm wins over back on one pad", true, true, false, -1, 1, 0, 1, 0, 0xB4},
      {"back alone backs out", false, true, false, 0, 2, 0, 0, 0, 0xB0},
      {"player 1's press with pad 1", false, false, true, 1, 1, 0, 0, 0, 0xB4},
      {"player 1's press is not pad 0's", false, false, true, 0, 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    make_confirm();
    // Moves off the default entry, whose answer of 2 would look the same as backing out. With id 1
    // highlighted, confirm answers 1 and back answers 2.
    method(kConfirmHighlight, kBox, 0x101);  // the low byte: the entry of id 1
    if (c.confirm0) press_confirm(0);
    if (c.back0) press_back(0);
    if (c.confirm1) press_confirm(1);
    EXPECT_EQ(method(kConfirmPoll, kBox, kNone, static_cast<std::uint32_t>(c.pad)), c.answer) << c.what;
    EXPECT_EQ(confirm_byte(0), c.confirm0_after) << c.what;
    EXPECT_EQ(back_byte(0), c.back0_after) << c.what;
    EXPECT_EQ(confirm_byte(1), c.confirm1_after) << c.what;
    EXPECT_EQ(sounds(), c.sound == 0 ? Words{} : Words{c.sound}) << c.what;
    // Some cases leave a press behind on purpose. Both bytes of both pads are cleared so that the
    // next case does not answer to it.
    for (std::uint32_t pad : {0u, 1u}) {
      a.put<std::uint8_t>(kPad1 + kPadSize * pad + 1, 0);
      a.put<std::uint8_t>(kPad1 + kPadSize * pad + 49, 0);
    }
  }
}

TEST_F(TextBoxes, AVerticalDirectionSoundsAndMovesToTheOtherEntry) {
  make_confirm();
  EXPECT_EQ(method(kConfirmPoll, kBox, 0, kNone), 0u);
  EXPECT_TRUE(sounds().empty()) << "left and right play nothing";
  // Direction 3 moves the highlight from id 0 to id 1, which is why the confirm press below
  // answers 1 and not the default 2.
  EXPECT_EQ(method(kConfirmPoll, kBox, 3, kNone), 0u);
  EXPECT_EQ(sounds(), Words{0x11F});
  press_confirm();
  EXPECT_EQ(method(kConfirmPoll, kBox, kNone, kNone), 1u);
}

TEST_F(TextBoxes, ABoxWithoutItsMenuAnswersTheDefaultAndWritesNothingNearZero) {
  // The block of 444 bytes is the menu and the one of 380 the entries' properties. Refusing one at
  // a time tests both a box without a list and a list without entries.
  for (const std::uint32_t refused : {444u, 380u}) {
    refused_ = {refused};
    guard_low();
    make_confirm();
    if (refused == 444) {
      EXPECT_EQ(u32(kBox + 1048), 0u);
    } else {
      EXPECT_EQ(u32(kBox + 1052) | u32(kBox + 1056) | u32(kBox + 1060), 0u);
    }
    method(kConfirmDraw, kBox);
    // With no entry to move to, this direction must not change the answer: the confirm press below
    // still gives 2.
    method(kConfirmPoll, kBox, 3, kNone);
    press_confirm();
    EXPECT_EQ(method(kConfirmPoll, kBox, kNone, kNone), 2u) << "refused block of " << refused;
    EXPECT_TRUE(low_untouched()) << "refused block of " << refused;
  }
}

TEST_F(TextBoxes, TheDialogDispatcherRunsTheBoxSlotsAndNamesEveryOtherCall) {
  auto& create = kits->screens_kit.create_screens;
  method(kBoxConstruct, kBox, kFont, text("HELLO"), 256, 100);
  forget();
  // The arguments are the object, the slot number and the words for the call. The object's table
  // decides whether a box routine runs or the call is only recorded.
  create.dialog_call(kBox, 1, {});
  EXPECT_EQ(drawn().size(), 1u) << "slot 1 draws the text box";
  forget();
  {
    // A text box's table has two slots: its third is the confirmation box's
    // scalar delete, which no caller asks a text box for; the test does, to
    // see the call named.
    ExpectCallAuditMismatch no_such_slot("service 'element_draw' 0x004261f0");
    create.dialog_call(kBox, 2, {});
  }
  EXPECT_EQ(args_of("element_draw"), (std::vector<Words>{{kBox}}));
  // This object is not one of the boxes, so slot 1 is recorded under its own service name with the
  // object first and its words after it.
  create.dialog_call(0x20110000, 1, {7});
  EXPECT_EQ(args_of("element_update"), (std::vector<Words>{{0x20110000, 7}}));
  // A slot number beyond the named ones falls to a general name, again with the object in front.
  create.dialog_call(kBox, 5, {1, 2});
  EXPECT_EQ(args_of("dialog_vcall"), (std::vector<Words>{{kBox, 1, 2}}));
  create.dialog_call(kBox, 0, {});
  EXPECT_EQ(u32(kBox), 0x5184B4u);
  EXPECT_TRUE(args_of("operator_delete").empty()) << "no flags word: not freed";

  // The block now holds a confirmation box, so the same slot numbers must reach that class's
  // routines.
  make_confirm();
  create.dialog_call(kBox, 1, {});
  EXPECT_EQ(args_of("selection_box").back(), (Words{0, 0, 512, 240, 32, 32, 32})) << "the shade over the screen";
  // The flags word of 1 reaches the delete, so this time the block is released as well.
  create.dialog_call(kBox, 0, {1});
  EXPECT_EQ(u32(kBox), 0x5184B4u);
  EXPECT_EQ(args_of("operator_delete").back(), Words{kBox});
}

}  // namespace
}  // namespace plankrun::testing
