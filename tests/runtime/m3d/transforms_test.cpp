/*
 * Checks the m3d kit's vertex transform, object scaling, transform composition and hook transform
 * against worked fixed-point results. Inputs are written as guest records and register values, one
 * kit call runs, and the output record or registers are compared. Two translation layouts occur:
 * short transform records keep 16-bit halves at +18, while matrix records keep 32-bit words at
 * +20. The cases concentrate on where a step saturates, wraps or rounds down, because the routines
 * differ in this.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/m3d/m3d_kit.h"
#include "tests/support/fault_text.h"
#include "tests/support/math_arena.h"
#include "tests/support/world_fixture.h"

namespace plankrun::testing {
namespace {

using Gte = runtime::guest::RuntimeGteRegisterFileView;
using V = std::vector<int>;

constexpr std::uint32_t kModel = 0x500000;
constexpr std::uint32_t kOut = 0x510000;
constexpr std::uint32_t kPosition = 0x520000;
constexpr std::uint32_t kA = 0x530000;
constexpr std::uint32_t kB = 0x530040;
constexpr std::uint32_t kObject = 0x540000;

const V kIdentity = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};

struct Transforms : ::testing::Test {
  void SetUp() override {
    // An identity matrix with zero translation and position lets vertices through unchanged, so a
    // test sets only what it wants to see act.
    a.set_reg16(Gte::kLightColour, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    a.set_reg32(Gte::kTranslation, {0, 0, 0});
    a.put_i32s(kPosition, {0, 0, 0});
  }
  // A short transform record: nine elements, then the i16 translation at +18.
  void put_transform(std::uint32_t address, const V& rotation, const V& translation) {
    for (std::size_t i = 0; i < 9; ++i) a.put<std::int16_t>(address + 2 * i, rotation[i]);
    for (std::size_t i = 0; i < 3; ++i) a.put<std::int16_t>(address + 18 + 2 * i, translation[i]);
  }
  // Vertex record i of the output buffer: x, y, z, outcode.
  V record(int i) const {
    return {a.i16(kOut + 8 * i), a.i16(kOut + 8 * i + 2), a.i16(kOut + 8 * i + 4),
            a.get<std::uint16_t>(kOut + 8 * i + 6)};
  }

  MathArena a;
  runtime::m3d::M3dKit m3d{a.memory, a.services};
};

// The outcode bits are 0x0001 for z < 0, 0x0002 for y < 0, 0x0004 for x < 0, 0x0008 for z above
// the limit, 0x0200 for y > 0 and 0x0400 for x > 0. A coordinate of exactly zero sets neither sign
// bit. The return value is the AND over the vertices, starting from all six bits (0x060F), which
// is why an empty model returns that and stores nothing.
TEST_F(Transforms, VerticesGetOutcodesAndTheAndOfThem) {
  a.put<std::uint32_t>(kOut, 0xDEADBEEF);
  put_psx_model(a, kModel, {});
  EXPECT_EQ(m3d.transform_vertices(kModel, kOut, 10, kPosition), 0x060Fu) << "no vertex: every side";
  EXPECT_EQ(a.get<std::uint32_t>(kOut), 0xDEADBEEFu);

  // Each vertex plus the position words; the limit is compared signed.
  put_psx_model(a, kModel, {.vertices = {{0, 0, 5}, {-5, 0, 11}, {3, -2, -1}, {0, 7, 10}}});
  a.put_i32s(kPosition, {0, 0, 0});
  EXPECT_EQ(m3d.transform_vertices(kModel, kOut, 10, kPosition), 0u) << "one vertex on the line";
  EXPECT_EQ(record(0), (V{0, 0, 5, 0}));
  EXPECT_EQ(record(1), (V{-5, 0, 11, 0x0004 | 0x0008}));
  EXPECT_EQ(record(2), (V{3, -2, -1, 0x0400 | 0x0002 | 0x0001}));
  EXPECT_EQ(record(3), (V{0, 7, 10, 0x0200})) << "z equal to the limit is not beyond it";

  put_psx_model(a, kModel, {.vertices = {{1, 1, 5}, {2, -1, 6}}});
  a.put_i32s(kPosition, {10, 0, 0});
  // The y signs differ (1 and -1), so their bits cancel in the AND. An unsigned comparison would
  // treat the limit -1 as the largest value and lose 0x0008.
  EXPECT_EQ(m3d.transform_vertices(kModel, kOut, -1, kPosition), 0x0400u | 0x0008u)
      << "all at x > 0 and beyond a limit of -1";
}

TEST_F(Transforms, OutcodesUseTheFullValueWhileTheLowHalvesAreStored) {
  put_psx_model(a, kModel, {.vertices = {{0, 0, 0}}});
  // As 16-bit halves these become -5, 0 and 4464, which would give x < 0, no y bit and a z below
  // the limit of 5000. The expected bits come from the full values instead.
  a.set_reg32(Gte::kTranslation, {65531, -65536, 70000});
  EXPECT_EQ(m3d.transform_vertices(kModel, kOut, 5000, kPosition), 0x0400u | 0x0002u | 0x0008u);
  EXPECT_EQ(record(0), (V{-5, 0, 4464, 0x0400 | 0x0002 | 0x0008}));

  // The sum goes into ir as its low 16 bits, through the light colour matrix.
  a.set_reg32(Gte::kTranslation, {0, 0, 0});
  a.set_reg16(Gte::kLightColour, {8192, 0, 0, 0, 4096, 0, 0, 0, -4096});
  put_psx_model(a, kModel, {.vertices = {{100, 0, 3}}});
  // 100 + 65536 keeps only 100 in its low half, which the matrix doubles to 200. The z row negates
  // 3, setting the z < 0 bit.
  a.put_i32s(kPosition, {65536, 0, 0});
  m3d.transform_vertices(kModel, kOut, 10, kPosition);
  EXPECT_EQ(record(0), (V{200, 0, -3, 0x0400 | 0x0001}));
}

TEST_F(Transforms, TheVertexAfterTheLastIsReadAheadOfTheStore) {
  put_psx_model(a, kModel, {.vertices = {{1, 2, 3}}});
  a.put<std::uint32_t>(kOut + 4, 0xDEADBEEF);
  // Blocks the vertex after the only one. The loop still reads it, so the memory behind a vertex
  // list has to be readable.
  a.refuse(kModel + 36, kModel + 42);
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { m3d.transform_vertices(kModel, kOut, 10, kPosition); }),
            "retail memory read of 2 bytes at 0x00500024 is outside every region");
  EXPECT_EQ(a.get<std::uint32_t>(kOut + 4), 0xDEADBEEFu) << "vertex 0 is stored after the read-ahead";
}

TEST_F(Transforms, ScaleObjectMatrixScalesEachColumnBySaturatingShifts) {
  put_world_object(a, kObject, {.scale = {4096, 4096, 4096}});
  const V m = {20000, 1, -3, -20000, 3, 4, 100, 5, 6};
  for (std::size_t i = 0; i < 9; ++i) a.put<std::int16_t>(kA + 2 * i, m[i]);
  a.put_i32s(kA + 20, {7, 8, 9});
  // A scale of 1.0 on each axis changes nothing, so the second call below starts from the same
  // elements and tail.
  m3d.scale_object_matrix(kObject, kA);
  EXPECT_EQ(a.i16s(kA, 9), m);

  put_world_object(a, kObject, {.scale = {8192, 4096, 2048}});
  m3d.scale_object_matrix(kObject, kA);
  // Column 0 doubles and clamps at both ends. Column 2 halves with a shift that rounds down, so -3
  // becomes -2, not -1.
  EXPECT_EQ(a.i16s(kA, 9), (V{32767, 1, -2, -32768, 3, 2, 200, 5, 3}));
  EXPECT_EQ(a.i32s(kA + 20, 3), (V{7, 8, 9}));
  // IR0 is left holding the scale of the last column.
  EXPECT_EQ(a.reg16(Gte::kIr0, 1), (V{2048}));
}

TEST_F(Transforms, ComposeTransforms) {
  const V rz = {0, -4096, 0, 4096, 0, 0, 0, 0, 4096};  // a quarter turn about z
  const V rz_transposed = {0, 4096, 0, -4096, 0, 0, 0, 0, 4096};

  put_transform(kA, kIdentity, {0, 0, 0});
  put_transform(kB, rz, {1, 2, 3});
  m3d.compose_transforms(kOut, kA, kB);
  EXPECT_EQ(a.i16s(kOut, 12), (V{0, -4096, 0, 4096, 0, 0, 0, 0, 4096, 1, 2, 3})) << "identity a gives b";

  // out = b x a-transposed, translation = a x bt >> 12 + at; out may be b.
  put_transform(kA, rz, {10, 20, 30});
  put_transform(kB, kIdentity, {1, 2, 3});
  // a turns (1, 2, 3) into (-2, 1, 3), and adding (10, 20, 30) gives (8, 21, 33). Writing over b
  // shows that its values are not needed after they are overwritten.
  m3d.compose_transforms(kB, kA, kB);
  EXPECT_EQ(a.i16s(kB, 9), rz_transposed);
  EXPECT_EQ(a.i16s(kB + 18, 3), (V{8, 21, 33}));

  // Results saturate in 16 bits.
  put_transform(kA, {8192, 0, 0, 0, 4096, 0, 0, 0, 4096}, {32767, 0, 0});
  put_transform(kB, {30000, 0, 0, 0, 4096, 0, 0, 0, 4096}, {1, 0, 0});
  // Element 0 would be 60000 and the x translation 2 * 1 + 32767 = 32769; both clamp to 32767.
  m3d.compose_transforms(kOut, kA, kB);
  EXPECT_EQ(a.i16s(kOut, 12), (V{32767, 0, 0, 0, 4096, 0, 0, 0, 4096, 32767, 0, 0}));
}

TEST_F(Transforms, ComposeWithTranspose) {
  const V rz = {0, -4096, 0, 4096, 0, 0, 0, 0, 4096};
  const V rz_transposed = {0, 4096, 0, -4096, 0, 0, 0, 0, 4096};

  // a = identity: out = (R-transposed, at - R-transposed x t >> 12); out may be b.
  put_transform(kA, kIdentity, {5, 5, 5});
  put_transform(kB, rz, {100, 200, 300});
  // The transposed turn takes (100, 200, 300) to (200, -100, 300), which is then subtracted from
  // a's translation.
  m3d.compose_with_transpose(kB, kA, kB);
  EXPECT_EQ(a.i16s(kB, 9), rz_transposed);
  EXPECT_EQ(a.i16s(kB + 18, 3), (V{5 - 200, 5 + 100, 5 - 300}));

  // b = identity: out = a transposed.
  put_transform(kA, rz, {0, 0, 0});
  put_transform(kB, kIdentity, {0, 0, 0});
  m3d.compose_with_transpose(kOut, kA, kB);
  EXPECT_EQ(a.i16s(kOut, 12), (V{0, 4096, 0, -4096, 0, 0, 0, 0, 4096, 0, 0, 0}));

  // The translation wraps in 16 bits.
  put_transform(kA, kIdentity, {32767, 0, -32768});
  put_transform(kB, kIdentity, {-1, 0, 1});
  // Unlike compose_transforms, which clamps, 32767 + 1 becomes -32768 here, and -32768 - 1 becomes
  // 32767.
  m3d.compose_with_transpose(kOut, kA, kB);
  EXPECT_EQ(a.i16s(kOut + 18, 3), (V{-32768, 0, 32767}));
}

TEST_F(Transforms, HookTransformRunsThroughThePoseAndTheMatrix) {
  a.put_i16s(kA, {1, 2, 3});
  put_transform(kB, kIdentity, {10, 20, 30});
  for (std::size_t i = 0; i < 9; ++i) a.put<std::int16_t>(kOut + 2 * i, kIdentity[i]);
  a.put_i32s(kOut + 20, {100000, 0, -5});
  // The point goes through the pose first, giving (11, 22, 33), then through the matrix record
  // with its 32-bit translation. MAC keeps the full 100011 while IR clamps it. The record's matrix
  // and translation stay loaded in the light and background registers.
  m3d.apply_hook_transform(kA, kB, kOut);
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{100011, 22, 28}));
  EXPECT_EQ(a.reg16(Gte::kIr, 3), (V{32767, 22, 28}));
  EXPECT_EQ(a.reg32(Gte::kBackground, 3), (V{100000, 0, -5}));
  EXPECT_EQ(a.reg16(Gte::kLight, 9), kIdentity);

  // The pose step saturates before the matrix step.
  a.put_i16s(kA, {30000, 0, 0});
  put_transform(kB, kIdentity, {5000, 0, 0});
  a.put_i32s(kOut + 20, {1, 0, 0});
  // 35000 clamps to 32767 before the 1 is added, giving 32768. Without that clamp the result would
  // be 35001.
  m3d.apply_hook_transform(kA, kB, kOut);
  EXPECT_EQ(a.reg32(Gte::kMac, 3), (V{32768, 0, 0}));
}

}  // namespace
}  // namespace plankrun::testing
