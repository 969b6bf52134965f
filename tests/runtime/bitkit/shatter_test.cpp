// Shattering world objects on a hand-laid model: breakable faces marked
// broken, chunks from at most six faces, glass from glass faces over the
// parallelogram of their first corners with the floor probed below, the
// longest-edge split and its fraction, the 16-bit push-out, the one burst
// sound a frame and the depth counter given back on every way out.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "tests/runtime/bitkit/trail_arena.h"

namespace plankrun::testing {
namespace {

using runtime::pcplatform::engine_service_name;

constexpr std::uint32_t kItem = 0x4AF0B0, kFace = 0x4AE090, kTriangle = 0x4AE730, kColour = 0x4AEF70;
constexpr std::uint32_t kGlass = 0x4AF1C0, kForget = 0x4AF1A0, kForgetThunk = 0x4AF190, kSound = 0x4AF630;
constexpr std::uint32_t kModels = 0x740000, kModel = 0x741000, kColours = 0x742000, kObject = 0x743000;
constexpr std::uint32_t kMaterial = 0x744000, kPoints = 0x745000, kNormal = 0x745100;
constexpr std::uint32_t kShatterNormal = 0x56C510, kShatterCentre = 0x56C520, kBurstPos = 0x56C530;
constexpr std::uint32_t kBurstPending = 0x56C544, kHeapLow = 0x56A98C;
constexpr std::uint32_t kFaceSize = 20;

using V = std::vector<std::int32_t>;

struct Face {
  std::uint32_t flags;
  std::uint32_t surface;
  std::uint32_t colour = 0x00332211;
};

class Shatter : public TrailArena {
 protected:
  Shatter() {
    put_u32(0x56D43C, kModels);
    put_u32(0x56D450, kColours);
    put_u32(kModels, kModel);
    // A square of side 16 in the x-y plane; the object at the origin, unturned.
    a.put_i16s(kModel + 28, {0, 0, 0, 0, 16, 0, 0, 0, 0, 16, 0, 0, 16, 16, 0, 0});
    a.put_i16s(kModel + 28 + 32, {0, 0, -4096, 0});
    a.put(kMaterial, std::uint32_t{0x12340201});
    a.put(kMaterial + 4, std::uint32_t{0x00560403});
    a.put(kMaterial + 8, std::uint32_t{0x08070605});
    a.put(kMaterial + 12, std::uint32_t{0xCAFE});
    a.host.answers["rnd"] = 1;
  }

  // The model's faces, four corners 0, 1, 2, 3 unless flagged three-cornered.
  void faces(const std::vector<Face>& list) {
    put_u16(kModel + 2, 4);
    put_u16(kModel + 4, 1);
    put_u16(kModel + 6, static_cast<std::uint32_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::uint32_t f = face(i);
      put_u16(f, list[i].flags);
      put_u16(f + 2, kFaceSize | 3);  // the low two bits are not part of the length
      put_u32(f + 4, 0x03020100);
      put_u32(f + 8, list[i].colour);
      put_u16(f + 12, 5);  // rounded down to the first normal
      put_u16(f + 14, list[i].surface);
      put_u32(f + 16, kMaterial);
    }
  }
  static std::uint32_t face(std::size_t i) { return kModel + 28 + 40 + kFaceSize * static_cast<std::uint32_t>(i); }
  std::uint32_t face_call(std::size_t i, std::uint32_t check, std::uint32_t mark, std::uint32_t allow) {
    return call(kFace, kObject, face(i), 0, 0, check, mark, allow);
  }
  std::size_t draws_of(std::uint32_t n) const {
    std::size_t count = 0;
    for (const auto& args : rnd_args()) count += args.at(0) == n ? 1 : 0;
    return count;
  }
  void point(std::uint32_t k, std::int32_t x, std::int32_t y, std::int32_t z) {
    vec(kPoints + 16 * k, x << 12, y << 12, z << 12);
  }
  std::uint32_t triangle(std::int32_t depth) {
    return call(kTriangle, kPoints, kPoints + 16, kPoints + 32, 10, 20, 30, 40, 50, 60, 0x77, depth, kMaterial);
  }
};

TEST_F(Shatter, EightBreakableTexturedFacesMakeChunksFromSixAndAreAllMarked) {
  faces(std::vector<Face>(8, Face{0x1A1, 0x0A}));
  call(kItem, kObject, 1, 1);
  EXPECT_EQ(draws_of(5), 8u);
  EXPECT_EQ(list(kChunkList).size(), 12u);  // two triangles of each of six faces
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(u16(face(i)), 0x21u) << i;
    EXPECT_EQ(u16(face(i) + 14), 0x03u) << i;
  }
  EXPECT_EQ(u8(kObject + 4) & 1, 1u);
  // The first chunk made holds the first triangle's texture and the face's
  // colour, window and material.
  const std::uint32_t chunk = list(kChunkList).back();
  EXPECT_EQ(u32(chunk), kEmitterVtable);
  EXPECT_EQ(u32(chunk + 160), 0x332211u);
  EXPECT_EQ(u32(chunk + 148), 0x12340201u);
  EXPECT_EQ(u32(chunk + 152), 0x00560403u);
  EXPECT_EQ(u16(chunk + 156), 0x0605u);
  EXPECT_EQ(u32(chunk + 176), 0xCAFEu);
  EXPECT_EQ(u32(chunk + 180), kMaterial);
  EXPECT_EQ(u32(list(kChunkList)[10] + 148), 0x12340403u);  // the second triangle starts at corner 1
  EXPECT_EQ(vec_at(kShatterCentre), (V{8 << 12, 8 << 12, 0}));
  EXPECT_EQ(a.i16s(kShatterNormal, 3), (std::vector<int>{0, 0, -4096}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(Shatter, FacesThatAreNotBrokenAndFacesThatMakeNothing) {
  faces({{0x1C1, 0x00}, {0x1C1, 0x08}, {0x1C1, 0x08}});
  // Not breakable: 0, unchanged; its draw is made all the same through the item.
  EXPECT_EQ(face_call(0, 1, 1, 1), 0u);
  EXPECT_EQ(u16(face(0)), 0x1C1u);
  // Breakable, but no debris allowed: marked, the glass flag gone, nothing made.
  EXPECT_EQ(face_call(1, 1, 1, 0), 1u);
  EXPECT_EQ(u16(face(1)), 0x01u);
  EXPECT_EQ(u16(face(1) + 14), 0x01u);
  // Not checked and no debris: nothing changes.
  EXPECT_EQ(face_call(2, 0, 1, 0), 1u);
  EXPECT_EQ(u16(face(2)), 0x1C1u);
  EXPECT_EQ(u32(kGlassList), 0u);
  EXPECT_EQ(u32(kChunkList), 0u);

  faces({{0x01, 0x00}});
  forget_calls();
  call(kItem, kObject, 1, 1);
  EXPECT_EQ(draws_of(5), 1u);
  EXPECT_EQ(u8(kObject + 4), 0u);
  faces({});
  forget_calls();
  call(kItem, kObject, 0, 1);
  EXPECT_TRUE(rnd_args().empty());
  EXPECT_EQ(u8(kObject + 4), 0u);
}

TEST_F(Shatter, GlassFacesShowerShardsOverTheFirstThreeCornersOntoTheFloorBelow) {
  a.host.during = [this, serve = a.host.during](const SeenCall& call) {
    if (call.name == engine_service_name(0x466090)) {
      put_u32(call.args.at(0) + 104, 1);
      put_u32(call.args.at(0) + 112, 0x5000);
    }
    serve(call);
  };
  struct Case {
    std::uint32_t flags;
    std::size_t shards;
  };
  for (const Case c : {Case{0x41, 30}, Case{0x51, 15}, Case{0x00, 30}}) {
    call(0x403680);
    faces({{c.flags, 0x08, 0x00FC8040}});
    forget_calls();
    EXPECT_EQ(face_call(0, 1, 1, 1), 2u) << c.flags;
    EXPECT_EQ(u16(face(0)) & 0x40, 0u);
    const std::vector<std::uint32_t> shards = list(kGlassList);
    EXPECT_EQ(shards.size(), c.shards) << c.flags;
    EXPECT_EQ(draws_of(4096), 2 * c.shards);
    EXPECT_EQ(u32(kChunkList), 0u);
    EXPECT_EQ(i32(shards.front() + 96), 0x5000);
    EXPECT_EQ(u8(shards.front() + 100), 0x40u >> 2);
    EXPECT_EQ(u8(shards.front() + 101), 0x80u >> 2);
    EXPECT_EQ(u8(shards.front() + 102), 0xFCu >> 2);
    EXPECT_EQ(args_of(engine_service_name(0x4624D0)), (std::vector<std::vector<std::uint32_t>>{{0x7FF01880}}));
  }
  // Without a live host the probe uses the scripted record.
  replay();
  call(kGlass, 1, kPoints, kPoints + 16, kPoints + 32, kNormal, 1, 2, 3);
  EXPECT_EQ(args_of(engine_service_name(0x4624D0)), (std::vector<std::vector<std::uint32_t>>{{0x7FF00D00}}));
}

TEST_F(Shatter, TheHeapRunningLowMakesNothingAndTheFacesStillBreak) {
  put_u32(kHeapLow, 1);
  faces({{0x01, 0x08}, {0x41, 0x08}});
  EXPECT_EQ(face_call(0, 1, 1, 1), 1u);
  EXPECT_EQ(face_call(1, 1, 1, 1), 1u);
  EXPECT_EQ(u16(face(1)), 0x01u);
  EXPECT_EQ(u32(kChunkList), 0u);
  EXPECT_EQ(u32(kGlassList), 0u);
  EXPECT_EQ(triangle(1), 0u);
  EXPECT_EQ(u32(kChunkList), 0u);
}

TEST_F(Shatter, TheFaceCentreIsTheMeanOfItsCornersInWholeUnits) {
  put_u32(kHeapLow, 1);
  a.put_i16s(kModel + 28, {-1, 5, 0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0});
  faces({{0x00, 0x08}, {0x10, 0x08}});
  face_call(0, 1, 1, 1);
  EXPECT_EQ(vec_at(kShatterCentre), (V{-1 << 12, 5 << 12, 0}));  // (-1 + 0 + 0 + 0) >> 2, 21 >> 2
  face_call(1, 1, 1, 1);
  EXPECT_EQ(vec_at(kShatterCentre), (V{0, 5 << 12, 0}));  // -1 / 3 toward zero
}

TEST_F(Shatter, GouraudFacesTakeTheMeanOfTheirCornersEntries) {
  put_u32(kColours, 0x1E140A);
  put_u32(kColours + 4, 0x1F150B);
  put_u32(kColours + 8, 0x20160D);
  put_u32(kColours + 12, 0x0100FF);
  struct Case {
    std::uint32_t gouraud, corners;
    std::vector<std::uint32_t> rgb;
  };
  for (const Case& c : {Case{0x800, 4, {72, 15, 23}}, Case{0x800, 3, {11, 21, 31}}, Case{0, 4, {0, 1, 2}}}) {
    call(kColour, c.gouraud, 0x03020100, c.corners, kColours);
    EXPECT_EQ((std::vector<std::uint32_t>{u8(0x56C53E), u8(0x56C53C), u8(0x56C53D)}), c.rgb) << c.corners;
  }
}

TEST_F(Shatter, TheSplitTakesTheLongestEdgeInItsTieOrderAtTheDrawnEighth) {
  struct Case {
    V p0, p1, p2;
    std::uint32_t fraction;
    V split;                 // the split point, whole units
    std::uint32_t split_uv;  // its texture coordinates, v << 8 | u
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 0, {10, 0, 0}, 0x281E},  // p1-p2 longest: at p1
      {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 8, {0, 10, 0}, 0x3C32},  // ... at p2
      {{0, 0, 0}, {6, 0, 0}, {3, 10, 0}, 0, {6, 0, 0}, 0x281E},    // p1-p2 before p0-p2
      {{0, 0, 0}, {5, 1, 0}, {10, 0, 0}, 8, {10, 0, 0}, 0x3C32},   // p0-p2 longest
      {{0, 0, 0}, {10, 0, 0}, {8, 6, 0}, 8, {8, 6, 0}, 0x3C32},    // p0-p2 before p0-p1
      {{0, 0, 0}, {10, 0, 0}, {5, 1, 0}, 8, {10, 0, 0}, 0x281E},   // p0-p1 longest
      {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, 4, {4, 4, 0}, 0x3228},     // halfway
  };
  for (const Case& c : cases) {
    call(0x403680);
    point(0, c.p0[0], c.p0[1], c.p0[2]);
    point(1, c.p1[0], c.p1[1], c.p1[2]);
    point(2, c.p2[0], c.p2[1], c.p2[2]);
    draws = {c.fraction};
    forget_calls();
    triangle(1);
    EXPECT_EQ(rnd_args().front(), std::vector<std::uint32_t>{9});
    EXPECT_EQ(vec_at(0x7FF016E0), (V{c.split[0] << 12, c.split[1] << 12, c.split[2] << 12})) << c.fraction;
    const std::vector<std::uint32_t> chunks = list(kChunkList);
    ASSERT_EQ(chunks.size(), 2u);  // one of them degenerate at the ends
    EXPECT_EQ(u16(chunks[0] + 156), c.split_uv) << c.fraction;
    EXPECT_EQ(u32(chunks[0] + 176), 0x77u);
  }
  EXPECT_EQ(kits->bit_kit.shatter_depth, 0);
}

TEST_F(Shatter, ThePushOutAlongTheNormalWrapsInSixteenBits) {
  point(0, 0, 0, 0);
  point(1, 3, 0, 0);
  point(2, 0, 3, 0);
  struct Case {
    int normal_y;
    int push;
  };
  for (const Case c : {Case{4096, 2}, Case{-4096, -2}, Case{1024, -4}}) {
    call(0x403680);
    a.put_i16s(kShatterNormal, {0, c.normal_y, 0});
    draws = {50, 50, 50};
    triangle(0);
    const std::uint32_t chunk = list(kChunkList).front();
    // The centre (1, 1, 0); 50 x 4096 = 204800 wraps to 8192 and moves by 2;
    // 50 x 1024 = 51200 wraps to -14336 and moves by -4.
    EXPECT_EQ(a.i16s(chunk + 60, 3), (std::vector<int>{-1, -1 + c.push, 0})) << c.normal_y;
    EXPECT_EQ(a.i16s(chunk + 68, 3), (std::vector<int>{2, -1 + c.push, 0})) << c.normal_y;
    EXPECT_EQ(a.i16s(chunk + 76, 3), (std::vector<int>{-1, 2 + c.push, 0})) << c.normal_y;
    EXPECT_EQ(vec_at(chunk + 16), (V{4096, 4096, 0}));
  }
}

TEST_F(Shatter, TheDepthCounterIsGivenBackWhenASplitUnwinds) {
  point(0, 0, 0, 0);
  point(1, 10, 0, 0);
  point(2, 0, 10, 0);
  a.host.during = [serve = a.host.during](const SeenCall& call) {
    if (call.name == "alloc") throw std::runtime_error("heap gone");
    serve(call);
  };
  EXPECT_THROW(kits->bit_kit.shatter_triangle(kPoints, kPoints + 16, kPoints + 32, 0, 0, 0, 0, 0, 0, 0, 2, 0),
               std::runtime_error);
  EXPECT_EQ(kits->bit_kit.shatter_depth, 0);
}

TEST_F(Shatter, TwoBurstsInOneFrameSoundOnceFromTheNearestToTheCamera) {
  const auto burst = [&](std::int32_t x) {
    point(0, x, 0, 0);
    point(1, x, 0, 0);
    point(2, x, 0, 0);
    call(kGlass, 1, kPoints, kPoints + 16, kPoints + 32, kNormal, 1, 2, 3);
  };
  put_u32(0x55FA3C, 1);
  vec(0x55F7C8 + 164 + 4, 0, 0, 0);
  burst(100);
  EXPECT_EQ(u32(kBurstPending), 1u);
  EXPECT_EQ(vec_at(kBurstPos), (V{100 << 12, 0, 0}));
  burst(10);
  EXPECT_EQ(vec_at(kBurstPos), (V{10 << 12, 0, 0}));
  burst(50);
  EXPECT_EQ(vec_at(kBurstPos), (V{10 << 12, 0, 0}));
  call(kSound);
  call(kSound);
  EXPECT_EQ(args_of(engine_service_name(0x4AD620)), (std::vector<std::vector<std::uint32_t>>{{42, 0x2000, 0}}));
  EXPECT_EQ(u32(kBurstPending), 0u);

  put_u32(kBurstPending, 1);
  call(kForget);
  EXPECT_EQ(vec_at(kBurstPos), (V{0, 0, 0}));
  EXPECT_EQ(u32(kBurstPending), 1u);
  vec(kBurstPos, 1, 2, 3);
  call(kForgetThunk);
  EXPECT_EQ(vec_at(kBurstPos), (V{0, 0, 0}));
}

}  // namespace
}  // namespace plankrun::testing
