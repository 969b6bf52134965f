// A menu page's mouse hook through its native at its retail address, with
// the menu mouse's own rectangle test answering its hit tests: arrow clicks
// on the two left/right rows, the lowest row that takes them, the 10-pixel
// reach, and the hovered rows' click buttons and highlights.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/frontend/shell/shell_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kHook = 0x4DD200;
constexpr std::uint32_t kPage = 0x20010000, kList = 0x20020000, kLeft = 0x20030000, kRight = 0x20030100;
constexpr std::uint32_t kRowsAt = 0x20040000;  // row i at kRowsAt + 0x100 * i
constexpr std::uint32_t kMouseX = 0x6A13F0, kMouseY = 0x6A13F4, kHeld = 0x6A13F8;
constexpr std::uint32_t kClicked = 0x6A13FC, kMoved = 0x6A13FD, kShown = 0x6A13FE;

TEST(MenuPageMouseRows, TheHookHasItsRowAtItsRetailAddress) {
  expect_native_rows({{0x4DD200, "MenuPage_MouseHook", 2, 0}});
}

// A page with its list, arrows drawn at x 100 and 300, and rows of the ids
// given, 10 high, at (50, 20 + 30 * i).
class MenuPageMouse : public ShellArena {
 protected:
  MenuPageMouse() {
    put_u32(kPage + 508, kList);
    put_u32(kPage + 904, kLeft);
    put_u32(kPage + 908, kRight);
    put_u32(kLeft + 68, 100);
    put_u32(kRight + 68, 300);
    a.host.during = [this](const SeenCall& seen) {
      if (seen.name == "engine_004dbf90") {
        a.host.answers[seen.name] = call(0x4DBF90, seen.args[0], seen.args[1], seen.args[2], seen.args[3]);
      }
    };
  }
  void rows(const std::vector<int>& ids) {
    for (std::uint32_t i = 0; i < ids.size(); ++i) {
      const std::uint32_t row = kRowsAt + 0x100 * i;
      put_u32(kPage + 512 + 4 * i, row);
      put_u32(row + 8, static_cast<std::uint32_t>(ids[i]));
      put_u8(row + 12, 1);
      put_u32(row + 24, 10);
      put_u32(row + 28, 50);
      put_u32(row + 32, 20 + 30 * i);
    }
  }
  std::uint32_t buttons(std::uint32_t slot) const { return a.get<std::uint16_t>(kRowsAt + 0x100 * slot + 4); }
  void mouse(int x, int y, bool clicked, bool moved) {
    put_u32(kMouseX, static_cast<std::uint32_t>(x));
    put_u32(kMouseY, static_cast<std::uint32_t>(y));
    put_u8(kClicked, clicked ? 1 : 0);
    put_u8(kMoved, moved ? 1 : 0);
    put_u8(kShown, 1);
  }
  std::vector<std::vector<std::uint32_t>> presses() const { return args_of("engine_004e4190"); }
};

TEST_F(MenuPageMouse, ArrowClicksPressWithinTenPixelsOnValueRowsAboveRow200) {
  struct Case {
    int highlighted, x, y;
    std::vector<std::vector<std::uint32_t>> pressed;
  };
  const std::vector<Case> cases = {
      {3, 90, 199, {{0x8000}}},  // exactly 10 left of the left arrow
      {4, 89, 150, {}},          // 11 left
      {4, 310, 150, {{0x2000}}},
      {3, 100, 200, {}},  // too low on the screen
      {2, 100, 150, {}},
      {5, 300, 150, {}},
  };
  for (const Case& c : cases) {
    forget_calls();
    a.host.answers["engine_00470ab0"] = static_cast<std::uint32_t>(c.highlighted);
    mouse(c.x, c.y, true, false);
    EXPECT_EQ(method(kHook, kPage), 0u);
    EXPECT_EQ(presses(), c.pressed) << c.highlighted << " at " << c.x << ", " << c.y;
  }
  forget_calls();
  mouse(100, 150, false, false);
  method(kHook, kPage);
  EXPECT_TRUE(call_names().empty()) << "no click, no move: nothing asked";
}

TEST_F(MenuPageMouse, HoveredRowsSetTheirClickButtons) {
  rows({0, 4, 2, 7, 3});
  put_u8(kRowsAt + 0x100 * 4 + 12, 0);  // the row with id 3 is disabled
  const auto hover = [&](std::uint32_t slot) {
    forget_calls();
    mouse(60, static_cast<int>(25 + 30 * slot), false, true);
    method(kHook, kPage);
  };
  hover(0);
  EXPECT_EQ(buttons(0), 0x0040u);
  EXPECT_TRUE(args_of("engine_00470b20").empty());
  hover(1);
  EXPECT_EQ(buttons(1), 0x2000u);
  EXPECT_EQ(args_of("engine_00470b20"), (std::vector<std::vector<std::uint32_t>>{{kList, 4}}));
  hover(3);
  EXPECT_EQ(buttons(3), 0x2000u);
  hover(4);
  EXPECT_EQ(buttons(4), 0u) << "a disabled row is left alone";
  EXPECT_TRUE(args_of("engine_00470b20").empty());
  EXPECT_EQ(buttons(2), 0u) << "rows not under the mouse are left alone";

  // The cursor hidden with no button held, or a page without its right arrow: nothing.
  mouse(60, 85, false, true);  // over the row in slot 2
  put_u8(kShown, 0);
  method(kHook, kPage);
  EXPECT_EQ(buttons(2), 0u);
  put_u32(kHeld, 1);
  method(kHook, kPage);
  EXPECT_EQ(buttons(2), 0x2000u) << "a held button stands for the cursor";
  a.put(kRowsAt + 0x100 * 2 + 4, std::uint16_t{0});
  put_u32(kPage + 908, 0);
  forget_calls();
  method(kHook, kPage);
  EXPECT_EQ(buttons(2), 0u);
  EXPECT_TRUE(call_names().empty());
}

}  // namespace
}  // namespace plankrun::testing
