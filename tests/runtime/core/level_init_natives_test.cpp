// The level's initialisation and the movie interlude through their natives:
// the play-away reset, the settling of the level around player 0, and the
// requested movie with what it restores afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/support/fault_text.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Names = std::vector<std::string>;
using Words = std::vector<std::uint32_t>;

// Guest addresses of the three routines under test. They are passed to call(), so each routine is
// entered by address and not through its C++ method.
constexpr std::uint32_t kPlayAwayInit = 0x468CF0, kGameInit = 0x469910, kTeardown = 0x46A250;
constexpr std::uint32_t kSkater = 0x40000000;

// Fixture for a level with one player. The generated globals and the object at kSkater are plain
// guest memory, so a test sets a precondition by writing a word and checks the outcome by reading
// it back.
class LevelInit : public KitsArena {
 protected:
  // Game_Init stops when the word at 0x56A858 is zero, so the player object's address is planted
  // before each test. 0x533F3C holds the player count, and 1 is a count that raises no assertion.
  void SetUp() override {
    put_u32(0x56A858, kSkater);
    put_u32(0x533F3C, 1);
  }
  std::uint16_t u16(std::uint32_t address) const { return a.get<std::uint16_t>(address); }
};

TEST_F(LevelInit, PlayAwayInitResetsThePlayStateAndSeedsTheGenerator) {
  replay();
  // Allocation and constructor are given different answers so that the word stored at 0x568614
  // shows which one was kept: 0x42000010 from the constructor, not 0x42000000 from the allocation.
  a.services.scripted["engine_0047fd30"] = {0x42000000};
  a.services.scripted["engine_004564b0"] = {0x42000010};
  // A nonzero filler goes into the seven words first; without it the zero checks below would also
  // pass on memory nobody wrote.
  for (std::uint32_t address : {0x568810u, 0x56E320u, 0x6A059Cu, 0x56A8D0u, 0x568658u, 0x56A8D8u, 0x568604u}) {
    put_u32(address, 0x77);
  }
  call(kPlayAwayInit);
  EXPECT_EQ(call_names(), (Names{"engine_0047fd30", "engine_004564b0", "engine_004b8380", "engine_00489610",
                                 "engine_004629f0", "engine_00492a90", "engine_004bd1e0"}));
  EXPECT_EQ(args_of("engine_0047fd30"), (std::vector<Words>{{84}}));
  EXPECT_EQ(args_of("engine_004564b0"), (std::vector<Words>{{0x42000000, 0, 0}}));
  EXPECT_EQ(u32(0x568614), 0x42000010u);  // the constructor's result
  const std::vector<std::uint16_t> values = {3413, 2275, 2275, 3413, 3413, 2275, 2275, 2275, 2275};
  // Nine 16-bit values lie 24 bytes apart, so entry k is read at 0x533FB4 + 24 * k; entry 3, for
  // instance, is at 0x533FFC and holds 3413.
  for (std::uint32_t k = 0; k < 9; ++k) EXPECT_EQ(u16(0x533FB4 + 24 * k), values[k]) << k;
  for (std::uint32_t address : {0x568810u, 0x56E320u, 0x6A059Cu, 0x56A8D0u, 0x568658u, 0x56A8D8u, 0x568604u}) {
    EXPECT_EQ(u32(address), 0u) << std::hex << address;
  }
  EXPECT_TRUE(assertions().empty());

  // The seed is proved by its effect. Two draws are taken from the state the routine left, then
  // the generator is seeded by hand with 312921176 and must repeat them. Both draws have to come
  // before the reseeding, or they would only be compared with the same known sequence.
  const std::int32_t first = kits->core_kit.random(1000), second = kits->core_kit.random(1000);
  kits->core_kit.initial_rand(312921176);
  EXPECT_EQ(kits->core_kit.random(1000), first);
  EXPECT_EQ(kits->core_kit.random(1000), second);
}

TEST_F(LevelInit, AFailedImageAllocationKeepsNoObjectAndAnOddPlayerCountIsReported) {
  // The allocation has no scripted answer here, which stands for its failure. The constructor must
  // then be skipped and the stale 0x1234 at 0x568614 replaced by zero, not left as a dangling
  // pointer.
  replay();
  put_u32(0x568614, 0x1234);
  put_u32(0x533F3C, 3);
  call(kPlayAwayInit);
  EXPECT_EQ(u32(0x568614), 0u);
  EXPECT_TRUE(args_of("engine_004564b0").empty());
  EXPECT_EQ(assertions(), Words{0x534264});
}

TEST_F(LevelInit, GameInitSettlesTheLevelWithPlayerZeroMovingAndLeavesItAtRest) {
  put_u32(kSkater + 0x30F4, 4096);
  put_u32(kSkater + 0x30F8, static_cast<std::uint32_t>(-2048));
  // Each expected component is twenty times its source in 32 bits: 4096 gives 81920 and -2048
  // gives -40960. 0x7FFFFFFF * 20 is 10 * 2^32 - 20, whose low word is 0xFFFFFFEC.
  put_u32(kSkater + 0x30FC, 0x7FFFFFFF);  // wraps
  put_u32(0x56E310, 5);
  put_u32(0x56DB8C, 1);
  std::vector<Words> velocities;
  // The velocity is sampled inside the hook, at the moment of each engine_00480ff0 call, because
  // the routine zeroes it before returning and nothing would be left to read afterwards.
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name != "engine_00480ff0") return;
    velocities.push_back({u32(kSkater + 0x4C), u32(kSkater + 0x50), u32(kSkater + 0x54)});
  };
  call(kGameInit);
  // Ten entries mean ten settling passes, each of which sees the same full velocity; a pass that
  // changed it or a clear that came too early would alter a later entry.
  EXPECT_EQ(velocities, std::vector<Words>(10, Words{81920, static_cast<std::uint32_t>(-40960), 0xFFFFFFEC}));
  EXPECT_EQ(args_of("engine_00480ff0"), std::vector<Words>(10, Words{0x55FA38}));
  EXPECT_EQ((Words{u32(kSkater + 0x4C), u32(kSkater + 0x50), u32(kSkater + 0x54)}), (Words{0, 0, 0}));
  EXPECT_EQ(u32(0x56868C), 2u);  // FPS_Init ran
  EXPECT_EQ(u32(0x56E310), 0u);
  const Names names = call_names();
  EXPECT_EQ(names.back(), "engine_004be350");
  const auto crowd = std::find(names.begin(), names.end(), "engine_0042f2f0");
  // This has to be an ASSERT: the two checks below step on from the iterator, which must not be
  // the end of the list.
  ASSERT_NE(crowd, names.end());
  EXPECT_EQ(*(crowd + 1), "engine_0042f300");
  EXPECT_EQ(*(crowd + 2), "engine_004cbce0");  // then the streams, recording
}

TEST_F(LevelInit, GameInitWithoutAFirstPlayerStopsNamingTheRoutine) {
  put_u32(0x56A858, 0);
  // The kit method is called directly here, so the RetailFailure reaches fault_text and its
  // message can be compared word for word.
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->core_kit.game_init(); }),
            "Game_Init: the level has no first player's skater object");
}

TEST_F(LevelInit, TheTeardownWithoutARequestDoesNothing) {
  replay();
  // No test value goes into 0x56A94C, the request word that the movie tests fill. The 36 and 3 are
  // telling: with a request pending, the status would become 48 and 0x561BFC would take 36, as the
  // first case of the next test shows.
  put_u32(0x534110, 36);
  put_u32(0x561BFC, 3);
  call(kTeardown);
  EXPECT_TRUE(call_names().empty());
  EXPECT_EQ(u32(0x534110), 36u);
  EXPECT_EQ(u32(0x561BFC), 3u);
}

TEST_F(LevelInit, AMovieOutsideCareerIsFollowedOnlyByTheFadeResetAndTheClear) {
  replay();
  struct Case {
    std::uint32_t status;
    int unlocked;
    std::uint32_t front_end;
  };
  // Status 36 is carried into 0x561BFC, while 48 leaves the 3 there. Status 7 depends on the
  // answer of engine_00452a80, of which only the low byte counts: 1 keeps the 3, but 0x100 has a
  // zero low byte and so gives 7.
  for (const Case& c : {Case{36, 0, 36}, Case{48, 0, 3}, Case{7, 1, 3}, Case{7, 0x100, 7}}) {
    forget_calls();
    a.services.scripted["engine_00452a80"] = {c.unlocked};
    // Any mode other than 1 takes the path without reloading; the career test below writes 1 here.
    put_u32(0x533F38, 2);
    put_u32(0x56A898, 5);
    put_u32(0x56A94C, 11);
    put_u32(0x534110, c.status);
    put_u32(0x561BFC, 3);
    call(kTeardown);
    Names expected = {"engine_0042fed0", "engine_004301b0", "engine_0044bde0", "engine_00454d10"};
    expected.insert(expected.end(), {"engine_004497e0", "engine_004302c0"});
    // The unlock query is made for status 7 alone, and after everything else, so it is appended
    // last.
    if (c.status == 7) expected.push_back("engine_00452a80");
    EXPECT_EQ(call_names(), expected) << c.status;
    EXPECT_EQ(args_of("engine_00454d10"), (std::vector<Words>{{11}}));
    // The request is consumed, so a further teardown would find none and do nothing.
    EXPECT_EQ(u32(0x56A94C), 0u);
    EXPECT_EQ(u32(0x534110), 48u);
    EXPECT_EQ(u32(0x561BFC), c.front_end) << c.status;
    a.services.scripted.clear();
  }
}

TEST_F(LevelInit, ACareerMovieReloadsWhatItDisplaced) {
  replay();
  // The level picks the resource to queue again: 5, 2 and 7 each have one, while level 3 stands
  // for a level with none, where both the clear and the queue call must be absent.
  for (auto [level, resource] : {std::pair{5u, 0x534408u}, std::pair{2u, 0x534410u}, std::pair{7u, 0x534418u},
                                 std::pair{3u, 0u}}) {
    forget_calls();
    put_u32(0x533F38, 1);
    put_u32(0x56A898, level);
    // A recognisable handle, which has to come back as the first argument of engine_004b32f0.
    put_u32(0x537C80, 0xABCD);
    put_u32(0x56A94C, 4);
    put_u32(0x534110, 48);
    call(kTeardown);
    EXPECT_EQ(args_of("engine_00492b20").size(), 1u);
    const std::vector<Words> cleared = resource ? std::vector<Words>{{0xABCD, 1, 0}} : std::vector<Words>{};
    const std::vector<Words> queued = resource ? std::vector<Words>{{resource, 1, 0, 1}} : std::vector<Words>{};
    EXPECT_EQ(args_of("engine_004b32f0"), cleared) << level;
    EXPECT_EQ(args_of("engine_004b37a0"), queued) << level;
    // The career path makes these two calls twice, where a movie outside career makes each once.
    EXPECT_EQ(args_of("engine_004302c0").size(), 2u);
    EXPECT_EQ(args_of("engine_004301b0").size(), 2u);
    const Names names = call_names();
    const auto movie = std::find(names.begin(), names.end(), "engine_00454d10");
    const auto spooler = std::find(names.begin(), names.end(), "engine_004b3df0");
    ASSERT_NE(spooler, names.end());
    // The reload must follow the movie. If the movie call were absent, its iterator would be the
    // end of the list and this comparison would fail too.
    EXPECT_LT(movie, spooler);
    EXPECT_EQ(*(spooler + 1), "engine_00492a90");
    EXPECT_EQ(names.back(), "engine_004302c0");
  }
}

}  // namespace
}  // namespace plankrun::testing
