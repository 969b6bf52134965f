// Power-ups made from trigger nodes, called by retail address: the record's
// fields, its model by kind, whether it already counts as collected by game
// mode and video mask, its placement flags and the levels that keep it.

#include <gtest/gtest.h>

#include "tests/runtime/worldkit/trigger_arena.h"

namespace plankrun::testing {
namespace {

// Each test builds a power-up in the arena's memory by calling engine routines at fixed addresses,
// then reads the record back by raw offset. Most go through make(), which clears the storage and
// the recorded calls before it runs the constructor; the last test enters by the trigger routine
// instead. Game mode, video mask and level are global words that must be set before the call,
// because the outcome is decided during construction. Answers placed in a.host.answers stand in
// for engine calls such as the model lookup, and the recorded arguments show what was asked.
constexpr std::uint32_t kCreateFromTrigger = 0x4A8E50;
constexpr std::uint32_t kConstruct = 0x4A7C50;
constexpr std::uint32_t kObjectConstruct = 0x480060;
constexpr std::uint32_t kFindModel = 0x4B1DE0;
constexpr std::uint32_t kGotMoney = 0x415060;
constexpr std::uint32_t kGoalIndex = 0x414540;
constexpr std::uint32_t kGroundHeight = 0x4CA140;
constexpr std::uint32_t kDestroyModel = 0x4A8250;

constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kVideoMask = 0x568A24;
constexpr std::uint32_t kLevel = 0x56A898;
constexpr std::uint32_t kObject = 0x390000;
constexpr std::uint32_t kPosition = 0x5E1000;
constexpr std::uint32_t kVelocity = 0x5E1010;

class Powerups : public TriggerArena {
 protected:
  Powerups() {
    route({kObjectConstruct, 0x4801D0});
    // The three slots differ so that the lookup's second argument tells which region was used: 3
    // for kind 4, 4 for kind 1637, 6 for a goal record's model.
    a.put<std::uint8_t>(0x56DCAC, 3);  // the power-up region's slot
    a.put<std::uint8_t>(0x56DCAD, 4);  // the special region's slot
    a.put<std::uint8_t>(0x56DCB4, 6);  // the object region's slot
    a.put_i32s(kPosition, {100, 200, 300});
    a.put_i32s(kVelocity, {5, 6, 7});
    a.host.answers["rnd"] = 7;
    // The answer is wider than the model field on purpose: the halfword at 0x1A keeps only 0x42.
    a.host.answers[engine_call(kFindModel)] = 0x10042;
  }
  std::uint32_t make(std::uint32_t kind, std::uint32_t flags = 0, std::uint32_t parameter = 0) {
    // Tests call make() repeatedly on the same storage, so without this clear a field could still
    // hold the previous kind's value. The 0x100 bytes reach the last word read here, at 0xFC.
    for (std::uint32_t k = 0; k < 0x100; k += 4) put_u32(kObject + k, 0);  // zero-filled storage
    // Call lists and assertions checked after make() therefore belong to this one construction;
    // the host's answers survive.
    forget_calls();
    return call_this(kConstruct, kObject, kind, kPosition, kVelocity, flags, parameter, 9u);
  }
  std::uint32_t collected() const { return u16(kObject + 0xF0); }
};

TEST_F(Powerups, TheRecordFromKindPositionAndNode) {
  EXPECT_EQ(make(4, 0, 0x55), kObject);
  EXPECT_EQ(u32(kObject), 0x519684u);
  EXPECT_EQ(a.i32s(kObject + 8, 3), (std::vector<int>{100, 200, 300}));
  EXPECT_EQ(a.i32s(kObject + 0xDC, 3), (std::vector<int>{100, 200, 300}));
  EXPECT_EQ(a.i32s(kObject + 0x4C, 3), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(u16(kObject + 0x3C), 4u);
  EXPECT_EQ(u16(kObject + 0xB0), 9u);
  EXPECT_EQ(u16(kObject + 0x1A), 0x42u);
  EXPECT_EQ(u8(kObject + 0xD1), 1u);
  EXPECT_EQ(a.i16s(kObject + 0xEA, 3), (std::vector<int>{50, 50, 97}));
  EXPECT_EQ(a.i16(kObject + 0x72), 100);
  EXPECT_EQ(a.i16s(kObject + 0xAC, 2), (std::vector<int>{300, 300}));
  EXPECT_EQ(u32(kObject + 0x5C), 0x8000u);
  EXPECT_EQ(u32(kObject + 0xFC), 0u);
  EXPECT_EQ(args_of(engine_call(kFindModel)), (std::vector<std::vector<std::uint32_t>>{{0x2328A71C, 3}}));
  EXPECT_EQ(args_of("rnd"), (std::vector<std::vector<std::uint32_t>>{{20}}));
  EXPECT_EQ(u32(0x56B830), kObject) << "on the power-up list";
  EXPECT_EQ(calls_of(kDestroyModel), 0u);
}

TEST_F(Powerups, CollectedByGameModeAndVideoMask) {
  struct Case {
    std::uint32_t kind, mode, mask, got_money, collected;
  };
  // In mode 1, kinds 16, 4 and 33 answer to mask bits 1, 2 and 4: kind 4 stays with mask 1 but is
  // collected with mask 2, and kind 33 stays with mask 3 because bit 4 is clear. Kind 18 stays
  // even with all three bits set. Kind 24 follows the got-money answer in mode 1 and is collected
  // in mode 2 without it.
  const Case cases[] = {
      {24, 1, 0, 0, 0}, {24, 1, 0, 1, 1}, {24, 2, 0, 0, 1}, {16, 1, 1, 0, 1}, {4, 1, 1, 0, 0},
      {4, 1, 2, 0, 1},  {33, 1, 4, 0, 1}, {33, 1, 3, 0, 0}, {18, 1, 7, 0, 0}, {18, 2, 0, 0, 0},
      {15, 3, 0, 0, 1}, {10, 1, 2, 0, 1}, {1636, 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    put_u32(kGameMode, c.mode);
    a.put<std::uint8_t>(kVideoMask, static_cast<std::uint8_t>(c.mask));
    a.host.answers[engine_call(kGotMoney)] = c.got_money;
    make(c.kind);
    EXPECT_EQ(collected(), c.collected) << "kind " << c.kind << " mode " << c.mode << " mask " << c.mask;
  }
  EXPECT_EQ(args_of(engine_call(kGotMoney)), (std::vector<std::vector<std::uint32_t>>{})) << "the last kind has none";
}

TEST_F(Powerups, ModelsBySpecialKinds) {
  make(18);
  EXPECT_EQ(args_of(engine_call(kFindModel)), (std::vector<std::vector<std::uint32_t>>{{0x7C1B2C4A, 3}}));
  EXPECT_EQ(a.i16(kObject + 0x72), 150);
  EXPECT_EQ(a.i16(kObject + 0xAE), 500);
  make(26);
  EXPECT_EQ(args_of(engine_call(kFindModel)), (std::vector<std::vector<std::uint32_t>>{{0xCC4E141F, 3}}));
  EXPECT_EQ(a.i16(kObject + 0x72), 200);
  make(1637);
  EXPECT_EQ(args_of(engine_call(kFindModel)), (std::vector<std::vector<std::uint32_t>>{{0xBA6D0434, 4}}));
  EXPECT_EQ(args_of(engine_call(0x47FE30)).back(), (std::vector<std::uint32_t>{kObject, 0x5348E8}));

  // The goal item: the goal-3 record's model, else kind 4's.
  put_u32(kLevel, 2);
  a.host.answers[engine_call(kGoalIndex)] = 1;
  // Goal records are 24 bytes apart within a level and levels 428 apart, so level 2 with index 1
  // gives 0x53C2B4 + 856 + 24 = 0x53C624.
  const std::uint32_t goal = 0x53C2B4 + 428 * 2 + 24 * 1;
  // A zero checksum here means no goal model, so kind 33 falls back to kind 4's checksum and slot,
  // yet has 400 at 0x72 where kind 4 has 100.
  put_u32(goal, 0);
  make(33);
  EXPECT_EQ(args_of(engine_call(kFindModel)), (std::vector<std::vector<std::uint32_t>>{{0x2328A71C, 3}}));
  EXPECT_EQ(a.i16(kObject + 0x72), 400);
  put_u32(goal, 0xB16B00B5);
  make(33);
  EXPECT_EQ(args_of(engine_call(kGoalIndex)), (std::vector<std::vector<std::uint32_t>>{{3}}));
  EXPECT_EQ(args_of(engine_call(kFindModel)), (std::vector<std::vector<std::uint32_t>>{{0xB16B00B5, 6}}));
  EXPECT_EQ(u8(kObject + 0x1F), 6u);
  EXPECT_EQ(a.i16(kObject + 0x72), 100);
}

TEST_F(Powerups, KindsWithoutAModelAreReportedAndHidden) {
  put_u32(kGameMode, 2);
  for (const std::uint32_t kind : {2u, 40u, 7u}) {
    make(kind, 0, 0);
    EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5373D8})) << kind;
    EXPECT_EQ(args_of(engine_call(kDestroyModel)), (std::vector<std::vector<std::uint32_t>>{{kObject}})) << kind;
    EXPECT_EQ(u8(kObject + 0xD1), 0u) << "no model set";
    EXPECT_EQ(collected(), 0u) << kind;
  }
  // The report also leaves a path and a number in globals; they are read after the loop, so they
  // come from the last kind, 7.
  EXPECT_EQ(a.bytes(0x56881C, 5), "game\\");
  EXPECT_EQ(u32(0x568638), 329u);
}

TEST_F(Powerups, PlacementFlags) {
  a.host.answers[engine_call(kGroundHeight)] = 0x1234;
  // 0x14 sets flags 0x10 and 4 together. Both bytes at 0xD2 and 0xD3 end up as 1, which the
  // halfword read shows as 0x0101.
  make(4, 0x14);
  EXPECT_EQ(a.i16s(kObject + 0xD2, 1).at(0) & 0xFFFF, 0x0101);
  EXPECT_EQ(calls_of(kGroundHeight), 0u) << "flag 0x10 wins over flag 4";
  make(4, 4);
  EXPECT_EQ(u8(kObject + 0xD2), 1u);
  EXPECT_EQ(u8(kObject + 0xD3), 0u);
  // The height is asked from the second copy of the position, at 0xDC, and the answer goes to
  // 0xD8.
  EXPECT_EQ(args_of(engine_call(kGroundHeight)), (std::vector<std::vector<std::uint32_t>>{{kObject + 0xDC, 0, 500}}));
  EXPECT_EQ(u32(kObject + 0xD8), 0x1234u);
  make(4, 8);
  // Flag 8 replaces the velocity passed in, {5, 6, 7}; -0x3C000 is -60 units at 4096 to the unit.
  EXPECT_EQ(a.i32s(kObject + 0x4C, 3), (std::vector<int>{0, -0x3C000, 0}));
}

TEST_F(Powerups, OnlyLevelsUpToNineAndThirteenKeepThem) {
  // Level 10 comes after 13, so a kept level is followed by a refused one. A refused power-up has
  // its model destroyed once and bit 0x40 set at 0x6A.
  for (const std::uint32_t level : {9u, 12u, 13u, 10u}) {
    put_u32(kLevel, level);
    make(4);
    const bool kept = level == 9 || level == 13;
    EXPECT_EQ(calls_of(kDestroyModel), kept ? 0u : 1u) << level;
    EXPECT_EQ((u16(kObject + 0x6A) & 0x40) != 0, !kept) << level;
  }
}

TEST_F(Powerups, FromATriggerWithZeroVelocityOrNothing) {
  a.host.answers[engine_call(0x47FD30)] = kObject;
  // Non-zero words are laid here first, and the null velocity must still give three zeros in the
  // record.
  a.put_i32s(0x7FF0EA60, {1, 2, 3});
  EXPECT_EQ(call(kCreateFromTrigger, 5u, kPosition, 0u, 1u, 3u), kObject);
  EXPECT_EQ(args_of(engine_call(0x47FD30)), (std::vector<std::vector<std::uint32_t>>{{256}}));
  EXPECT_EQ(a.i32s(kObject + 0x4C, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(u16(kObject + 0xB0), 3u);
  EXPECT_EQ(u16(kObject + 0xF0), 1u) << "the parameter";
  // When the 256-byte allocation gives 0, the routine returns 0 rather than constructing at
  // address 0.
  a.host.answers[engine_call(0x47FD30)] = 0;
  EXPECT_EQ(call(kCreateFromTrigger, 5u, kPosition, 0u, 1u, 3u), 0u);
}

}  // namespace
}  // namespace plankrun::testing
