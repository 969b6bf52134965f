// The option defaults, the controller defaults and the character table's
// start-up state with the run-time reset, through their natives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/natives/native_tables.h"
#include "runtime/bridge/faults.h"
#include "tests/support/kits_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

// Checks the routines that put options, controller maps and the character table into their
// starting state, and how they are registered. Lookups by address and by exported name are
// compared so that both reach the same code. The value tests first fill the guest words with
// something other than the default, then call the routine and read them back. Capture and run-time
// reset work as a pair: the first records the character table, the second restores it, so capture
// has to run while the table is still untouched.
constexpr std::uint32_t kOptionsInit = 0x413F70, kControllerDefaults = 0x413F30, kCapture = 0x417300,
                        kRuntimeReset = 0x417330;
constexpr std::uint32_t kHorseText = 0x41000000;

class OptionDefaults : public KitsArena {
 protected:
  std::uint8_t u8(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
  std::string text(std::uint32_t address) const { return kits->career.bridge.memory.cstring(address, 256); }
};

TEST_F(OptionDefaults, TheRoutinesHaveTheirRows) {
  expect_native_rows({
      {kControllerDefaults, "Options_ResetControllerDefaults", 0, 1},
      {kOptionsInit, "Options_Init", 0, 0},
      {kCapture, "Career_CaptureSkaterDefaults", 0, 0},
      {kRuntimeReset, "Career_ResetRuntimeState", 0, 0},
  });
}

// The career routines stand by their retail names too, but for those the
// game reaches by address alone.
TEST_F(OptionDefaults, CareerRoutinesHaveTheirNamedEntriesButTheAddressOnlyOnes) {
  // A linear search by name; a miss returns the end pointer kEntries + kEntryCount, which the
  // checks below compare against.
  const auto entry = [](const std::string& name) {
    return std::find_if(kitdll::kEntries, kitdll::kEntries + kitdll::kEntryCount,
                        [&](const kitdll::KitEntry& e) { return name == e.name; });
  };
  for (std::uint32_t address : {0x413F70u, 0x414030u, 0x414C50u, 0x416140u, 0x4171E0u, 0x417330u, 0x413C10u}) {
    const kitdll::Native* row = kitdll::find_native(address);
    ASSERT_NE(row, nullptr) << std::hex << address;
    const auto found = entry(row->name);
    ASSERT_NE(found, kitdll::kEntries + kitdll::kEntryCount) << row->name;
    // The same thunk address shows that the name and the guest address lead to one routine, not
    // two copies.
    EXPECT_EQ(found->thunk.address(), row->thunk.address()) << row->name;
  }
  // These names must be missing from the export list. Options_ResetControllerDefaults still has a
  // row by address, as the test above requires, so a missing name does not mean a missing routine.
  for (const char* name : {"Career_ResetSaveImage", "Options_ResetControllerDefaults", "Career_CheckClear",
                           "Career_GiveMoney", "Career_GotAllGaps", "Career_ApplyLoadedSave", "Career_PrepareSave",
                           "Career_ClearGameWithEveryone", "Career_CheatState", "Career_GetCheat",
                           "Career_ToggleCheat", "Career_ApplyCheats", "TrickConfig_InitializeCharacter",
                           "TrickDatabase_ApplyUnlockState"}) {
    EXPECT_EQ(entry(name), kitdll::kEntries + kitdll::kEntryCount) << name;
  }
}

TEST_F(OptionDefaults, OptionsInitWritesEveryDefault) {
  put_u32(0x52EA98, kHorseText);
  a.put_text(kHorseText, "HORSE");
  // A value no default uses, so the loop at the end proves that all twenty bytes were written,
  // entry 0 included.
  for (std::uint32_t c = 0; c < 20; ++c) a.put<std::uint8_t>(0x55FB0E + c, 0xEE);
  // Replaced by 5, the length of "HORSE".
  put_u32(0x55FCC8, 99);
  EXPECT_EQ(call(kOptionsInit), 0u);

  struct Word {
    std::uint32_t address, value;
  };
  // Two settings come with a derived word: 12 * 1365 = 16380 and 6 * 21 = 126. The button maps at
  // 0x55FC0C and 0x55FC1C hold four words per player, each entry starting as its own index.
  for (const Word& w : std::vector<Word>{{0x55FB3C, 12},
                                         {0x52BE44, 16380},
                                         {0x55FB40, 6},
                                         {0x52BE48, 126},
                                         {0x55FCC0, 1},
                                         {0x55FCC4, 1},
                                         {0x55FCC8, 5},
                                         {0x55FC2C, 1},
                                         {0x55FC30, 1},
                                         {0x55FC34, 1},
                                         {0x55FC38, 1},
                                         {0x55FC0C + 4, 1},
                                         {0x55FC0C + 12, 3},
                                         {0x55FC1C + 8, 2}}) {
    EXPECT_EQ(u32(w.address), w.value) << std::hex << w.address;
  }
  EXPECT_EQ(text(0x55FCCC), "HORSE");
  EXPECT_EQ(text(0x55FC5C), "AAA");
  for (std::uint32_t p = 0; p < 2; ++p) {
    EXPECT_EQ(u8(0x55FAF8 + p), 0);
    EXPECT_EQ(u8(0x55FB3A + p), 1);
  }
  // Each character starts as the owner of its own deck, an identity table, while the truck table
  // is filled with 1.
  for (std::uint32_t c = 0; c < 20; ++c) {
    EXPECT_EQ(u8(0x55FB0E + c), c) << "deck owner of " << c;
    EXPECT_EQ(u8(0x55FB22 + c), 1) << "truck of " << c;
  }
}

TEST_F(OptionDefaults, ADefaultHorseTextWithoutItsEndStopsTheGame) {
  put_u32(0x52EA98, kHorseText);
  // No zero byte in the first 256, so the text has no end to be found. The copy must fault rather
  // than take a cut-off word.
  for (std::uint32_t i = 0; i < 256; ++i) a.put<std::uint8_t>(kHorseText + i, 'H');
  // Called on the kit directly, not through the native's address, so the exception reaches
  // EXPECT_THROW.
  EXPECT_THROW(kits->career.options_init(), runtime::MemoryFault);
}

TEST_F(OptionDefaults, AControllerResetLeavesTheOtherPlayerAlone) {
  // 7 is no valid index into a four-button map, so an entry of player 0 that the reset touched
  // would stand out.
  for (std::uint32_t i = 0; i < 4; ++i) put_u32(0x55FC0C + 4 * i, 7);
  put_u32(0x55FC2C, 0);
  put_u32(0x55FC34, 0);
  // The argument is the player. Player 1 owns the second word of each pair, 0x55FC30 and 0x55FC38,
  // and the map 16 bytes after player 0's.
  call(kControllerDefaults, 1);
  EXPECT_EQ(u32(0x55FC2C), 0u);
  EXPECT_EQ(u32(0x55FC34), 0u);
  EXPECT_EQ(u32(0x55FC0C), 7u);
  EXPECT_EQ(u32(0x55FC30), 1u);
  EXPECT_EQ(u32(0x55FC38), 1u);
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(u32(0x55FC1C + 4 * i), i);
}

TEST_F(OptionDefaults, TheRuntimeResetLocksAgainWhatTheRetailDataHadLocked) {
  put_u32(0x53A510 + 368 * 5, 0);
  put_u32(0x53A514 + 368 * 5, 0x18);
  put_u32(0x53A510 + 368 * 6, 1);
  // Captures character 5 locked with flags 0x18 and character 6 unlocked. Called after the changes
  // below, it would record the unlock as the starting state and the reset would keep it.
  call(kCapture);
  // An unlock during play: character 5 becomes playable and the all-open word is set.
  put_u32(0x53A510 + 368 * 5, 1);
  put_u32(0x53A514 + 368 * 5, 0x00);
  put_u32(0x56A8E4, 1);
  put_u32(0x56A88C, 1);
  call(kRuntimeReset);
  EXPECT_EQ(u32(0x53A510 + 368 * 5), 0u);
  EXPECT_EQ(u32(0x53A514 + 368 * 5), 0x18u);
  // Character 6 was open at capture, so the reset restores recorded values rather than locking
  // everyone.
  EXPECT_EQ(u32(0x53A510 + 368 * 6), 1u);
  EXPECT_EQ(u32(0x56A8E4), 0u);
  EXPECT_EQ(u32(0x56A88C), 0u);
  EXPECT_EQ(u32(0x533F9C), 1u);
  EXPECT_EQ(u32(0x533FA0), 1u);
}

}  // namespace
}  // namespace plankrun::testing
