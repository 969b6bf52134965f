// The shell's status word with its entry flag, the replay tests, the run
// reset, the text helpers, and the entries answered by their entry alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/shell/shell_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kSetStatus = 0x44B1F0, kReplayPlaying = 0x452DE0, kRestartCompFrig = 0x44B470;
constexpr std::uint32_t kStatus = 0x561BFC, kEntryFlag = 0x5616D8, kGameMode = 0x533F38;

// Each row is an address, a name, the kind of call and the number of arguments. Kind 2 marks the
// routines that take an object, which the tests run through method(), and the object is not
// counted: CMenu__new has 6 besides its menu. Kind 0 marks plain calls.
TEST(ShellRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x44A060, "Font_BaseDestruct", 2, 0},        {0x44B180, "Front_DemoFont_Construct", 0, 0},
      {0x44B1F0, "Front_SetStatus", 0, 2},          {0x44B240, "Front_PrintDemo", 0, 0},
      {0x44B320, "Front_DemoModeBlink", 0, 0},      {0x44B3A0, "Front_DisplayScreen", 0, 1},
      {0x44B470, "RestartCompFrig", 0, 0},          {0x44B570, "Horse_DisplayWords", 0, 1},
      {0x44B640, "CMenu__new", 2, 6},               {0x44B6F0, "CMenu__destruct", 2, 1},
      {0x44B710, "CMenu__delete", 2, 0},            {0x44B720, "CMenu__CentreY", 2, 0},
      {0x44B770, "CMenu__SetLine", 2, 1},           {0x44B7B0, "CMenu__Reset", 2, 0},
      {0x44B800, "CMenu__FindEntry", 2, 1},         {0x44B890, "CMenu__AddEntry", 2, 1},
      {0x44B920, "CMenu__EntryOn", 2, 1},           {0x44B940, "CMenu__EntryOff", 2, 1},
      {0x44B960, "CMenu__IsEntryOn", 2, 1},         {0x44B980, "CMenu__Enable", 2, 1},
      {0x44B9A0, "CMenu__Disable", 2, 1},           {0x44B9C0, "CMenu__IsEntryShown", 2, 1},
      {0x44B9E0, "CMenu__SetEntryHeight", 2, 2},    {0x44BA00, "CMenu__ChoiceIs", 2, 1},
      {0x44BA20, "CMenu__PositionOf", 2, 3},        {0x44BA90, "CMenu__Display", 2, 0},
      {0x44BBC0, "CMenu__Update", 2, 0},            {0x44BDE0, "Front_ClearScreen", 0, 0},
      {0x44BE50, "Front_Init", 0, 0},               {0x44C650, "Front_DeleteMenu", 0, 1},
      {0x44C670, "Front_DeleteMenus", 0, 0},        {0x44DDA0, "Front_PollButtons", 0, 4},
      {0x44EA70, "Front_ReplayRestart", 0, 0},      {0x452430, "Front_WaitForButton", 0, 1},
      {0x452A80, "Front_CheckUnlocks", 0, 1},       {0x452D00, "Front_UnlockContinue", 0, 0},
      {0x452D30, "Front_QuitCombo", 0, 0},          {0x452DC0, "Front_QuitComboReset", 0, 0},
      {0x452DD0, "Front_QuitComboSet", 0, 0},       {0x452DE0, "Front_ReplayPlaying", 0, 0},
      {0x452E40, "Front_GetUnlockFlags", 0, 1},     {0x452EC0, "Front_ReselectAfterUnlockChange", 0, 1},
      {0x454130, "Front_ReplaySwapSkatersIn", 0, 0}, {0x454300, "Front_ReplaySwapSkatersOut", 0, 0},
      {0x4AC3F0, "Front_ClearGVideoRestartData", 0, 0}, {0x4DE150, "NetGame_ModeUsesNet", 0, 0},
  });
}

class ShellStatus : public ShellArena {};

TEST_F(ShellStatus, ANewStatusIsLoggedAndEveryStatusRaisesTheEntryFlag) {
  // The status is the second argument. The log line depends on whether it differs from the stored
  // word, so the first call logs and the repeat does not.
  call(kSetStatus, 1234, 14);
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x52C600}}));
  EXPECT_EQ(u32(kStatus), 14u);
  EXPECT_EQ(u32(kEntryFlag), 1u);
  // The flag is cleared by hand so that the second call can be seen to raise it again, although
  // the status stays at 14.
  put_u32(kEntryFlag, 0);
  call(kSetStatus, 0, 14);
  EXPECT_EQ(args_of("printf_log").size(), 1u);  // no change, no line
  EXPECT_EQ(u32(kEntryFlag), 1u);
}

TEST_F(ShellStatus, AReplayPlaysWhenItsFrameWordIsPositiveOutsideTheDemo) {
  struct Case {
    int frame;
    std::uint32_t demo;
    std::uint32_t playing;
  };
  // The frame word is signed and 16 bits wide: 0x7FFF is the largest playing value, and -32768
  // must not be taken for a large positive one. The demo byte overrules even a positive frame.
  for (const Case& c : {Case{1, 0, 1}, Case{0x7FFF, 0, 1}, Case{0, 0, 0}, Case{-1, 0, 0}, Case{-32768, 0, 0},
                        Case{5, 1, 0}}) {
    put_i16(0x56B8D4, c.frame);
    put_u8(0x561990, c.demo);
    EXPECT_EQ(call(kReplayPlaying), c.playing) << c.frame << " " << c.demo;
  }
}

TEST_F(ShellStatus, TheReplayLevelFlagIsAReplayOrACareerCompetition) {
  struct Case {
    std::uint32_t replay;
    std::uint32_t competition;
    std::uint32_t mode;
    bool flag;
  };
  // The level number selects a record of 428 bytes, so the competition byte is written into record
  // 4 below.
  put_u32(0x561C90, 4);
  // A replay sets the flag in any mode, shown here with mode 2. A competition level sets it only
  // in career mode 1, so the last case, the same level in mode 2, is false.
  for (const Case& c : {Case{1, 0, 2, true}, Case{0, 0, 1, false}, Case{0, 1, 1, true}, Case{0, 1, 2, false}}) {
    put_u8(0x560080, c.replay);
    put_u8(0x53C240 + 428 * 4, c.competition);
    put_u32(kGameMode, c.mode);
    EXPECT_EQ(shell().replay_level_flag(), c.flag) << c.replay << c.competition << c.mode;
  }
}

TEST_F(ShellStatus, TheRunResetClearsTheRunStateAndInACompetitionFindsTheFirstRestart) {
  const Words cleared = {0x561730, 0x56A854, 0x568680, 0x568660, 0x568630, 0x56867C,
                         0x568A60, 0x568A64, 0x568A20, 0x56A8C0};
  // Every word starts from a filled pattern, since a zero found afterwards would otherwise not
  // show that the reset wrote it.
  for (std::uint32_t at : cleared) put_u32(at, 0xAAAAAAAA);
  put_u8(0x561BE4, 0x55);
  put_u32(kGameMode, 1);
  call(kRestartCompFrig);
  for (std::uint32_t at : cleared) EXPECT_EQ(u32(at), 0u) << std::hex << at;
  EXPECT_EQ(u8(0x561BE4), 0u);
  EXPECT_EQ(u32(0x568814), 1u);
  // In career mode the reset ends with the cleared state and looks up no restart. Mode 7 below
  // goes on to the lookup.
  EXPECT_TRUE(call_names().empty());

  put_u32(kGameMode, 7);
  put_u32(0x56867C, 3);  // cleared before the lookup: the table's first entry is used
  put_u32(0x56E1B8, 0x20000000);
  put_text(0x20000000, "START");
  call(kRestartCompFrig);
  // The word at 0x56E208 has not been set yet, so the assertion comes first. It does not stop the
  // routine, and the first table entry is still passed on. Once the word is 2 the same reset runs
  // without the assertion.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"assert", "engine_004c4c50"}));
  EXPECT_EQ(assertions(), Words{0x52C624});
  EXPECT_EQ(args_of("engine_004c4c50"), (std::vector<Words>{{0x20000000}}));
  EXPECT_EQ(texts_of("engine_004c4c50"), std::vector<std::string>{"START"});
  forget_calls();
  put_u32(0x56E208, 2);
  call(kRestartCompFrig);
  EXPECT_EQ(call_names(), std::vector<std::string>{"engine_004c4c50"});
}

TEST_F(ShellStatus, NamesCompareWithoutCaseUpToTheirEndOrTheCount) {
  struct Case {
    const char* a;
    const char* b;
    std::uint32_t count;
    bool equal;
  };
  // The comparison stops at the count or at the end of the texts, whichever comes first. "abcX"
  // and "abcY" match for 3 characters and differ at the fourth, and a count of 9 does no harm to a
  // three-character name. A count of 0 compares nothing and gives equal, while 0xFFFFFFFF in
  // effect means no limit.
  for (const Case& c : {Case{"Resume", "rESUME", 0xFFFFFFFF, true}, Case{"Quit", "Quit!", 0xFFFFFFFF, false},
                        Case{"abcX", "abcY", 3, true}, Case{"abcX", "abcY", 4, false}, Case{"[x]", "[X]", 9, true},
                        Case{"", "", 0xFFFFFFFF, true}, Case{"a", "b", 0, true}}) {
    put_text(0x20000000, c.a);
    put_text(0x20000100, c.b);
    EXPECT_EQ(shell().names_equal(0x20000000, 0x20000100, c.count), c.equal) << c.a << " " << c.b;
  }
  // Address 0 stands for no name. Two missing names are equal, and a missing one never equals a
  // present one on either side.
  EXPECT_TRUE(shell().names_equal(0, 0, 0xFFFFFFFF));
  EXPECT_FALSE(shell().names_equal(0, 0x20000000, 0xFFFFFFFF));
  EXPECT_FALSE(shell().names_equal(0x20000000, 0, 0xFFFFFFFF));
}

TEST_F(ShellStatus, TheTextHelpersSendTheirWords) {
  // The word is filled with ones first, so the result shows that only its lowest byte was written
  // and the three after it were left alone.
  put_u32(0x20000000, 0xFFFFFFFF);
  shell().sprintf_to(0x20000000, "");
  EXPECT_EQ(u32(0x20000000), 0xFFFFFF00u);
  // Colour and justification are cut to one byte, so 0x1B6 is sent as 0xB6 and 0x102 as 2. The x
  // of a line is sent as a full signed word, so -4 arrives as 0xFFFFFFFC.
  shell().mess_rgb(0x1B6, 0x84, 0x24);
  shell().mess_justify(0x102);
  shell().mess_line(-4, 9, "HI");
  shell().play(145, 0x2000);
  EXPECT_EQ(args_of("engine_00473580"), (std::vector<Words>{{0xB6, 0x84, 0x24, 0}}));
  EXPECT_EQ(args_of("engine_004734b0"), (std::vector<Words>{{2}}));
  EXPECT_EQ(args_of("engine_004739e0"), (std::vector<Words>{{0xFFFFFFFC, 9, 0x7FF00400, 0}}));
  EXPECT_EQ(texts_of("engine_004739e0"), std::vector<std::string>{"HI"});
  // mess_line takes a host string, so it has to copy the text with its closing zero into guest
  // scratch memory and pass that address on.
  EXPECT_EQ(a.bytes(0x7FF00400, 3), std::string("HI\0", 3));
  EXPECT_EQ(args_of("sfx"), (std::vector<Words>{{145, 0x2000, 0}}));
}

TEST_F(ShellStatus, TheEntriesWithoutAMethodAnswerFromGuestWords) {
  // Modes 5, 8 and 9 are the ones that use the network. Running through all of 0 to 11 also checks
  // the neighbours of each.
  for (std::uint32_t mode = 0; mode < 12; ++mode) {
    put_u32(0x561C74, mode);
    EXPECT_EQ(call(0x4DE150), mode == 5 || mode == 8 || mode == 9 ? 1u : 0u) << mode;
  }
  put_u32(0x561CBC, 0xAAAAAA00);
  call(0x452DD0);
  EXPECT_EQ(u32(0x561CBC), 0xAAAAAA01u);  // the quit byte alone
  call(0x452DC0);
  EXPECT_EQ(u32(0x561CBC), 0xAAAAAA00u);
  // The base destructor only replaces the first word of the object and returns 0. It frees
  // nothing, which the empty call list at the end confirms.
  put_u32(0x20000000, 0x5189F4);
  EXPECT_EQ(method(0x44A060, 0x20000000), 0u);
  EXPECT_EQ(u32(0x20000000), 0x5184B4u);
  EXPECT_TRUE(call_names().empty());
}

}  // namespace
}  // namespace plankrun::testing
