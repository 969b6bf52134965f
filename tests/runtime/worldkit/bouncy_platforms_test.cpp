// Bouncy platforms by retail address: the knock by kind and speed, and the
// bounce's frames (tumbling, the collision passes with their sounds, soft and
// hard hits, settling and the die operation ten frames later), the
// collisions given by the zone query's recorded values of a scripted run.

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "tests/runtime/worldkit/platform_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kSkater = 0x380000;
constexpr std::uint32_t kKnock = 0x5E1000;  // the knocking velocity
constexpr std::uint32_t kPlayX = 0x4AD620;
constexpr std::uint32_t kQueryZone = 0x466090;

class BouncyPlatforms : public PlatformArena {
 protected:
  BouncyPlatforms() {
    put_u32(kActor + 0x178, 0x10);
    a.host.answers["rnd"] = 1;
  }
  void kind(int k) { a.put<std::uint16_t>(kActor + 0x1F2, static_cast<std::uint16_t>(k)); }
  void knock(int vx, int vz) {
    a.put_i32s(kKnock, {vx, 0, vz});
    method(kPlatformBounce, kActor, kSkater, kKnock);
  }
  std::vector<int> targets() const { return a.i16s(kActor + 0x1FC, 3); }
  std::vector<std::uint32_t> sounds() const {
    std::vector<std::uint32_t> ids;
    for (const Words& args : args_of(engine_call(kPlayX))) ids.push_back(args.at(0));
    return ids;
  }

  // A bouncing platform in a scripted run: each query answers the next of
  // `hits` (the hit word, the point, the normal), or no hit when none is left.
  struct Hit {
    std::int32_t body;
    std::array<std::int32_t, 3> point, normal;
  };
  void bouncing(std::initializer_list<Hit> hits) {
    replay();
    put_u32(kActor + 0x178, 0x30);
    auto& queue = a.services.scripted[engine_call(kQueryZone)];
    queue.clear();
    for (const Hit& h : hits) {
      queue.push_back(h.body);
      for (int v : h.point) queue.push_back(v);
      for (int v : h.normal) queue.push_back(v);
    }
    a.services.scripted["rnd"] = std::deque<std::int32_t>(64, 1);
  }
  void frame() { method(kBouncyAi, kActor); }
  std::size_t queries() const { return args_of(engine_call(kQueryZone)).size(); }
};

TEST_F(BouncyPlatforms, AKnockByKindAndSpeed) {
  struct Case {
    int kind, speed;
    std::vector<std::uint32_t> sounds;
    bool grunt;
    Words rumble;
    std::vector<int> velocity;
  };
  const Case cases[] = {
      {1, 39, {104}, true, {kSkater, 6, 1, 120}, {q12(39), -0x20000, 0}},
      {1, 40, {104}, true, {kSkater, 6, 1, 120}, {q12(40), -0x40000, 0}},
      {3, 50, {60}, true, {kSkater, 6, 1, 120}, {q12(50), -0x40000, 0}},
      {2, 50, {106}, false, {kSkater, 2, 1, 180}, {q12(75), -0x50000, 0}},
      {4, 50, {82}, true, {kSkater, 2, 1, 180}, {q12(75), -0x50000, 0}},
      {5, -50, {}, false, {kSkater, 2, 1, 180}, {q12(-75), -0x50000, 0}},
  };
  for (const Case& c : cases) {
    put_u32(kActor + 0x178, 0x10);
    a.put_i16s(kActor + 0x14, {100, 200, 300});
    kind(c.kind);
    forget_calls();
    knock(q12(c.speed), 0);
    EXPECT_EQ(flags(), 0x30u) << c.kind;
    EXPECT_EQ(u16(kActor + 0x04) & 0x20, 0x20u) << c.kind;
    EXPECT_EQ(sounds(), c.sounds) << c.kind;
    EXPECT_EQ(args_of(engine_call(0x46E1D0)).size(), c.grunt ? 1u : 0u) << c.kind;
    EXPECT_EQ(args_of(engine_call(0x48FFC0)), (std::vector<Words>{c.rumble})) << c.kind;
    EXPECT_EQ(velocity(), c.velocity) << c.kind;
    // A quarter turn one way or the other from the tilts, a random heading.
    EXPECT_EQ(targets(), (std::vector<int>{100 + 1024, 1, 300 + 1024})) << c.kind;
  }

  // A second knock while bouncing is ignored.
  forget_calls();
  knock(q12(10), 0);
  EXPECT_TRUE(call_names().empty());
  EXPECT_EQ(velocity(), (std::vector<int>{q12(-75), -0x50000, 0}));
}

TEST_F(BouncyPlatforms, ASlowKnockSnapsTheTiltsAndAnUnknownKindAsserts) {
  kind(1);
  a.put_i16s(kActor + 0x14, {1000, 2000, 3500});
  knock(q12(17), 0);
  EXPECT_EQ(targets(), (std::vector<int>{1024, 1 + 2000 - 512, 3072}));
  EXPECT_EQ(velocity(), (std::vector<int>{q12(17), -0x20000, 0}));

  put_u32(kActor + 0x178, 0x10);
  kind(7);
  forget_calls();
  knock(q12(3), q12(4));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x536F70}));
  EXPECT_EQ(u32(0x568638), 228u);
  EXPECT_EQ(velocity(), (std::vector<int>{q12(3), -0x40000, q12(4)}));
  EXPECT_TRUE(sounds().empty());
}

TEST_F(BouncyPlatforms, AFreeFallFrameTumblesAndFallsWithDrag) {
  bouncing({});
  kind(1);
  a.put_i16s(kActor + 0x14, {0, 0, 0});
  a.put_i16s(kActor + 0x1FC, {2000, 20, -30});  // the last masked to 4066
  a.put_i32s(kActor + 0x4C, {q12(1), 0, 0});
  frame();
  // Spin: the 32nd of the way, at least 40 a frame while more than 40 away.
  EXPECT_EQ(a.i16s(kActor + 0x70, 3), (std::vector<int>{2000 >> 5, 0, 4066 >> 5}));
  EXPECT_EQ(a.i16s(kActor + 0x14, 3), (std::vector<int>{62, 0, 127}));
  EXPECT_EQ(targets(), (std::vector<int>{2000, 20, 4066}));
  // Gravity 8 units, and drag: w - w >> 6 per component.
  const int vx = q12(1) - (q12(1) >> 6), vy = 0x8000 - (0x8000 >> 6);
  EXPECT_EQ(velocity(), (std::vector<int>{vx, vy, 0}));
  EXPECT_EQ(position(), (std::vector<int>{vx, vy, 0}));
  // Falling without a hit: the vertical line through the new point is tried too.
  EXPECT_EQ(queries(), 2u);
  EXPECT_EQ(a.services.calls.back().text.size(), 24u);

  // More than 40 away the spin is at least 40; 30 away it is 0.
  a.put_i16s(kActor + 0x14, {0, 0, 0});
  a.put_i16s(kActor + 0x1FC, {100, 30, 0});
  frame();
  EXPECT_EQ(a.i16s(kActor + 0x70, 3), (std::vector<int>{40, 0, 0}));
}

TEST_F(BouncyPlatforms, CollisionsReflectAndTheSixthIsSilent) {
  // A floor below: the normal points up (-y); every query hits it.
  const Hit floor{1, {0, q12(10), 0}, {0, -4096, 0}};
  bouncing({floor, floor, floor, floor, floor, floor});
  kind(3);
  a.put_i32s(kActor + 0x4C, {0, q12(20), 0});  // falling fast: a hard hit
  for (int hit = 0; hit < 6; ++hit) {
    a.services.calls.clear();
    put_u32(kActor + 0x178, 0x30);
    a.put<std::uint16_t>(kActor + 0x1F0, static_cast<std::uint16_t>(hit));
    a.put_i32s(kActor + 0x4C, {0, q12(20), 0});
    a.services.scripted[engine_call(kQueryZone)] = {1, 0, q12(10), 0, 0, -4096, 0};
    a.put_i16s(kActor + 0x1FC, {0, 0, 0});
    frame();
    EXPECT_EQ(sounds(), hit < 5 ? std::vector<std::uint32_t>{69} : std::vector<std::uint32_t>{}) << hit;
    EXPECT_EQ(u16(kActor + 0x1F0), static_cast<std::uint32_t>(hit + 1)) << hit;
    // A hard hit draws a new heading; the first of a bounce turns the tilts
    // too, here snapped back to level at no horizontal speed.
    const std::vector<int> first{0, 1 - 512, 0}, later{0, 1, 0};
    EXPECT_EQ(targets(), hit == 0 ? first : later) << hit;
  }

  // A hard hit turns the fall around, with the shifts (3, 2, 3).
  bouncing({floor});
  put_u32(kActor + 0x178, 0x30);
  a.put<std::uint16_t>(kActor + 0x1F0, 0);
  a.put_i32s(kActor + 0x4C, {0, q12(20), 0});
  a.put_i32s(kActor + 0x08, {0, 0, 0});
  a.services.calls.clear();
  frame();
  const int w = q12(20) + 0x8000 - ((q12(20) + 0x8000) >> 6);
  const int up = -w - (-w >> 2);
  EXPECT_EQ(velocity(), (std::vector<int>{0, up, 0}));
  // The next pass starts from the hit point, lifted off the floor by the
  // half-height (0 for a box of no size): no hit there, so it commits.
  EXPECT_EQ(position(), (std::vector<int>{0, q12(10), 0}));
  EXPECT_EQ(queries(), 2u);
}

TEST_F(BouncyPlatforms, ASoftHitStopsTheFallAtOnce) {
  bouncing({{1, {0, q12(1), 0}, {0, -4096, 0}}});
  a.put_i32s(kActor + 0x4C, {q12(4), 0x4000, 0});
  frame();
  // Shift 0 on y removes the vertical velocity; x keeps three quarters.
  const int wx = q12(4) - (q12(4) >> 6);
  EXPECT_EQ(velocity(), (std::vector<int>{wx - (wx >> 2), 0, 0}));
  EXPECT_EQ(u16(kActor + 0x1F0), 1u);
}

TEST_F(BouncyPlatforms, TheNineteenthCollisionSettlesInMidAirAndTheDieOperationRunsTenFramesLater) {
  const Hit wall{1, {q12(5), 0, 0}, {-4096, 0, 0}};
  bouncing({wall});
  a.put<std::uint16_t>(kActor + 0x1F0, 18);
  a.put_i16s(kActor + 0x14, {10, 20, 30});
  a.put_i16s(kActor + 0x1FC, {1024, 2000, 3072});
  a.put_i32s(kActor + 0x08, {0, -q12(50), 0});
  a.put_i32s(kActor + 0x4C, {q12(8), 0, 0});
  frame();
  EXPECT_EQ(u16(kActor + 0x1F0), 19u);
  EXPECT_EQ(flags() & 0x20, 0u);
  EXPECT_EQ(u16(kActor + 0x1FA), 10u);
  // Pitch and roll jump to their targets; the heading keeps its tumble.
  EXPECT_EQ(a.i16(kActor + 0x14), 1024);
  EXPECT_EQ(a.i16(kActor + 0x18), 3072);
  // Neither the position nor the velocity of the settling frame is kept.
  EXPECT_EQ(position(), (std::vector<int>{0, -q12(50), 0}));
  EXPECT_EQ(velocity(), (std::vector<int>{q12(8), 0, 0}));

  for (int i = 0; i < 9; ++i) frame();
  EXPECT_EQ(die_calls(), 0u);
  frame();
  EXPECT_EQ(die_calls(), 1u);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(die_calls(), 1u);
  EXPECT_EQ(u16(kActor + 0x1FA), 0u);
}

TEST_F(BouncyPlatforms, ThreePassesThatAllHitChangeNothing) {
  const Hit wall{1, {0, 0, 0}, {-4096, 0, 0}};
  bouncing({wall, wall, wall});
  a.put_i32s(kActor + 0x08, {q12(1), 0, 0});
  a.put_i32s(kActor + 0x4C, {q12(8), -0x8000, 0});
  frame();
  EXPECT_EQ(queries(), 3u);
  EXPECT_EQ(position(), (std::vector<int>{q12(1), 0, 0}));
  EXPECT_EQ(velocity(), (std::vector<int>{q12(8), -0x8000, 0}));
  EXPECT_EQ(u16(kActor + 0x1F0), 3u);
}

}  // namespace
}  // namespace plankrun::testing
