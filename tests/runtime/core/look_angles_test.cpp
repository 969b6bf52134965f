// Look angles from an eye to a target, the turning step and the platform's
// aiming test.

#include <gtest/gtest.h>

#include <limits>

#include "tests/runtime/core/core_arena.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

// Places an eye, a target and angle fields in a fresh arena, calls the core routine, then compares
// what it stores and returns. Angles count 4096 to a full turn and coordinates 4096 to a unit, so
// 40960 is 10 units. The aiming test builds on the same angles: it takes the direction from one
// object to another, subtracts the object's own yaw and pitch, wraps each difference into half a
// turn and holds its size against a limit.
constexpr std::uint32_t kOut = 0x20000000;
constexpr std::uint32_t kEye = 0x20000010;  // the origin
constexpr std::uint32_t kTarget = 0x20000020;
constexpr std::uint32_t kRest = 0x20000030;
constexpr std::uint32_t kStep = 0x20000040;
constexpr std::uint32_t kObject = 0x20001000;
constexpr std::uint32_t kAimed = 0x20002000;

TEST(LookAngles, AnglesAndHorizontalDistanceFromTheOrigin) {
  struct Case {
    int x, y, z;
    V angles;  // pitch, yaw, roll as stored
    int distance;
  };
  // Differences are shifted down by 12 bits, which rounds towards minus infinity: -100 becomes -1
  // and gives distance 1, while 100 becomes 0 and gives distance 0. The y difference does not
  // enter the distance.
  const Case cases[] = {
      {0, 0, -40960, {0, 0, 0}, 10},
      {40960, 0, 0, {0, 3072, 0}, 10},
      {-40960, 0, 0, {0, 1024, 0}, 10},
      {0, 40960, 0, {1024, 1024, 0}, 0},
      {0, -40960, 0, {3072, 1024, 0}, 0},
      {100, 100, 100, {3072, 1024, 0}, 0},  // within one unit on every axis
      {-100, 0, 0, {0, 1024, 0}, 1},
      {0, 0, -100, {0, 0, 0}, 1},
      {0, 40960, -40960, {512, 0, 0}, 10},
  };
  for (const Case& c : cases) {
    CoreArena a;
    a.at(kSingle);
    // Sevens in all three slots show that the expected zeros, the roll included, are really
    // written.
    a.put_i16s(kOut, {7, 7, 7});
    a.put_i32s(kTarget, {c.x, c.y, c.z});
    EXPECT_EQ(a.core.look_angles(kOut, kEye, kTarget), c.distance) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(a.i16s(kOut, 3), c.angles) << c.x << " " << c.y << " " << c.z;
  }
}

TEST(LookAngles, TheYawFollowsTheCallersPrecision) {
  CoreArena a;
  a.put_i32s(kTarget, {40960, 0, 40960});
  EXPECT_EQ(a.at(kSingle).core.look_angles(kOut, kEye, kTarget), 14);
  EXPECT_EQ(a.i16(kOut + 2), 2560);
  a.at(kDouble).core.look_angles(kOut, kEye, kTarget);
  EXPECT_EQ(a.i16(kOut + 2), 2559);
}

TEST(LookAngles, TheYawQuotientOutOfRangeWraps) {
  CoreArena a;
  a.put_i32s(kTarget, {std::numeric_limits<int>::min(), 0, -1});  // dz >> 12 is -1
  // The smallest int divided by -1 is 2147483648, one more than an int holds, so the quotient
  // comes back as the smallest int.
  a.core.look_angles(kOut, kEye, kTarget);
  EXPECT_EQ(a.i16(kOut + 2), a.core.math.atan_slope(std::numeric_limits<int>::min()) & 0xFFF);
}

TEST(TurnTowards, StepsTowardsTheTargetOrClearsTheRest) {
  struct Case {
    std::uint32_t current, target;
    int rate;
    V step;  // pitch, yaw step; 99 untouched
    V rest;
  };
  // The step is the wrapped difference times the rate over 256: 196 * 128 / 256 = 98, and a rate
  // of 256 covers the whole turn at once.
  const Case cases[] = {
      {4000, 100, 128, {98, 0}, {99, 99}},              // 100 - 4000 wraps to 196
      {100, 4000, 256, {-196, 0}, {99, 99}},
      {100u << 16, 4000u << 16, 256, {0, -196}, {99, 99}},  // the yaw in the high half
      {0x01000010, 0x01000008, 0, {0, 0}, {99, 99}},    // a turn remains: zeros, rest kept
      {0x0ABC0123, 0x0ABC0123, 128, {99, 99}, {0, 0}},  // equal angles
  };
  for (const Case& c : cases) {
    CoreArena a;
    a.put_i16s(kStep, {99, 99});
    a.put_i16s(kRest, {99, 99});
    // The words 0xDEAD and 0xBEEF differ in every row, yet the last row still counts as equal, so
    // they take no part in the comparison.
    a.core.turn_towards(c.current, 0xDEAD, kRest, kStep, c.target, 0xBEEF, c.rate);
    EXPECT_EQ(a.i16s(kStep, 2), c.step) << c.current << " " << c.target;
    EXPECT_EQ(a.i16s(kRest, 2), c.rest) << c.current << " " << c.target;
  }
}

TEST(TurnTowards, WrapHalfTurnCorrectsOnceEachWay) {
  // Both ends, -2048 and 2048, stay as they are; beyond them one full turn is added or taken away,
  // as in -2049 + 4096 = 2047.
  const std::pair<int, int> cases[] = {{-2049, 2047}, {-2048, -2048}, {2048, 2048}, {2049, -2047}, {-6000, -1904}};
  for (const auto& [v, wrapped] : cases) EXPECT_EQ(runtime::core::CoreKit::wrap_half_turn(v), wrapped) << v;
}

TEST(PlatformAi, RangeThenYawThenPitch) {
  struct Case {
    int x, y, z;
    int object_yaw, object_pitch;
    int yaw_limit, pitch_limit, range;
    int result;
  };
  // In the last row the look angles are pitch 3072 and yaw 1024. The pitch less the object's -1024
  // is 4096, which wraps to 0 and passes a zero limit. Answering 1 there keeps a hit at distance 0
  // apart from a miss.
  const Case cases[] = {
      {0, 0, -40960, 0, 0, 0, 0, 10, 10},        // straight ahead within range
      {0, 0, -40960, 0, 0, 0, 0, 9, 0},          // one unit beyond range
      {40960, 0, 0, 0, 0, 1023, 4096, 10, 0},    // a quarter turn off: |-1024| > 1023
      {40960, 0, 0, 0, 0, 1024, 4096, 10, 10},
      {40960, 0, 0, 3072, 0, 0, 0, 10, 10},      // facing it
      {0, 40960, -40960, 0, 0, 0, 511, 10, 0},   // pitch 512 above the limit
      {0, 40960, -40960, 0, 512, 0, 0, 10, 10},
      {0, 0, 0, 1024, -1024, 0, 0, 0, 1},        // distance 0 answers 1
  };
  for (const Case& c : cases) {
    CoreArena a;
    a.at(kSingle);
    a.put_i32s(kObject + 8, {0, 0, 0});
    // The pitch is stored at +20 and the yaw at +22, the reverse of their order in the case
    // struct.
    a.put_i16s(kObject + 20, {c.object_pitch, c.object_yaw});
    a.put_i32s(kAimed + 8, {c.x, c.y, c.z});
    a.put_i16s(0x7FF00840, {5, 5, 5});
    EXPECT_EQ(a.core.platform_ai(kObject, kAimed, c.yaw_limit, c.pitch_limit, c.range), c.result)
        << c.x << " " << c.y << " " << c.z << " limits " << c.yaw_limit << " " << c.pitch_limit;
  }
}

}  // namespace
}  // namespace plankrun::testing
