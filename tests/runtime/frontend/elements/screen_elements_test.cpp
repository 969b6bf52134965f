// The screen element tree through its natives at their retail addresses:
// construction, easing and delay, snapping, the window's child table with its
// update, draw and destruction passes, the text element's string copy and
// draw, the sprite element's image, and the elements left without text or
// image after a reported missing one.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/frontend/elements/screen_element.h"
#include "tests/support/kits_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

namespace el = runtime::frontend::element;
using Words = std::vector<std::uint32_t>;

// The construct routines take the target position first and the start position after it. The text
// form puts the string and font before those four values; the sprite form puts the image name
// before them and two anchor bytes after them.
constexpr std::uint32_t kElementConstruct = 0x4AC430, kElementDelete = 0x4AC490, kElementUpdate = 0x4AC4D0,
                        kSnapX = 0x4AC570, kSnapY = 0x4AC580, kGetX = 0x4AC590, kGetY = 0x4AC5A0,
                        kWindowConstruct = 0x4AC5B0, kWindowDelete = 0x4AC5F0, kWindowAdd = 0x4AC670,
                        kWindowUpdate = 0x4AC730, kWindowDraw = 0x4AC770, kWindowSnapX = 0x4AC7C0,
                        kWindowSnapY = 0x4AC800, kTextConstruct = 0x4AC840, kTextDelete = 0x4AC970,
                        kTextSetString = 0x4ACA30, kTextDraw = 0x4ACB50, kTextWidth = 0x4ACBD0,
                        kSpriteConstruct = 0x4ACBE0, kSpriteDelete = 0x4ACD60, kSpriteDraw = 0x4ACE20,
                        kSpriteWidth = 0x4ACE60, kSpriteHeight = 0x4ACEC0;
constexpr std::uint32_t kKeep = 0xFFFFFFFF;  // a start position of -1: start at the target

// The objects under test sit at fixed, widely spaced addresses, so one object's fields cannot run
// into another's. kHeap is kept apart because the fixture hands out allocated blocks from there
// upwards.
constexpr std::uint32_t kWindow = 0x20000000;
constexpr std::uint32_t kElement = 0x20001000;
constexpr std::uint32_t kStrings = 0x20002000;
constexpr std::uint32_t kFont = 0x20003000;
constexpr std::uint32_t kHeap = 0x21000000;
constexpr std::uint32_t kChildTable = 0x20004000;  // the children's own vtable
// The native text draw compares an element's text with the string stored here and draws nothing
// when they match. A test that draws text therefore sets this string first.
constexpr std::uint32_t kBlank = 0x55FE10;

// Gives the 32-bit word that a negative argument has in a recorded call, so w(-10) is 0xFFFFFFF6.
std::uint32_t w(int value) { return static_cast<std::uint32_t>(value); }

TEST(ScreenElementRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  // The last number in a row is the argument count without the object: 4 for an element's two
  // positions, 7 for a sprite's name, positions and anchors. The number before it is 2 for the
  // routines run below through method(), which passes an object, and 0 for Font_EscapeClass, which
  // is run through call() without one.
  expect_native_rows({
      {0x44A4D0, "Font_TextWidth", 2, 1},
      {0x44A860, "Font_EscapeClass", 0, 1},
      {0x47F1D0, "NetMenu_UpdateJump", 2, 0},
      {0x47FA00, "NetSummary_UpdateJump", 2, 0},
      {0x4AC430, "ScreenElement_Construct", 2, 4},
      {0x4AC490, "ScreenElement_Delete", 2, 1},
      {0x4AC4B0, "ScreenElement_Destroy", 2, 0},
      {0x4AC4C0, "ScreenElement_NoResult", 0, 0},
      {0x4AC4D0, "ScreenElement_Update", 2, 0},
      {0x4AC560, "ScreenElement_Nothing", 0, 0},
      {0x4AC570, "ScreenElement_SnapX", 2, 0},
      {0x4AC580, "ScreenElement_SnapY", 2, 0},
      {0x4AC590, "ScreenElement_GetX", 2, 0},
      {0x4AC5A0, "ScreenElement_GetY", 2, 0},
      {0x4AC5B0, "Window_Construct", 2, 4},
      {0x4AC5F0, "Window_Delete", 2, 1},
      {0x4AC610, "Window_Destroy", 2, 0},
      {0x4AC670, "Window_AddElement", 2, 1},
      {0x4AC730, "Window_Update", 2, 0},
      {0x4AC770, "Window_Draw", 2, 2},
      {0x4AC7C0, "Window_SnapX", 2, 0},
      {0x4AC800, "Window_SnapY", 2, 0},
      {0x4AC840, "TextScreenElement_Construct", 2, 6},
      {0x4AC970, "TextScreenElement_Delete", 2, 1},
      {0x4AC990, "TextScreenElement_Destroy", 2, 0},
      {0x4ACA30, "TextScreenElement_SetString", 2, 1},
      {0x4ACB50, "TextScreenElement_Draw", 2, 2},
      {0x4ACBD0, "TextScreenElement_Width", 2, 0},
      {0x4ACBE0, "SpriteScreenElement_Construct", 2, 7},
      {0x4ACD60, "SpriteScreenElement_Delete", 2, 1},
      {0x4ACD80, "SpriteScreenElement_Destroy", 2, 0},
      {0x4ACE20, "SpriteScreenElement_Draw", 2, 2},
      {0x4ACE60, "SpriteScreenElement_Width", 2, 0},
      {0x4ACEC0, "SpriteScreenElement_Height", 2, 0},
  });
}

// Builds elements in emulated memory and stands in for the heap, so tests can predict the address
// of each block. The natives' outgoing calls are recorded by the host, and the tests read them
// back by name, by arguments or in order.
class ScreenElements : public KitsArena {
 protected:
  // The hook runs while a call is being recorded and before its answer is used, which is why
  // setting the answer here reaches that same call. A test that assigns its own `during` replaces
  // this hook and loses these allocation answers.
  ScreenElements() {
    // The allocation services answer fresh blocks one after another.
    a.host.during = [this](const SeenCall& call) {
      for (const char* name : {"alloc", "operator_new"}) {
        if (call.name != name) continue;
        a.host.answers[name] = refuse_allocation ? 0 : next_block;
        // Sizes are rounded up to 16 bytes: a request for 5 moves the next block from kHeap to
        // kHeap + 16. The address moves on even when the allocation is refused.
        next_block += (call.args.at(0) + 15) & ~15u;
      }
    };
  }

  // Positions are stored as 32-bit words and read back as signed, since elements can ease to
  // negative coordinates.
  std::int32_t x_of(std::uint32_t object) { return static_cast<std::int32_t>(u32(object + el::kCurrentX)); }
  std::int32_t y_of(std::uint32_t object) { return static_cast<std::int32_t>(u32(object + el::kCurrentY)); }
  // The current x after each of `frames` updates.
  std::vector<int> eased_x(int from, int to, int frames) {
    // Each call constructs the element anew, so runs do not depend on one another. A `from` of -1
    // cannot be used, because the constructor takes it as a request to start at the target.
    method(kElementConstruct, kElement, to, 0, from, 0);
    std::vector<int> path;
    for (int i = 0; i < frames; ++i) {
      method(kElementUpdate, kElement);
      path.push_back(x_of(kElement));
    }
    return path;
  }
  // A child whose own vtable's slots are names of their own (0x1111111n for slot n).
  std::uint32_t child(int index) {
    // Children are 0x100 bytes apart and share one vtable, so a recorded call's name tells the
    // slot and its first argument tells the child. Calling this again with the same index rewrites
    // the same values, which lets expectations use child(0) as a plain address.
    const std::uint32_t at = 0x20010000 + 0x100 * static_cast<std::uint32_t>(index);
    for (std::uint32_t slot = 0; slot < 8; ++slot) put_u32(kChildTable + 4 * slot, 0x11111110 + slot);
    put_u32(at, kChildTable);
    return at;
  }
  // Reads 16 bytes and cuts them at the first zero byte, so it suits only strings shorter than 16
  // characters.
  std::string text_at(std::uint32_t address) const { return a.bytes(address, 16).c_str(); }

  std::uint32_t next_block = kHeap;
  bool refuse_allocation = false;
};

TEST_F(ScreenElements, ConstructionPlacesTheElementAtItsStartOrItsTarget) {
  // Both fields get stale values first, to tell what the constructor writes from what it leaves
  // alone: hidden is cleared, arrived is not.
  put_u32(kElement + el::kArrived, 0xAB);
  put_u32(kElement + el::kHidden, 1);
  EXPECT_EQ(method(kElementConstruct, kElement, 10, 20, 30, 40), kElement);
  EXPECT_EQ(u32(kElement), el::kElementVtable);
  // Offsets 8 and 12 hold the target, 32 and 36 the current position.
  EXPECT_EQ((Words{u32(kElement + 8), u32(kElement + 12), u32(kElement + 32), u32(kElement + 36)}),
            (Words{10, 20, 30, 40}));
  EXPECT_EQ(u32(kElement + el::kHidden), 0u);
  EXPECT_EQ(u32(kElement + el::kArrived) & 0xFF, 0xABu);  // the arrived byte is left as it was
  method(kElementConstruct, kElement, 10, 20, kKeep, kKeep);
  EXPECT_EQ(method(kGetX, kElement), 10u);
  EXPECT_EQ(method(kGetY, kElement), 20u);
  // The element already stands on its target, so one update is enough to set the arrived byte.
  method(kElementUpdate, kElement);
  EXPECT_EQ(u32(kElement + el::kArrived) & 0xFF, 1u);
}

TEST_F(ScreenElements, AnElementEasesAQuarterOfTheWayEachFrame) {
  // Moving up, the step is a quarter of the remaining distance rounded down, but at least 1. From
  // 25 there are 75 left, so the step is 18 and x becomes 43; from 97 the quarter is 0 and the
  // minimum of 1 carries it to 98.
  EXPECT_EQ(eased_x(0, 100, 17),
            (std::vector<int>{25, 43, 57, 67, 75, 81, 85, 88, 91, 93, 94, 95, 96, 97, 98, 99, 100}));
  // Moving down, the quarter rounds away from zero: from 75 the step is 18.75 taken as 19, giving
  // 56, where the upward rule would give 57. The two directions are therefore not mirror images,
  // and a change to the rounding shows up here.
  EXPECT_EQ(eased_x(100, 0, 14), (std::vector<int>{75, 56, 42, 31, 23, 17, 12, 9, 6, 4, 3, 2, 1, 0}));
  EXPECT_EQ(eased_x(0, 3, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(eased_x(0, -3, 3), (std::vector<int>{-1, -2, -3}));
  EXPECT_EQ(eased_x(5, 6, 1), std::vector<int>{6});
  EXPECT_EQ(eased_x(5, 4, 1), std::vector<int>{4});
  // Arrival needs both axes; y eases by the same rule.
  method(kElementConstruct, kElement, 0, 8, 0, 0);
  // x starts on its target and y still has 6 to go after a step of 2, so the element has not
  // arrived.
  method(kElementUpdate, kElement);
  EXPECT_EQ(y_of(kElement), 2);
  EXPECT_EQ(u32(kElement + el::kArrived) & 0xFF, 0u);
  // The runs above make 17 + 14 + 3 + 3 + 1 + 1 updates, and the y check adds one more, which
  // gives 40. The call is named after its target address, which is 0 because nothing fills the
  // element's own vtable in this arena.
  EXPECT_EQ(args_of("vcall_00000000").size(), 40u);  // the per-frame hook, slot 7, once an update
}

TEST_F(ScreenElements, ADelayHoldsTheElementAndItsDrawing) {
  a.put_text(kStrings, "GO");
  // The blank string must differ from "GO", or the draw would be skipped for that reason and not
  // because of the delay.
  a.put_text(kBlank, "");
  method(kTextConstruct, kElement, kStrings, kFont, 100, 0, 0, 0);
  put_u32(kElement + el::kDelay, 5);
  std::vector<int> delays;
  for (int i = 0; i < 5; ++i) {
    // Each update counts the delay down by one and leaves the position alone, even the update that
    // brings it to 0. Drawing checks the delay after that, so the element shows at its start
    // position one frame before it moves.
    method(kElementUpdate, kElement);
    method(kTextDraw, kElement, 0, 0);
    delays.push_back(static_cast<int>(u32(kElement + el::kDelay)));
    EXPECT_EQ(x_of(kElement), 0);
  }
  EXPECT_EQ(delays, (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_EQ(args_of("font_draw").size(), 1u);  // the last pass, once the delay is 0
  // The sixth update is the first to ease: a quarter of 100 puts x at 25.
  method(kElementUpdate, kElement);
  EXPECT_EQ(x_of(kElement), 25);
}

TEST_F(ScreenElements, AWindowHoldsThirtyTwoChildren) {
  method(kWindowConstruct, kWindow, 0, 0, kKeep, kKeep);
  EXPECT_EQ(u32(kWindow), el::kWindowVtable);
  // The children are bare addresses with no object behind them, since adding only stores the
  // pointer in the table.
  for (int i = 0; i < 32; ++i) method(kWindowAdd, kWindow, 0x30000000 + i);
  EXPECT_TRUE(assertions().empty());
  // The table is full, so both the extra child and the null one are reported, and the count stays
  // at 32.
  method(kWindowAdd, kWindow, 0x30000100);
  method(kWindowAdd, kWindow, 0);
  EXPECT_EQ(assertions(), (Words{0x537880, 0x5378A4}));
  EXPECT_EQ(u32(kWindow + el::kChildCount), 32u);
  // The last slot, index 31, still holds the last child accepted, 0x30000000 + 31.
  EXPECT_EQ(u32(kWindow + el::kChildren + 4 * 31), 0x3000001Fu);
}

TEST_F(ScreenElements, AChildAddedDuringTheUpdateIsUpdatedInTheSamePass) {
  method(kWindowConstruct, kWindow, 0, 0, kKeep, kKeep);
  const std::uint32_t first = child(0), second = child(1), added = child(2);
  method(kWindowAdd, kWindow, first);
  method(kWindowAdd, kWindow, second);
  bool grown = false;
  a.host.during = [&](const SeenCall& call) {
    // The hook adds the third child while the second one's update is running. `grown` limits this
    // to one addition; without it the later updates in this test would add the child again.
    if (grown || call.name != "vcall_11111111" || call.args != Words{second}) return;
    grown = true;
    kits->window_base.window_add(kWindow, added);
  };
  forget_calls();
  method(kWindowUpdate, kWindow);
  // The third child is reached only if the loop reads the child count again on each step instead
  // of once at the start.
  EXPECT_EQ(args_of("vcall_11111111"), (std::vector<Words>{{first}, {second}, {added}}));
  EXPECT_EQ(call_names().back(), "vcall_00000000");  // the window's own hook comes last

  // The jump entries of two screens run the same update.
  forget_calls();
  method(0x47F1D0, kWindow);
  method(0x47FA00, kWindow);
  // Three children are updated by each of the two entries, which makes six calls.
  EXPECT_EQ(args_of("vcall_11111111").size(), 6u);
}

TEST_F(ScreenElements, AWindowDrawsItsVisibleChildrenRelativeToItself) {
  // Target and current position differ on purpose: children must be offset by the current 30, 40
  // and not by the target 0, 0.
  method(kWindowConstruct, kWindow, 0, 0, 30, 40);
  method(kWindowDraw, kWindow, 1, 2);
  EXPECT_TRUE(call_names().empty());  // no children
  method(kWindowAdd, kWindow, child(0));
  method(kWindowAdd, kWindow, child(1));
  method(kWindowDraw, kWindow, 1, w(-50));
  // The window adds its own position to the offset it was given: 1 + 30 is 31, and -50 + 40 is
  // -10. Each child receives the sum as its own offset.
  EXPECT_EQ(args_of("vcall_11111112"), (std::vector<Words>{{child(0), 31, w(-10)}, {child(1), 31, w(-10)}}));
  forget_calls();
  runtime::frontend::RuntimeFrontElementView(a.memory, kWindow).set_hidden(1);
  EXPECT_EQ(u32(kWindow + el::kHidden), 1u);
  method(kWindowDraw, kWindow, 1, 2);
  EXPECT_TRUE(call_names().empty());
}

TEST_F(ScreenElements, SnappingAWindowSnapsEachChild) {
  method(kWindowConstruct, kWindow, 5, 6, 0, 0);
  method(kWindowAdd, kWindow, child(0));
  method(kWindowSnapX, kWindow);
  // Snapping is done per axis: x jumps to its target of 5 while y stays at its start of 0 until
  // SnapY runs.
  EXPECT_EQ((std::vector<int>{x_of(kWindow), y_of(kWindow)}), (std::vector<int>{5, 0}));
  method(kWindowSnapY, kWindow);
  EXPECT_EQ(y_of(kWindow), 6);
  // The window passes each snap on through the child's vtable, slot 5 for x and slot 6 for y, so a
  // child with its own snap routine is respected.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"vcall_11111115", "vcall_11111116"}));
  method(kElementConstruct, kElement, 7, 8, 0, 0);
  method(kSnapX, kElement);
  method(kSnapY, kElement);
  EXPECT_EQ((std::vector<int>{x_of(kElement), y_of(kElement)}), (std::vector<int>{7, 8}));
}

TEST_F(ScreenElements, DestroyingAWindowDeletesAndFreesEveryChildItHolds) {
  method(kWindowConstruct, kWindow, 0, 0, 0, 0);
  method(kWindowAdd, kWindow, child(0));
  method(kWindowAdd, kWindow, child(1));
  // Destruction must skip an empty slot, because a call through a null child would read its vtable
  // from address 0.
  put_u32(kWindow + el::kChildren, 0);  // a freed slot below the count
  EXPECT_EQ(method(kWindowDelete, kWindow, 1), kWindow);
  // The surviving child is deleted through slot 0 with the flag 1, which asks it to free its own
  // memory too. The window owns its children once they are added.
  EXPECT_EQ(args_of("vcall_11111110"), (std::vector<Words>{{child(1), 1}}));
  EXPECT_EQ(args_of("operator_delete"), (std::vector<Words>{{kWindow}}));
  EXPECT_EQ(u32(kWindow), el::kRootVtable);
  EXPECT_EQ(u32(kWindow + el::kChildCount), 2u);  // the table is left as it was

  forget_calls();
  // With the flag 0 the element is torn down but its memory is not freed, as needed for storage
  // the caller owns.
  EXPECT_EQ(method(kElementDelete, kElement, 0), kElement);
  EXPECT_EQ(u32(kElement), el::kRootVtable);
  EXPECT_TRUE(args_of("operator_delete").empty());
}

TEST_F(ScreenElements, ATextElementOwnsACopyOfItsStringAndDrawsItInItsFont) {
  a.put_text(kStrings, "PLAY");
  a.put_text(kBlank, "---");
  EXPECT_EQ(method(kTextConstruct, kElement, kStrings, kFont, 10, 20, 1, 2), kElement);
  EXPECT_EQ(u32(kElement), el::kTextVtable);
  // The request is for 5 bytes, four letters and the terminating zero.
  EXPECT_EQ(args_of("alloc"), (std::vector<Words>{{5, 0, 1, 0}}));
  EXPECT_EQ(u32(kElement + el::kText), kHeap);
  EXPECT_EQ(text_at(kHeap), "PLAY");
  EXPECT_EQ(u32(kElement + el::kFont), kFont);

  put_u32(kElement + el::kDrawLayer, 1);
  method(kTextDraw, kElement, 100, w(-5));
  // The draw adds the element's current position, 1 and 2, to the offset: 100 + 1 is 101 and -5 +
  // 2 is -3. The text passed is the element's copy at kHeap, not the caller's string.
  EXPECT_EQ(a.host.seen.back(), (SeenCall{"font_draw", {kFont, 101, w(-3), kHeap, 1}, "PLAY"}));

  // A new string replaces the copy; the blank text draws nothing.
  a.put_text(kStrings + 16, "---");
  forget_calls();
  // The old copy is freed before the new one is allocated. The new block is at kHeap + 16 because
  // the first 5-byte request was rounded up to 16.
  EXPECT_EQ(method(kTextSetString, kElement, kStrings + 16), kHeap + 16);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"mem_delete", "alloc"}));
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kHeap}}));
  forget_calls();
  // The element's copy and the blank string are at different addresses, so this draw is skipped
  // because their contents match.
  method(kTextDraw, kElement, 0, 0);
  put_u32(kElement + el::kHidden, 1);
  // The blank string is changed so that it no longer matches the text, which leaves the hidden
  // flag as the only reason to skip the second draw.
  a.put_text(kBlank, "x");
  method(kTextDraw, kElement, 0, 0);
  EXPECT_TRUE(call_names().empty());

  forget_calls();
  kits->window_base.text_set_string_from(kElement, "HOST");
  EXPECT_EQ(text_at(u32(kElement + el::kText)), "HOST");
  EXPECT_EQ(method(kTextDelete, kElement, 1), kElement);
  // Deletion frees the string copy first and the element last, since the pointer to the copy is
  // stored in the element.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"mem_delete", "alloc", "mem_delete", "operator_delete"}));
  EXPECT_EQ(u32(kElement), el::kRootVtable);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ScreenElements, ATextsWidthIsMeasuredInItsFont) {
  // A font at scale 1.0 with spacing 4: glyph 0 is 10 wide, 'B' (glyph 1) 12;
  // ' ' and the escapes have no glyph.
  const std::uint32_t glyphs = kFont + 0x200;
  put_u32(kFont + 0x0C, 4);
  put_u32(kFont + 0x30, 4096);
  put_u32(kFont + 0x34, glyphs);
  // Every character is first marked as having no glyph, 255, and then A and B are mapped. The
  // order matters, as the fill would wipe the two entries.
  for (int c = 0; c < 256; ++c) a.put<std::uint8_t>(kFont + 0x4B + c, 255);
  a.put<std::uint8_t>(kFont + 0x4B + 'A', 0);
  a.put<std::uint8_t>(kFont + 0x4B + 'B', 1);
  a.put<std::uint8_t>(glyphs + 4, 10);
  // Glyph records are 8 bytes long with the width at offset 4, so glyph 1's width is at 8 + 4.
  a.put<std::uint8_t>(glyphs + 12, 12);
  struct Case {
    const char* text;
    std::uint32_t scale;
    std::uint32_t width;
  };
  // Each drawn glyph counts its width plus the spacing: A is 14 and B is 16. In "A B" the space
  // adds the other 10 to reach 40. In "~AB}" the escapes add nothing, and 30 at scale 2048 of 4096
  // gives 15.
  for (const Case& c : {Case{"A B", 4096, 40}, Case{"[A]", 4096, 14}, Case{"~AB}", 2048, 15}, Case{"", 4096, 0}}) {
    put_u32(kFont + 0x30, c.scale);
    a.put_text(kStrings, c.text);
    method(kTextConstruct, kElement, kStrings, kFont, 0, 0, 0, 0);
    EXPECT_EQ(method(kTextWidth, kElement), c.width) << c.text;
  }
  EXPECT_EQ(call(0x44A860, '['), 0xFDu);
  // Only the low byte of the argument counts, so the extra 0x100 does not change the result.
  EXPECT_EQ(call(0x44A860, 0x100 | '>'), 0xFEu);
  EXPECT_EQ(call(0x44A860, 'A'), 0u);
}

TEST_F(ScreenElements, AMissingTextLeavesTheElementWithoutOne) {
  EXPECT_EQ(method(kTextConstruct, kElement, 0, 0, 0, 0, 0, 0), kElement);
  // The first report belongs to the null string: SetString with no string gives the same one alone
  // further down.
  EXPECT_EQ(assertions(), (Words{0x5370A0, 0x52576C}));
  EXPECT_EQ(u32(kElement + el::kText), 0u);
  EXPECT_TRUE(args_of("alloc").empty());
  method(kTextDraw, kElement, 0, 0);
  // The element has neither text nor font here, so the width must come out as 0 without reading
  // through the null font.
  EXPECT_EQ(method(kTextWidth, kElement), 0u);

  // Replacing the string with none frees the old copy and keeps none.
  a.put_text(kStrings, "OLD");
  method(kTextConstruct, kElement, kStrings, kFont, 0, 0, 0, 0);
  forget_calls();
  EXPECT_EQ(method(kTextSetString, kElement, 0), 0u);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kHeap}}));
  EXPECT_EQ(assertions(), Words{0x5370A0});
  EXPECT_EQ(u32(kElement + el::kText), 0u);

  // With no copy to free, nothing is freed: the assertion is reported instead.
  forget_calls();
  method(kTextDelete, kElement, 0);
  EXPECT_EQ(assertions(), Words{0x537094});
  EXPECT_TRUE(args_of("mem_delete").empty());
  EXPECT_TRUE(args_of("font_draw").empty());

  // An empty new string is reported and still copied.
  a.put_text(kStrings, "");
  forget_calls();
  method(kTextSetString, kElement, kStrings);
  EXPECT_EQ(assertions(), (Words{0x537094, 0x537094}));
  EXPECT_NE(u32(kElement + el::kText), 0u);
}

TEST_F(ScreenElements, AFullHeapLeavesNoCopy) {
  a.put_text(kStrings, "PLAY");
  // The marker sits at the first block the fixture would hand out and shows that nothing is
  // written there when the allocation is refused.
  put_u32(kHeap, 0x5A5A5A5A);
  refuse_allocation = true;
  EXPECT_EQ(kits->window_base.copy_string(kStrings), 0u);
  EXPECT_EQ(u32(kHeap), 0x5A5A5A5Au);
  method(kTextConstruct, kElement, kStrings, kFont, 0, 0, 0, 0);
  EXPECT_EQ(u32(kElement + el::kText), 0u);
  // The string itself is valid, so the skipped draw comes from the missing copy alone.
  method(kTextDraw, kElement, 0, 0);
  EXPECT_TRUE(args_of("font_draw").empty());
}

TEST_F(ScreenElements, ASpriteElementOwnsItsImageWithTheAnchorsInIt) {
  a.put_text(kStrings, "LOGO.BMP");
  // The constructor's answer differs from the allocated block at kHeap, which proves that the
  // element keeps the returned pointer and not the block it asked for.
  a.host.answers["sprite_construct"] = 0x22000000;
  a.host.answers["sprite_width"] = 64;
  a.host.answers["sprite_height"] = 32;
  EXPECT_EQ(method(kSpriteConstruct, kElement, kStrings, 10, 20, kKeep, kKeep, 1, 2), kElement);
  EXPECT_EQ(u32(kElement), el::kSpriteVtable);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"operator_new", {92}, ""},
                                                 {"sprite_construct", {kHeap, kStrings, 1, 64, 64}, "LOGO.BMP"},
                                                 {"sprite_init", {0x22000000}, ""}}));
  EXPECT_EQ(u32(kElement + el::kImage), 0x22000000u);
  // The anchors are stored as bytes at offsets 10 and 11 of the image, not in the element.
  EXPECT_EQ(a.get<std::uint8_t>(0x22000000 + 10), 1);
  EXPECT_EQ(a.get<std::uint8_t>(0x22000000 + 11), 2);

  put_u32(kElement + el::kDrawLayer, 7);
  method(kSpriteDraw, kElement, 1, 1);
  // The position passed on is the element's 10, 20 plus the offset 1, 1, followed by the draw
  // layer.
  EXPECT_EQ(args_of("sprite_draw"), (std::vector<Words>{{0x22000000, 11, 21, 7}}));
  EXPECT_EQ(method(kSpriteWidth, kElement), 64u);
  EXPECT_EQ(method(kSpriteHeight, kElement), 32u);
  forget_calls();
  EXPECT_EQ(method(kSpriteDelete, kElement, 1), kElement);
  // The image is deleted through its own vtable with the flag 1, so it frees itself. Its vtable
  // was never filled in, hence the target address 0 in the name.
  EXPECT_EQ(args_of("vcall_00000000"), (std::vector<Words>{{0x22000000, 1}}));  // the image's delete, slot 0
  EXPECT_EQ(args_of("operator_delete"), (std::vector<Words>{{kElement}}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ScreenElements, AMissingImageLeavesTheSpriteElementWithoutOne) {
  struct Case {
    std::uint32_t name;
    bool refuse;
    Words construct_assertions;
  };
  a.put_text(kStrings, "");
  a.put_text(kStrings + 16, "GONE.BMP");
  // The first case leaves the heap available, so a null name alone must be enough to stop the
  // load. The other two refuse the block. All three end with the same report, 0x5378E0, and an
  // element that holds no image.
  for (const Case& c : {Case{0, false, {0x5370B4, 0x5378E0}}, Case{kStrings, true, {0x5269A0, 0x5378E0}},
                        Case{kStrings + 16, true, {0x5378E0}}}) {
    refuse_allocation = c.refuse;
    forget_calls();
    // The anchors are non-zero so that a stray write through a null image would be visible in the
    // check of address 10 below.
    method(kSpriteConstruct, kElement, c.name, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(assertions(), c.construct_assertions) << c.name;
    EXPECT_EQ(u32(kElement + el::kImage), 0u);
    EXPECT_TRUE(args_of("sprite_construct").empty());
    EXPECT_TRUE(args_of("sprite_init").empty());
  }
  EXPECT_EQ(a.get<std::uint8_t>(10), 0);  // no anchors through image 0
  forget_calls();
  method(kSpriteDraw, kElement, 0, 0);
  EXPECT_EQ(method(kSpriteWidth, kElement), 0u);
  EXPECT_EQ(method(kSpriteHeight, kElement), 0u);
  method(kSpriteDelete, kElement, 0);
  EXPECT_EQ(assertions(), (Words{0x536290, 0x536290, 0x536290}));
  // Reports count as calls too. The three recorded calls are the three reports, so none of these
  // four routines drew, measured or deleted an image.
  EXPECT_EQ(call_names().size(), 3u);
}

}  // namespace
}  // namespace plankrun::testing
