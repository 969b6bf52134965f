// The motion maps reuse their nodes and bucket arrays from frame to frame, so
// a steady frame allocates nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "runtime/core/motion_smoothing.h"

namespace plankrun::testing {
namespace {

namespace fp = runtime::framepacing;

TEST(MotionMaps, AClearedMapRefilledReusesItsNodesAndBuckets) {
  fp::SnapMap map;
  EXPECT_EQ(map.max_load_factor(), 1.0f);
  const auto fill = [&map] {
    std::set<const void*> nodes;
    for (std::uint32_t object = 0x1000; object < 0x1000 + 64 * 32; object += 32) {
      nodes.insert(&map.insert_or_assign(object, fp::MotionSnap{}).first->second);
    }
    return nodes;
  };
  const std::set<const void*> first = fill();
  const std::size_t buckets = map.bucket_count();
  map.clear();
  EXPECT_EQ(map.bucket_count(), buckets);
  EXPECT_EQ(fill(), first);
  EXPECT_EQ(map.bucket_count(), buckets);
}

}  // namespace
}  // namespace plankrun::testing
