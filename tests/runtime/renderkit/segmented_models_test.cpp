#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/renderkit/animated_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kRenderModel = 0x4610F0, kSuperItem = 0x4604F0;
constexpr std::uint32_t kCamera = 0x780000, kPose = 0x760000, kPartModels = 0x790000, kLighting = 0x7A0000;
constexpr std::uint32_t kPartBone = 0x564340, kObjectView = 0x563B10, kColourMatrix = 0x6A3EC8;
constexpr std::uint32_t kPaletteTable = 0x7B0000;

// One submission seen: its callee, words and the part's model-state words.
struct Submission {
  std::string callee;
  std::vector<std::uint32_t> args;
  std::string bone;  // the 24 bytes at 0x564340
  std::uint32_t hidden;
  bool operator==(const Submission&) const = default;
};

struct Segmented : AnimatedFixture {
  Segmented() {
    parts(3);
    a.put(0x5620E0, kCamera);
    a.put_i16s(kCamera + 116, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    a.put_i16s(kObject + 280, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    a.put(kObject + 4, std::uint16_t{4});
    a.put(kObject + 312, kPose);
    a.put(kObject + 64, kLighting);
    a.put(kRegion + 40, kPaletteTable);
    for (std::uint32_t i = 0; i < 3; ++i) {
      a.put(kModels + 4 * i, model(i));
      a.put_i16s(model(i) + 2, {2, 1});
      put_identity_bone(kPose + 24 * i, {static_cast<int>(i), 0, 0});
    }
    a.host.during = [this](const SeenCall& call) {
      if (call.name == "engine_00461b10" || call.name == "engine_00461b50") {
        seen.push_back({call.name, call.args, a.bytes(kPartBone, 24), u32(0x563AF4)});
      }
      if (call.name == "engine_004d11d0") colours.push_back(a.i16s(kColourMatrix, 9));
    };
  }
  static constexpr std::uint32_t model(std::uint32_t i) { return kPartModels + 0x100 * i; }
  std::string bone(std::uint32_t slot) const { return a.bytes(kPose + 24 * slot, 24); }
  Submission state(std::uint32_t part, std::uint32_t flags, std::uint32_t slot, std::uint32_t hidden = 0,
                   const char* callee = "engine_00461b10") const {
    return {callee, {model(part), flags}, bone(slot), hidden};
  }

  std::vector<Submission> seen;
  std::vector<std::vector<int>> colours;
};

TEST_F(Segmented, PartsTakeTheirFlagsMappedSlotsAndTheFastPath) {
  a.put(kObject + 328, std::uint32_t{1u << 1});  // part 1 hidden
  a.put(kObject + 332, std::uint32_t{1});
  put_bytes(kObject + 336, {2, 0, 1});
  a.put(kObject + 11476, std::uint32_t{2});
  a.put(kObject + 11480, std::uint32_t{7});
  call(kRenderModel, kObject);
  EXPECT_EQ(seen, (std::vector<Submission>{state(0, 2, 2), state(1, 4, 0, 1), state(2, 0x100, 1)}));
  EXPECT_EQ(u32(0x563AE0), 0u);
  EXPECT_EQ(u32(0x563A58), kPaletteTable);
  EXPECT_EQ(u32(0x563A84), kPaletteTable);

  seen.clear();
  a.put(kObject + 332, std::uint32_t{0});
  put_u8(kRegion + 58, 1);
  a.put(kObject + 328, std::uint32_t{1u << 1});
  call(kRenderModel, kObject);
  EXPECT_EQ(seen, (std::vector<Submission>{state(0, 2, 0, 0, "engine_00461b50"), state(1, 4, 1, 1, "engine_00461b50"),
                                           state(2, 0, 2, 0, "engine_00461b50")}))
      << "without the part map, no part takes flag 0x100";
  a.put(kObject + 4, std::uint16_t{4 | 0x400});
  seen.clear();
  call(kRenderModel, kObject);
  EXPECT_EQ(seen.at(0).callee, "engine_00461b10");
}

TEST_F(Segmented, AHiddenPartBitIsTheIndexModulo32) {
  parts(34);
  for (std::uint32_t i = 3; i < 34; ++i) a.put(kModels + 4 * i, model(0));
  a.put(kObject + 4, std::uint16_t{0});  // the pose from the decompressed animation
  a.host.answers["engine_00430920"] = kPose;
  a.put(kObject + 328, std::uint32_t{1u << 1});
  call(kRenderModel, kObject);
  ASSERT_EQ(seen.size(), 34u);
  EXPECT_EQ(seen[1].args[1], 4u);
  EXPECT_EQ(seen[33].args[1], 4u);
  EXPECT_EQ(seen[32].args[1], 0u);
  EXPECT_EQ(calls("engine_00430920").at(0).args, (std::vector<std::uint32_t>{kObject}));
}

TEST_F(Segmented, LitPartsTakeTheLevelLightingFromLevel10ExceptLevel13) {
  put_u8(model(0), 0x04);
  a.put_i16s(kLighting + 20, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  const std::uint32_t row10 = 0x53DB80 + 52 * 10;
  a.put_i16s(row10 + 20, {11, 12, 13, 14, 15, 16, 17, 18, 19});
  for (std::uint32_t level : {9u, 13u, 10u}) {
    a.put(0x56A898, level);
    call(kRenderModel, kObject);
  }
  EXPECT_EQ(colours, (std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6, 7, 8, 9},
                                                    {1, 2, 3, 4, 5, 6, 7, 8, 9},
                                                    {11, 12, 13, 14, 15, 16, 17, 18, 19}}));
  const std::vector<SeenCall> lit = calls("engine_004d11d0");
  ASSERT_EQ(lit.size(), 3u);
  EXPECT_EQ(lit[0].args, (std::vector<std::uint32_t>{model(0) + 28 + 16, 1, 0x7FF01754, 1}));
  EXPECT_EQ(lit[0].text, a.bytes(0x7FF01754, 18));
}

TEST_F(Segmented, ANegativePartWordSubmitsNothingAndAMirroredObjectIsRestored) {
  put_u8(kObject + 216, 2);
  a.put(kObject + 136, std::int32_t{-1});
  a.put_i16s(kObject + 280, {4096, 1, 2, 3, 4096, 5, 6, 7, 4096});
  a.put_i32s(kObject + 8, {5 * 4096, 0, 0});
  const std::vector<int> before = a.i16s(kObject + 280, 9);
  call(kRenderModel, kObject);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(a.i16(0x563B08), 1);
  EXPECT_EQ(a.i16s(kObject + 280, 9), before);
  EXPECT_EQ(a.i16(kObjectView), -4096) << "the view matrix is of the mirrored object";
  EXPECT_EQ(a.i32(kObjectView + 20), 5);
}

TEST_F(Segmented, SuperItemsHideModelsOfBit0x20AndAlwaysTakeTheGeometryState) {
  put_u8(kRegion + 58, 1);
  put_u8(model(2), 0x20);
  put_u8(kObject + 216, 2);
  a.put(kObject + 328, std::uint32_t{1});
  const std::vector<int> before = a.i16s(kObject + 280, 9);
  call(kSuperItem, kObject);
  EXPECT_EQ(u32(0x563AE0), 1u);
  EXPECT_EQ(seen, (std::vector<Submission>{state(0, 6, 0, 1), state(1, 0, 1), state(2, 4, 2, 1)}));
  EXPECT_EQ(a.i16s(kObject + 280, 9), before);
  EXPECT_EQ(a.i16(0x563B08), 1);

  seen.clear();
  a.put(kObject + 136, std::int32_t{-1});
  a.put(kObjectView, std::int16_t{0});
  a.put(0x563A58, std::uint32_t{0});
  call(kSuperItem, kObject);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(a.i16(kObjectView), -4096);
  EXPECT_EQ(u32(0x563A58), kPaletteTable);
  EXPECT_TRUE(calls("engine_004d11d0").empty());
}

TEST_F(Segmented, AVisiblePartTurnsItsJointWhenThePartWordOrByte220AsksForIt) {
  put_identity_bone(kPose + 48, {3, 4, 5});
  struct Case {
    std::uint32_t word, byte220, hidden_mask;
    std::vector<int> ir;
  };
  const Case cases[] = {
      {0, 1, 0, {3, 4, 5}},
      {0x01000000, 0, 0, {3, 4, 5}},
      {0, 0, 0, {0, 0, 4096}},       // the last column of the part's rotation
      {0, 1, 1u << 2, {0, 0, 4096}},  // a hidden part turns no joint
  };
  for (const Case& c : cases) {
    a.put(kObject + 136, c.word);
    put_u8(kObject + 220, static_cast<int>(c.byte220));
    a.put(kObject + 328, c.hidden_mask);
    call(kRenderModel, kObject);
    EXPECT_EQ(a.reg16(0xB0, 3), c.ir) << c.word << " " << c.byte220 << " " << c.hidden_mask;
  }
}

TEST_F(Segmented, AnUnloadedRegionOrAModelIndexIsReportedAndTheDrawGoesOn) {
  put_u8(kRegion + 10, 0);
  a.put(kObject + 26, std::uint16_t{3});
  call(kRenderModel, kObject);
  call(kSuperItem, kObject);
  EXPECT_EQ(asserts(), (std::vector<std::uint32_t>{0x533984, 0x53394C, 0x533984, 0x53394C}));
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
}  // namespace plankrun::testing
