// The trick score stack by retail address: chains, the stack sum and the
// landed value over laid retail tables, pushes, adjustment, expiry and the
// landing quality.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/runtime/hud/panel_fixture.h"

namespace plankrun::testing {
namespace {

// Calls the trick stack's routines by retail address on a laid panel and skater, then checks
// return values, entry fields, panel fields and recorded host calls. Most tests build the stack
// with lay_entry, which adds an entry on top and raises kCount; setting kCount to 0 starts the
// stack again. The scoring tests rest on the three tables laid by the fixture constructor, while
// the later ones follow entries through set-up, push, adjustment and expiry. The skater's half
// turns and spin angle are shared state: the landing quality is taken from them, and a push moves
// that count into an entry.
constexpr std::uint32_t kSumEntryValues = 0x48CAF0;
constexpr std::uint32_t kChainValueIfFirst = 0x48CB10;
constexpr std::uint32_t kChainValue = 0x48CB60;
constexpr std::uint32_t kStackSum = 0x48CBC0;
constexpr std::uint32_t kLandedValue = 0x48CD40;
constexpr std::uint32_t kAdjustEntry = 0x48D710;
constexpr std::uint32_t kInitEntry = 0x48D960;
constexpr std::uint32_t kPushEntry = 0x48E3B0;
constexpr std::uint32_t kExpireEntries = 0x48E620;
constexpr std::uint32_t kLandingQuality = 0x48F8A0;

// The three tables lie end to end: five words from 0x536168 reach 0x53617C, and six more reach
// 0x536194. An index past one table would therefore read the next one, which is why the cases
// below go beyond the last word.
constexpr std::uint32_t kRepeatTable = 0x536168;
constexpr std::uint32_t kBonusTable = 0x53617C;
constexpr std::uint32_t kMultiplierTable = 0x536194;

// These are byte offsets into the skater record, used with sset and sfield, unlike the absolute
// addresses above.
constexpr std::uint32_t kHalfTurns = 0x306C;
constexpr std::uint32_t kSpinAngle = 0x3068;
constexpr std::uint32_t kLandingBonus = 0x3078;
constexpr std::uint32_t kLandingPenalty = 0x307C;

class TrickStackTest : public PanelFixture {
 protected:
  // Repeat words are percentages, picked by repeat count less one. Bonus words are picked by a
  // chain's half turns, multiplier words by the number of entries.
  TrickStackTest() {
    lay_table(kRepeatTable, {100, 75, 50, 25, 10});
    lay_table(kBonusTable, {-1, 2, 4, 6, 8, 10});
    lay_table(kMultiplierTable, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20});
  }
};

TEST_F(TrickStackTest, ChainsSumTheHalfTurnsUpToTheClosingEntry) {
  // kinds 0 1 | 0 2 1: two chains of 3 and 12 half turns.
  const std::array<std::int32_t, 5> kinds{0, 1, 0, 2, 1};
  for (std::int32_t i = 0; i < 5; ++i) lay_entry("t", 10, kinds[i], i + 1);
  const std::array<std::uint32_t, 5> chain{3, 3, 12, 12, 12};
  // Only the first entry of a chain gives its value here and the others give 0, so adding these up
  // counts each chain once: 3 + 12 = 15.
  const std::array<std::uint32_t, 5> if_first{3, 0, 12, 0, 0};
  for (std::uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(call_member(kChainValue, kPanel, i), chain[i]) << i;
    EXPECT_EQ(call_member(kChainValueIfFirst, kPanel, i), if_first[i]) << i;
  }
  EXPECT_EQ(call_member(kChainValue, kPanel, 7u), 0u);  // past the top
  EXPECT_EQ(call_member(kSumEntryValues, kPanel), 15u);
  // The five entries stay in memory; only the count drops, so a sum of 0 shows that kCount bounds
  // the walk.
  pset(kCount, 0);
  EXPECT_EQ(call_member(kSumEntryValues, kPanel), 0u);
}

TEST_F(TrickStackTest, StackSumAndLandedValue) {
  struct Case {
    const char* what;
    std::vector<std::array<std::int32_t, 4>> entries;  // points, kind, half turns, repeat count (0: no flag)
    std::uint32_t skater_half_turns, bonus, penalty;
    std::int32_t sum, landed;
  };
  // The expected sums fit points x (bonus word + 2) / 2, then the repeat percentage. With no half
  // turns the word is -1, so 100 gives 50. The chain of 6 has word 10 + 4 = 14, so each entry
  // gives 10 x 16 / 2 = 80, together 160. Landing bonus with half turns adds half (148 to 222),
  // and the penalty then keeps three quarters (75 to 56). The landed value is sum x multiplier
  // word / 2: two entries use word 3, so 148 becomes 222.
  const std::vector<Case> cases = {
      {"one entry, no chain: bonus word -1", {{100, 2, 0, 0}}, 0, 0, 0, 50, 50},
      {"halved before the percentage: 99 / 2 x 75 / 100", {{99, 2, 0, 2}}, 0, 0, 0, 36, 36},
      {"two entries", {{100, 2, 0, 0}, {196, 2, 0, 0}}, 0, 0, 0, 148, 222},
      {"bonus flag with half turns", {{100, 2, 0, 0}, {196, 2, 0, 0}}, 2, 1, 0, 222, 333},
      {"bonus flag without half turns", {{100, 2, 0, 0}, {196, 2, 0, 0}}, 0, 1, 0, 148, 222},
      {"bonus then penalty", {{100, 2, 0, 0}}, 2, 1, 1, 56, 56},
      {"a chain of 6 uses word 5 + 4", {{10, 0, 3, 0}, {10, 1, 3, 0}}, 0, 0, 0, 160, 240},
      {"repeat count 1 uses word 0", {{100, 2, 0, 1}}, 0, 0, 0, 50, 50},
      {"repeat count 5 uses word 4", {{100, 2, 0, 5}}, 0, 0, 0, 5, 5},
      {"repeat count 9 uses word 4", {{100, 2, 0, 9}}, 0, 0, 0, 5, 5},
  };
  for (const Case& c : cases) {
    pset(kCount, 0);
    for (const auto& [points, kind, half_turns, repeats] : c.entries) {
      lay_entry("t", points, kind, half_turns);
      // The entry just laid is the top one, at kCount - 1. A count of 0 leaves the repeat flag
      // unset.
      if (repeats != 0) set_repeats(pfield(kCount) - 1, repeats);
    }
    sset(kHalfTurns, c.skater_half_turns);
    sset(kLandingBonus, c.bonus);
    sset(kLandingPenalty, c.penalty);
    EXPECT_EQ(static_cast<std::int32_t>(call_member(kStackSum, kPanel)), c.sum) << c.what;
    EXPECT_EQ(static_cast<std::int32_t>(call_member(kLandedValue, kPanel)), c.landed) << c.what;
  }
  EXPECT_TRUE(assertions().empty());
}

TEST_F(TrickStackTest, LandedMultiplierPastTheTable) {
  // 14 entries use word 14; 15 use c + word 14 - 14. Each entry counts 1.
  for (int i = 0; i < 14; ++i) lay_entry("t", 2, 2);
  EXPECT_EQ(call_member(kLandedValue, kPanel), 20u * 14 / 2);
  lay_entry("t", 2, 2);
  // The multiplier is 15 + 20 - 14 = 21, and 21 x 15 / 2 drops the half to give 157.
  EXPECT_EQ(call_member(kLandedValue, kPanel), 21u * 15 / 2);
}

TEST_F(TrickStackTest, NegativeRepeatCountIsReported) {
  lay_entry("t", 100, 2);
  set_repeats(0, -1);
  call_member(kStackSum, kPanel);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536350});
}

TEST_F(TrickStackTest, InitEntrySetsTheFreshFields) {
  const std::uint32_t e = entry(3);
  // The nines make the zero checks below meaningful: these two fields must be cleared by the call,
  // not merely found empty.
  put_u32(e + 0x0C, 9);
  put_u32(e + 0x10, 9);
  call_member(kInitEntry, e, 0x1234u, 0x380000u, 77u);
  EXPECT_EQ(u32(e + 0x24), 0x1234u);
  EXPECT_EQ(u32(e + 0x04), 77u);
  EXPECT_EQ(u32(e + 0x00), 0x380000u);
  EXPECT_EQ(u32(e + 0x08), 18u);
  EXPECT_EQ(u32(e + 0x0C), 0u);
  EXPECT_EQ(u32(e + 0x10), 0u);
}

TEST_F(TrickStackTest, PushOnAnEmptyStackShowsThePendingScore) {
  // The pending 250 is added to the 1000 already shown, and the pending fields are then zeroed so
  // that the same points can't be added twice.
  pset(0x4, 1000);
  pset(0x140, 250);
  pset(0x148, 5);
  pset(0x2844, 40);
  a.put_text(kNames, "Ollie");
  a.host.answers["trick_history_add"] = 3;
  sset(0xD8, 2);  // bit 1 differs from the stance byte 0: switch
  call_member(kPushEntry, kPanel, kNames, 100u, 2u, 1u, 0xABCDu);
  EXPECT_EQ(pfield(0x4), 1250u);
  EXPECT_EQ(pfield(0x140), 0u);
  EXPECT_EQ(pfield(0x148), 0u);
  EXPECT_EQ(pfield(0x2844), 0u);
  EXPECT_EQ(pfield(kCount), 1u);
  EXPECT_EQ(efield(0, 0x00), static_cast<std::int32_t>(kNames));
  EXPECT_EQ(efield(0, 0x04), 100);
  EXPECT_EQ(efield(0, 0x08), 18);
  EXPECT_EQ(efield(0, 0x10), 2);
  EXPECT_EQ(efield(0, 0x14), 1);
  EXPECT_EQ(efield(0, 0x18), 3);
  EXPECT_EQ(efield(0, 0x1C), 1);
  EXPECT_EQ(efield(0, 0x20), 0xABCD);
  // The last argument fits half turns x 2 plus the switch bit: 0 x 2 + 1 here, and 3 x 2 + 0 = 6
  // in the half-turn test below. The answer, 3, is stored at +0x18 of the entry.
  EXPECT_EQ(args_of("trick_history_add"), (std::vector<std::vector<std::uint32_t>>{{kSkater, kNames, 1}}));
  // The stack text is shown: fall effect off, zoom effect bound, text refreshed.
  EXPECT_EQ(pfield(0x14C), 1u);
  EXPECT_EQ(args_of("text_effect_disable"), (std::vector<std::vector<std::uint32_t>>{{kPanel + 0x548}}));
  EXPECT_EQ(args_of("effect_init"), (std::vector<std::vector<std::uint32_t>>{{kPanel + 0x66C}}));
  EXPECT_EQ(pfield(0x688), kPanel + 0x66C);
  EXPECT_EQ(line(2), "Ollie");
  EXPECT_TRUE(assertions().empty());
}

TEST_F(TrickStackTest, PushedPointsAreScaled) {
  struct Case {
    std::uint32_t points, tenfold, boost;
    std::int32_t stored;
    bool asserted;
  };
  // Tenfold multiplies by 10 and the boost by 6/5, so 5 with both becomes 60. Points of zero or
  // less are reported but still pushed: 0xFFFFFFF6 is -10 and is stored as -12.
  const std::vector<Case> cases = {
      {50, 0, 0, 50, false}, {5, 1, 0, 50, false}, {100, 0, 1, 120, false}, {5, 1, 1, 60, false},
      {0, 0, 0, 0, true},    {0xFFFFFFF6u, 0, 1, -12, true},
  };
  a.put_text(kNames, "Ollie");
  for (const Case& c : cases) {
    pset(kCount, 0);
    // The last two cases each expect exactly one report, so the record has to start empty for each
    // case.
    forget_calls();
    put_u32(0x56B760, c.tenfold);
    sset(0x314C, c.boost);
    call_member(kPushEntry, kPanel, kNames, c.points, 2u, 0u, 0u);
    EXPECT_EQ(efield(0, 0x04), c.stored) << c.points;
    EXPECT_EQ(pfield(kCount), 1u);
    EXPECT_EQ(assertions() == std::vector<std::uint32_t>{0x536510}, c.asserted) << c.points;
  }
}

TEST_F(TrickStackTest, The201stPushDropsTheOldestEntry) {
  for (std::uint32_t i = 0; i < 200; ++i) {
    // The name words serve as marks that show where each entry moves. Kind 2 keeps the old top
    // from being an open trick that would take the skater's half turns.
    put_u32(entry(i), 0x1000 + i);
    put_u32(entry(i) + 0x10, 2);
  }
  pset(kCount, 200);
  a.put_text(kNames, "Ollie");
  call_member(kPushEntry, kPanel, kNames, 10u, 2u, 0u, 0u);
  EXPECT_EQ(pfield(kCount), 200u);
  EXPECT_EQ(u32(entry(0)), 0x1001u);
  EXPECT_EQ(u32(entry(198)), 0x1000u + 199);
  EXPECT_EQ(u32(entry(199)), kNames);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(TrickStackTest, PushCreditsHalfTurnsToTheOpenTrickOrTheClosingOne) {
  a.put_text(kNames, "Ollie");
  // An open trick below takes the landing quality; the skater's turns restart.
  lay_entry("Kickflip", 10, 0);
  sset(kHalfTurns, 2);
  call_member(kPushEntry, kPanel, kNames, 10u, 1u, 0u, 0u);
  EXPECT_EQ(efield(0, 0x0C), 2);
  EXPECT_EQ(efield(1, 0x0C), 0);
  EXPECT_EQ(sfield(kHalfTurns), 0u);
  // A closing trick with 1501 of an unfinished turn counts one half turn more.
  pset(kCount, 1);
  // With kind 2 below there is no open trick to credit, so the new entry itself takes 2 + 1 = 3
  // half turns.
  put_u32(entry(0) + 0x10, 2);
  sset(kHalfTurns, 2);
  sset(kSpinAngle, 1501);
  call_member(kPushEntry, kPanel, kNames, 10u, 1u, 0u, 0u);
  EXPECT_EQ(efield(1, 0x0C), 3);
  EXPECT_EQ(sfield(kHalfTurns), 3u);
  EXPECT_EQ(sfield(kSpinAngle), 0u);
  EXPECT_EQ(args_of("trick_history_add").back(), (std::vector<std::uint32_t>{kSkater, kNames, 6}));
}

TEST_F(TrickStackTest, LandingQualityCountsAnUnfinishedTurnOfAtLeast1501) {
  struct Case {
    std::int32_t spin;
    std::uint32_t ground_hold, spin_hold, result;
    std::int32_t spin_after;
  };
  // Either hold stops the unfinished turn from counting and leaves the angle alone. INT32_MIN has
  // no positive counterpart in 32 bits, and the expected result is that it doesn't count.
  const std::vector<Case> cases = {
      {1500, 0, 0, 4, 1500},  {1501, 0, 0, 5, 0},        {-1501, 0, 0, 5, 0},       {-1500, 0, 0, 4, -1500},
      {4000, 1, 0, 4, 4000},  {4000, 0, 1, 4, 4000},     {INT32_MIN, 0, 0, 4, INT32_MIN},
  };
  for (const Case& c : cases) {
    sset(kHalfTurns, 4);
    a.put(kSkater + kSpinAngle, c.spin);
    sset(0x2DD4, c.ground_hold);
    sset(0x2C84, c.spin_hold);
    EXPECT_EQ(call_member(kLandingQuality, kSkater), c.result) << c.spin;
    EXPECT_EQ(a.get<std::int32_t>(kSkater + kSpinAngle), c.spin_after) << c.spin;
  }
}

TEST_F(TrickStackTest, AdjustAddsToTheTopEntryAndRefreshes) {
  // On an empty stack there is no top entry to change, so no host call may be made.
  call(kAdjustEntry, kSkater, 5u);
  EXPECT_TRUE(call_names().empty());
  lay_entry("Grind", 10, 2);
  lay_entry("Manual", 20, 2);
  // 0xFFFFFFFB is -5 as a signed word, so the top entry goes from 20 to 15.
  call(kAdjustEntry, kSkater, 0xFFFFFFFBu);
  EXPECT_EQ(efield(1, 0x04), 15);
  EXPECT_EQ(efield(0, 0x04), 10);
  EXPECT_EQ(line(2), "Grind + Manual");
}

TEST_F(TrickStackTest, ExpiryClearsTheFramesOfEntriesAtTheirThreshold) {
  constexpr std::uint32_t kRecords = 0x390000;
  // An entry points to its record at +0x24, and the 16-bit threshold lies 6 bytes into the record.
  // The second record starts at 0x10, hence 0x16; its 10 is below that entry's 18 frames.
  a.put<std::uint16_t>(kRecords + 6, 18);        // at the threshold: cleared
  a.put<std::uint16_t>(kRecords + 0x16, 10);     // below: kept
  for (int i = 0; i < 3; ++i) lay_entry("t", 1, 2);
  for (std::uint32_t i = 0; i < 3; ++i) put_u32(entry(i) + 0x08, 18);
  put_u32(entry(0) + 0x24, kRecords);
  put_u32(entry(1) + 0x24, kRecords + 0x10);
  put_u32(entry(2) + 0x24, 0);  // no record: no threshold
  put_u32(0x56E320, 4321);
  call_member(kExpireEntries, kPanel);
  EXPECT_EQ(efield(0, 0x08), 0);
  EXPECT_EQ(efield(1, 0x08), 18);
  EXPECT_EQ(efield(2, 0x08), 18);
  EXPECT_EQ(pfield(0x2824), 4321u);
}

}  // namespace
}  // namespace plankrun::testing
