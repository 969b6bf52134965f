#pragma once
// Checks that the natives table has the expected row at each retail address:
// the retail name, the convention and the stack-word count.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>

#include "kitdll/natives/native_tables.h"

namespace plankrun::testing {

struct NativeRow {
  std::uint32_t address;
  const char* name;
  int convention;
  int stack_words;
};

inline void expect_native_rows(std::initializer_list<NativeRow> rows) {
  for (const NativeRow& row : rows) {
    const kitdll::Native* found = kitdll::find_native(row.address);
    ASSERT_NE(found, nullptr) << row.name;
    EXPECT_EQ(std::string(found->name), row.name);
    EXPECT_EQ(found->convention, row.convention) << row.name;
    EXPECT_EQ(found->stack_words, row.stack_words) << row.name;
  }
}

// The skater roster's and the spoolers' kit methods reached by name only (no
// caller reaches them by address); all of them are Kit hooks.
inline const std::set<std::string>& roster_name_only_methods() {
  static const std::set<std::string> names = {
      "Skater_CountCostumeNames",          "SkaterManager_SetCustomSlot", "SkaterManager_GetRememberedCostume",
      "SkaterManager_ReleaseActiveLoaded", "SkaterManager_LoadCustomIntoActive", "SkaterManager_FormatName",
      "Skater_DisplayName",
      "PlayerSpool_Construct",             "PlayerSpool_Destruct",        "PlayerSpool_IsIdle",
      "PlayerSpool_AdvanceEntry",          "PlayerSpool_HasResource",     "PlayerSpool_Acquire",
      "PlayerSpool_TakeBufferNamed",       "PlayerSpool_ReleaseEntry",    "PlayerSpool_FindEntry",
      "SkaterSpool_ResolvePartIndices",    "SkaterSpool_LoadedCount"};
  return names;
}

}  // namespace plankrun::testing
