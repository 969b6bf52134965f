// Skater stats and profile values, and the response damping that limits the
// velocity by the speed stat and lets slow skaters coast (a retail frame's
// share of it in each sub-tick of the high frame rates), called by retail
// address.

#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/options/frame_pacing.h"

#include "tests/runtime/skaterkit/skater_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kDeckRecord = 0x48F090;
constexpr std::uint32_t kInitStats = 0x48F1D0;
constexpr std::uint32_t kProfileValue = 0x48F3A0;
constexpr std::uint32_t kDamp = 0x49D480;
constexpr std::uint32_t kFindTrickConfig = 0x416050;
constexpr std::uint32_t kGetCheat = 0x416980;
constexpr std::uint32_t kTagModifier = 0x4B8410;

constexpr std::uint32_t kCareer = 0x350000;
constexpr std::uint32_t kBaseStats = 0x53A4FC;
constexpr std::uint32_t kCharacterFlags = 0x53A514;
constexpr std::uint32_t kSwitchWeights = 0x536884;
constexpr std::uint32_t kBoostTable = 0x5368AC;
constexpr std::uint32_t kCaps = 0x5368D4;
constexpr std::uint32_t kCheatFourFlag = 0x56A890;
constexpr std::uint32_t kBoosts = 0x29F8;

class SkaterStatsTest : public SkaterFixture {
 protected:
  SkaterStatsTest() {
    answer(kFindTrickConfig, kCareer);
    put_u32(kPlayerCount, 1);
    for (std::uint32_t s = 0; s < 11; ++s) put_u32(kCaps + 4 * s, 1000);
  }
  void career_stat(std::uint32_t stat, std::int8_t value) { a.put(kCareer + 56 + stat, value); }
  std::int32_t stat(std::uint32_t s) { return static_cast<std::int32_t>(call_member(kProfileValue, kSkater, s)); }
};

TEST_F(SkaterStatsTest, DeckRecordsOfBuiltInAndCustomSkaters) {
  struct Case {
    std::uint32_t character, deck;
    bool custom;
    std::uint32_t record, assertion;
  };
  const Case cases[] = {{1, 3, false, 0x53A3FC + 368 + 96, 0},
                        {1, 8, false, 0x53A3FC + 368 + 256, 0x52CF10},
                        {2, 7, true, 0x53A3FC + 736 + 224, 0},
                        {2, 9, true, 0x53BF78 + 288, 0},
                        {2, 20, true, 0x53BF78 + 640, 0x52CF10},
                        {20, 0, false, 0x53A3FC + 368 * 20, 0x52CF24}};
  for (const Case& c : cases) {
    a.put<std::uint8_t>(kCharacterFlags + 368 * c.character, c.custom ? 2 : 1);
    forget_calls();
    EXPECT_EQ(call(kDeckRecord, c.character, c.deck), c.record) << c.character << " " << c.deck;
    EXPECT_EQ(assertions(), c.assertion == 0 ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{c.assertion});
  }
}

TEST_F(SkaterStatsTest, TheRunStartTakesTheDeckOfTheBoughtDeckCountAndItsBoosts) {
  set(0x2CC4, 1);
  a.put<std::uint8_t>(0x56A2E0 + 1, 6);
  put_u32(kCareer + 52, (1u << 0) | (1u << 3) | (1u << 9) | (1u << 20));  // bit 20 is not a deck
  const std::uint32_t deck = 0x53A3FC + 368 + 32 * 2;                       // deck record 2, not 9
  put_u32(deck + 12, 0);
  put_u32(deck + 16, 7);
  put_u32(deck + 20, 3);
  for (std::uint32_t s = 0; s < 10; ++s) set_half(kBoosts + 2 * s, 99);
  call_member(kInitStats, kSkater);
  EXPECT_EQ(a.get<std::int8_t>(kSkater + 0x29B4), 1);
  EXPECT_EQ(a.get<std::int8_t>(kSkater + 0x29B5), 7);
  EXPECT_EQ(a.get<std::int8_t>(kSkater + 0x29B6), 3);
  EXPECT_EQ(a.get<std::int8_t>(kSkater + 0x29B7), 6);
  const std::int16_t boosts[10] = {20, 0, 0, 20, 0, 10, 0, 0, 0, 0};
  for (std::uint32_t s = 0; s < 10; ++s) EXPECT_EQ(half(kBoosts + 2 * s), boosts[s]) << "stat " << s;
  EXPECT_EQ(engine_calls(kFindTrickConfig), std::vector<std::vector<std::uint32_t>>(20, {1}));
  EXPECT_EQ(args_of("printf_log"), (std::vector<std::vector<std::uint32_t>>{{0x536A4C}}));
  EXPECT_TRUE(assertions().empty());
  put_u32(kCareer + 52, 0);  // no deck bought: reported, and the run goes on
  call_member(kInitStats, kSkater);
  EXPECT_EQ(assertions().front(), 0x536A84u);
}

TEST_F(SkaterStatsTest, BaseValuesFromTheCareerOrTheCharacterWithTheHandicap) {
  career_stat(3, 5);
  EXPECT_EQ(stat(3), 50);
  set_half(kBoosts + 6, 10);  // deck stat B of 2
  EXPECT_EQ(stat(3), 60);
  put_u32(kPlayerCount, 2);
  for (const auto& [base, value] : std::vector<std::pair<std::uint8_t, std::int32_t>>{{0, 30}, {1, 30}, {2, 40}}) {
    a.put(kBaseStats + 3, base);
    EXPECT_EQ(stat(3), value) << int(base);
  }
  put_u32(0x56A2F0, 2);  // handicap of player 0
  EXPECT_EQ(stat(3), 60);
  put_u32(0x56B7F4, 7);  // the stat override
  EXPECT_EQ(stat(3), 70);
  EXPECT_EQ(a.get<std::uint8_t>(0x56B78C + 3), 10);
}

TEST_F(SkaterStatsTest, BoostsCapsStanceCheatsAndTheTagGame) {
  career_stat(2, 5);
  put_u32(kBoostTable + 8, 10);
  set(0x2F70, 4096);
  EXPECT_EQ(stat(2), 53);
  set(0x2F70, 4095);
  EXPECT_EQ(stat(2), 50);
  answer(kGetCheat, 1);  // cheat 6 gives the temporary boost too
  EXPECT_EQ(stat(2), 53);
  answer(kGetCheat, 0x100);  // only the low byte counts
  EXPECT_EQ(stat(2), 50);
  answer(kGetCheat, 0);
  put_u32(kCaps + 8, 45);
  EXPECT_EQ(stat(2), 45);
  put_u32(kCaps + 8, 1000);

  career_stat(6, 15);
  EXPECT_EQ(stat(6), 100);
  career_stat(6, 2);
  put_u32(kCheatFourFlag, 1);
  EXPECT_EQ(stat(6), 100);
  put_u32(kCheatFourFlag, 0);

  // Switch stance: v + ((w + 100) x v x 50 / 10000 - v) x weight / 100.
  put_u32(kSwitchWeights + 8, 100);
  set(0xD8, 2);
  career_stat(6, 10);  // w = 100: unchanged
  EXPECT_EQ(stat(2), 50);
  career_stat(6, 0);  // w = 0: (25 - 50) x 100 / 100
  EXPECT_EQ(stat(2), 25);
  set_byte(0x163, 1);  // the natural stance is the mirrored one
  EXPECT_EQ(stat(2), 50);

  put_u32(kCheatFourFlag, 1);
  put_u32(0x5368FC + 8, 30);
  put_u32(0x536924 + 8, 70);
  EXPECT_EQ(stat(2), 70);
  put_u32(kCheatFourFlag, 0);

  put_u32(kGameMode, 9);
  answer(kTagModifier, 7);
  forget_calls();
  EXPECT_EQ(stat(2), 7);
  EXPECT_EQ(engine_calls(kTagModifier), (std::vector<std::vector<std::uint32_t>>{{kSkater, 2, 50}}));
  answer(kGetCheat, 1);  // cheat 12: stat 4 is 250, also in the tag game
  EXPECT_EQ(stat(4), 250);
  EXPECT_TRUE(assertions().empty());
  stat(11);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536A90});
}

TEST_F(SkaterStatsTest, DampingLimitsTheVelocityByTheSpeedStatAndLetsSlowSkatersCoast) {
  put_u32(kFrameStep, 256);
  career_stat(3, 2);
  set_half(kBoosts + 6, 5);  // speed stat 25: hard maximum 345600, drag above 273188
  struct Case {
    std::array<std::int32_t, 3> in, out;
  };
  const Case cases[] = {
      {{345600, 0, 0}, {337163, 0, 0}},  // exactly the maximum: drag only
      {{350208, 0, 0}, {337638, 0, 0}},  // above it: scaled by 84 / 85, then the drag
      {{65600, 0, 0}, {65600, 0, 0}},    // above 65535: no damping
      {{65535, 0, 0}, {63488, 0, 0}},    // 65472: the 1/32 damping only
      {{8192, 0, 0}, {7936, 0, 0}},      // the 1/32 damping only
      {{8191, 20, 0}, {5952, 0, 0}},     // 8128: 1/32 and 1/4, a component under 16 becomes 0
      {{-8191, -20, 0}, {-5952, 0, 0}},
  };
  for (const Case& c : cases) {
    set_vector(kSkater + 0x4C, c.in);
    call_member(kDamp, kSkater);
    EXPECT_EQ(vector(kSkater + 0x4C), c.out) << c.in[0];
  }
  put_u32(0x56A3D8, 1);  // the controller word of player 0: no coasting
  set_vector(kSkater + 0x4C, {8192, 0, 0});
  call_member(kDamp, kSkater);
  EXPECT_EQ(vector(kSkater + 0x4C), (std::array<std::int32_t, 3>{8192, 0, 0}));
  put_u32(kGameMode, 7);  // game mode 7 swaps the player
  put_u32(0x56A854, 1);
  call_member(kDamp, kSkater);
  EXPECT_EQ(vector(kSkater + 0x4C), (std::array<std::int32_t, 3>{7936, 0, 0}));
  put_u32(kGameMode, 0);
  // Below one unit a frame the maximum never applies, however low it is.
  career_stat(3, -50);
  set_half(kBoosts + 6, 0);  // speed stat -500: maximum 0
  set_vector(kSkater + 0x4C, {4032, 0, 0});
  put_u32(0x56A3D8, 0);
  call_member(kDamp, kSkater);
  EXPECT_EQ(vector(kSkater + 0x4C), (std::array<std::int32_t, 3>{2859, 0, 0}));
  set_vector(kSkater + 0x4C, {4096, 0, 0});
  call_member(kDamp, kSkater);
  EXPECT_EQ(vector(kSkater + 0x4C), (std::array<std::int32_t, 3>{0, 0, 0}));
}


// The coasting in sub-ticks: each call takes off the share of the sub-tick's
// length (the frame step, 256 to a retail frame), so that the sub-ticks of a
// retail frame together coast as far as one call at 30 frames a second,
// within a unit a call for each component's truncation.
TEST_F(SkaterStatsTest, InSubTicksTheCoastingTakesTheShareOfTheSubTicksLength) {
  namespace fp = runtime::framepacing;
  struct PacingReset {
    ~PacingReset() { fp::pacing() = fp::PacingRecord{}; }
  } reset;
  career_stat(3, 2);
  set_half(kBoosts + 6, 5);  // speed stat 25: no drag below 273188
  using V = std::array<std::int32_t, 3>;
  const auto damp = [&](const V& in, std::int32_t calls) {
    set_vector(kSkater + 0x4C, in);
    for (std::int32_t i = 0; i < calls; ++i) call_member(kDamp, kSkater);
    return vector(kSkater + 0x4C);
  };
  // At 30 frames a second the frame step does not enter the coasting: a
  // call is a whole retail frame's, word for word.
  fp::pacing() = fp::pacing_for_rate(30, false, false);
  put_u32(kFrameStep, 128);
  EXPECT_EQ(damp({40000, -12000, 3}, 1), (V{38750, -11625, 3}));
  EXPECT_EQ(damp({8191, 20, 0}, 1), (V{5952, 0, 0}));
  // One half-frame sub-tick: 40000 x (1 - sqrt(31/32)) = 629.9 taken off;
  // 6000 loses 94 then 5906 x (1 - sqrt(3/4)) = 791.3; -20 loses 0 then 2.
  fp::pacing() = fp::pacing_for_rate(60, false, false);
  EXPECT_EQ(damp({40000, -12000, 3}, 1), (V{39371, -11812, 3}));
  EXPECT_EQ(damp({6000, 0, -20}, 1), (V{5115, 0, -18}));
  struct Case {
    int rate;
    std::int32_t step, calls;
  };
  const V inputs[] = {{40000, -12000, 3}, {60000, 0, 0}, {6000, 3000, -2000}, {-5000, 0, 100}};
  for (const Case& c : {Case{60, 128, 2}, Case{120, 64, 4}}) {
    fp::pacing() = fp::pacing_for_rate(c.rate, true, true);
    for (const V& in : inputs) {
      put_u32(kFrameStep, 256);
      fp::pacing() = fp::pacing_for_rate(30, false, false);
      const V whole = damp(in, 1);
      fp::pacing() = fp::pacing_for_rate(c.rate, true, true);
      put_u32(kFrameStep, static_cast<std::uint32_t>(c.step));
      const V parts = damp(in, c.calls);
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_LE(std::abs(parts[i] - whole[i]), c.calls) << c.rate << " fps, " << in[0] << ", component " << i;
      }
    }
  }
  // A whole frame or no length at all in a sub-tick: the whole frame's share.
  for (const std::uint32_t step : {0u, 256u, 512u}) {
    put_u32(kFrameStep, step);
    EXPECT_EQ(damp({40000, -12000, 3}, 1), (V{38750, -11625, 3})) << step;
  }
}

}  // namespace
}  // namespace plankrun::testing
