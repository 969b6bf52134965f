// Camera rigs, called by retail address on guest rigs and anchor records.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

// Exercises a camera rig through its life: construction, filling from a 16-bit record, the update
// that derives a viewpoint, the matrix and its copies, blending two rigs, and destruction. A rig
// holds its inputs (anchor, offset, distance, orientation) and its outputs side by side, and the
// update must run before the outputs mean anything. Construction leaves several fields as they
// were, so the tests set those by hand afterwards. The frame step in guest memory is shared input
// that scales the blending of orientations.
constexpr std::uint32_t kConstruct = 0x4117F0, kScalarDelete = 0x411880, kFromRecord = 0x4118A0;
constexpr std::uint32_t kDestruct = 0x4119E0, kUpdate = 0x411A00, kBuildMatrix = 0x411C00;
constexpr std::uint32_t kCopyMatrix = 0x411C50, kGetPosition = 0x411C70, kGetTarget = 0x411CA0;
constexpr std::uint32_t kBlend = 0x411CE0;
constexpr std::uint32_t kRigA = 0x20000000, kRigB = 0x20000100, kRigOut = 0x20000200, kRecord = 0x20000300;
constexpr std::uint32_t kSkater = 0x20001000, kOut = 0x20000400, kFrameStep = 0x56865C;
constexpr int kLive = 0x5184D8, kRig = 0x5184DC, kBase = 0x5184B4;

using V = std::vector<int>;

struct CameraRigs : KitsArena {
  // A step of 256 is one tick, which leaves a blend fraction unchanged, as in 2048 * 256 >> 8 =
  // 2048.
  CameraRigs() { a.put(kFrameStep, 256u); }
  // Returns five words, the vtable address included, so a comparison also checks that the
  // orientation object is alive.
  V orientation(std::uint32_t rig, std::uint32_t at = 0x1C) const { return a.i32s(rig + at, 5); }
  void put_words(std::uint32_t at, V words) {
    for (std::size_t i = 0; i < words.size(); ++i) a.put(at + 4 * static_cast<std::uint32_t>(i), words[i]);
  }
  // A cleared rig on the anchor, with the distance and orientation given.
  void rig(std::uint32_t at, std::int16_t distance, V q = {0, 0, 0, 4096}) {
    // Construction has to come first, because it would overwrite the orientation written below
    // with the identity.
    method(kConstruct, at);
    a.put(at + 0x08, kSkater);
    a.put(at + 0x3C, distance);
    put_words(at + 0x20, q);
  }
};

TEST_F(CameraRigs, ClearingMakesIdentitiesAndKeepsFlagsAnchorDistanceAndMatrix) {
  // A fill pattern that is neither zero nor part of an identity separates the fields the
  // constructor writes from those it leaves alone.
  for (std::uint32_t at = 0; at < 0xB4; at += 4) a.put(kRigA + at, 0x11111111u);
  method(kConstruct, kRigA);
  EXPECT_EQ(u32(kRigA), static_cast<std::uint32_t>(kRig));
  for (const std::uint32_t q : {0x1Cu, 0x40u, 0x74u}) EXPECT_EQ(orientation(kRigA, q), (V{kLive, 0, 0, 0, 4096}));
  for (const std::uint32_t at : {0x0Cu, 0x30u, 0x54u, 0x68u, 0x88u}) EXPECT_EQ(a.i32s(kRigA + at, 3), (V{0, 0, 0}));
  for (const std::uint32_t at : {0x04u, 0x08u, 0x18u, 0x3Cu, 0x60u, 0x64u, 0x94u, 0xB0u}) {
    EXPECT_EQ(u32(kRigA + at), 0x11111111u) << at;
  }
  method(kDestruct, kRigA);
  // Destruction puts the base vtable address into the rig itself and into its three orientations.
  for (const std::uint32_t at : {0x00u, 0x1Cu, 0x40u, 0x74u}) EXPECT_EQ(a.i32s(kRigA + at, 1), (V{kBase})) << at;
  method(kConstruct, kRigA);
  EXPECT_EQ(method(kScalarDelete, kRigA, 1), kRigA);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<std::vector<std::uint32_t>>{{kRigA}}));
}

TEST_F(CameraRigs, ARecordGivesANormalisedOrientationDistanceAndOffset) {
  struct Case {
    V record_orientation, expected;
  } cases[] = {
      {{3, 4, 0, 0}, {2457, 3276, 0, 0}},
      {{0, 0, 0, 2048}, {0, 0, 0, 4096}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
      {{0, 0, -3, 4}, {0, 0, -2457, 3276}},
  };
  for (const Case& c : cases) {
    const V& q = c.record_orientation;
    // The record holds four orientation values, the distance and three offset values, all 16 bits
    // wide. The offset is widened by 12 fraction bits, so -3 becomes -12288, while the distance is
    // stored as it is.
    a.put_i16s(kRecord, {q[0], q[1], q[2], q[3], -100, 1, 2, -3});
    EXPECT_EQ(method(kFromRecord, kRigA, kRecord), kRigA);
    EXPECT_EQ(a.i32s(kRigA + 0x20, 4), c.expected);
    EXPECT_EQ(a.i16(kRigA + 0x3C), -100);
    EXPECT_EQ(a.i32s(kRigA + 0x30, 3), (V{4096, 8192, -12288}));
    EXPECT_EQ(u32(kRigA), static_cast<std::uint32_t>(kRig));
  }
}

// The viewpoint sits `distance` units behind the anchor; the output
// orientation is the rig's only while the rig owns it.
TEST_F(CameraRigs, UpdatePlacesTheViewBehindTheAnchor) {
  // Anchor positions carry 12 fraction bits but the viewpoint comes out in whole units: z is 30 -
  // 100 = -70. A rig that does not track keeps its cleared anchor point, which gives -100.
  put_words(kSkater + 8, {10 << 12, 20 << 12, 30 << 12});
  struct Case {
    bool tracks, owns;
    V position, out_orientation;
  } cases[] = {
      {false, false, {0, 0, -100}, {0, 0, 0, 4096}},
      {true, false, {10, 20, -70}, {0, 0, 0, 4096}},
      {true, true, {10, 20, -70}, {0, 0, 0, 4096}},
  };
  for (const Case& c : cases) {
    rig(kRigA, 100);
    a.put(kRigA + 0x04, static_cast<std::uint8_t>(c.tracks ? 1 : 0));
    a.put(kRigA + 0x18, std::uint8_t{0});
    // A rig owns its output when the word at 0x64 equals its anchor pointer at 0x08.
    a.put(kRigA + 0x64, c.owns ? kSkater : 0u);
    method(kUpdate, kRigA);
    EXPECT_EQ(a.i32s(kRigA + 0x88, 3), c.position);
    EXPECT_EQ(a.i32s(kRigA + 0x78, 4), c.out_orientation);
  }
  // A rig orientation of twice the unit reaches the output normalised, and
  // only while the rig owns it; the rig's own stays.
  for (const bool owns : {false, true}) {
    rig(kRigA, 0, {0, 0, 0, 8192});
    a.put(kRigA + 0x64, owns ? kSkater : 0u);
    method(kUpdate, kRigA);
    EXPECT_EQ(a.i32s(kRigA + 0x78, 4), (V{0, 0, 0, 4096}));
    EXPECT_EQ(a.i32s(kRigA + 0x20, 4), (V{0, 0, 0, 8192}));
  }
}

TEST_F(CameraRigs, MatrixPositionAndTargetAreCopiedOut) {
  rig(kRigA, 0);
  put_words(kRigA + 0x88, {1, 2, 3});
  put_words(kRigA + 0x68, {7, 8, 9});
  method(kBuildMatrix, kRigA);
  EXPECT_EQ(a.i16s(kRigA + 0x94, 9), (V{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}));
  // The nine 16-bit entries end at 0xA6 and the position follows at 0xA8, after two bytes of
  // padding. The copy below therefore spans 32 bytes, or eight words.
  EXPECT_EQ(a.i32s(kRigA + 0xA8, 3), (V{1, 2, 3}));
  method(kCopyMatrix, kRigA, kOut);
  EXPECT_EQ(a.i32s(kOut, 8), a.i32s(kRigA + 0x94, 8));
  method(kGetPosition, kRigA, kOut);
  EXPECT_EQ(a.i32s(kOut, 3), (V{1, 2, 3}));
  method(kGetTarget, kRigA, kOut);
  EXPECT_EQ(a.i32s(kOut, 3), (V{7, 8, 9}));
}

// Position, offset and distance run from A to B; the orientation from B
// towards A, by the fraction scaled with the frame step.
TEST_F(CameraRigs, BlendRunsTheOrientationTheOtherWay) {
  // Rebuilt before every blend, so no case starts from what an earlier one wrote. The values of A
  // and B differ in each blended field, which makes the direction of the blend visible.
  const auto setup = [&] {
    rig(kRigA, 100, {0, 0, 0, 4096});
    rig(kRigB, -50, {0, 0, 0, 8192});
    put_words(kRigA + 0x0C, {0, 0, 4096});
    put_words(kRigB + 0x0C, {4096, 8192, -4096});
    put_words(kRigA + 0x30, {100, 0, 0});
    put_words(kRigB + 0x30, {300, 0, 0});
    a.put(kRigB + 0x08, 0x12345678u);
    a.put(kRigB + 0x18, std::uint8_t{1});
    a.put(kRigB + 0x64, 0xCAFEu);
    method(kConstruct, kRigOut);
  };
  struct Case {
    std::uint32_t t;
    V anchor, offset;
    int distance;
    bool asserts;
  } cases[] = {
      {0, {0, 0, 4096}, {100, 0, 0}, 100, false},
      {2048, {2048, 4096, 0}, {200, 0, 0}, 25, false},
      {4096, {4096, 8192, -4096}, {300, 0, 0}, -50, true},
  };
  for (const Case& c : cases) {
    setup();
    forget_calls();
    method(kBlend, kRigA, kRigB, c.t, kRigOut);
    EXPECT_EQ(a.i32s(kRigOut + 0x0C, 3), c.anchor) << c.t;
    EXPECT_EQ(a.i32s(kRigOut + 0x30, 3), c.offset) << c.t;
    EXPECT_EQ(a.i16(kRigOut + 0x3C), c.distance) << c.t;
    // The anchor pointer, the byte at 0x18 and the word at 0x64 are not blended: they come from B
    // at every fraction, even at 0.
    EXPECT_EQ(u32(kRigOut + 0x08), 0x12345678u);
    EXPECT_EQ(a.get<std::uint8_t>(kRigOut + 0x18), 1);
    EXPECT_EQ(u32(kRigOut + 0x64), 0xCAFEu);
    EXPECT_EQ(assertions(), c.asserts ? std::vector<std::uint32_t>{0x524C8C} : std::vector<std::uint32_t>{});
  }
  // At fraction 0 the orientation is B's, normalised.
  setup();
  put_words(kRigB + 0x20, {0, 0, 2896, 2896});
  method(kBlend, kRigA, kRigB, 0, kRigOut);
  EXPECT_EQ(a.i32s(kRigOut + 0x20, 4), (V{0, 0, 2896, 2896}));
  // A frame step of two ticks doubles the orientation's fraction.
  setup();
  put_words(kRigA + 0x20, {0, 0, 2896, 2896});
  a.put(kFrameStep, 512u);
  method(kBlend, kRigA, kRigB, 2048, kRigOut);
  EXPECT_EQ(a.i32s(kRigOut + 0x20, 4), (V{0, 0, 2896, 2896}));  // 2048 x 512 >> 8: all the way to A
}

}  // namespace
}  // namespace plankrun::testing
