/*
 * Checks the start values and layout of the host options record and the start values of the free
 * look state. Both are reached through accessor functions that must hand out the same object on
 * every call, and the tests only read those shared objects. Types are pinned at compile time by
 * static assertions, while member order is tested at run time on a local record. A deliberate
 * change of a default, type or field position therefore has to be repeated here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "runtime/options/free_look.h"
#include "runtime/options/host_options.h"

namespace plankrun::testing {
namespace {

// Reads the shared record, so it holds only while no earlier test in the same process has left a
// changed value in it.
TEST(HostOptions, OneRecordWithItsDefaults) {
  runtime::HostOptions& options = runtime::host_options();
  EXPECT_EQ(&options, &runtime::host_options());
  EXPECT_EQ(options.hud_scale, 1.0f);
  EXPECT_EQ(options.detail_distance, 100);
  // The level starts at -1, not zero, so a zero-filled record would not be a valid start state.
  EXPECT_EQ(options.judge_level, -1);
  EXPECT_EQ(options.poly_buffer_factor, 1);
  // 1.0 is the standard default of an unordered map; a changed load factor would alter when the
  // map rehashes.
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

namespace plankrun::testing {
namespace {

using runtime::HostOptions;

// The field widths other parts rely on: one-byte switches, 32-bit words and
// floats, and the area map's key and value widths.
static_assert(sizeof(HostOptions::retail_fixes) == 1 && sizeof(HostOptions::quick_start) == 1 &&
              sizeof(HostOptions::hud_muted) == 1 && sizeof(HostOptions::dropped_polygons_logged) == 1);
// Comparing the exact type also pins signedness, which a size check would miss: traffic_nodes is
// unsigned while traffic_threshold is signed, though both take 32 bits.
static_assert(std::is_same_v<decltype(HostOptions::second_camera), std::int32_t> &&
              std::is_same_v<decltype(HostOptions::host_request), std::int32_t> &&
              std::is_same_v<decltype(HostOptions::judge_level), std::int32_t> &&
              std::is_same_v<decltype(HostOptions::traffic_nodes), std::uint32_t> &&
              std::is_same_v<decltype(HostOptions::traffic_threshold), std::int32_t> &&
              std::is_same_v<decltype(HostOptions::poly_buffer_in_use), std::int32_t>);
static_assert(std::is_same_v<decltype(HostOptions::hud_scale), float> &&
              std::is_same_v<decltype(HostOptions::fog_distance), float>);
// The map pairs a 32-bit key with a 16-bit value, so a wider number stored as a value would be cut
// to its low 16 bits.
static_assert(std::is_same_v<decltype(HostOptions::area_hidden)::key_type, std::uint32_t> &&
              std::is_same_v<decltype(HostOptions::area_hidden)::mapped_type, std::uint16_t>);
static_assert(std::is_same_v<decltype(HostOptions::muted_ranges)::value_type,
                             std::pair<std::uint32_t, std::uint32_t>>);

// Later fields of one access level lie at higher addresses, so the address
// order of the members is their declaration order.
TEST(HostOptions, FieldsInTheirDeclarationOrder) {
  // A record of the test's own shows the member initializers alone, whatever has been written to
  // the shared one.
  HostOptions o;
  // The list has to follow the declaration order, so a field that is moved in the record must move
  // here too.
  const void* fields[] = {
      &o.retail_fixes, &o.movies_unlocked, &o.controls_menu_disabled, &o.second_camera, &o.host_request,
      &o.quick_start, &o.quit_requested, &o.goals_screen_open, &o.speed_run, &o.judge_level,
      &o.opening_shot_held, &o.custom_music_active, &o.hide_hud, &o.cursor_hidden, &o.grind_meter,
      &o.hud_muted, &o.muted_ranges, &o.hud_anchor, &o.hud_scale, &o.hud_margin, &o.hud_groups,
      &o.hud_messages, &o.detail_distance, &o.far_depth, &o.fog_distance, &o.area_drawing, &o.area_hidden,
      &o.traffic_height_cull, &o.traffic_nodes, &o.traffic_node_count, &o.traffic_threshold_valid,
      &o.traffic_threshold, &o.poly_buffer_factor, &o.poly_buffer_in_use, &o.dropped_polygons,
      &o.dropped_polygons_logged,
  };
  // Starts at 1 because each step looks back at i - 1. Strictly rising neighbours are enough to
  // prove the order of the whole list.
  for (std::size_t i = 1; i < std::size(fields); ++i) {
    EXPECT_LT(static_cast<const char*>(fields[i - 1]), static_cast<const char*>(fields[i])) << "field " << i;
  }
  // Every field but the five non-zero defaults starts at zero.
  EXPECT_FALSE(o.retail_fixes || o.movies_unlocked || o.controls_menu_disabled || o.quick_start ||
               o.quit_requested || o.goals_screen_open || o.speed_run || o.opening_shot_held ||
               o.custom_music_active || o.hide_hud || o.cursor_hidden || o.grind_meter || o.hud_muted ||
               o.hud_anchor || o.far_depth || o.area_drawing || o.traffic_height_cull ||
               o.traffic_threshold_valid || o.dropped_polygons_logged);
  // The OR is zero only if all four words are zero, as a bit set in one of them stays set.
  EXPECT_EQ(o.second_camera | o.host_request | o.poly_buffer_in_use | o.dropped_polygons, 0);
  EXPECT_EQ(o.hud_margin, 0.0f);
  EXPECT_TRUE(o.hud_messages.empty());
}

// Sensitivity is the one checked value that does not start at zero or false.
TEST(FreeLook, OneStateAtRestWithSensitivityFive) {
  const runtime::freelook::FreeLookState& state = runtime::freelook::state();
  EXPECT_EQ(&state, &runtime::freelook::state());
  EXPECT_FALSE(state.enabled || state.fixed || state.active || state.invert_x || state.invert_y);
  EXPECT_EQ(state.sensitivity, 5);
  EXPECT_EQ(state.mode, 0);
  // One member of each array is sampled, not every element; the OR again needs all four to be
  // zero.
  EXPECT_EQ(state.stick[0].x | state.stick[1].y | state.look[0].yaw | state.settle[1], 0);
  EXPECT_FALSE(state.fresh[0] || state.fresh[1]);
}

}  // namespace
}  // namespace plankrun::testing
