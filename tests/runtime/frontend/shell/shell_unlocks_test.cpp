// The quit combination (its hold time across the tick wrap, one button on
// each pad, the memory-card screen closed), the button wait, the scripted
// action states, and the unlock announcements walked one after another.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/shell/shell_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Names = std::vector<std::string>;

constexpr std::uint32_t kQuit = 0x452D30, kWait = 0x452430, kCheck = 0x452A80, kContinue = 0x452D00;
constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164;
// A hold start of 0 stands for no hold in progress. The quit byte keeps a completed hold, while
// the request byte beside it is a separate way to quit.
constexpr std::uint32_t kTick = 0x56E31C, kQuitByte = 0x561CBC, kQuitRequest = 0x561CBD, kHoldStart = 0x561CC0;
// kCheck stores the status it is given in kSaved, and kContinue ends on that status once no
// announcement is left.
constexpr std::uint32_t kStatus = 0x561BFC, kSaved = 0x561B8C, kOpenLevels = 0x55FD78, kBits = 0x56A68C;

// Buttons lie 16 bytes apart and the held flag is the first byte, so button 14 of pad 1 is at
// 0x56AFF8 + 224 = 0x56B0D8.
std::uint32_t held(std::uint32_t pad, std::uint32_t button) { return pad + 16 * button; }

class ShellUnlocks : public ShellArena {
 protected:
  std::uint32_t quit_at(std::uint32_t tick) {
    put_u32(kTick, tick);
    return call(kQuit);
  }
};

TEST_F(ShellUnlocks, TheQuitCombinationMustBeHeldForMoreThan220Ticks) {
  // From 0xFFFFFF80, 220 ticks later the counter reads 0x5C. The unsigned difference is still 220,
  // so the limit must be tested on the difference and not on the two ticks themselves.
  for (std::uint32_t start : {1000u, 0xFFFFFF80u}) {  // the second wraps during the hold
    put_u8(kQuitByte, 0);
    put_u32(kHoldStart, 0);
    put_u8(held(kPad2, 14), 1);
    put_u8(held(kPad2, 15), 1);
    forget_calls();
    // The first call begins the hold. Measured from a start of 0, tick 1000 would already be past
    // 220 and quit at once.
    EXPECT_EQ(quit_at(start), 0u);
    EXPECT_EQ(quit_at(start + 220), 0u);
    EXPECT_TRUE(call_names().empty());
    EXPECT_EQ(quit_at(start + 221), 1u);
    EXPECT_EQ(call_names(), (Names{"engine_0047ac40", "engine_004e8730", "engine_004e8740", "engine_004e8730",
                                   "engine_004e8740"}));
    EXPECT_EQ(u8(kQuitByte), 1u);
    EXPECT_EQ(quit_at(start + 500), 1u);  // the byte holds it
  }
  // An open memory-card screen is closed first.
  put_u8(kQuitByte, 0);
  put_u32(kHoldStart, 0);
  a.host.answers["engine_0047ac40"] = 0x101;
  // Starts a new hold at tick 10, so the call at 300 sees 290 ticks and quits. Its calls are
  // forgotten to leave the quitting call alone in the log.
  quit_at(10);
  forget_calls();
  quit_at(300);
  EXPECT_EQ(args_of("engine_0047ae10"), (std::vector<Words>{{2}}));
}

TEST_F(ShellUnlocks, OneButtonOnEachPadIsNoCombinationAndTheRequestByteQuits) {
  put_u8(held(kPad1, 14), 1);
  put_u8(held(kPad2, 15), 1);
  // A hold that seems to run since tick 77 would be 923 ticks old at 1000. Buttons split over the
  // pads must not finish it, and they reset it to 0.
  put_u32(kHoldStart, 77);
  EXPECT_EQ(quit_at(1000), 0u);
  EXPECT_EQ(u32(kHoldStart), 0u);
  put_u8(kQuitRequest, 1);
  // The request needs no hold time, and unlike a finished hold it leaves the quit byte at 0.
  EXPECT_EQ(quit_at(5000), 1u);
  EXPECT_EQ(u8(kQuitByte), 0u);
}

TEST_F(ShellUnlocks, TheButtonWaitLatchesTheAwaitedButtonOrTheQuit) {
  struct Case {
    // A nonzero low byte makes the wait ignore the pads and leave their presses in place.
    // Otherwise an accepted press is cleared, so that the next wait does not take it again.
    std::uint32_t flag;
    std::uint32_t players;
    bool pad1, pad2;
    std::uint32_t answer, seen;
    bool pad1_after, pad2_after;
  };
  const std::vector<Case> cases = {
      {0, 1, true, false, 1, 1, false, false},  {0x100, 1, true, false, 1, 1, false, false},  // the low byte counts
      {1, 1, true, false, 0, 0, true, false},   {0, 1, false, true, 0, 0, false, true},       // pad 2 alone in one-player
      {0, 2, false, true, 1, 1, false, false},  {1, 2, true, true, 0, 0, true, true},
  };
  for (const Case& c : cases) {
    put_u32(0x5618C8, 0);
    put_u32(0x533F3C, c.players);
    put_u8(kPad1 + 1, c.pad1);
    put_u8(kPad2 + 1, c.pad2);
    EXPECT_EQ(call(kWait, c.flag), c.answer) << c.flag << c.players << c.pad1 << c.pad2;
    EXPECT_EQ(u32(0x5618C8), c.seen);
    EXPECT_EQ(u8(kPad1 + 1), c.pad1_after ? 1u : 0u);
    EXPECT_EQ(u8(kPad2 + 1), c.pad2_after ? 1u : 0u);
  }
  // Both pads are still pressed from the last case, where flag 1 gave 0. The answer of 1 therefore
  // comes from the quit byte, which overrides the flag.
  put_u8(kQuitByte, 1);
  put_u32(0x5618C8, 0);
  EXPECT_EQ(call(kWait, 1), 1u);
}

TEST_F(ShellUnlocks, InAScriptedRunTheActionStatesAreQueuedValues) {
  replay();
  // One logged call stands for the whole queue of four values. The third, 0x101, reads back as the
  // byte 1.
  script("engine_00489a10", {1, 0, 0x101, 1});
  shell().input_update_action_states();
  EXPECT_EQ((Words{u8(held(kPad1, 3)), u8(held(kPad2, 3)), u8(held(kPad1, 14)), u8(held(kPad2, 14))}),
            (Words{1, 0, 1, 1}));
  EXPECT_EQ(call_names(), Names{"engine_00489a10"});
}

TEST_F(ShellUnlocks, ANewLevelIsAnnouncedBelowEightAndFromTenToTwelve) {
  struct Case {
    std::int32_t highest;
    bool announced;
  };
  // All six answers are above the stored level 4, so the result depends on the range alone: 8, 9
  // and 13 are higher too, yet they change neither the status nor the stored level.
  for (const Case& c : {Case{5, true}, Case{8, false}, Case{9, false}, Case{10, true}, Case{12, true},
                        Case{13, false}}) {
    put_u32(kOpenLevels, 4);
    put_u32(kBits, 0xFF);  // nothing else is pending
    a.host.answers["engine_00415a90"] = static_cast<std::uint32_t>(c.highest);
    put_u32(kStatus, 0);
    EXPECT_EQ(call(kCheck, 30), c.announced ? 1u : 0u) << c.highest;
    EXPECT_EQ(u32(kStatus), c.announced ? 49u : 0u) << c.highest;
    EXPECT_EQ(u32(kOpenLevels), c.announced ? static_cast<std::uint32_t>(c.highest) : 4u) << c.highest;
    // The status to return to is saved even when nothing is announced.
    EXPECT_EQ(u32(kSaved), 30u);
  }
  put_u8(0x6A3B21, 1);
  put_u32(kSaved, 0);
  // The last case would give 0 in any event. The saved word staying 0 is what shows that the check
  // leaves before doing its work.
  EXPECT_EQ(call(kCheck, 31), 0u);
  EXPECT_EQ(u32(kSaved), 0u);
}

TEST_F(ShellUnlocks, TheAnnouncementsComeOneACallInTheirOrder) {
  put_u32(kOpenLevels, 4);
  a.host.answers = {{"engine_00415a90", 5}, {"engine_00415590", 1}, {"engine_00416740", 1}};
  for (std::uint32_t c = 0; c < 20; ++c) put_u8(0x568A6C + 260 * c + 3, 3);  // every top result
  put_u8(0x53A514 + 368 * 5, 0x02);   // a custom skater
  put_u8(0x53A514 + 368 * 6, 0x80);   // the all-gaps character, left out of the tallies
  // Character 6 alone lacks the top result, and statuses 54 and 55 must still come.
  put_u8(0x568A6C + 260 * 6 + 3, 0);
  EXPECT_EQ(call(kCheck, 30), 1u);
  std::vector<std::uint32_t> statuses = {u32(kStatus)};
  std::vector<std::uint32_t> rewarded;
  // The full walk takes 24 calls: one to 53, twenty for the characters, then 54, 55 and 30. The
  // bound of 40 ends the loop if 30 is not reached.
  for (int i = 0; i < 40 && u32(kStatus) != 30; ++i) {
    call(kContinue);
    statuses.push_back(u32(kStatus));
    if (u32(kStatus) == 52) rewarded.push_back(u32(0x55FE0C));
  }
  std::vector<std::uint32_t> expected = {49, 53};
  expected.insert(expected.end(), 20, 52);
  expected.insert(expected.end(), {54, 55, 30});
  EXPECT_EQ(statuses, expected);
  std::vector<std::uint32_t> all(20);
  for (std::uint32_t c = 0; c < 20; ++c) all[c] = c;
  EXPECT_EQ(rewarded, all);
  EXPECT_EQ(u32(kBits), 0x3Cu);
  EXPECT_EQ(args_of("engine_00416f80"), (std::vector<Words>{{0x80}}));
  EXPECT_EQ(args_of("sfx"), (std::vector<Words>{{380, 0x2000, 0}}));
  std::vector<Words> lines;
  for (const Words& args : args_of("printf_log")) {
    // The line at 0x52C600 is logged for status changes and would bury the two that matter here.
    if (args != Words{0x52C600}) lines.push_back(args);  // besides the status changes
  }
  EXPECT_EQ(lines, (std::vector<Words>{{0x52CB00}, {0x52CAC4}}));
  // Nothing is announced again.
  forget_calls();
  // The stored level has caught up with the answer of 5 and the bits of the other announcements
  // are set, so the check finds nothing pending.
  EXPECT_EQ(call(kCheck, 30), 0u);
}

}  // namespace
}  // namespace plankrun::testing
