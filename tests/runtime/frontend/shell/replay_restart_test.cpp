// The replay restart record: its reset, the skater swaps in and out with
// counts 1, 2 and -2 and a custom skater, the competition restart, and the
// unlock flags with the reselection on their first difference.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/shell/shell_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Names = std::vector<std::string>;

// Runs the restart routines by address against a small record in guest memory, then checks the
// service calls they made and the bytes they left. The record starts with a signed 16-bit count,
// followed by two character bytes and two costume bytes; a swap in needs a positive count and a
// swap out a negative one. The answers a routine depends on must be set before the call, and
// forget_calls separates the stages of a test. The two unlock flag tests queue their answers in
// replay mode, where the order of the queries decides which answer each one gets.
constexpr std::uint32_t kClear = 0x4AC3F0, kSwapIn = 0x454130, kSwapOut = 0x454300, kRestart = 0x44EA70,
                        kGetFlags = 0x452E40, kReselect = 0x452EC0;
constexpr std::uint32_t kRecord = 0x56B8D4;
constexpr std::uint32_t kManager = 0x56C580;
const char* const kSetActive = "engine_004b0bc0";
const char* const kCurrentCharacter = "engine_004b0c30";
const char* const kSelectCurrent = "engine_004b0d40";
const char* const kCurrentCostume = "engine_004b0c40";
const char* const kSelectCostume = "engine_004b0fe0";
const char* const kSelectCharacter = "engine_004b0e60";

class ReplayRestart : public ShellArena {
 protected:
  // Both vectors need two entries even for a count of 1, since both slots are written whatever the
  // count. Each value is cut to its low byte.
  void record(int count, std::vector<int> characters, std::vector<int> costumes) {
    put_i16(kRecord, count);
    for (std::size_t p = 0; p < 2; ++p) {
      put_u8(kRecord + 2 + p, static_cast<std::uint32_t>(characters[p]));
      put_u8(kRecord + 4 + p, static_cast<std::uint32_t>(costumes[p]));
    }
  }
  Words players() const { return {u8(kRecord + 2), u8(kRecord + 3), u8(kRecord + 4), u8(kRecord + 5)}; }
};

TEST_F(ReplayRestart, TheResetEmptiesTheRecordButKeepsCostumesAndSavedSkaters) {
  record(2, {3, 4}, {1, 2});
  // A marker in the first word of the saved skaters, which the reset must not reach.
  put_u32(0x56B928, 0x12345678);
  call(kClear);
  EXPECT_EQ(i16(kRecord), 0);
  EXPECT_EQ(players(), (Words{0xFF, 0xFF, 1, 2}));
  EXPECT_EQ(i16(kRecord + 6), -1);
  EXPECT_EQ(i16(kRecord + 8), -1);
  EXPECT_EQ(u32(0x56B928), 0x12345678u);
  EXPECT_EQ(call(0x452DE0), 0u);
}

TEST_F(ReplayRestart, SwappingInPutsTheReplaysSkatersInAndKeepsThePlayersOwn) {
  a.host.answers = {{kCurrentCharacter, 7}, {kCurrentCostume, 3}};
  record(1, {4, 9}, {2, 5});
  call(kSwapIn);
  EXPECT_EQ(call_names(), (Names{kSetActive, kCurrentCharacter, kSelectCurrent, kCurrentCostume, kSelectCostume}));
  EXPECT_EQ(args_of(kSelectCurrent), (std::vector<Words>{{kManager, 4}}));
  EXPECT_EQ(args_of(kSelectCostume), (std::vector<Words>{{kManager, 0, 2, 0}}));
  // Character 4 and costume 2 went out to the services, and the answers 7 and 3 took their places
  // in the record.
  EXPECT_EQ(players(), (Words{7, 9, 3, 5}));  // the second player's bytes untouched
  EXPECT_TRUE(assertions().empty());

  // Two players, the second a custom skater (character flag 0x02) whose
  // record in slot 1 is swapped with the player's saved one.
  forget_calls();
  put_u8(0x53A514 + 368 * 12, 0x02);
  a.host.answers["engine_004b1810"] = 1;
  record(2, {4, 12}, {2, 0xFF});
  call(kSwapIn);
  EXPECT_EQ(args_of(kSetActive), (std::vector<Words>{{kManager, 0}, {kManager, 1}}));
  // The costume byte is read as signed, so 0xFF arrives as 0xFFFFFFFF.
  EXPECT_EQ(args_of(kSelectCostume), (std::vector<Words>{{kManager, 0, 2, 0}, {kManager, 1, 0xFFFFFFFF, 0}}));
  EXPECT_EQ(args_of("engine_004b1810"), (std::vector<Words>{{12}}));
  // The first address steps by 128 with the answer of engine_004b1810, the second by 256 with the
  // player. Both are 1 here; the swap out below tells them apart with answer 0 for both players.
  EXPECT_EQ(args_of("engine_0046f3e0"), (std::vector<Words>{{0x56A488 + 128, 0x56B928 + 256, 128}}));
  EXPECT_EQ(assertions(), Words{0x52CE70});  // its words +0x64 and +0x68 are equal

  // A negative count stops the swap in at the assertion, before a character is queried or
  // selected.
  forget_calls();
  put_i16(kRecord, -2);
  call(kSwapIn);
  EXPECT_EQ(call_names(), Names{"assert"});
}

TEST_F(ReplayRestart, SwappingOutRestoresThePlayersOwnCharacter) {
  record(2, {4, 5}, {1, 1});
  call(kSwapOut);
  EXPECT_EQ(call_names(), Names{"assert"});  // not launched yet: nothing to swap back

  forget_calls();
  a.host.answers = {{kCurrentCharacter, 12}, {kCurrentCostume, 2}, {"engine_004b1810", 0}};
  put_u8(0x53A514 + 368 * 12, 0x02);
  record(-2, {4, 5}, {1, 3});
  call(kSwapOut);
  // Two selections for each player: the current character 12 first, then the recorded one, 4 or 5.
  EXPECT_EQ(args_of(kSelectCurrent), (std::vector<Words>{{kManager, 12}, {kManager, 4}, {kManager, 12}, {kManager, 5}}));
  EXPECT_EQ(args_of(kSelectCostume), (std::vector<Words>{{kManager, 0, 1, 0}, {kManager, 1, 3, 0}}));
  EXPECT_EQ(args_of("engine_0046f3e0"),
            (std::vector<Words>{{0x56A488, 0x56B928, 128}, {0x56A488, 0x56B928 + 256, 128}}));
  // Both slots read 12 and 2 because the host gives every query the same answer.
  EXPECT_EQ(players(), (Words{12, 12, 2, 2}));
  EXPECT_EQ(i16(kRecord), -2);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ReplayRestart, TheCompetitionRestartRunsOnlyOnItsLevel) {
  put_text(0x52C8A8, "COMP");
  put_u32(0x56A898, 5);
  call(kRestart);
  EXPECT_TRUE(call_names().empty());  // level 5 is no competition level here
  // Level entries are 428 bytes apart, so the flag of level 5 lies 2140 bytes into the table.
  put_u8(0x53C240 + 428 * 5, 1);
  call(kRestart);
  EXPECT_EQ(call_names(), (Names{"engine_004c4c50", "engine_004c4e30"}));
  EXPECT_EQ(args_of("engine_004c4c50"), (std::vector<Words>{{0x52C8A8}}));
  EXPECT_EQ(texts_of("engine_004c4c50"), std::vector<std::string>{"COMP"});
}

TEST_F(ReplayRestart, TheUnlockFlagsAreTheLowBytesOfFourAnswers) {
  replay();
  // The queries go out for 0x100, 0x80, 0x40 and 0x200 in that order, which fixes the byte each
  // answer lands in; 0x101 is stored as 1.
  script("engine_00416fb0", {1, 0, 2, 0x101});
  call(kGetFlags, 0x20000000);
  EXPECT_EQ(args_of("engine_00416fb0"), (std::vector<Words>{{0x100}, {0x80}, {0x40}, {0x200}}));
  EXPECT_EQ(a.bytes(0x20000000, 4), std::string("\1\0\2\1", 4));
  forget_calls();
  // A null address stops both routines at the assertion, before any unlock query.
  call(kGetFlags, 0);
  call(kReselect, 0);
  EXPECT_EQ(call_names(), (Names{"assert", "assert"}));
  EXPECT_EQ(assertions(), (Words{0x55FE10, 0x55FE10}));
}

TEST_F(ReplayRestart, TheFirstChangedFlagChoosesTheReselection) {
  replay();
  // Character 4 carries only mask 0x80, character 9 both 0x80 and 0x100, so 9 answers to two
  // different flags.
  put_u32(0x53A514 + 368 * 4, 0x80);
  put_u32(0x53A514 + 368 * 9, 0x180);
  struct Case {
    std::vector<std::int32_t> fresh;
    std::vector<Words> characters;
    std::vector<Words> costumes;
  };
  // The old bytes are 1, 0, 1, 1. In the second case bytes 1 and 3 both differ, but byte 1 comes
  // first: its mask picks 4 and 9, and the costume selection that belongs to byte 3 is not made.
  const std::vector<Case> cases = {
      {{1, 0, 1, 1}, {}, {}},                                                      // no change
      {{1, 1, 1, 0}, {{kManager, 0, 4}, {kManager, 0, 9}}, {}},                    // bytes 1 and 3: mask 0x80
      {{1, 0, 1, 0}, {{kManager, 0, 0}}, {{kManager, 0, 2, 1}}},                   // byte 3 alone
      {{2, 0, 1, 1}, {{kManager, 0, 9}}, {}},                                      // 1 to 2 is a change
      {{1, 0, 0, 1}, {}, {}},                                                      // mask 0x40 matches nobody
  };
  // Laid once for all the cases: the reselection must leave the old flags alone, or the third case
  // would see byte 1 change as well.
  put_text(0x20000000, std::string("\1\0\1\1", 4));
  for (const Case& c : cases) {
    forget_calls();
    script("engine_00416fb0", c.fresh);
    call(kReselect, 0x20000000);
    EXPECT_EQ(args_of(kSelectCharacter), c.characters) << c.fresh[0] << c.fresh[1] << c.fresh[2] << c.fresh[3];
    EXPECT_EQ(args_of(kSelectCostume), c.costumes);
  }
}

}  // namespace
}  // namespace plankrun::testing
