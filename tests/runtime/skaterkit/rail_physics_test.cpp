// The rail step by retail address: the slide along the rail's segments and
// its ends, bends and changes, the facing, the balance's drift, wobble and
// push, the fall (a bail or a ledge step), the roll and the wall probe.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "runtime/bridge/retail_checks.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/options/frame_pacing.h"
#include "tests/runtime/skaterkit/skater_fixture.h"
#include "tests/support/fault_text.h"
#include "tests/support/rail_level.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;
using Triple = std::array<std::int32_t, 3>;

constexpr std::uint32_t kRailStep = 0x494210;
constexpr std::uint32_t kGetCheat = 0x416980, kRnd = 0x4C9340, kQueryZone = 0x466090, kRecovery = 0x49D080;
constexpr std::uint32_t kBank = 0x340000;
constexpr std::uint32_t kFrameSquared = 0x568804, kWholeFrames = 0x56A940, kLowGravity = 0x56B7EC,
                        kQueryOption = 0x567C7C;

// Skater fields.
constexpr std::uint32_t kPosition = 0x08, kVelocity = 0x4C, kAcceleration = 0x58, kNormal = 0x80,
                        kOldPosition = 0xBC, kExitScript = 0x29D0, kBailKind = 0x29F2, kLedgeSide = 0x2BFC,
                        kToggleA = 0x2C78, kToggleB = 0x2C7C, kActionBank = 0x2CCC, kRailType = 0x2E8C,
                        kGrinding = 0x2E90, kStartNode = 0x2E9C, kGrindNode = 0x2EA0, kDirection = 0x2EB4,
                        kEntry = 0x2ECC, kFacingSign = 0x2ED8, kFrameStamp = 0x2EDC, kArmed = 0x2EEC,
                        kBalance = 0x2EF0, kRate = 0x2EF4, kPenalty = 0x2EFC, kManualBalance = 0x2F14,
                        kBailFlag = 0x2F64, kSweptFrame = 0x2F50, kRailBails = 0x3038, kPhysicsState = 0x30B8,
                        kForward = 0x30F4, kRight = 0x3100, kUp = 0x310C, kSameNormalTime = 0x3130,
                        kNormalWide = 0x3134, kStick = 0x31A1;
// Fields are offsets from the skater's address. In this nine-element matrix an element sits at
// twice its index in bytes, so the diagonal falls at 0, 8 and 16.
constexpr std::uint32_t kRotationMatrix = 0x2E58;  // nine i16, Q12, row-major
constexpr std::uint32_t kSegmentScratch = 0x7FF01200, kAngles = 0x7FF01240, kLine = 0x7FF00D00;
// Positions and unit vectors share this scale: 4096 is one unit of length in a position and 1.0 in
// a direction. y grows downward, so up is -y.
constexpr std::int32_t kUnit = 4096;
// 25 units (25 x 4096): the height at which the skater rides over a rail lying at y = 0, hence the
// -kLift in the expected positions.
constexpr std::int32_t kLift = 102400;
constexpr std::int32_t kFast = 20 * kUnit;  // 20 units a frame: no first-pass speed change

// A grinding skater on a rail laid node by node (node 1 first, each linked
// to the next), stat 7 = 5, a frame at 30 a second, facing against the rail
// direction's travel.
class RailRide : public SkaterFixture {
 protected:
  // Sets the globals and fields that the step reads to a steady ride, so that each test changes
  // just what it is about. The laid rail has two segments along x, 0 to 100 and 100 to 200 units.
  RailRide() {
    put_u32(kFrameStep, 256);
    put_u32(kFrameSquared, 256);
    put_u32(kWholeFrames, 1);
    put_u32(kClock, 500);
    put_u32(0x56B7F4, 1);            // every stat 10 ...
    // The worked numbers further down rest on this 5: the balance divisor is (2100 x 5 + 400000) /
    // 10000 = 41 and the rate floor is (200 - 5) x 1000 / 10000 = 19. Changing it moves most of
    // the expected balances and rates.
    put_u32(0x5368D4 + 4 * 7, 5);    // ... stat 7 capped at 5
    put_u32(kQueryOption, 5);
    set(kActionBank, kBank);
    set(kGrinding, 1);
    set(kFacingSign, 1);
    set(kStartNode, 1);
    set(kGrindNode, 1);
    set(kPhysicsState, 4);
    // The three axes must stay consistent: right is forward x up, here (-1, 0, 0) x (0, -1, 0) =
    // (0, 0, 1). Forward also equals the rail direction times the facing sign, so a ride toward +x
    // begins without a flip.
    set_vector(kSkater + kForward, {-kUnit, 0, 0});
    set_vector(kSkater + kUp, {0, -kUnit, 0});
    set_vector(kSkater + kRight, {0, 0, kUnit});
    lay({{0, 0, 0}, {100 * kUnit, 0, 0}, {200 * kUnit, 0, 0}});
  }
  // The pacing settings are global to the process. Without this reset the sub-tick test would
  // leave its fine steps and carry switched on for whatever test runs next.
  ~RailRide() override { runtime::framepacing::pacing() = {}; }

  // Nodes 1.. at the points, each linked to the next, node i's rail type i & 3.
  void lay(const std::vector<Triple>& points) {
    // Index 0 is a filler node, so points[i] becomes node i + 1 and links to node i + 2. The last
    // point gets no link, which makes it the rail's end.
    std::vector<RailNode> nodes(points.size() + 1);
    nodes[0].type = 1;
    for (std::uint32_t i = 0; i < points.size(); ++i) {
      RailNode& node = nodes[i + 1];
      node.position = points[i];
      // Neighbouring nodes get different types, so a test can tell from the type field that a
      // segment change read the new node: node 5 gives 1, node 6 gives 2.
      node.word = static_cast<std::uint16_t>((i + 1) & 3);
      if (i + 1 < points.size()) node.links = {static_cast<std::int16_t>(i + 2)};
    }
    level_ = std::make_unique<RailLevel>(a, nodes);
    const std::string cheat = runtime::pcplatform::engine_service_name(kGetCheat);
    const std::string zone = runtime::pcplatform::engine_service_name(kQueryZone);
    // The two names are captured by value because the handler outlives this call. The fixture is
    // captured by pointer, so a test can change cheats_ or hits_ between steps without laying the
    // rail again.
    level_->answer_calls(a.host, [this, cheat, zone](const SeenCall& call) {
      if (call.name == cheat) {
        a.host.answers[cheat] = cheats_.count(call.args.at(0)) != 0 ? 1 : 0;
      } else if (call.name == zone) {
        const runtime::guest::SLineInfoView line(a.memory, kLine);
        // The line and the option are recorded at the moment of the query, since the step may put
        // the option back before it returns and a later probe reuses the same line.
        lines_.push_back({vector(kLine), vector(kLine + 12)});
        options_.push_back(u32(kQueryOption));
        // Queries past the end of hits_ count as misses. queries_ runs on across steps and across
        // lay(), so a test that steps repeatedly must reset it to 0 to start again at hits_[0].
        const bool hit = queries_ < hits_.size() && hits_[queries_];
        ++queries_;
        // The body word alone tells a hit from a miss: the position and normal below are filled in
        // either way.
        line.set_hit_body(hit ? 0x360000 : 0);
        for (std::uint32_t j = 0; j < 3; ++j) line.set_hit_position(j, hit_position_[j]);
        for (std::uint32_t j = 0; j < 3; ++j) line.set_hit_normal(j, hit_normal_[j]);
      }
    });
  }
  // On the grind node's segment at x (y on the rail), moving at vx along x.
  void ride(std::int32_t x, std::int32_t vx) {
    set_vector(kSkater + kPosition, {x, -kLift, 0});
    set_vector(kSkater + kVelocity, {vx, 0, 0});
  }
  void step() { method(kRailStep, kSkater); }
  std::size_t zone_queries() const { return engine_calls(kQueryZone).size(); }
  std::vector<std::uint32_t> logs() const {
    std::vector<std::uint32_t> out;
    for (const auto& args : args_of("printf_log")) out.push_back(args.at(0));
    return out;
  }

  std::unique_ptr<RailLevel> level_;
  std::set<std::uint32_t> cheats_;
  std::vector<bool> hits_;
  std::size_t queries_ = 0;
  std::vector<std::array<Triple, 2>> lines_;
  std::vector<std::uint32_t> options_;
  Triple hit_position_{7 * kUnit, 8 * kUnit, 9 * kUnit};
  std::array<std::int16_t, 3> hit_normal_{100, -4000, 200};
};

TEST_F(RailRide, TheSkaterSlidesAlongItsSegment) {
  set(kManualBalance, 77);
  ride(50 * kUnit, kFast);
  step();
  // 50 units plus one frame at 20 units gives 70. The rail direction below points against the
  // travel, so riding toward +x gives -x.
  EXPECT_EQ(vector(kSkater + kPosition), (Triple{70 * kUnit, -kLift, 0}));
  EXPECT_EQ(vector(kSkater + kVelocity), (Triple{kFast, 0, 0}));
  EXPECT_EQ(vector(kSkater + kAcceleration), (Triple{0, 0, 0}));
  EXPECT_EQ(vector(kSkater + kDirection), (Triple{-kUnit, 0, 0}));
  EXPECT_EQ(vector(kSkater + kForward), (Triple{-kUnit, 0, 0}));
  EXPECT_EQ(field(kFrameStamp), 500u);
  EXPECT_EQ(field(kManualBalance), 0u);
  EXPECT_EQ(field(kGrinding), 1u);
  EXPECT_EQ(field(kGrindNode), 1u);
  EXPECT_EQ(zone_queries(), 0u);  // no repeat penalty: no wall probe
}

TEST_F(RailRide, TheFirstPassNudgesASlowSkater) {
  // Speed 40000 gains a quarter and becomes 50000, while 60000 is left alone, so the cutoff lies
  // between them. A standing skater gets 1250 toward the successor, and the negative rows mirror
  // the positive ones.
  const struct {
    std::int32_t before, after;
  } cases[] = {{0, 1250}, {40000, 50000}, {60000, 60000}, {-60000, -60000}, {-40000, -50000}};
  for (const auto& c : cases) {
    ride(50 * kUnit, c.before);
    step();
    EXPECT_EQ(ifield(kVelocity), c.after) << c.before;
    EXPECT_EQ(ifield(kDirection), c.after < 0 ? kUnit : -kUnit) << c.before;
  }
  // Standing on a segment that climbs toward the successor: -1000, back
  // toward the grind node.
  lay({{0, 0, 0}, {100 * kUnit, -100 * kUnit, 0}});
  ride(50 * kUnit, 0);
  step();
  const Triple u = vector(kSegmentScratch);
  // A climb has a negative y. This makes sure the scratch holds the sloping segment's direction
  // before the expected velocity is built from it.
  ASSERT_LT(u[1], 0);
  // The product uses the kit's own Q12 multiply so that the rounding of each component matches
  // exactly.
  EXPECT_EQ(vector(kSkater + kVelocity),
            (Triple{kit().math.mul_q12(u[0], -1000), kit().math.mul_q12(u[1], -1000), 0}));
  EXPECT_EQ(vector(kSkater + kDirection), u);
}

TEST_F(RailRide, GravityFollowsTheCheats) {
  // The factors multiply: cheat 12 gives 3/2, cheat 14 gives 1/2 and the low gravity flag 1/4.
  // With all three, 13000 becomes 19500, then 9750, then 2437.5, cut to 2437.
  const struct {
    std::set<std::uint32_t> cheats;
    std::uint32_t low;
    std::int32_t gravity;
  } cases[] = {{{}, 0, 13000}, {{12}, 0, 19500}, {{14}, 0, 6500}, {{}, 1, 3250}, {{12, 14}, 1, 2437}};
  lay({{0, 0, 0}, {0, 100 * kUnit, 0}});  // straight down: all of gravity is along the rail
  for (const auto& c : cases) {
    cheats_ = c.cheats;
    put_u32(kLowGravity, c.low);
    set_vector(kSkater + kPosition, {0, 10 * kUnit, 0});
    set_vector(kSkater + kVelocity, {0, kFast, 0});
    step();
    EXPECT_EQ(vector(kSkater + kAcceleration), (Triple{0, c.gravity, 0})) << c.gravity;
  }
}

TEST_F(RailRide, PastAnEndTheSkaterChangesSegmentOrLeavesTheRail) {
  // A change restarts the frame's move at the shared node. From 90 at +20 the skater would pass
  // 100, so he is put on the node and slides a full 20 to 120, not 110. Backward from 110 it is
  // 100 - 20 = 80. Off an end there is no node to go on to, and the position stays as it was
  // before the step.
  const struct {
    const char* name;
    std::uint32_t node;
    std::int32_t x, vx;
    std::uint32_t node_after, grinding;
    std::int32_t x_after;
  } cases[] = {
      {"forward onto the next segment", 1, 90 * kUnit, kFast, 2, 1, 120 * kUnit},
      {"backward onto the previous segment", 2, 110 * kUnit, -kFast, 1, 1, 80 * kUnit},
      {"forward off the rail's end", 2, 190 * kUnit, kFast, 2, 0, 190 * kUnit},
      {"backward off the rail's start", 1, 10 * kUnit, -kFast, 1, 0, 10 * kUnit},
  };
  for (const auto& c : cases) {
    set(kGrinding, 1);
    set(kPhysicsState, 4);
    set(kGrindNode, c.node);
    ride(c.x, c.vx);
    step();
    EXPECT_EQ(field(kGrindNode), c.node_after) << c.name;
    EXPECT_EQ(field(kGrinding), c.grinding) << c.name;
    // State 4 goes with riding the rail, and leaving it at an end gives state 1. Both fields are
    // therefore set again before each row.
    EXPECT_EQ(field(kPhysicsState), c.grinding == 1 ? 4u : 1u) << c.name;
    EXPECT_EQ(vector(kSkater + kPosition), (Triple{c.x_after, -kLift, 0})) << c.name;
    if (c.node_after != c.node) {
      EXPECT_EQ(field(kRailType), c.node_after & 3) << c.name;
    }
  }
}

TEST_F(RailRide, ABendOfMoreThanAboutFiftyDegreesLeavesTheRail) {
  // (15798, 0, 18826) has the unit direction (2633, 0, 3137); (15792, 0,
  // 18826) has (2632, 0, 3138).
  const Triple b{100 * kUnit, 0, 0};
  // The limit is a dot product of 2633 in Q12, about 4096 x cos 50 degrees, and 2633 itself still
  // passes. In the steep rows the full directions give about 4096 x 100 / 316 = 1295, well under
  // it. The horizontal parts are parallel, so the same slope passes going forward and fails going
  // backward.
  const struct {
    const char* name;
    std::vector<Triple> nodes;
    std::uint32_t node;
    std::int32_t x, vx;
    std::uint32_t node_after;
  } cases[] = {
      {"forward at 2633", {{0, 0, 0}, b, {b[0] + 15798, 0, 18826}}, 1, 90 * kUnit, kFast, 2},
      {"forward at 2632", {{0, 0, 0}, b, {b[0] + 15792, 0, 18826}}, 1, 90 * kUnit, kFast, 1},
      {"backward at 2633", {{b[0] - 15798, 0, -18826}, b, {200 * kUnit, 0, 0}}, 2, 110 * kUnit, -kFast, 1},
      {"backward at 2632", {{b[0] - 15792, 0, -18826}, b, {200 * kUnit, 0, 0}}, 2, 110 * kUnit, -kFast, 2},
      // A change compares the horizontal directions going forward, the full
      // ones going backward.
      {"forward up a steep climb", {{0, 0, 0}, b, {200 * kUnit, -300 * kUnit, 0}}, 1, 90 * kUnit, kFast, 2},
      {"backward down a steep drop", {{0, 300 * kUnit, 0}, b, {200 * kUnit, 0, 0}}, 2, 110 * kUnit, -kFast, 2},
  };
  for (const auto& c : cases) {
    lay(c.nodes);
    set(kGrinding, 1);
    set(kGrindNode, c.node);
    ride(c.x, c.vx);
    step();
    EXPECT_EQ(field(kGrindNode), c.node_after) << c.name;
    // A refused bend writes neither the node nor the position: the skater leaves the rail from
    // where the step found him.
    if (c.node_after == c.node) {
      EXPECT_EQ(field(kGrinding), 0u) << c.name;
      EXPECT_EQ(vector(kSkater + kPosition), (Triple{c.x, -kLift, 0})) << c.name;
    }
  }
}

TEST_F(RailRide, TheFifthSegmentChangeOfAStepLeavesTheRail) {
  // Segments one unit long are each overrun by a 20-unit move, so every one forces a change within
  // the same step. Four of them end on node 5 at x = 4, where the long last segment takes the
  // whole slide to 24. Five reach the limit on node 6 at x = 5.
  for (const std::uint32_t short_segments : {4u, 5u}) {
    std::vector<Triple> nodes;
    for (std::uint32_t i = 0; i <= short_segments; ++i) nodes.push_back({static_cast<std::int32_t>(i) * kUnit, 0, 0});
    nodes.push_back({(static_cast<std::int32_t>(short_segments) + 100) * kUnit, 0, 0});
    lay(nodes);
    set(kGrinding, 1);
    set(kGrindNode, 1);
    ride(0, kFast);
    step();
    const auto last = static_cast<std::int32_t>(short_segments);
    if (short_segments == 4) {
      EXPECT_EQ(field(kGrinding), 1u);
      EXPECT_EQ(field(kGrindNode), 5u);
      EXPECT_EQ(ifield(kPosition), last * kUnit + kFast);
    } else {
      // The fifth change is written, then the skater leaves the rail.
      EXPECT_EQ(field(kGrinding), 0u);
      EXPECT_EQ(field(kGrindNode), 6u);
      EXPECT_EQ(field(kRailType), 6u & 3);
      // The position is the node of the fifth change and no slide follows it, unlike leaving at a
      // rail's end, where the position stays untouched.
      EXPECT_EQ(vector(kSkater + kPosition), (Triple{last * kUnit, -kLift, 0}));
    }
  }
}

TEST_F(RailRide, TravelTurnedAgainstTheBoardFlipsTheFacing) {
  for (const bool at_entry : {false, true}) {
    set(kFacingSign, 1);
    set(kToggleA, 0);
    set(kToggleB, 1);
    set_vector(kSkater + kForward, {-kUnit, 0, 0});
    // A zero entry vector stands for the moment of getting on. The board is then turned to the new
    // direction and the sign kept, while later in the ride the sign flips and the board keeps
    // pointing where it did.
    set_vector(kSkater + kEntry, at_entry ? Triple{0, 0, 0} : Triple{1, 2, 3});
    ride(50 * kUnit, -kFast);
    step();
    EXPECT_EQ(vector(kSkater + kDirection), (Triple{kUnit, 0, 0}));
    EXPECT_EQ(ifield(kFacingSign), at_entry ? 1 : -1);
    EXPECT_EQ(field(kToggleA), at_entry ? 0u : 1u);
    EXPECT_EQ(field(kToggleB), at_entry ? 1u : 0u);
    // Both outcomes keep forward equal to direction times facing sign: with the direction at +x,
    // sign 1 gives +x and sign -1 gives -x.
    EXPECT_EQ(vector(kSkater + kForward), (Triple{at_entry ? kUnit : -kUnit, 0, 0}));
  }
}

TEST_F(RailRide, TheBalanceDriftsAwayFromTheCentre) {
  // The drift term is the rate plus the balance over 41, scaled by 60 / 71, or by 100 / 71 with
  // the large penalty. A balance off centre therefore feeds its own fall, and from 0 only the rate
  // moves it.
  const struct {
    std::int32_t balance, rate, penalty;
    std::set<std::uint32_t> cheats;
    std::int32_t after;
  } cases[] = {
      {1000, 0, 0, {}, 1020},                // 1000 / 41 = 24, 60 x 24 / 71 = 20
      {1000, 0, 0x28000, {}, 1033},          // 100 x 24 / 71 = 33
      {-1000, 0, 0, {}, -1020},
      {0, 71, 0, {}, 60},                    // 60 x 71 / 71
      {1000, 71, 0, {5}, 0},                 // perfect balance
  };
  for (const auto& c : cases) {
    cheats_ = c.cheats;
    set(kBalance, static_cast<std::uint32_t>(c.balance));
    set(kRate, static_cast<std::uint32_t>(c.rate));
    set(kPenalty, static_cast<std::uint32_t>(c.penalty));
    ride(50 * kUnit, kFast);
    step();
    EXPECT_EQ(ifield(kBalance), c.after) << c.balance << " " << c.rate;
    // The roll is a tenth of the balance as a 12-bit angle with 4096 to the turn: 1020 gives 102,
    // and -1020 gives -102, stored as 3994.
    EXPECT_EQ(a.get<std::int16_t>(kAngles + 4), static_cast<std::int16_t>((c.after / 10) & 0xFFF));
  }
}

TEST_F(RailRide, TheRateWobblesAtRandom) {
  answer(kRnd, 7);
  set(kRate, 100);  // Rnd(100): 100 + (7 - 50) / 10 = 96; a large rate stays
  ride(50 * kUnit, kFast);
  step();
  EXPECT_EQ(ifield(kRate), 96);
  EXPECT_EQ(engine_calls(kRnd), (Calls{{100}}));
  // A rate left below (200 - 5) x 1000 / 10000 = 19 becomes Rnd(78) - 39.
  for (const std::int32_t rate : {18, -18}) {
    forget_calls();
    answer(kRnd, 0);
    set(kRate, static_cast<std::uint32_t>(rate));
    // The ride is not placed again between these steps. The skater goes on from 70 to 90, over the
    // node to 120 and then to 140, still on the 200-unit rail.
    step();
    EXPECT_EQ(ifield(kRate), -39) << rate;
    EXPECT_EQ(engine_calls(kRnd), (Calls{{18}, {78}})) << rate;
  }
  forget_calls();
  set(kRate, 19);
  step();
  // A rate of exactly 19 is not below the floor, so there is no second draw.
  EXPECT_EQ(engine_calls(kRnd), (Calls{{19}}));
}

TEST_F(RailRide, ButtonsAndTheStickPushTheRateOnceArmed) {
  // A push is 20 for a full frame step of 256 and half that for 128. The -10 row lies under the
  // floor of 19 and is still not redrawn, so a pushed step skips the wobble. The -39 rows got no
  // push and show the redraw instead. Back wins over forward, and the stick counts from 41 on.
  const struct {
    const char* name;
    std::int32_t frame_scale, sign;
    std::uint8_t back, forward;
    std::int8_t stick;
    std::uint32_t armed;
    std::int32_t rate;
  } cases[] = {
      {"back button", 256, 1, 1, 0, 0, 1, -20},
      {"back button at 60", 128, 1, 1, 0, 0, 1, -10},
      {"back button facing back", 256, -1, 1, 0, 0, 1, 20},
      {"forward button", 256, 1, 0, 1, 0, 1, 20},
      {"both buttons", 256, 1, 1, 1, 0, 1, -20},
      {"stick back", 256, 1, 0, 0, -41, 1, -20},
      {"stick forward", 256, 1, 0, 0, 41, 1, 20},
      {"held from before", 256, 1, 1, 0, 0, 0, -39},
      {"stick centred arms", 256, 1, 0, 0, -40, 0, -39},
  };
  for (const auto& c : cases) {
    put_u32(kFrameStep, static_cast<std::uint32_t>(c.frame_scale));
    set(kFacingSign, static_cast<std::uint32_t>(c.sign));
    // The board is turned along with the sign, so the step finds them in agreement with the travel
    // and does not flip the sign that the row sets.
    set_vector(kSkater + kForward, {-c.sign * kUnit, 0, 0});
    a.put(kBank + 0x80, c.back);
    a.put(kBank + 0x90, c.forward);
    a.put(kSkater + kStick, c.stick);
    set(kArmed, c.armed);
    set(kRate, 0);
    ride(50 * kUnit, kFast);
    step();
    EXPECT_EQ(ifield(kRate), c.rate) << c.name;
    // Arming needs a step with the controls released. A button still held from before keeps the
    // push off, and the step that arms does not push yet.
    EXPECT_EQ(field(kArmed), c.armed == 1 || (c.back == 0 && c.forward == 0) ? 1u : 0u) << c.name;
  }
}

TEST_F(RailRide, SubTicksCarryTheDriftAndSkipTheWobble) {
  runtime::framepacing::pacing().fine_steps = true;
  runtime::framepacing::pacing().carry = true;
  // No whole frame completes in a sub-tick, and the wobble is tied to whole frames, so the test
  // expects no random draw at all.
  put_u32(kWholeFrames, 0);
  put_u32(kFrameStep, 128);
  // The square of the step in the same scale of 256: 128 x 128 / 256 = 64, as 256 x 256 / 256 =
  // 256 for a full frame.
  put_u32(kFrameSquared, 64);
  const struct {
    std::int32_t rate, balance;
  } steps[] = {{355, 150}, {2, 0}, {2, 1}};  // terms 300, 1, 1: 38400 >> 8, then 128 carried twice
  // The balance is set to 0 before each step but the carried remainder is not. The first step
  // leaves none (150 x 256 = 38400), the second leaves 128, and the third makes it 256, a whole 1.
  for (const auto& s : steps) {
    set(kBalance, 0);
    set(kRate, static_cast<std::uint32_t>(s.rate));
    ride(50 * kUnit, kFast);
    step();
    EXPECT_EQ(ifield(kBalance), s.balance) << s.rate;
    EXPECT_EQ(ifield(kRate), s.rate);
  }
  EXPECT_TRUE(engine_calls(kRnd).empty());
}

TEST_F(RailRide, PastTheBalanceLimitTheSkaterBails) {
  // Before the drift: 3920 drifts to 4000, 3921 to 4001.
  const struct {
    std::int32_t balance;
    bool bails;
  } cases[] = {{3920, false}, {3921, true}, {-3921, true}, {-3920, false}};
  for (const auto& c : cases) {
    set(kBailFlag, 0);
    set(kGrinding, 1);
    set(kRailBails, 3);
    // The -2 is a marker: a bail writes 0, and a step without one must leave the marker in place.
    set_half(kBailKind, -2);
    set(kRate, 0);
    set(kBalance, static_cast<std::uint32_t>(c.balance));
    ride(50 * kUnit, kFast);
    step();
    EXPECT_EQ(field(kBailFlag), c.bails ? 1u : 0u) << c.balance;
    EXPECT_EQ(field(kRailBails), c.bails ? 4u : 3u) << c.balance;
    EXPECT_EQ(half(kBailKind), c.bails ? 0 : -2) << c.balance;
  }
}

TEST_F(RailRide, AFallTowardTheLedgeStepsOntoIt) {
  const struct {
    const char* name;
    std::uint32_t ledge;
    std::int32_t balance;  // before the drift: +-3921 drifts to +-4001
    bool still;            // standing on a rail straight down: the velocity along it is 0
    bool steps;
  } cases[] = {
      {"ledge 1, leaning right", 1, 3921, false, true},  {"ledge 1, leaning left", 1, -3921, false, false},
      {"ledge 2, leaning left", 2, -3921, false, true},  {"ledge 2, leaning right", 2, 3921, false, false},
      {"ledge 1, m = 0", 1, 3921, true, true},           {"ledge 2, m = 0", 2, 3921, true, false},
  };
  for (const auto& c : cases) {
    forget_calls();
    // Both probes would hit, so the result depends on the side of the lean alone. The zero query
    // count in the other rows shows that the side is tested before any probe is made.
    hits_ = {true, true};
    queries_ = 0;
    set(kBailFlag, 0);
    set(kGrinding, 1);
    set(kPhysicsState, 4);
    set(kLedgeSide, c.ledge);
    set(kRate, 0);
    set(kBalance, static_cast<std::uint32_t>(c.balance));
    if (c.still) {
      lay({{0, 0, 0}, {0, 100 * kUnit, 0}});
      set_vector(kSkater + kPosition, {0, 50 * kUnit, 0});
      set_vector(kSkater + kVelocity, {0, -2000, 0});  // -2000 + 2000 on the first pass
    } else {
      lay({{0, 0, 0}, {100 * kUnit, 0, 0}, {200 * kUnit, 0, 0}});
      ride(50 * kUnit, kFast);
    }
    step();
    // Stepping onto the ledge gives state 0 and bailing gives state 1; both leave the rail.
    EXPECT_EQ(field(kPhysicsState), c.steps ? 0u : 1u) << c.name;
    EXPECT_EQ(field(kBailFlag), c.steps ? 0u : 1u) << c.name;
    EXPECT_EQ(zone_queries(), c.steps ? 2u : 0u) << c.name;
  }
}

TEST_F(RailRide, ALedgeStepStandsTheSkaterOnTheProbesHit) {
  for (std::uint32_t i = 0; i < 3; ++i) set_half(kRotationMatrix + 8 * i, kUnit);  // upright
  hits_ = {true, true};
  set(kLedgeSide, 1);
  set(kBalance, 3921);
  set(kExitScript, 0x123450);
  ride(50 * kUnit, kFast);
  step();
  // Probes across the rail's side 40 units down, then 80 units higher.
  const Triple p{70 * kUnit, -kLift, 0};  // after the slide
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_EQ(lines_[0][0], (Triple{p[0], p[1] - 163840, -20 * kUnit}));
  EXPECT_EQ(lines_[0][1], (Triple{p[0], p[1] - 163840, 20 * kUnit}));
  EXPECT_EQ(lines_[1][0], (Triple{p[0], p[1] - 163840 + 327680, -20 * kUnit}));
  // The option is 0 during both probes and stays 0 after a step onto the ledge. It is given back
  // only when the probe fails, as the second half checks.
  EXPECT_EQ(options_, (std::vector<std::uint32_t>{0, 0}));
  EXPECT_EQ(u32(kQueryOption), 0u);
  EXPECT_EQ(logs(), (std::vector<std::uint32_t>{0x536D5C, 0x536D3C}));
  // 512 of 4096 is an eighth of a turn, 45 degrees.
  EXPECT_EQ(a.get<std::int16_t>(kAngles + 2), 512);
  EXPECT_EQ(half(kNormal), 100);
  EXPECT_EQ(half(kNormal + 2), -4000);
  EXPECT_EQ(half(kNormal + 4), 200);
  EXPECT_EQ(vector(kSkater + kNormalWide), (Triple{100, -4000, 200}));
  EXPECT_EQ(field(kSameNormalTime), 0u);
  EXPECT_EQ(engine_calls(kRecovery), (Calls{{kSkater}}));
  // Forward at the slide's speed of 20 units, 30 units up from the hit.
  const Triple forward = vector(kSkater + kForward);
  // Forward is Q12, so 20 times it is exactly 20 units, with no rounding to allow for. The minus
  // sign is there because forward points against the travel.
  EXPECT_EQ(vector(kSkater + kVelocity), (Triple{-20 * forward[0], -20 * forward[1], -20 * forward[2]}));
  const Triple up = vector(kSkater + kUp);
  EXPECT_EQ(vector(kSkater + kPosition),
            (Triple{hit_position_[0] + 30 * up[0], hit_position_[1] + 30 * up[1], hit_position_[2] + 30 * up[2]}));
  EXPECT_EQ(field(kExitScript), 0u);
  EXPECT_EQ(field(kGrinding), 0u);
  EXPECT_EQ(field(kPhysicsState), 0u);
  EXPECT_EQ(field(kRailBails), 0u);

  // No ledge under the first probe: the option is given back and the skater bails.
  forget_calls();
  // One miss is enough: the second probe is not made once the first finds no ledge. The option
  // must be set to 5 again below because the successful step left it at 0.
  hits_ = {false};
  queries_ = 0;
  set(kGrinding, 1);
  set(kPhysicsState, 4);
  set(kBalance, static_cast<std::uint32_t>(-3921));
  set(kRate, 0);
  set(kLedgeSide, 2);
  put_u32(kQueryOption, 5);
  ride(50 * kUnit, kFast);
  step();
  EXPECT_EQ(zone_queries(), 1u);
  EXPECT_EQ(u32(kQueryOption), 5u);
  EXPECT_EQ(field(kRailBails), 1u);
  EXPECT_EQ(field(kBailFlag), 1u);
}

TEST_F(RailRide, ARailGroundAgainProbesForAWallAhead) {
  // The probe needs a penalty of at least 0x3000, a step without a segment change and some
  // movement since the old position. Each of the last three rows breaks one of these while hits_
  // still offers a wall, so the query count shows the gate at work.
  const struct {
    const char* name;
    std::int32_t penalty;
    bool change, moved, hit;
    std::size_t queries;
  } cases[] = {
      {"a wall ahead", 0x3000, false, true, true, 1},
      {"no wall", 0x3000, false, true, false, 1},
      {"penalty under 0x3000", 0x2FFF, false, true, true, 0},
      {"a segment change", 0x3000, true, true, true, 0},
      {"not moved", 0x3000, false, false, true, 0},
  };
  for (const auto& c : cases) {
    forget_calls();
    lines_.clear();
    options_.clear();
    hits_ = {c.hit};
    queries_ = 0;
    set(kGrinding, 1);
    set(kPhysicsState, 4);
    set(kGrindNode, 1);
    set(kPenalty, static_cast<std::uint32_t>(c.penalty));
    const std::int32_t x = c.change ? 90 * kUnit : 50 * kUnit;
    ride(x, kFast);
    const std::int32_t end_x = x + kFast;
    // The old position is compared with the one after the slide. Setting it to end_x in advance
    // makes the step look like no movement, although the skater slides his 20 units.
    set_vector(kSkater + kOldPosition, {c.moved ? x : end_x, -kLift, 0});
    step();
    EXPECT_EQ(zone_queries(), c.queries) << c.name;
    const bool stopped = c.queries == 1 && c.hit;
    EXPECT_EQ(field(kGrinding), stopped ? 0u : 1u) << c.name;
    if (c.queries == 1) {
      // From the old position to 120 units ahead, 50 units down.
      EXPECT_EQ(lines_.at(0)[0], (Triple{x, -kLift - 204800, 0})) << c.name;
      EXPECT_EQ(lines_.at(0)[1], (Triple{end_x + 120 * kUnit, -kLift - 204800, 0})) << c.name;
      EXPECT_EQ(options_, std::vector<std::uint32_t>{1}) << c.name;
      // The option is 1 for the probe and returns to 5 whether or not a wall was hit.
      EXPECT_EQ(u32(kQueryOption), 5u) << c.name;
    }
    if (stopped) {
      // A wall puts the skater back at the old position, undoing the slide, and takes him off the
      // rail.
      EXPECT_EQ(vector(kSkater + kPosition), (Triple{x, -kLift, 0})) << c.name;
      EXPECT_EQ(field(kSweptFrame), 500u) << c.name;
      EXPECT_EQ(logs(), std::vector<std::uint32_t>{0x536D14}) << c.name;
    }
  }
}

TEST_F(RailRide, ABalanceStatWithoutADivisorEndsTheGame) {
  // The cap of 5 does not raise a lower value, so -190 reaches the formula. The sum is 1000, which
  // integer division by 10000 turns into the zero divisor.
  put_u32(0x56B7F4, static_cast<std::uint32_t>(-19));  // stat 7 = -190: (2100 x -190 + 400000) / 10000 = 0
  ride(50 * kUnit, kFast);
  // Called directly, the step throws and the test can read the message. Through the retail address
  // the same failure ends the process, so the second check needs an exit test, which runs the step
  // in a child process.
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().update_rail_physics(kSkater); }),
            "division fault in Skater_UpdateRailPhysics");
  EXPECT_EXIT(step(), ::testing::ExitedWithCode(229), "division fault in Skater_UpdateRailPhysics");
}

}  // namespace
}  // namespace plankrun::testing
