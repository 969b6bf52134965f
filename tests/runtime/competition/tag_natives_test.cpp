// The two-player tag game through its natives: the catch test's reach, the
// role swap with its banners, and the network start-up that picks "it".

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/competition/competition_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Names = std::vector<std::string>;

constexpr std::uint32_t kSwap = 0x4B8500, kCaught = 0x4B8560, kVersus = 0x4B8B40, kFlagOne = 0x4B8FA0,
                        kFlagTwo = 0x4B8FB0;
constexpr std::uint32_t kIt = 0x56DB5C, kRunner = 0x56DB60, kState = 0x56DB64;
constexpr std::uint32_t kItText = 0x61000000, kRunnerText = 0x61000100, kOpeningText = 0x61000200;

class Tag : public CompetitionArena {
 protected:
  Tag() {
    put_u32(0x533F38, 9);
    put_u32(kIt, kSkater);
    put_u32(kRunner, kSecondSkater);
    a.put_text(kItText, "YOU ARE IT");
    a.put_text(kRunnerText, "RUN");
    a.put_text(kOpeningText, "GET READY");
    put_u32(0x52E470, kItText);
    put_u32(0x52E474, kRunnerText);
    put_u32(0x52E478, kOpeningText);
  }
  // Two separate tallies: the catch reach uses the counted one alone, while the host's choice of
  // "it" adds both.
  void counted(std::uint32_t skater, std::int32_t score) { a.put(skater + 364, score); }
  void landed(std::uint32_t skater, std::int32_t score) { a.put(skater + 680, score); }
};

TEST_F(Tag, TheReachGrowsWithItsCountedScoreAndADistanceEqualToItIsNoCatch) {
  struct Case {
    std::int32_t score;
    std::uint32_t distance;
    bool caught;
  };
  // The reach is 150 + score / 20, at most 250, and the distance must be below it: 1000 gives 200,
  // so 199 catches and 200 does not. A score of 9000 would give 600 but stops at 250, and -2000
  // shrinks the reach to 50.
  for (const Case& c : std::vector<Case>{{0, 149, true}, {0, 150, false}, {1000, 199, true}, {1000, 200, false},
                                         {2000, 249, true}, {9000, 250, false}, {-2000, 49, true}, {-2000, 50, false}}) {
    // A catch swaps the roles and zeroes the scores, so the roles and the chaser's score are laid
    // down again for each case.
    put_u32(kIt, kSkater);
    put_u32(kRunner, kSecondSkater);
    counted(kSkater, c.score);
    a.host.answers["engine_004f53b0"] = c.distance;
    forget_calls();
    call(kCaught);
    EXPECT_EQ(args_of("engine_004904d0").size(), c.caught ? 1u : 0u) << c.score << " " << c.distance;
    EXPECT_EQ(u32(kIt), c.caught ? kSecondSkater : kSkater);
  }
}

TEST_F(Tag, ACatchBailsTheRunnerAndSwapsTheRolesWithNewBanners) {
  counted(kSkater, 700);
  counted(kSecondSkater, 300);
  a.put(0x7FF00400 + 40, 0x55);  // the scratch line is cleared first
  // This 400 is handed on to engine_004f53b0, whose answer of 20 is the distance, well within the
  // reach of 150 + 700 / 20 = 185.
  a.host.answers["engine_004ca940"] = 400;
  a.host.answers["engine_004f53b0"] = 20;
  call(kCaught);
  // The order is part of the check: the vector, its squared length and the root come first, then
  // the bail, then the swap, with both banners out before the one closing call.
  EXPECT_EQ(call_names(), (Names{"engine_004cabf0", "engine_004ca940", "engine_004f53b0", "engine_004904d0",
                                 "engine_0046ce60", "engine_0046ce60", "engine_004736c0", "engine_004736c0",
                                 "engine_004b83b0", "engine_004b83b0", "engine_004de7c0"}));
  EXPECT_EQ(args_of("engine_004cabf0"), (std::vector<Words>{{0x7FF00400, kSkater + 8, kSecondSkater + 8}}));
  EXPECT_EQ(a.host.seen[1].args, (Words{0x7FF00400}));
  // The live host writes nothing into the vector's block, so the second call sees its twelve
  // cleared bytes.
  EXPECT_EQ(a.host.seen[1].text, std::string(12, '\0'));
  EXPECT_EQ(u8(0x7FF00400 + 40), 0);
  EXPECT_EQ(args_of("engine_004f53b0"), (std::vector<Words>{{400}}));
  EXPECT_EQ(args_of("engine_004904d0"), (std::vector<Words>{{kSecondSkater, 0, 0}}));
  EXPECT_EQ(args_of("engine_0046ce60"), (std::vector<Words>{{kSecondSkater}, {kSkater}}));
  EXPECT_EQ(a.host.seen[6].text, "YOU ARE IT");
  EXPECT_EQ(args_of("engine_004b83b0"), (std::vector<Words>{{kSecondSkater, kItText}, {kSkater, kRunnerText}}));
  EXPECT_EQ(a.host.seen[9].text, "RUN");
  EXPECT_EQ(args_of("engine_004de7c0"), (std::vector<Words>{{kSecondSkater, kSkater, 1}}));
  EXPECT_EQ(u32(kIt), kSecondSkater);
  EXPECT_EQ(u32(kRunner), kSkater);
  // Both scores start again from 0, so the new chaser begins with the plain reach of 150.
  EXPECT_EQ(a.i32(kSkater + 364), 0);
  EXPECT_EQ(a.i32(kSecondSkater + 364), 0);

  // A swap by itself changes the roles back.
  forget_calls();
  call(kSwap);
  EXPECT_EQ(u32(kIt), kSkater);
  EXPECT_EQ(args_of("engine_004de7c0"), (std::vector<Words>{{kSkater, kSecondSkater, 1}}));
}

TEST_F(Tag, ASuspendedChaserNeverCatchesAndReplayTakesTheVectorFromTheScript) {
  // A non-zero word here ends the catch test before its first service call, even with a distance
  // of 0.
  put_u32(kSkater + 0x2F64, 1);
  a.host.answers["engine_004f53b0"] = 0;
  call(kCaught);
  EXPECT_TRUE(call_names().empty());

  put_u32(kSkater + 0x2F64, 0);
  replay();
  // The scripted answers fit together: 9 + 16 + 144 = 169, whose root 13 is below the reach of
  // 150.
  a.services.scripted["engine_004cabf0"] = {3, -4, 12};
  a.services.scripted["engine_004ca940"] = {169};
  a.services.scripted["engine_004f53b0"] = {13};
  call(kCaught);
  EXPECT_EQ(a.i32s(0x7FF00400, 3), (std::vector<int>{3, -4, 12}));
  // This has to stop the test on failure, since the next line indexes the second call.
  ASSERT_GE(a.services.calls.size(), 2u);
  const std::string& text = a.services.calls[1].text;
  ASSERT_EQ(text.size(), 12u);
  // Byte 4 is the low byte of the vector's second word, and -4 in little-endian order starts with
  // 0xFC.
  EXPECT_EQ(static_cast<std::uint8_t>(text[4]), 0xFC);
  EXPECT_EQ(args_of("engine_004f53b0"), (std::vector<Words>{{169}}));
  EXPECT_EQ(u32(kIt), kSecondSkater);
}

TEST_F(Tag, TheStartUpShowsTheOpeningOnceTheSessionIsUpAndTheHostPicksTheLowerScore) {
  // Not the tag game, or the front end leaving: nothing.
  put_u32(0x6A3A90, 18);
  put_u32(0x6A18B0, 17);
  // Each pass fails one condition: mode 1 with the front end's word at 0, then mode 9 with that
  // word at 51.
  for (std::uint32_t mode : {1u, 9u}) {
    put_u32(0x533F38, mode);
    put_u32(0x561BFC, mode == 9 ? 51 : 0);
    call(kVersus);
  }
  EXPECT_TRUE(call_names().empty());
  put_u32(0x561BFC, 0);

  put_u32(0x6A18B0, 16);
  call(kVersus);
  EXPECT_EQ(u32(kState), 0u);
  put_u32(0x6A18B0, 17);
  call(kVersus);
  EXPECT_EQ(u32(kState), 1u);
  EXPECT_EQ(args_of("engine_004b83b0"), (std::vector<Words>{{kSkater, kOpeningText}, {kSecondSkater, kOpeningText}}));
  EXPECT_EQ(a.host.seen[0].text, "GET READY");

  // Before the host's choice only the shared word is copied.
  put_u32(kSkater + 0x2CC8, 77);
  forget_calls();
  call(kVersus);
  EXPECT_EQ(u32(kSecondSkater + 0x2CC8), 77u);
  EXPECT_EQ(call_names(), (Names{"engine_004de040"}));
  a.host.answers["engine_004de040"] = 0x100;  // only the low byte answers
  // With 601 the limit of 600 is passed, so it is the zero low byte of the answer that holds the
  // state at 1.
  put_u32(0x5685F4, 601);
  call(kVersus);
  EXPECT_EQ(u32(kState), 1u);

  struct Case {
    std::int32_t landed_one, counted_one, landed_two, counted_two;
    std::uint32_t rnd;
    std::uint32_t it;
  };
  a.host.answers["engine_004de040"] = 1;
  // Landed and counted points are added: 150 against 149 makes the second skater "it", 10 against
  // 11 the first. At 40 each a random number decides, 7 giving the second skater and 8 the first.
  for (const Case& c : std::vector<Case>{{100, 50, 100, 49, 0, kSecondSkater},
                                         {0, 10, 5, 6, 0, kSkater},
                                         {40, 0, 0, 40, 7, kSecondSkater},
                                         {40, 0, 0, 40, 8, kSkater}}) {
    // The choice leaves the state at 2, where the routine does nothing more, so each case goes
    // back to 1.
    put_u32(kState, 1);
    // Exactly 600 is not enough; the choice comes only once the word is above it.
    put_u32(0x5685F4, 600);
    landed(kSkater, c.landed_one);
    counted(kSkater, c.counted_one);
    landed(kSecondSkater, c.landed_two);
    counted(kSecondSkater, c.counted_two);
    a.host.answers["rnd"] = c.rnd;
    call(kVersus);
    EXPECT_EQ(u32(kState), 1u);
    put_u32(0x5685F4, 601);
    forget_calls();
    call(kVersus);
    EXPECT_EQ(u32(kState), 2u);
    EXPECT_EQ(u32(kIt), c.it) << c.landed_one;
    EXPECT_EQ(u32(kRunner), c.it == kSkater ? kSecondSkater : kSkater);
    EXPECT_EQ(args_of("rnd").size(), c.landed_one == 40 ? 1u : 0u);
    EXPECT_EQ(args_of("engine_004b83b0").size(), 2u);
  }
  forget_calls();
  call(kVersus);  // running: nothing more
  EXPECT_TRUE(call_names().empty());
}

TEST_F(Tag, TheFlagRoutinesAnswerTheirBytes) {
  EXPECT_EQ(call(kFlagOne), 0u);
  EXPECT_EQ(call(kFlagTwo), 0u);
  // The answer is 1, not the byte's own 5. Flag one reads the higher of the two bytes and flag two
  // the lower, and setting one does not change the other's answer.
  put_u8(0x56DB69, 5);
  EXPECT_EQ(call(kFlagOne), 1u);
  EXPECT_EQ(call(kFlagTwo), 0u);
  put_u8(0x56DB68, 1);
  EXPECT_EQ(call(kFlagTwo), 1u);
}

}  // namespace
}  // namespace plankrun::testing
