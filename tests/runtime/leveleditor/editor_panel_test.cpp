// The editor panel by retail address: construction with its widgets, the
// layout table, the slides and the message box of the update, the drawing
// with its band packets and budget meter, and the tear-down. Widgets,
// fonts and drawing routines are answered through the engine hook.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/leveleditor/editor_layout.h"
#include "tests/runtime/leveleditor/panel_fixture.h"

namespace plankrun::testing {
namespace {

namespace P = runtime::leveleditor::panel_layout;
namespace L = runtime::leveleditor::layout;
using Calls = std::vector<std::vector<std::uint32_t>>;
using Words = std::vector<std::uint32_t>;

// These are the panel's own routines, called directly by the tests. The addresses in the groups
// below belong to what the panel calls and are answered by hooks.
constexpr std::uint32_t kUiConstruct = 0x435FA0, kUiLayout = 0x436FD0, kUiUpdate = 0x4369D0, kUiDraw = 0x4365E0,
                        kUiDestruct = 0x436520;
constexpr std::uint32_t kFontConstruct = 0x449CA0, kFontLoad = 0x44ADA0, kFontUnload = 0x44B0A0,
                        kFontBaseDestruct = 0x44A060, kBmpImage = 0x457420, kScreenWidthOf = 0x457820,
                        kPrompt = 0x4A1B40, kTextElement = 0x4AC840, kFlat = 0x456600, kFlatOpaque = 0x456790,
                        kInitTerminator = 0x4E8940, kPiecesLeft = 0x435F60, kSpareNodes = 0x440170,
                        kZoneRoom = 0x43F710;
// Slot n of every widget's class table answers at kWidgetSlot + n; the panel font's draw at kFontDraw.
constexpr std::uint32_t kWidgetSlot = 0x4D0000, kFontDraw = 0x4D1001;
constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;
// Offsets of the seven prompt pointers in field order, which is also the order of updating and
// deleting. Construction makes the one at 0x150 before the one at 0x14C.
constexpr std::uint32_t kPromptFields[7] = {0x144, 0x148, 0x14C, 0x150, 0x154, 0x158, 0x15C};

// Sets up a panel whose widgets all share one class table, so a call can be told apart by its slot
// and its widget by the first argument. Tests build the record with construct(), run layout,
// update or draw on it, and compare the fields and the hooked calls.
class EditorPanel : public PanelFixture {
 protected:
  EditorPanel() {
    also = [this](const SeenCall& seen) {
      if (seen.name != "operator_new") return;
      const std::uint32_t size = seen.args.at(0);
      // Refusal goes by size, so a test can fail the widgets while everything else is still
      // allocated.
      a.host.answers["operator_new"] = refuse_sizes.count(size) != 0 ? 0 : block(size);
    };
    widget_table = block(16);
    for (std::uint32_t slot = 0; slot < 4; ++slot) put_u32(widget_table + 4 * slot, kWidgetSlot + slot);
    const auto constructed = [this](const Words& w) {
      put_u32(w.at(0), widget_table);
      return w.at(0);
    };
    for (const std::uint32_t routine : {kBmpImage, kPrompt, kTextElement}) hook_work[routine] = constructed;
    // Each side image counts as 100 wide. The left position becomes 14 + 100 = 114 and the right
    // one 496 - 100 = 396; without the images the bare 14 and 496 remain.
    hook_answers[kScreenWidthOf] = {100};
    font_table = block(8);
    put_u32(font_table + 4, kFontDraw);
    hook_work[kFontConstruct] = [this](const Words& w) {
      put_u32(w.at(0), font_table);
      return w.at(0);
    };
    // The fill byte 0x5A marks what was copied from the loaded font into the panel font. The class
    // word at the start must be left out of the copy, or the font's draw would no longer go
    // through font_table.
    loaded_font = block(331, 0x5A);
    hook_answers[kFontLoad] = {loaded_font};
    put_u32(P::kScreenWidthWord, 512);
    put_u32(P::kScreenHeightWord, 240);
    put_text(P::kFontFile, "panel.fnt");
    put_text(P::kSideBitmap, "side.bmp");
    put_u32(P::kTitleString, text("Park Editor"));
  }
  // A fresh record built by the construct routine, the calls so far forgotten.
  void construct() {
    // Fields the construct routine does not write are 0 afterwards, so no value of an earlier test
    // step leaks into the next check.
    for (std::uint32_t i = 0; i < L::kPanelBytes; ++i) a.put<std::uint8_t>(panel + i, 0);
    EXPECT_EQ(call(kUiConstruct, panel), panel);
    hooked.clear();
  }
  std::uint32_t widget(std::uint32_t field) const { return u32(panel + field); }
  // Gives the word at +12 of each prompt and of the title, which is the height the widget is
  // heading for. The title comes last, and a widget that was not made counts as 0.
  std::vector<int> homes() const {
    std::vector<int> out;
    for (const std::uint32_t field : kPromptFields) out.push_back(widget(field) ? a.i32(widget(field) + 12) : 0);
    out.push_back(widget(P::kTitle) ? a.i32(widget(P::kTitle) + 12) : 0);
    return out;
  }
  // The objects that got a call of widget slot `slot`, in order.
  std::vector<std::uint32_t> slot_objects(std::uint32_t slot) const {
    std::vector<std::uint32_t> out;
    for (const auto& w : hooked_words(kWidgetSlot + slot)) out.push_back(w.at(0));
    return out;
  }

  std::uint32_t widget_table = 0, font_table = 0, loaded_font = 0;
};

TEST_F(EditorPanel, ConstructionBuildsFontsImagesPromptsAndTitleAndSlidesIn) {
  put_u32(panel + P::kPieceCount, 0);
  put_u32(panel + P::kCategoryCount, 0);
  EXPECT_EQ(call(kUiConstruct, panel), panel);
  const std::uint32_t font = panel + P::kPanelFont, prompt_font = panel + P::kPromptFont;
  EXPECT_EQ(hooked_words(kFontConstruct), (Calls{{font}, {prompt_font}}));
  EXPECT_EQ(word(P::kPieceCount), 6u);
  EXPECT_EQ(word(P::kCategoryCount), 3u);
  EXPECT_EQ(hooked_words(kFontLoad), (Calls{{P::kFontFile}}));
  EXPECT_EQ(a.i32s(font + 4, 3), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(a.i32s(font + 36, 2), (std::vector<int>{2, 2}));
  EXPECT_EQ(a.get<std::uint8_t>(font + 75), 0x5A);
  EXPECT_EQ(u32(font), font_table);  // the class word is not copied
  EXPECT_EQ(a.i32s(prompt_font + 4, 3), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(a.i32s(prompt_font + 36, 2), (std::vector<int>{2, 2}));
  // The strip starts 43 above the screen edge and is to stop at 3. The third word is its height
  // and the fourth the offset of the side images: with the strip at 3 they are drawn at 3 + 28 =
  // 31.
  EXPECT_EQ(a.i32s(panel, 4), (std::vector<int>{-43, 3, 43, 28}));

  const std::uint32_t left = widget(P::kLeftImage), right = widget(P::kRightImage);
  EXPECT_EQ(hooked_words(kBmpImage), (Calls{{left, P::kSideBitmap, 1, 0, 0}, {right, P::kSideBitmap, 1, 0, 0}}));
  EXPECT_EQ(a.get<std::uint8_t>(left + 10), 2);
  EXPECT_EQ(a.get<std::uint8_t>(left + 11), 1);
  EXPECT_EQ(a.get<std::uint8_t>(right + 10), 0);
  EXPECT_EQ(a.get<std::uint8_t>(right + 11), 1);
  EXPECT_EQ(value(P::kLeftImageX), 114);
  EXPECT_EQ(value(P::kRightImageX), 396);
  EXPECT_EQ(a.i32s(panel + P::kTheme, 4), (std::vector<int>{0, 0, 0, -1}));

  // The last argument is the height a prompt starts from. On a screen of 240 lines both 270 and
  // -20 are outside, so the prompts slide in from below or above.
  const auto prompt = [&](std::uint32_t field, std::uint32_t key, int x, int y, int start) {
    return Words{widget(field), key, 0x5252F0, prompt_font, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                 kMinusOne, static_cast<std::uint32_t>(start)};
  };
  EXPECT_EQ(hooked_words(kPrompt),
            (Calls{prompt(0x144, 0x52A66C, 50, 231, 270), prompt(0x148, 0x52A65C, 120, 231, 270),
                   prompt(0x150, 0x52A64C, 230, 231, 270), prompt(0x14C, 0x52A63C, 355, 231, 270),
                   prompt(0x154, 0x5258D8, 44, 30, -20), prompt(0x158, 0x527840, -262, 30, -20),
                   prompt(0x15C, 0x527840, -60, 231, 270)}));
  EXPECT_EQ(hooked_words(kTextElement),
            (Calls{{widget(P::kTitle), u32(P::kTitleString), prompt_font, 44, 42, kMinusOne, static_cast<std::uint32_t>(-20)}}));

  // Layout 1: the strip, the meter and the four bottom prompts come in.
  EXPECT_EQ(word(P::kLayoutMode), 1u);
  // In layout 1 the targets of 224 are on the screen, while 251 and -21 keep a widget below or
  // above it.
  EXPECT_EQ(homes(), (std::vector<int>{224, 224, 224, 224, -21, -21, 251, -21}));
  EXPECT_EQ(a.i32s(panel + P::kMeterX, 3), (std::vector<int>{552, 485, 0}));
  EXPECT_EQ(a.i32s(panel + P::kShownKind, 2), (std::vector<int>{0, 0}));
  EXPECT_EQ(a.get<std::uint8_t>(panel + P::kMessageWanted), 0);
  // A request for nothing: item 0, state 2 for idle, and a box that waits at 520, just off the 512
  // wide screen.
  EXPECT_EQ(a.i32s(panel + P::kRequestedItem, 3), (std::vector<int>{0, 2, 520}));
  EXPECT_EQ(value(P::kBoxTargetX), 520);
  EXPECT_EQ(value(P::kShownItem), -1);
}

TEST_F(EditorPanel, WidgetsThatCouldNotBeMadeAreSkippedEverywhere) {
  refuse_sizes = {92, 176, 48};
  construct();
  EXPECT_EQ(widget(P::kLeftImage), 0u);
  EXPECT_EQ(widget(P::kTitle), 0u);
  for (const std::uint32_t field : kPromptFields) EXPECT_EQ(widget(field), 0u);
  EXPECT_EQ(value(P::kLeftImageX), 14);
  EXPECT_EQ(value(P::kRightImageX), 496);
  // The end address is set very high so that the draw does not stop early for lack of packet room
  // and really passes the places where it would use the widgets.
  put_u32(P::kPrimitiveEnd, 0xFFFFFFF0u);
  put_u32(P::kNextPrimitive, block(64));
  put_u32(P::kDisplayBuffer, block(136));
  put_u32(u32(P::kDisplayBuffer) + P::kTableAllocation, block(4));
  call(kUiLayout, panel, 2);
  call(kUiUpdate, panel);
  call(kUiDraw, panel);
  call(kUiDestruct, panel);
  // No routine at address 0 may have been called, which is where a missing widget's table could
  // lead. The two fonts are part of the panel record, so they are released even here.
  EXPECT_TRUE(hooked_words(0).empty());
  for (std::uint32_t slot = 0; slot < 4; ++slot) EXPECT_TRUE(hooked_words(kWidgetSlot + slot).empty());
  EXPECT_EQ(hooked_words(kFontBaseDestruct).size(), 2u);
}

TEST_F(EditorPanel, EachLayoutModeSetsItsTargetsAndAnUnchangedModeDoesNothing) {
  construct();
  const struct {
    std::uint32_t mode;
    int target_y;
    std::vector<int> homes;
    int meter;
  } cases[] = {
      {2, -43, {224, 224, 224, 224, 25, 25, 251, 42}, 552},
      {3, -43, {251, 251, 251, 251, -21, -21, 251, -21}, 552},
      {0, -43, {251, 251, 224, 224, -21, -21, 224, -21}, 552},
      {1, 3, {224, 224, 224, 224, -21, -21, 251, -21}, 485},
  };
  // The cases start with mode 2 because construction leaves mode 1 in force, and a repeated mode
  // is ignored. They end with 1 for the check that follows.
  for (const auto& c : cases) {
    call(kUiLayout, panel, c.mode);
    EXPECT_EQ(word(P::kLayoutMode), c.mode);
    EXPECT_EQ(value(P::kPanelTargetY), c.target_y) << c.mode;
    EXPECT_EQ(homes(), c.homes) << c.mode;
    EXPECT_EQ(value(P::kMeterTargetX), c.meter) << c.mode;
  }
  // The mode in force again: nothing is set.
  put_u32(panel + P::kPanelTargetY, 77);
  call(kUiLayout, panel, 1);
  EXPECT_EQ(value(P::kPanelTargetY), 77);
  // A mode above 3 is only stored; the mode before it then applies again.
  call(kUiLayout, panel, 7);
  EXPECT_EQ(word(P::kLayoutMode), 7u);
  EXPECT_EQ(value(P::kPanelTargetY), 77);
  // Mode 1 takes effect now because the stored mode is 7. The layout only writes fields and makes
  // no hooked call.
  call(kUiLayout, panel, 1);
  EXPECT_EQ(value(P::kPanelTargetY), 3);
  EXPECT_TRUE(hooked.empty());
}

TEST_F(EditorPanel, TheStripSlidesByQuartersAndTheMeterByHalves) {
  construct();
  std::vector<int> strip, meter;
  for (int frame = 0; frame < 15; ++frame) {
    call(kUiUpdate, panel);
    strip.push_back(value(P::kPanelY));
    meter.push_back(value(P::kMeterX));
  }
  // Each frame adds a quarter of what is left, rounded down, and at least 1: from -43 to 3 the
  // rest is 46, so the step is 11 and the strip is at -32. Near the end 3 / 4 gives 0, and without
  // the minimum of 1 the strip would stop short at 0.
  EXPECT_EQ(strip, (std::vector<int>{-32, -24, -18, -13, -9, -6, -4, -3, -2, -1, 0, 1, 2, 3, 3}));
  // From 552 to 485 the rest is -67. Half of it rounded down is -34, which gives 518; the last
  // rest of -1 also rounds to -1, so this direction arrives without a minimum step.
  EXPECT_EQ(std::vector<int>(meter.begin(), meter.begin() + 8),
            (std::vector<int>{518, 501, 493, 489, 487, 486, 485, 485}));
  // Every frame each prompt and the title update, in field order.
  std::vector<std::uint32_t> once;
  for (const std::uint32_t field : kPromptFields) once.push_back(widget(field));
  once.push_back(widget(P::kTitle));
  const std::vector<std::uint32_t> updated = slot_objects(1);
  ASSERT_EQ(updated.size(), 15 * once.size());
  EXPECT_EQ(std::vector<std::uint32_t>(updated.begin(), updated.begin() + 8), once);

  call(kUiLayout, panel, 3);
  strip.clear();
  for (int frame = 0; frame < 12; ++frame) {
    call(kUiUpdate, panel);
    strip.push_back(value(P::kPanelY));
  }
  // On the way out the rest is negative and rounding down makes the steps larger: -46 gives -12,
  // so 3 becomes -9. The same rule ends the slide exactly at -43.
  EXPECT_EQ(strip, (std::vector<int>{-9, -18, -25, -30, -34, -37, -39, -40, -41, -42, -43, -43}));
}

// Adds the message texts and a table of ten gap records. Kind 3 is the one text without a number,
// since its second line carries the name of the gap given by the item.
class PanelMessage : public EditorPanel {
 protected:
  PanelMessage() {
    for (std::uint32_t kind = 0; kind < 5; ++kind) {
      put_u32(P::kMessageStrings + 4 * kind, text(kind == 3 ? "Gap made" : "Message " + std::to_string(kind) + " %d"));
    }
    gaps = block(440, 0);
    put_u32(0x5614D8, gaps);
    put_text(gaps + 44 * 2 + 13, "Big Air");
  }
  void request(std::uint32_t kind, std::uint32_t item = 0, bool wanted = true) {
    put_u32(panel + P::kRequestedKind, kind);
    put_u32(panel + P::kRequestedItem, item);
    a.put<std::uint8_t>(panel + P::kMessageWanted, wanted ? 1 : 0);
  }
  std::string line1() const { return text_at(P::kMessageLine1); }
  std::uint32_t gaps = 0;
};

TEST_F(PanelMessage, AGapMessageShowsTwoLinesAndSlidesInByHalves) {
  construct();
  // Line 2 measures 100 wide, line 1 64.
  hook_work[kTextWidth] = [](const Words& w) { return w.at(1) == P::kMessageLine2 ? 100u : 64u; };
  // The box takes the wider line, 100, and aims at 256 - 100 / 2 = 206. This first frame only sets
  // the texts, the size and the target, so the box is still at 520 and moves from the next update
  // on.
  request(3, 2);
  call(kUiUpdate, panel);
  EXPECT_EQ(line1(), "Gap made");
  EXPECT_EQ(text_at(P::kMessageLine2), "Big Air");
  EXPECT_EQ(value(P::kMessageState), 0);
  EXPECT_EQ(a.i32s(panel + P::kMessageWidth, 3), (std::vector<int>{100, 20, 2}));
  EXPECT_EQ(a.i32s(panel + P::kShownKind, 1), (std::vector<int>{3}));
  EXPECT_EQ(value(P::kBoxX), 520);
  EXPECT_EQ(value(P::kBoxTargetX), 206);
  std::vector<int> box;
  for (int frame = 0; frame < 10; ++frame) {
    call(kUiUpdate, panel);
    box.push_back(value(P::kBoxX));
  }
  // The distance of 314 is halved with rounding down: 520 - 157 = 363, then -157 gives -79 and
  // 284, and so on until 206 is reached.
  EXPECT_EQ(box, (std::vector<int>{363, 284, 245, 225, 215, 210, 208, 207, 206, 206}));
}

TEST_F(PanelMessage, AChangedRequestIsShownOnlyAfterTheOldMessageHasLeft) {
  construct();
  std::vector<int> states;
  // Notes the state after every update: 2 is idle, 0 is a message wanted and shown, 1 is a message
  // on its way out.
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      call(kUiUpdate, panel);
      states.push_back(value(P::kMessageState));
    }
  };
  frames(1);  // nothing wanted: idle
  request(0);
  frames(3);
  EXPECT_EQ(line1(), "Message 0 0");
  // The new kind does not replace the text at once. The target goes back to 520 and the old line
  // stays until the box has arrived there; one idle frame then lies between the two messages.
  request(4);
  frames(1);
  EXPECT_EQ(value(P::kBoxTargetX), 520);
  EXPECT_EQ(line1(), "Message 0 0");
  frames(12);  // back out to 520, then the new text
  EXPECT_EQ(line1(), "Message 4 0");
  request(4, 0, false);
  frames(1);
  EXPECT_EQ(states, (std::vector<int>{2, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0, 1}));
  EXPECT_EQ(value(P::kShownKind), 4);

  // A kind above 4 keeps line 1 and measures it again.
  frames(12);
  hooked.clear();
  request(9);
  frames(1);
  EXPECT_EQ(line1(), "Message 4 0");
  EXPECT_EQ(value(P::kShownKind), 9);
  EXPECT_EQ(hooked_words(kTextWidth), (Calls{{panel + P::kPanelFont, P::kMessageLine1}}));
  EXPECT_EQ(value(P::kBoxTargetX), 256 - 44);  // "Message 4 0" is 88 wide
}

// Starts from a built panel with the strip already in place at 3 and all budgets unused, and gives
// the draw a small packet buffer and a one-word table. Each font draw is noted together with the
// alignment set at that moment, because the draw changes the panel font's alignment and puts it
// back.
class PanelDraw : public PanelMessage {
 protected:
  PanelDraw() {
    construct();
    hook_work[kFontDraw] = [this](const Words& w) {
      drawn.push_back({w.at(1), w.at(2), w.at(3), u32(panel + P::kPanelFont + 4), u32(panel + P::kPanelFont + 8)});
      return 0u;
    };
    primitives = block(256, 0);
    put_u32(P::kNextPrimitive, primitives);
    // The stated end lies 56 bytes before the real end of the block. A packet begun right at the
    // limit then still lands in the test's own memory.
    put_u32(P::kPrimitiveEnd, primitives + 200);
    const std::uint32_t buffer = block(136, 0);
    put_u32(P::kDisplayBuffer, buffer);
    entry = block(4);
    put_u32(buffer + P::kTableAllocation, entry);
    // A made-up old head of the table. It must reappear as the link of the new packet, which shows
    // that the packet was put in front of the list.
    put_u32(entry, 0x1234);
    put_u32(panel + P::kPanelY, 3);
    put_u32(panel + P::kPieceTotal, 1000);
    put_u32(panel + P::kZoneTotal, 100);
    hook_answers[kPiecesLeft] = {1000};
    hook_answers[kSpareNodes] = {2240};
    hook_answers[kZoneRoom] = {100};
  }
  struct Drawn {
    std::uint32_t x, y, text, align_x, align_y;
    bool operator==(const Drawn&) const = default;
  };
  // The two meter rectangles of the last draw.
  Calls meter() const { return hooked_words(kFlatOpaque); }

  std::vector<Drawn> drawn;
  std::uint32_t primitives = 0, entry = 0;
};

TEST_F(PanelDraw, TheStripPromptsLabelsMeterAndMessageAreDrawnInOrder) {
  put_u32(panel + P::kCategoryText1X, 66);
  put_u32(panel + P::kCategoryText1Y, 17);
  // The text positions are relative to the strip, so with the strip at 3 the height 29 is drawn at
  // 32 and 17 at 20.
  put_u32(panel + P::kPieceText2X, 300);
  put_u32(panel + P::kPieceText2Y, 29);
  call(kUiDraw, panel);
  const std::uint32_t left = widget(P::kLeftImage), right = widget(P::kRightImage);
  EXPECT_EQ(hooked_words(kWidgetSlot + 3), (Calls{{left, 114, 31, 0}, {right, 396, 31, 0}}));
  ASSERT_EQ(drawn.size(), 7u);
  EXPECT_EQ(drawn[0], (Drawn{66, 20, panel + P::kCategoryText1, 0, 0}));
  EXPECT_EQ(drawn[3], (Drawn{300, 32, panel + P::kPieceText2, 0, 0}));
  // The labels right-aligned on the meter's edge, above and below it; the message off screen at 520.
  EXPECT_EQ(drawn[4], (Drawn{558, 54, P::kUsedLabel, 2, 2}));
  EXPECT_EQ(drawn[5], (Drawn{558, 215, P::kFreeLabel, 2, 0}));
  EXPECT_EQ(drawn[6], (Drawn{520, 178, P::kMessageLine1, 0, 0}));
  EXPECT_EQ(u32(panel + P::kPanelFont + 4), 0u);

  // The band: a flat quad filled but not linked, and a draw-mode packet at the table's head.
  EXPECT_EQ(hex(primitives + 4, 4), "3c3c3c2a");
  // The four corners as x and y pairs. The band spans the full width of 512 and goes from the
  // strip's 3 down to 3 + 43 = 46.
  EXPECT_EQ(a.i16s(primitives + 8, 8), (std::vector<int>{0, 3, 512, 3, 0, 46, 512, 46}));
  const std::uint32_t mode = primitives + 28;
  EXPECT_EQ(hooked_words(kInitTerminator), (Calls{{mode, 0, 1, 320, 0}}));
  EXPECT_EQ(u32(mode + 12), 0xBF800000u);
  EXPECT_EQ(u32(mode), 0x1234u);
  EXPECT_EQ(u32(entry), mode);
  // The quad takes 28 bytes and the draw-mode packet 16, which makes 44 for each complete draw.
  EXPECT_EQ(u32(P::kNextPrimitive), primitives + 44);

  std::vector<std::uint32_t> shown;
  for (const std::uint32_t field : {0x144u, 0x148u, 0x14Cu, 0x150u, 0x154u, 0x158u, 0x160u}) shown.push_back(widget(field));
  EXPECT_EQ(slot_objects(2), shown);  // +0x15C is never drawn
  EXPECT_EQ(hooked_words(kWidgetSlot + 2).front(), (Words{shown.front(), 0, 0}));
  // Two rectangles share the height of 159: the unused part in black on top and the used part
  // below it. With nothing used the lower one has height 0.
  EXPECT_EQ(meter(), (Calls{{552, 55, 6, 159, 0, 0, 0}, {552, 214, 6, 0, 0, 255, 0}}));
  // The frame lies 2 outside the text position and is 6 larger than the message. With no message
  // measured it is just 6 by 6.
  EXPECT_EQ(hooked_words(kFlat), (Calls{{518, 176, 6, 6, 80, 80, 80}}));
  EXPECT_EQ(hooked_order({kPiecesLeft, kSpareNodes, kZoneRoom, kFlatOpaque, kFlat}),
            (Words{kPiecesLeft, kSpareNodes, kZoneRoom, kFlatOpaque, kFlatOpaque, kFlat}));
}

// The fill is the largest of three shares of 159: pieces, spare nodes out of 2240, and zone room.
// A total of 159 pieces makes the used pieces the fill itself, so the cases hit the colour limits
// exactly: 118 is still green, 119 to 142 mixed, and 143 red.
TEST_F(PanelDraw, TheMeterShowsTheFullestBudgetInItsColour) {
  const struct {
    std::int32_t pieces_total, left, spare, zones_total, zone_room;
    int fill;
    std::uint32_t red, green;
  } cases[] = {
      {159, 41, 2240, 100, 100, 118, 0, 255},
      {159, 40, 2240, 100, 100, 119, 192, 192},
      {159, 17, 2240, 100, 100, 142, 192, 192},
      {159, 16, 2240, 100, 100, 143, 255, 0},
      {1000, 10, 2240, 100, 100, 156, 255, 0},  // 157 shows as 156
      {1000, 0, 2240, 100, 100, 159, 255, 0},
      {1000, 1000, 0, 100, 100, 159, 255, 0},    // no spare nodes
      {1000, 1000, 2240, 100, 50, 79, 0, 255},   // half the zone room used
      {100, -100, 2240, 100, 100, 318, 255, 0},  // beyond full: drawn unclamped
      {0, -100, 2240, 0, 0, 0, 0, 255},          // totals of 0 count as nothing used
  };
  for (const auto& c : cases) {
    hooked.clear();
    put_u32(panel + P::kPieceTotal, static_cast<std::uint32_t>(c.pieces_total));
    put_u32(panel + P::kZoneTotal, static_cast<std::uint32_t>(c.zones_total));
    hook_answers[kPiecesLeft] = {static_cast<std::uint32_t>(c.left)};
    hook_answers[kSpareNodes] = {static_cast<std::uint32_t>(c.spare)};
    hook_answers[kZoneRoom] = {static_cast<std::uint32_t>(c.zone_room)};
    // A draw uses 44 bytes and the buffer allows 200, so without going back to the start the later
    // cases would draw no meter.
    put_u32(P::kNextPrimitive, primitives);
    call(kUiDraw, panel);
    const auto f = static_cast<std::uint32_t>(c.fill);
    // The sum is done on unsigned words. For a fill of 318 the upper height 159 - 318 wraps to the
    // bit pattern of -159, which is what the routine passes on.
    EXPECT_EQ(meter(), (Calls{{552, 55, 6, 159 - f, 0, 0, 0}, {552, 214 - f, 6, f, c.red, c.green, 0}})) << c.fill;
  }
}

TEST_F(PanelDraw, AnExhaustedBudgetBlinksTheRedMeterNineFramesOnThreeOff) {
  hook_answers[kPiecesLeft] = {0};
  a.put<std::uint8_t>(L::kBudgetExhausted, 1);
  std::string reds;
  for (int frame = 0; frame < 24; ++frame) {
    hooked.clear();
    put_u32(P::kNextPrimitive, primitives);
    call(kUiDraw, panel);
    // The second rectangle is the filled part and its fifth argument the red share. With no pieces
    // left the meter is full, so red is what it would show without blinking.
    reds += meter().at(1).at(4) == 255 ? 'R' : '-';
  }
  EXPECT_EQ(reds, "RRRRRRRRR---RRRRRRRRR---");
  a.put<std::uint8_t>(L::kBudgetExhausted, 0);
  hooked.clear();
  // Once the flag is cleared the frame is red, where the full meter no longer depends on the blink
  // count.
  call(kUiDraw, panel);
  EXPECT_EQ(meter().at(1).at(4), 255u);
}

TEST_F(PanelDraw, AFullPrimitiveBufferEndsTheDrawAfterTheStrip) {
  // One byte past the end is the first position that is refused. The strip's images and its four
  // texts are drawn before the check, so they still appear.
  put_u32(P::kNextPrimitive, primitives + 201);
  call(kUiDraw, panel);
  EXPECT_EQ(drawn.size(), 4u);
  EXPECT_EQ(hooked_words(kWidgetSlot + 3).size(), 2u);
  EXPECT_TRUE(hooked_words(kPiecesLeft).empty());
  EXPECT_EQ(u32(P::kNextPrimitive), primitives + 201);

  // Room for the band only: it is reserved, the draw-mode packet is not.
  drawn.clear();
  hooked.clear();
  // A position equal to the end is still accepted. The band then moves it on by 28 to 228, which
  // is past 200, so the draw-mode packet is refused and the table's head stays as it was.
  put_u32(P::kNextPrimitive, primitives + 200);
  call(kUiDraw, panel);
  EXPECT_EQ(u32(P::kNextPrimitive), primitives + 228);
  EXPECT_TRUE(hooked_words(kInitTerminator).empty());
  EXPECT_EQ(u32(entry), 0x1234u);
  EXPECT_TRUE(hooked_words(kPiecesLeft).empty());
}

TEST_F(PanelDraw, AMessageOnScreenIsCentredWithItsSecondLineBelow) {
  put_u32(panel + P::kBoxX, 300);
  // Kind 3 brings the second line, drawn 10 below the first.
  put_u32(panel + P::kShownKind, 3);
  put_u32(panel + P::kMessageWidth, 100);
  put_u32(panel + P::kMessageHeight, 20);
  call(kUiDraw, panel);
  ASSERT_EQ(drawn.size(), 8u);
  // On the screen the lines are centred on 256, the middle of the 512 wide screen. The frame still
  // follows the box: 300 - 2 = 298, with 100 + 6 by 20 + 6 as its size.
  EXPECT_EQ(drawn[6], (Drawn{256, 178, P::kMessageLine1, 1, 0}));
  EXPECT_EQ(drawn[7], (Drawn{256, 188, P::kMessageLine2, 1, 0}));
  EXPECT_EQ(u32(panel + P::kPanelFont + 4), 0u);  // the alignment put back
  EXPECT_EQ(hooked_words(kFlat), (Calls{{298, 176, 106, 26, 80, 80, 80}}));
}

TEST_F(EditorPanel, DestructionDeletesEveryWidgetThenReleasesBothFonts) {
  construct();
  // The emptied field must be passed over, so the expected list below leaves it out.
  put_u32(panel + 0x150, 0);  // a prompt that could not be made
  call(kUiDestruct, panel);
  // The pointers can be collected after the call because the destruct routine leaves them in the
  // record. Images come first, then the prompts in field order and the title.
  std::vector<std::uint32_t> deleted = {widget(P::kLeftImage), widget(P::kRightImage)};
  for (const std::uint32_t field : kPromptFields) {
    if (widget(field) != 0) deleted.push_back(widget(field));
  }
  deleted.push_back(widget(P::kTitle));
  EXPECT_EQ(slot_objects(0), deleted);
  EXPECT_EQ(hooked_words(kWidgetSlot).front(), (Words{deleted.front(), 1}));
  EXPECT_EQ(hooked_words(kFontUnload), (Calls{{P::kFontFile}}));
  // The fonts go in the reverse order of their construction, the prompt font before the panel
  // font.
  EXPECT_EQ(hooked_words(kFontBaseDestruct), (Calls{{panel + P::kPromptFont}, {panel + P::kPanelFont}}));
  EXPECT_EQ(hooked_order({kFontUnload, kWidgetSlot, kFontBaseDestruct}).front(), kFontUnload);
  EXPECT_NE(widget(P::kLeftImage), 0u);  // the fields are left as they were
}

}  // namespace
}  // namespace plankrun::testing
