// LaunchGame through its native, mostly under scripted replay: the screen
// size, the level exit word after the load and after each pass of the level
// loop, and the callees' results come from the script.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/options/host_options.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Names = std::vector<std::string>;
using Words = std::vector<std::uint32_t>;

// The native under test, followed by guest addresses for the objects its callees hand back. The
// resource keeps a pointer to its data at +4.
constexpr std::uint32_t kLaunchGame = 0x46A8D0;
constexpr std::uint32_t kSkater1 = 0x40000000, kSkater2 = 0x40010000;
constexpr std::uint32_t kCharacterRecord = 0x41000000;
constexpr std::uint32_t kResource = 0x42000000, kResourceData = 0x42000100;
constexpr std::uint32_t kLevel = 3;

// Scripted answers are queues used up call by call. Tests that launch more than once run SetUp
// again to refill them, and forget_calls to start a new log.
class Launch : public KitsArena {
 protected:
  void SetUp() override {
    replay();
    put_u32(0x533F38, 2);  // free skate, one player
    put_u32(0x533F3C, 1);
    put_u32(0x56A858, kSkater1);
    put_u32(0x56A85C, 0);
    put_u32(kSkater1 + 0x2CC0, 5);
    put_u32(kResource + 4, kResourceData);
    // The character record is asked for once in each pass, so three answers cover the longest run
    // here.
    script("engine_00416050", {static_cast<int>(kCharacterRecord), static_cast<int>(kCharacterRecord),
                               static_cast<int>(kCharacterRecord)});
    script("engine_004b3680", {static_cast<int>(kResource)});
    // The two values land in the two words whose addresses the call is given: the width, then the
    // height.
    script("engine_004f6d00", {640, 480});
    a.services.scripted["engine_004524a0"] = {0};  // loaded
    // This value becomes the exit word after a pass: 7 restarts the level, while 8 leaves it.
    a.services.scripted["engine_0046a3a0"] = {8};  // one pass, then leave
  }
  // Adds behind answers that are still queued, unlike the plain assignments in SetUp, which
  // replace them. A test whose last launch left answers over must clear the script before it runs
  // SetUp again.
  void script(const std::string& name, std::initializer_list<int> values) {
    auto& queue = a.services.scripted[name];
    queue.insert(queue.end(), values.begin(), values.end());
  }
  // Career_GetCheat's answers for cheats 7, 3, 15, 16, 11, 4 and 8, in the order asked.
  void cheats(int c7, int c3, int c15, int c16, int c11, int c4, int c8) {
    // All seven answers share one queue, so only their order ties them to a cheat. The first four
    // are used before the level loads and the last three after it.
    script("engine_00416980", {c7, c3, c15, c16, c11, c4, c8});
  }
  std::uint16_t u16(std::uint32_t address) const { return a.get<std::uint16_t>(address); }
  int count(const std::string& name) const { return static_cast<int>(args_of(name).size()); }
};

TEST_F(Launch, ALaunchCallsItsRoutinesInOrder) {
  // The 100 for cheat 8 is the body size that fattens nobody; another value would add calls to
  // 48fd60.
  cheats(0, 0, 0, 0, 0, 0, 100);
  a.services.scripted["engine_0046a3a0"] = {7, 8};
  call(kLaunchGame, kLevel);
  const Names expected = {
      "engine_00416980", "engine_00416980", "engine_00416980", "engine_00416980", "engine_004586f0",
      "engine_00458730", "engine_004f6e60", "engine_004f6d00", "engine_004524a0", "engine_004b3680",
      "engine_00416980", "engine_00416980", "engine_00416980",
      // the first pass, its restart, the second pass
      "engine_00416050", "engine_0046a3a0", "printf_log", "engine_00458500", "engine_00448c60", "engine_004691e0",
      "engine_004c8130", "engine_004aa5d0", "engine_004c4e30", "engine_00416050", "engine_0046a3a0",
      // the way out
      "printf_log", "engine_0046a600", "engine_0048b100", "engine_004586f0", "engine_00448c60", "engine_004f6e60"};
  EXPECT_EQ(call_names(), expected);
  // The restart and the final exit log different messages: 0x534468 after the first pass and
  // 0x534438 after the last.
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x534468}, {0x534438}}));
  EXPECT_EQ(args_of("engine_00416050"), (std::vector<Words>{{5}, {5}}));
  EXPECT_EQ(args_of("engine_004b3680"), (std::vector<Words>{{0x5344DC}}));
}

TEST_F(Launch, ViewRecordsComeFromTheScreensUnsignedLowHalves) {
  // Only the low halves count: 0xFFFF8280 gives 0x8280 and 0x10257 gives 0x0257. The halving must
  // be unsigned, since 0x8280 / 2 is 0x4140, while a signed halving would give 0xC140. The odd
  // height 599 rounds down to 299, or 0x012B.
  a.services.scripted["engine_004f6d00"] = {static_cast<int>(0xFFFF8280), 0x10257};
  put_u32(0x534020, 0xCAFEF00D);
  put_u32(0x56A89C, 0x77);
  call(kLaunchGame, kLevel);
  const std::uint16_t w = 0x8280, h = 0x0257, hw = 0x4140, hh = 0x012B;
  // The half-screen records come in pairs. One puts the half value in the first two fields; its
  // partner keeps the full size there and has the half value in the last two.
  const std::vector<std::vector<std::uint16_t>> expected = {
      {w, h, 0, 0}, {hw, h, 0, 0}, {w, h, hw, 0}, {w, hh, 0, 0}, {w, h, 0, hh}};
  for (std::uint32_t k = 0; k < 5; ++k) {
    const std::uint32_t record = 0x533FA8 + 24 * k;
    EXPECT_EQ((std::vector<std::uint16_t>{u16(record), u16(record + 2), u16(record + 4), u16(record + 6)}),
              expected[k])
        << k;
  }
  // Records are 24 bytes apart, so the sixth would start at 0x533FA8 + 5 * 24 = 0x534020.
  EXPECT_EQ(u32(0x534020), 0xCAFEF00Du);  // record 5 is not written
  EXPECT_EQ(u32(0x56A8E8), 0x77u);
  EXPECT_EQ(u32(0x56A898), kLevel);
  EXPECT_EQ(args_of("engine_004f6d00"), (std::vector<Words>{{0x7FF00DE0, 0x7FF00DE4}}));
  EXPECT_EQ(args_of("engine_004f6e60"), (std::vector<Words>{{1}, {2}}));
  EXPECT_EQ(args_of("engine_004586f0"), (std::vector<Words>{{0, 16}, {0, 16}}));
}

TEST_F(Launch, LaunchCheatsSetTheirWordsAndGameModeEightClearsCheatFifteen) {
  struct Case {
    std::uint32_t mode;
    int cheat_value;  // for 7, 3, 15 and 16
    std::uint32_t stat, cheat3, cheat15, remap;
  };
  // An answer of 1 to cheat 7 stores 10, while the other three cheats store 1. Mode 8 drops only
  // the word of cheat 15. The answer 0x100 counts as off because its low byte is 0.
  const Case cases[] = {
      {2, 1, 10, 1, 1, 1},
      {8, 1, 10, 1, 0, 1},
      {2, 0x100, 0, 0, 0, 0},  // only the low byte counts
  };
  for (const Case& c : cases) {
    // Cleared between cases so that a word set by an earlier launch cannot pass for this one's
    // result.
    for (std::uint32_t w : {0x56B7F4u, 0x56A8ECu, 0x56DB8Cu, 0x56A88Cu}) put_u32(w, 0);
    a.services.scripted.clear();
    SetUp();
    put_u32(0x533F38, c.mode);
    cheats(c.cheat_value, c.cheat_value, c.cheat_value, c.cheat_value, 0, 0, 100);
    call(kLaunchGame, kLevel);
    EXPECT_EQ(u32(0x56B7F4), c.stat);
    EXPECT_EQ(u32(0x56A8EC), c.cheat3);
    EXPECT_EQ(u32(0x56DB8C), c.cheat15);
    EXPECT_EQ(u32(0x56A88C), c.remap);
  }
}

TEST_F(Launch, CheatsElevenAndFourAreAppliedAgainAndBodySizeFattensBySkater) {
  // Both bytes start at 9 so that the launch's clearing of them shows.
  a.put<std::uint8_t>(0x56A3A2, 9);
  a.put<std::uint8_t>(0x56A386, 9);
  put_u32(0x56A85C, kSkater2);
  // Only the low byte of the body size is used, so 0x17F reaches 48fd60 as 0x7F, once for each
  // skater present.
  cheats(0, 0, 0, 0, 1, 1, 0x17F);
  call(kLaunchGame, kLevel);
  EXPECT_EQ(args_of("engine_00416a00"), (std::vector<Words>{{11, 1, 1}, {4, 1, 1}}));
  EXPECT_EQ(a.get<std::uint8_t>(0x56A3A2), 0);
  EXPECT_EQ(a.get<std::uint8_t>(0x56A386), 0);
  EXPECT_EQ(args_of("engine_0048fd60"), (std::vector<Words>{{kSkater1, 0x7F, 0, 0}, {kSkater2, 0x7F, 0, 0}}));
  EXPECT_EQ(args_of("engine_00416980"), (std::vector<Words>{{7}, {3}, {15}, {16}, {11}, {4}, {8}}));

  // A body size of 100 fattens nobody; without a second player only the first.
  for (int body : {100, 120}) {
    // With 0x56A85C at zero there is no second skater, so a body size of 120 gives one call rather
    // than two.
    forget_calls();
    put_u32(0x56A85C, 0);
    SetUp();
    cheats(0, 0, 0, 0, 0, 0, body);
    call(kLaunchGame, kLevel);
    EXPECT_EQ(count("engine_0048fd60"), body == 100 ? 0 : 1);
  }
}

TEST_F(Launch, LayoutOneIsOnlyForTwoPlayersOutsideModesSevenAndTen) {
  struct Case {
    std::uint32_t players, mode, layout;
  };
  // The word at 0x56A928 becomes 1 only with two players, and modes 7 and 10 keep it at 0 even
  // then. Mode 7 also makes a single call to 44b470.
  const Case cases[] = {{2, 2, 1}, {2, 7, 0}, {2, 10, 0}, {1, 2, 0}, {2, 9, 1}};
  for (const Case& c : cases) {
    forget_calls();
    SetUp();
    put_u32(0x533F3C, c.players);
    put_u32(0x533F38, c.mode);
    call(kLaunchGame, kLevel);
    EXPECT_EQ(u32(0x56A928), c.layout) << c.players << " " << c.mode;
    EXPECT_EQ(count("engine_0044b470"), c.mode == 7 ? 1 : 0);
    // The way out writes 1 to the player count, so a later launch has to set it again to get two
    // players.
    EXPECT_EQ(u32(0x533F3C), 1u);  // one player on the way out
  }
}

TEST_F(Launch, ExitWordsDrivePassesAndRestarts) {
  struct Case {
    std::initializer_list<int> loop_exits;
    std::uint8_t custom_park;
    std::uint32_t playback;
    int passes;
    Words cleanup_mode;
  };
  // Each 7 starts another pass after a cleanup, so there is always one cleanup fewer than passes.
  // The cleanup's argument is 1 normally and 2 with a custom park. An exit word of 3 leaves just
  // as 8 does.
  const Case cases[] = {
      {{7, 7, 8}, 0, 0, 3, {1}},
      {{7, 3}, 1, 0, 2, {2}},
      {{7, 7}, 0, 1, 1, {}},  // a playback turns 7 into 8
  };
  for (const Case& c : cases) {
    forget_calls();
    // The playback case leaves its second 7 unused, and SetUp only adds to most queues, so old
    // answers are dropped first.
    a.services.scripted.clear();
    SetUp();
    a.services.scripted["engine_0046a3a0"] = c.loop_exits;
    a.put<std::uint8_t>(0x5614C4, c.custom_park);
    put_u32(0x56A89C, c.playback);
    // Starting at 5 proves that the launch itself zeroes these three words.
    for (std::uint32_t w : {0x568A58u, 0x568A5Cu, 0x568630u}) put_u32(w, 5);
    call(kLaunchGame, kLevel);
    EXPECT_EQ(count("engine_0046a3a0"), c.passes);
    const auto cleanups = args_of("engine_00458500");
    EXPECT_EQ(static_cast<int>(cleanups.size()), c.passes - 1);
    for (const Words& words : cleanups) EXPECT_EQ(words, c.cleanup_mode);
    EXPECT_EQ(count("engine_004c4e30"), c.passes - 1);
    EXPECT_EQ(args_of("printf_log").back(), Words{0x534438});
    for (std::uint32_t w : {0x568A58u, 0x568A5Cu, 0x568630u}) EXPECT_EQ(u32(w), 0u);
    // The change is written back to the exit word itself, so code that runs after the launch sees
    // 8 and not the 7 that the loop returned.
    if (c.playback != 0) {
      EXPECT_EQ(u32(0x56A8D0), 8u);
    }
  }
}

TEST_F(Launch, TheLoadQuitSkipsThePassesButNotTheWayOut) {
  for (std::uint8_t demo : {0, 1}) {
    forget_calls();
    SetUp();
    // This word asks to quit during the load. The launch clears it, runs no pass and logs no exit
    // message, but still does the final cleanup. The byte at 0x561990 decides whether 0x561B9C
    // becomes 4 or 1.
    put_u32(0x5618C8, 1);
    a.put<std::uint8_t>(0x561990, demo);
    put_u32(0x52E61C, 0x52F000);
    call(kLaunchGame, kLevel);
    EXPECT_EQ(u32(0x5618C8), 0u);
    EXPECT_EQ(u32(0x561B9C), demo != 0 ? 4u : 1u);
    EXPECT_EQ(count("engine_0046a3a0"), 0);
    EXPECT_EQ(args_of("engine_0046a600"), (std::vector<Words>{{0x5619E0, 0x52F000}}));
    EXPECT_EQ(count("engine_0048b100"), 1);
    EXPECT_TRUE(args_of("printf_log").empty());
  }
}

TEST_F(Launch, AReplayThatFailedToLoadShowsItsMessageAndMakesTheFrameCountNonPositive) {
  struct Case {
    int frames, after;
  };
  // A positive count is negated, while zero and negative counts stay as they are. Working towards
  // the negative side keeps -32768 valid, as its positive counterpart does not fit in 16 bits.
  const Case cases[] = {{5, -5}, {0, 0}, {-7, -7}, {-32768, -32768}, {32767, -32767}};
  constexpr std::uint32_t kFont = 0x43000000;
  for (const Case& c : cases) {
    forget_calls();
    a.services.scripted.clear();
    script("engine_004f6d00", {640, 480});
    // Any nonzero result from the load takes this path; SetUp scripts 0, which means loaded.
    script("engine_004524a0", {9});
    script("engine_0044b000", {static_cast<int>(kFont)});
    a.put<std::int16_t>(0x56B8D4, static_cast<std::int16_t>(c.frames));
    put_u32(0x52E9D0, 0x52F100);
    a.put_text(kFont + 4, "font body");
    // These offsets mark the edges of the copy. With 0x5A in the source and 0 in the target, the
    // bytes at +0x24 and +0x14A must arrive, while +0x22, +0x23 and +0x14B must stay 0. The copy
    // therefore ends with +0x14A.
    for (std::uint32_t at : {0x22u, 0x23u, 0x24u, 0x14Au, 0x14Bu}) a.put<std::uint8_t>(kFont + at, 0x5A);
    put_u32(0x5619E0, 0xC1A55);
    for (std::uint32_t at : {0x22u, 0x23u, 0x24u, 0x14Au, 0x14Bu}) a.put<std::uint8_t>(0x5619E0 + at, 0);
    call(kLaunchGame, kLevel);
    // The message font takes the record from +4 on, but for its class word and the bytes at +0x22 and +0x23.
    EXPECT_EQ(u32(0x5619E0), 0xC1A55u);
    EXPECT_EQ(a.bytes(0x5619E0 + 0x22, 3), std::string("\0\0\x5A", 3));
    EXPECT_EQ(a.bytes(0x5619E0 + 0x14A, 2), std::string("\x5A\0", 2));
    EXPECT_EQ(a.get<std::int16_t>(0x56B8D4), c.after);
    EXPECT_EQ(args_of("engine_0046a600"), (std::vector<Words>{{0x5619E0, 0x52F100}}));
    EXPECT_EQ(args_of("engine_0044ada0"), (std::vector<Words>{{0x5254E0}}));
    EXPECT_EQ(args_of("engine_0044b0a0"), (std::vector<Words>{{0x5254E0}}));
    EXPECT_EQ(a.bytes(0x5619E0 + 4, 10), std::string("font body\0", 10));
    EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x5344E4}}));
    EXPECT_EQ(count("engine_0048b100"), 0);  // no Panel_Uninit on this path
    EXPECT_EQ(count("engine_004b3680"), 0);
    // Even on this path the last call to 4f6e60 has the argument 2, as at the end of a normal
    // launch.
    EXPECT_EQ(args_of("engine_004f6e60").back(), Words{2});
  }
}

TEST_F(Launch, TheNamedResourceBytesAreDecrementedOncePerLaunch) {
  for (std::uint32_t offset : {4u, 9u, 10u, 11u}) a.put<std::uint8_t>(kResourceData + offset, 0);
  a.put<std::uint8_t>(kResourceData + 5, 0);
  // Three passes in one launch: a decrement in each pass would leave 253 rather than 255. Starting
  // from 0 also shows that the byte wraps. The byte at +5 is not among those changed.
  a.services.scripted["engine_0046a3a0"] = {7, 7, 8};
  call(kLaunchGame, kLevel);
  for (std::uint32_t offset : {4u, 9u, 10u, 11u}) EXPECT_EQ(a.get<std::uint8_t>(kResourceData + offset), 255);
  EXPECT_EQ(a.get<std::uint8_t>(kResourceData + 5), 0);
  EXPECT_TRUE(assertions().empty());

  // A missing resource, or one without data, is reported and nothing is read at address 4.
  for (std::uint32_t resource : {0u, kResource}) {
    forget_calls();
    SetUp();
    a.services.scripted["engine_004b3680"] = {static_cast<int>(resource)};
    put_u32(kResource + 4, 0);
    put_u32(8, 0x42000200);
    call(kLaunchGame, kLevel);
    // Each failure reports its own message, 0x5344CC for no resource and 0x5344B8 for a resource
    // whose data pointer is 0, and the launch still runs to its end.
    EXPECT_EQ(assertions(), (Words{resource == 0 ? 0x5344CCu : 0x5344B8u}));
  }
}

TEST_F(Launch, TheCustomParkFreesItsRegionBufferOnTheWayOut) {
  a.put<std::uint8_t>(0x5614C4, 1);
  put_u32(0x5613BC, 2);
  // The word at 0x5613BC selects a 68-byte region record, here number 2, whose first word points
  // to the buffer. It must be zeroed after the free so that the next launch cannot free the buffer
  // again.
  put_u32(0x56D450 + 68 * 2, 0x44000000);
  put_u32(0x563A58, 9);
  call(kLaunchGame, kLevel);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{0x44000000}}));
  EXPECT_EQ(u32(0x56D450 + 68 * 2), 0u);
  EXPECT_EQ(u32(0x563A58), 0u);
  EXPECT_EQ(count("engine_0046a600"), 0);

  // SetUp leaves the custom park byte and the region index alone, so this launch takes the same
  // path with a buffer pointer that is already 0. Nothing is freed, but 0x563A58 is still cleared.
  forget_calls();
  SetUp();
  put_u32(0x563A58, 9);
  call(kLaunchGame, kLevel);
  EXPECT_TRUE(args_of("mem_delete").empty());
  EXPECT_EQ(u32(0x563A58), 0u);
}

TEST_F(Launch, OutsideCareerModeAPassLeavesThePerLevelByteAsItFoundIt) {
  // Live: the host plays the callees and the level loop writes the byte.
  a.services.host = &a.host;
  a.host.answers["engine_00416050"] = kCharacterRecord;
  a.host.answers["engine_004b3680"] = kResource;
  // In live mode no script supplies the exit word, so the hook has to write 8 to 0x56A8D0 itself
  // to end the loop. The byte it changes belongs to this level, at +38 + 3 in the character
  // record.
  a.host.during = [this](const SeenCall& seen) {
    if (seen.name == "engine_0046a3a0") {
      a.put<std::uint8_t>(kCharacterRecord + 38 + kLevel, 0xEE);
      put_u32(0x56A8D0, 8);
    }
  };
  for (std::uint32_t mode : {1u, 2u}) {
    put_u32(0x533F38, mode);
    a.put<std::uint8_t>(kCharacterRecord + 38 + kLevel, 0x11);
    call(kLaunchGame, kLevel);
    // Mode 1 keeps the 0xEE written during the pass; mode 2 gets back the 0x11 that was there
    // before it.
    EXPECT_EQ(a.get<std::uint8_t>(kCharacterRecord + 38 + kLevel), mode == 1 ? 0xEE : 0x11) << mode;
  }
  EXPECT_EQ(a.host.seen.front().name, "engine_00416980");
  // The alternate camera follows the second-camera option before every pass.
  runtime::host_options().second_camera = 1;
  call(kLaunchGame, kLevel);
  EXPECT_EQ(u32(0x56A860), 1u);
  // The second launch shows that the word is also written back to 0, and the option is left off
  // when the test ends.
  runtime::host_options().second_camera = 0;
  call(kLaunchGame, kLevel);
  EXPECT_EQ(u32(0x56A860), 0u);
}

}  // namespace
}  // namespace plankrun::testing
