// The competition's result displays through their natives: the heats left
// unfinished scored before the places are written, the podium and the places
// below it, the prize of the medal tiers newly reached and its figure paid
// once, the medal ceremony on level 7, the level masks, and the final
// ceremony with the character's medals.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/competition/display_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Texts = std::vector<std::string>;

constexpr std::uint32_t kResults = 0x41A780, kWinLose = 0x419DA0, kPrizeMoney = 0x41BA50, kMedals = 0x41A270;
constexpr std::uint32_t kCamera = 0x62000000, kStorage = 0x64000000, kMedalTable = 0x519684;
constexpr std::uint32_t kCharacter = 3;
constexpr std::uint32_t kCareer = 0x568A6C + 260 * kCharacter;
// The bits run downwards in worth, gold lowest. The kinds 10, 11 and 12 passed to the win-lose
// native are these bit numbers.
constexpr std::uint32_t kGold = 1u << 10, kSilver = 1u << 11, kBronze = 1u << 12;

class ResultDisplays : public DisplayArena {
 protected:
  ResultDisplays() {
    put_text_word(0x52E660, "FIRST PLACE");
    put_text_word(0x52E664, "SECOND PLACE");
    put_text_word(0x52E668, "THIRD PLACE");
    put_text_word(0x52E66C, "NO MEDAL");
    put_text_word(0x52E670, "GOLD");
    put_text_word(0x52E674, "SILVER");
    put_text_word(0x52E678, "BRONZE");
    put_text_word(0x52E68C, "PRIZE");
    // Each text carries the low byte of its own word's address, so the string names the word it
    // was read from: 0x52E64C gives "CEREMONY 76" and 0x52E65C gives "CEREMONY 92".
    for (std::uint32_t w = 0x52E63C; w <= 0x52E65C; w += 4) put_text_word(w, "CEREMONY " + std::to_string(w & 0xFF));
    for (std::uint32_t w : {0x52E2EC, 0x52E2F0, 0x52E2F4}) put_text_word(w, "LIFTED " + std::to_string(w & 0xFF));
    put_u32(0x533F38, 1);  // career mode
    put_u32(kSkater + 0x2CC0, kCharacter);
    put_u32(0x56C584, kCharacter);  // the current character
    put_u8(level_record(1), 1);     // level 1 is a competition
    // The prizes for gold, silver and bronze, in that order. The amounts are chosen so that each
    // sum of tiers is different.
    a.put_i32s(level_record(1) + 0x14, {1500, 700, 300});
    put_u8(0x56DCAD, 4);
    put_u8(kObject + 244, 3);  // all heats done
    put_u32(0x5620E0, kCamera);
    // Both engine calls answer with the same storage, so several medals made in one frame overlap.
    // Their fields then show the last one made, and the recorded arguments tell them apart.
    a.host.answers[engine(0x47FD30)] = kStorage;
    a.host.answers[engine(0x4A7C50)] = kStorage;
    put_u32(kStorage, kMedalTable);  // the medal's table, for its update
    // The entry at offset 12 of the table is the medal's update routine; calls through it are what
    // medal_updates counts.
    put_u32(kMedalTable + 12, 0x4A9000);
    // A digit that is still spinning shows this 3, so it can be told from a settled digit as long
    // as the prize has no 3 in that place.
    a.host.answers["rnd"] = 3;
  }
  // Totals in participant order; the ranking follows from them.
  void totals(std::vector<std::uint16_t> values) {
    for (std::uint32_t k = 0; k < 8; ++k) put_u16(participant(k) + 16, values[k]);
  }
  void goal_word(std::uint32_t level, std::uint16_t bits) { put_u16(kCareer + 12 + 2 * level, bits); }
  std::uint32_t medal_updates() const { return static_cast<std::uint32_t>(args_of("vcall_004a9000").size()); }
  std::vector<Words> medals_made() const { return args_of(engine(0x4A7C50)); }
  void results() {
    forget_calls();
    call_member(kResults, kObject);
  }
  // Sets the counter at 176 by hand, so a test can look at a single frame of the prize figure
  // without running those before it.
  void prize_frame(std::int32_t prize, std::uint32_t e) {
    put_u32(kObject + 176, e);
    forget_calls();
    call_member(kPrizeMoney, kObject, prize);
  }
};

TEST_F(ResultDisplays, EachMedalTierNewlyReachedPaysItsPrizeOnce) {
  struct Case {
    std::uint32_t kind;
    std::uint16_t held;
    std::uint32_t prize;
  };
  // A medal pays its own tier and each lower one down to the best already held. Gold over a held
  // bronze gives 1500 + 700 = 2200, and bronze over a held silver gives 0.
  for (const Case& c : std::vector<Case>{{10, kBronze, 1500 + 700},
                                         {10, 0, 1500 + 700 + 300},
                                         {10, kGold, 0},
                                         {11, kBronze, 700},
                                         {11, kGold, 0},
                                         {12, kSilver, 0},
                                         {12, 0, 300}}) {
    goal_word(1, c.held);
    // A medal pointer left from the case before would make the native return at once, as the call
    // after the loop shows.
    put_u32(kObject + 264, 0);
    put_u8(kObject + 362, 1);
    put_u32(kSkater + 0x31E8, 0);
    forget_calls();
    call_member(kWinLose, kObject, c.kind);
    EXPECT_EQ(u32(kObject + 260), c.prize) << c.kind << " " << c.held;
    EXPECT_EQ(u16(kCareer + 14), c.held | (1u << c.kind)) << c.kind;
    EXPECT_EQ(u8(kObject + 362), 0);
    EXPECT_EQ(u32(kSkater + 0x31E8), 1u);
    EXPECT_EQ(u32(kObject + 264), kStorage);
    ASSERT_EQ(medals_made().size(), 1u);
    // The kind is added to 1626, so gold is 1636, silver 1637 and bronze 1638.
    EXPECT_EQ(medals_made()[0].at(1), 1626 + c.kind);
    EXPECT_EQ(a.i16s(kStorage + 0x28, 1), std::vector<int>{2048});
  }
  forget_calls();
  call_member(kWinLose, kObject, 10);  // a medal already: the display acted
  EXPECT_TRUE(call_names().empty());

  // In mode 2 the medal is still made, but the prize word keeps its 55 and the goal word stays 0.
  put_u32(0x533F38, 2);  // outside a career: only the medal
  put_u32(kObject + 264, 0);
  put_u32(kObject + 260, 55);
  goal_word(1, 0);
  call_member(kWinLose, kObject, 11);
  EXPECT_EQ(u32(kObject + 260), 55u);
  EXPECT_EQ(u16(kCareer + 14), 0);
  EXPECT_EQ(u32(kObject + 264), kStorage);
}

TEST_F(ResultDisplays, ThePrizeFigureShowsOnlyItsColumnsAndIsPaidOnce) {
  struct Case {
    std::int32_t prize;
    Texts shown;  // the "$", the digits and the comma after the caption
    std::vector<int> xs;
  };
  // Leading columns stay empty, and the comma goes with the thousands digit. It is drawn last
  // although its x of 256 lies between the digits at 236 and 276.
  for (const Case& c : std::vector<Case>{{1500, {"$", "1", "5", "0", "0", ","}, {176, 236, 276, 296, 316, 256}},
                                         {999, {"$", "9", "9", "9"}, {176, 276, 296, 316}},
                                         {7, {"$", "7"}, {176, 316}}}) {
    // The byte at 362 records that the prize has been paid. Cleared for each case, it lets frame
    // 200 add the prize to both career words and keeps frame 204 from adding it again.
    put_u8(kObject + 362, 0);
    a.put_i32s(kCareer + 4, {100, 40});
    prize_frame(c.prize, 200);
    std::vector<Drawn> lines = drawn();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, "PRIZE");
    EXPECT_EQ(lines[0].scale, 160u);
    Texts shown;
    std::vector<int> xs;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      shown.push_back(lines[i].text);
      xs.push_back(lines[i].x);
    }
    EXPECT_EQ(shown, c.shown) << c.prize;
    EXPECT_EQ(xs, c.xs) << c.prize;
    EXPECT_EQ(a.i32s(kCareer + 4, 2), (std::vector<int>{100 + c.prize, 40 + c.prize}));
    prize_frame(c.prize, 204);
    EXPECT_EQ(a.i32s(kCareer + 4, 2), (std::vector<int>{100 + c.prize, 40 + c.prize})) << "paid twice";
  }
}

TEST_F(ResultDisplays, TheDigitsComeUpFromTheRightWithATickAndAPop) {
  struct Case {
    std::uint32_t e;
    Words ticks;
    std::string units;
    std::uint32_t scale, red;
    std::size_t random;
  };
  // The units digit settles at 20 with sound 52, and the random calls drop from six to five. Its
  // scale peaks in the listed frames at 496 and is back to 256 by 31. Once settled, red is 122
  // plus the counter, as in 122 + 25 = 147, until it rests at 128.
  for (const Case& c : std::vector<Case>{{19, {}, "3", 256, 122, 6},
                                         {20, {52}, "7", 256, 142, 5},
                                         {25, {}, "7", 496, 147, 5},
                                         {28, {}, "7", 352, 150, 5},
                                         {31, {}, "7", 256, 153, 5},
                                         {140, {}, "7", 256, 128, 0}}) {
    prize_frame(7, c.e);
    EXPECT_EQ(sounds(), c.ticks) << c.e;
    const Drawn units = at(316, 180);
    EXPECT_EQ(units.text, c.units) << c.e;
    EXPECT_EQ(units.scale, c.scale) << c.e;
    EXPECT_EQ(units.red, c.red) << c.e;
    EXPECT_EQ(args_of("rnd").size(), c.random) << c.e;
  }
}

TEST_F(ResultDisplays, APlayerBelowThePodiumSeesTheTopThreeAndTheirOwnPlace) {
  totals({500, 900, 800, 700, 600, 400, 300, 200});
  results();
  // The bytes list participants by place, while offset 8 of a participant holds the reverse.
  // Participant 0 with 500 stands fifth, so it appears at index 4 and its own byte is 4.
  EXPECT_EQ(a.bytes(kObject + 236, 8), std::string("\1\2\3\4\0\5\6\7", 8));
  EXPECT_EQ(u8(participant(0) + 8), 4);
  EXPECT_EQ(u8(participant(1) + 8), 0);
  EXPECT_EQ(sounds(), (Words{47}));
  EXPECT_EQ(at(256, 40).text, "NO MEDAL");
  const Drawn second = at(256, 70);
  EXPECT_EQ(second.text, "SKATER 2: SILVER");
  EXPECT_EQ(second.scale, 160u);
  EXPECT_EQ(second.red, 182u);
  EXPECT_EQ(at(256, 120).text, "SKATER 0");
  const Drawn place = at(256, 150);
  EXPECT_EQ(place.text, "5th");
  EXPECT_EQ(place.scale, 384u);
  EXPECT_EQ(place.red, 122u);
  EXPECT_EQ(banners(), 1u);  // no medal to wait for
  EXPECT_TRUE(medals_made().empty());
  // The sound belongs to the first frame alone; a second call with the same state has to be
  // silent.
  results();
  EXPECT_TRUE(sounds().empty());
  put_u8(kObject + 361, 1);  // the closing flash hides the banner
  results();
  EXPECT_EQ(banners(), 0u);
}

TEST_F(ResultDisplays, ACompetitionLeftAfterOneHeatIsScoredForEveryoneFirst) {
  no_bias();
  put_u8(kObject + 244, 1);
  human(0);
  put_u16(heat_score(0, 0), 950);
  for (std::uint32_t k = 1; k < 8; ++k) {
    put_u8(participant(k) + 8, static_cast<std::uint8_t>(k - 1));
    put_u16(heat_score(k, 0), 100);
  }
  results();
  EXPECT_EQ(u8(kObject + 244), 3);
  // Heats not yet skated are filled in from the place each computer holds: participant 1 in place
  // 0 gets 920 twice, participant 3 in place 2 gets 820 twice. The 100 already scored is kept.
  EXPECT_EQ(a.i16s(heat_score(1, 0), 3), (std::vector<int>{100, 920, 920}));
  EXPECT_EQ(a.i16s(heat_score(3, 0), 3), (std::vector<int>{100, 820, 820}));
  EXPECT_EQ(a.i16s(heat_score(0, 0), 3), (std::vector<int>{950, 0, 0}));  // the human keeps his run
  // The total is the sum of the best two heats, 920 + 920 = 1840, with the 100 dropped. The human
  // has 950 + 0 and falls behind all seven computers.
  EXPECT_EQ(u16(participant(1) + 16), 1840);
  EXPECT_EQ(u16(participant(0) + 16), 950);
  EXPECT_EQ(u8(participant(0) + 8), 7);
  EXPECT_EQ(at(256, 150).text, "8th");
}

TEST_F(ResultDisplays, TheWinnerGetsAMedalItsPrizeAndTheLevelMasks) {
  totals({990, 900, 800, 700, 600, 400, 300, 200});
  goal_word(1, kBronze);
  // Together with level 1 this makes four competition levels, but there are three mask words.
  // Level 11 must be left out, or its mask would land in the word after them.
  for (std::uint32_t level : {4u, 9u, 11u}) put_u8(level_record(level), 1);  // a fourth competition level
  put_u32(kObject, 0x518738);
  results();
  EXPECT_EQ(at(256, 40).text, "FIRST PLACE");
  EXPECT_EQ(sounds(), (Words{222, 48}));
  EXPECT_EQ(u32(kObject + 264), kStorage);
  EXPECT_EQ(u32(kObject + 260), 2200u);
  EXPECT_EQ(u32(kObject + 248), 1u << 1);
  EXPECT_EQ(medal_updates(), 1u);
  EXPECT_EQ(a.i32s(0x55FE1C, 3), (std::vector<int>{1 << 1, 1 << 4, 1 << 9}));
  EXPECT_EQ(u32(kObject), 0x518738u);  // the object after the three masks is left alone
  // The prize is paid in the first frame, before the figure has finished counting on the screen.
  // The bronze was held, so 1500 + 700 is added to both words.
  EXPECT_EQ(a.i32s(kCareer + 4, 2), (std::vector<int>{2200, 2200}));
  EXPECT_EQ(at(316, 180).text, "3");  // the prize figure, still counting
  EXPECT_EQ(banners(), 0u);             // the new medal is younger than 40 frames

  // At an age of 40 the banner may appear. The second frame must not make another medal, repeat
  // the sounds or pay again.
  put_u32(kStorage + 0xFC, 40);
  results();
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(medals_made().size(), 0u);
  EXPECT_EQ(a.i32s(kCareer + 4, 2), (std::vector<int>{2200, 2200}));
  EXPECT_EQ(banners(), 1u);
}

TEST_F(ResultDisplays, OnLevelSevenTheMedalIsLiftedOnceTheCounterReaches181) {
  put_u32(0x56A898, 7);
  put_u8(level_record(7), 1);
  a.put_i32s(level_record(7) + 0x14, {1000, 500, 200});
  totals({990, 900, 800, 700, 600, 400, 300, 200});
  put_u32(kStorage + 0xFC, 12);
  // The last frame before the ceremony. The medal's age is pushed back from 12 to 0 in this phase,
  // and the prize figure is still shown.
  put_u32(kObject + 176, 180);
  results();
  EXPECT_EQ(u32(kStorage + 0xFC), 0u);  // its age held
  EXPECT_EQ(u32(0x561B74), 0u);
  EXPECT_EQ(at(256, 160).text, "PRIZE");
  put_u32(kObject + 176, 181);
  results();
  EXPECT_EQ(u32(0x561B74), 1u);
  EXPECT_EQ(sounds(), (Words{222, 48}));
  // Moves the medal's word at 0xE0 on by hand to reach the lifted stage in one call, instead of
  // stepping through the frames between.
  a.put<std::int32_t>(kStorage + 0xE0, 0x9000);
  results();
  EXPECT_EQ(a.i16s(kStorage + 0xEA, 2), (std::vector<int>{2, 2}));
  EXPECT_EQ(a.i32(kStorage + 0x0C), 0x4000);
  EXPECT_EQ(at(256, 175).text, "LIFTED 240");
  for (const Drawn& d : drawn()) EXPECT_NE(d.text, "PRIZE");  // no figure during the ceremony
}

TEST_F(ResultDisplays, WithoutTheMedalsModelTheScreenStaysEmptyButThePlacesAreWritten) {
  // The value 255 means that no model is loaded. The ranking comes before that check, so
  // participant 0 still gets place 7 although nothing is drawn or played.
  put_u8(0x56DCAD, 255);
  totals({100, 900, 800, 700, 600, 400, 300, 200});
  results();
  EXPECT_EQ(u8(participant(0) + 8), 7);
  EXPECT_TRUE(drawn().empty());
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(u32(kObject + 264), 0u);
  EXPECT_EQ(banners(), 0u);
}

TEST_F(ResultDisplays, TheCeremonyShowsTheCareersMedalsAndAssertsForEmptySlots) {
  goal_word(4, kGold);
  put_u8(level_record(4), 1);
  forget_calls();
  call_member(kMedals, kObject);
  EXPECT_EQ(at(256, 180).text, "CEREMONY 92");
  ASSERT_EQ(medals_made().size(), 1u);
  EXPECT_EQ(medals_made()[0].at(1), 1636u);
  EXPECT_EQ(a.i16s(kStorage + 0xEA, 1), std::vector<int>{5});
  EXPECT_EQ(a.i16s(kStorage + 0xF2, 1), std::vector<int>{-30});
  // One gold fills one slot, and the rest of the display reports four assertions. They come back
  // on the next frame, when no new medal is made, so they do not depend on the making.
  EXPECT_EQ(assertions(), (Words{0x5348BC, 0x5348BC, 0x525834, 0x525828}));
  EXPECT_EQ(medal_updates(), 1u);
  forget_calls();
  call_member(kMedals, kObject);
  EXPECT_EQ(assertions(), (Words{0x5348BC, 0x5348BC, 0x525834, 0x525828}));  // every frame
  EXPECT_TRUE(medals_made().empty());
}

TEST_F(ResultDisplays, AllGoldsBringThreeGoldMedalsSideBySide) {
  // Each competition level has its gold, so no slot is empty and the assertions of the test above
  // do not appear.
  for (std::uint32_t level : {1u, 4u, 9u}) {
    put_u8(level_record(level), 1);
    goal_word(level, kGold);
  }
  forget_calls();
  call_member(kMedals, kObject);
  EXPECT_EQ(at(256, 200).text, "CEREMONY 76");
  EXPECT_EQ(sounds(), (Words{222, 48}));
  EXPECT_EQ(medals_made().size(), 3u);
  for (const auto& words : medals_made()) EXPECT_EQ(words.at(1), 1636u);
  // The single medal of the test above stood at -30. With three in the row the shared storage ends
  // up holding the last position, 30.
  EXPECT_EQ(a.i16s(kStorage + 0xF2, 1), std::vector<int>{30});  // the last one made
  EXPECT_EQ(a.i16s(kStorage + 0x28, 1), std::vector<int>{1536});
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(medal_updates(), 3u);
}

}  // namespace
}  // namespace plankrun::testing
