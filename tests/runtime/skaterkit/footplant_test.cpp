// The throw off a footplant (the gap, the charge, the velocity turned back
// along forward and the upward push from stats 0 and 2, with its guarded
// division) and the basis of state 8.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/skaterkit/contact_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;

constexpr std::uint32_t kFootplant = 0x4993F0, kSpecialBasis = 0x4995D0;
constexpr std::uint32_t kProfile = 0x48F3A0, kApplyGap = 0x48F690;
constexpr std::uint32_t kVelocity = 0x4C, kForward = 0x30F4, kRight = 0x3100, kUp = 0x310C, kMatrix = 0x2E58;
constexpr std::uint32_t kCharge = 0x2DE8, kLaunch = 0x2DDC, kState = 0x30B8, kContact = 0x2EC0;

struct Footplant : ContactFixture {
  Footplant() {
    set_vector(kSkater + kForward, {4096, 0, 0});
    set_vector(kSkater + kRight, {0, 0, -4096});
    set_vector(kSkater + kUp, {0, -4096, 0});
  }
};

TEST_F(Footplant, ThrowsTheSkaterUpAndBackAlongForward) {
  struct Case {
    std::uint32_t stats;
    Triple velocity;
    std::int32_t charge;
    Triple thrown;
  };
  const Case cases[] = {
      // Stats 0 and 2 both 50: charge 10, T1 -30208, T2 135168, D 10: y += 3 x (-30208 - 13516).
      {50, {0, 0, 0}, 10, {5 * 4096, -131172, 0}},
      {50, {30 * 4096, 0, 40 * 4096}, 10, {-50 * 4096 + 5 * 4096, -131172, 0}},  // whole-unit length 50
  };
  for (const Case& c : cases) {
    answer(kProfile, c.stats);
    set_vector(kSkater + kVelocity, c.velocity);
    forget_calls();
    method(kFootplant, kSkater);
    EXPECT_EQ(engine_calls(kApplyGap), (std::vector<Words>{{kSkater, 0x536E54, 100, 0, 0xFFFFFFFF}}));
    EXPECT_EQ(ifield(kCharge), c.charge);
    EXPECT_EQ(field(kState), 1u);
    EXPECT_EQ(field(kLaunch), 1u);
    EXPECT_EQ(vector(kSkater + kVelocity), c.thrown);
  }
}

TEST_F(Footplant, StatsAddingToThreeHundredEndInADivisionFault) {
  for (const std::uint32_t stats : {150u, 159u}) {
    answer(kProfile, stats);
    EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().enter_footplant_state(kSkater); }),
              "division fault in Skater_EnterFootplantState")
        << stats;
  }
  answer(kProfile, 160);  // 320: D is -1
  method(kFootplant, kSkater);
  EXPECT_EQ(ifield(kCharge), -1);
}

TEST_F(Footplant, StateEightKeepsForwardFromPointingSteeplyDown) {
  struct Case {
    std::int32_t forward_y;
    Triple forward, up, right;
  };
  // Forward (3000, y, 0): y 3495 is normalised as it is, 3496 becomes 3796 first;
  // up = right x forward, normalised; right = forward x up, not normalised again.
  const Case cases[] = {{3495, {2668, 3108, 0}, {3108, -2668, 0}, {0, 0, -4097}},
                        {3496, {2539, 3213, 0}, {3213, -2539, 0}, {0, 0, -4095}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.forward_y);
    set_vector(kSkater + kForward, {3000, c.forward_y, 0});
    set_vector(kSkater + kRight, {0, 0, -4096});
    method(kSpecialBasis, kSkater);
    EXPECT_EQ(field(kContact), 5u);
    EXPECT_EQ(vector(kSkater + kForward), c.forward);
    EXPECT_EQ(vector(kSkater + kUp), c.up);
    EXPECT_EQ(vector(kSkater + kRight), c.right);
    EXPECT_EQ(a.get<std::int16_t>(kSkater + kMatrix + 2 * 2), c.forward[0]);  // forward is matrix column 2
    EXPECT_EQ(a.get<std::int16_t>(kSkater + kMatrix + 2 * 1), c.up[0]);       // up column 1
  }
}

}  // namespace
}  // namespace plankrun::testing
