#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

constexpr std::uint32_t kSemi = 0x456600, kOpaque = 0x456790, kRect = 0x4568D0;
constexpr std::uint32_t kNext = 0x560FD0, kEnd = 0x568628;
constexpr std::uint32_t kBuffer = 0x20030000, kTable = 0x20031000, kPrimitives = 0x20040000;
constexpr std::uint32_t kOlder = 0x20050000;  // a packet linked before
constexpr std::uint32_t kLastEntry = kTable + 32760;
constexpr std::uint32_t kMinusOne = 0xBF800000;

// A 640 x 480 window, one display buffer with an empty ordering table and
// room for `room` bytes of packets; the PSX library's packet initialisers
// run as the game runs them.
struct ScreenPrimitives : RenderNatives {
  ScreenPrimitives() {
    screen(640, 480, kBuffer, kTable, kPrimitives, 0x1000);
    a.put(kTable, kOlder);
    a.host.during = [this](const SeenCall& call) {
      if (call.name == "engine_004e87f0") run(0x4E87F0, call.args.at(0), call.args.at(1));
      if (call.name == "engine_004e8940") run(0x4E8940, call.args.at(0));
    };
  }
  void room(std::uint32_t bytes) { screen(640, 480, kBuffer, kTable, kPrimitives, bytes); }
};

TEST_F(ScreenPrimitives, AnOpaqueRectangleIsOneScaledPacketAtEntryZero) {
  run(kOpaque, 10, 20, 100, 50, 255, 0, 0);
  EXPECT_EQ(V({u8(kPrimitives + 4), u8(kPrimitives + 5), u8(kPrimitives + 6), u8(kPrimitives + 7)}),
            (V{255, 0, 0, 0x28}));
  EXPECT_EQ(a.i16s(kPrimitives + 8, 8), (V{12, 40, 137, 40, 12, 140, 137, 140}));
  EXPECT_EQ(u32(kPrimitives + 24), kMinusOne);
  EXPECT_EQ(u32(kNext), kPrimitives + 28);
  EXPECT_EQ(u32(kTable), kPrimitives);
  EXPECT_EQ(u32(kPrimitives), kOlder);
}

TEST_F(ScreenPrimitives, ASemiTransparentRectangleStandsBehindItsTerminator) {
  run(kSemi, 10, 20, 100, 50, 1, 2, 3);
  const std::uint32_t terminator = kPrimitives + 28;
  EXPECT_EQ(u8(kPrimitives + 7), 0x2A);
  EXPECT_EQ(u32(kNext), kPrimitives + 44);
  EXPECT_EQ(calls("engine_004e8940").at(0).args, (std::vector<std::uint32_t>{terminator, 0, 1, 320, 0}));
  EXPECT_EQ(u32(terminator + 4), 0xE0000000u);
  EXPECT_EQ(u32(terminator + 12), kMinusOne);
  // The entry's chain: terminator, rectangle, older packets.
  EXPECT_EQ(u32(kTable), terminator);
  EXPECT_EQ(u32(terminator), kPrimitives);
  EXPECT_EQ(u32(kPrimitives), kOlder);
}

TEST_F(ScreenPrimitives, TheRoomTestLooksOnlyAtThePacketStart) {
  room(0);  // the next free byte is the end: still written
  run(kOpaque, 0, 0, 1, 1, 9, 9, 9);
  EXPECT_EQ(u32(kTable), kPrimitives);

  a.put(kTable, kOlder);
  a.put(kNext, kPrimitives + 1);
  a.put(kEnd, kPrimitives);  // one byte past it: nothing
  run(kOpaque, 0, 0, 1, 1, 9, 9, 9);
  run(kRect, 0, 0, 1, 1, 0);
  EXPECT_EQ(u32(kTable), kOlder);
  EXPECT_EQ(u32(kNext), kPrimitives + 1);

  // Room for the rectangle only: it stays without its terminator.
  room(0);
  run(kSemi, 0, 0, 1, 1, 9, 9, 9);
  EXPECT_EQ(u32(kTable), kPrimitives);
  EXPECT_EQ(u32(kPrimitives), kOlder);
  EXPECT_EQ(u32(kNext), kPrimitives + 28);
  EXPECT_TRUE(calls("engine_004e8940").empty());
}

TEST_F(ScreenPrimitives, NegativeCoordinatesScaleAsUnsignedProducts) {
  run(kOpaque, -10, -10, 20, 20, 0, 0, 0);
  // x: -6400 >> 9 as an unsigned value keeps its low 16 bits; y: -4800 / 240 unsigned gives 4349.
  EXPECT_EQ(a.i16s(kPrimitives + 8, 2), (V{-13, 4349}));
  EXPECT_EQ(a.i16s(kPrimitives + 12, 2), (V{12, 4349}));
  EXPECT_EQ(a.i16s(kPrimitives + 16, 2), (V{-13, 20}));
  EXPECT_EQ(kits->render_kit.screen_y(static_cast<std::uint32_t>(-10)), 17895677u);
  EXPECT_EQ(kits->render_kit.screen_x(256), 320u);
}

TEST_F(ScreenPrimitives, ADrawAreaRectangleTakesTheDrawRowAndEitherEntry) {
  a.put(kBuffer + 144, std::uint16_t{240});
  run(kRect, 5, 6, 0, 7, 1);
  EXPECT_EQ(a.i16s(0x7FF01600, 4), (V{5, 246, 0, 7}));
  const std::string text("\x05\x00\xF6\x00\x00\x00\x07\x00", 8);
  EXPECT_EQ(calls("engine_004e87f0").at(0), (SeenCall{"engine_004e87f0", {kPrimitives, 0x7FF01600}, text}));
  EXPECT_EQ(u32(kPrimitives + 4), 0xE3000000u);
  EXPECT_EQ(a.i16s(kPrimitives + 8, 4), (V{5, 246, 1, 7})) << "a zero width becomes 1";
  EXPECT_EQ(u32(kPrimitives + 16), kMinusOne);
  EXPECT_EQ(u32(kNext), kPrimitives + 20);
  EXPECT_EQ(u32(kLastEntry), kPrimitives) << "flag 1: entry 4095";
  EXPECT_EQ(u32(kTable), kOlder);

  run(kRect, 0, 0, 4, 4, 0);
  EXPECT_EQ(u32(kTable), kPrimitives + 20);
}

}  // namespace
}  // namespace plankrun::testing
