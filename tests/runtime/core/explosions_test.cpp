// Explosions on hand-built records: the constructor's points and calls, the
// ring's growth, fade and points per frame at both precisions, the
// destructors, and the break of an environment item.

#include <gtest/gtest.h>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/core/core_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Calls = LoggedCalls;

constexpr std::uint32_t kObject = 0x20000000;
constexpr std::uint32_t kPoints = 0x20000200;
constexpr std::uint32_t kCentre = 0x20000100;

constexpr int kCx = 0x10000, kCy = -0x5000, kCz = 0x30000;

// A replay-mode explosion whose poly-line base has n point records.
struct Explosion : CoreArena {
  explicit Explosion(int n) {
    replay();
    put_i32s(kObject + 64, {n, static_cast<int>(kPoints)});
    put_i32s(kCentre, {kCx, kCy, kCz});
  }
  void build(int final_radius, int growth, int angle) {
    script("rnd", {angle});
    core.exp_construct(kObject, kCentre, final_radius, 0x80, 0x40, 0xFF, i32(kObject + 64), growth);
  }
  std::vector<int> point(int i) const { return i32s(kPoints + 16 * i, 3); }
  std::string colour(int i) const { return bytes(kPoints + 16 * i + 12, 3); }
  std::size_t deaths() const {
    std::size_t count = 0;
    for (const auto& call : services.calls) count += call.name == "engine_00403e40" ? 1 : 0;
    return count;
  }
};

TEST(ExplosionConstruct, PointsOnTheCentreInTheBaseColour) {
  Explosion e(3);
  e.put_i32s(kObject + 92, {77});
  e.build(500, 25, 0x123);
  EXPECT_EQ(e.logged(), (Calls{{"engine_0040a740", {kObject, 3}}, {"rnd", {4096}}, {"engine_0040a900", {kObject}}}));
  EXPECT_EQ(e.get<std::uint32_t>(kObject), 0x5189ECu);
  EXPECT_EQ(e.i32s(kObject + 16, 3), (std::vector<int>{kCx, kCy, kCz}));
  EXPECT_EQ(e.i32s(kObject + 72, 3), (std::vector<int>{kCx, kCy, kCz}));
  EXPECT_EQ(e.bytes(kObject + 84, 3), "\x80\x40\xFF");
  EXPECT_EQ(e.i32s(kObject + 88, 4), (std::vector<int>{500, 77, 25, 0x123}));  // the radius is left alone
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e.point(i), (std::vector<int>{kCx, kCy, kCz})) << i;
    EXPECT_EQ(e.colour(i), "\x80\x40\xFF") << i;
  }
}

TEST(ExplosionMove, GrowsToTheFinalRadiusAndDiesThere) {
  const std::tuple<int, int, int> cases[] = {{10, 3, 4}, {9, 3, 3}, {5, 5, 1}, {1, 7, 1}};  // R, g, ceil(R / g)
  for (const auto& [R, g, frames] : cases) {
    Explosion e(2);
    e.build(R, g, 0);
    e.put_i32s(kObject + 92, {0});
    for (int frame = 1; frame <= frames; ++frame) {
      e.core.exp_move(kObject);
      EXPECT_EQ(e.deaths(), frame == frames ? 1u : 0u) << R << "/" << g << " frame " << frame;
      EXPECT_EQ(e.i32(kObject + 92), std::min(frame * g, R));
    }
    e.core.exp_move(kObject);  // before the sweep removes it, every frame asks again
    EXPECT_EQ(e.i32(kObject + 92), R);
    EXPECT_EQ(e.deaths(), 2u);
  }
}

TEST(ExplosionMove, FadesFromTheBaseColourToBlack) {
  const std::tuple<int, std::string> cases[] = {
      {0, "\x80\x40\xFF"},  // fade 256
      {25, "\x60\x30\xBF"},  // fade 192
      {99, std::string("\x01\x00\x01", 3)},  // fade 2
      {100, std::string(3, '\0')},
  };
  for (const auto& [r, colour] : cases) {
    Explosion e(2);
    e.build(100, 0, 0);
    e.put_i32s(kObject + 92, {r});
    e.core.exp_move(kObject);
    EXPECT_EQ(e.colour(0), colour) << r;
    EXPECT_EQ(e.colour(1), colour) << r;
  }
}

TEST(ExplosionMove, RingPointsAtBothPrecisions) {
  const int r = 3;
  for (const int precision : {kSingle, kDouble}) {
    {  // n = 1: the only point is the ring start point, at the stored angle.
      Explosion e(1);
      e.build(100, 0, 0);
      e.put_i32s(kObject + 92, {r});
      e.at(precision).core.exp_move(kObject);
      EXPECT_EQ(e.i32s(kObject + 72, 3), (std::vector<int>{kCx + r * 4096, kCy, kCz}));
      EXPECT_EQ(e.point(0), (std::vector<int>{kCx + r * 4096, kCy, kCz}));
    }
    {  // n = 4 at angle 0: a quarter, a half and three quarters of a turn, then the start point.
       // The angle sine of a quarter turn is 4096 at single precision but 4095
       // (truncated) at double, where 4095 x 3 keeps only 2 x 4096.
      const int quarter = precision == kSingle ? r * 4096 : 2 * 4096;
      Explosion e(4);
      e.build(100, 0, 0);
      e.put_i32s(kPoints + 4, {1});  // the y of the points other than the last is not touched
      e.put_i32s(kObject + 92, {r});
      e.at(precision).core.exp_move(kObject);
      EXPECT_EQ(e.point(0), (std::vector<int>{kCx, 1, kCz + quarter})) << precision;
      EXPECT_EQ(e.point(1), (std::vector<int>{kCx - quarter, kCy, kCz})) << precision;
      EXPECT_EQ(e.point(2), (std::vector<int>{kCx, kCy, kCz - quarter})) << precision;
      EXPECT_EQ(e.point(3), (std::vector<int>{kCx + r * 4096, kCy, kCz})) << precision;
    }
  }
  // Only the low 12 bits of the angle count, and P keeps whole multiples of 4096:
  // at 512 (an eighth of a turn) 2896 x 3 = 8688 gives 8192.
  Explosion e(1);
  e.build(100, 0, 4096 + 512);
  e.put_i32s(kObject + 92, {3});
  e.at(kDouble).core.exp_move(kObject);
  EXPECT_EQ(e.point(0), (std::vector<int>{kCx + 8192, kCy, kCz + 8192}));
}

TEST(ExplosionMove, ZeroFinalRadiusOrPointCountIsADivisionFault) {
  for (const auto& [R, n] : {std::pair{0, 2}, std::pair{10, 0}}) {
    Explosion e(n);
    e.build(R, 1, 0);
    e.put_i32s(kObject + 92, {0});
    EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { e.core.exp_move(kObject); }), "division fault in Exp_Move");
  }
}

TEST(ExplosionDestruct, TheBaseDestructorAndTheDeleteOnRequest) {
  for (const std::uint32_t flags : {0u, 1u, 3u}) {
    Explosion e(1);
    e.put<std::uint32_t>(kObject, 0);
    EXPECT_EQ(e.core.exp_scalar_delete(kObject, flags), kObject);
    EXPECT_EQ(e.get<std::uint32_t>(kObject), 0x5189ECu);
    Calls expected{{"engine_0040a880", {kObject}}};
    if (flags & 1) expected.push_back({"engine_00403dc0", {kObject}});
    EXPECT_EQ(e.logged(), expected) << flags;
  }
}

class HitEnvItem : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kItem = 0x20001000;
  static constexpr std::uint32_t kOther = 0x20001100;
  static constexpr std::uint32_t kModels = 0x20002000;
  static constexpr std::uint32_t kModel = 0x20003000;
  static constexpr std::uint32_t kRegion = 0x56D428 + 68 * 3;

  void SetUp() override {
    a.replay();
    a.put<std::uint32_t>(0x56DB28, kOther);  // the environment list: other, then the item
    a.put<std::uint32_t>(kOther + 32, kItem);
    a.put<std::uint32_t>(kItem + 32, 0);
    a.put<std::uint8_t>(kItem + 31, 3);
    a.put<std::uint16_t>(kItem + 26, 2);
    a.put<std::uint8_t>(kRegion + 10, 1);
    a.put<std::uint32_t>(kRegion + 20, kModels);
    a.put<std::uint32_t>(kModels + 8, kModel);
  }
  Calls hit(std::uint32_t item, std::uint32_t face, std::uint32_t whole, std::uint16_t model_flags) {
    a.put<std::uint16_t>(kModel, model_flags);
    a.services.calls.clear();
    a.core.exp_hit_env_item(item, face, whole);
    return a.logged();
  }
  CoreArena a;
};

TEST_F(HitEnvItem, ShattersTheWholeItemOrTheFace) {
  const Calls whole{{"engine_004af0b0", {kItem, 1, 1}}};
  const Calls face{{"engine_004ae090", {kItem, 9, 1, 1, 1, 1, 1}}};
  EXPECT_EQ(hit(kItem, 9, 0xFFFF, 0x2), whole);
  EXPECT_EQ(hit(kItem, 9, 0, 0x2), Calls{});  // a whole-shattering model breaks only when asked whole
  EXPECT_EQ(hit(kItem, 9, 0xFFFF, 0xFFFD), face);
  EXPECT_EQ(hit(kItem, 0, 0xFFFF, 0x1), Calls{});
  EXPECT_EQ(hit(kItem, 9, 0x1FFFF, 0x2), Calls{});
}

TEST_F(HitEnvItem, OnlyItemsOfTheListAndAssertionsForUnloadedRegions) {
  EXPECT_EQ(hit(0, 9, 0xFFFF, 0x2), Calls{});
  EXPECT_EQ(hit(0x20009000, 9, 0xFFFF, 0x2), Calls{});  // not in the list: nothing read, nothing called
  a.put<std::uint8_t>(kRegion + 10, 0);
  EXPECT_EQ(hit(kItem, 9, 0xFFFF, 0x2), (Calls{{"assert", {0x52B9B4}}, {"engine_004af0b0", {kItem, 1, 1}}}));
  a.put<std::uint8_t>(kItem + 31, 20);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { hit(kItem, 9, 0xFFFF, 0x2); }),
            "index 20 is past the end of the PSX region table[20] in Exp_HitEnvItem");
  a.put<std::uint32_t>(kItem + 32, kOther);  // a looped list
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { hit(0x20009000, 9, 0xFFFF, 0x2); }),
            "endless loop in Exp_HitEnvItem: the environment object list did not end within 1048576 steps");
}

}  // namespace
}  // namespace plankrun::testing
