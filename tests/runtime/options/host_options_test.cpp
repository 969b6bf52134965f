#include <gtest/gtest.h>

#include "runtime/options/host_options.h"

namespace plankrun::testing {
namespace {

TEST(HostOptions, OneRecordWithItsDefaults) {
  runtime::HostOptions& options = runtime::host_options();
  EXPECT_EQ(&options, &runtime::host_options());
  EXPECT_EQ(options.hud_scale, 1.0f);
  EXPECT_EQ(options.detail_distance, 100);
  EXPECT_EQ(options.judge_level, -1);
  EXPECT_EQ(options.poly_buffer_factor, 1);
  EXPECT_EQ(options.area_hidden.max_load_factor(), 1.0f);
  EXPECT_FALSE(options.area_drawing);
  EXPECT_FALSE(options.traffic_height_cull);
  EXPECT_EQ(options.traffic_nodes, 0u);
  EXPECT_EQ(options.traffic_node_count, 0u);
  EXPECT_FALSE(options.traffic_threshold_valid);
  EXPECT_EQ(options.traffic_threshold, 0);
  EXPECT_EQ(options.host_request, 0);
  EXPECT_EQ(options.fog_distance, 0.0f);
  EXPECT_TRUE(options.area_hidden.empty());
  EXPECT_TRUE(options.hud_groups.empty());
  EXPECT_TRUE(options.muted_ranges.empty());
}

}  // namespace
}  // namespace plankrun::testing
