#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kUWibble = 0x461C90, kVWibble = 0x461CC0, kApply = 0x461CF0, kPrepare = 0x464A80;
constexpr std::uint32_t kPhase = 0x563B30, kSine = 0x563B3C;

constexpr std::uint32_t kObjects = 0x600000, kModels = 0x601000, kModel = 0x602000, kList = 0x603008;
constexpr std::uint32_t kFaces = kModel + 28 + 8;  // one vertex, no normals

using Bytes = std::vector<int>;

struct TextureWibble : RenderNatives {
  // Region 0 with its objects and one model of one vertex; the wibble list at kList.
  void region_zero() {
    a.put(region_record(0) + 16, kObjects);
    a.put(region_record(0) + 20, kModels);
    a.put(region_record(0) + 44, kList);
    a.put(kList - 8, std::uint32_t{6});
    a.put(kModels, kModel);
    a.put_i16s(kModel + 2, {1, 0});
  }
  // Object i of region 0 showing model 0 of region 0.
  void object(std::uint32_t index, int flags) {
    put_u8(kObjects + 76 * index + 5, flags);
    a.put_i16s(kObjects + 76 * index + 26, {0});
    put_u8(kObjects + 76 * index + 31, 0);
  }
  // A packet header; its face entries follow at +16.
  void packet(std::uint32_t at, std::uint32_t object_index, int speed_u, int speed_v, int rate, int faces) {
    a.put(at, 12 + 36 * object_index);
    a.put_i16s(at + 4, {speed_u, speed_v});
    a.put_i32s(at + 8, {rate});
    a.put_i16s(at + 12, {faces});
  }
  // Four vertex entries {base U, base V, U wibble, V wibble}.
  void face_entry(std::uint32_t at, const Bytes& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) put_u8(at + static_cast<std::uint32_t>(i), bytes[i]);
  }
  void face(std::uint32_t at, int flags, int length, std::uint32_t texture) {
    put_u8(at, flags);
    a.put_i16s(at + 2, {length});
    a.put(at + 28, texture);
  }
  Bytes coordinates(std::uint32_t face_address) {
    Bytes out;
    for (std::uint32_t i = 0; i < 8; ++i) out.push_back(u8(face_address + 20 + i));
    return out;
  }
};

TEST_F(TextureWibble, WibbleReadsTheSineRowOfTheHighNibbleAtThePhaseShiftedColumn) {
  struct Case {
    int byte;
    int phase;
    std::uint32_t expected;
  };
  a.put_i16s(kSine + 128 * 1 + 2 * 5, {-300});
  a.put_i16s(kSine + 128 * 15 + 2 * 14, {77});
  a.put_i16s(kSine + 128 * 1 + 2 * 1, {9});
  const Case cases[] = {
      {0x0F, 0, 0},                                    // below 16: no wibble even with row 0 filled
      {0x11, 1, static_cast<std::uint32_t>(-300)},     // row 1, column 4 + 1, sign-extended
      {0xF3, 2, 77},                                   // row 15, column 12 + 2
      {0x1F, 5, 9},                                    // column 60 + 5 wraps to 1
  };
  for (const Case& c : cases) {
    a.put_i32s(kPhase, {c.phase});
    put_u8(0x610002, c.byte);
    put_u8(0x610003, 0);
    EXPECT_EQ(call(kUWibble, 0x610000), c.expected) << c.byte;
    EXPECT_EQ(call(kVWibble, 0x610000), 0u) << "the V byte is 0";
    put_u8(0x610003, c.byte);
    EXPECT_EQ(call(kVWibble, 0x610000), c.expected) << c.byte;
  }
}

TEST_F(TextureWibble, ApplyScrollsWibblesAndWrapsEachFaceOfThePackets) {
  region_zero();
  a.put(kList - 8, std::uint32_t{5});  // not a wibble list: reported, the packets still run
  object(1, 0);
  object(2, 0x80);
  a.put(kViewFrame, std::uint32_t{16});
  a.put_i16s(kSine + 128 + 2 * 9, {512});  // row 1, column 8 + phase 1: two texels

  // Packet 1: U speed 2560 gives a scroll of 10 texels at frame 16, rate 64 a
  // phase of 1. Its first face straddles the U boundary (250..260 texels,
  // period 8); the second is neither textured nor scrollable.
  packet(kList, 1, 2560, 0, 64, 2);
  face_entry(kList + 16, {240, 10, 0, 0x12, 250, 20, 0, 0, 245, 30, 0, 0, 242, 40, 0, 0});
  face_entry(kList + 32, {0, 0, 0, 0, 1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 0, 0});
  face(kFaces, 0x21, 0x22, 8);            // length 34: its low two bits are ignored
  face(kFaces + 32, 0x00, 32, 0);
  // Packet 2 covers a skipped object; then the end of the list.
  const std::uint32_t second = kList + 16 + 32;
  packet(second, 2, 2560, 0, 0, 1);
  face_entry(second + 16, {9, 9, 0, 0, 9, 9, 0, 0, 9, 9, 0, 0, 9, 9, 0, 0});
  a.put(second + 32, std::uint32_t{0});

  call(kApply, 0);

  EXPECT_EQ(coordinates(kFaces), (Bytes{186, 12, 196, 20, 191, 30, 188, 40}));
  EXPECT_EQ(coordinates(kFaces + 32), (Bytes{10, 0, 11, 1, 12, 2, 13, 3}));
  EXPECT_EQ(a.i32(kPhase), 1);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"assert", {0x533A04}, ""},
                                                {"assert", {0x5339E4}, ""},
                                                {"assert", {0x5339C4}, ""}}));
}

TEST_F(TextureWibble, ApplyDoesNothingWithoutARegionOrAList) {
  region_zero();
  a.put(kList, std::uint32_t{0});
  a.put(region_record(1) + 44, std::uint32_t{0});
  for (std::uint32_t region : {0xFFFFFFFFu, 255u, 1u, 0u}) call(kApply, region);
  EXPECT_TRUE(a.host.seen.empty());
  EXPECT_EQ(coordinates(kFaces), (Bytes(8, 0)));
}

TEST_F(TextureWibble, AWrapOfPeriodZeroThatStraddlesIsARuntimeError) {
  region_zero();
  object(1, 0);
  packet(kList, 1, 0, 0, 0, 1);
  face_entry(kList + 16, {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  face(kFaces, 0x21, 32, 0);
  // U 255 texels plus a 16-texel wibble on vertex 0 crosses 256; the others stay below.
  put_u8(kList + 16 + 2, 0x10);
  a.put_i16s(kSine + 128, {16 * 256});
  try {
    kits->render_kit.apply_texture_wib(0);
    ADD_FAILURE() << "no runtime error";
  } catch (const runtime::RetailFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("M3D_ApplyTextureWib"), std::string::npos) << failure.what();
  }
}

TEST_F(TextureWibble, PrepareMarksTheAxesWhoseWibbleRowsAreBelowTwo) {
  packet(kList, 1, 0, 0, 0, 1);
  face_entry(kList + 16, {0, 0, 0x1F, 0x20, 0, 0, 0x0F, 0x00, 0, 0, 0, 0, 0, 0, 0, 0});
  const std::uint32_t second = kList + 32;
  packet(second, 1, 0, 0, 0, 2);
  face_entry(second + 16, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  face_entry(second + 32, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x35, 0x11});
  a.put(second + 48, std::uint32_t{0});
  put_u8(second + 48 + 14, 7);  // past the end: untouched

  call(kPrepare, kList);
  EXPECT_EQ(u8(kList + 14), 1);
  EXPECT_EQ(u8(kList + 15), 0);
  EXPECT_EQ(u8(second + 14), 0);  // row 3 on the last vertex of its second face
  EXPECT_EQ(u8(second + 15), 1);
  EXPECT_EQ(u8(second + 48 + 14), 7);
  EXPECT_TRUE(a.host.seen.empty());

  call(kPrepare, 0);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"assert", {0x533D30}, ""}}));
}

}  // namespace
}  // namespace plankrun::testing
