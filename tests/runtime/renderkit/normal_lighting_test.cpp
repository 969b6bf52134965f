/*
 * Checks how the retail code at 0x4D11D0 turns a model's normals into packed light words. A normal
 * goes through the light matrix, is limited from below, goes through the colour matrix, gains the
 * background, is limited from above and is scaled to bytes in the table at kTable. Flags in the
 * normal can also append its light to the saved table, or replace the whole calculation by a copy
 * from there. The fixture starts with identity matrices and limits of 0 and 1, so a test changes
 * just the stage it is after.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "tests/runtime/renderkit/render_natives.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kLightNormals = 0x4D11D0;
constexpr std::uint32_t kNormals = 0x700000, kMatrix = 0x710000;
constexpr std::uint32_t kTable = 0x57E888, kSaved = 0x56E874, kPointer = 0x58F324;
constexpr std::uint32_t kGte = 0x6A3E00, kLight = kGte + 0x80, kColour = kGte + 0xC8, kBackground = kGte + 0x48;

struct NormalLighting : RenderNatives {
  NormalLighting() {
    a.put(0x518910, 1.0f / 4096);  // fixed point to float
    a.put(0x518484, 0.0f);         // lowest light component
    a.put(0x518D70, 1.0f);         // brightest colour
    a.put(0x519938, 255.0f);       // byte range
    a.put_i16s(kLight, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    a.put_i16s(kColour, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  }
  void normal(std::uint32_t i, int x, int y, int z, int flags) {
    a.put_i16s(kNormals + 8 * i, {x, y, z, flags});
  }
  // With matrix 0 the light matrix at kLight is used; otherwise the caller's takes its place.
  void light(std::uint32_t count, std::uint32_t matrix = 0, std::uint32_t reset = 0) {
    run(kLightNormals, kNormals, count, matrix, reset);
  }
};

TEST_F(NormalLighting, EachNormalIsTurnedClampedColouredAndStoredAsBytes) {
  struct Case {
    int x, y, z;
    float lowest, brightest;
    int colour_scale;
    std::uint32_t word;
  };
  // Scaling truncates: 0.25 x 255 is 63.75, stored as 0x3F, and 0.5 x 255 is 127.5, stored as
  // 0x7F. For rows 0 and 1 the brightest value is a threshold, and a component past it becomes
  // 1.0; row 2 becomes the brightest value itself.
  const Case cases[] = {
      {0, 0, 4096, 0, 1, 4096, 0xAB0000FF},         // row 2 lands in byte 0; byte 3 is kept
      {4096, 0, 0, 0, 1, 4096, 0xABFF0000},         // row 0 in byte 2
      {0, 4096, 0, 0, 1, 4096, 0xAB00FF00},
      {-4096, -4096, -4096, 0.25f, 1, 4096, 0xAB00003F},  // all below: l = (0, 0, 0.25)
      {4096, 4096, 4096, 0, 0.5f, 8192, 0xABFFFF7F},      // rows 0 and 1 limited to 1.0, row 2 to 0.5
  };
  for (const Case& c : cases) {
    a.put(0x518484, c.lowest);
    a.put(0x518D70, c.brightest);
    a.put_i16s(kColour, {c.colour_scale, 0, 0, 0, c.colour_scale, 0, 0, 0, c.colour_scale});
    // The low three bytes start nonzero, so a zero component has to be written, not merely left.
    a.put(kTable, 0xABCDEF01u);
    normal(0, c.x, c.y, c.z, 0);
    light(1);
    EXPECT_EQ(u32(kTable), c.word) << c.x << " " << c.y << " " << c.z;
  }
}

TEST_F(NormalLighting, ACallersMatrixReplacesTheLightMatrixAndTheBackgroundIsAdded) {
  // The normal (0, 0, 1) therefore comes out on row 0, the 0xFF in byte 2; the background's 0.5
  // gives the 0x7F in byte 1.
  a.put_i16s(kMatrix, {0, 0, 4096, 0, 4096, 0, 4096, 0, 0});  // x and z exchanged
  a.put(kBackground + 4, std::int32_t{2048});                 // row 1 + 0.5
  normal(0, 0, 0, 4096, 0);
  light(1, kMatrix, 0);
  EXPECT_EQ(u32(kTable), 0x00FF7F00u);
}

TEST_F(NormalLighting, SavedLightsAreAppendedAndSharedNormalsCopyThemWhole) {
  a.put(kSaved + 4, 0xAB123456u);
  normal(0, 0, 0, 4096, 0x01);
  // A shared normal holds a byte offset in place of x and y. It counts 8 per entry while saved
  // lights take 4, so 1 * 8 names the word at kSaved + 4.
  a.put(kNormals + 8, std::int32_t{0 * 8});
  a.put_i16s(kNormals + 14, {0x02});
  a.put(kNormals + 16, std::int32_t{1 * 8});
  a.put_i16s(kNormals + 22, {0x03});  // shared wins: not saved again
  light(3);
  EXPECT_EQ(u32(kSaved), 0x000000FFu);
  EXPECT_EQ(u32(kPointer), kSaved + 4);
  EXPECT_EQ(u32(kTable + 4), 0x000000FFu);
  EXPECT_EQ(u32(kTable + 8), 0xAB123456u);
}

TEST_F(NormalLighting, TheSavePointerIsResetWithoutAMatrixOrWithTheResetByte) {
  struct Case {
    std::uint32_t matrix, reset;
    bool resets;
  };
  // Just the low byte of the reset argument counts: 0x100 leaves the pointer alone. The zero count
  // shows that the reset does not depend on there being normals.
  for (const Case& c : {Case{0, 0, true}, Case{kMatrix, 0, false}, Case{kMatrix, 0x100, false},
                        Case{kMatrix, 1, true}}) {
    a.put(kPointer, kSaved + 40);
    a.put(kTable, 0x12345678u);
    light(0, c.matrix, c.reset);
    EXPECT_EQ(u32(kPointer), c.resets ? kSaved : kSaved + 40) << c.matrix << " " << c.reset;
    EXPECT_EQ(u32(kTable), 0x12345678u);
  }
}

TEST_F(NormalLighting, TheTablesAreBoundedByWhatFollowsThem) {
  auto& kit = kits->render_kit;
  // 2048 words from 0x57E888 end at 0x580888; one more would run over whatever is stored there.
  EXPECT_EQ(fault_text<std::runtime_error>([&kit] { kit.submit_geometry_packets(kNormals, 2049, 0, 0); }),
            "M3D_SubmitGeometryPackets: a model of 2049 normals is more than the light table holds (2048)");
  normal(0, 0, 0, 4096, 0x01);
  normal(1, 0, 0, 4096, 0x01);
  // One free slot is left: the first normal takes it and the second must fail. A matrix is passed
  // because a call without one would move the pointer back to the start.
  a.put(kPointer, kSaved + 4 * 2047);
  EXPECT_EQ(fault_text<std::runtime_error>([&kit] { kit.submit_geometry_packets(kNormals, 2, kMatrix, 0); }),
            "M3D_SubmitGeometryPackets: the saved light table is full (2048 lights)");
  EXPECT_EQ(u32(kPointer), kSaved + 4 * 2048);
  // The failure comes before the write, so the word past the table is untouched.
  EXPECT_EQ(u32(kSaved + 4 * 2048), 0u);
}

TEST_F(NormalLighting, TheByteIsRoundedAtTheCallersPrecisionBeforeItIsTruncated) {
  // 255 x 135425/4096 is 8431 - 2^-12: 8431 as a float (239 in the low byte), 8430 as a double (238).
  a.put(kBackground, std::int32_t{135425});
  // High enough that row 0, at about 33, is not limited to 1.0. The normal is zero, so the
  // background alone makes the colour.
  a.put(0x518D70, 100000.0f);
  normal(0, 0, 0, 0, 0);
  for (int precision : {0, 1}) {
    kits->render_kit.geometry.math.precision = precision;
    kits->render_kit.submit_geometry_packets(kNormals, 1, 0, 0);
    EXPECT_EQ((u32(kTable) >> 16) & 0xFF, precision == 0 ? 239u : 238u) << precision;
  }
}

}  // namespace
}  // namespace plankrun::testing
