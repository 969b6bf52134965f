// The skater's particles by retail address: terrain sparks and vibration by
// terrain and speed, and the tag glass burst.

#include <gtest/gtest.h>

#include "runtime/options/frame_pacing.h"
#include "tests/runtime/skaterkit/skater_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kDoTerrainEffects = 0x495AF0, kSpawnTagGlass = 0x493F40;
constexpr std::uint32_t kSetTrajectory = 0x406070, kSetCone = 0x406090, kSetSize = 0x406160, kSetRgb = 0x4061C0,
                        kMemGetFree = 0x46F2C0, kBitNew = 0x403D30, kSparkConstruct = 0x406200,
                        kLineBitConstruct = 0x40B060, kTagAcknowledged = 0x4DE5C0, kPadActuatorOn = 0x4896A0;
constexpr std::uint32_t kLiveBits = 0x55F72C, kBusy = 0x5244CC, kWholeFrames = 0x56A940;
constexpr std::uint32_t kBit = 0x330000;

class SkaterParticles : public SkaterFixture {
 protected:
  SkaterParticles() {
    put_u32(0x56A3E0, 1);  // vibration on for pad 0
    // Well above the 10000 that sparks need to exceed, so memory holds nothing back unless a test
    // lowers it.
    answer(kMemGetFree, 20000);
    answer(kBitNew, kBit);
    // Every allocation and construction yields this same record, so the changes made to several
    // sparks add up in one place.
    answer(kSparkConstruct, kBit);
    put_u32(kWholeFrames, 1);
  }
  // The pacing record outlives the fixture, so it is put back to its defaults for the tests that
  // follow.
  ~SkaterParticles() override { runtime::framepacing::pacing() = {}; }
  // Speed 64 x isqrt(vx^2 >> 12) along x.
  void roll(std::int32_t vx, std::uint32_t terrain) {
    // For 65600 the root is 65600 / 64 = 1025 exactly, so the speed equals the velocity, with
    // nothing lost to rounding.
    set_vector(kSkater + 0x4C, {vx, 0, 0});
    set(0x30B0, terrain);
  }
  std::vector<std::vector<std::uint32_t>> vibrations() const { return engine_calls(kPadActuatorOn); }
};

// The speed has to exceed 65536: at exactly that value terrain 5 is aimed but gives neither sparks
// nor vibration. The limit on live bits stops the aiming and the sparks at 250 but leaves the
// vibration, as the last two cases show.
TEST_F(SkaterParticles, TerrainAndSpeedDecideSparksAndVibration) {
  const struct {
    std::uint32_t terrain;
    std::int32_t vx;
    std::int32_t live_bits;
    std::size_t aims, sparks;
    std::vector<std::vector<std::uint32_t>> vibration;
    std::vector<std::uint32_t> colour;
  } cases[] = {
      {4, 400000, 0, 0, 0, {}, {}},
      {5, 65536, 0, 1, 0, {}, {}},
      {5, 65600, 0, 1, 6, {{0, 8, 1, 600}}, {2, 160, 32}},
      {3, 400000, 0, 1, 6, {{0, 8, 1, 255}}, {128, 64, 32}},
      {6, 65600, 249, 1, 6, {{0, 8, 1, 280}}, {160, 160, 160}},
      {6, 65600, 250, 0, 0, {{0, 8, 1, 280}}, {}},
  };
  for (const auto& c : cases) {
    forget_calls();
    roll(c.vx, c.terrain);
    put_u32(kLiveBits, static_cast<std::uint32_t>(c.live_bits));
    // Restored for each case, because the sparks add to this vector and the next case would start
    // from the old sum.
    set_vector(kBit + 0x1C, {1, 2, 3});
    method(kDoTerrainEffects, kSkater);
    EXPECT_EQ(engine_calls(kSetTrajectory).size(), c.aims) << "terrain " << c.terrain << " vx " << c.vx;
    EXPECT_EQ(engine_calls(kSetSize).size(), c.aims);
    EXPECT_EQ(engine_calls(kSparkConstruct).size(), c.sparks) << "terrain " << c.terrain << " vx " << c.vx;
    EXPECT_EQ(vibrations(), c.vibration) << "terrain " << c.terrain << " vx " << c.vx;
    if (!c.colour.empty()) {
      // The colour is set once for the whole burst and not once for each spark.
      EXPECT_EQ(engine_calls(kSetRgb), std::vector<std::vector<std::uint32_t>>{c.colour});
    }
    if (c.sparks != 0) {
      const auto s = static_cast<std::uint32_t>(c.vx);  // both speeds are exact roots
      // The fourth argument is the speed's upper half: 65600 gives 1 and 400000 gives 6.
      EXPECT_EQ(engine_calls(kSparkConstruct).front(),
                (std::vector<std::uint32_t>{kBit, kSkater + 8, 20, s >> 16, 20}));
      // Six sparks each add the skater's velocity to the shared record: at 65600 the x component
      // ends at 1 + 393600 = 393601.
      EXPECT_EQ(vector(kBit + 0x1C), (std::array<std::int32_t, 3>{1 + 6 * c.vx, 2, 3}));
      EXPECT_EQ(u32(kBusy), 1u);
    }
  }
}

TEST_F(SkaterParticles, TheSparkConeTravelsAsTheCallText) {
  roll(65600, 5);
  method(kDoTerrainEffects, kSkater);
  ASSERT_EQ(a.host.seen.size() > 0, true);
  for (const SeenCall& call : a.host.seen) {
    if (call.name != runtime::pcplatform::engine_service_name(kSetCone)) continue;
    EXPECT_EQ(call.args, std::vector<std::uint32_t>{0x7FF00E40});
    // The length is given because the bytes start with a zero, at which a plain C string would
    // end.
    EXPECT_EQ(call.text, std::string("\x00\x02\x00\x10\x00\x00", 6));
  }
  EXPECT_EQ(engine_calls(kSetTrajectory), std::vector<std::vector<std::uint32_t>>{{kSkater + 0x14}});
}

TEST_F(SkaterParticles, SparksNeedFreeMemoryAndBits) {
  roll(65600, 5);
  // The limit is strict: 10000 bytes free give no sparks, 10001 let the allocations begin. The
  // vibration does not depend on it.
  answer(kMemGetFree, 10000);
  method(kDoTerrainEffects, kSkater);
  EXPECT_TRUE(engine_calls(kBitNew).empty());
  EXPECT_EQ(vibrations().size(), 1u);
  forget_calls();
  answer(kMemGetFree, 10001);
  answer(kBitNew, 0);
  set_vector(kBit + 0x1C, {0, 0, 0});
  method(kDoTerrainEffects, kSkater);
  // A failed allocation does not end the loop: all six are tried, and the constructor is skipped
  // for each.
  EXPECT_EQ(engine_calls(kBitNew).size(), 6u);
  EXPECT_TRUE(engine_calls(kSparkConstruct).empty());
}

TEST_F(SkaterParticles, ASubTickWithoutAWholeFrameOnlyVibrates) {
  // Both settings matter: sub-ticks are switched on and this one completes no whole frame.
  runtime::framepacing::pacing().fine_steps = true;
  put_u32(kWholeFrames, 0);
  roll(65600, 5);
  // A value other than 1, so the check below proves that the routine writes the field even when it
  // makes no spark.
  put_u32(kBusy, 7);
  method(kDoTerrainEffects, kSkater);
  EXPECT_TRUE(engine_calls(kBitNew).empty());
  EXPECT_EQ(u32(kBusy), 1u);
  EXPECT_EQ(vibrations().size(), 1u);
  method(kSpawnTagGlass, kSkater);
  EXPECT_TRUE(engine_calls(kLineBitConstruct).empty());
  // The acknowledging call is held back together with the glass.
  EXPECT_TRUE(engine_calls(kTagAcknowledged).empty());
}

TEST_F(SkaterParticles, TagGlassThrowsNineLineSparks) {
  answer(kBitNew, kBit);
  method(kSpawnTagGlass, kSkater);
  const auto pieces = engine_calls(kLineBitConstruct);
  ASSERT_EQ(pieces.size(), 9u);
  // The fourth argument is -40 as an unsigned word.
  EXPECT_EQ(pieces.front(), (std::vector<std::uint32_t>{kBit, kSkater, 0x7FF00E60, 0xFFFFFFD8u, 0x1000, 5}));
  EXPECT_EQ(engine_calls(kBitNew).front(), std::vector<std::uint32_t>{108});
  EXPECT_EQ(engine_calls(kTagAcknowledged), std::vector<std::vector<std::uint32_t>>{{kSkater}});
  EXPECT_EQ(u32(kBusy), 1u);
  for (const SeenCall& call : a.host.seen) {
    if (call.name == runtime::pcplatform::engine_service_name(kLineBitConstruct)) {
      EXPECT_EQ(call.text, std::string("\x00\x00\x00\x00\x00\x90\x01\x00\x00\x00\x00\x00", 12));
    }
  }
  // Without this the calls of the first burst would still be listed and the check for none would
  // fail.
  forget_calls();
  // At the limit the routine makes no engine call at all, so the tag is not acknowledged either.
  put_u32(kLiveBits, 250);
  method(kSpawnTagGlass, kSkater);
  EXPECT_TRUE(call_names().empty());
}

}  // namespace
}  // namespace plankrun::testing
