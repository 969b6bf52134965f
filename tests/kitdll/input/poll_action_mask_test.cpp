// A whole input poll as the game runs it: the platform's state into the
// retail globals, then the retail action-mask builder by address, which asks
// the platform's key test through its seam.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "kitdll/attach/library_state.h"
#include "kitdll/input/standalone_platform.h"
#include "kitdll/resolver/resolver.h"
#include "tests/kitdll/attached_library.h"
#include "tests/kitdll/input/platform_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kSlotPointers = 0x54ADCC;
constexpr std::uint32_t kPlaySet = 0x54AD94;
constexpr std::uint32_t kActionWords = 0x6A3F1C;
constexpr std::uint32_t kControlMode = 0x6A6964;

std::uint16_t action_word(std::uint32_t pad) {
  std::uint16_t value;
  std::memcpy(&value, test_arena() + kActionWords + 2 * pad, sizeof value);
  return value;
}

TEST_F(PlatformTest, APollEndsInTheActionMaskBuiltFromThePlatformsKeys) {
  attach_library();
  kitdll::reset_platform({table_environment({}), [] { return FakePlatform::now; },
                          kitdll::standalone_platform_seams().build_action_mask, &end});
  kitdll::set_platform(&FakePlatform::input, nullptr, 0);
  for (std::uint32_t slot = 0; slot < 14; ++slot) poke_word(kSlotPointers + 4 * slot, kPlaySet + 4 * slot);
  poke_word(kPlaySet + 4 * 1, 0x2D);    // Cross on X
  poke_word(kPlaySet + 4 * 4, 0xC811);  // Up on W or the up arrow
  poke_word(kControlMode, 0);

  FakePlatform::next.focused = 1;
  FakePlatform::next.keys[0x2D] = 0x80;
  FakePlatform::next.keys[0xC8] = 0x80;
  poll();
  EXPECT_EQ(action_word(0), 0x1040);
  EXPECT_EQ(kitdll::call_native_or_seam(0x4E4650, {}), 0x1040u) << "PCInput_GetActionMask";

  FakePlatform::next.keys[0x2D] = 0;
  FakePlatform::next.keys[0xC8] = 0;
  poll();
  EXPECT_EQ(action_word(0), 0);
  EXPECT_EQ(kitdll::call_native_or_seam(0x4E41B0, {0xC8}), 0u) << "PCInput_KeyDown";
}

TEST_F(PlatformTest, TheHostAnswersTheCursorServiceWithThePlatformsCursor) {
  attach_library();
  kitdll::platform_set_cursor(100, 50);
  kitdll::g_services.note("win32_GetCursorPos", {0x6A7000}, {});
  EXPECT_EQ(peek_word(0x6A7000), 100u);
  EXPECT_EQ(peek_word(0x6A7004), 50u);
}

}  // namespace
}  // namespace plankrun::testing
