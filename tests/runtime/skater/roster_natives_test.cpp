// The skater roster reached as the game reaches it: by retail address through
// the entry thunks (the manager's methods with the manager as `this`), and by
// name through the Kit hooks for the routines no caller reaches by address.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/natives/native_tables.h"
#include "tests/support/kits_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// The tests plant words at fixed guest addresses, run a routine, then compare its answer, the
// words it left and the assertion texts it reported. The manager's state is one run of tables, so
// an index one past the end of a table lands on the first word of whatever follows. Several tests
// aim at those borders to show that the neighbouring word is neither read nor written. Reports
// pile up from call to call, so a test calls forget_calls before a step whose reports it compares
// alone.
constexpr std::uint32_t kManager = 0x56C580;
// Eight slots of 12 bytes end at 0x56C5E4, where the active slot word sits. Twenty remembered
// costume words of 4 bytes end at 0x56C638, where the loaded blocks begin.
constexpr std::uint32_t kSlots = 0x56C584, kActive = 0x56C5E4, kRemembered = 0x56C5E8, kBlocks = 0x56C638;
// Custom records are 128 bytes apart and go by custom number, or by slot number in a swap. Career
// entries are 260 bytes apart and go by character.
constexpr std::uint32_t kCustomRecords = 0x56A488, kCareer = 0x568A6C;

// Retail entries.
constexpr std::uint32_t kSetActiveSlot = 0x4B0BC0, kCurrentCharacter = 0x4B0C30, kCurrentCostume = 0x4B0C40,
                        kCurrentCustomSlot = 0x4B0C50, kResourceSlot = 0x4B0C60, kGetCostume = 0x4B0CD0,
                        kSelectCurrent = 0x4B0D40, kSelectCharacter = 0x4B0E60, kSelectCostume = 0x4B0FE0,
                        kReleaseAll = 0x4B1150, kFaceBitmap = 0x4B1360, kSlotRecord = 0x4B1430,
                        kSwapCustom = 0x4B14A0, kLoadedBlock = 0x4B1570, kSelectable = 0x4B1630,
                        kModelName = 0x4B1700, kCustomSlotIndex = 0x4B1810, kResetActivePlayer = 0x4B1890,
                        kSelectManagerSlot = 0x4B18A0, kSelectChecked = 0x4B18D0, kMapEnabled = 0x4B1980,
                        kCustomWithFlag = 0x4B19F0;

// Retail assertion texts.
constexpr std::uint32_t kSlotRange = 0x537B88, kCostumeRange = 0x537BB8, kNotCustom = 0x537C30,
                        kNoSuchCustom = 0x537C5C, kNoBuffer = 0x537BE8, kCustomSlotRange = 0x52659C;

// The tests use costume name words at 8 * k, the name text at 0x20, the lock byte at 0x14F, the
// face at 0x150 and the flags at 0x15C. Four costume entries of 8 bytes end exactly where the name
// text starts.
constexpr std::uint32_t record(std::uint32_t c) { return 0x53A3B8 + 368 * c; }
// Field 0 is the slot's character, 4 its custom slot and 8 its costume, so slot(3, 8) is kSlots +
// 44.
constexpr std::uint32_t slot(std::uint32_t s, std::uint32_t field) { return kSlots + 12 * s + field; }

class RosterNatives : public KitsArena {
 protected:
  // A character with the flags word and costume model-name words given.
  void character(std::uint32_t c, std::uint32_t flags, Words names = {0x1000}) {
    a.put(record(c) + 0x15C, flags);
    // Only the entries given are written, so a shorter list leaves the later words of the record
    // as they were.
    for (std::uint32_t k = 0; k < names.size(); ++k) a.put(record(c) + 8 * k, names[k]);
  }
  std::string text(std::uint32_t address) { return a.memory.cstring(address, 256); }
};

TEST_F(RosterNatives, EveryRoutineAnswersAtItsRetailAddressInItsCallingForm) {
  // Rows with 2 are the routines the tests below reach through method(), with the manager as
  // `this`; rows with 0 go through call(). The last number matches the arguments passed besides
  // the manager, such as slot, costume and wrap for kSelectCostume.
  expect_native_rows({
      {kSetActiveSlot, "SkaterManager_SetActiveSlot", 2, 1},
      {kCurrentCharacter, "SkaterManager_CurrentCharacter", 2, 0},
      {kCurrentCostume, "SkaterManager_CurrentCostume", 2, 0},
      {kCurrentCustomSlot, "SkaterManager_CurrentCustomSlot", 2, 0},
      {kResourceSlot, "Skater_GetResourceSlot", 2, 1},
      {kGetCostume, "SkaterManager_GetCostume", 2, 1},
      {kSelectCurrent, "SkaterManager_SelectCurrent", 2, 1},
      {kSelectCharacter, "SkaterManager_SelectCharacter", 2, 2},
      {kSelectCostume, "SkaterManager_SelectCostume", 2, 3},
      {0x4B1140, "SkaterManager_Nop", 0, 0},
      {kReleaseAll, "SkaterManager_ReleaseAllLoaded", 2, 0},
      {kFaceBitmap, "SkaterManager_FaceBitmap", 2, 1},
      {kSlotRecord, "Skater_GetSlotRecord", 2, 1},
      {kSwapCustom, "SkaterManager_SwapCustomRecord", 2, 1},
      {kLoadedBlock, "SkaterManager_LoadedBlock", 2, 1},
      {kSelectable, "SkaterManager_SlotIsSelectable", 2, 1},
      {kModelName, "Skater_SelectModelName", 0, 2},
      {kCustomSlotIndex, "Skater_CustomSlotIndex", 0, 1},
      {kResetActivePlayer, "Skater_ResetActivePlayer", 0, 0},
      {kSelectManagerSlot, "Skater_SelectManagerSlot", 0, 1},
      {kSelectChecked, "SkaterManager_SelectCharacterChecked", 0, 2},
      {kMapEnabled, "Skater_MapEnabledIndex", 0, 1},
      {kCustomWithFlag, "Skater_CustomWithFlag", 0, 1},
  });
}

TEST_F(RosterNatives, SlotsAnswerTheirWordsAndSlotsPastTheTableAnswerZero) {
  a.put<std::int32_t>(slot(0, 0), 6);
  a.put<std::int32_t>(slot(3, 0), 9);
  a.put<std::int32_t>(slot(3, 4), 2);
  a.put<std::int32_t>(slot(3, 8), 1);
  a.put<std::uint32_t>(kActive, 9);  // the word after the slot table: slot 8 would read it
  struct Case {
    std::int32_t slot;
    std::uint32_t character;
    Words assertions;
  };
  // -1 is accepted and answers slot 0's character 6, although the active slot word holds 9. Slot 8
  // must answer 0 and not the 9 lying at kSlots + 96.
  for (const Case& c : {Case{-1, 6, {}}, Case{3, 9, {}}, Case{8, 0, {kSlotRange}}, Case{-2, 0, {kSlotRange}}}) {
    forget_calls();
    EXPECT_EQ(call(kSelectManagerSlot, c.slot), c.character) << c.slot;
    EXPECT_EQ(assertions(), c.assertions) << c.slot;
  }
  forget_calls();
  EXPECT_EQ(method(kResourceSlot, kManager, 8), 0u);
  EXPECT_EQ(method(kGetCostume, kManager, 3), 1u);
  // One report for two calls: slot 8 is out of range, slot 3 is not.
  EXPECT_EQ(assertions(), (Words{kSlotRange}));

  method(kSetActiveSlot, kManager, 3);
  EXPECT_EQ(method(kCurrentCharacter, kManager), 9u);
  EXPECT_EQ(method(kCurrentCostume, kManager), 1u);
  EXPECT_EQ(method(kCurrentCustomSlot, kManager), 2u);
  forget_calls();
  method(kSetActiveSlot, kManager, 8);
  EXPECT_EQ(assertions(), (Words{kSlotRange}));
  // Slot 3 holds character 9, so the 0 shows that slot 3 does not stay current after a bad slot is
  // set.
  EXPECT_EQ(method(kCurrentCharacter, kManager), 0u);
}

TEST_F(RosterNatives, ReChoosingASlotsCharacterChangesOnlyItsCustomSlotWord) {
  character(3, 0x2);
  // Character 7 is the second with flag 0x2, so its custom number is 1. Its second name keeps the
  // remembered costume 1 in range.
  character(7, 0x2, {0x1000, 0x1000});
  a.put<std::int32_t>(kRemembered + 4 * 7, 1);
  method(kSelectCharacter, kManager, 2, 7);
  EXPECT_EQ(a.get<std::int32_t>(slot(2, 0)), 7);
  EXPECT_EQ(a.get<std::int32_t>(slot(2, 4)), 1);
  EXPECT_EQ(a.get<std::int32_t>(slot(2, 8)), 1);

  // Both words are spoiled while the slot still holds character 7. kSelectChecked takes the
  // character first and the slot second, the reverse of kSelectCharacter.
  a.put<std::int32_t>(slot(2, 4), 3);
  a.put<std::int32_t>(slot(2, 8), 0);
  call(kSelectChecked, 7, 2);
  EXPECT_EQ(a.get<std::int32_t>(slot(2, 4)), 1);
  EXPECT_EQ(a.get<std::int32_t>(slot(2, 8)), 0) << "the costume is not reset to the remembered one";
  EXPECT_TRUE(assertions().empty());

  // Through the active slot, and a character past the table after its report.
  method(kSetActiveSlot, kManager, 2);
  // Character 3 is the first with flag 0x2, so the custom slot goes from 1 to 0.
  method(kSelectCurrent, kManager, 3);
  EXPECT_EQ(method(kCurrentCustomSlot, kManager), 0u);
  forget_calls();
  call(kSelectChecked, 20, 8);
  // Character, slot and costume are all reported, so the first bad argument does not end the
  // routine.
  EXPECT_EQ(assertions(), (Words{0x537C48, kSlotRange, kCostumeRange}));
  EXPECT_EQ(a.get<std::uint32_t>(kActive), 2u) << "slot 8's character word would be the active slot word";
}

TEST_F(RosterNatives, ACostumeWrapsOnlyWhenAskedAndIsRemembered) {
  character(4, 0, {0x1000, 0x1000, 0x1000});
  a.put<std::int32_t>(slot(1, 0), 4);
  struct Case {
    std::int32_t costume;
    bool wrap;
    std::int32_t stored;
  };
  // Character 4 has three names, so wrapping starts at 3. It stores 0 and not a remainder: 7 gives
  // 0, where 7 % 3 would give 1. A negative costume is kept even with wrapping on.
  for (const Case& c : {Case{3, true, 0}, Case{3, false, 3}, Case{2, true, 2}, Case{-1, true, -1}, Case{7, true, 0}}) {
    method(kSelectCostume, kManager, 1, c.costume, c.wrap ? 1 : 0);
    EXPECT_EQ(a.get<std::int32_t>(slot(1, 8)), c.stored) << c.costume << " " << c.wrap;
    EXPECT_EQ(a.get<std::int32_t>(kRemembered + 4 * 4), c.stored) << c.costume << " " << c.wrap;
  }
  EXPECT_TRUE(assertions().empty());
  // The last case above stored 0 for character 4.
  EXPECT_EQ(hook("SkaterManager_GetRememberedCostume", kManager, 0, 4), 0u);

  // A slot holding a character past the table remembers nothing: character
  // 20's word would be slot 0's loaded flag.
  a.put<std::int32_t>(slot(5, 0), 20);
  method(kSelectCostume, kManager, 5, 1, 0);
  EXPECT_EQ(a.get<std::int32_t>(slot(5, 8)), 1);
  EXPECT_EQ(a.get<std::uint32_t>(kBlocks), 0u);
}

TEST_F(RosterNatives, CostumeEntriesAreCountedUnderTheFlagsNotWalked) {
  struct Case {
    std::uint32_t flags;
    Words names;
    std::uint32_t count;
  };
  // Flag 0x8 limits the count to two entries and 0x10 to three; with both set the smaller limit
  // holds. Non-zero words within the limit are counted and a gap does not stop the count, so
  // {0x1000, 0, 0x1000, 0x1000} gives 3 without flags and 2 under 0x10.
  const Case cases[] = {
      {0x8, {0, 0x1000, 0x1000, 0x1000}, 1},       {0x8, {0x1000, 0x1000, 0x1000, 0x1000}, 2},
      {0x10, {0x1000, 0, 0x1000, 0x1000}, 2},      {0x18, {0x1000, 0x1000, 0x1000, 0x1000}, 2},
      {0, {0x1000, 0, 0x1000, 0x1000}, 3},         {0, {0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    // Each case writes all four words, so no name carries over from the case before.
    character(5, c.flags, c.names);
    EXPECT_EQ(hook("Skater_CountCostumeNames", 5), c.count) << c.flags;
  }
  character(5, 0, {0x1000, 0x2000, 0x3000, 0x4000});
  EXPECT_EQ(call(kModelName, 5, 2), 0x3000u);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(call(kModelName, 5, 4), 0u);
  EXPECT_EQ(call(kModelName, 5, -1), 0u);
  // Costumes 4 and -1 lie on either side of the range 0 to 3, and each leaves its own report.
  EXPECT_EQ(assertions(), (Words{kCostumeRange, kCostumeRange}));
  EXPECT_EQ(hook("Skater_CountCostumeNames", 20), 0u);
}

TEST_F(RosterNatives, CustomCharactersAreNumberedInTableOrder) {
  character(0, 0x2);
  character(6, 0x2);
  character(9, 0x2);
  struct Index {
    std::uint32_t character, n;
    Words assertions;
  };
  // The number is the count of characters with flag 0x2 before this one. For 7 those are 0 and 6,
  // so it still answers 2, and the report tells that 7 itself is not custom.
  for (const Index& c : {Index{0, 0, {}}, Index{9, 2, {}}, Index{7, 2, {kNotCustom}}, Index{1, 1, {kNotCustom}}}) {
    forget_calls();
    EXPECT_EQ(call(kCustomSlotIndex, c.character), c.n) << c.character;
    EXPECT_EQ(assertions(), c.assertions) << c.character;
  }
  struct Map {
    std::uint32_t n, character;
    Words assertions;
  };
  // The inverse of the numbering above: number 2 gives back character 9. Number 3 is past the
  // three custom characters and answers 0, which is also a real character, so only the report
  // tells the two apart.
  for (const Map& c : {Map{0, 0, {}}, Map{2, 9, {}}, Map{3, 0, {kNoSuchCustom}}}) {
    forget_calls();
    EXPECT_EQ(call(kMapEnabled, c.n), c.character) << c.n;
    EXPECT_EQ(assertions(), c.assertions) << c.n;
  }
  // Custom record 1 belongs to character 6, the second custom one.
  a.put<std::uint8_t>(kCustomRecords + 128 * 1 + 34, 1);
  EXPECT_EQ(call(kCustomWithFlag, 6), 1u);
  EXPECT_EQ(call(kCustomWithFlag, 9), 0u);
  // One custom character comes before 3, so its count would lead to record 1, the flagged one. The
  // answer is still 0 because 3 lacks flag 0x2.
  EXPECT_EQ(call(kCustomWithFlag, 3), 0u);

  // Custom slots from 4 are reported and not stored.
  forget_calls();
  // The last two arguments are the slot and the custom slot to store in it.
  hook("SkaterManager_SetCustomSlot", kManager, 0, 1, 3);
  hook("SkaterManager_SetCustomSlot", kManager, 0, 1, 4);
  EXPECT_EQ(a.get<std::int32_t>(slot(1, 4)), 3);
  EXPECT_EQ(assertions(), (Words{kCustomSlotRange}));
}

TEST_F(RosterNatives, FacesNamesAndLocksComeFromTheSlotsSkater) {
  character(0, 0);
  character(2, 0);
  character(5, 0x2);
  a.put<std::uint32_t>(record(0) + 0x150, 0xF000);
  a.put<std::uint32_t>(record(2) + 0x150, 0xF002);
  a.put<std::uint32_t>(record(5) + 0x150, 0xF005);
  a.put<std::uint32_t>(0x537B84, 0xFA11);
  a.put_text(record(2) + 0x20, "Second");
  a.put_text(kCustomRecords, "Custom");
  a.put<std::uint8_t>(record(2) + 0x14F, 1);
  struct Case {
    std::uint32_t character, costume, face;
    const char* name;
    std::uint32_t selectable;
  };
  // The word at 0x537B84 is the face only for character 0 in costume 2: costume 1 of the same
  // character and costume 2 of character 2 both use the record's face. Custom character 5 keeps
  // its record's face but takes its name from custom record 0. Character 0 has no name text
  // planted, hence the empty strings.
  const Case cases[] = {{0, 2, 0xFA11, "", 1}, {0, 1, 0xF000, "", 1}, {2, 2, 0xF002, "Second", 0},
                        {5, 0, 0xF005, "Custom", 1}};
  for (const Case& c : cases) {
    a.put<std::int32_t>(slot(1, 0), static_cast<std::int32_t>(c.character));
    a.put<std::int32_t>(slot(1, 8), static_cast<std::int32_t>(c.costume));
    EXPECT_EQ(method(kFaceBitmap, kManager, 1), c.face) << c.character;
    hook("SkaterManager_FormatName", kManager, 0, 1, 0x520000);
    EXPECT_EQ(text(0x520000), c.name) << c.character;
    EXPECT_EQ(method(kSelectable, kManager, 1), c.selectable) << c.character;
  }
  EXPECT_EQ(hook("Skater_DisplayName", 5), kCustomRecords);
  EXPECT_EQ(hook("Skater_DisplayName", 2), record(2) + 0x20);
  EXPECT_TRUE(assertions().empty());

  // A loaded slot shows its copy's name and lock, and the first custom face,
  // whatever character it holds.
  a.put<std::int32_t>(slot(1, 0), 2);
  // A block is 188 bytes: the flag word, the career bytes from 4, and the copy of a 128-byte
  // custom record from 60. The lock at 97 is therefore byte 37 of that copy.
  a.put<std::uint32_t>(kBlocks + 188, 1);
  a.put_text(kBlocks + 188 + 60, "Loaded");
  a.put<std::uint8_t>(kBlocks + 188 + 97, 0);
  // Character 2's own face is 0xF002; 0xF005 belongs to character 5, the first with flag 0x2.
  EXPECT_EQ(method(kFaceBitmap, kManager, 1), 0xF005u);
  hook("SkaterManager_FormatName", kManager, 0, 1, 0x520000);
  EXPECT_EQ(text(0x520000), "Loaded");
  // Character 2 is locked in its own record, so this 1 has to come from the copy's byte.
  EXPECT_EQ(method(kSelectable, kManager, 1), 1u);
  a.put<std::uint8_t>(kBlocks + 188 + 97, 1);
  EXPECT_EQ(method(kSelectable, kManager, 1), 0u);

  // No buffer: reported, nothing written.
  a.put_text(0, "keep");
  hook("SkaterManager_FormatName", kManager, 0, 1, 0);
  EXPECT_EQ(assertions(), (Words{kNoBuffer}));
  EXPECT_EQ(text(0), "keep");
}

TEST_F(RosterNatives, ALoadedCustomSkaterIsCopiedSwappedAndReleased) {
  character(4, 0x2);
  character(8, 0x2);
  // Custom number 1 is character 8, hence the career entry at 260 * 8. The bytes run from 1 to 53
  // without a repeat, so a shifted or short copy would not compare equal.
  for (std::uint32_t i = 0; i < 53; ++i) a.put<std::uint8_t>(kCareer + 260 * 8 + 204 + i, static_cast<std::uint8_t>(i + 1));
  a.put_text(kCustomRecords + 128, "Second custom");
  a.put_text(kCustomRecords + 128 * 3, "Slot three");
  // Character 6 differs from the loaded character 8, so a load that also chose the character would
  // show.
  a.put<std::int32_t>(slot(3, 0), 6);
  method(kSetActiveSlot, kManager, 3);
  hook("SkaterManager_LoadCustomIntoActive", kManager, 0, 1);
  EXPECT_EQ(method(kSlotRecord, kManager, 3), 1u);
  EXPECT_EQ(a.get<std::int32_t>(slot(3, 0)), 6) << "the character is chosen apart";
  EXPECT_EQ(method(kLoadedBlock, kManager, 3), kBlocks + 188 * 3 + 4);
  EXPECT_EQ(a.memory.bytes(kBlocks + 188 * 3 + 4, 53), a.memory.bytes(kCareer + 260 * 8 + 204, 53));
  EXPECT_EQ(text(kBlocks + 188 * 3 + 60), "Second custom");

  // Slot 3 swaps with custom record 3, by slot number, and not with record 1 that it was loaded
  // from. Both sides change places, so a second call puts them back.
  method(kSwapCustom, kManager, 3);
  EXPECT_EQ(text(kCustomRecords + 128 * 3), "Second custom");
  EXPECT_EQ(text(kBlocks + 188 * 3 + 60), "Slot three");
  method(kSwapCustom, kManager, 3);
  EXPECT_EQ(text(kCustomRecords + 128 * 3), "Slot three");
  EXPECT_TRUE(assertions().empty());

  // An unloaded slot is still swapped after its report.
  method(kSwapCustom, kManager, 2);
  EXPECT_EQ(assertions(), (Words{0x537C04}));

  // Slot 3 is still the active one; the release clears both its flag and its character.
  hook("SkaterManager_ReleaseActiveLoaded", kManager, 0);
  EXPECT_EQ(method(kSlotRecord, kManager, 3), 0u);
  EXPECT_EQ(a.get<std::int32_t>(slot(3, 0)), 0);
}

TEST_F(RosterNatives, ReleasingWithNothingLoadedClearsTheFlagsAndSelectsNothing) {
  // Characters run from 2 to 9, so a slot cleared to 0 cannot be mistaken for an untouched one.
  for (std::uint32_t s = 0; s < 8; ++s) a.put<std::int32_t>(slot(s, 0), static_cast<std::int32_t>(s + 2));
  a.put<std::uint32_t>(kBlocks + 188 * 6, 0x100);  // a flag word whose low byte is clear still counts
  method(kReleaseAll, kManager);
  for (std::uint32_t s = 0; s < 8; ++s) {
    EXPECT_EQ(a.get<std::uint32_t>(kBlocks + 188 * s), 0u) << s;
    // Slot 6 drops from 8 to 0 because its flag word was not zero; the other slots keep their
    // characters.
    EXPECT_EQ(a.get<std::int32_t>(slot(s, 0)), s == 6 ? 0 : static_cast<std::int32_t>(s + 2)) << s;
  }
}

TEST_F(RosterNatives, ResettingTheActivePlayerClearsBothWords) {
  // Both words start non-zero, so the zeros read back must have been written.
  a.put<std::uint32_t>(0x56A888, 1);
  a.put<std::uint32_t>(0x56A884, 5);
  call(kResetActivePlayer);
  EXPECT_EQ(a.get<std::uint32_t>(0x56A888), 0u);
  EXPECT_EQ(a.get<std::uint32_t>(0x56A884), 0u);
}

}  // namespace
}  // namespace plankrun::testing
