// The level preview video window through its natives: the state steps from
// construction to the first (suppressed) and the second (real) movie start,
// the switch to a requested level, the movie quad scaled to the display, the
// still pictures, the destroy order, and the level availability rule.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/goalscreens/goal_arena.h"

namespace plankrun::testing {
namespace {

using WordLists = std::vector<std::vector<std::uint32_t>>;

// Retail addresses of the routines under test, handed to method() or call(). They pick which
// native runs, so a wrong one tests something else.
constexpr std::uint32_t kDelete = 0x45B3A0, kDestroy = 0x45B3C0, kDraw = 0x45B470, kUpdate = 0x45B750;
constexpr std::uint32_t kSetNext = 0x45B890, kAvailable = 0x45B8A0;
constexpr std::uint32_t kWindow = 0x20000000, kQuad = 0x20001000;
constexpr std::uint32_t kLevelTable = 0x53C240;

// Lays a window out by hand in guest memory instead of running its constructor, so a test can
// begin in a chosen level and state. Offsets here must match the ones the natives read.
class VideoWindow : public GoalArena {
 protected:
  // A window as its constructor leaves it, showing `level`.
  void build(std::int32_t level) {
    put_u32(kWindow, 0x518B30);
    put_u32(kWindow + 8, 100);   // home x
    put_u32(kWindow + 12, 50);   // home y
    put_u32(kWindow + 32, 100);  // current x
    put_u32(kWindow + 36, 50);   // current y
    // The shown level is at +172 and the requested one at +176, where -1 means no request. The
    // state follows at +180 and its countdown at +184.
    put_u32(kWindow + 172, static_cast<std::uint32_t>(level));
    put_u32(kWindow + 176, 0xFFFFFFFF);
    put_u32(kWindow + 180, 0);
    put_u32(kWindow + 184, 32);
    // Image x and y, then width and height. The movie start uses 600 and 600 + 176 = 776 as
    // horizontal bounds.
    put_u32(kWindow + 188, 600);
    put_u32(kWindow + 192, 8);
    put_u32(kWindow + 196, 176);
    put_u32(kWindow + 200, 48);
    put_u32(kWindow + 204, kQuad);
    // Each level gets its own picture handle, so an argument tells which level was drawn: level 3
    // is 0x21000300 and level 11 is 0x21000B00.
    for (std::uint32_t i = 0; i < 14; ++i) put_u32(kWindow + 208 + 4 * i, 0x21000000 + 0x100 * i);
    // Inner offsets added to the window position: 100 + 10 = 110 and 50 + 19 = 69, the picture
    // position expected below.
    put_u32(kWindow + 320, 10);
    put_u32(kWindow + 324, 19);
    // While this byte is 1, the next movie start is swallowed; the draw that swallows it clears
    // the byte.
    put_u8(kWindow + 328, 1);
  }
  std::int32_t state() const { return a.i32(kWindow + 180); }
  std::int32_t count_down() const { return a.i32(kWindow + 184); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) method(kUpdate, kWindow);
  }
};

TEST_F(VideoWindow, TheFirstStartIsSuppressedAndTheSecondStartsTheMovie) {
  build(3);
  // Level records are 428 bytes apart and hold the movie number as a signed byte at +0x24.
  put_u8(kLevelTable + 428 * 3 + 0x24, 0xFB);  // movie -5
  put_u8(kLevelTable + 428 * 6 + 0x24, 7);
  steps(1);
  EXPECT_EQ(state(), 1);
  EXPECT_EQ(count_down(), 31);
  steps(1);
  EXPECT_EQ(state(), 2);
  EXPECT_EQ(count_down(), 30);
  // Two updates took the count from 32 to 30, so thirty more reach zero, where the next draw
  // enters state 3.
  steps(30);
  EXPECT_EQ(count_down(), 0);
  forget_calls();
  method(kDraw, kWindow, 0, 0);
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(u8(kWindow + 328), 0u);
  EXPECT_EQ(args_of(engine(0x4E8760)), (WordLists{{0x7FF00400, 600, 8}}));
  EXPECT_EQ(count_of(engine(0x454D30)), 0);  // suppressed
  EXPECT_EQ(args_of("sprite_draw"), (WordLists{{0x21000300, 110, 69, 0}}));  // still picture in state 2

  // A request is taken in state 3; the switch stops the movie of level 3.
  method(kSetNext, kWindow, 6);
  forget_calls();
  steps(1);
  // Switching takes two updates: the first enters state 4, the second adopts the level, clears the
  // request and exchanges the pictures.
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(args_of(engine(0x454E70)), (WordLists{{1}}));
  steps(1);
  EXPECT_EQ(state(), 1);
  EXPECT_EQ(a.i32(kWindow + 172), 6);
  EXPECT_EQ(a.i32(kWindow + 176), -1);
  EXPECT_EQ(count_of(engine(0x454E60)), 1);
  EXPECT_EQ(args_of(engine(0x457150)), (WordLists{{0x21000300}}));
  EXPECT_EQ(args_of(engine(0x457130)), (WordLists{{0x21000600}}));

  // The update that entered state 1 counts as the first of 32, hence 31 here.
  steps(31);
  EXPECT_EQ(count_down(), 0);
  // The 16-bit value at +144 of the object this pointer names moves the rectangle down: 69 + 256 =
  // 325.
  put_u32(0x560FD4, 0x20005000);
  a.put<std::int16_t>(0x20005000 + 144, 256);
  forget_calls();
  method(kDraw, kWindow, 0, 0);
  // Four little-endian 16-bit words: x 110, y 325, width 176, height 48. The explicit length of 8
  // is needed because the bytes contain zeros, which would end a plain literal early.
  EXPECT_EQ(texts_of(engine(0x4E8760))[0], std::string("\x6e\x00\x45\x01\xb0\x00\x30\x00", 8));
  EXPECT_EQ(args_of(engine(0x454D30)), (WordLists{{7}}));
  EXPECT_EQ(args_of(engine(0x454E50)), (WordLists{{1}}));
  EXPECT_EQ(a.get<std::uint16_t>(0x561CF4), 600);
  EXPECT_EQ(a.get<std::uint16_t>(0x561DBA), 776);
  EXPECT_EQ(a.get<std::uint16_t>(0x561CE8), 8);
  EXPECT_LT(position_of(engine(0x454D30)), position_of(engine(0x454E50)));
  EXPECT_EQ(state(), 3);
}

TEST_F(VideoWindow, TheMovieQuadIsScaledToTheDisplay) {
  build(2);
  // State 3 is set directly, so the draw goes straight to the movie quad without the start
  // sequence.
  put_u32(kWindow + 180, 3);
  put_u32(0x29DA394, 1024);
  put_u32(0x29DA398, 480);
  method(kDraw, kWindow, -130, -100);
  // X = -130 + 10 + 100 = -20, Y = -100 + 19 + 50 = -31; the products are
  // unsigned, so a negative y divides as a large number.
  const std::int16_t x0 = -40, x1 = 312;
  // For -31 the product wraps to 4294952416, and dividing by 240 gives 17895635, whose low 16 bits
  // are 4307. Signed arithmetic would give -62.
  const auto y_of = [](std::int32_t y) {
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(y) * 480u / 240u) & 0xFFFF);
  };
  // Corners run top left, top right, bottom left, bottom right. The right edge is (-20 + 176) * 2
  // = 312 and the bottom (-31 + 48) * 2 = 34.
  const std::int16_t expected[8] = {x0, y_of(-31), x1, y_of(-31), x0, 34, x1, 34};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.i16(kQuad + 8 + 8 * i), expected[2 * i]) << i;
    EXPECT_EQ(a.i16(kQuad + 10 + 8 * i), expected[2 * i + 1]) << i;
  }
  EXPECT_EQ(args_of(engine(0x4E6F00)), (WordLists{{kQuad}}));
  EXPECT_EQ(count_of("sprite_draw"), 0);
}

TEST_F(VideoWindow, LevelsPastNineShowTheirStillPictureInEveryState) {
  for (std::int32_t s = 0; s <= 4; ++s) {
    build(11);
    put_u32(kWindow + 180, static_cast<std::uint32_t>(s));
    put_u32(kWindow + 184, 5);
    forget_calls();
    method(kDraw, kWindow, 0, 0);
    EXPECT_EQ(args_of("sprite_draw"), (WordLists{{0x21000B00, 110, 69, 0}})) << s;
    EXPECT_EQ(count_of(engine(0x4E6F00)), 0) << s;
  }
  // Entry 11 of the picture table belongs to the level being shown, so clearing it takes away the
  // very picture drawn above.
  put_u32(kWindow + 208 + 4 * 11, 0);  // no sprite for the level: nothing drawn
  forget_calls();
  method(kDraw, kWindow, 0, 0);
  EXPECT_EQ(count_of("sprite_draw"), 0);
}

TEST_F(VideoWindow, DestroyFreesThePicturesTheQuadAndStopsTheMovie) {
  build(4);
  for (std::uint32_t i = 0; i < 14; ++i) lay_object(0x21000000 + 0x100 * i);
  // One empty slot must be skipped, which leaves 13 virtual calls for 14 slots.
  put_u32(kWindow + 208 + 4 * 5, 0);
  // The word at +188 becomes 0x12340258, yet the call below must still receive 600, so just its
  // low 16 bits count.
  a.put<std::uint16_t>(kWindow + 190, 0x1234);  // high half of the image x word
  // Flag 1 also frees the window itself; the second half passes 0 and expects no operator_delete.
  method(kDelete, kWindow, 1);
  EXPECT_EQ(count_of(vcall(0)), 13);
  EXPECT_EQ(args_of("mem_delete"), (WordLists{{kQuad}}));
  EXPECT_EQ(args_of(engine(0x489450)), (WordLists{{600, 8}}));
  EXPECT_EQ(count_of(engine(0x454E60)), 1);
  EXPECT_EQ(args_of("operator_delete"), (WordLists{{kWindow}}));
  EXPECT_LT(position_of(engine(0x4E8740)), position_of(vcall(0)));
  EXPECT_LT(position_of("mem_delete"), position_of(engine(0x454E60)));

  // The state is 0 in both halves, so it is the level, 4 against 12, that decides whether the
  // movie is stopped.
  build(12);
  forget_calls();
  method(kDelete, kWindow, 0);
  EXPECT_EQ(count_of(engine(0x454E60)), 0);
  EXPECT_EQ(count_of("operator_delete"), 0);
}

TEST_F(VideoWindow, ALevelIsAvailableOnlyWhenEveryLevelUpToItIsOpen) {
  struct Case {
    std::int32_t level, mode;
    bool all_open;
    bool available;
  };
  // With the flag clear, level 3 is open and level 4 is not. Setting the flag opens level 5, but
  // in mode 1 levels 11 and 13 stay unavailable even then. Level 13 in mode 0 and level -1 need no
  // flag.
  const std::vector<Case> cases = {
      {13, 1, true, false}, {13, 0, false, true}, {11, 1, true, false}, {11, 2, true, true},
      {11, 2, false, false}, {-1, 1, false, true}, {3, 0, false, true}, {4, 0, false, false},
      {5, 0, false, false}, {5, 0, true, true},
  };
  for (const Case& c : cases) {
    put_u32(0x56A8E4, c.all_open ? 1 : 0);
    EXPECT_EQ(call(kAvailable, c.level, c.mode), c.available ? 1u : 0u) << c.level << " " << c.mode;
  }
}

}  // namespace
}  // namespace plankrun::testing
