// The wall bounce of a grounded skater: the head probe along the up vector
// with the upright basis and the bounce off the hit surface, and the side
// probe of a sideways reach, which shortens the reach frame to the wall's
// distance and pushes the skater off a wall that is very close.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/runtime/skaterkit/skater_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;

constexpr std::uint32_t kLine = 0x7FF01750;
constexpr std::uint32_t kInit = 0x4624D0, kHeadQuery = 0x466090, kSideQuery = 0x4660B0;
constexpr std::uint32_t kPublish = 0x49C850, kResponse = 0x49BAD0;
constexpr std::uint32_t kPosition = 0x8, kForward = 0x30F4, kRight = 0x3100, kUp = 0x310C;
constexpr std::uint32_t kTilt = 0x3130, kTurnMirror = 0x3148, kFrame = 0xF4, kAnimation = 0xF6;
constexpr std::uint32_t kCheatFlag = 0x56A86C;

struct WallBounce : SkaterFixture {
  WallBounce() {
    set_vector(kSkater + kPosition, {1000, 2000, 3000});
    set_vector(kSkater + kForward, {4096, 0, 0});
    set_vector(kSkater + kRight, {0, 0, 4096});
    set_vector(kSkater + kUp, {0, -4096, 0});
    set(kTilt, 77);
    a.host.during = [this](const SeenCall& call) {
      const auto hit = call.name == engine(kHeadQuery) ? head_hit : call.name == engine(kSideQuery) ? side_hit : -1;
      if (hit < 0) return;
      texts.push_back(call.text);
      put_u32(kLine + 104, static_cast<std::uint32_t>(hit));
      put_u32(kLine + 64, static_cast<std::uint32_t>(distance));
      a.put_i16s(kLine + 120, {normal[0], normal[1], normal[2]});
    };
  }
  static std::string engine(std::uint32_t address) { return runtime::pcplatform::engine_service_name(address); }
  Triple line_start() const { return vector(kLine); }
  Triple line_end() const { return vector(kLine + 12); }
  void bounce() {
    forget_calls();
    kit().wall_bounce(kSkater);
  }

  int head_hit = 0;
  int side_hit = 0;
  std::int32_t distance = 0;
  std::array<int, 3> normal{0, 0, 0};
  std::vector<std::string> texts;
};

TEST_F(WallBounce, AHeadHitStandsTheSkaterUprightAndBouncesItOff) {
  set_vector(kSkater + kUp, {100, -4000, 50});
  head_hit = 1;
  normal = {-4096, 0, 0};
  bounce();
  EXPECT_EQ(line_start(), (Triple{1000, 2000, 3000}));
  EXPECT_EQ(line_end(), (Triple{1000 + 6000, 2000 - 240000, 3000 + 3000}));
  ASSERT_EQ(texts.size(), 1u);
  ASSERT_EQ(texts[0].size(), 24u);  // the two points as raw little-endian words
  std::int32_t points[6];
  std::memcpy(points, texts[0].data(), 24);
  EXPECT_EQ(points[3], 7000);
  EXPECT_EQ(engine_calls(kInit), (std::vector<Words>{{kLine}}));
  EXPECT_EQ(engine_calls(kHeadQuery), (std::vector<Words>{{kLine, 1}}));
  EXPECT_EQ(vector(kSkater + kUp), (Triple{0, -4096, 0}));
  EXPECT_EQ(vector(kSkater + kRight), (Triple{0, 0, -4096}));
  EXPECT_EQ(vector(kSkater + kForward), (Triple{4096, 0, 0}));
  EXPECT_EQ(engine_calls(kPublish), (std::vector<Words>{{kSkater}}));
  EXPECT_EQ(engine_calls(kResponse), (std::vector<Words>{{kSkater, 0x0000F000u, 0, 512}}));
  EXPECT_EQ(ifield(kTilt), 0);  // cleared though the side probe returns at once
  EXPECT_TRUE(engine_calls(kSideQuery).empty());
}

TEST_F(WallBounce, AnUpVectorVerticalInXAndZNeverRunsTheHeadProbe) {
  for (const Triple up : {Triple{0, -4096, 0}, Triple{0, 4096, 0}, Triple{0, 0, 0}}) {
    set_vector(kSkater + kUp, up);
    head_hit = 1;
    bounce();
    EXPECT_TRUE(call_names().empty()) << up[1];
    EXPECT_EQ(ifield(kTilt), 77);
  }
  // A head probe without a hit leaves the basis alone.
  set_vector(kSkater + kUp, {0, -4096, 8});
  head_hit = 0;
  bounce();
  EXPECT_EQ(engine_calls(kHeadQuery).size(), 1u);
  EXPECT_TRUE(engine_calls(kPublish).empty());
  EXPECT_EQ(vector(kSkater + kUp), (Triple{0, -4096, 8}));
}

TEST_F(WallBounce, TheSideProbeReachesByAnimationAndTurnSide) {
  struct Case {
    std::int16_t animation;
    std::int32_t turn;
    std::int32_t side;  // (frame 10 x 90) / reach, against the right vector; 0: no probe
  };
  const Case cases[] = {{6, 5, 40}, {7, -5, -40}, {9, 1, 75}, {10, -1, -75}, {8, 5, 0}, {11, 5, 0}, {6, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "animation " << c.animation << ", turn " << c.turn);
    set_half(kAnimation, c.animation);
    set_half(kFrame, 10);
    set(kTurnMirror, static_cast<std::uint32_t>(c.turn));
    put_u32(kLine, 0);
    bounce();
    if (c.side == 0) {
      EXPECT_TRUE(call_names().empty());
      continue;
    }
    EXPECT_EQ(engine_calls(kSideQuery), (std::vector<Words>{{kLine, 1}}));
    EXPECT_EQ(line_start(), (Triple{1000, 2000 - 409600, 3000}));
    EXPECT_EQ(line_end(), (Triple{1000, 2000 - 409600, 3000 - c.side * 4096}));
    EXPECT_EQ(half(kFrame), 10);  // no hit: the reach stays
  }
  // The cheat flag stops the side probe.
  set_half(kAnimation, 6);
  set(kTurnMirror, 5);
  put_u32(kCheatFlag, 1);
  bounce();
  EXPECT_TRUE(call_names().empty());
}

TEST_F(WallBounce, ASideHitShortensTheReachAndPushesOnlyAtFiftyNineOrLess) {
  struct Case {
    std::int32_t turn;
    std::int32_t distance;
    std::int16_t frame;  // |(r x h) / 90|
    Triple position;
  };
  const Case cases[] = {
      {5, 60, 14, {1000, 2000, 3000}},
      {5, 59, 14, {1000 + 20, 2000 - 2, 3000 + 4}},
      {-5, 30, 7, {1000 + 20, 2000 - 2, 3000 + 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    set_vector(kSkater + kPosition, {1000, 2000, 3000});
    set_half(kAnimation, 7);
    set_half(kFrame, 10);
    set(kTurnMirror, static_cast<std::uint32_t>(c.turn));
    side_hit = 1;
    distance = c.distance;
    normal = {10, -1, 2};
    bounce();
    EXPECT_EQ(half(kFrame), c.frame);
    EXPECT_EQ(vector(kSkater + kPosition), c.position);
  }
}

}  // namespace
}  // namespace plankrun::testing
