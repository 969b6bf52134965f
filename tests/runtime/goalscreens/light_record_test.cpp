// The trigger light record through its natives: the record's fields from
// the node's words, the glow made inside the range with the fringe turned by
// the octagonal distance, released at or beyond the range and on destroy.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/goalscreens/goal_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kConstruct = 0x45C390, kDelete = 0x45C420, kDestroy = 0x45C440, kUpdate = 0x45C4A0;
constexpr std::uint32_t kRecord = 0x20400000, kPosition = 0x20401000, kSkater = 0x20402000, kGlow = 0x20403000;

class LightRecord : public GoalArena {
 protected:
  LightRecord() {
    put_u32(0x56A960, kSkater);
    // 0x403D30 supplies the glow's memory and 0x405D60 constructs it. Both answer kGlow, a single
    // object that the cases can inspect.
    a.host.answers[engine(0x403D30)] = kGlow;
    a.host.answers[engine(0x405D60)] = kGlow;
    lay_object(kGlow);
  }
  // A light at (x, 7, z) whole units with the range given.
  void make(std::int32_t x, std::int32_t z, std::uint32_t range) {
    put_u32(kPosition, static_cast<std::uint32_t>(x * 4096));
    put_u32(kPosition + 4, 7 * 4096);
    put_u32(kPosition + 8, static_cast<std::uint32_t>(z * 4096));
    call_member(kConstruct, kRecord, kPosition, 9, range, 300, 40, 12, 1, 2, 3, 4, 5, 6);
  }
  // The update finds the skater through the pointer at 0x56A960 and reads x at +8 and z at +16, in
  // units of 4096.
  void skater_at(std::int32_t x, std::int32_t z) {
    put_u32(kSkater + 8, static_cast<std::uint32_t>(x * 4096));
    put_u32(kSkater + 16, static_cast<std::uint32_t>(z * 4096));
  }
};

TEST_F(LightRecord, TheRecordTakesTheNodesWords) {
  make(100, -50, 80);
  // The fields are packed at several widths: bytes for the six words 1 to 6 from +68, a halfword
  // for the 9 at +14 and full words for the rest of the numbers passed in. The 2 at +59 and the 1
  // at +74 are fixed by the constructor.
  EXPECT_EQ(u32(kRecord), 0x518B70u);
  EXPECT_EQ(i16(kRecord + 14), 9);
  EXPECT_EQ(u32(kRecord + 16), 100u * 4096);
  EXPECT_EQ(u32(kRecord + 24), static_cast<std::uint32_t>(-50 * 4096));
  EXPECT_EQ(u8(kRecord + 59), 2u);
  EXPECT_EQ(u32(kRecord + 60), 300u);
  EXPECT_EQ(u32(kRecord + 64), 40u);
  for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(u8(kRecord + 68 + i), i + 1);
  EXPECT_EQ(u8(kRecord + 74), 1u);
  EXPECT_EQ(u32(kRecord + 76), 12u);
  EXPECT_EQ(u32(kRecord + 80), 80u);
  EXPECT_EQ(args_of(engine(0x404020)), (std::vector<std::vector<std::uint32_t>>{{kRecord}}));
}

TEST_F(LightRecord, TheGlowLivesInsideTheRangeAndTurnsWithTheDistance) {
  struct Case {
    std::int32_t dx, dz;
    std::uint32_t range;
    bool glow;
    std::uint32_t fringe;
  };
  // The distance is the longer side plus half the shorter: 30 and 40 give 40 + 15 = 55, and 20 and
  // 20 give 30. The glow needs a distance below the range, so 55 fails at range 55 and passes at
  // 56. The fringe is distance * 10 / 16 rounded down: 550 / 16 = 34 and 300 / 16 = 18. The signs
  // of dx and dz make no difference.
  const std::vector<Case> cases = {{30, 40, 100, true, 34},   {-40, 30, 100, true, 34}, {20, 20, 100, true, 18},
                                   {30, 40, 55, false, 0},    {30, 40, 56, true, 34},   {0, 0, 0, false, 0},
                                   {-20, -20, 31, true, 18}};
  for (const Case& c : cases) {
    // The record's +84 points to its live glow. It is cleared here because a glow left by the case
    // before would be kept and not made again.
    put_u32(kRecord + 84, 0);
    // The glow's own +84 is the fringe. Clearing it makes the 0 expected without a glow mean that
    // the update left it untouched.
    a.put(kGlow + 84, static_cast<std::uint16_t>(0));
    put_u8(kGlow + 58, 0);
    make(1000, -300, c.range);
    skater_at(1000 - c.dx, -300 - c.dz);
    forget_calls();
    call_member(kUpdate, kRecord);
    EXPECT_EQ(u32(kRecord + 84), c.glow ? kGlow : 0u) << c.dx << " " << c.dz << " " << c.range;
    EXPECT_EQ(static_cast<std::uint32_t>(a.get<std::uint16_t>(kGlow + 84)), c.fringe) << c.dx << " " << c.dz;
    EXPECT_EQ(u8(kGlow + 58), c.glow ? 1u : 0u);
    EXPECT_EQ(count_of(engine(0x405D60)), c.glow ? 1 : 0);
  }
}

TEST_F(LightRecord, TheGlowIsMadeOnceAndReleasedAtTheRange) {
  make(0, 0, 50);
  skater_at(10, 0);
  put_u32(0x5244CC, 7);
  call_member(kUpdate, kRecord);
  EXPECT_EQ(u32(0x5244CC), 1u);
  EXPECT_EQ(args_of(engine(0x403D30)), (std::vector<std::vector<std::uint32_t>>{{164}}));
  EXPECT_EQ(args_of(engine(0x405D60)),
            (std::vector<std::vector<std::uint32_t>>{{kGlow, kRecord + 16, 300, 40, 12, 1, 2, 3, 4, 5, 6}}));
  // Still inside the range: the glow is kept and turned, not constructed a second time.
  skater_at(20, 0);
  call_member(kUpdate, kRecord);
  EXPECT_EQ(count_of(engine(0x405D60)), 1);
  EXPECT_EQ(static_cast<std::uint32_t>(a.get<std::uint16_t>(kGlow + 84)), 12u);  // 20 * 10 / 16
  // A distance equal to the range already counts as outside. The glow is released through its
  // first virtual with the argument 1, and the record's pointer is cleared so that a later update
  // can make a new one.
  skater_at(50, 0);
  call_member(kUpdate, kRecord);
  EXPECT_EQ(u32(kRecord + 84), 0u);
  EXPECT_EQ(args_of(vcall(0)), (std::vector<std::vector<std::uint32_t>>{{kGlow, 1}}));
}

TEST_F(LightRecord, AGlowThatCannotBeMadeIsTriedAgainAndDestroyReleasesTheLiveOne) {
  make(0, 0, 50);
  skater_at(10, 0);
  // When the memory cannot be had, the constructor must not run on address 0. The pointer stays 0,
  // which is also what makes the next update try again.
  a.host.answers[engine(0x403D30)] = 0;
  call_member(kUpdate, kRecord);
  EXPECT_EQ(u32(kRecord + 84), 0u);
  EXPECT_EQ(count_of(engine(0x405D60)), 0);
  a.host.answers[engine(0x403D30)] = kGlow;
  call_member(kUpdate, kRecord);
  EXPECT_EQ(u32(kRecord + 84), kGlow);
  // Deleting the record releases the live glow first and then hands the record to 0x404060 and
  // 0x403DC0.
  EXPECT_EQ(call_member(kDelete, kRecord, 1), kRecord);
  EXPECT_EQ(args_of(vcall(0)), (std::vector<std::vector<std::uint32_t>>{{kGlow, 1}}));
  EXPECT_EQ(args_of(engine(0x404060)), (std::vector<std::vector<std::uint32_t>>{{kRecord}}));
  EXPECT_EQ(args_of(engine(0x403DC0)), (std::vector<std::vector<std::uint32_t>>{{kRecord}}));
  forget_calls();
  // The glow pointer was cleared by the delete, so a second destroy does not release the glow
  // twice.
  call_member(kDestroy, kRecord);
  EXPECT_EQ(count_of(vcall(0)), 0);
}

}  // namespace
}  // namespace plankrun::testing
