// Rail trick objects, rail gaps and the handplant by retail address.

#include <gtest/gtest.h>

#include "tests/runtime/skaterkit/skater_fixture.h"
#include "tests/support/rail_level.h"

namespace plankrun::testing {
namespace {

// These three routines are run directly. The addresses after them are engine calls they make,
// which are answered and recorded by the host.
constexpr std::uint32_t kRegisterRailTrickObject = 0x490AE0, kCompleteRailGap = 0x490C70, kEnterHandplant = 0x490E30;
constexpr std::uint32_t kFindEnviroItem = 0x4B1EF0, kRegisterObject = 0x48F800, kActivateForObject = 0x4BD980,
                        kApplyDefinitionState = 0x48F690, kCompleteDefinition = 0x414C50, kSfxPlay = 0x4AD620,
                        kExecuteCommandList = 0x4C5B00, kTakeOff = 0x48F5F0;
constexpr std::uint32_t kItem = 0x370000, kPoint = 0x380000, kGapNodeAt = 0x381000, kDefinitions = 0x382000;

RailNode typed(std::int16_t type, std::vector<std::int16_t> links = {}) {
  RailNode node;
  node.type = type;
  node.links = std::move(links);
  return node;
}

// A node's number is its place in the list below. Nodes of type 11 are the rail nodes, and types
// 12 and 14 serve as the trick objects 4, 7 and 10.
class RailObjects : public SkaterFixture {
 protected:
  // 1: a rail node whose trick object is only its third link; 5 -> its
  // second; the rail 8 -> 9 with the object 10 linked from 8 only.
  RailObjects()
      : level(a, {typed(1), typed(11, {2, 3, 4}), typed(5), typed(5), typed(12), typed(11, {6, 7}), typed(5),
                  typed(14), typed(11, {9, 10}), typed(11), typed(12)}) {
    level.answer_calls(a.host);
    // Object 4 gets an identifier like the other two, so when node 1 finds nothing the cause is
    // the object's place among the links and not missing data.
    for (const std::uint32_t object : {4u, 7u, 10u}) {
      a.put(RailLevel::node_address(object) + 2, std::uint16_t{1});
      put_u32(RailLevel::node_address(object) + 8, 0x50 + object);  // its identifier word
    }
    answer(kFindEnviroItem, kItem);
    set_half(0x2E9C, 8);
  }
  RailLevel level;
};

TEST_F(RailObjects, TheTrickObjectLinkedToTheRailNodeIsRegistered) {
  const struct {
    // Only the low 16 bits of the node count: 0x10005 finds the object of node 5, whose identifier
    // is 0x50 + 7 = 0x57. Mode 1 additionally activates the item for the skater.
    std::uint32_t node, mode;
    std::vector<std::vector<std::uint32_t>> found, registered, activated;
  } cases[] = {
      {1, 0, {}, {}, {}},
      {5, 0, {{0x57}}, {{kSkater, kItem}}, {}},
      {0x10005, 1, {{0x57}}, {{kSkater, kItem}}, {{kItem, kSkater, 0xFFFFFFFFu}}},
      {9, 0, {}, {}, {}},           // no object at 9, and only mode 8 steps back
      {9, 8, {{0x5A}}, {{kSkater, kItem}}, {}},
  };
  for (const auto& c : cases) {
    forget_calls();
    put_u32(kGameMode, c.mode);
    method(kRegisterRailTrickObject, kSkater, c.node);
    EXPECT_EQ(engine_calls(kFindEnviroItem), c.found) << "node " << c.node << " mode " << c.mode;
    EXPECT_EQ(engine_calls(kRegisterObject), c.registered) << "node " << c.node << " mode " << c.mode;
    EXPECT_EQ(engine_calls(kActivateForObject), c.activated) << "node " << c.node << " mode " << c.mode;
    EXPECT_TRUE(assertions().empty());
  }
  forget_calls();
  answer(kFindEnviroItem, 0);
  method(kRegisterRailTrickObject, kSkater, 7u);  // not a rail node; and no object is found
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536B74});
  forget_calls();
  method(kRegisterRailTrickObject, kSkater, 5u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536B40});
  // A failed lookup asserts but does not stop the routine: the registration still goes out, with 0
  // as the object.
  EXPECT_EQ(engine_calls(kRegisterObject), (std::vector<std::vector<std::uint32_t>>{{kSkater, 0}}));
}

TEST_F(RailObjects, ARailGapIsScoredAndItsLinksPulsed) {
  // The gap node is reached through two pointers, from the global to the point and from there to
  // the node. It belongs to the rail because its identifier equals that of object 10.
  put_u32(0x56E220, kPoint);
  put_u32(kPoint, kGapNodeAt);
  put_u32(kPoint + 0x14, 0);
  a.put(kGapNodeAt, std::uint16_t{201});
  put_u32(kGapNodeAt + 4, 0x5A);  // the identifier of object 10
  put_u32(0x56DD58, kDefinitions);
  const std::uint32_t second = kDefinitions + 44;
  a.put(kDefinitions + 4, std::int16_t{3});
  a.put(second + 4, std::int16_t{7});
  a.put(second + 6, std::int16_t{250});
  // A gap number of -1 ends the table. The search for 9 below stops here and leaves both the score
  // and the count at 0x2C70 alone.
  a.put(second + 44 + 4, std::int16_t{-1});
  set(0x2EA0, 9);  // stepped back to node 8

  a.put(kGapNodeAt + 8, std::uint16_t{9});  // a gap number without a definition
  method(kCompleteRailGap, kSkater);
  EXPECT_TRUE(engine_calls(kApplyDefinitionState).empty());
  EXPECT_EQ(field(0x2C70), 0u);

  a.put(kGapNodeAt + 8, std::uint16_t{7});
  method(kCompleteRailGap, kSkater);
  // Gap number 7 matches the second definition, 44 bytes in, and its score of 250 is passed
  // negated.
  EXPECT_EQ(engine_calls(kApplyDefinitionState),
            (std::vector<std::vector<std::uint32_t>>{{kSkater, second + 8, static_cast<std::uint32_t>(-250), 0, 1}}));
  EXPECT_EQ(field(0x2C70), 1u);
  EXPECT_EQ(engine_calls(kCompleteDefinition), std::vector<std::vector<std::uint32_t>>{{second}});
  EXPECT_EQ(engine_calls(kSfxPlay), (std::vector<std::vector<std::uint32_t>>{{161, 0x2000, 0}}));
  // The links that run are those of node 8, although 0x2EA0 holds 9, because node 9 has none of
  // its own.
  EXPECT_EQ(engine_calls(kExecuteCommandList),
            std::vector<std::vector<std::uint32_t>>{{RailLevel::node_address(8) + RailLevel::kLinks}});
}

TEST_F(RailObjects, AHandplantStandsOnTheContactPoint) {
  // Mode 0 and node 5 give the handplant a rail node with an object, so the registration at the
  // end finds kItem. The word at 0x3064 is already 1, so no take-off has to succeed first.
  put_u32(kGameMode, 0);
  set(0x3064, 1);
  set(0x2F54, 40);
  set(0x2EA0, 5);
  set_vector(kSkater + 0x2EA8, {11, 22, 33});
  set_vector(kSkater + 0x4C, {5, -300, 7});
  method(kEnterHandplant, kSkater);
  EXPECT_EQ(field(0x2F54), 0u);
  EXPECT_EQ(vector(kSkater + 0x08), (std::array<std::int32_t, 3>{11, 22, 33}));
  // The sideways parts of the velocity are dropped and the upward -300 becomes a downward 300.
  EXPECT_EQ(vector(kSkater + 0x4C), (std::array<std::int32_t, 3>{0, 300, 0}));
  EXPECT_EQ(field(0x2EC8), 8u);
  EXPECT_EQ(engine_calls(kApplyDefinitionState),
            (std::vector<std::vector<std::uint32_t>>{{kSkater, 0x536B88, 1000, 1, 0xFFFFFFFFu}}));
  EXPECT_EQ(engine_calls(kSfxPlay), (std::vector<std::vector<std::uint32_t>>{{231, 0x1000, 0}}));
  EXPECT_EQ(engine_calls(kRegisterObject), (std::vector<std::vector<std::uint32_t>>{{kSkater, kItem}}));
}

TEST_F(RailObjects, AHandplantWithoutATakeOffLeavesTheRail) {
  replay();
  set(0x3064, 0);
  set(0x2E94, 1);
  // With 0x3064 at 0 the handplant needs a take-off first, and the script makes that call return
  // 0. The routine then clears 0x2E94 and stops before any trick is applied.
  a.services.scripted[runtime::pcplatform::engine_service_name(kTakeOff)] = {0};
  method(kEnterHandplant, kSkater);
  EXPECT_EQ(field(0x2E94), 0u);
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(kTakeOff)),
            std::vector<std::vector<std::uint32_t>>{{kSkater}});
  EXPECT_TRUE(args_of(runtime::pcplatform::engine_service_name(kApplyDefinitionState)).empty());
}

}  // namespace
}  // namespace plankrun::testing
