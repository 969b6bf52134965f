// The trick-tip reset over host copies of the state block.

#include "shared/tricks/trick_tips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "tests/support/fault_text.h"

namespace plankrun::runtime {
namespace {

// Runs trick_tips_reset on a block filled with 0xFF, so that bytes it leaves alone can be told
// from those it clears. The state writes through to the block, which is then compared directly.
TEST(TrickTipsReset, ClearsTheListedWordsAndSetsTheFlag) {
  std::vector<std::uint8_t> block(kTrickTipStateSize, 0xFF);
  TrickTipState state{RetailImage(block)};
  trick_tips_reset(state);
  std::vector<std::uint8_t> expected(kTrickTipStateSize, 0xFF);
  for (std::uint32_t offset : kResetWords) std::fill_n(expected.begin() + offset, 4, 0);
  expected[272] = 1;
  EXPECT_EQ(block, expected);
}

TEST(TrickTipsReset, AShortStateFailsOnTheFirstWordPastIt) {
  std::vector<std::uint8_t> block(268, 0xFF);
  TrickTipState state{RetailImage(block)};
  EXPECT_EQ(testing::fault_text<std::out_of_range>([&] { trick_tips_reset(state); }), "retail image write");
  // The words are written in list order with no size check up front, so those before the failing
  // one are already zero.
  for (std::size_t i = 0; i + 1 < kResetWords.size(); ++i)
    EXPECT_EQ(RetailImage(block).read_u32(kResetWords[i]), 0u) << kResetWords[i];
  EXPECT_EQ(block[100], 0xFF);
}

}  // namespace
}  // namespace plankrun::runtime
