/*
 * Tests the main object pass at 0x45F530, which walks a linked list of objects and submits their
 * models. The pass first loads view matrices, background and defaults into globals; for an object
 * it then decides visibility, picks a model by distance, sets up transform, lighting and face
 * flags, and calls the submission at 0x4D14D0. Tests build objects and models with the Scene
 * helpers and look at the recorded calls and the globals. State that is put back after a
 * submission is sampled from inside the call through host.during.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/options/host_options.h"
#include "runtime/renderkit/level_of_detail.h"
#include "tests/runtime/renderkit/scene_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kRenderObjects = 0x45F530;
constexpr std::uint32_t kSubmit = 0x4D14D0;

struct ObjectPass : Scene {
  ObjectPass() { model(0, 0, 10, 5000); }
  // The options are shared by the whole process, so a changed detail distance would leak into
  // later tests.
  ~ObjectPass() override { runtime::host_options().detail_distance = 100; }
  void render(std::uint32_t list) { call(kRenderObjects, list); }
  // The first argument of a submission is the model record's address.
  std::vector<std::uint32_t> submitted_models() const {
    std::vector<std::uint32_t> out;
    for (const SeenCall& c : submissions()) out.push_back(c.args.at(0));
    return out;
  }
  std::int32_t translation(std::uint32_t axis) const { return a.i32(kGte + 0xA0 + 4 * axis); }
};

TEST_F(ObjectPass, AnEmptyListWritesNothing) {
  // Marks the first light matrix entry, so a pass that loads the matrices before checking for an
  // empty list is caught.
  a.put(kGte + 0x80, std::uint32_t{0x12345678});
  a.put(0x563A44, std::int16_t{77});
  render(0);
  EXPECT_EQ(u32(kGte + 0x80), 0x12345678u);
  EXPECT_EQ(a.i16(0x563A54), 0);
  EXPECT_TRUE(a.host.seen.empty());
}

TEST_F(ObjectPass, ThePassLoadsTheViewPlanesAndDefaultsAndAPlainObjectIsSubmitted) {
  a.put_i16s(0x5620E8, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  a.put_i16s(0x5620C0, {-1, -2, -3, -4, -5, -6, -7, -8, -9});
  a.put_i16s(0x563A96, {-5});
  a.put_i16s(0x563A9E, {300});
  a.put_i16s(0x563A44, {900});
  a.put_i16s(0x56209C, {4});
  a.put_i16s(0x564368, {10, 20, 30});
  a.put(0x563AE4, std::uint32_t{0xE4});
  a.put(0x563B34, std::uint32_t{0x34});
  a.put(0x563A60, std::uint32_t{0x60});
  a.put(0x56437C, std::uint32_t{2});
  a.put_i16s(0x563B08, {5});
  a.put(0x7FF01760, std::uint32_t{0xF111E4});
  put_object(0, 0, 3, -4, 500, 0);
  render(object(0));
  for (std::uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(a.i16(kGte + 0x80 + 2 * i), static_cast<int>(i + 1));
    EXPECT_EQ(a.i16(kGte + 0xC8 + 2 * i), -static_cast<int>(i + 1));
  }
  // Background colours are halved rounding down: -5 gives -3, where division toward zero would
  // give -2, and 300 gives 150.
  EXPECT_EQ(a.i32(kGte + 0x48), -3);
  EXPECT_EQ(a.i32(kGte + 0x4C), 150);
  EXPECT_EQ(a.i32(kGte + 0x50), 0);
  EXPECT_EQ(a.i16(0x563A54), 900);
  EXPECT_EQ(a.i16(0x563A10), 4);
  EXPECT_EQ(a.i16(0x563A64), 10);
  EXPECT_EQ(a.i16(0x563A7C), 20);
  EXPECT_EQ(a.i16(0x563A88), 30);
  EXPECT_EQ(u32(0x563A80), 0xE4u);
  EXPECT_EQ(u32(0x563A14), 0x34u);
  EXPECT_EQ(u32(0x563AE8), 0x60u);
  // The current packet mode is kept here as the default to go back to after a model that changes
  // it.
  EXPECT_EQ(u32(0x564380), 2u);
  EXPECT_EQ(a.i16(0x563B08), 0);
  // The object: offset, state matrix (the camera's record), palettes, modifier, fast path.
  EXPECT_EQ(a.i32(0x563AF8), 3);
  EXPECT_EQ(a.i32(0x563AFC), -4);
  EXPECT_EQ(a.i32(0x563B00), 500);
  EXPECT_EQ(u32(0x563B04), 0xF111E4u);
  // Without a rotation or scale of its own, the object takes the camera's matrix unchanged.
  EXPECT_EQ(a.memory.bytes(0x563A18, 32), a.memory.bytes(kCamera + 116, 32));
  EXPECT_EQ(u32(0x563A58), kPalettes);
  EXPECT_EQ(u32(0x563A84), kPalettes);
  EXPECT_EQ(u32(0x564358), 0xFFFF0000u);
  EXPECT_EQ(u32(0x563A78), 0u);
  EXPECT_EQ(u32(0x563AE0), 1u);
  EXPECT_EQ(submissions(), (std::vector<SeenCall>{{"engine_004d14d0", {model_record(0), 0x200}, ""}}));
}

TEST_F(ObjectPass, TheObjectFlagsPickTheFaceFlagModifier) {
  struct Case {
    int flags;
    std::uint32_t blend, modifier, override_word;
  };
  // Flags 0x80 and 0x400 together are not the sum of their parts: the upper half is whole again,
  // the lower bits join to 0xC, and the colour at offset 36 is ignored. With 0x800 both results
  // fit 0x40 joined to the blend word's bits 0x180: 0x1FF gives 0x1C0 and 0x80 gives 0xC0.
  const Case cases[] = {
      {0x0000, 0, 0xFFFF0000, 0},         {0x0080, 0, 0xFFF70004, 0},
      {0x0480, 0, 0xFFFF000C, 0},         {0x0400, 0, 0xFFFB0008, 0xC0FFEE},
      {0x0800, 0x1FF, 0xFFFF0000 + 0x1C0, 0}, {0x0880, 0x80, 0xFFF70004 + 0xC0, 0},
  };
  for (const Case& c : cases) {
    // Cleared so that an override colour from an earlier case cannot pass for this one's.
    a.put(0x563A74, std::uint32_t{0});
    put_object(0, c.flags, 0, 0, 500, 0);
    a.put(object(0) + 36, std::uint32_t{0xC0FFEE});
    a.put(object(0) + 48, c.blend);
    a.put(object(0) + 64, std::uint32_t{0x7B0000});  // a lighting record of zeros
    render(object(0));
    EXPECT_EQ(u32(0x564358), c.modifier) << std::hex << c.flags;
    EXPECT_EQ(u32(0x563A74), c.override_word) << std::hex << c.flags;
  }
}

// Five linked objects, of which the first four are each rejected for a different reason. A
// rejected object must not end the walk, or the last would not be reached.
TEST_F(ObjectPass, CulledHiddenAndUnloadedObjectsAreSkipped) {
  model(1, 0x20, 10, 5000);  // never drawn
  a.put(region_record(1) + 20, kModels);
  put_object(0, 0x1000, 0, 0, 500, 0, object(1));  // hidden by the view cull
  put_object(1, 0, 0, 0, 500, 0, object(2));
  a.put(object(1) + 31, std::uint8_t{1});  // region 1 is not loaded
  put_object(2, 0, 0, 0, 500, 1, object(3));
  put_object(3, 0, 0, 0, -400000, 0, object(4));  // outside the distance cube
  a.put(0x519A78, -1.0e5f);
  put_object(4, 0, 0, 0, 600, 0);
  render(object(0));
  EXPECT_EQ(submitted_models(), (std::vector<std::uint32_t>{model_record(0)}));
  // Objects 0, 1, 3 and 4 share model 0, so the model's address alone does not tell which was
  // drawn; depth 600 belongs to object 4.
  EXPECT_EQ(u32(0x563B00), 600u);
}

TEST_F(ObjectPass, TheSecondViewHidesObjectsWithFlag0x40ExceptOnTheOtherList) {
  struct Case {
    std::uint32_t view_number;
    bool other_list;
    int flags;
    bool drawn;
  };
  // Flag 0x40 shows in the first view and hides in the second; flag 0x01 does the reverse. When
  // the list is the one named at 0x55F6BC, the second view follows the first view's rule.
  const Case cases[] = {{0, false, 0x40, true},  {1, false, 0x40, false}, {1, false, 0x01, true},
                        {0, false, 0x01, false}, {1, true, 0x40, true},   {1, true, 0x01, false}};
  for (const Case& c : cases) {
    a.host.seen.clear();
    a.put(0x55FA3C, c.view_number);
    a.put(0x55F6BC, c.other_list ? object(0) : 0u);
    put_object(0, c.flags, 0, 0, 500, 0);
    render(object(0));
    EXPECT_EQ(submissions().size(), c.drawn ? 1u : 0u) << c.view_number << " " << c.other_list << " " << c.flags;
  }
}

TEST_F(ObjectPass, ModelFlagsSetTheMovieWordAndThePacketMode) {
  // Two bits at once: the pass sets the movie word and submits with flag 0x200.
  model(0, 0x0600, 10, 5000);
  put_object(0, 0, 0, 0, 500, 0);
  render(object(0));
  EXPECT_EQ(u32(0x563A4C), 1u);
  EXPECT_EQ(submissions().at(0).args.at(1), 0x200u);
  EXPECT_EQ(u32(0x56437C), 0u);  // the default packet mode is back after the submission
}

TEST_F(ObjectPass, TheEnvironmentListWibblesItsTwoRegionsAndMarksItsRenderFlags) {
  // Naming the list's head here is what makes the pass treat it as the environment.
  a.put(0x56DB28, object(0));
  a.put(0x537C80, std::uint32_t{1});
  a.put(0x537C84, std::uint32_t{255});  // no region
  a.put(region_record(1) + 44, std::uint32_t{0x7C0000});  // a wibble list of the wrong type
  put_object(0, 0, 0, 0, 500, 0);
  render(object(0));
  // A single assertion: region 1's list was looked at and refused, and 255 was skipped without a
  // lookup. The object is submitted all the same.
  EXPECT_EQ(asserts(), (std::vector<std::uint32_t>{0x533A04}));
  EXPECT_EQ(submissions().at(0).args.at(1), 0x800u);
}

TEST_F(ObjectPass, TheEditorHeightTestSetsItsWordsAndFlag) {
  a.put(0x562108, std::uint8_t{1});
  a.put(0x5620AC, 12.5f);
  a.put(0x563B38, 2000.0f);
  put_object(0, 0, 0, 0, 500, 0);
  render(object(0));
  EXPECT_EQ(a.get<float>(0x562098), 12.5f);
  EXPECT_EQ(a.get<float>(0x5620A8), 2000.0f);
  EXPECT_EQ(submissions().at(0).args.at(1), 0x40u);
}

TEST_F(ObjectPass, TheLevelOfDetailWalksTheChainWithTheFormulaOfItsFirstModel) {
  struct Chain {
    int distances[3];
    std::int32_t fog_end;
    std::int32_t depth;
    int drawn;  // model drawn, -1 none
  };
  // The first model whose distance reaches the depth is drawn. A negative distance on the first
  // model selects the far formula for the whole chain, and the numbers fit |distance| x |fog end|
  // / 1024. With 3072 that is a factor of 3, so -100, 200, 50 become 300, 600, 150, and depth 400
  // stops at model 1.
  const Chain chains[] = {
      {{100, 300, 600}, 0, 250, 1},     {{100, 300, 600}, 0, 50, 0},   {{100, 300, 600}, 0, 600, 2},
      {{100, 300, 600}, 0, 601, -1},    // past the last model's distance
      {{100, -100, 0}, 3072, 200, -1},  // near formula throughout: the far one would draw model 1 (300)
      {{-100, 200, 50}, -3072, 400, 1}, // far walk stops at model 1 (600); its own near test fails, drawn anyway
      {{-100, 200, 50}, -3072, 700, -1},
      {{-100, -300, 50}, 3072, 500, 1}, // far: 300, 900
  };
  for (const Chain& c : chains) {
    a.host.seen.clear();
    a.put(0x563A3C, c.fog_end);
    model(0, 0x100, 10, c.distances[0], 1);
    model(1, 0x100, 10, c.distances[1], 2);
    model(2, 0x100, 10, c.distances[2]);
    put_object(0, 0, 0, 0, c.depth, 0);
    render(object(0));
    const std::vector<std::uint32_t> expected =
        c.drawn < 0 ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{model_record(c.drawn)};
    EXPECT_EQ(submitted_models(), expected) << c.distances[0] << " " << c.fog_end << " " << c.depth;
  }
}

// At 200 percent a distance of 100 becomes 200 and reaches depth 150. Once three quarters of the
// 1000-byte buffer are used, at 750, the plain 100 applies again and the object disappears.
TEST_F(ObjectPass, TheDetailOptionWidensDistancesWhileTheBufferHasRoom) {
  a.put(0x561150, std::uint32_t{1000});
  a.put(0x568628, std::uint32_t{0x800000 + 1000});
  model(0, 0x100, 10, 100);
  put_object(0, 0, 0, 0, 150, 0);
  runtime::host_options().detail_distance = 200;
  for (std::uint32_t used : {0u, 749u, 750u}) {
    a.host.seen.clear();
    a.put(0x560FD0, 0x800000 + used);
    render(object(0));
    EXPECT_EQ(submissions().size(), used < 750 ? 1u : 0u) << used;
  }
  a.put(0x560FD0, std::uint32_t{0x800000});
  EXPECT_EQ(runtime::renderkit::detail_distance(a.memory, 100), 200);
  // Doubling 2^30 passes the 32-bit range and is held at its maximum; one less gives 2^31 - 2,
  // which still fits. Negative values are held at the minimum likewise.
  EXPECT_EQ(runtime::renderkit::detail_distance(a.memory, 1 << 30), 0x7FFFFFFF);
  EXPECT_EQ(runtime::renderkit::detail_distance(a.memory, (1 << 30) - 1), 0x7FFFFFFE);
  EXPECT_EQ(runtime::renderkit::detail_distance(a.memory, -(1 << 30) - 1), static_cast<std::int32_t>(0x80000000u));
  runtime::host_options().detail_distance = 100;
  EXPECT_EQ(runtime::renderkit::detail_distance(a.memory, 1 << 30), 1 << 30);
}

TEST_F(ObjectPass, TheFastPathNeedsASmallFarUnrotatedModel) {
  struct Case {
    int vertices, model_flags, object_flags;
    std::int32_t depth, radius;
    bool rotated;
    std::uint32_t fast;
  };
  // Each failing case differs in one condition from one that passes. 100 vertices is the largest
  // count allowed, and with radius 200 the depth must exceed 300.
  const Case cases[] = {
      {100, 0, 0, 500, 0, false, 1},     {101, 0, 0, 500, 0, false, 0},  {100, 0x100, 0, 500, 0, false, 0},
      {100, 0, 0x80, 500, 0, false, 0},  {100, 0, 0, 300, 200, false, 0}, {100, 0, 0, 301, 200, false, 1},
      {100, 0, 0, 500, 0, true, 0},
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    model(0, c.model_flags, c.vertices, 5000);
    // The radius is stored in 1/4096 units.
    a.put(model_record(0) + 8, c.radius * 4096);
    put_object(0, c.object_flags, 0, 0, c.depth, 0);
    a.put(object(0) + 64, std::uint32_t{0x7B0000});
    a.put_i16s(object(0) + 20, {0, c.rotated ? 1024 : 0, 0});
    // Neither 0 nor a depth in use, so both the clearing and the loading of the registers can be
    // seen.
    for (std::uint32_t axis = 0; axis < 3; ++axis) a.put(kGte + 0xA0 + 4 * axis, std::int32_t{-1});
    render(object(0));
    EXPECT_EQ(u32(0x563AE0), c.fast) << c.vertices << " " << c.depth;
    // The camera transform clears the translation registers; only the rotated
    // or scaled path loads the view position into them.
    EXPECT_EQ(translation(2), c.rotated ? c.depth : 0);
    EXPECT_EQ(submissions().size(), 1u);
  }
}

TEST_F(ObjectPass, AnOffsetBeyondSixteenBitsTakesTheExactProducts) {
  model(0, 0x100, 10, 30000);  // never the fast path
  // 30000 fits in 16 bits and 40000 and -40000 do not. The scale of 4096 is 1.0, so the
  // translation must equal the offset to the last unit.
  for (std::int32_t x : {30000, 40000, -40000}) {
    put_object(0, 0x0200, x, 0, 500, 0);  // scaled: the translation registers are loaded
    a.put_i16s(object(0) + 40, {4096, 4096, 4096});
    render(object(0));
    EXPECT_EQ(translation(0), x) << x;
    EXPECT_EQ(a.i32(0x563AF8), x);
  }
}

TEST_F(ObjectPass, DepthBiasesAreAppliedAroundTheSubmissionInTheirOrder) {
  a.put_i16s(0x564368, {1, 2, 3});
  std::vector<int> during;
  a.host.during = [this, &during](const SeenCall& call) {
    if (call.name == "engine_004d14d0") during = {a.i16(0x563A64), a.i16(0x563A7C), a.i16(0x563A88)};
  };
  struct Case {
    int b28, b29, b30;
    std::vector<int> biases;
  };
  // A nonzero byte replaces its default with 32 times its signed value: -1 gives -32 and 3 gives
  // 96. The bytes do not follow the order of the words: 28 sets the first, 29 the third and 30 the
  // second.
  for (const Case& c : {Case{-1, 3, 0, {-32, 2, 96}}, Case{0, 0, 0, {1, 2, 3}}, Case{0, 1, 0, {1, 2, 32}},
                        Case{0, 0, 4, {1, 128, 3}}}) {
    put_object(0, 0, 0, 0, 500, 0);
    a.put(object(0) + 28, static_cast<std::int8_t>(c.b28));
    a.put(object(0) + 29, static_cast<std::int8_t>(c.b29));
    a.put(object(0) + 30, static_cast<std::int8_t>(c.b30));
    render(object(0));
    EXPECT_EQ(during, c.biases) << c.b28 << " " << c.b29 << " " << c.b30;
    // The defaults are back after the submission, so one object's bias does not carry over to the
    // next.
    EXPECT_EQ((std::vector<int>{a.i16(0x563A64), a.i16(0x563A7C), a.i16(0x563A88)}), (std::vector<int>{1, 2, 3}));
  }
}

TEST_F(ObjectPass, AnObjectWithoutFarLimitIsSubmittedWithTheFarDistanceRaisedAndRestored) {
  a.put_i16s(0x563A44, {900});
  // Overwritten at each submission, so what remains after the pass is what the second object saw.
  std::vector<int> during;
  a.host.during = [this, &during](const SeenCall& call) {
    if (call.name == "engine_004d14d0") during = {a.i16(kView + 10), a.i16(0x563A54)};
  };
  put_object(0, 0x2000, 0, 0, 500, 0, object(1));
  put_object(1, 0, 0, 0, 500, 0);
  render(object(0));
  EXPECT_EQ(during, (std::vector<int>{1000, 900}));  // the second object sees them restored
  EXPECT_EQ(submissions().at(0).args.at(1), 0x400u);
  EXPECT_EQ(submissions().at(1).args.at(1), 0u);
}

TEST_F(ObjectPass, ASegmentedObjectWithTheTintFlagIsRenderedTwice) {
  a.put(0x563A74, std::uint32_t{0});
  a.put(0x533F94, std::uint32_t{50 << 12});
  a.put_i16s(kCamera + 8, {20});
  // The level word picks the tint colour: 0x222020 when it is nonzero, 0xA0D08 when it is zero.
  for (std::uint32_t level : {1u, 0u}) {
    a.host.seen.clear();
    a.put(0x56A898, level);
    put_object(0, 0x000A, 0, 0, 500, 0);
    a.put(object(0) + 220, std::uint8_t{0x5A});
    a.put(object(0) + 332, std::uint32_t{1});
    std::vector<std::uint32_t> during;
    a.host.during = [this, &during](const SeenCall& call) {
      if (call.name == "engine_004610f0") {
        for (std::uint32_t w : {a.get<std::uint16_t>(object(0) + 4) + 0u, u8(object(0) + 220) + 0u, u32(0x564358),
                                u32(0x5620A4)}) {
          during.push_back(w);
        }
      }
    };
    render(object(0));
    EXPECT_EQ(calls("engine_004610f0").size(), 2u);
    // Four words per call. The first pass sees the object as it was set up; the second sees flag
    // 0x400 added, the byte at 220 cleared and the face modifier that goes with 0x400.
    EXPECT_EQ(during, (std::vector<std::uint32_t>{0x000A, 0x5A, 0xFFFF0000, 0x80, 0x040A, 0, 0xFFFB0008, 0x80}));
    // The second pass changes the object itself, so flags and byte must be put back or the next
    // frame would start from the altered ones. The tint at offset 36 stays.
    EXPECT_EQ(a.get<std::uint16_t>(object(0) + 4), 0x000A);
    EXPECT_EQ(u8(object(0) + 220), 0x5A);
    EXPECT_EQ(u32(object(0) + 36), level != 0 ? 0x222020u : 0xA0D08u);
    EXPECT_EQ(u32(0x563A74), u32(object(0) + 36));
    EXPECT_EQ(u32(0x533908), 0xFFFFu);
    EXPECT_EQ(a.i16(0x5620B6), 30);  // the water height 50 less the camera height 20
    EXPECT_TRUE(submissions().empty());
  }
}

TEST_F(ObjectPass, ALitModelLoadsItsLightsAndLightsItsNormals) {
  constexpr std::uint32_t kLighting = 0x7B0000;
  a.put(0x518910, 1.0f / 4096);
  a.put(0x518D70, 1.0f);
  a.put(0x519938, 255.0f);
  model(0, 0x04, 1, 5000);
  a.put_i16s(model_record(0) + 4, {1});
  // The normals follow the vertices: one 8-byte vertex after the 28-byte header puts the first
  // normal at 28 + 8.
  a.put_i16s(model_record(0) + 28 + 8, {0, 0, 4096, 0});
  // A light matrix that exchanges x and z, with the colour matrix 20 bytes into the same record.
  // The normal along z thus lights row 0, which is stored in byte 2.
  a.put_i16s(kLighting, {0, 0, 4096, 0, 4096, 0, 4096, 0, 0});
  a.put_i16s(kLighting + 20, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  put_object(0, 0, 0, 0, 500, 0);
  a.put(object(0) + 64, kLighting);
  render(object(0));
  EXPECT_EQ(a.memory.bytes(kGte + 0x80, 18), a.memory.bytes(kLighting, 18));
  EXPECT_EQ(u32(0x57E888), 0x00FF0000u);  // z turned onto row 0
}

TEST_F(ObjectPass, ARotatedLitObjectTurnsItsLightMatrixByItsRotation) {
  constexpr std::uint32_t kLighting = 0x7B0000;
  model(0, 0x04, 1, 5000);
  a.put_i16s(kLighting, {4096, 0, 0, 0, 2048, 0, 0, 0, 1024});
  put_object(0, 0, 0, 0, 500, 0);
  a.put(object(0) + 64, kLighting);
  // Angles count 4096 to a turn, so 1024 is a quarter turn about the third axis.
  a.put_i16s(object(0) + 20, {0, 0, 1024});
  render(object(0));
  // The light matrix is L x R: row r of the object's rotation times L's diagonal entry r.
  const int diagonal[3] = {4096, 2048, 1024};
  for (std::uint32_t r = 0; r < 3; ++r) {
    for (std::uint32_t c = 0; c < 3; ++c) {
      // Entries are 4096-based, so a product is shifted down by 12; 2048 on the diagonal halves
      // the second row and 1024 quarters the third.
      EXPECT_EQ(a.i16(kGte + 0x80 + 2 * (3 * r + c)), (diagonal[r] * a.i16(0x7FF01730 + 2 * (3 * r + c))) >> 12)
          << r << " " << c;
    }
  }
  // With an identity rotation the loop above would pass without any turning at all.
  EXPECT_NE(a.i16(0x7FF01730), 4096);  // a quarter turn moved the first axis
}

TEST_F(ObjectPass, AListThatLoopsEndsWithARetailFailure) {
  // The object is its own successor, so no zero link ever ends the walk; it has to stop by
  // failing.
  put_object(0, 0, 0, 0, 500, 0, object(0));
  EXPECT_THROW(kits->render_kit.render_objects(object(0)), runtime::RetailFailure);
}

}  // namespace
}  // namespace plankrun::testing
