#include "kitdll/natives/native_tables.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace plankrun::testing {
namespace {

using kitdll::kEntries;
using kitdll::kEntryCount;
using kitdll::kNativeCount;
using kitdll::kNatives;

// The published Kit hook names, in order.
const std::vector<std::string> kHookNames = {
#define PN_KIT_HOOK(Name) #Name,
#include "kitdll/natives/kit_hook_names.inc"
#undef PN_KIT_HOOK
};

TEST(NativeTables, KitHookNamesArePublishedInFull) {
  ASSERT_EQ(kHookNames.size(), 1236u);
  EXPECT_EQ(kHookNames.front(), "CBrolk__FRUVectorsFromRotMatrix");
  EXPECT_EQ(kHookNames[13], "Math_SqrtTruncated");
  EXPECT_EQ(kHookNames.back(), "WINMAIN_Nothing");
  EXPECT_EQ(std::set<std::string>(kHookNames.begin(), kHookNames.end()).size(), kHookNames.size());
}

TEST(NativeTables, NativesSortedUniqueAndInRange) {
  ASSERT_GT(kNativeCount, 0u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < kNativeCount; ++i) {
    const auto& row = kNatives[i];
    if (i > 0) {
      EXPECT_LT(kNatives[i - 1].address, row.address) << row.name;
    }
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_LE(row.convention, 2) << row.name;
    EXPECT_LE(row.stack_words, 13) << row.name;
    EXPECT_GE(row.address, 0x401000u) << row.name;
    EXPECT_LE(row.address, 0x4F86F0u) << row.name;
    EXPECT_EQ(kitdll::find_native(row.address), &row);
  }
}

TEST(NativeTables, EntriesAreTheBuiltHooksInPublishedOrderWithTheirNativesThunks) {
  std::map<std::string, const kitdll::Native*> by_name;
  for (std::size_t i = 0; i < kNativeCount; ++i) by_name[kNatives[i].name] = &kNatives[i];
  std::map<std::string, std::size_t> position;
  for (std::size_t i = 0; i < kHookNames.size(); ++i) position[kHookNames[i]] = i;

  std::size_t built_hooks = 0;
  for (const auto& name : kHookNames) built_hooks += by_name.count(name);
  ASSERT_EQ(kEntryCount, built_hooks);
  ASSERT_GT(kEntryCount, 0u);

  for (std::size_t i = 0; i < kEntryCount; ++i) {
    const auto& entry = kEntries[i];
    ASSERT_TRUE(position.count(entry.name)) << entry.name;
    if (i > 0) {
      EXPECT_LT(position[kEntries[i - 1].name], position[entry.name]) << entry.name;
    }
    const auto* native = by_name.at(entry.name);
    EXPECT_EQ(entry.thunk.address(), native->thunk.address()) << entry.name;
  }
}

TEST(NativeTables, JumpThunksAreNotNatives) {
  for (std::size_t i = 0; i < kitdll::kThunks.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(kitdll::kThunks[i - 1].from, kitdll::kThunks[i].from);
    }
    EXPECT_EQ(kitdll::find_native(kitdll::kThunks[i].from), nullptr);
  }
  EXPECT_EQ(kitdll::kThunks[0].from, 0x454E60u);
  EXPECT_EQ(kitdll::kThunks[0].to, 0x4E7140u);
  EXPECT_EQ(kitdll::find_native(0x454E61), nullptr);
}

}  // namespace
}  // namespace plankrun::testing
