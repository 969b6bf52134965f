// The channel volumes and the behind mark of a positioned sound, heard from
// view 0 at the origin with the identity rotation, at both precisions.

#include <gtest/gtest.h>

#include "tests/runtime/core/core_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kViews = 0x55F7CC;
constexpr std::uint32_t kViewSize = 164;
constexpr std::uint32_t kCurrentView = 0x55FA3C;
constexpr std::uint32_t kSource = 0x20000000;

void put_view(CoreArena& a, std::uint32_t index, int x, int y, int z) {
  const std::uint32_t view = kViews + kViewSize * index;
  a.put_i32s(view, {x, y, z});
  a.put_i16s(view + 112, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
}

TEST(SpatialAttenuation, VolumesAndTheBehindFlag) {
  struct Case {
    int x, y, z;
    int near, far;
    std::uint32_t single, dbl;
  };
  const Case cases[] = {
      {0, 0, 40960, 0, 20, 0x07FF07FF, 0x07FF07FD},   // ahead
      {0, 0, 40960, 10, 20, 0x0FFF0FFF, 0x0FFF0FFF},  // within the near distance
      {0, 0, 40960, 0, 10, 0, 0},                     // at the far distance
      {40960, 0, 0, 0, 20, 0x07FF0000, 0x07FF0001},   // the +x side silences the low half
      {-40960, 0, 0, 0, 20, 0x000007FF, 0x000007FF},  // the -x side the high half
      {0, 0, -40960, 0, 20, 0x87800780, 0x8780077E},  // behind: a sixteenth quieter
      {100, 100, 100, -1, 20, 0x0FFF0FFF, 0x0FFF0FFF},
      {0, 0, 40960, 0, -5, 0, 0},                     // a far distance of 0 or less never divides
  };
  for (const Case& c : cases) {
    CoreArena a;
    put_view(a, 0, 0, 0, 0);
    a.put_i32s(kSource, {c.x, c.y, c.z});
    EXPECT_EQ(a.at(kSingle).core.spatial_attenuation(kSource, c.near, c.far), c.single)
        << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(a.at(kDouble).core.spatial_attenuation(kSource, c.near, c.far), c.dbl)
        << c.x << " " << c.y << " " << c.z;
  }
}

TEST(SpatialAttenuation, TheCurrentViewIsTheListener) {
  CoreArena a;
  put_view(a, 0, 500, 500, 500);
  put_view(a, 2, 1, 2, -10);
  a.put<std::uint32_t>(kCurrentView, 2);
  a.put_i32s(kSource, {4096, 8192, 0});  // ten units ahead of view 2
  EXPECT_EQ(a.at(kSingle).core.spatial_attenuation(kSource, 0, 20), 0x07FF07FFu);
  EXPECT_EQ(a.i32s(0x7FF00820, 3), (std::vector<int>{4096, 8192, -40960}));
  // The view's rotation is left in the coprocessor.
  EXPECT_EQ(a.reg16(0x10, 9), (std::vector<int>{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}));
}

}  // namespace
}  // namespace plankrun::testing
