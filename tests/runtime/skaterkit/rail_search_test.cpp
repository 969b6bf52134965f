// The rail search by retail address: rails near the move scored by distance
// and alignment, the gates, the too-far rule, the direction along the rail
// and the ledge side probes.

#include <gtest/gtest.h>

#include <map>

#include "runtime/m3d/line_query_view.h"
#include "tests/runtime/skaterkit/skater_fixture.h"
#include "tests/support/rail_level.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kRailUpdate = 0x4AAF70, kSegmentDistance = 0x465830, kQueryZone = 0x466090;
constexpr std::uint32_t kBank = 0x340000, kRails = 0x350000, kRailHead = 0x56B860;
constexpr std::uint32_t kLedgeSide = 0x2BFC, kRailSign = 0x2C00, kResumeGrindStamp = 0x2E34, kRailTypeWord = 0x2E8C,
                        kGrinding = 0x2E90, kRailFound = 0x2E94, kGrindStartNode = 0x2E9C, kGrindNode = 0x2EA0,
                        kScore = 0x2EA4, kContact = 0x2EA8, kRailDirection = 0x2EB4, kLandingCounter = 0x2EC0,
                        kRailTimer = 0x2EC4, kLastRailStart = 0x2EC8, kPhysicsState = 0x30B8;
constexpr std::int32_t kUnit = 4096;

class RailSearch : public SkaterFixture {
 protected:
  RailSearch() {
    set(0x2CCC, kBank);
    a.put(kBank, std::uint8_t{1});
    set(kPhysicsState, 1);
    set_vector(kSkater + 0x4C, {10 * kUnit, 0, 0});
  }

  // Rails along x: rail i from node 2i+1 at x0 to node 2i+2 at x0 + 40 units,
  // each answering the distance d with its contact point at the rail's
  // start; rails are listed in the order given.
  struct Rail {
    std::int32_t d;
    std::int32_t y = 0;
    std::uint16_t word = 0;
  };
  void lay(const std::vector<Rail>& list) {
    std::vector<RailNode> nodes(1 + 2 * list.size());
    nodes[0].type = 1;
    for (std::uint32_t i = 0; i < list.size(); ++i) {
      RailNode& first = nodes[1 + 2 * i];
      RailNode& second = nodes[2 + 2 * i];
      first.position = {static_cast<std::int32_t>(i) * kUnit, list[i].y, 0};
      first.links = {static_cast<std::int16_t>(2 + 2 * i)};
      first.word = list[i].word;
      second.position = {static_cast<std::int32_t>(i) * kUnit + 40 * kUnit, list[i].y, 0};
      distances_[first.position[0]] = list[i].d;
      const std::uint32_t rail = kRails + 0x40 * i;
      a.put(rail + 4, std::uint8_t{1});
      a.put(rail + 6, static_cast<std::int16_t>(1 + 2 * i));
      set_vector(rail + 0x08, {-400 * kUnit, -400 * kUnit, -400 * kUnit});
      set_vector(rail + 0x14, {400 * kUnit, 400 * kUnit, 400 * kUnit});
      put_u32(rail + 0x24, i + 1 < list.size() ? rail + 0x40 : 0);
    }
    put_u32(kRailHead, list.empty() ? 0 : kRails);
    level_ = std::make_unique<RailLevel>(a, nodes);
    const std::string distance = runtime::pcplatform::engine_service_name(kSegmentDistance);
    const std::string zone = runtime::pcplatform::engine_service_name(kQueryZone);
    level_->answer_calls(a.host, [this, distance, zone](const SeenCall& call) {
      if (call.name == distance) {
        const std::int32_t x = a.get<std::int32_t>(0x7FF01400);
        set_vector(0x7FF01440, {x, a.get<std::int32_t>(0x7FF01404) + contact_dy_, 0});
        a.host.answers[distance] = static_cast<std::uint32_t>(distances_.at(x));
      } else if (call.name == zone) {
        const runtime::guest::SLineInfoView line(a.memory, 0x7FF00D00);
        line.set_hit_body(probes_ < ground_.size() && ground_[probes_] ? 0x360000 : 0);
        ++probes_;
      }
    });
  }

  std::map<std::int32_t, std::int32_t> distances_;
  std::unique_ptr<RailLevel> level_;
  std::int32_t contact_dy_ = 1;  // the contact point lies below the rail start
  std::vector<bool> ground_;
  std::size_t probes_ = 0;
};

TEST_F(RailSearch, TheBestAlignedNearestSegmentIsTaken) {
  lay({{30}, {20}, {20, 0, 0x0005}, {25}});
  call(kRailUpdate, kSkater);
  // Parallel to the velocity: score 50 d; ties keep the first met.
  EXPECT_EQ(ifield(kScore), 50 * 20);
  EXPECT_EQ(field(kRailFound), 1u);
  EXPECT_EQ(field(kGrindStartNode), 3u);
  EXPECT_EQ(field(kGrindNode), 3u);
  EXPECT_EQ(vector(kSkater + kContact), (std::array<std::int32_t, 3>{kUnit, 1, 0}));
  EXPECT_EQ(field(kRailTypeWord), 0u);
  // Moving along the rail: the direction points against the travel.
  EXPECT_EQ(vector(kSkater + kRailDirection), (std::array<std::int32_t, 3>{-kUnit, 0, 0}));
  EXPECT_EQ(ifield(kRailSign), -1);
}

TEST_F(RailSearch, TooFarCandidatesRaiseTheBarAndClearTheFlag) {
  const struct {
    std::int32_t d;
    std::uint32_t found;
  } cases[] = {{100, 1}, {101, 0}};
  for (const auto& c : cases) {
    set(kRailFound, 7);
    lay({{c.d}});
    call(kRailUpdate, kSkater);
    EXPECT_EQ(field(kRailFound), c.found) << c.d;
    EXPECT_EQ(ifield(kScore), 50 * c.d) << c.d;
  }
}

TEST_F(RailSearch, GatesStopTheSearch) {
  const struct {
    const char* gate;
    std::uint32_t offset;
  } gates[] = {{"grinding", kGrinding}, {"trick input block", 0x2F64}, {"resume grind stamp", kResumeGrindStamp}};
  for (const auto& g : gates) {
    lay({{10}});
    set(kScore, 5);
    set(g.offset, 1);
    call(kRailUpdate, kSkater);
    EXPECT_EQ(ifield(kScore), 5) << g.gate;
    set(g.offset, 0);
  }
  // The button released clears the resume stamp, even while grinding.
  set(kGrinding, 1);
  set(kResumeGrindStamp, 9);
  a.put(kBank, std::uint8_t{0});
  call(kRailUpdate, kSkater);
  EXPECT_EQ(field(kResumeGrindStamp), 0u);
}

TEST_F(RailSearch, TheHeightTestHoldsOnlyOnTheGround) {
  const struct {
    std::uint32_t state;
    std::int32_t dy;
    std::uint32_t found;
  } cases[] = {{0, 0, 0}, {0, 1, 1}, {2, 0, 0}, {2, -1, 0}, {1, 0, 1}, {3, -1, 1}};
  for (const auto& c : cases) {
    set(kRailFound, 0);
    set(kPhysicsState, c.state);
    contact_dy_ = c.dy;
    lay({{10}});
    call(kRailUpdate, kSkater);
    EXPECT_EQ(field(kRailFound), c.found) << "state " << c.state << " dy " << c.dy;
  }
}

TEST_F(RailSearch, TheRailTimerSkipsOnlyTheRailLastGround) {
  lay({{10}, {20}});
  set(kRailTimer, 3);
  set(kLastRailStart, 1);
  call(kRailUpdate, kSkater);
  EXPECT_EQ(field(kGrindStartNode), 3u);
  set(kRailTimer, 0);
  call(kRailUpdate, kSkater);
  EXPECT_EQ(field(kGrindStartNode), 1u);
}

TEST_F(RailSearch, AWellAlignedCandidateEndsALandingCounterOfOne) {
  for (const std::int32_t counter : {1, 2}) {
    forget_calls();
    set(kLandingCounter, static_cast<std::uint32_t>(counter));
    lay({{10}});
    call(kRailUpdate, kSkater);
    EXPECT_EQ(ifield(kLandingCounter), counter == 1 ? 0 : counter);
    EXPECT_EQ(args_of("printf_log").size(), counter == 1 ? 1u : 0u);
  }
}

TEST_F(RailSearch, OnlyAlignmentAbove3500EndsTheLandingCounter) {
  // A rail along x and the move's unit direction (h, 0, 3137): the
  // alignment is h.
  for (const std::int32_t h : {3500, 3501}) {
    forget_calls();
    set(kLandingCounter, 1);
    set_vector(kSkater + 0x4C, {h, 0, 2128});
    lay({{10}});
    call(kRailUpdate, kSkater);
    EXPECT_EQ(field(kRailFound), 1u) << h;
    EXPECT_EQ(ifield(kLandingCounter), h == 3501 ? 0 : 1) << h;
    EXPECT_EQ(args_of("printf_log").size(), h == 3501 ? 1u : 0u) << h;
  }
}

TEST_F(RailSearch, AContactOnTheLastNodeAheadIsSkipped) {
  lay({{10}});
  contact_dy_ = 0;
  // Moving toward the rail's first node with the contact on it: there is no
  // rail on, but the direction and its sign are already written.
  set_vector(kSkater + 0x4C, {-10 * kUnit, 0, 0});
  call(kRailUpdate, kSkater);
  EXPECT_EQ(field(kRailFound), 0u);
  EXPECT_EQ(ifield(kRailSign), 1);
  EXPECT_EQ(vector(kSkater + kRailDirection), (std::array<std::int32_t, 3>{kUnit, 0, 0}));
}

TEST_F(RailSearch, GroundBesideTheRailNamesTheLedgeSide) {
  const struct {
    std::vector<bool> ground;
    std::uint32_t side;
    std::size_t probes;
  } cases[] = {{{true, true}, 1, 2},          {{false, true}, 2, 2},           {{true, false}, 1, 2},
               {{false, false, true, true}, 0, 4}, {{false, false, true, false}, 1, 4},
               {{false, false, false, true}, 2, 4}, {{false, false, false, false}, 0, 4}};
  for (const auto& c : cases) {
    ground_ = c.ground;
    probes_ = 0;
    set(kLedgeSide, 9);
    lay({{10}});
    call(kRailUpdate, kSkater);
    EXPECT_EQ(field(kLedgeSide), c.side);
    EXPECT_EQ(probes_, c.probes);
  }
  EXPECT_EQ(u32(0x567C7C), 0u);
}

}  // namespace
}  // namespace plankrun::testing
