// The staged game library seen from outside, as the game process binds it:
// loaded by path, its exports bound by name, attached to an arena of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitdll/arena/guest_arena.h"
#include "kitdll/natives/native_tables.h"
#include "platform/library.h"
#include "platform/memory.h"
#include "shared/kit_abi/kit_abi.h"

namespace plankrun::kitdll {
namespace {

std::vector<std::string> g_lines;
void keep(const char* line) { g_lines.emplace_back(line); }

TEST(StagedLibrary, AttachesAndCallsThroughItsExports) {
  std::string error;
  const platform::Library library =
      platform::Library::open(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_standalone.so", &error);
  ASSERT_TRUE(library.loaded()) << error;
  const auto attach = library.function<PnKitAttachFn>(kit_abi::kAttachStandalone);
  const auto call = library.function<PnStandaloneCallFn>(kit_abi::kCall);
  ASSERT_NE(attach, nullptr);
  ASSERT_NE(call, nullptr);
  for (const char* name : {kit_abi::kAttachLive, kit_abi::kSurface, kit_abi::kSurfaceTexels, kit_abi::kSurfaceList,
                           kit_abi::kSetDisplay, kit_abi::kSceneWords}) {
    EXPECT_NE(library.symbol(name), nullptr) << name;
  }

  std::byte* arena = platform::reserve_aligned(arena::kArenaSize, std::size_t{1} << 32);
  ASSERT_NE(arena, nullptr);
  static PnKitHost record{kit_abi::kHostVersion, kit_abi::kCanonicalBuild, &keep, 0,
                          reinterpret_cast<std::uintptr_t>(arena)};
  std::uint32_t count = 0;
  const PnKitEntry* table = attach(&record, &count);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(count, kEntryCount);
  ASSERT_EQ(g_lines.size(), 2u);
  EXPECT_EQ(g_lines[0], "kits: scratch window committed in the guest arena");
  if (count != 0) {
    EXPECT_STREQ(table[0].name, kEntries[0].name);
  }

  const std::uint32_t words[] = {9};
  EXPECT_EQ(call(0x4E86F0, words, 1), 9u);  // the built-in native that returns its word
}

}  // namespace
}  // namespace plankrun::kitdll
