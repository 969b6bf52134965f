// The carried fractions of the high frame rates: point credits and scaled
// carries per key and site, with and without their flags.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/options/pacing_carry.h"

namespace plankrun::runtime::framepacing {
namespace {

constexpr std::uint32_t kFrameTimeScale = 0x56865C;

// The remainders live for the process, so every test takes keys of its own.
class PacingCarry : public ::testing::Test {
 protected:
  PacingCarry() {
    memory.direct = true;
    memory.base = guest.data();
  }
  ~PacingCarry() override { pacing() = PacingRecord{}; }

  void rate(int frames, bool carry_option = true) { pacing() = pacing_for_rate(frames, true, carry_option); }
  void scale(std::int32_t value) { guest::write_scalar(memory, kFrameTimeScale, value); }
  std::int32_t carry(CarrySite site, std::uint32_t key, std::int32_t value) {
    return scaled_carry(memory, site, key, value);
  }

  std::vector<std::byte> guest = std::vector<std::byte>(kFrameTimeScale + 4);
  flat_memory::RetailMemory memory;
};

TEST_F(PacingCarry, PointCreditDropsTheFractionAtThirtyAndCarriesItAbove) {
  rate(30);
  EXPECT_EQ(point_credit(0x1000, 4096 * 5 + 100), 5);
  EXPECT_EQ(point_credit(0x1000, 4095), 0);  // nothing was kept from the first call

  rate(120);
  EXPECT_EQ(point_credit(0x2000, 2048 * 5), 2);  // remainder 2048
  EXPECT_EQ(point_credit(0x2000, 2048 * 5), 3);  // remainder 0
  EXPECT_EQ(point_credit(0x2000, 4095), 0);

  EXPECT_EQ(point_credit(0x3000, -100), -1);  // remainder 3996
  EXPECT_EQ(point_credit(0x3000, 99), 0);
  EXPECT_EQ(point_credit(0x3000, 1), 1);
  // Another skater keeps its own remainder; the same key shares one.
  EXPECT_EQ(point_credit(0x3004, 4095), 0);
  EXPECT_EQ(point_credit(0x3000, 4095), 0);
  EXPECT_EQ(point_credit(0x3000, 1), 1);

  rate(60);  // sub-ticks on at 60: the points carry
  EXPECT_EQ(point_credit(0x4000, 2048), 0);
  EXPECT_EQ(point_credit(0x4000, 2048), 1);
}

TEST_F(PacingCarry, ScaledCarryKeepsTheRemainderOnlyWithTheCarryFlag) {
  scale(100);  // 2 x 100 = 200
  rate(120, false);
  EXPECT_EQ(carry(CarrySite::kGroundTurn, 0x1000, 2), 0);
  EXPECT_EQ(carry(CarrySite::kGroundTurn, 0x1000, 2), 0);
  rate(60);  // no carry at 60 whatever the option says
  EXPECT_EQ(carry(CarrySite::kGroundTurn, 0x1000, 2), 0);

  rate(120);
  EXPECT_EQ(carry(CarrySite::kGroundTurn, 0x1000, 2), 0);  // remainder 200
  EXPECT_EQ(carry(CarrySite::kGroundTurn, 0x1000, 2), 1);  // remainder 144
  scale(1);
  EXPECT_EQ(carry(CarrySite::kGroundTurn, 0x1000, 111), 0);
  EXPECT_EQ(carry(CarrySite::kGroundTurn, 0x1000, 1), 1);

  EXPECT_EQ(carry(CarrySite::kAirSpin, 0x1000, -100), -1);  // remainder 156
  EXPECT_EQ(carry(CarrySite::kAirSpin, 0x1000, 99), 0);
  EXPECT_EQ(carry(CarrySite::kAirSpin, 0x1000, 1), 1);
}

TEST_F(PacingCarry, SitesAndSkatersKeepSeparateRemainders) {
  rate(120);
  scale(1);
  EXPECT_EQ(carry(CarrySite::kManualBalanceDrift, 0x5000, 255), 0);
  EXPECT_EQ(carry(CarrySite::kManualBalanceRate, 0x5000, 1), 0);
  EXPECT_EQ(carry(CarrySite::kRailBalanceDrift, 0x5000, 255), 0);
  EXPECT_EQ(carry(CarrySite::kRailBalanceDrift, 0x6000, 1), 0);
  EXPECT_EQ(carry(CarrySite::kManualBalanceDrift, 0x5000, 1), 1);
  EXPECT_EQ(carry(CarrySite::kRailBalanceDrift, 0x5000, 1), 1);
  EXPECT_EQ(carry(CarrySite::kManualBalanceRate, 0x5000, 254), 0);
}

TEST_F(PacingCarry, TheScaledProductWrapsAtThirtyTwoBits) {
  rate(30);
  scale(0x10000);
  // 0x10000 x 0x10001 wraps to 0x10000, then >> 8.
  EXPECT_EQ(carry(CarrySite::kGroundTurn, 0x7000, 0x10001), 0x100);
}

}  // namespace
}  // namespace plankrun::runtime::framepacing
