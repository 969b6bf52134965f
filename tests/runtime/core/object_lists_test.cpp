// Kill boxes, the per-view visibility bits with the host's area-hidden map,
// and the small list walks, over object lists laid in the arena. A host of
// the test answers the dying test and records the virtual operations.

#include <gtest/gtest.h>

#include <set>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/options/host_options.h"
#include "tests/runtime/core/core_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/world_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Lays linked lists of objects in the arena, runs a box routine or a list walk over them, and
// reads the outcome from flag words in the objects or from the virtual calls the host recorded.
// Each object starts with its table pointer, holds its position at +8 and its link at +32, so one
// builder serves all the lists and only the head address differs. The standard box reaches 10
// units from the origin on each axis. The map of hidden areas lives in process-wide options, so
// whatever a test leaves there must be undone before the next.
constexpr std::uint32_t kTable = 0x20000000;  // slot 0 0x401000, slot 2 0x402000
constexpr std::uint32_t kLow = 0x20000100;
constexpr std::uint32_t kHigh = 0x20000110;
constexpr std::uint32_t kObjects = 0x20010000;  // objects 0x200 bytes apart
constexpr std::uint32_t kBits = 0x20020000;

// The index is the object's fixed place in memory, not its place in a list, so one object can be
// linked into a new list under the same address.
constexpr std::uint32_t object(int i) { return kObjects + 0x200 * static_cast<std::uint32_t>(i); }

// Answers Object_IsDying from a set and records every virtual operation; a
// deleting destructor scribbles over its object, link included.
class ObjectHost final : public runtime::ServiceHost {
 public:
  explicit ObjectHost(MathArena& arena) : arena_(arena) {}
  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args, const std::string&) override {
    // The dying test is answered before anything is recorded, so the expected operations never
    // have to list it.
    if (name == "engine_004805f0") return dying.contains(args.at(0)) ? 1 : 0;
    operations.push_back({name, args, ""});
    // A walk that read the link after deleting would follow 0xDDDDDDDD; it has to fetch the next
    // object first.
    if (name == "vcall_00401000") arena_.put<std::uint32_t>(args.at(0) + 32, 0xDDDDDDDD);
    return 0;
  }
  // Holds object addresses, not indexes, and is read at every query, so a test can change it
  // between two calls.
  std::set<std::uint32_t> dying;
  std::vector<SeenCall> operations;

 private:
  MathArena& arena_;
};

struct ObjectArena : CoreArena {
  ObjectArena() {
    // The services keep a pointer to a member of this very arena, so the arena has to stay where
    // it was built.
    services.host = &objects;
    put<std::uint32_t>(kTable, 0x401000);
    put<std::uint32_t>(kTable + 8, 0x402000);
    put_i32s(kLow, {-40960, -40960, -40960});
    put_i32s(kHigh, {40960, 40960, 40960});
  }
  // A list of objects at these positions (units), linked at +32, head at `head`.
  void list(std::uint32_t head, std::vector<int> indexes, std::vector<Triple> positions) {
    put<std::uint32_t>(head, indexes.empty() ? 0 : object(indexes[0]));
    for (std::size_t k = 0; k < indexes.size(); ++k) {
      const std::uint32_t at = object(indexes[k]);
      put<std::uint32_t>(at, kTable);
      put_i32s(at + 8, {q12(positions[k][0]), q12(positions[k][1]), q12(positions[k][2])});
      put<std::uint32_t>(at + 32, k + 1 < indexes.size() ? object(indexes[k + 1]) : 0);
    }
  }
  std::uint32_t flags(int i) const { return get<std::uint16_t>(object(i) + 4); }
  ObjectHost objects{*this};
};

TEST(KillBox, DeletesOrSignalsTheObjectsInsideAndSkipsTheDying) {
  ObjectArena a;
  // The kill routine is given the first object itself, so this head address only satisfies the
  // builder.
  a.list(0x20000200, {0, 1, 2, 3}, {{10, 0, 0}, {0, 0, 0}, {11, 0, 0}, {-10, -10, -10}});
  a.objects.dying = {object(1)};  // inside, but dying
  // Object 0 lies on the +x face; object 2 one unit outside it; object 3 on the low corner.
  EXPECT_EQ(a.core.kill_objects_in_box(kLow, kHigh, object(0), 0), 2u);
  // Deleting goes through slot 0 with the extra argument 1. Object 3 is reached only if the link
  // of object 0 was taken before its destructor overwrote it.
  EXPECT_EQ(a.objects.operations, (std::vector<SeenCall>{{"vcall_00401000", {object(0), 1}, ""},
                                                         {"vcall_00401000", {object(3), 1}, ""}}));

  a.objects.operations.clear();
  // The list is built afresh because the deletions above destroyed the links. Object 1 is still in
  // the dying set, which leaves object 0 as the only one to signal.
  a.list(0x20000200, {0, 1, 2}, {{10, 0, 0}, {0, 0, 0}, {0, 0, 11}});
  // With a nonzero low byte the routine calls slot 2, which takes only the object, instead of the
  // deleting slot 0.
  EXPECT_EQ(a.core.kill_objects_in_box(kLow, kHigh, object(0), 0x101), 1u);  // the low byte counts
  EXPECT_EQ(a.objects.operations, (std::vector<SeenCall>{{"vcall_00402000", {object(0)}, ""}}));
}

TEST(KillBox, NoFirstObjectTouchesNothing) {
  ObjectArena a;
  // A null first object has to end the call before even the box corners are read, so the whole
  // address range can be refused.
  a.refuse(0, 0xFFFFFFFF);
  EXPECT_EQ(a.core.kill_objects_in_box(kLow, kHigh, 0, 0), 0u);
  EXPECT_TRUE(a.objects.operations.empty());
}

TEST(KillBox, TheFourListsInOrder) {
  ObjectArena a;
  a.list(0x55F6BC, {0}, {{1, 1, 1}});      // traffic
  a.list(0x56AF40, {1}, {{2, 2, 2}});      // platforms
  a.list(0x56B830, {2, 3}, {{3, 3, 3}, {90, 0, 0}});  // powerups, one outside
  a.list(0x56AF44, {4}, {{4, 4, 4}});      // suspended: deleted
  // The result is the sum over the four lists: one each from the first, second and fourth, and one
  // of the two in the third.
  EXPECT_EQ(a.core.apply_bounds_to_lists(kLow, kHigh), 4u);
  EXPECT_EQ(a.objects.operations, (std::vector<SeenCall>{{"vcall_00402000", {object(0)}, ""},
                                                         {"vcall_00402000", {object(1)}, ""},
                                                         {"vcall_00402000", {object(2)}, ""},
                                                         {"vcall_00401000", {object(4), 1}, ""}}));
}

// The retail words of the visibility update: one player by default.
struct VisibilityArena : ObjectArena {
  VisibilityArena() {
    put<std::uint32_t>(0x533F3C, 1);
    // The current and the head skater are the same by default; tests that tell the two views apart
    // overwrite these words.
    put<std::uint32_t>(0x56A954, 0x30000000);
    put<std::uint32_t>(0x56A960, 0x30000000);
    // Region records are 68 bytes apart, and an environment object names its region in the byte at
    // +31.
    put<std::uint8_t>(0x56D432 + 68 * 3, 1);  // region 3 loaded
  }
  void environment(std::vector<int> indexes, std::vector<Triple> positions, int region = 3) {
    list(0x56DB28, indexes, positions);
    for (int i : indexes) put<std::uint8_t>(object(i) + 31, static_cast<std::uint8_t>(region));
  }
  // The options outlive the arena, so area drawing and the map are reset here, even when a check
  // has failed.
  ~VisibilityArena() {
    runtime::host_options().area_drawing = false;
    runtime::host_options().area_hidden.clear();
  }
};

TEST(VisibilityBounds, OnePlayerSetsBothViewBitsInsideTheBox) {
  VisibilityArena a;
  a.environment({0, 1}, {{0, 0, 0}, {50, 0, 0}});
  a.list(0x56B830, {2}, {{1, 1, 1}});
  a.list(0x56AF44, {3}, {{2, 2, 2}});
  a.list(0x56AF40, {4}, {{3, 3, 3}});
  a.list(0x55F6BC, {5}, {{0, 0, 0}});  // traffic is not visited
  // An unrelated bit is set beforehand to show that the view bits 0x01 and 0x40 are added to the
  // word and do not replace it: 0x8000 becomes 0x8041.
  a.put<std::uint16_t>(object(0) + 4, 0x8000);
  // The third argument chooses clearing over setting, and the fourth chooses the objects inside
  // the box over those outside.
  a.core.update_visibility_bounds(kLow, kHigh, 0, 1);
  EXPECT_EQ(a.flags(0), 0x8041u);
  EXPECT_EQ(a.flags(1), 0u);
  EXPECT_EQ(a.flags(2), 0x41u);
  EXPECT_EQ(a.flags(3), 0x41u);
  EXPECT_EQ(a.flags(4), 0x41u);
  EXPECT_EQ(a.flags(5), 0u);
}

TEST(VisibilityBounds, TwoPlayersUseTheCurrentSkatersBit) {
  struct Case {
    std::uint32_t current, head, game_mode, clear;
    std::uint32_t before, after;
  };
  // Bit 0x40 belongs to the head skater's view and bit 0x01 to the other one. When the views
  // cannot be told apart, both are changed: 0x40 + 0x01 = 0x41.
  const Case cases[] = {
      {0x30000100, 0x30000000, 0, 0, 0x0000, 0x0001},  // not the head skater: its bit alone
      {0x30000000, 0x30000000, 0, 0, 0x0000, 0x0040},  // the head skater
      {0x30000100, 0x30000000, 7, 0, 0x0000, 0x0041},  // game mode 7 shares one view
      {0, 0x30000000, 0, 0, 0x0000, 0x0041},           // no current skater
      {0x30000100, 0x30000000, 0, 1, 0x8041, 0x8040},  // clearing takes only that bit
  };
  for (const Case& c : cases) {
    VisibilityArena a;
    a.put<std::uint32_t>(0x533F3C, 2);
    a.put<std::uint32_t>(0x56A954, c.current);
    a.put<std::uint32_t>(0x56A960, c.head);
    a.put<std::uint32_t>(0x533F38, c.game_mode);
    a.list(0x56B830, {0}, {{0, 0, 0}});
    a.put<std::uint16_t>(object(0) + 4, static_cast<std::uint16_t>(c.before));
    a.core.update_visibility_bounds(kLow, kHigh, c.clear, 1);
    EXPECT_EQ(a.flags(0), c.after) << std::hex << c.current << " " << c.game_mode << " " << c.clear;
  }
}

TEST(VisibilityBounds, OutsideMeansOutsideOnEveryAxis) {
  VisibilityArena a;
  // Object 1 lies beyond the box on x and y but within it on z, and that one axis is enough to
  // leave it alone. Only object 2 is past the box on all three.
  a.list(0x56B830, {0, 1, 2, 3}, {{50, 0, 0}, {50, 50, 0}, {50, 50, 50}, {0, 0, 0}});
  a.core.update_visibility_bounds(kLow, kHigh, 0, 0);
  EXPECT_EQ(a.flags(0), 0u);
  EXPECT_EQ(a.flags(1), 0u);
  EXPECT_EQ(a.flags(2), 0x41u);
  EXPECT_EQ(a.flags(3), 0u);
}

TEST(VisibilityBounds, UnloadedRegionsAreSkipped) {
  VisibilityArena a;
  // The object sits in the middle of the box, so its region, whose loaded byte was not set, is the
  // only reason to pass over it.
  a.environment({0}, {{0, 0, 0}}, 4);
  a.core.update_visibility_bounds(kLow, kHigh, 0, 1);
  EXPECT_EQ(a.flags(0), 0u);
}

TEST(VisibilityBounds, TheAreaMapFollowsLargeBoxesWhileAreaDrawingIsOn) {
  auto& map = runtime::host_options().area_hidden;
  {
    VisibilityArena a;  // area drawing off: the map is never touched
    // A made-up entry shows that the map is neither updated nor cleaned while area drawing is off.
    map[object(0)] = 0x1234;
    a.environment({0}, {{0, 0, 0}});
    a.core.update_visibility_bounds(kLow, kHigh, 0, 1);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(object(0)), 0x1234);
  }
  {
    // The arena of the block above has already emptied the map as it was destroyed, so the two
    // entries counted below are new.
    VisibilityArena a;
    runtime::host_options().area_drawing = true;
    // The box is only 20 units high and still counts as large, so the y extent does not decide it.
    a.put_i32s(kLow, {q12(-256), q12(-10), q12(-256)});
    a.put_i32s(kHigh, {q12(256), q12(10), q12(256)});  // 512 units along x and z: large
    a.environment({0, 1}, {{0, 0, 0}, {1, 1, 1}});
    // The extra bit 0x0002 is carried into the map: 0x8002 with 0x41 added is 0x8043, stored as
    // 0x0043.
    a.put<std::uint16_t>(object(0) + 4, 0x8002);
    a.core.update_visibility_bounds(kLow, kHigh, 0, 1);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(object(0)), 0x0043);  // bit 15 dropped
    EXPECT_EQ(map.at(object(1)), 0x0041);

    // Object 0 still has bit 0x0002 afterwards, so an entry lasts as long as a view bit is set,
    // not as long as the word is nonzero.
    a.core.update_visibility_bounds(kLow, kHigh, 1, 1);  // both bits cleared: removed
    EXPECT_TRUE(map.empty());

    // The large box fills the map again, so that the smaller one below has entries to drop.
    a.core.update_visibility_bounds(kLow, kHigh, 0, 1);
    a.put_i32s(kHigh, {q12(255), q12(10), q12(256)});  // 511 units along x: not large
    a.core.update_visibility_bounds(kLow, kHigh, 0, 1);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(a.flags(0), 0x8043u);  // the bits are still set
  }
}

TEST(VisibilityBounds, AreaBitsOfTheNonRenderedList) {
  struct Case {
    std::uint32_t clear, player_mode;
    int kind;
    int hidden_after;  // from 7
  };
  // With one player, an entry of kind 2 inside the box ends up with the clear argument in its
  // byte: 1 when clearing, 0 when setting. Two players or another kind leave the 7 alone.
  const Case cases[] = {{1, 1, 2, 1}, {0, 1, 2, 0}, {0, 2, 2, 7}, {1, 1, 3, 7}};
  for (const Case& c : cases) {
    VisibilityArena a;
    a.put<std::uint32_t>(0x533F3C, c.player_mode);
    a.put<std::uint32_t>(0x55F704, kBits);
    // These entries have a layout of their own, with the link at +8 and the position at +16, so
    // the object list builder cannot be used.
    a.put<std::uint32_t>(kBits + 8, kBits + 0x100);
    a.put_i32s(kBits + 16, {0, 0, 0});
    a.put<std::uint8_t>(kBits + 59, static_cast<std::uint8_t>(c.kind));
    a.put<std::uint8_t>(kBits + 74, 7);
    a.put<std::uint32_t>(kBits + 0x100 + 8, 0);
    a.put_i32s(kBits + 0x100 + 16, {q12(90), 0, 0});  // outside the box
    a.put<std::uint8_t>(kBits + 0x100 + 59, 2);
    a.put<std::uint8_t>(kBits + 0x100 + 74, 7);
    a.core.update_visibility_bounds(kLow, kHigh, c.clear, 1);
    EXPECT_EQ(a.get<std::uint8_t>(kBits + 74), c.hidden_after) << c.clear << " " << c.player_mode << " " << c.kind;
    EXPECT_EQ(a.get<std::uint8_t>(kBits + 0x100 + 74), 7);
  }
}

TEST(ObjectLists, FlagListObjectsSkipsTheDying) {
  ObjectArena a;
  a.list(0x20000200, {0, 1, 2}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  a.put<std::uint16_t>(object(0) + 104, 0x0101);
  // Here dying is read from bit 0x40 of the object's own byte at +106; the host's dying set stays
  // empty.
  a.put<std::uint8_t>(object(1) + 106, 0x40);
  a.core.flag_list_objects(object(0));
  // Bit 4 is added to the bits already there: 0x0101 becomes 0x0105.
  EXPECT_EQ(a.get<std::uint16_t>(object(0) + 104), 0x0105);
  EXPECT_EQ(a.get<std::uint16_t>(object(1) + 104), 0);
  EXPECT_EQ(a.get<std::uint16_t>(object(2) + 104), 4);
  // A null list must simply return; there is nothing to compare afterwards.
  a.core.flag_list_objects(0);
}

TEST(ObjectLists, EnvironmentMembership) {
  ObjectArena a;
  a.list(0x56DB28, {0, 1}, {{0, 0, 0}, {0, 0, 0}});
  EXPECT_EQ(a.core.is_environment_object(object(1)), 1u);
  EXPECT_EQ(a.core.is_environment_object(object(2)), 0u);
  EXPECT_EQ(a.core.is_environment_object(0), 0u);

  // Object 2 is not in the ring, so the search can never succeed and runs until the step limit
  // stops it. Asking for a member would return before that.
  a.put<std::uint32_t>(object(1) + 32, object(0));  // a list that loops back on itself
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { a.core.is_environment_object(object(2)); }),
            "endless loop in Utils_IsEnvironmentObject: the environment object list did not end within 1048576 "
            "steps");
}

}  // namespace
}  // namespace plankrun::testing
