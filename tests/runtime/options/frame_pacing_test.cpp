// The pacing values of the three frame rates and the record's start values.

#include <gtest/gtest.h>


#include "runtime/options/frame_pacing.h"

namespace plankrun::runtime::framepacing {
namespace {

// The expected record is filled by position: frame_ticks, fine_clock, fine_steps, tick_step,
// sub_ticks, carry.
struct RateCase {
  int rate;
  bool sub_tick_option;
  bool carry_option;
  PacingRecord expected;
};

// Exact equality is fine for tick_step here, since 2.0, 1.0 and 0.5 have exact binary forms.
bool same(const PacingRecord& a, const PacingRecord& b) {
  return a.frame_ticks == b.frame_ticks && a.fine_clock == b.fine_clock && a.fine_steps == b.fine_steps &&
         a.tick_step == b.tick_step && a.sub_ticks == b.sub_ticks && a.carry == b.carry;
}

// At 120 the sub-ticks are on even with their option off, while at 60 they follow it. Carry needs
// both 120 and its option, and 90 gets the values of 30.
TEST(FramePacing, ValuesOfEachFrameRate) {
  const RateCase cases[] = {
      {30, true, true, {2, false, false, 2.0, false, false}},
      {60, false, true, {1, true, true, 1.0, false, false}},
      {60, true, true, {1, true, true, 1.0, true, false}},
      {120, false, true, {1, true, true, 0.5, true, true}},
      {120, false, false, {1, true, true, 0.5, true, false}},
      {90, true, true, {2, false, false, 2.0, false, false}},
  };
  for (const RateCase& c : cases) {
    EXPECT_TRUE(same(pacing_for_rate(c.rate, c.sub_tick_option, c.carry_option), c.expected))
        << c.rate << " " << c.sub_tick_option << " " << c.carry_option;
  }
}

TEST(FramePacing, StartsAtThirtyFramesAndZeroSubTickState) {
  EXPECT_TRUE(same(pacing(), {2, false, false, 2.0, false, false}));
  // Two calls must give one address, as a rate set through one reference has to show through the
  // next.
  EXPECT_EQ(&pacing(), &pacing());
  const SubTickState& state = sub_tick_state();
  EXPECT_EQ(state.armed, 0);
  EXPECT_EQ(state.gate_time, 0.0);
  EXPECT_EQ(state.gate_passed, 0);
  EXPECT_EQ(state.history_index, 0u);
}

}  // namespace
}  // namespace plankrun::runtime::framepacing
