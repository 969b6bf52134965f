/*
 * Tests two retail routines: the cleanup that queues a rectangle covering the view, and the
 * submission of a linked object list as super items. Cleanup scales the view into the drawing
 * space, passes the rectangle to engine_004e87f0 with a packet from the primitive buffer and links
 * that packet into the order table. The list routine loads view state once there is an object,
 * then culls and draws along the links. Both are observed through recorded host calls and the
 * globals they write.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "tests/runtime/renderkit/animated_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kSubmitList = 0x460A90, kCleanup = 0x45F3F0;
constexpr std::uint32_t kView = 0x781000, kCamera = 0x782000;
constexpr std::uint32_t kBuffer = 0x783000, kOrderTable = 0x790000, kPrimitives = 0x7A0000;
// Entry 4095 of a table with 8-byte entries: 4095 x 8 = 32760.
constexpr std::uint32_t kLastEntry = kOrderTable + 32760;

struct Cleanup : AnimatedFixture {
  Cleanup() {
    screen(320, 240, kBuffer, kOrderTable, kPrimitives, 0x1000);
    a.put(0x563A38, kView);
    a.put(0x56433C, kOrderTable);
    view(320, 240, 0, 0, 100);
    a.put(0x518D64, 0.5f);
  }
  void view(int right, int bottom, int left, int top, int near) {
    a.put_i16s(kView, {right, bottom, left, top, near});
  }
};

TEST_F(Cleanup, TheViewRectangleIsScaledIntoTheDrawingSpaceAndLinkedAtTheLastEntry) {
  a.put(kLastEntry, std::uint32_t{0x12345678});
  call(kCleanup, 0);
  EXPECT_EQ(calls("engine_004e87f0").at(0).args, (std::vector<std::uint32_t>{kPrimitives, 0x7FF01600}));
  EXPECT_EQ(calls("engine_004e87f0").at(0).text, a.bytes(0x7FF01600, 8));
  // The 320-wide view fills a drawing space 512 wide, while the height stays 240.
  EXPECT_EQ(a.i16s(0x7FF01600, 4), (std::vector<int>{0, 0, 512, 240}));
  EXPECT_EQ(u32(0x560FD0), kPrimitives + 20);
  EXPECT_EQ(u32(kLastEntry), kPrimitives);
  // Linking puts the packet at the head: the entry names the packet, and the packet's first word
  // keeps what the entry held.
  EXPECT_EQ(u32(kPrimitives), 0x12345678u);
  EXPECT_EQ(u32(kPrimitives + 16), 0xBF800000u) << "the buffer's own table: -1.0";

  // With a table other than the buffer's own, the packet's depth is the near distance scaled: 100
  // x 0.5 = 50.
  a.put(0x56433C, kOrderTable + 0x8000);
  call(kCleanup, 0);
  EXPECT_EQ(a.get<float>(kPrimitives + 20 + 16), 50.0f);
  EXPECT_EQ(u32(kOrderTable + 0x8000 + 32760), kPrimitives + 20);
}

TEST_F(Cleanup, TheRectangleFollowsTheRendererWordTheReverseOfTheViewStart) {
  struct Case {
    std::uint32_t software;
    std::vector<int> view;  // right, bottom, left, top
    std::vector<int> expected;
  };
  a.put(0x5620A0, std::int16_t{160});
  a.put(0x5620B8, std::int16_t{120});
  // x values are scaled by 512 / 320, so left 160 gives 256 and a width of 110 gives 176. For left
  // -10, -5120 is divided as unsigned: 4294962176 / 320 is 13421756, or 0xCCCCBC, and its low 16
  // bits are stored.
  const Case cases[] = {
      {0, {320, 240, 160, 120}, {256, 120, 256, 120}},
      {1, {320, 240, 160, 120}, {0, 0, 256, 120}},
      {0, {100, 240, -10, 0}, {static_cast<std::int16_t>(0xCCBC), 0, 176, 240}},  // a huge unsigned quotient
  };
  for (const Case& c : cases) {
    a.put(0x29DA3A0, c.software);
    view(c.view[0], c.view[1], c.view[2], c.view[3], 100);
    // Rewound so that the packets of earlier cases do not use up the buffer.
    a.put(0x560FD0, kPrimitives);
    call(kCleanup, 0);
    EXPECT_EQ(a.i16s(0x7FF01600, 4), c.expected) << c.software;
  }
}

TEST_F(Cleanup, NoPacketPastThePrimitiveEndAndAZeroScreenIsARuntimeError) {
  // One byte past the end of the 0x1000-byte buffer: the packet is skipped and the pointer stays
  // where it is.
  a.put(0x560FD0, kPrimitives + 0x1001);
  call(kCleanup, 0);
  EXPECT_TRUE(calls("engine_004e87f0").empty());
  EXPECT_EQ(u32(0x560FD0), kPrimitives + 0x1001);
  // The pointer is still past the end, yet the call fails, so the scaling division comes before
  // the check for room.
  a.put(0x29DA394, std::uint32_t{0});
  EXPECT_EQ(failure([&] { kits->render_kit.render_cleanup(); }), "division by zero in M3d_RenderCleanup");
}

// Two objects linked through the word at offset 32, where zero ends the list.
struct ObjectList : AnimatedFixture {
  static constexpr std::uint32_t kFirst = 0x784000, kSecond = 0x785000;
  ObjectList() {
    a.put(0x5620E0, kCamera);
    a.put(kFirst + 32, kSecond);
    a.put(kSecond + 32, std::uint32_t{0});
  }
};

TEST_F(ObjectList, AnEmptyListWritesNothing) {
  // The two words differ, so copying the default mode over the current one would show even though
  // nothing is drawn.
  a.put(0x56437C, std::uint32_t{9});
  a.put(0x564380, std::uint32_t{3});
  call(kSubmitList, 0);
  EXPECT_TRUE(a.host.seen.empty());
  EXPECT_EQ(u32(0x56437C), 9u);
}

TEST_F(ObjectList, VisibleObjectsAreDrawnAsSuperItemsWithTheWaterDistanceAndPassFlag) {
  // The height is in 1/4096 units: 100 less the camera's 30 gives the 70 expected at 0x5620B6.
  a.put(0x533F90, std::uint32_t{100 << 12});
  a.put(kCamera + 8, std::uint32_t{30});
  a.put(0x564380, std::uint32_t{3});
  a.put(0x563A44, std::int16_t{77});
  a.put(0x563A60, std::uint32_t{0xABCDEF});
  a.put(kFirst + 4, std::uint16_t{0x8});
  a.put(kSecond + 4, std::uint16_t{0x1000});  // always hidden: culled
  a.put_i16s(0x5620E8, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Halved on its way into the register at 0x48, hence the 9 below.
  a.put(0x563A96, std::int16_t{18});
  a.put(0x519A78, -1000.0f);  // the view cull's distance cube
  a.put(0x519A7C, 1000.0f);
  std::vector<std::uint32_t> flags_seen;
  // The pass flag is read while the draw call runs, since its value after the pass would not prove
  // what the callee saw.
  a.host.during = [&](const SeenCall& call) {
    if (call.name == "engine_004604f0") flags_seen.push_back(u32(0x563A8C));
  };
  call(kSubmitList, kFirst);
  const std::vector<SeenCall> drawn = calls("engine_004604f0");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].args, (std::vector<std::uint32_t>{kFirst}));
  EXPECT_EQ(flags_seen, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(a.i16(0x5620B6), 70);
  EXPECT_EQ(u32(0x56437C), 3u);
  EXPECT_EQ(a.i16(0x563A54), 77);
  EXPECT_EQ(u32(0x563AE8), 0xABCDEFu);
  EXPECT_EQ(a.reg16(0x80, 9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(a.reg32(0x48, 3), (std::vector<int>{9, 0, 0}));
}

}  // namespace
}  // namespace plankrun::testing
