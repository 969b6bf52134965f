// A retail routine of the network seam group that has a native: the resolver
// answers it with the native, which the seam (an answer of 0 for every
// network routine) could not give.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/attach/seam_list.h"
#include "kitdll/resolver/resolver.h"
#include "tests/kitdll/attached_library.h"

namespace plankrun::kitdll {
namespace {

constexpr std::uint32_t kHitRect = 0x4DBF90;  // NetMouse_HitRect
constexpr std::uint32_t kPointerX = 0x6A13F0;
constexpr std::uint32_t kPointerY = 0x6A13F4;

TEST(NetworkGroupNative, TheRectangleHitTestIsAnsweredByItsNative) {
  bool listed = false;
  for (const seam::SeamEntry& entry : seam::kSeams) {
    if (entry.address == kHitRect) listed = std::string(entry.group) == "directplay";
  }
  EXPECT_TRUE(listed) << "the hit test stays in the seam list's network group";

  testing::attach_library();
  testing::commit_guest(kPointerX & ~0xFFFu, 0x1000);
  testing::poke_word(kPointerX, 40);
  testing::poke_word(kPointerY, 50);
  const CallWhat what = CallWhat::origin(CallWhat::kProgram);
  EXPECT_EQ(resolve_and_call(kHitRect, {30, 45, 10, 5}, {}, what, false), 1u);
  EXPECT_EQ(resolve_and_call(kHitRect, {30, 45, 9, 5}, {}, what, false), 0u);
}

}  // namespace
}  // namespace plankrun::kitdll
