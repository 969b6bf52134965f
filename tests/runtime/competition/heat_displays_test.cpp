// The competition's heat displays through their natives: the judging counter
// stepping the judges' scores, their ticks, the fade of the dropped pair and
// the heat score; the standings revealed row by row, the totals of the two
// best heats and the re-sorting; the intro line's scroll and the heading.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/competition/display_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Texts = std::vector<std::string>;

constexpr std::uint32_t kStart = 0x41B8B0, kJudging = 0x41B590, kMarquee = 0x41AF40;

class HeatDisplays : public DisplayArena {
 protected:
  HeatDisplays() {
    put_text_word(0x52E67C, "STANDINGS");
    put_text_word(0x52E680, "HEAT");
    put_text_word(0x52E684, "TOTAL");
    put_text_word(0x52E688, "PLAYER %d NEXT");
    put_text_word(0x52E690, "PLAYER %d HEAT %d");
    put_text_word(0x52E694, "JUDGING");
    put_text_word(0x52E698, "JUDGE");
    put_text_word(0x52E69C, "PLAYER %d GO");
    put_text_word(0x52E6A0, "PLAYER %d");
    put_text_word(0x52E6A4, "SCORE");
    put_u8(participant(0) + 9, 0);
  }
  void judged(std::uint32_t e) {
    put_u32(kObject + 168, e);
    forget_calls();
    call_member(kJudging, kObject);
  }
  void marquee(std::uint32_t n) {
    put_u32(kObject + 172, n);
    forget_calls();
    call_member(kMarquee, kObject);
  }
  void scores(std::uint32_t k, std::uint16_t s0, std::uint16_t s1, std::uint16_t s2) {
    put_u16(heat_score(k, 0), s0);
    put_u16(heat_score(k, 1), s1);
    put_u16(heat_score(k, 2), s2);
  }
  std::size_t count_at_x(int x) const {
    std::size_t n = 0;
    for (const Drawn& d : drawn()) n += d.x == x ? 1 : 0;
    return n;
  }
};

TEST_F(HeatDisplays, TheJudgingCounterRevealsEachJudgeWithATickAndFadesTheDroppedPair) {
  put_u8(kObject + 244, 1);
  for (std::uint32_t j = 0; j < 5; ++j) a.put<std::int16_t>(kObject + 224 + 2 * j, std::vector<int>{80, 75, 90, 60, 70}[j]);
  put_u8(kObject + 234, 2);
  put_u8(kObject + 235, 3);
  struct Case {
    std::uint32_t e;
    std::size_t scores;
    Words sounds;
    std::uint32_t dim;
  };
  for (const Case& c : std::vector<Case>{{0, 0, {}, 122},
                                         {1, 1, {52}, 122},
                                         {16, 2, {52}, 122},
                                         {61, 5, {52}, 122},
                                         {75, 5, {}, 122},
                                         {76, 5, {}, 118},
                                         {100, 5, {51}, 22}}) {
    put_u8(kObject + 182, 0);
    judged(c.e);
    EXPECT_EQ(count_at_x(310), c.scores) << c.e;
    EXPECT_EQ(sounds(), c.sounds) << c.e;
    EXPECT_EQ(at(150, 130).red, c.dim) << c.e;  // judge 3, dropped
    EXPECT_EQ(at(150, 170).red, 122u) << c.e;   // judge 5, kept
    EXPECT_EQ(at(256, 40).text, "PLAYER 1 HEAT 2");
    EXPECT_EQ(at(150, 90).text, "JUDGE 1");
    EXPECT_EQ(banners(), 1u);
    EXPECT_EQ(count_at_x(355), c.e >= 100 ? 1u : 0u) << c.e;
  }
  EXPECT_EQ(at(310, 90).text, "8.0");
  // The three kept judges' mean: (80 + 75 + 70) / 3.
  EXPECT_EQ(at(200, 195).text, "HEAT 2 SCORE  -  ");
  const Drawn heat = at(355, 195);
  EXPECT_EQ(heat.text, "7.5");
  EXPECT_EQ(heat.scale, 384u);
  EXPECT_EQ((Words{heat.red, heat.green, heat.blue}), (Words{182, 132, 36}));
  EXPECT_EQ(u8(kObject + 182), 1);

  judged(140);  // shown already: no second sound
  EXPECT_TRUE(sounds().empty());
  judged(99);  // a counter below the full fade clears the flag again
  EXPECT_EQ(u8(kObject + 182), 0);
  judged(100);
  EXPECT_EQ(sounds(), (Words{51}));
}

TEST_F(HeatDisplays, TheMarqueeRevealsARowEveryTwentyFramesWithThreeTicks) {
  for (std::uint32_t k = 0; k < 8; ++k) scores(k, static_cast<std::uint16_t>(100 - k), 0, 0);
  marquee(0);
  EXPECT_EQ(at(256, 50).text, "STANDINGS");
  EXPECT_EQ(at(232, 70).text, "    1        2      3        TOTAL");
  EXPECT_EQ(at(30, 80).text, "SKATER 0");
  EXPECT_EQ(at(30, 80).scale, 200u);
  // Nothing revealed: the heat and total cells "-", future heats shifted by 20.
  for (int x : {242, 422, 312, 362}) EXPECT_EQ(count_at_x(x), 8u) << x;
  for (const Drawn& d : drawn()) {
    if (d.x != 30 && d.y >= 80) {
      EXPECT_EQ(d.text, "-") << d.x << " " << d.y;
    }
  }
  EXPECT_TRUE(sounds().empty());

  marquee(1);
  EXPECT_EQ(at(242, 80).text, "10.0");
  EXPECT_EQ(at(422, 80).text, "10.0");
  EXPECT_EQ(at(242, 94).text, "-");
  EXPECT_EQ(sounds(), (Words{52, 52, 52}));
  marquee(21);
  EXPECT_EQ(at(422, 94).text, "9.9");
  EXPECT_EQ(sounds(), (Words{52, 52, 52}));

  marquee(160);
  EXPECT_EQ(u8(kObject + 183), 0);
  EXPECT_EQ(banners(), 0u);
  marquee(161);
  EXPECT_EQ(u8(kObject + 183), 1);
  EXPECT_EQ(banners(), 1u);
}

TEST_F(HeatDisplays, TotalsTakeTheTwoBestHeatsAndEveryCellReSorts) {
  put_u8(kObject + 244, 1);
  scores(3, 60, 60, 90);  // equal first heats count twice: 120, not 150
  scores(5, 100, 50, 0);
  scores(6, 20, 50, 70);
  marquee(200);
  EXPECT_EQ(u16(participant(3) + 16), 120);
  EXPECT_EQ(u16(participant(5) + 16), 150);
  EXPECT_EQ(u16(participant(6) + 16), 120);
  EXPECT_EQ(a.bytes(kObject + 236, 3), std::string("\5\3\6", 3));
  // The grid follows the new order; the names were drawn before it.
  EXPECT_EQ(at(422, 80).text, "15.0");
  EXPECT_EQ(at(422, 94).text, "12.0");
  EXPECT_EQ(at(30, 80).text, "SKATER 0");
  EXPECT_EQ(at(242, 80).text, "0.0");  // the first cell, before the re-sort moved competitor 5 up
  EXPECT_EQ(at(292, 80).text, "5.0");
}

TEST_F(HeatDisplays, TheThirdHeatDimsEachRowsLowestHeatAsItComesUp) {
  put_u8(kObject + 244, 2);
  put_u8(kObject + 245, 1);
  scores(0, 90, 40, 60);
  scores(1, 80, 70, 70);  // a tie: the earlier heat counts lowest
  for (std::uint32_t k = 2; k < 8; ++k) scores(k, 0, 0, 0);
  marquee(5);
  EXPECT_EQ(at(292, 80).red, 102u);  // heat 2 of the first row: 122 - 4 * 5
  EXPECT_EQ(at(242, 80).red, 122u);
  EXPECT_EQ(at(292, 94).red, 122u);  // the second row is not up yet
  marquee(45);
  EXPECT_EQ(at(292, 80).red, 22u);
  EXPECT_EQ(at(292, 94).red, 22u);
  const Drawn current = at(242, 94);  // the current competitor's kept heat
  EXPECT_EQ((Words{current.red, current.green, current.blue}), (Words{182, 132, 36}));
}

TEST_F(HeatDisplays, AReplayNamesThePlayerWhoseRunFollows) {
  put_u8(0x560080, 1);
  put_u8(kObject + 164, 2);
  put_u8(participant(0) + 9, 0);
  marquee(161);
  EXPECT_EQ(at(256, 198).text, "PLAYER 2 NEXT");
  put_u8(participant(0) + 9, 1);  // the last player: the first follows
  marquee(161);
  EXPECT_EQ(at(256, 198).text, "PLAYER 1 NEXT");
  put_u8(kObject + 244, 2);  // after the last heat's last player: nothing
  marquee(161);
  for (const Drawn& d : drawn()) EXPECT_NE(d.y, 198);
}

TEST_F(HeatDisplays, TheIntroLineScrollsInFromTheRightAndStartsAgain) {
  const std::uint32_t line = 0x61000000;
  a.put_text(line, "WELCOME");
  put_u32(kObject + 356, 40);
  call_member(kStart, kObject);
  EXPECT_TRUE(drawn().empty());  // no intro line: nothing drawn, the timer stays
  EXPECT_EQ(u32(kObject + 356), 40u);

  put_u32(kObject + 276, line);
  put_u32(kObject + 356, 764);
  forget_calls();
  call_member(kStart, kObject);
  EXPECT_EQ(drawn().size(), 1u);  // one human: no heading
  EXPECT_EQ(at(-252, 200).text, "WELCOME");
  EXPECT_EQ(u32(kObject + 356), 769u);
  forget_calls();
  call_member(kStart, kObject);
  EXPECT_EQ(at(512, 200).justification, 1u);
  EXPECT_EQ(u32(kObject + 356), 5u);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(HeatDisplays, TheStartSoundPlaysOnceAndTheHeadingGrowsThenTurnsGreen) {
  put_u32(kObject + 276, 0);
  call_member(kStart, kObject);
  EXPECT_EQ(sounds(), (Words{344}));
  forget_calls();
  call_member(kStart, kObject);
  EXPECT_TRUE(sounds().empty());
  put_u8(kObject + 360, 0);
  put_u8(0x560080, 1);
  call_member(kStart, kObject);
  EXPECT_TRUE(sounds().empty());  // never in a replay

  a.put_text(0x61000000, "WELCOME");
  put_u32(kObject + 276, 0x61000000);
  put_u8(kObject + 164, 2);
  put_u8(participant(0) + 9, 1);
  struct Case {
    std::uint32_t t, scale, green;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{{10, 50, 122, "PLAYER 2"},
                                         {100, 200, 122, "PLAYER 2"},
                                         {600, 350, 122, "PLAYER 2"},
                                         {601, 350, 255, "PLAYER 2 GO"}}) {
    put_u32(kObject + 356, c.t);
    forget_calls();
    call_member(kStart, kObject);
    const Drawn heading = at(256, 120);
    EXPECT_EQ(heading.text, c.text) << c.t;
    EXPECT_EQ(heading.scale, c.scale) << c.t;
    EXPECT_EQ(heading.green, c.green) << c.t;
    EXPECT_EQ(heading.justification, 0u);
  }
}

}  // namespace
}  // namespace plankrun::testing
