/*
 * Checks that a three-component view over 16-bit guest values can be read and written by index,
 * and that both go through to memory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/mathkit/short_vector_view.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

using runtime::guest::RuntimeShortVector3View;
using V = std::vector<int>;

constexpr std::uint32_t kVector = 0x500000;

TEST(ShortVectorViews, ComponentsMapEveryOtherIndexToZ) {
  MathArena a;
  a.put_i16s(kVector, {-1, 2, -32768});
  const RuntimeShortVector3View v(a.memory, kVector);
  namespace views = runtime::mathkit::views;
  EXPECT_EQ(views::component(v, 0), -1);
  EXPECT_EQ(views::component(v, 1), 2);
  EXPECT_EQ(views::component(v, 2), -32768);
  EXPECT_EQ(views::component(v, 7), -32768);
  // Index 3 lands on z, and of 0x12345 only the low 16 bits, 0x2345, are stored.
  views::set_component(v, 3, 0x12345);
  views::set_component(v, 0, -2);
  EXPECT_EQ(a.i16s(kVector, 3), (V{-2, 2, 0x2345}));
  EXPECT_EQ(v.x(), -2);
  EXPECT_EQ(v.z(), 0x2345);
}

}  // namespace
}  // namespace plankrun::testing
