/*
 * Checks that the generated native tables agree with each other and with the published list of Kit
 * hook names. Natives with an address are found through find_native, while those without one stand
 * in two separate tables and are reached by name. The hook entries have to lead to the same thunks
 * as these rows, in the order of the published list. Most tests gather names into sets or maps and
 * compare them whole, so a missing name fails just like an extra one. A last test keeps the
 * addresses of jump thunks apart from those of natives.
 */
#include "kitdll/natives/native_tables.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using kitdll::kEntries;
using kitdll::kEntryCount;
using kitdll::kNativeCount;
using kitdll::kNatives;

// The published Kit hook names, in order. A plain array of C strings: as an
// initializer list of std::string it was the slowest unit of the build.
constexpr const char* kHookNameList[] = {
#define PN_KIT_HOOK(Name) #Name,
#include "kitdll/natives/kit_hook_names.inc"
#undef PN_KIT_HOOK
};
// The elements are plain pointers, so comparing two of them compares addresses and not text. The
// tests turn names into std::string before they look them up.
constexpr std::span<const char* const> kHookNames{kHookNameList};

TEST(NativeTables, KitHookNamesArePublishedInFull) {
  ASSERT_EQ(kHookNames.size(), 1236u);
  EXPECT_STREQ(kHookNames.front(), "CBrolk__FRUVectorsFromRotMatrix");
  EXPECT_STREQ(kHookNames[13], "Math_SqrtTruncated");
  EXPECT_STREQ(kHookNames.back(), "WINMAIN_Nothing");
  // No name may occur twice: the position map of a later test keeps one index per name, and a
  // duplicate would silently replace the earlier one.
  EXPECT_EQ(std::set<std::string>(kHookNames.begin(), kHookNames.end()).size(), kHookNames.size());
}

TEST(NativeTables, NativesSortedUniqueAndInRange) {
  ASSERT_GT(kNativeCount, 0u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < kNativeCount; ++i) {
    const auto& row = kNatives[i];
    if (i > 0) {
      // Strictly less, so this one comparison proves both the order and that no address occurs
      // twice.
      EXPECT_LT(kNatives[i - 1].address, row.address) << row.name;
    }
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_LE(row.convention, 2) << row.name;
    EXPECT_LE(row.stack_words, 13) << row.name;
    // The lower bound also keeps out rows with address 0, which is how the name-only tables mark a
    // native without an address.
    EXPECT_GE(row.address, 0x401000u) << row.name;
    EXPECT_LE(row.address, 0x4F86F0u) << row.name;
    // Compares pointers, so the lookup must return this very row and not a copy with equal
    // contents.
    EXPECT_EQ(kitdll::find_native(row.address), &row);
  }
}

TEST(NativeTables, EntriesAreTheBuiltHooksInPublishedOrderWithTheirNativesThunks) {
  // Joins the three tables into one map by name. emplace reports false when the name is already
  // there, so a native listed both with and without an address fails here.
  std::map<std::string, const kitdll::Native*> by_name;
  for (std::size_t i = 0; i < kNativeCount; ++i) by_name[kNatives[i].name] = &kNatives[i];
  for (std::size_t i = 0; i < kitdll::kNameOnlyCount; ++i) {
    EXPECT_TRUE(by_name.emplace(kitdll::kNameOnlyNatives[i].name, &kitdll::kNameOnlyNatives[i]).second)
        << kitdll::kNameOnlyNatives[i].name;
  }
  for (std::size_t i = 0; i < kitdll::kNameOnlyKitCount; ++i) {
    EXPECT_TRUE(by_name.emplace(kitdll::kNameOnlyKitNatives[i].name, &kitdll::kNameOnlyKitNatives[i]).second)
        << kitdll::kNameOnlyKitNatives[i].name;
  }
  std::map<std::string, std::size_t> position;
  for (std::size_t i = 0; i < kHookNames.size(); ++i) position[kHookNames[i]] = i;

  // Counts the published hooks that have a native in one of the tables. An equal entry count,
  // together with the strictly rising positions below, means that each of those hooks has exactly
  // one entry.
  std::size_t built_hooks = 0;
  for (const auto& name : kHookNames) built_hooks += by_name.count(name);
  ASSERT_EQ(kEntryCount, built_hooks);
  ASSERT_GT(kEntryCount, 0u);

  for (std::size_t i = 0; i < kEntryCount; ++i) {
    const auto& entry = kEntries[i];
    // This has to stop the test, because operator[] below would add an unknown name at position 0
    // and compare with that.
    ASSERT_TRUE(position.count(entry.name)) << entry.name;
    if (i > 0) {
      EXPECT_LT(position[kEntries[i - 1].name], position[entry.name]) << entry.name;
    }
    const auto* native = by_name.at(entry.name);
    // A hook and its native must share one thunk, so that a call by name and a call by address run
    // the same code.
    EXPECT_EQ(entry.thunk.address(), native->thunk.address()) << entry.name;
  }
}

// The no-operation natives whose retail addresses are not known, and the
// ones among them that are Kit hooks, at their published positions.
TEST(NativeTables, NoOperationsWithoutAnAddressAreReachedByNameOnly) {
  // The list is complete in both directions: a no-operation native added to or taken out of the
  // name-only table has to be changed here too.
  const std::set<std::string> expected = {
      "CBit_EmptyHook",        "CBit_EmptyHook1",       "CBit_EmptyHook2",      "Card_Nothing",
      "Front_HintNone",        "Front_HintOne",         "Front_HintText",       "GapMember_NothingB",
      "LevelGen_GapMemberNothing", "MenuControl_NoOp",  "MenuControl_NoOp2",    "MenuControl_Nothing",
      "MenuPage_ReturnFalseA", "MenuPage_ReturnFalseB", "MenuPage_ReturnFalseC", "Mmu_Nothing",
      "NetGame_Nothing",       "NetGame_NothingB",      "NetGame_NothingLog",   "NetMenu_FalseA",
      "NetMenu_FalseB",        "NetMenu_FalseC",        "NetMenu_Nothing",      "NetMenu_NothingArg",
      "NetMenu_Return0",       "NetMenu_ReturnFalse",   "Object_EmptyMethod",   "Options_NothingA",
      "Options_NothingB",      "Options_ReturnZeroA",   "Options_ReturnZeroC",  "Options_ReturnZeroD",
      "Options_ReturnZeroE",   "Options_ReturnZeroF",   "PCInput_Nothing",      "PCnothing",
      "PRE_NothingA",          "PRE_NothingB",          "PRE_NothingC",         "PRE_ReturnZero",
      "Panel_NoOp2",           "Platform_EmptyHook",    "Skater_Nothing",       "TrickObject_EmptyHook",
      "Window_Nothing"};
  std::set<std::string> listed;
  std::set<std::string> natives;
  for (std::size_t i = 0; i < kNativeCount; ++i) natives.insert(kNatives[i].name);
  for (std::size_t i = 0; i < kitdll::kNameOnlyCount; ++i) {
    const auto& row = kitdll::kNameOnlyNatives[i];
    listed.insert(row.name);
    EXPECT_EQ(row.address, 0u) << row.name;
    EXPECT_EQ(row.convention, 0) << row.name;
    EXPECT_EQ(row.stack_words, 0) << row.name;
    // A native whose address becomes known has to leave this table when it moves to the address
    // table, or its name would stand in both.
    EXPECT_EQ(natives.count(row.name), 0u) << row.name;
  }
  EXPECT_EQ(listed, expected);

  // The ten that are Kit hooks have their rows, in the published order.
  std::vector<std::string> hooks;
  // Walks the published list, while the loop after it walks the entries. Both keep the order of
  // their source, so comparing the two vectors checks order as well as content.
  for (const auto& name : kHookNames) {
    if (expected.count(name)) hooks.push_back(name);
  }
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    if (expected.count(kEntries[i].name)) entries.push_back(kEntries[i].name);
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"Skater_Nothing", "Platform_EmptyHook", "TrickObject_EmptyHook",
                                               "PRE_ReturnZero", "PRE_NothingA", "PRE_NothingB", "PRE_NothingC",
                                               "Mmu_Nothing", "LevelGen_GapMemberNothing", "GapMember_NothingB"}));
  EXPECT_EQ(entries, hooks);
}

// The kit methods whose retail addresses are not known: reached by name only,
// the Kit hooks among them through their hook rows.
TEST(NativeTables, KitMethodsWithoutAnAddressAreReachedByNameOnly) {
  std::set<std::string> expected = {
      "BITS_ParseNamedResourceTag", "PSX_AllocSceneMaterial",    "PSX_AttachEnvironment",
      "PSX_BuildAnimationTables",   "PSX_ClearTextureReferences", "PSX_DecrementMaterialUsage",
      "PSX_DetachEnvironment",      "PSX_FinalizeEnvironment",   "PSX_FindFreeRegionSlot",
      "PSX_GetModelPointer",        "PSX_LoadTextureReferences", "PSX_MaterialIteratorBegin",
      "PSX_MaterialIteratorNext",   "PSX_RestoreRegionImage",    "PSX_SaveRegionImage",
      "PSX_SpoolBusy",              "PSX_SpoolQueueCopyName",    "PSX_UnlinkMaterial",
      "Spool_ClearUnusedRegions",   "Spool_StripAnim"};
  // Adds the names that the roster helper supplies. It is called twice for one range, so both
  // calls must refer to the same container.
  expected.insert(roster_name_only_methods().begin(), roster_name_only_methods().end());
  std::set<std::string> natives;
  for (std::size_t i = 0; i < kNativeCount; ++i) natives.insert(kNatives[i].name);
  std::set<std::string> listed;
  for (std::size_t i = 0; i < kitdll::kNameOnlyKitCount; ++i) {
    const auto& row = kitdll::kNameOnlyKitNatives[i];
    listed.insert(row.name);
    EXPECT_EQ(row.address, 0u) << row.name;
    EXPECT_EQ(natives.count(row.name), 0u) << row.name;
  }
  EXPECT_EQ(listed, expected);
  std::set<std::string> hooked;
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    if (expected.count(kEntries[i].name)) hooked.insert(kEntries[i].name);
  }
  std::set<std::string> published;
  for (const auto& name : kHookNames) {
    if (expected.count(name)) published.insert(name);
  }
  // Compares sets, so it proves that the right hooks have entries but says nothing about their
  // order, which the entry test above covers.
  EXPECT_EQ(hooked, published);
  // All but the PSX fix-up and the unused-region clear.
  EXPECT_EQ(hooked.size(), 18u + roster_name_only_methods().size());
}

TEST(NativeTables, JumpThunksAreNotNatives) {
  for (std::size_t i = 0; i < kitdll::kThunks.size(); ++i) {
    if (i > 0) {
      // The source addresses rise strictly, so no jump thunk is listed twice.
      EXPECT_LT(kitdll::kThunks[i - 1].from, kitdll::kThunks[i].from);
    }
    // A jump thunk's own address has no row among the natives. Its target has to be taken from
    // kThunks, since find_native answers null for it.
    EXPECT_EQ(kitdll::find_native(kitdll::kThunks[i].from), nullptr);
  }
  EXPECT_EQ(kitdll::kThunks[0].from, 0x454E60u);
  EXPECT_EQ(kitdll::kThunks[0].to, 0x4E7140u);
  // The address one byte into the jump thunk must not be matched to a nearby native either.
  EXPECT_EQ(kitdll::find_native(0x454E61), nullptr);
}

}  // namespace
}  // namespace plankrun::testing
