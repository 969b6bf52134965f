#include "runtime/mathkit/precision_flag.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace plankrun::testing {
namespace {

using runtime::mathkit::PrecisionFlag;
using runtime::mathkit::SharedPrecision;

// Each step either sets the shared word or assigns one follower's own value;
// after it, every flag must read what it would read had each set stored the
// word into every follower (the plain ints of `expected`).
struct Step {
  int follower;  // -1: set the shared word
  int value;
};

TEST(PrecisionFlag, FollowersReadAsIfTheSharedWordWereStoredIntoEach) {
  const std::vector<std::vector<Step>> scripts = {
      {{-1, 0}, {-1, 1}, {-1, 0}},
      {{1, 0}, {-1, 1}},                      // assigned before the first set
      {{-1, 1}, {0, 0}, {2, 5}},              // assigned after a set: kept
      {{-1, 1}, {0, 0}, {-1, 1}, {-1, 0}},    // the next set makes it follow again
      {{0, 0}, {0, 1}, {1, 0}, {-1, 0}, {2, 7}, {-1, 1}},
  };
  for (std::size_t s = 0; s < scripts.size(); ++s) {
    SharedPrecision shared;
    PrecisionFlag flags[3];
    PrecisionFlag alone;  // follows nothing
    shared.follow({&flags[0], &flags[1], &flags[2]});
    int expected[3] = {1, 1, 1};
    for (const Step step : scripts[s]) {
      if (step.follower < 0) {
        shared.set(step.value);
        for (int& e : expected) e = step.value;
      } else {
        flags[step.follower] = step.value;
        expected[step.follower] = step.value;
      }
      for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<int>(flags[i]), expected[i]) << "script " << s << " flag " << i;
      EXPECT_EQ(static_cast<int>(alone), 1) << "script " << s;
    }
  }
}

TEST(PrecisionFlag, ACopyHoldsTheValueReadAndFollowsNothing) {
  SharedPrecision shared;
  PrecisionFlag follower;
  shared.follow({&follower});
  shared.set(0);
  PrecisionFlag copy = follower;
  PrecisionFlag assigned(7);
  assigned = follower;
  shared.set(1);
  EXPECT_EQ(static_cast<int>(follower), 1);
  EXPECT_EQ(static_cast<int>(copy), 0);
  EXPECT_EQ(static_cast<int>(assigned), 0);
}

TEST(PrecisionFlag, AFlagFollowsOneWordAndAWordABoundedNumber) {
  SharedPrecision first;
  SharedPrecision second;
  PrecisionFlag flag;
  first.follow({&flag});
  EXPECT_THROW(second.follow({&flag}), std::logic_error);
  PrecisionFlag many[SharedPrecision::kMostFollowers + 1];
  for (std::size_t i = 0; i < SharedPrecision::kMostFollowers; ++i) second.follow({&many[i]});
  EXPECT_THROW(second.follow({&many[SharedPrecision::kMostFollowers]}), std::length_error);
}

}  // namespace
}  // namespace plankrun::testing
