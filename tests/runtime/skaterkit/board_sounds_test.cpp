// The grind's point timer advanced by distance (its limit by frame rate and
// the last-credited position), the turn sound latch, the trick flags with the
// stack rollback, and the take-off and landing sounds by terrain.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "tests/runtime/skaterkit/contact_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;
using runtime::framepacing::pacing;

// The first three are run through method() on the skater, and the two sound routines through
// call() with only a terrain number. The third line lists the callees whose recorded calls are
// compared.
constexpr std::uint32_t kPointTimer = 0x494020, kTurnCheck = 0x496280, kClearFlags = 0x496300;
constexpr std::uint32_t kTakeOffSound = 0x49A1B0, kLandingSound = 0x49A1E0;
constexpr std::uint32_t kAdvance = 0x48F720, kRollback = 0x48E8A0, kSfx = 0x4AD620;
constexpr std::uint32_t kPosition = 0x8, kCredited = 0x2EE0, kCredit = 0x2F00, kVelocity = 0x4C, kLatch = 0x30A4;
// One unit of distance in the positions' fixed-point scale.
constexpr std::int32_t kUnit = 4096;

// The credit of 25 is the amount passed on when the timer advances. The destructor puts back the
// shared pacing flag, which would otherwise affect later tests.
struct PointTimer : ContactFixture {
  PointTimer() { set(kCredit, 25); }
  ~PointTimer() override { pacing().fine_steps = false; }
};

TEST_F(PointTimer, AdvancesPastTheDistanceOfAFrame) {
  struct Case {
    bool fine;
    std::int32_t step, units;
    bool advances;
  };
  // The limit is 30 units, scaled to 30 x 128 / 256 = 15 only with fine steps and a step word
  // between 0 and 256. The distance must exceed it: exactly 30, or exactly 15, does not advance.
  const Case cases[] = {
      {false, 128, 30, false}, {false, 128, 31, true},  // 30 frames a second: 30 units whatever the word
      {true, 128, 15, false},  {true, 128, 16, true},   // 60 frames a second: 15 units
      {true, 0, 30, false},    {true, 0, 31, true},     // a step word of 0 or 256 and above: 30
      {true, 256, 30, false},  {true, 300, 31, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fine << " " << c.step << " " << c.units);
    pacing().fine_steps = c.fine;
    put_u32(kFrameStep, static_cast<std::uint32_t>(c.step));
    // The credited position is one unit from the origin on purpose. In a row of 30 units the
    // skater stands at 31, so measuring from the origin would wrongly advance the timer.
    set_vector(kSkater + kCredited, {kUnit, 0, 0});
    set_vector(kSkater + kPosition, {kUnit + c.units * kUnit, 0, 0});
    forget_calls();
    method(kPointTimer, kSkater);
    EXPECT_EQ(engine_calls(kAdvance), c.advances ? (std::vector<Words>{{kSkater, 25}}) : std::vector<Words>{});
    EXPECT_EQ(vector(kSkater + kCredited), c.advances ? vector(kSkater + kPosition) : (Triple{kUnit, 0, 0}));
  }
}

TEST_F(PointTimer, TravelIsMeasuredFromTheLastCreditedPosition) {
  set_vector(kSkater + kCredited, {0, 0, 0});
  // Measured from the credited 0 the distances are 20, 20, 25 and 31, and only the last exceeds
  // 30. Measured from the previous position, the second move would be 40 and would already
  // advance.
  for (const std::int32_t x : {20, -20, 25, 31}) {  // back and forth within 30, then beyond it
    set_vector(kSkater + kPosition, {x * kUnit, 0, 0});
    method(kPointTimer, kSkater);
  }
  EXPECT_EQ(engine_calls(kAdvance).size(), 1u);
  EXPECT_EQ(vector(kSkater + kCredited), (Triple{31 * kUnit, 0, 0}));
}

TEST_F(ContactFixture, TheTurnSoundPlaysOnceAtSpeedAlongAWorldAxis) {
  struct Case {
    std::int32_t x, z;
    bool plays;
  };
  // The limits differ by sign, as with a shift by 12 that rounds down: 8191 gives 1 and 8192 gives
  // 2, while -4096 gives -1 and -4097 gives -2. The sound needs a magnitude of 2 on one axis; 4096
  // on both is not enough.
  const Case cases[] = {{8191, 0, false}, {8192, 0, true},  {-4096, 0, false}, {-4097, 0, true},
                        {0, 8192, true},  {0, -4097, true}, {4096, -4096, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << " " << c.z);
    // A large y in every case shows that vertical speed plays no part.
    set_vector(kSkater + kVelocity, {c.x, 99999, c.z});
    set(kLatch, 0);
    forget_calls();
    method(kTurnCheck, kSkater);
    EXPECT_EQ(engine_calls(kSfx), c.plays ? (std::vector<Words>{{232, 8192, 0}}) : std::vector<Words>{});
    EXPECT_EQ(field(kLatch), c.plays ? 1u : 0u);
    forget_calls();
    method(kTurnCheck, kSkater);  // at most once until the latch is cleared
    EXPECT_TRUE(engine_calls(kSfx).empty());
  }
}

TEST_F(ContactFixture, ClearTrickFlagsRollsBackOnlyAnUnlandedTrick) {
  struct Case {
    std::uint32_t active, landed, stack;
    bool rolls_back;
  };
  // Rolling back needs all three: an active trick, not yet landed, with something on the stack.
  // The second row has an empty stack, so its flags are cleared without a rollback.
  const Case cases[] = {{1, 0, 3, true}, {1, 0, 0, false}, {1, 1, 3, false}, {0, 0, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.active << " " << c.landed << " " << c.stack);
    // Filled with 7 so that a cleared word and an untouched one can be told apart.
    for (const std::uint32_t word : {0x29C8u, 0x29DCu, 0x2BD8u, 0x29E0u, 0x2C70u, 0x2C74u}) set(word, 7);
    set(0x2C68, c.active);
    set(0x2C6C, c.landed);
    set(0x2858, c.stack);
    forget_calls();
    method(kClearFlags, kSkater);
    // These four words are cleared in every case, whatever the state of the trick.
    for (const std::uint32_t word : {0x29C8u, 0x29DCu, 0x2BD8u, 0x29E0u}) EXPECT_EQ(field(word), 0u);
    const bool cleared = c.active != 0 && c.landed == 0;
    EXPECT_EQ(field(0x2C68), cleared ? 0u : c.active);
    EXPECT_EQ(field(0x2C70), cleared ? 0u : 7u);
    EXPECT_EQ(field(0x2C74), cleared ? 0u : 7u);
    EXPECT_EQ(field(0x2858), c.rolls_back ? 0u : c.stack);
    // The rollback is given the address 0x168 into the skater, not the skater itself.
    EXPECT_EQ(engine_calls(kRollback), c.rolls_back ? (std::vector<Words>{{kSkater + 0x168}}) : std::vector<Words>{});
  }
}

TEST_F(ContactFixture, BoardSoundsByTerrain) {
  struct Case {
    std::uint32_t terrain;
    int landing;  // -1: silent
  };
  // Terrain 99 shows the fallback to sound 5 for a number without its own entry. Terrain 6 is
  // silent on landing only.
  const Case cases[] = {{0, 5},   {1, 202}, {2, 200},  {3, 202}, {4, 5},   {5, 202}, {6, -1},
                        {8, 202}, {12, 203}, {14, 200}, {15, 5},  {99, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terrain);
    forget_calls();
    call(kLandingSound, c.terrain);
    EXPECT_EQ(engine_calls(kSfx), c.landing < 0 ? std::vector<Words>{}
                                                : (std::vector<Words>{{static_cast<std::uint32_t>(c.landing), 8192, 0}}));
    forget_calls();
    call(kTakeOffSound, c.terrain);
    // Take-off has a single special case, terrain 12; all the others here, 6 included, play sound
    // 6.
    EXPECT_EQ(engine_calls(kSfx), (std::vector<Words>{{c.terrain == 12 ? 199u : 6u, 8192, 0}}));
  }
}

}  // namespace
}  // namespace plankrun::testing
