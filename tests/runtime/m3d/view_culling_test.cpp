/*
 * Checks which objects the view culler marks as outside, through bit 15 of the flags halfword at
 * +4 of each object. The fixture writes a simple view, a camera, a model and a primitive buffer
 * into guest memory, then a test places objects, runs the cull over the list and reads the bit
 * back. Later tests cover the host options that widen the distance cube, draw area-hidden objects
 * and cull traffic cars by the height of their path. These options are global, so they are reset
 * around each test that uses them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/m3d/m3d_kit.h"
#include "runtime/m3d/trigger_node_height.h"
#include "runtime/m3d/view_culling.h"
#include "runtime/options/host_options.h"
#include "tests/support/math_arena.h"
#include "tests/support/world_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kObject = 0x500000;
constexpr std::uint32_t kSecond = 0x500200;
constexpr std::uint32_t kModel = 0x510000;
constexpr std::uint32_t kTable = 0x520000;
constexpr std::uint32_t kCamera = 0x530000;
constexpr std::uint32_t kBuffer = 0x600000;
constexpr std::uint32_t kOutside = 0x8000;

// The view: normal scale 1/4096 (Q12 normals become unit floats), a distance
// cube of -800..800, the far plane (plane 0) at z = 700, the near plane
// (plane 1) at z = 0, and side planes 2 to 5 with zero normals, which never
// reject. The camera at the origin. The model: radius 10, 20 faces, bounds
// -5..5 on every axis.
struct ViewCull : ::testing::Test {
  void SetUp() override {
    // The options are process-wide, so values left by an earlier test would change the results
    // here.
    runtime::host_options() = runtime::HostOptions{};
    a.put<float>(0x518910, 1.0f / 4096.0f);
    a.put<float>(0x519A74, 2.0f);
    // The factor applied to the radius of objects with flag 0x0002.
    a.put<float>(0x519A78, -800.0f);
    a.put<float>(0x519A7C, 800.0f);
    // The side offset, zero here so that the side planes stay where their normals put them.
    a.put<float>(0x518484, 0.0f);
    // Multiplies the far plane's distance: at 1.0 the 700 written below is used as it is.
    a.put<float>(0x549D98, 1.0f);
    a.put<std::uint32_t>(0x5620E0, kCamera);
    a.put_i32s(kCamera + 4, {0, 0, 0});
    // Both normals point into the view, so an object's distance is 700 - z to the far plane and z
    // to the near one. It is rejected when a distance is below minus its radius, which makes
    // touching count as visible.
    plane(0, {0, 0, -4096});
    plane(1, {0, 0, 4096});
    for (int k = 2; k < 6; ++k) plane(k, {0, 0, 0});
    a.put<std::int16_t>(0x563A96, 700);
    a.put<std::int16_t>(0x563A9E, 0);
    buffer_used(0);
    model({});
  }
  void TearDown() override { runtime::host_options() = runtime::HostOptions{}; }

  void plane(int k, const Triple& n) {
    // The six normals lie in two tables of three, 6 bytes apart within each: plane 2 is at
    // 0x5620F4 and plane 3 at 0x5620C0.
    const std::uint32_t at = k < 3 ? 0x5620E8 + 6 * k : 0x5620C0 + 6 * (k - 3);
    a.put_i16s(at, {n[0], n[1], n[2]});
  }
  // A primitive buffer of 1000 bytes with `used` bytes taken.
  void buffer_used(std::uint32_t used) {
    a.put<std::uint32_t>(0x561150, 1000);
    a.put<std::uint32_t>(0x560FD0, kBuffer + used);
    a.put<std::uint32_t>(0x568628, kBuffer + 1000);
  }
  struct Model {
    int radius = 10;
    int faces = 20;
    int x_low = -5, x_high = 5;
  };
  void model(Model m) {
    // The radius is given in Q12, the bounds in whole units.
    put_psx_model(a, kModel,
                  {.radius = q12(m.radius), .x_high = m.x_high, .x_low = m.x_low, .y_high = 5, .y_low = -5,
                   .z_high = 5, .z_low = -5, .face_count = m.faces});
    register_model(a, 0, kTable, 0, kModel);
  }
  // One object at `units` (whole units) and nothing after it.
  void place(WorldObjectSpec spec, const Triple& units, std::uint32_t address = kObject) {
    // Adds to the position already in the spec, so a test can supply a fraction of a unit there.
    for (int i = 0; i < 3; ++i) spec.position[i] += q12(units[i]);
    put_world_object(a, address, spec);
  }
  std::uint32_t flags(std::uint32_t address = kObject) const { return a.get<std::uint16_t>(address + 4); }
  bool outside(std::uint32_t area_bit = 0x0001) {
    // The cull rewrites bit 15 whichever way it decides, so the answer does not depend on what the
    // bit held before.
    m3d.cull_objects_to_view(kObject, area_bit);
    return (flags() & kOutside) != 0;
  }

  MathArena a;
  runtime::m3d::M3dKit m3d{a.memory, a.services};
  // Refers to the global object itself. SetUp assigns into that object, so the reference stays
  // valid and sees the reset values.
  runtime::HostOptions& options = runtime::host_options();
};

// The cube is half open: an offset of -800 is inside and 800 is outside. Flag 0x2000 lifts both
// the far plane and the cube's upper z limit, which is why z = 790 and z = 800 pass with it. Flag
// 0x1000 hides in any case, while an area bit such as 0x0001 hides only when it is in the mask
// given to the call; 0x0040 is not.
TEST_F(ViewCull, DecidesEachObjectFromTheCubeTheSphereAndTheFlags) {
  struct Case {
    const char* what;
    std::uint32_t flags;
    Triple units;
    bool outside;
    Triple scale = {4096, 4096, 4096};
  };
  const Case cases[] = {
      {"in front", 0, {0, 0, 500}, false},
      {"a stale outside bit is cleared", kOutside, {0, 0, 500}, false},
      {"always hidden", 0x1000, {0, 0, 500}, true},
      {"hidden by the first view's area", 0x0001, {0, 0, 500}, true},
      {"the second view's area bit", 0x0040, {0, 0, 500}, false},
      {"touching the far plane", 0, {0, 0, 710}, false},
      {"beyond the far plane", 0, {0, 0, 711}, true},
      {"beyond the far plane, no far limit", 0x2000, {0, 0, 790}, false},
      {"at the cube's upper z", 0, {0, 0, 800}, true},
      {"at the cube's upper z, no far limit", 0x2000, {0, 0, 800}, false},
      {"at the cube's upper x", 0, {800, 0, 500}, true},
      {"at the cube's lower x", 0, {-800, 0, 500}, false},
      {"at the cube's upper y", 0, {0, 800, 500}, true},
      {"at the cube's lower y", 0, {0, -800, 500}, false},
      {"past the cube's lower y", 0, {0, -801, 500}, true},
      {"touching the near plane", 0, {0, 0, -10}, false},
      {"behind the near plane", 0, {0, 0, -11}, true},
      // Radius 10 scaled by the smallest scale (0.5): 5.
      {"scaled, touching", 0x0200, {0, 0, 705}, false, {8192, 2048, 4096}},
      {"scaled, beyond", 0x0200, {0, 0, 706}, true, {8192, 2048, 4096}},
      // Radius 10 times the radius factor 2.0: 20.
      {"radius factor, touching", 0x0002, {0, 0, 720}, false},
      {"radius factor, beyond", 0x0002, {0, 0, 721}, true},
  };
  for (const Case& c : cases) {
    place({.flags = c.flags, .scale = c.scale}, c.units);
    m3d.cull_objects_to_view(kObject, 0x0001);
    // Apart from bit 15 the flags must come back unchanged.
    EXPECT_EQ(flags(), (c.flags & 0x7FFF) | (c.outside ? kOutside : 0)) << c.what;
  }
}

TEST_F(ViewCull, DistancesAreWholeUnitsFromTheCamera) {
  a.put_i32s(kCamera + 4, {100, -50, 20});
  // x is 899 and 4095/4096. Rounded to nearest it would become 900, an offset of 800 from the
  // camera and so outside.
  place({.position = {4095, 0, 0}}, {899, -50, 520});
  EXPECT_FALSE(outside()) << "799 units: the fraction is dropped";
  place({}, {900, -50, 520});
  EXPECT_TRUE(outside());
}

TEST_F(ViewCull, WalksTheWholeList) {
  // The first object is rejected and the second accepted, so a rejection must not end the walk.
  // The stale bit on the second shows that it was really visited.
  place({.next = kSecond}, {0, 0, 900});
  place({.flags = kOutside}, {0, 0, 100}, kSecond);
  m3d.cull_objects_to_view(kObject, 0x0001);
  EXPECT_EQ(flags(kObject), kOutside);
  EXPECT_EQ(flags(kSecond), 0u);
}

TEST_F(ViewCull, AnEmptyListReadsNothing) {
  // A guest read in this range would fault, so a null list head has to be recognised before the
  // object is touched.
  a.refuse(0x400000, 0x7FFFFFFF);
  m3d.cull_objects_to_view(0, 0x0001);
}

// The box test runs only for models of more than 10 faces whose object has zero angles and neither
// the scale flag nor the radius factor flag. In other cases the sphere decides alone, and here it
// reaches over the plane.
TEST_F(ViewCull, TheBoxTestRejectsUnrotatedDetailedModelsOnly) {
  // Plane 2 at x = 0: the radius-100 sphere around the object reaches over
  // it, the model's box at x -200..-150 does not.
  plane(2, {4096, 0, 0});
  struct Case {
    const char* what;
    std::uint32_t flags;
    int faces;
    Triple angles;
    float side_offset;
    bool outside;
  };
  const Case cases[] = {
      {"unrotated, 20 faces", 0, 20, {0, 0, 0}, 0.0f, true},
      {"unrotated, 11 faces", 0, 11, {0, 0, 0}, 0.0f, true},
      {"unrotated, 10 faces", 0, 10, {0, 0, 0}, 0.0f, false},
      {"rotated about z", 0, 20, {0, 0, 1}, 0.0f, false},
      {"rotated about x", 0, 20, {1, 0, 0}, 0.0f, false},
      {"radius factor: no box test", 0x0002, 20, {0, 0, 0}, 0.0f, false},
      {"scaled: no box test", 0x0200, 20, {0, 0, 0}, 0.0f, false},
      {"the side offset moves the side planes to touching", 0, 20, {0, 0, 0}, 50.0f, false},
      {"the side offset moves the side planes short of it", 0, 20, {0, 0, 0}, 49.0f, true},
  };
  for (const Case& c : cases) {
    model({.radius = 100, .faces = c.faces, .x_low = -200, .x_high = -150});
    a.put<float>(0x518484, c.side_offset);
    place({.flags = c.flags, .angles = c.angles}, {0, 0, 500});
    EXPECT_EQ(outside(), c.outside) << c.what;
  }
}

TEST_F(ViewCull, FloatStepsRoundByThePrecisionFlag) {
  // 700 x 0.9f is 629.9999833...: 630 as a float, just below it as a double.
  a.put<float>(0x549D98, 0.9f);
  place({}, {0, 0, 640});
  m3d.math.precision = 0;
  EXPECT_FALSE(outside()) << "single precision: D = -10, not below -radius";
  m3d.math.precision = 1;
  EXPECT_TRUE(outside()) << "double precision: D = -10.0000167";
}

TEST_F(ViewCull, DetailDistanceScalesTheCubeOnlyWithBufferHeadroom) {
  // The value is a percentage: 150 turns the limits of 800 into 1200, still with the lower end
  // inside and the upper end outside.
  options.detail_distance = 150;
  struct Case {
    std::uint32_t used;
    Triple units;
    bool outside;
  };
  const Case cases[] = {
      {749, {1000, 0, 500}, false},  // less than three quarters used: the cube is -1200..1200
      {750, {1000, 0, 500}, true},   // three quarters used: the game's cube
      {0, {1200, 0, 500}, true},
      {0, {-1200, 0, 500}, false},
  };
  for (const Case& c : cases) {
    buffer_used(c.used);
    place({}, c.units);
    EXPECT_EQ(outside(), c.outside) << c.used << " bytes used, x " << c.units[0];
  }
  // At 100 the cube keeps its size even with an empty buffer, so x = 1000 stays outside.
  options.detail_distance = 100;
  buffer_used(0);
  place({}, {1000, 0, 500});
  EXPECT_TRUE(outside());
}

TEST_F(ViewCull, AreaHiddenObjectsAreDrawnWhenTheHostRecordedThem) {
  place({.flags = kOutside | 0x0101}, {0, 0, 500});
  EXPECT_TRUE(outside()) << "no host options";

  options.area_drawing = true;
  // The map is keyed by the object's address and holds the flags it was recorded with. Bit 15 is
  // left out of the comparison, so the stale outside bit in the placed flags does no harm.
  options.area_hidden[kObject] = 0x0101;
  place({.flags = kOutside | 0x0101}, {0, 0, 500});
  EXPECT_FALSE(outside()) << "recorded with exactly its flags: tested like any other";
  // The record lifts only the area test: z = 900 is still past the cube and the far plane.
  place({.flags = 0x0101}, {0, 0, 900});
  EXPECT_TRUE(outside()) << "and still culled by the other tests";

  struct Case {
    const char* what;
    std::uint32_t flags;
    std::uint32_t recorded;
    std::uint32_t used;
  };
  const Case cases[] = {
      {"recorded with other flags", 0x0101, 0x0001, 0},
      {"also always hidden", 0x1101, 0x1101, 0},
      {"three quarters of the buffer used", 0x0101, 0x0101, 750},
  };
  // Each case breaks one condition: the flags differ from the record, the always-hidden bit 0x1000
  // is set as well, or 750 of the 1000 buffer bytes are used.
  for (const Case& c : cases) {
    options.area_hidden[kObject] = static_cast<std::uint16_t>(c.recorded);
    buffer_used(c.used);
    place({.flags = c.flags}, {0, 0, 500});
    EXPECT_TRUE(outside()) << c.what;
  }
  options.area_hidden.clear();
  buffer_used(0);
  place({.flags = 0x0101}, {0, 0, 500});
  EXPECT_TRUE(outside()) << "not recorded";
}

// Runs without the fixture, so it resets the global options itself before and after.
TEST(HiddenOnlyByArea, NeedsOnlyAreaBitsTheSwitchAndTheSameFlags) {
  runtime::HostOptions& options = runtime::host_options();
  options = runtime::HostOptions{};
  options.area_hidden[0x1234] = 0x0041;
  EXPECT_FALSE(runtime::m3d::hidden_only_by_area(0x1234, 0x0041, 0x0041)) << "area drawing off";
  options.area_drawing = true;
  EXPECT_TRUE(runtime::m3d::hidden_only_by_area(0x1234, 0x8041, 0x0041)) << "bit 15 is not compared";
  // The flags match the record, but the third argument contains 0x1000, which is not an area bit.
  EXPECT_FALSE(runtime::m3d::hidden_only_by_area(0x1234, 0x0041, 0x1040));
  // Here the flags differ from the recorded 0x0041 by bit 0x0002.
  EXPECT_FALSE(runtime::m3d::hidden_only_by_area(0x1234, 0x0043, 0x0001));
  EXPECT_FALSE(runtime::m3d::hidden_only_by_area(0x1235, 0x0041, 0x0041));
  options = runtime::HostOptions{};
}

// Trigger nodes: a node with its link list at +2 (u16 count, u16 indices) and
// its position x, y, z after it, 4 bytes past the next multiple of 4; and a
// named node (type 1) with its links at +6, a name ended by 0xFF, and the
// position 4 bytes past the 0xFF's address rounded down to a multiple of 4.
struct TriggerNodes {
  static constexpr std::uint32_t kNodeTable = 0x570000;
  static constexpr std::uint32_t kNodes = 0x571000;  // 0x100 bytes a node

  explicit TriggerNodes(MathArena& arena) : a(arena) {}

  // Slots are 0x100 bytes apart, so a node that needs more room must be the last one in use.
  std::uint32_t node(int i) const { return kNodes + 0x100 * i; }
  void linked(int i, int type, const std::vector<int>& links, int y) {
    const std::uint32_t at = node(i);
    a.put<std::uint16_t>(at, static_cast<std::uint16_t>(type));
    a.put<std::uint16_t>(at + 2, static_cast<std::uint16_t>(links.size()));
    for (std::size_t k = 0; k < links.size(); ++k) a.put<std::uint16_t>(at + 4 + 2 * k, links[k]);
    // The links end at +4 + 2n, and the position starts at the next multiple of 4 from there. One
    // link ends at +6 and puts x at +8; no links put x directly at +4.
    a.put_i32s((at + 2 * links.size() + 7) & ~3u, {111, y, 222});
    a.put<std::uint32_t>(kNodeTable + 4 * i, at);
  }
  void named(int i, const std::vector<int>& links, const std::string& name, int y) {
    const std::uint32_t at = node(i);
    a.put<std::uint16_t>(at, 1);
    a.put<std::uint16_t>(at + 6, static_cast<std::uint16_t>(links.size()));
    for (std::size_t k = 0; k < links.size(); ++k) a.put<std::uint16_t>(at + 8 + 2 * k, links[k]);
    const std::uint32_t text = at + 8 + 2 * links.size();
    for (std::size_t k = 0; k < name.size(); ++k) a.put<std::uint8_t>(text + k, name[k]);
    a.put<std::uint8_t>(text + name.size(), 0xFF);
    // The position starts after the word that holds the 0xFF, even if that byte is the word's
    // first. With one link and the name "ab", the end byte is at +12 and x at +16.
    a.put_i32s(((text + name.size()) & ~3u) + 4, {111, y, 222});
    a.put<std::uint32_t>(kNodeTable + 4 * i, at);
  }
  // Sets the globals that the culler reads. trg_record_height takes the table and count as
  // arguments, so its own test does not need this.
  void publish(std::uint32_t count) {
    a.put<std::uint32_t>(runtime::m3d::kTriggerNodeTable, kNodeTable);
    a.put<std::uint32_t>(runtime::m3d::kTriggerNodeCount, count);
  }

  MathArena& a;
};

TEST(TriggerNodeHeight, FindsThePositionAfterTheLinksOrTheName) {
  MathArena a;
  TriggerNodes nodes(a);
  nodes.linked(0, 10, {3}, -7);
  nodes.linked(1, 8, {}, 5);
  nodes.named(2, {1}, "ab", 9);
  nodes.named(3, {1, 2}, "", 12);
  nodes.linked(4, 5, {}, 1);
  std::int32_t y = 0;
  const auto height = [&](std::uint32_t index, std::uint32_t count = 6) {
    // A marker that shows whether a failed lookup leaves the caller's y alone.
    y = 0x7777;
    return runtime::m3d::trg_record_height(a.memory, TriggerNodes::kNodeTable, count, index, y);
  };
  EXPECT_TRUE(height(0));
  EXPECT_EQ(y, -7);
  EXPECT_EQ(a.i32(nodes.node(0) + 12), -7) << "one link: x at +8, y at +12";
  EXPECT_TRUE(height(1));
  EXPECT_EQ(y, 5);
  EXPECT_TRUE(height(2));
  EXPECT_EQ(y, 9);
  EXPECT_EQ(a.i32(nodes.node(2) + 20), 9) << "the 0xFF at +12: x at +16, y at +20";
  EXPECT_TRUE(height(3));
  EXPECT_EQ(y, 12);
  EXPECT_FALSE(height(4)) << "a type without a position";
  EXPECT_FALSE(height(0, 0)) << "an index not below the count";
  EXPECT_EQ(y, 0x7777);

  // A name's end byte is searched in its first 1025 bytes only.
  nodes.named(5, {}, std::string(1024, 'n'), 3);
  EXPECT_TRUE(height(5));
  EXPECT_EQ(y, 3);
  nodes.named(5, {}, std::string(1025, 'n'), 3);
  EXPECT_FALSE(height(5));
}

// A traffic car heading for node 3, whose first link is node 2. The lowest
// restart (type 8) or rail (10, 11) node is node 0 at y = -100: the threshold
// is -2148.
struct TrafficCull : ViewCull {
  void SetUp() override {
    // The base resets the options, so it has to run before the switch is turned on.
    ViewCull::SetUp();
    options.traffic_height_cull = true;
    nodes.linked(0, 8, {}, -100);
    nodes.linked(1, 10, {2}, 50);
    nodes.named(2, {1}, "car path", 0);
    nodes.linked(3, 3, {2}, 0);
    nodes.publish(4);
  }
  // The class word 0x5184E0 is what marks the object as a traffic car. The object stands in plain
  // view, so only the height rule can hide it.
  bool car_outside(std::uint32_t node, std::uint32_t class_word = 0x5184E0) {
    place({.class_word = class_word, .traffic_node = node}, {0, 0, 500});
    return outside();
  }
  TriggerNodes nodes{a};
};

// A car is hidden when its own node or that node's first link lies strictly below the threshold,
// which is the lowest restart or rail node minus 2048. Here that is -100 - 2048 = -2148. The scan
// leaves the table, the count and the threshold in the options.
TEST_F(TrafficCull, HidesCarsWhosePathRunsBelowTheLevel) {
  nodes.named(2, {1}, "car path", -2148);
  EXPECT_FALSE(car_outside(3)) << "at the threshold";
  EXPECT_EQ(options.traffic_nodes, TriggerNodes::kNodeTable);
  EXPECT_EQ(options.traffic_node_count, 4u);
  EXPECT_TRUE(options.traffic_threshold_valid);
  EXPECT_EQ(options.traffic_threshold, -2148);

  nodes.named(2, {1}, "car path", -2149);
  EXPECT_TRUE(car_outside(3)) << "the next node is below";
  EXPECT_TRUE(car_outside(2)) << "the car's own node is below";
  EXPECT_FALSE(car_outside(3, 0x5184E4)) << "not a traffic car";
  options.traffic_height_cull = false;
  EXPECT_FALSE(car_outside(3)) << "the switch is off";
  options.traffic_height_cull = true;

  struct Case {
    const char* what;
    std::uint32_t node;
  };
  // The count is 4, so index 4 is the first invalid one. Node 1 links to the node that is too low,
  // but its type is not followed, so the car stays visible.
  const Case skipped[] = {{"node index past the count", 4}, {"a node type without a path", 1}};
  for (const Case& c : skipped) EXPECT_FALSE(car_outside(c.node)) << c.what;
  nodes.linked(3, 3, {}, 0);
  EXPECT_FALSE(car_outside(3)) << "no links";
  // Index 9 must be checked against the count before its table entry is used; the car is then
  // kept.
  nodes.linked(3, 3, {9}, 0);
  EXPECT_FALSE(car_outside(3)) << "a link past the count";
}

// The threshold is cached together with the node table's address. Editing nodes in place goes
// unnoticed until the stored address no longer matches, so whoever replaces a level's nodes at the
// same address has to clear traffic_nodes.
TEST_F(TrafficCull, TheThresholdIsKeptUntilTheNodeTableChanges) {
  nodes.named(2, {1}, "car path", -2000);
  EXPECT_FALSE(car_outside(3));
  nodes.linked(0, 8, {}, 10000);  // would raise the threshold to 7952
  EXPECT_FALSE(car_outside(3)) << "the cached threshold stands";
  options.traffic_nodes = 0;  // as the level clean-up leaves it
  // The new scan takes the lower of 10000 and 50, so the threshold becomes -1998 and node 2 at
  // -2000 falls below it.
  EXPECT_TRUE(car_outside(3)) << "rescanned: threshold 50 - 2048";
  EXPECT_EQ(options.traffic_threshold, -1998);

  // A level with no restart or rail node never culls traffic by height.
  nodes.linked(0, 3, {}, -100);
  nodes.linked(1, 3, {2}, 50);
  nodes.named(2, {1}, "car path", -30000);
  // Forces another scan, which now finds only types 3 and 1. The threshold is marked invalid, and
  // even a path at -30000 is kept.
  options.traffic_nodes = 0;
  EXPECT_FALSE(car_outside(3));
  EXPECT_FALSE(options.traffic_threshold_valid);
  nodes.publish(0);
  EXPECT_FALSE(car_outside(3)) << "no nodes at all";
}

}  // namespace
}  // namespace plankrun::testing
