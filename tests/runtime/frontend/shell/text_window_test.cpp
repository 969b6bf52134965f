// The shell's text windows through their natives at their retail addresses:
// the line count by height, the window list's links, the lines set, pushed
// and inserted with their marks and colour bits, the refusals, and the
// backgrounds queued by the frame's draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/shell/primitive_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

// Drives the text window routines by address inside an emulated memory and reads their effects
// back as raw words and bytes. A window is constructed at kA, kB or kC, takes its text and flag
// arrays from blocks the fixture hands out, and is linked into a list that starts at kHead. The
// member routines then change those arrays, and the draw walks the list. Tests read the fields by
// offset: +48 texts, +52 flags, +68 owner, +72 next, +76 previous, +80 line count.
constexpr std::uint32_t kConstruct = 0x4BA7A0, kDelete = 0x4BA8A0, kDestruct = 0x4BA8C0, kSetRect = 0x4BA940;
constexpr std::uint32_t kSetOwner = 0x4BAAC0, kClear = 0x4BAAD0, kSet = 0x4BAB00, kSetMarked = 0x4BAC00;
constexpr std::uint32_t kPush = 0x4BAB70, kPushMarked = 0x4BAC70, kInsert = 0x4BABC0, kInsertMarked = 0x4BACC0;
constexpr std::uint32_t kColour = 0x4BAD00, kLast = 0x4BADD0, kDrawAll = 0x4BADF0;
constexpr std::uint32_t kHead = 0x56DB70;
constexpr std::uint32_t kA = 0x20010000, kB = 0x20011000, kC = 0x20012000;
constexpr std::uint32_t kArrays = 0x20020000;  // the allocator's blocks, 0x100 apart

TEST(TextWindowRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  // The third value is 2 for routines reached through method() and 0 for those reached through
  // call(); the fourth is the argument count without the window itself. The addresses are spelled
  // out again here, so a changed address has to be edited both here and in the constants above.
  expect_native_rows({{0x4BA7A0, "TextWin_Construct", 2, 5},       {0x4BA8A0, "TextWin_Delete", 2, 1},
                      {0x4BA8C0, "TextWin_Destruct", 2, 0},        {0x4BA940, "TextWin_SetRect", 2, 4},
                      {0x4BAAC0, "TextWin_SetOwner", 2, 1},        {0x4BAAD0, "TextWin_Clear", 2, 0},
                      {0x4BAB00, "TextWin_SetLine", 2, 2},         {0x4BAC00, "TextWin_SetLineMarked", 2, 2},
                      {0x4BAB70, "TextWin_PushLine", 2, 1},        {0x4BAC70, "TextWin_PushLineMarked", 2, 1},
                      {0x4BABC0, "TextWin_InsertLine", 2, 1},      {0x4BACC0, "TextWin_InsertLineMarked", 2, 1},
                      {0x4BAD00, "TextWindow_SetLineColour", 2, 2}, {0x4BADD0, "TextWin_Last", 0, 0},
                      {0x4BADF0, "TextWin_DrawAll", 0, 0}});
}

class TextWindows : public PrimitiveArena {
 protected:
  TextWindows() {
    // The allocator hands out fresh blocks, each filled with junk.
    a.host.during = [this](const SeenCall& seen) {
      // The hook runs for every engine call, so calls other than the allocator must leave at once
      // or they would use up a block.
      if (seen.name != "engine_0046f490") return;
      const std::uint32_t block = kArrays + 0x100 * blocks++;
      // The 0xEE fill makes untouched memory visible: a zero read from a new array was written by
      // the window code, and a surviving 0xEE marks a byte that nothing wrote.
      a.memory.write(block, std::vector<std::uint8_t>(0x100, 0xEE));
      a.host.answers[seen.name] = block;
    };
  }
  std::uint32_t make(std::uint32_t window, int height) {
    return method(kConstruct, window, 0x99, 10, 20, 100, static_cast<std::uint32_t>(height));
  }
  std::vector<std::uint32_t> texts(std::uint32_t window) const {
    std::vector<std::uint32_t> out;
    // The index is compared as a signed number because the line count can be -1, which must give
    // an empty list instead of a huge loop. Each text is a 32-bit word.
    for (std::int32_t i = 0; i < a.i32(window + 80); ++i) out.push_back(u32(u32(window + 48) + 4 * static_cast<std::uint32_t>(i)));
    return out;
  }
  std::vector<std::uint32_t> flags(std::uint32_t window) const {
    std::vector<std::uint32_t> out;
    // Flags take one byte a line, so they are indexed without the factor of 4 used for texts.
    for (std::int32_t i = 0; i < a.i32(window + 80); ++i) out.push_back(u8(u32(window + 52) + static_cast<std::uint32_t>(i)));
    return out;
  }
  std::uint32_t blocks = 0;
};

TEST_F(TextWindows, AWindowIsBuiltWithItsDefaultsAndItsLinesByHeight) {
  EXPECT_EQ(make(kA, 36), kA);
  EXPECT_EQ(u32(kA), 0x519824u);
  EXPECT_EQ(a.bytes(kA + 8, 4), std::string("\x32\x32\x32\x28", 4));
  // The explicit length of 12 is needed because the bytes include zeros, at which a string built
  // from the literal alone would stop.
  EXPECT_EQ(a.bytes(kA + 56, 12), std::string("\x46\xFF\x00\x00" "\x46\xFF\xFF\x00" "\x00\xFF\x00\x00", 12));
  EXPECT_EQ(a.i32s(kA + 32, 4), (std::vector<int>{10, 20, 100, 36}));
  // Corners are scaled from 512 by 240 units to 640 by 480 and cut to whole numbers: x 10 gives
  // 12.5, so 12, the right edge 110 gives 137.5, so 137, and y 20 and 56 give 40 and 112.
  EXPECT_EQ(a.i16s(kA + 12, 8), (std::vector<int>{12, 40, 137, 40, 12, 112, 137, 112}));
  EXPECT_EQ(u32(kA + 68), 0x99u);
  EXPECT_EQ(u32(kA + 80), 3u);
  // Three lines ask for 12 bytes of texts, 4 each, and then 3 bytes of flags.
  EXPECT_EQ(args_of("engine_0046f490"), (std::vector<Words>{{12, 0, 1, 0}, {3, 0, 1, 0}}));
  EXPECT_EQ(texts(kA), (std::vector<std::uint32_t>{0, 0, 0})) << "cleared";
  EXPECT_EQ(flags(kA), (std::vector<std::uint32_t>{0, 0, 0}));

  struct Case {
    int height, lines;
  };
  std::uint32_t window = kB;
  // The expected counts fit height / 8 - 1 in whole numbers: 23 gives 2 - 1 = 1, 15 gives 0 and 0
  // gives -1.
  for (const Case c : {Case{8, 0}, Case{20, 1}, Case{23, 1}, Case{0, -1}, Case{15, 0}}) {
    forget_calls();
    window += 0x100;
    make(window, c.height);
    EXPECT_EQ(a.i32(window + 80), c.lines) << c.height;
    EXPECT_EQ(args_of("engine_0046f490").size(), c.lines > 0 ? 2u : 0u) << c.height << ": arrays only for lines";
    method(kPush, window, 0x1234);
    method(kInsert, window, 0x1234);
    method(kSet, window, 0, 0x1234);
    // With one line, that line ends up as 0x1234; with none, the three calls must leave no text
    // behind. The max keeps a count of -1 from becoming an enormous vector size.
    EXPECT_EQ(texts(window), std::vector<std::uint32_t>(static_cast<std::size_t>(std::max(c.lines, 0)), 0x1234u));
  }
}

TEST_F(TextWindows, WindowsAreListedNewestFirstAndUnlinkedOnDestruction) {
  make(kA, 24);
  make(kB, 24);
  EXPECT_EQ(u32(kHead), kB);
  EXPECT_EQ(u32(kB + 72), kA);
  EXPECT_EQ(u32(kA + 76), kB);
  EXPECT_EQ(u32(kB + 76), 0u);
  // The array addresses are saved before the destruction so they can be compared with the two
  // freeing calls, texts first and flags second.
  const std::uint32_t texts_b = u32(kB + 48), flags_b = u32(kB + 52);
  forget_calls();
  method(kDestruct, kB);
  EXPECT_EQ(u32(kHead), kA);
  EXPECT_EQ(u32(kA + 76), 0u);
  EXPECT_EQ(u32(kB), 0x5184B4u);
  EXPECT_EQ(args_of("engine_0046f4d0"), (std::vector<Words>{{texts_b}, {flags_b}}));

  make(kB, 24);
  make(kC, 24);
  forget_calls();
  // The list is C, B, A at this point, so removing B has to join C's next link to A and A's
  // previous link to C. The argument 1 also has the window's memory released, after the unlinking.
  EXPECT_EQ(method(kDelete, kB, 1), kB) << "from the middle of the list";
  EXPECT_EQ(u32(kC + 72), kA);
  EXPECT_EQ(u32(kA + 76), kC);
  EXPECT_EQ(call_names().back(), "operator_delete");
}

TEST_F(TextWindows, LinesScrollWithTheirMarksAndKeepTheirColours) {
  make(kA, 24);  // 2 lines
  method(kPush, kA, 1);
  method(kPush, kA, 2);
  method(kPush, kA, 3);
  // Each push moves the lines up and writes the last one: {0, 0}, {0, 1}, {1, 2}, {2, 3}.
  // Inserting works from the other end, so {2, 3} becomes {1, 2}, {2, 1} and {3, 2}.
  EXPECT_EQ(texts(kA), (std::vector<std::uint32_t>{2, 3}));
  method(kInsert, kA, 1);
  method(kInsert, kA, 2);
  method(kInsert, kA, 3);
  EXPECT_EQ(texts(kA), (std::vector<std::uint32_t>{3, 2}));

  method(kClear, kA);
  method(kPushMarked, kA, 7);
  method(kPush, kA, 8);
  EXPECT_EQ(texts(kA), (std::vector<std::uint32_t>{7, 8}));
  EXPECT_EQ(flags(kA), (std::vector<std::uint32_t>{4, 0}));
  method(kColour, kA, 1, 3);
  method(kInsertMarked, kA, 9);
  EXPECT_EQ(flags(kA), (std::vector<std::uint32_t>{4, 4})) << "line 0 keeps its own colour bits";
  method(kSetMarked, kA, 1, 10);
  method(kColour, kA, 1, 1);
  EXPECT_EQ(flags(kA), (std::vector<std::uint32_t>{4, 5}));
  method(kColour, kA, 1, 2);
  // The colour bits are replaced, not added: 5 becomes 6, where merely setting bits would give 7.
  EXPECT_EQ(flags(kA)[1], 6u) << "0x05 with colour 2";
  method(kSet, kA, 1, 11);
  EXPECT_EQ(flags(kA)[1], 2u) << "unmarked, the colour kept";
  EXPECT_TRUE(assertions().empty());

  // Out of range: reported, nothing written.
  const std::vector<std::uint32_t> before = texts(kA);
  method(kSet, kA, 2, 99);
  method(kSetMarked, kA, static_cast<std::uint32_t>(-1), 99);
  method(kColour, kA, 0, 4);
  method(kColour, kA, 5, 1);
  // A bad line index reports 0x540BF4 and a colour above 3 reports 0x540C20, in the order of the
  // four calls.
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x540BF4, 0x540BF4, 0x540C20, 0x540BF4}));
  EXPECT_EQ(texts(kA), before);
  EXPECT_EQ(flags(kA), (std::vector<std::uint32_t>{4, 2}));
  EXPECT_EQ(u8(u32(kA + 52) + 2), 0xEEu) << "nothing past the flags";

  method(kSetOwner, kA, 0x55);
  EXPECT_EQ(u32(kA + 68), 0x55u);
  method(kSetRect, kA, 0, 0, 512, 240);
  EXPECT_EQ(a.i16s(kA + 12, 8), (std::vector<int>{0, 0, 640, 0, 0, 480, 640, 480}));
  // A height of 240 would give 29 lines at construction, but the arrays still hold only 2, so the
  // count must not follow the new rectangle.
  EXPECT_EQ(u32(kA + 80), 2u) << "the line count stays";
  EXPECT_EQ(call(kLast), 0u);
}

TEST_F(TextWindows, TheFramesDrawQueuesEveryBackgroundAtTheSecondEntry) {
  make(kA, 24);
  make(kB, 24);
  make(kC, 24);
  a.put(0x5189FC, 0.5f);
  // Table entries are 8 bytes each, so +8 is the second one; kOlder stands in it as the packet
  // already queued there.
  put_u32(kTable + 8, kOlder);
  call(kDrawAll);
  // Walked from the head (C) along next: A, linked last, is first in the chain.
  EXPECT_EQ(u32(kTable + 8), kA + 4);
  EXPECT_EQ(u32(kA + 4), kB + 4);
  EXPECT_EQ(u32(kB + 4), kC + 4);
  EXPECT_EQ(u32(kC + 4), kOlder);
  EXPECT_FLOAT_EQ(f32(kA + 28), 500.0f);
  // The word at kBuffer + 0x88 says where the table starts. Pointing it at kAllocation makes the
  // second draw link there and store kMinusOne as each window's depth word.
  put_u32(kBuffer + 0x88, kAllocation);
  call(kDrawAll);
  EXPECT_EQ(u32(kC + 28), kMinusOne);
  EXPECT_EQ(u32(kAllocation + 8), kA + 4);
}

}  // namespace
}  // namespace plankrun::testing
