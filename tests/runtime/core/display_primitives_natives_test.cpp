// Display primitives by retail address: the packets they write into the
// primitive buffer, how they link them into the ordering table, the dim
// level's steps at each frame rate, and the frame mirrored left to right.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kCalcPolyBufferEnd = 0x466BE0, kDrawDimOverlay = 0x466DE0, kFlipPrimitives = 0x467610,
                        kAddQuad = 0x468350, kAddRect = 0x4684F0;
constexpr std::uint32_t kBuffer = 0x45000000;
constexpr std::uint32_t kTable = 0x45100000;  // four 8-byte entries
constexpr std::uint32_t kPrimitives = 0x45200000;
constexpr std::uint32_t kViewRecord = 0x45300000;
constexpr std::uint32_t kMinusOne = 0xBF800000;
constexpr std::uint32_t kNext = 0x560FD0, kEnd = 0x568628, kDim = 0x56A924;

class Primitives : public KitsArena {
 protected:
  void SetUp() override {
    put_u32(0x560FD4, kBuffer);
    put_u32(kBuffer + 0x84, kTable);
    put_u32(kBuffer + 0x88, kTable + 16);
    put_u32(kBuffer + 0xB0, kPrimitives);
    put_u32(0x561150, 0x1000);
    put_u32(0x29DA394, 640);
    put_u32(0x29DA398, 480);
    a.put<std::uint16_t>(0x527D50, 512);
    a.put<std::uint16_t>(0x527D54, 240);
    put_u32(0x563A38, kViewRecord);
    a.put<std::int16_t>(kViewRecord + 8, -7);
    // The chain runs from the last entry down to the first, then ends.
    for (std::uint32_t e = 1; e < 4; ++e) put_u32(kTable + 8 * e, kTable + 8 * (e - 1));
    put_u32(kTable, 0);
    put_u32(kNext, kPrimitives);
    call(kCalcPolyBufferEnd);
    a.services.scripted["engine_0042fc60"] = {4, 4, 4, 4};
    replay();
  }
  void TearDown() override { runtime::framepacing::pacing() = saved_pacing_; }

  std::uint16_t u16(std::uint32_t address) const { return a.get<std::uint16_t>(address); }
  std::vector<std::uint16_t> vertices(std::uint32_t packet) const {
    std::vector<std::uint16_t> out;
    for (std::uint32_t i = 0; i < 8; ++i) out.push_back(u16(packet + 8 + 2 * i));
    return out;
  }
  static void pace(bool fine, double tick_step) {
    runtime::framepacing::pacing().fine_steps = fine;
    runtime::framepacing::pacing().tick_step = tick_step;
  }

 private:
  runtime::framepacing::PacingRecord saved_pacing_ = runtime::framepacing::pacing();
};

TEST_F(Primitives, TheBufferEndIsTheBasePlusTheAreaSize) { EXPECT_EQ(u32(kEnd), kPrimitives + 0x1000); }

TEST_F(Primitives, ARectIsAWidenedBlackQuadScaledToTheScreen) {
  call(kAddRect, 10, 20, 100, 50);
  EXPECT_EQ(vertices(kPrimitives), (std::vector<std::uint16_t>{12, 40, 138, 40, 12, 142, 138, 142}));
  EXPECT_EQ(u32(kPrimitives + 4), 0x28000000u);
  EXPECT_EQ(u32(kPrimitives + 0x18), std::bit_cast<std::uint32_t>(-7.0f));
  // Linked first into the ordering-table start, which kept its old link.
  EXPECT_EQ(u32(kTable + 16), kPrimitives);
  EXPECT_EQ(u32(kPrimitives), kTable + 8);
  EXPECT_EQ(u32(kNext), kPrimitives + 28);

  // A second quad comes before the first; at the table's first entry the depth is -1.
  put_u32(kBuffer + 0x88, kTable);
  call(kAddQuad, 0, 0, 1, 0, 1, 1, 0, 1, 0x00112233);
  EXPECT_EQ(u32(kPrimitives + 28 + 4), 0x28112233u);
  EXPECT_EQ(u32(kPrimitives + 28 + 0x18), kMinusOne);
  EXPECT_EQ(u32(kTable), kPrimitives + 28);
}

TEST_F(Primitives, TheDimLevelStepsByTheFrameRateAndStopsAbove39) {
  struct Case {
    bool fine;
    double tick_step;
    std::int32_t from;
    std::int32_t to;
  };
  const Case cases[] = {{false, 2.0, 0, 4}, {false, 2.0, 36, 40}, {false, 2.0, 38, 42}, {false, 2.0, 39, 43},
                        {false, 2.0, 40, 40}, {false, 2.0, 42, 42}, {true, 1.0, 38, 40}, {true, 1.0, 39, 41},
                        {true, 0.5, 38, 39},  {true, 0.5, 39, 40},  {true, 0.5, 40, 40}};
  for (const Case& c : cases) {
    pace(c.fine, c.tick_step);
    put_u32(kDim, static_cast<std::uint32_t>(c.from));
    call(kDrawDimOverlay);
    EXPECT_EQ(a.get<std::int32_t>(kDim), c.to) << c.from << " at " << c.tick_step;
  }

  // From 0 at 30 frames a second: 4, 8, ..., 40, and it stays.
  pace(false, 2.0);
  put_u32(kDim, 0);
  std::vector<std::int32_t> levels;
  for (int frame = 0; frame < 11; ++frame) {
    put_u32(kNext, kPrimitives);
    call(kDrawDimOverlay);
    levels.push_back(a.get<std::int32_t>(kDim));
  }
  EXPECT_EQ(levels, (std::vector<std::int32_t>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 40}));
}

TEST_F(Primitives, TheDimOverlayIsADrawModeBeforeAGreyQuadInTheSecondEntry) {
  put_u32(kDim, 10);
  call(kDrawDimOverlay);
  EXPECT_EQ(u32(kNext), kPrimitives + 44);
  const std::uint32_t quad = kPrimitives, mode = kPrimitives + 28;
  EXPECT_EQ(u32(quad + 4), 0x2A0E0E0Eu);
  EXPECT_EQ(vertices(quad), (std::vector<std::uint16_t>{0, 0, 640, 0, 0, 480, 640, 480}));
  EXPECT_EQ(u32(quad + 0x18), kMinusOne);
  EXPECT_EQ((std::vector<std::uint32_t>{u32(mode + 4), u32(mode + 8), u32(mode + 12)}),
            (std::vector<std::uint32_t>{0xE1000640, kMinusOne, 0}));
  EXPECT_EQ(u32(kTable + 8), mode);
  EXPECT_EQ(u32(mode), quad);
  EXPECT_EQ(u32(quad), kTable);
}

TEST_F(Primitives, ADimOverlayThatDoesNotFitWritesNothingButTheLevel) {
  put_u32(kDim, 0);
  put_u32(kNext, kPrimitives + 0x1000 - 43);
  call(kDrawDimOverlay);
  EXPECT_EQ(u32(kNext), kPrimitives + 0x1000 - 43);
  EXPECT_EQ(u32(kTable + 8), kTable);
  EXPECT_EQ(u32(kDim), 4u);

  // Exactly 44 bytes left fit.
  put_u32(kNext, kPrimitives + 0x1000 - 44);
  call(kDrawDimOverlay);
  EXPECT_EQ(u32(kNext), kPrimitives + 0x1000);

  // The software renderer has no overlay and no step.
  put_u32(0x29DA3A0, 1);
  put_u32(kNext, kPrimitives);
  call(kDrawDimOverlay);
  EXPECT_EQ(u32(kDim), 8u);
  EXPECT_EQ(u32(kNext), kPrimitives);
}

// One packet of each kind linked into the table, its x words at offsets 8 + 4k (a filler elsewhere).
TEST_F(Primitives, MirroringTwiceRestoresEveryHandledPacketAndSkipsTheOthers) {
  const std::uint8_t codes[] = {0x20, 0x24, 0x28, 0x2C, 0x30, 0x34, 0x38, 0x3C, 0x40, 0x50, 0x68, 0x2A, 0x64, 0x29};
  std::vector<std::uint32_t> packets;
  std::uint32_t p = kPrimitives;
  for (std::uint8_t code : codes) {
    put_u32(p + 4, 0x00808080 | (std::uint32_t{code} << 24));
    for (std::uint32_t i = 0; i < 20; ++i) a.put<std::uint16_t>(p + 8 + 2 * i, static_cast<std::uint16_t>(100 + i));
    put_u32(p, u32(kTable + 16));
    put_u32(kTable + 16, p);
    packets.push_back(p);
    p += 0x40;
  }
  const auto snapshot = [&] {
    std::vector<std::uint16_t> words;
    for (std::uint32_t q : packets) {
      for (std::uint32_t i = 0; i < 20; ++i) words.push_back(u16(q + 8 + 2 * i));
    }
    return words;
  };
  const std::vector<std::uint16_t> before = snapshot();
  call(kFlipPrimitives);
  // The flat quad: its four x words at +8, +0xC, +0x10, +0x14 mirrored, its y words kept.
  const std::uint32_t quad = packets[2];
  EXPECT_EQ(vertices(quad), (std::vector<std::uint16_t>{540, 101, 538, 103, 536, 105, 534, 107}));
  // The shaded textured quad: +8, +0x14, +0x20, +0x2C.
  const std::uint32_t gt4 = packets[7];
  EXPECT_EQ((std::vector<std::uint16_t>{u16(gt4 + 8), u16(gt4 + 0xA), u16(gt4 + 0x14), u16(gt4 + 0x20),
                                        u16(gt4 + 0x2C), u16(gt4 + 0x2E)}),
            (std::vector<std::uint16_t>{540, 101, 534, 528, 522, 119}));
  // The dim quad, the sprite and the raw-texture variant are untouched.
  const std::vector<std::uint16_t> after = snapshot();
  for (std::size_t k = 11; k < packets.size(); ++k) {
    EXPECT_TRUE(std::equal(after.begin() + 20 * k, after.begin() + 20 * (k + 1), before.begin() + 20 * k)) << k;
  }
  call(kFlipPrimitives);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Primitives, AFloatPolygonMirrorsEachVertexByItsSize) {
  for (std::uint32_t textured : {0u, 1u}) {
    const std::uint32_t p = kPrimitives;
    const std::uint32_t size = textured != 0 ? 28 : 20;
    put_u32(p + 4, 0xB0000000);
    put_u32(p + 0x10, textured);
    put_u32(p + 0x14, 3);
    const float xs[] = {0.25f, 100.5f, 639.75f};
    for (std::uint32_t i = 0; i < 3; ++i) {
      a.put<float>(p + 0x18 + i * size, xs[i]);
      a.put<float>(p + 0x1C + i * size, 9.0f);
    }
    a.put<float>(p + 0x18 + 3 * size, 1.0f);  // past the count
    put_u32(p, u32(kTable));
    put_u32(kTable, p);
    call(kFlipPrimitives);
    for (std::uint32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(a.get<float>(p + 0x18 + i * size), 640.0f - xs[i]) << textured;
      EXPECT_EQ(a.get<float>(p + 0x1C + i * size), 9.0f);
    }
    EXPECT_EQ(a.get<float>(p + 0x18 + 3 * size), 1.0f);
    put_u32(kTable, u32(p));
  }
  // A count of 0 or less mirrors nothing.
  put_u32(kPrimitives + 0x14, static_cast<std::uint32_t>(-1));
  put_u32(kTable, kPrimitives);
  a.put<float>(kPrimitives + 0x18, 5.0f);
  call(kFlipPrimitives);
  EXPECT_EQ(a.get<float>(kPrimitives + 0x18), 5.0f);
}

TEST_F(Primitives, AnEmptyTableMirrorsNothing) {
  a.put<std::uint16_t>(kTable + 4, 0);
  call(kFlipPrimitives);
  EXPECT_EQ(u32(kTable + 24), kTable + 16);
  EXPECT_EQ(u32(kTable + 4), 0u);
}

}  // namespace
}  // namespace plankrun::testing
