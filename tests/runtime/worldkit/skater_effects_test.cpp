// The skater world object's effects and small routines, called by retail
// address: blood requests and splats, droplets, shading and the light fade,
// the line routines, the half turn to the velocity, the grunt, the stick copy,
// the dying mark and the hook packet.

#include <gtest/gtest.h>

#include "kitdll/natives/x87_control.h"
#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/worldkit/world_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

// Calls the skater's effect routines by address on records laid out in arena memory, then checks
// the memory they leave and the engine calls the host records. The fixture constructors write a
// state in which the routine goes through, and a test changes one word at a time to reach the
// other branches. Answers given to the host stand in for the callees, so free memory, new bits and
// random draws are chosen by the test. Recorded calls pile up until forget_calls, which therefore
// comes before a step that counts them again. Some checks read the routines' working values at
// 0x7FF0xxxx addresses, so they also fix where those values lie.
constexpr std::uint32_t kRequest = 0x46DD20;
constexpr std::uint32_t kSplat = 0x46DA70;
constexpr std::uint32_t kDropletUpdate = 0x46E470;
constexpr std::uint32_t kDropletChecked = 0x46E4F0;
constexpr std::uint32_t kDropletDestruct = 0x46E410;
constexpr std::uint32_t kDropletDelete = 0x46E3F0;
constexpr std::uint32_t kShade = 0x46D2E0;
constexpr std::uint32_t kApplyShade = 0x46D160;
constexpr std::uint32_t kFade = 0x46D040;
constexpr std::uint32_t kDistance = 0x46D1D0;
constexpr std::uint32_t kIntersection = 0x46D220;
constexpr std::uint32_t kFlip = 0x46D970;
constexpr std::uint32_t kGrunt = 0x46E1D0;
constexpr std::uint32_t kInputPrep = 0x46D6E0;
constexpr std::uint32_t kMarkDying = 0x46D750;
constexpr std::uint32_t kBindHooks = 0x46D940;

constexpr std::uint32_t kSkater = 0x300000;
constexpr std::uint32_t kDroplet = 0x320000;
constexpr std::uint32_t kSpark = 0x340000;
// The ground line's record: its first six words are the start and end points, and a splat takes
// the hit from +0x68 and the ground's height from +0x70.
constexpr std::uint32_t kLine = 0x7FF00D00;
constexpr std::uint32_t kPlaySound = 0x4AD620;
constexpr std::uint32_t kSparkConstruct = 0x406200;
constexpr std::uint32_t kSparkSize = 0x406160;
constexpr std::uint32_t kBitNew = 0x403D30;
constexpr std::uint32_t kMemGetFree = 0x46F2C0;
constexpr std::uint32_t kHookPosition = 0x464E90;
constexpr std::uint32_t kRecordSplat = 0x4CB430;
constexpr std::uint32_t kObjectFree = 0x47FD60;

using Words = std::vector<std::vector<std::uint32_t>>;

TEST(SkaterEffectRows, CarryTheirRetailShape) {
  // The third value is 2 for routines that take an object through call_this and 0 for plain calls.
  // The last is the number of arguments after the object: 4 for the shading's face, object, x and
  // z, and 12 for two lines plus four result addresses.
  expect_native_rows({{0x46DD20, "Skater_RequestBloodSplat", 2, 2},
                      {0x46DA70, "CBrolk__BloodSplat", 2, 0},
                      {0x46E470, "Droplet_Update", 2, 0},
                      {0x46E4F0, "Droplet_CheckedUpdate", 2, 0},
                      {0x46E410, "Droplet_Destruct", 2, 0},
                      {0x46E3F0, "Droplet_ScalarDelete", 2, 1},
                      {0x46D2E0, "Skater_Shade", 2, 4},
                      {0x46D160, "Skater_ApplyShadeLighting", 2, 0},
                      {0x46D040, "Skater_FadeLightColour", 2, 0},
                      {0x46D1D0, "Skater_DistanceToLine", 0, 6},
                      {0x46D220, "Skater_LineIntersection", 0, 12},
                      {0x46D970, "CBrolk__FlipToVelocity", 2, 0},
                      {0x46E1D0, "SFX_Grunt", 0, 1},
                      {0x46D6E0, "Skater_InputProfilePrep", 2, 0},
                      {0x46D750, "Skater_MarkDyingAndVisible", 2, 0},
                      {0x46D940, "Player_BindHookPacket", 2, 1}});
}

// Character 3 with the blood flag on and all answers set so that sparks are made. The construct
// call is answered with the same kSpark each time, so a check of the spark's fields sees one
// record shared by the whole splat.
class BloodSplats : public WorldArena {
 protected:
  BloodSplats() {
    put_u32(kSkater + 0x2CC0, 3);
    put_u32(0x533FA0, 1);
    // 10000 is enough free memory for a spark; 9999 is used below as the amount that stops the
    // splat.
    a.host.answers[engine_call(kMemGetFree)] = 10000;
    a.host.answers[engine_call(kBitNew)] = 0x350000;
    a.host.answers[engine_call(kSparkConstruct)] = kSpark;
    a.put_i32s(0x7FF01450, {0x1000, 0x50000, 0x3000});  // the hook position the callee writes
    a.put_i32s(kSkater + 0x4C, {1, 2, 3});
  }
  // Filing and splatting are two steps: the request leaves a pending word, the kind and the count
  // at +0x2C54, and nothing is made until splat takes them up.
  void request(std::uint32_t kind, std::uint32_t count) { call_this(kRequest, kSkater, kind, count); }
  void splat() { call_this(kSplat, kSkater); }
  std::size_t sparks() const { return args_of(engine_call(kSparkConstruct)).size(); }
};

TEST_F(BloodSplats, ABlockedCharacterFilesNoRequest) {
  // The character's record is 368 bytes long, and the 3 is the character number the fixture put at
  // +0x2CC0.
  a.put<std::uint8_t>(0x53A514 + 368 * 3 + 1, 1);
  request(1, 100);
  EXPECT_EQ(a.i32s(kSkater + 0x2C54, 3), (std::vector<int>{0, 0, 0}));
  // 0xFE has all bits but the lowest set and the request is filed, so the block hangs on bit 0 and
  // not on the byte being nonzero.
  a.put<std::uint8_t>(0x53A514 + 368 * 3 + 1, 0xFE);
  request(1, 100);
  EXPECT_EQ(a.i32s(kSkater + 0x2C54, 3), (std::vector<int>{1, 1, 100}));
}

// The first splat has no request and makes no calls. The second has one but finds the flag off:
// the pending word still goes to 0, so the request cannot come out later when the flag is turned
// on again.
TEST_F(BloodSplats, WithoutTheBloodFlagTheRequestIsUsedUpUnrecorded) {
  splat();
  EXPECT_TRUE(call_names().empty());
  request(0, 250);
  put_u32(0x533FA0, 0);
  splat();
  EXPECT_EQ(u32(kSkater + 0x2C54), 0u);
  EXPECT_TRUE(call_names().empty());
}

// With 200 bits live and a cap of 250, a request for 250 is cut to 250 - 200 = 50 sparks.
TEST_F(BloodSplats, LiveBitsCapTheSparksAndEachSparkIsLaidOut) {
  put_u32(0x55F72C, 200);
  request(0, 250);
  splat();
  // The record call gets the 250 that was asked for, not the 50 that the cap leaves.
  EXPECT_EQ(args_of(engine_call(kRecordSplat)), (Words{{kSkater, 0, 250}}));
  EXPECT_EQ(a.i16s(0x7FF01430, 3), (std::vector<int>{1200, 800, 0}));
  EXPECT_EQ(a.i16s(0x7FF01440, 4), (std::vector<int>{0, 0, 0, 15}));
  EXPECT_EQ(a.i16s(0x7FF01420, 3), (std::vector<int>{-1024, 0, 0}));
  EXPECT_EQ(args_of(engine_call(kHookPosition)), (Words{{0x7FF01450, kSkater, 0x7FF01440}}));
  EXPECT_EQ(args_of(engine_call(0x4061C0)), (Words{{0x48, 0, 0}}));
  const Words made = args_of(engine_call(kSparkConstruct));
  // The checks below index into this list, so a wrong count has to end the test here.
  ASSERT_EQ(made.size(), 50u);
  EXPECT_EQ(made[0], (std::vector<std::uint32_t>{0x350000, 0x7FF01460, 14, 0x2800, 50}));
  // Spark 9 carries 0x2800 + 9 x 256 = 0x3100: the fourth argument grows by 256 a spark.
  EXPECT_EQ(made[9], (std::vector<std::uint32_t>{0x350000, 0x7FF01460, 16, 0x2800 + 9 * 256, 51}));
  const Words sizes = args_of(engine_call(kSparkSize));
  EXPECT_EQ((Words{sizes[0], sizes[1], sizes[2]}), (Words{{1}, {2}, {1}}));
  // The sparks start 0x1E000 above the hook, as smaller y is higher: 0x50000 - 0x1E000 = 0x32000.
  EXPECT_EQ(a.i32s(0x7FF01460, 3), (std::vector<int>{0x1000, 0x50000 - 0x1E000, 0x3000}));
  // The ground line found nothing: the floor lies 0x4000 above the hook.
  EXPECT_EQ(a.i32s(kLine, 6), (std::vector<int>{0x1000, 0x50000 - 0x28000, 0x3000, 0x1000, 0x50000 + 0x320000, 0x3000}));
  EXPECT_EQ(a.get<std::int32_t>(kSpark + 0x4C), 0x50000 - 0x4000);
  // The three words come out at 50 times the skater's {1, 2, 3} from +0x4C, read from the record
  // that the 50 sparks share.
  EXPECT_EQ(a.i32s(kSpark + 0x1C, 3), (std::vector<int>{50, 100, 150}));
  EXPECT_EQ(u32(0x5244CC), 1u);
  EXPECT_EQ(u8(0x5244E4), 1u);
}

// One splat after another on the same skater, with a single condition changed before each. The
// changed answers stay in force for the steps that follow, so the order of the steps matters.
TEST_F(BloodSplats, KindOneHitGroundNoCountAndLowMemory) {
  put_u32(kLine + 0x68, 0x370000);  // the ground line's hit, as the query leaves it
  put_u32(kLine + 0x70, 0x60000);
  request(1, 3);
  splat();
  EXPECT_EQ(a.i16s(0x7FF01430, 3), (std::vector<int>{1600, 1600, 0}));
  EXPECT_EQ(a.i16(0x7FF01446), 0);
  // With a hit the floor is taken from the ground and not from the hook: 0x60000 - 0x4000 =
  // 0x5C000.
  EXPECT_EQ(a.get<std::int32_t>(kSpark + 0x4C), 0x60000 - 0x4000);
  EXPECT_EQ(sparks(), 3u);

  forget_calls();
  request(0, 0);
  // Cleared first, so that the 1 found afterwards must have been written by the splat without
  // sparks.
  put_u32(0x5244CC, 0);
  splat();
  EXPECT_EQ(sparks(), 0u);
  EXPECT_EQ(u32(0x5244CC), 1u);
  EXPECT_EQ(u8(0x5244E4), 1u);

  forget_calls();
  // A bit address of 0 keeps the constructor from being called, but the loop goes on: the size is
  // still asked for four times.
  a.host.answers[engine_call(kBitNew)] = 0;
  request(0, 4);
  splat();
  EXPECT_EQ(sparks(), 0u);
  EXPECT_EQ(args_of(engine_call(kSparkSize)).size(), 4u) << "a spark without a bit is skipped";

  forget_calls();
  a.host.answers[engine_call(kMemGetFree)] = 9999;
  request(0, 4);
  splat();
  // Four sparks were requested but memory was asked for once, so the first low answer ends the
  // whole loop. Both words that read 1 after the splat without sparks now read 0.
  EXPECT_EQ(args_of(engine_call(kMemGetFree)).size(), 1u);
  EXPECT_EQ(u32(0x5244CC), 0u);
  EXPECT_EQ(u8(0x5244E4), 0u);

  forget_calls();
  // At 250 live bits nothing is left of the cap, and the splat ends before it looks up the hook
  // position.
  put_u32(0x55F72C, 250);
  request(0, 4);
  splat();
  EXPECT_TRUE(args_of(engine_call(kHookPosition)).empty());
}

TEST_F(BloodSplats, AScriptedRunReplaysTheHookPosition) {
  replay();
  // In a replay the position comes from this list. Its values differ from those the fixture left
  // at 0x7FF01450, so the checks fail if the splat reads the old memory instead.
  a.services.scripted[engine_call(kHookPosition)] = {0x2000, 0x40000, 0x5000};
  a.services.scripted[engine_call(kMemGetFree)] = {10000};
  a.services.scripted[engine_call(kBitNew)] = {0x350000};
  a.services.scripted[engine_call(kSparkConstruct)] = {kSpark};
  request(0, 1);
  splat();
  EXPECT_EQ(a.i32s(0x7FF01460, 3), (std::vector<int>{0x2000, 0x40000 - 0x1E000, 0x5000}));
  EXPECT_EQ(a.get<std::int32_t>(kSpark + 0x4C), 0x40000 - 0x4000);
}

// A droplet with three angles at +0x14, their steps at +0x70, its home position at +0xD4 and the
// bob's phase, amplitude and phase step at +0xE0, +0xE4 and +0xE6. A full turn is 4096.
class Droplets : public WorldArena {
 protected:
  Droplets() {
    // The angles wrap within 4096: 4000 + 100 gives 4, and 0 - 1 gives 0xFFF.
    a.put_i16s(kDroplet + 0x14, {4000, 10, 0});
    a.put_i16s(kDroplet + 0x70, {100, 20, -1});
    a.put_i32s(kDroplet + 0xD4, {7, 0x10000, 9});
    a.put<std::uint16_t>(kDroplet + 0xE0, 1024 + 0x3000);  // a quarter turn; the high bits do not count
    // A step of 0xF000 changes only the high bits, so the phase keeps its quarter turn: 0x3400 +
    // 0xF000 is 0x2400 in 16 bits, and the low 12 bits stay 0x400.
    a.put<std::uint16_t>(kDroplet + 0xE6, 0xF000);
  }
  // The update as a caller of the given x87 control word makes it.
  void update_from(std::uint16_t control_word, std::uint32_t address = kDropletUpdate) {
    // The test's own control word is put back after the call; otherwise the chosen precision would
    // stay in force for the rest of the test program.
    const std::uint16_t own = kitdll::read_x87_control();
    kitdll::load_x87_control(control_word);
    call_this(address, kDroplet);
    kitdll::load_x87_control(own);
  }
};

// The control word 0x007F selects single precision and 0x027F double. The bob is cut to an
// integer, so a sine just below 1 gives 0 where a sine rounded to 1 gives 4096.
TEST_F(Droplets, SpinAndBobAtTheCallersPrecision) {
  a.put<std::uint16_t>(kDroplet + 0xE4, 1);
  update_from(0x007F);
  EXPECT_EQ(a.i16s(kDroplet + 0x14, 3), (std::vector<int>{4, 30, 0xFFF}));
  EXPECT_EQ(a.i32s(kDroplet + 8, 3), (std::vector<int>{7, 0x10000 + 4096, 9})) << "sin rounds to 1 at single";
  EXPECT_EQ(u16(kDroplet + 0xE0), (1024u + 0x3000 + 0xF000) & 0xFFFF);
  a.put<std::uint16_t>(kDroplet + 0xE0, 1024);
  update_from(0x027F);
  EXPECT_EQ(a.get<std::int32_t>(kDroplet + 0xC), 0x10000) << "below 1 at double the bob truncates away";
  // Amplitude 0 stays at home while the angles turn.
  a.put<std::uint16_t>(kDroplet + 0xE4, 0);
  a.put<std::uint16_t>(kDroplet + 0xE0, 1024);
  update_from(0x007F);
  EXPECT_EQ(a.get<std::int32_t>(kDroplet + 0xC), 0x10000);
  // Three updates have each added 20 to the second angle, which started at 10.
  EXPECT_EQ(a.i16(kDroplet + 0x16), 70);
}

TEST_F(Droplets, CheckedUpdateReportsASleepingDropletAndStillUpdates) {
  a.put<std::uint16_t>(kDroplet + 0x6A, 4);
  update_from(0x027F, kDropletChecked);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5348F4}));
  EXPECT_EQ(u32(0x568638), 0x9Fu);
  // Sixteen bytes are the 15 characters and the closing zero, so the terminator is checked as
  // well.
  EXPECT_EQ(a.bytes(0x56881C, 16), std::string("game\\medals.cpp\0", 16));
  EXPECT_EQ(a.i16(kDroplet + 0x14), 4);
  a.put<std::uint16_t>(kDroplet + 0x6A, 0);
  update_from(0x027F, kDropletChecked);
  // The list still holds just the first report, so a droplet without the 4 at +0x6A adds none.
  EXPECT_EQ(assertions().size(), 1u);
}

// The destructor alone makes the teardown call and leaves the storage. The delete routine with bit
// 0 set also frees it, and returns the address it was given.
TEST_F(Droplets, TeardownFreesOnlyWithTheDeleteBit) {
  call_this(kDropletDestruct, kDroplet);
  EXPECT_EQ(args_of(engine_call(0x47FE20)), (Words{{kDroplet}}));
  EXPECT_TRUE(args_of(engine_call(kObjectFree)).empty());
  EXPECT_EQ(call_this(kDropletDelete, kDroplet, 1u), kDroplet);
  EXPECT_EQ(args_of(engine_call(kObjectFree)), (Words{{kDroplet}}));
}

// Shading works out a target brightness at +0x3180, moves the current level at +0x317C towards it
// by at most 40 a call, and derives four factors at +0x3184. Normal brightness is 256. The skater
// needs its class table, because the lighting step is reached through a virtual call.
class SkaterShading : public WorldArena {
 protected:
  static constexpr std::uint32_t kFace = 0x360000;
  static constexpr std::uint32_t kObject = 0x370000;
  SkaterShading() {
    put_skater_class_table(a);
    put_u32(kSkater, kSkaterClassTable);
    put_u32(kSkater + 0x317C, 256);
    put_u32(0x56A898, 1);
    // Level 1's four percentages, in a table with 16 bytes a level. They spread a level of 216,
    // which is 40 below normal, into 216, 236, 256 and 176.
    a.put_i32s(0x53DE8C + 16, {100, 50, 0, 200});
  }
  void flat_face(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    a.put<std::uint16_t>(kFace, 0);
    put_u32(kFace + 8, r | g << 8 | b << 16);
  }
  void shade(std::int32_t x = 0, std::int32_t z = 0) {
    call_this(kShade, kSkater, kFace, kObject, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(z));
  }
  std::int32_t s32(std::uint32_t offset) const { return a.get<std::int32_t>(kSkater + offset); }
};

// The face's brightness is 60, doubled to 120. The level starts at 256 and may move only 40, so
// one call brings it to 216.
TEST_F(SkaterShading, FlatFacesDoubleTheirBrightnessAndTheLevelEases) {
  flat_face(30, 60, 90);
  shade();
  EXPECT_EQ(s32(0x3180), 120);
  EXPECT_EQ(s32(0x317C), 216);
  EXPECT_EQ(args_of(runtime::pcplatform::vcall_service_name(0x46D160)), (Words{{kSkater}}));
  // Level factors: (L - 256) x p / 100 + 256 with the level's percentages.
  EXPECT_EQ(a.i32s(kSkater + 0x3184, 4), (std::vector<int>{216, 236, 256, 176}));

  put_u32(kSkater + 0x30B8, 2);
  shade();
  EXPECT_EQ(s32(0x3180), 256) << "a dark face in state 2 gives normal brightness";

  put_u32(kSkater + 0x30B8, 0);
  put_u32(kSkater + 0x317C, 256);
  // The target is 2 x 178 = 356. From 256 the level takes two full steps of 40, then the 20 that
  // are left, and stays there.
  flat_face(178, 178, 178);
  std::vector<int> levels;
  for (int i = 0; i < 4; ++i) {
    shade();
    levels.push_back(s32(0x317C));
  }
  EXPECT_EQ(levels, (std::vector<int>{296, 336, 356, 356}));

  // With this byte set the level's percentages no longer apply: 100 above normal gives 356 three
  // times and 256 + 25 = 281 for the last factor.
  a.put<std::uint8_t>(0x5614C4, 1);
  shade();
  EXPECT_EQ(a.i32s(kSkater + 0x3184, 4), (std::vector<int>{356, 356, 356, 281}));
}

TEST_F(SkaterShading, SmoothFacesInterpolateTheirCornerColours) {
  // A triangle (0, 0), (10, 0), (0, 10) of an object at the origin, shaded at
  // (2, 2): the line from corner 0 through the point meets the far edge at
  // (5, 5) relative to the model, where the edge's brightness is 90.
  constexpr std::uint32_t kModels = 0x380000, kModel = 0x381000, kColours = 0x382000;
  a.put<std::uint8_t>(kObject + 0x1F, 2);
  a.put<std::uint16_t>(kObject + 0x1A, 1);
  // The object's byte at +0x1F picks the 68-byte record, which holds the model list at +20 and the
  // colours at +40. The object's number 1 at +0x1A then picks the list's second entry.
  put_u32(0x56D428 + 68 * 2 + 20, kModels);
  put_u32(0x56D428 + 68 * 2 + 40, kColours);
  put_u32(kModels + 4, kModel);
  // Corners take four 16-bit words each, x, y, z and one unused here; y is 0 throughout because
  // the shading works in x and z.
  a.put_i16s(kModel + 0x1C, {0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 10, 0});
  put_u32(kColours, 0x1E1E1E);
  put_u32(kColours + 4, 0x5A5A5A);
  // 0x810 marks a smooth triangle; the quad below has 0x800, without the 0x10.
  a.put<std::uint16_t>(kFace, 0x810);
  for (std::uint32_t k = 0; k < 3; ++k) {
    a.put<std::uint8_t>(kFace + 4 + k, static_cast<std::uint8_t>(k));
    a.put<std::uint8_t>(kFace + 8 + k, static_cast<std::uint8_t>(k == 0 ? 0 : 1));
  }
  shade(2, 2);
  // 30 + (90 - 30) x 2 / 5 = 54, doubled.
  EXPECT_EQ(s32(0x3180), 108);
  // The meeting point is kept relative to the shaded point: (5, 5) - (2, 2) = (3, 3). The 20 and
  // 40 below put it half way along the edge.
  EXPECT_EQ(a.i32s(0x7FF014A4, 2), (std::vector<int>{3, 3}));
  EXPECT_EQ(a.i32s(0x7FF014C0, 2), (std::vector<int>{20, 40}));

  // A quad (0, 0), (10, 0), (10, 10), (0, 10) shaded at (7, 7): the point lies
  // on the far side of the edge from corner 1 to corner 2, so the triangle of
  // corners 1, 3 and 2 is used. The line from corner 1 through the point meets
  // the edge 3 -> 2 at (-2, 3) relative to the point, 40/70 of the way, where
  // the brightness is 30 + 60 x 40 / 70 = 64; then 30 + 34 x 7 / 10 = 53.
  put_u32(kColours + 8, 0xC8C8C8);
  a.put_i16s(kModel + 0x1C, {0, 0, 0, 0, 10, 0, 0, 0, 10, 0, 10, 0, 0, 0, 10, 0});
  a.put<std::uint16_t>(kFace, 0x800);
  // Corner 0 gets the bright colour 200 and belongs to the triangle that must not be used, so
  // choosing the wrong half would change the result. Corners 1 and 3 have 30 and corner 2 has 90.
  const std::uint8_t colour_of[4] = {2, 0, 1, 0};
  for (std::uint32_t k = 0; k < 4; ++k) {
    a.put<std::uint8_t>(kFace + 4 + k, static_cast<std::uint8_t>(k));
    a.put<std::uint8_t>(kFace + 8 + k, colour_of[k]);
  }
  put_u32(kColours, 0x1E1E1E);
  put_u32(kColours + 4, 0x5A5A5A);
  shade(7, 7);
  // Corners 1 and 3 relative to (7, 7), each followed by its brightness: (10, 0) becomes (3, -7)
  // and (0, 10) becomes (-7, 3).
  EXPECT_EQ(a.i32s(0x7FF01480, 6), (std::vector<int>{3, -7, 30, -7, 3, 30}));
  EXPECT_EQ(a.i32s(0x7FF014A4, 2), (std::vector<int>{-2, 3}));
  EXPECT_EQ(a.i32s(0x7FF014C0, 2), (std::vector<int>{-40, -70}));
  EXPECT_EQ(s32(0x3180), 106);
}

TEST_F(SkaterShading, ApplyScalesTheLightingCopyAndTheFadeSteps) {
  constexpr std::uint32_t kSource = 0x390000;
  put_u32(kSkater + 0x31E0, kSource);
  for (std::uint32_t i = 0; i < 10; ++i) put_u32(kSource + 4 * i, 0);
  a.put_i16s(kSource + 20, {100, 200, -300, 1, 2, 3, 4, 5, 6});
  a.put_i32s(kSource + 40, {1000, -1000, 7});
  // Factors of 256 mean 1, so the copy must equal the source in all 52 bytes.
  a.put_i32s(kSkater + 0x3184, {256, 256, 256, 256});
  call_this(kApplyShade, kSkater);
  EXPECT_EQ(a.bytes(kSkater + 0x31AC, 52), a.bytes(kSource, 52));
  a.put_i32s(kSkater + 0x3184, {512, 128, 384, 64});
  call_this(kApplyShade, kSkater);
  // The first three factors, 2, 0.5 and 1.5, go to the columns of the nine words, and fractions
  // are cut: 3 x 1.5 gives 4 and 5 x 0.5 gives 2. The fourth, 0.25, scales the colour, where 7
  // becomes 1.
  EXPECT_EQ(a.i16s(kSkater + 0x31C0, 9), (std::vector<int>{200, 100, -450, 2, 1, 4, 8, 2, 9}));
  EXPECT_EQ(a.i32s(kSkater + 0x31D4, 3), (std::vector<int>{250, -250, 1}));

  // A fade with step 0 never moves.
  a.put<std::uint8_t>(kSkater + 0x3177, 10);
  call_this(kFade, kSkater);
  EXPECT_EQ(u8(kSkater + 0x3174), 0u);
  EXPECT_EQ(u32(kSkater + 0x88), 0u);
  // Up to the target in steps of 6, then back to black in steps of 5.
  a.put<std::uint8_t>(kSkater + 0x317A, 6);
  a.put<std::uint8_t>(kSkater + 0x317B, 5);
  std::vector<std::uint32_t> reds;
  for (int i = 0; i < 5; ++i) {
    call_this(kFade, kSkater);
    reds.push_back(u8(kSkater + 0x3174));
  }
  // The second step of 6 would reach 12 and is held at the target 10. After that the colour falls
  // by 5 a call and rests at 0.
  EXPECT_EQ(reds, (std::vector<std::uint32_t>{6, 10, 5, 0, 0}));
  EXPECT_EQ(u32(kSkater + 0x88), 0u);
  a.put<std::uint8_t>(kSkater + 0x3178, 3);
  a.put<std::uint8_t>(kSkater + 0x317A, 3);
  call_this(kFade, kSkater);
  // Green 3 sits in the second byte. The red byte is 0 although the test never set its target back
  // from 10, so the finished fade has dropped it.
  EXPECT_EQ(u32(kSkater + 0x88), 0x02000300u);
  EXPECT_EQ(u16(kSkater + 0x8C), 0x2000u);
  EXPECT_EQ(u16(kSkater + 0x8E), 10u);
}

class SkaterLines : public WorldArena {};

// The distance is a cross product over the line's length, so its sign tells the side: for the line
// to (3, 4), the point (5, 0) gives (5 x 4 - 0 x 3) / 5 = 4. A line whose ends coincide has length
// 0 and raises the division fault.
TEST_F(SkaterLines, SignedDistanceAndIntersection) {
  struct Case {
    int px, pz;
    std::int32_t distance;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{0, 5, -5}, Case{0, -5, 5}, Case{3, 7, -7}}) {
    EXPECT_EQ(static_cast<std::int32_t>(call(kDistance, c.px, c.pz, 0, 0, 10, 0)), c.distance) << c.pz;
  }
  EXPECT_EQ(static_cast<std::int32_t>(call(kDistance, 0, 0, 0, 0, 3, 4)), 0);
  EXPECT_EQ(static_cast<std::int32_t>(call(kDistance, 5, 0, 0, 0, 3, 4)), 4);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { world().distance_to_line(1, 2, 3, 4, 3, 4); }),
            "division fault in the world objects");

  constexpr std::uint32_t kOut = 0x7FF014A4;
  call(kIntersection, 0, 0, 10, 10, 10, 0, 0, 10, kOut, kOut + 4, kOut + 8, kOut + 12);
  EXPECT_EQ(a.i32s(kOut, 4), (std::vector<int>{5, 5, 100, 200}));
  EXPECT_TRUE(args_of("printf_log").empty());
  // The two lines are parallel. The result is then the second line's start (5, 0) with the
  // fraction 0 / 1, and one log line is written.
  call(kIntersection, 0, 0, 1, 1, 5, 0, 6, 1, kOut, kOut + 4, kOut + 8, kOut + 12);
  EXPECT_EQ(a.i32s(kOut, 4), (std::vector<int>{5, 0, 0, 1}));
  EXPECT_EQ(args_of("printf_log").size(), 1u);
}

// The velocity's dot product with the direction at +0x30F4, divided by 4096, must exceed 0x5000;
// 0x5000 itself does not turn the skater. The last two cases are well past the limit but are held
// back by animation 0x22 and by a nonzero word at +0x2C7C.
TEST_F(SkaterLines, FlipToVelocityTurnsTheSkaterPastTheDotLimit) {
  struct Case {
    std::int32_t speed;
    std::uint32_t animation, half_turn;
    std::uint32_t flipped;
  };
  for (const Case& c : {Case{0x5000, 0, 0, 0}, Case{0x5001, 0, 0, 1}, Case{0x9000, 0x22, 0, 0},
                        Case{0x9000, 0, 1, 0}}) {
    a.put_i32s(kSkater + 0x30F4, {4096, 0, 0});
    a.put_i32s(kSkater + 0x3100, {0, 0, 4096});
    a.put_i32s(kSkater + 0x4C, {c.speed, 0, 0});
    a.put<std::uint16_t>(kSkater + 0xF6, static_cast<std::uint16_t>(c.animation));
    put_u32(kSkater + 0x2C7C, c.half_turn);
    put_u32(kSkater + 0xD8, 0x10);
    a.put_i16s(kSkater + 0x2E58, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(call_this(kFlip, kSkater), c.flipped) << std::hex << c.speed;
    if (c.flipped == 1) {
      EXPECT_EQ(a.i32s(kSkater + 0x30F4, 6), (std::vector<int>{-4096, 0, 0, 0, 0, -4096}));
      EXPECT_EQ(a.i16s(kSkater + 0x2E58, 9), (std::vector<int>{0, 0, -4096, 0, 0, 0, -4096, 0, 0}));  // forward in column 2, right in column 0
      // The turn sets bit 2 and keeps the 0x10 that was there.
      EXPECT_EQ(u32(kSkater + 0xD8), 0x12u);
    } else {
      EXPECT_EQ(u32(kSkater + 0xD8), 0x10u);
    }
  }
}

TEST_F(SkaterLines, FlipToVelocityRoundsItsDotProductAtTheCallersPrecision) {
  // 83890175 / 4096 lies just below 0x5001; rounded to a float it is 0x5001 x 4096.
  const std::uint16_t own = kitdll::read_x87_control();
  for (const std::uint16_t caller : {std::uint16_t{0x027F}, std::uint16_t{0x007F}}) {
    a.put_i32s(kSkater + 0x30F4, {1, 0, 0});
    a.put_i32s(kSkater + 0x4C, {83890175, 0, 0});
    kitdll::load_x87_control(caller);
    const std::uint32_t flipped = call_this(kFlip, kSkater);
    // Restored before the check, so that the comparison and its message run under the test's own
    // precision.
    kitdll::load_x87_control(own);
    EXPECT_EQ(flipped, caller == 0x007F ? 1u : 0u) << std::hex << caller;
  }
}

// The terrain's sound, if it has one, comes before the grunt. Terrain 8 lies between 7 and 9 and
// still has none, so the sounds cannot be chosen by a range. One rnd(3) is drawn in all cases, and
// with the answer 2 the grunt is sound 30.
TEST_F(SkaterLines, GruntsFollowTheTerrain) {
  a.host.answers["rnd"] = 2;
  struct Case {
    std::uint32_t terrain;
    Words sounds;
  };
  for (const Case& c : {Case{7, {{53, 0x2000, 0}, {30, 0x2000, 0}}}, Case{9, {{40, 0x2000, 0}, {30, 0x2000, 0}}},
                        Case{10, {{342, 0x2000, 0}, {30, 0x2000, 0}}}, Case{11, {{343, 0x2000, 0}, {30, 0x2000, 0}}},
                        Case{8, {{30, 0x2000, 0}}}, Case{0, {{30, 0x2000, 0}}}}) {
    forget_calls();
    put_u32(0x56B7E8, c.terrain);
    call(kGrunt, 0u);  // the skater word, not read
    EXPECT_EQ(args_of(engine_call(kPlaySound)), c.sounds) << c.terrain;
    EXPECT_EQ(args_of("rnd"), (Words{{3}}));
  }
}

TEST_F(SkaterLines, StickBytesAreMirroredOnlyInOnePlayerRemap) {
  put_u32(kSkater + 0x2CCC, 0x56AFF8);
  struct Case {
    std::uint32_t remap, players;
    std::int8_t x, expected;
  };
  // Mirroring negates within 8 bits, so -128 has no positive counterpart and stays -128.
  for (const Case& c : {Case{1, 1, 5, -5}, Case{1, 1, -128, -128}, Case{1, 2, 5, 5}, Case{0, 1, 5, 5}}) {
    put_u32(0x56A88C, c.remap);
    put_u32(0x533F3C, c.players);
    a.put<std::int8_t>(0x56AFF8 + 0x148, 42);
    a.put<std::int8_t>(0x56AFF8 + 0x149, c.x);
    call_this(kInputPrep, kSkater);
    EXPECT_EQ(a.get<std::int8_t>(kSkater + 0x31A1), c.expected) << c.remap << c.players << int{c.x};
    // The pad's byte at +0x148 goes to the later address +0x31A2, the one at +0x149 to +0x31A1,
    // and the first is not mirrored in any case.
    EXPECT_EQ(a.get<std::int8_t>(kSkater + 0x31A2), 42);
  }
}

TEST_F(SkaterLines, DyingMarkAndHookPacket) {
  call_this(kMarkDying, kSkater);
  EXPECT_EQ(u8(kSkater + 0x6A), 0x40u);
  EXPECT_EQ(u8(kSkater + 4), 0x41u);
  // Clearing the byte shows whether the second call writes it again; the 0x40 still set at +0x6A
  // makes that call leave it.
  a.put<std::uint8_t>(kSkater + 4, 0);
  call_this(kMarkDying, kSkater);
  EXPECT_EQ(u8(kSkater + 4), 0u) << "an object already dying is left";

  put_u32(kSkater + 0x2CC0, 4);
  a.put_text(0x3A0000, "skater");
  call_this(kBindHooks, kSkater, 0x3A0000u);
  // The packet for character 4 lies 80 bytes into the table, 20 bytes a character. The text given
  // to the routine is not passed on.
  EXPECT_EQ(args_of(engine_call(0x464B90)), (Words{{kSkater, 0x534620 + 80}}));
}

}  // namespace
}  // namespace plankrun::testing
