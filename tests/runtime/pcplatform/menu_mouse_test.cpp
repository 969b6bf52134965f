// The menu mouse at its retail addresses: tracking into menu space, the
// cursor images, the cursor drawing, the hit tests and the pointer routine.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/options/host_options.h"
#include "tests/runtime/pcplatform/mouse_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kTrack = 0x4DBEE0;
constexpr std::uint32_t kLoad = 0x4DBD90;
constexpr std::uint32_t kFree = 0x4DBE60;
constexpr std::uint32_t kDraw = 0x4DBEA0;
constexpr std::uint32_t kEnable = 0x4DC020;
constexpr std::uint32_t kPointerFrame = 0x4DD390;
constexpr std::uint32_t kHitRect = 0x4DBF90;
constexpr std::uint32_t kHitCircle = 0x4DBFD0;

class MenuMouse : public MouseFixture {
 protected:
  // The recording host answers the hit test by retail address with the native.
  MenuMouse() {
    // The pointer routine reaches the hit test as a recorded service call. The hook computes the
    // result from that call's own words and stores it as the answer, which relies on the hook
    // running before the host reads the answer.
    a.host.during = [this](const SeenCall& call) {
      if (call.name != "engine_004dbf90") return;
      // Coordinates are stored as unsigned words and turned back into signed ones here. at()
      // throws if a call has fewer than four words.
      const auto w = [&call](std::size_t i) { return static_cast<std::int32_t>(call.args.at(i)); };
      a.host.answers[call.name] = net().hit_rect(w(0), w(1), w(2), w(3));
    };
  }
  // Tracking divides by these two words, so a test that tracks must set them first.
  void display(std::uint32_t width, std::uint32_t height) {
    put_u32(0x29DA394, width);
    put_u32(0x29DA398, height);
  }
  // Keeps only the first argument of each log call, the message address, in call order.
  Words log_lines() const {
    Words lines;
    for (const auto& args : args_of("printf_log")) lines.push_back(args.at(0));
    return lines;
  }
};

TEST_F(MenuMouse, EveryRoutineAnswersAtItsRetailAddress) {
  struct Row {
    std::uint32_t address;
    const char* name;
    int convention, stack_words;
  };
  // For convention 2 the stack words count neither the object nor the second register slot, which
  // is why method passes two words more than this number.
  const Row rows[] = {
      {0x4DBD90, "Mouse_LoadCursors", 0, 0},           {0x4DBE60, "Mouse_FreeCursors", 0, 0},
      {0x4DBEA0, "MENUPC_DrawMouseCursor", 0, 0},      {0x4DBEE0, "Mouse_Track", 0, 3},
      {0x4DBF90, "NetMouse_HitRect", 0, 4},            {0x4DBFD0, "NetMouse_HitCircle", 0, 3},
      {0x4DC020, "Mouse_EnableCursors", 0, 1},         {0x4DC050, "NetKeys_TranslateName", 0, 1},
      {0x4DC090, "Text_DotsToSpaces", 0, 1},           {0x4DC0C0, "NetMenu_BannerStyle", 0, 0},
      {0x4DC100, "TextEdit_Construct", 2, 4},          {0x4DC160, "TextEdit_DeletingDestructor", 2, 1},
      {0x4DC180, "TextEdit_Destruct", 2, 0},           {0x4DC190, "TextEdit_Update", 2, 0},
      {0x4DC370, "TextEdit_SetBuffer", 2, 3},          {0x4DC3A0, "NetMenu_ParkListLoad", 0, 3},
      {0x4DC480, "MenuList_PickByMouse", 2, 0},        {0x4DC530, "MenuGrid_PickByMouse", 2, 0},
      {0x4DC5C0, "Button_PickByMouse", 2, 0},          {0x4DC630, "Button_PickByMouseJump", 2, 0},
      {0x4DC640, "ColumnList_PickByMouse", 2, 0},      {0x4DC7B0, "Slider_PickByMouse", 2, 0},
      {0x4DC8A0, "RightButton_PickByMouse", 2, 0},     {0x4DC8D0, "ArrowBar_PickByMouse", 2, 0},
      {0x4DC9F0, "ScreenElement_PickByMouse", 2, 0},   {0x4DCA60, "TextScreenElement_PickByMouse", 2, 0},
      {0x4DCB00, "MenuWidget_SetColour", 2, 3},        {0x4DCB30, "SpriteScreenElement_PickByMouse", 2, 0},
      {0x4DCB70, "SlicedImage2_PickByMouse", 2, 0},    {0x4DCBC0, "NetKeys_CodeByName", 2, 1},
      {0x4DCC20, "PromptWindow_PickByMouse", 2, 0},    {0x4DCEC0, "LevelGlobe_PickByMouse", 2, 0},
      {0x4DCF80, "MainMenuWheel_PickByMouse", 2, 0},   {0x4DD140, "MainMenuWindow_PickByMouse", 2, 0},
      {0x4DD180, "ArrowChildren_PickByMouse", 2, 0},   {0x4DD390, "Mouse_PointerFrame", 0, 0},
      {0x4DD520, "MenuRows_PickByMouse", 2, 0},        {0x4DD6D0, "MenuWidget_SetTint", 2, 3},
  };
  // Keeps a row from being dropped or added without notice.
  static_assert(std::size(rows) == 38);
  // The null check is an ASSERT because the lines after it read through the pointer.
  for (const Row& row : rows) {
    const kitdll::Native* found = kitdll::find_native(row.address);
    ASSERT_NE(found, nullptr) << row.name;
    EXPECT_EQ(std::string(found->name), row.name);
    EXPECT_EQ(found->convention, row.convention) << row.name;
    EXPECT_EQ(found->stack_words, row.stack_words) << row.name;
  }
  // The second button entry runs the same picker.
  constexpr std::uint32_t kItem = 0x830000;
  // With 10 in both words the pointer at (5, 5) hits the item, and the word at +8 turns up as the
  // hovered item.
  put_i32(kItem + 20, 10);
  put_i32(kItem + 24, 10);
  put_u32(kItem + 8, 3);
  pointer(5, 5);
  EXPECT_EQ(method(0x4DC630, kItem), 1u);
  EXPECT_EQ(u32(mm::kHoveredItem), 3u);
}

TEST_F(MenuMouse, AnInjectionHandsOnTheLow16Bits) {
  net().set_pending_buttons(0x12345);
  EXPECT_EQ(injected(), (Words{0x2345}));
}

TEST_F(MenuMouse, TrackingScalesDisplayPixelsIntoMenuSpace) {
  struct Case {
    std::uint32_t width, height, x, y;
    std::int32_t menu_x, menu_y;
  };
  // Menu x is x * 512 / width and menu y is y * 240 / height, unsigned and rounded down. For
  // example 639 * 512 = 327168, divided by 640, gives 511, and 479 * 240 / 480 gives 239. The last
  // pixel of either display size therefore stays within 512 by 240.
  const Case cases[] = {
      {640, 480, 639, 479, 511, 239},
      {640, 480, 320, 240, 256, 120},
      {1920, 1080, 1919, 1079, 511, 239},
      // The products wrap at 32 bits: 0x800000 * 512 is 2^32, so x becomes 0.
      {640, 480, 0x800000, 2, 0, 1},
      // A "negative" position is a large unsigned one.
      {640, 480, 0xFFFFFFFF, 0, static_cast<std::int32_t>(0xFFFFFE00u / 640), 0},
  };
  for (const Case& c : cases) {
    display(c.width, c.height);
    EXPECT_EQ(call(kTrack, c.x, c.y, 0), 0u);
    EXPECT_EQ(i32(mm::kPointerX), c.menu_x) << c.x;
    EXPECT_EQ(i32(mm::kPointerY), c.menu_y) << c.y;
  }
}

TEST_F(MenuMouse, AClickIsTheReleaseAndLastsOneTrack) {
  display(640, 480);
  struct Step {
    std::uint32_t buttons;
    std::uint32_t click, moved;
  };
  // Button held, released, then the same state again; then pressed.
  const Step steps[] = {{1, 0, 1}, {0, 1, 1}, {0, 0, 0}, {1, 0, 1}};
  // Puts the pointer at the tracked position first, with no button down. The steps then repeat
  // that position, so the moved byte can be set only by a change of the buttons.
  call(kTrack, 100, 100, 0);
  forget_calls();
  for (const Step& s : steps) {
    // Both are set again before each step, since otherwise a zero left by an earlier step would
    // look like a fresh clear.
    put_byte(mm::kOverControl, 1);
    put_u32(mm::kPromptHold, 1);
    call(kTrack, 100, 100, s.buttons);
    EXPECT_EQ(u8(mm::kClick), s.click) << s.buttons;
    EXPECT_EQ(u8(mm::kMoved), s.moved) << s.buttons;
    EXPECT_EQ(u32(mm::kButtons), s.buttons);
    // A change clears the over-control byte and the prompt-hold word; a frame
    // without one keeps them.
    EXPECT_EQ(u8(mm::kOverControl), s.moved == 1 ? 0u : 1u);
    EXPECT_EQ(u32(mm::kPromptHold), s.moved == 1 ? 0u : 1u);
  }
  EXPECT_EQ(log_lines(), (Words{0x54A618}));  // only the release logs
}

TEST_F(MenuMouse, AZeroDisplaySizeFaultsBeforeAnyWrite) {
  for (const auto& [width, height] : {std::pair{0u, 480u}, std::pair{640u, 0u}}) {
    display(width, height);
    // The old state has a button held, so a track with buttons 0 would count as a release and
    // change the pointer, the button word and the click byte.
    pointer(7, 8);
    put_u32(mm::kButtons, 1);
    put_byte(mm::kClick, 1);
    // With width 640 and height 0 the x division alone would succeed. The pointer x must still be
    // 7 afterwards, so both sizes have to be checked before x is stored.
    EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { net().mouse_track(100, 100, 0); }),
              "the display size is zero (retail divides by it)");
    EXPECT_EQ(i32(mm::kPointerX), 7);
    EXPECT_EQ(i32(mm::kPointerY), 8);
    EXPECT_EQ(u32(mm::kButtons), 1u);
    EXPECT_EQ(u8(mm::kClick), 1u);
  }
}

TEST_F(MenuMouse, CursorImagesLoadOnceAndFreeThroughSlotZero) {
  a.host.answers["engine_00449460"] = 1;         // FileIO_Exists: both files are there
  a.host.answers["engine_00466b70"] = 0x900000;  // CClass_OpNew
  a.host.answers["engine_00457420"] = 0x900000;  // BmpImage_Construct returns its object
  // These three bytes start at 1 so that the load can be seen to clear them.
  put_byte(mm::kLoadCleared, 1);
  put_byte(mm::kLeaveRequest, 1);
  put_byte(mm::kMainMenuClick, 1);
  EXPECT_EQ(call(kLoad), 0u);
  // Both image words hold the same address because the host gives one fixed answer for each
  // service name.
  EXPECT_EQ(u32(mm::kCursorImage), 0x900000u);
  EXPECT_EQ(u32(mm::kSecondImage), 0x900000u);
  EXPECT_EQ(u8(mm::kCursorEnabled), 1u);
  EXPECT_EQ(u8(mm::kHoverHighlight), 1u);
  EXPECT_EQ(u8(mm::kMainMenuClick), 0u);
  EXPECT_EQ(u8(mm::kLoadCleared), 0u);
  EXPECT_EQ(u8(mm::kLeaveRequest), 0u);
  EXPECT_EQ(args_of("engine_00449460"), (std::vector<Words>{{0x54A5F8}, {0x54A5E4}}));
  EXPECT_EQ(args_of("engine_00466b70"), (std::vector<Words>{{92}, {92}}));
  EXPECT_EQ(args_of("engine_00457420"),
            (std::vector<Words>{{0x900000, 0x54A5F8, 1, 0, 0}, {0x900000, 0x54A5E4, 1, 0, 0}}));

  // Loaded images stay: a second load asks for nothing.
  forget_calls();
  // The images are already set, so not even the existence check is made again.
  call(kLoad);
  EXPECT_TRUE(args_of("engine_00449460").empty());

  // Free deletes each image through slot 0 with 1 and disables the cursor.
  const auto first = virtual_object(0x900100, {});
  const auto second = virtual_object(0x900200, {});
  put_u32(mm::kCursorImage, 0x900100);
  put_u32(mm::kSecondImage, 0x900200);
  forget_calls();
  EXPECT_EQ(call(kFree), 0u);
  EXPECT_EQ(vcalls(first.at(0)), (std::vector<Words>{{0x900100, 1}}));
  EXPECT_EQ(vcalls(second.at(0)), (std::vector<Words>{{0x900200, 1}}));
  // The words are zeroed after the delete. A later load sees them as empty, and no freed address
  // is left behind for drawing.
  EXPECT_EQ(u32(mm::kCursorImage), 0u);
  EXPECT_EQ(u32(mm::kSecondImage), 0u);
  EXPECT_EQ(u8(mm::kCursorEnabled), 0u);
  EXPECT_EQ(log_lines(), (Words{0x54A608}));
}

TEST_F(MenuMouse, AMissingFileOrAFailedAllocationLeavesTheImageWordAtZero) {
  // No file: logged, nothing allocated, the cursor stays disabled.
  EXPECT_EQ(call(kLoad), 0u);
  // No answer is set for the existence check, so both files count as missing and each logs the
  // same message.
  EXPECT_EQ(log_lines(), (Words{0x54A5CC, 0x54A5CC}));
  EXPECT_TRUE(args_of("engine_00466b70").empty());
  EXPECT_EQ(u8(mm::kCursorEnabled), 0u);

  // The file but no memory: no construction, and yet the cursor is enabled.
  a.host.answers["engine_00449460"] = 1;
  forget_calls();
  call(kLoad);
  EXPECT_TRUE(args_of("engine_00457420").empty());
  EXPECT_EQ(u32(mm::kCursorImage), 0u);
  // The enabled byte follows the file check, not the allocation. Enabled with a zero image word is
  // therefore a real state, and drawing has to test the image word for itself.
  EXPECT_EQ(u8(mm::kCursorEnabled), 1u);
}

TEST_F(MenuMouse, EnableLoadsTheImagesAndDisableOnlyClearsTheByte) {
  a.host.answers["engine_00449460"] = 1;
  // 0x101 has the low byte 1 and enables. 0x100 further down is not zero as a word, but its low
  // byte is, so it disables.
  EXPECT_EQ(call(kEnable, 0x101), 0u);  // only the low byte counts
  EXPECT_EQ(log_lines(), (Words{0x54A62C}));
  // One check for each image file shows that enabling goes through the load.
  EXPECT_EQ(args_of("engine_00449460").size(), 2u);
  EXPECT_EQ(u8(mm::kCursorEnabled), 1u);
  forget_calls();
  call(kEnable, 0x100);
  EXPECT_EQ(u8(mm::kCursorEnabled), 0u);
  // Disabling makes no service call at all, so it neither logs nor deletes an image.
  EXPECT_TRUE(call_names().empty());
}

TEST_F(MenuMouse, TheCursorIsDrawnOnlyWhileEnabledSetUndraggedAndThePadIsIdle) {
  const auto image = virtual_object(0x900300, {});
  struct Case {
    std::uint32_t enabled, image, dragging;
    bool pad_in_use;
    bool drawn;
  };
  // The first case meets all the conditions, and each of the others breaks exactly one of them, so
  // every condition is shown to stop the drawing alone.
  const Case cases[] = {
      {1, 0x900300, 0, false, true}, {0, 0x900300, 0, false, false}, {1, 0, 0, false, false},
      {1, 0x900300, 1, false, false}, {1, 0x900300, 0, true, false},
  };
  pointer(33, 44);
  for (const Case& c : cases) {
    forget_calls();
    put_byte(mm::kCursorEnabled, c.enabled);
    put_u32(mm::kCursorImage, c.image);
    put_byte(mm::kDragging, c.dragging);
    runtime::host_options().cursor_hidden = c.pad_in_use;
    EXPECT_EQ(call(kDraw), 0u);
    // Slot 3 gets the object, the pointer position in menu space and a zero.
    const std::vector<Words> drawn = {{0x900300, 33, 44, 0}};
    EXPECT_EQ(vcalls(image.at(3)), c.drawn ? drawn : std::vector<Words>{});
  }
  // The option is held outside the guest arena, so it is put back here for the tests that run
  // later. The EXPECT checks above do not end the test early, so this line is reached even when
  // one fails.
  runtime::host_options().cursor_hidden = false;
}

TEST_F(MenuMouse, HitTestsIncludeBothEdgesAndWrapAt32Bits) {
  struct Case {
    std::int32_t px, py;
    std::int32_t x, y, w, h;
    std::uint32_t inside;
  };
  // Edges count as inside: 15 - 10 = 5 is within a width of 5, and 6 is not. For pointer x 9 the
  // difference is -1, which is also below 5, yet the result is outside, so the left edge must be
  // compared on its own. In the wrapping case that comparison passes, since 0x7FFFFFFF is above
  // -1.
  const Case rects[] = {
      {10, 10, 10, 10, 0, 0, 1}, {11, 10, 10, 10, 0, 0, 0}, {15, 15, 10, 10, 5, 5, 1},
      {16, 15, 10, 10, 5, 5, 0}, {9, 12, 10, 10, 5, 5, 0},  {12, 16, 10, 10, 5, 5, 0},
      // pointer - x wraps to a negative difference, which is within any width.
      {0x7FFFFFFF, 0, -1, 0, 0, 0, 1},
  };
  for (const Case& c : rects) {
    pointer(c.px, c.py);
    EXPECT_EQ(call(kHitRect, c.x, c.y, c.w, c.h), c.inside) << c.px << "," << c.py;
  }
  struct Circle {
    std::int32_t px, py, cx, cy, r;
    std::uint32_t inside;
  };
  // The distance must be strictly below the radius: (3, 4) has the root of 25, which is 5 and
  // outside, while (3, 3) has the root of 18, about 4.24. The signs of the differences drop out in
  // the squares.
  const Circle circles[] = {
      {3, 4, 0, 0, 5, 0},  // exactly on the rim is outside
      {3, 3, 0, 0, 5, 1},
      {-3, -3, 0, 0, 5, 1},
      // 46341^2 wraps to a negative square: no root, never inside.
      {46341, 0, 0, 0, 0x7FFFFFFF, 0},
      // Two such squares wrap to 9266, whose root is below 100.
      {46341, 46341, 0, 0, 100, 1},
  };
  for (const Circle& c : circles) {
    pointer(c.px, c.py);
    EXPECT_EQ(call(kHitCircle, c.cx, c.cy, c.r), c.inside) << c.px << "," << c.py;
  }
}

TEST_F(MenuMouse, ShoulderZonesInjectOnAClick) {
  struct Case {
    std::int32_t x, y;
    bool click;
    std::uint32_t over, injected;
  };
  // The left zone covers x 15 to 240 and the right one x 272 to 497, both y 16 to 46. Each is
  // split at y 31, half its height of 30 below the top: y 30 injects 4 or 8, y 31 injects 1 or 2.
  // Without a click the pointer still counts as over a control, but nothing is injected.
  const Case cases[] = {
      {100, 30, true, 1, 4}, {100, 31, true, 1, 1}, {300, 30, true, 1, 8}, {300, 31, true, 1, 2},
      {100, 30, false, 1, 0}, {255, 30, true, 0, 0},  // between the zones
  };
  for (const Case& c : cases) {
    forget_calls();
    // Cleared for each case, as otherwise the last case, between the zones, would see the 1 of the
    // one before.
    put_byte(mm::kOverControl, 0);
    pointer(c.x, c.y);
    mouse(0, c.click, true);
    EXPECT_EQ(call(kPointerFrame), 0u);
    EXPECT_EQ(u8(mm::kOverControl), c.over) << c.x << "," << c.y;
    EXPECT_EQ(last_injected(), c.injected) << c.x << "," << c.y;
  }
  // The right zone is asked only when the pointer is not in the left one.
  forget_calls();
  pointer(100, 30);
  mouse(0, false, true);
  call(kPointerFrame);
  // One call means that the hit in the left zone ended the search.
  EXPECT_EQ(args_of("engine_004dbf90"), (std::vector<Words>{{15, 16, 225, 30}}));
  forget_calls();
  pointer(300, 30);
  call(kPointerFrame);
  EXPECT_EQ(args_of("engine_004dbf90"), (std::vector<Words>{{15, 16, 225, 30}, {272, 16, 225, 30}}));
}

TEST_F(MenuMouse, AHeldButtonInTheDragAreaStartsDragModeAndMovesBecomeDirections) {
  // This position lies inside the drag area, and (10, 200) at the end of the test lies outside it.
  // Drag mode and the held button carry over into the moves below.
  pointer(200, 100);
  mouse(1, false, true);
  call(kPointerFrame);
  EXPECT_EQ(u8(mm::kDragging), 1u);

  struct Move {
    std::int32_t x, y;
    std::uint32_t injected;
    bool warped;
  };
  // Moves are measured from the reference (320, 240). (318, 237) is 2 left and 3 up and counts on
  // both axes, while a difference of 1 does not. The words combine one bit for each direction:
  // down alone is 0x4000, so right is the 0x2000 in 0x6000.
  const Move moves[] = {
      {321, 241, 0, false},       // one pixel on each axis: nothing
      {318, 237, 0x9000, true},   // left and up
      {322, 243, 0x6000, true},   // right and down
      {320, 243, 0x4000, true},   // down only
  };
  for (const Move& m : moves) {
    forget_calls();
    // The reference and the step are written again for each move, so no case depends on the one
    // before. The step of 5 must drop to 0 even when nothing is injected.
    put_i32(mm::kDragReferenceX, 320);
    put_i32(mm::kDragReferenceY, 240);
    put_i32(mm::kDragStep, 5);
    put_i32(mm::kDisplayPointerX, m.x);
    put_i32(mm::kDisplayPointerY, m.y);
    call(kPointerFrame);
    EXPECT_EQ(i32(mm::kDragStep), 0);
    EXPECT_EQ(last_injected(), m.injected) << m.x << "," << m.y;
    const std::vector<Words> warp = {{320, 240}};
    // The cursor is put back to the reference point only when a direction was injected. A
    // one-pixel difference is left standing.
    EXPECT_EQ(args_of("engine_004e4c10"), m.warped ? warp : std::vector<Words>{});
  }

  // Releasing the button ends drag mode where the pointer is.
  forget_calls();
  // (400, 300) is far enough from the reference to give directions, but the frame of the release
  // injects nothing. It stores this position as the drag end and still moves the cursor back to
  // (320, 240).
  put_i32(mm::kDisplayPointerX, 400);
  put_i32(mm::kDisplayPointerY, 300);
  mouse(0, true, true);
  call(kPointerFrame);
  EXPECT_EQ(u8(mm::kDragging), 0u);
  EXPECT_EQ(i32(mm::kDragEndX), 400);
  EXPECT_EQ(i32(mm::kDragEndY), 300);
  EXPECT_EQ(args_of("engine_004e4c10"), (std::vector<Words>{{320, 240}}));
  EXPECT_TRUE(injected().empty());

  // Outside the drag area a held button does not start it.
  pointer(10, 200);
  // The same held button that started drag mode above, so only the position makes the difference.
  mouse(1, false, true);
  call(kPointerFrame);
  EXPECT_EQ(u8(mm::kDragging), 0u);
}

}  // namespace
}  // namespace plankrun::testing
