// The mouse between window and game, the cursor seams, the key query, the
// window pump and the two exports.

#include "tests/kitdll/input/platform_fixture.h"

#include "kitdll/input/mouse_mapping.h"
#include "shared/kit_abi/kit_abi.h"

// Declared here by hand with C linkage, since the lookup is by the plain exported name; a C++
// declaration would refer to a different symbol and fail to link.
extern "C" void pn_standalone_set_platform(const PnHalInput* input, const PnHalWindow* window, std::int32_t realtime);
extern "C" int pn_standalone_take_screenshot_hotkey();

namespace plankrun::testing {
namespace {

using kitdll::DisplayRecord;
using kitdll::GamePoint;

// Each case first works out which part of the window shows the game, then maps one window point
// through it. A 1708x960 window over an 854x480 game is scaled by 2, so (854, 480) lands on (427,
// 240).
TEST(MouseMapping, LetterboxAndStretchBetweenWindowAndGame) {
  struct Case {
    DisplayRecord display;
    std::int32_t window_width, window_height;
    double x, y;
    GamePoint game;
  };
  // Without stretching, the smaller of the two scales counts: 1280x480 over 640x480 allows 2
  // across but 1 down, so the picture stays 640 wide and begins at x = 320. Stretched, each axis
  // has a scale of its own, and x = 5000 becomes 2500, which is clamped to the last column, 639.
  const Case cases[] = {
      {{854, 480, 640, false}, 1708, 960, 854, 480, {427, 240}},
      {{640, 480, 640, false}, 1280, 480, 640, 240, {320, 240}},   // pillarbox: 320 px bars
      {{640, 480, 640, false}, 1280, 480, 100, 10, {0, 10}},       // in the bar: clamped
      {{640, 480, 640, false}, 640, 960, 320, 480, {320, 240}},    // letterbox: 240 px bars
      {{640, 480, 640, true}, 1280, 480, 640, 240, {320, 240}},    // stretched
      {{640, 480, 640, true}, 1280, 480, 5000, -3, {639, 0}},
      {{640, 480, 640, false}, 0, 1, 0, 0, {0, 0}},                // degenerate window
  };
  for (const Case& c : cases) {
    const kitdll::ShownArea area = kitdll::shown_area(c.window_width, c.window_height, c.display);
    const GamePoint game = kitdll::window_to_game(c.x, c.y, area, c.display);
    EXPECT_EQ(game.x, c.game.x) << c.window_width << "x" << c.window_height << " at " << c.x;
    EXPECT_EQ(game.y, c.game.y) << c.window_width << "x" << c.window_height << " at " << c.y;
  }
}

TEST_F(PlatformTest, MouseMapsIntoTheGameAndTheCursorWarpsBack) {
  kitdll::set_display(*kitdll::display(), 854, 480, 640, 0);
  FakePlatform::window_width = 1708;
  FakePlatform::window_height = 960;
  kitdll::set_platform(&FakePlatform::input, &FakePlatform::window, 0);
  FakePlatform::next.x = 854;
  FakePlatform::next.y = 480;
  poll();
  kitdll::platform_cursor(0x6A7000);
  EXPECT_EQ(peek_word(0x6A7000), 0u) << "no mouse seen yet: the cursor stays";

  // The first relative motion makes the absolute position count: x and y are as they were in the
  // first poll, yet only now does (427, 240) reach the game.
  FakePlatform::next.rel_x = 3;
  poll();
  kitdll::platform_cursor(0x6A7000);
  EXPECT_EQ(peek_word(0x6A7000), 427u);
  EXPECT_EQ(peek_word(0x6A7004), 240u);

  // The other direction: the game sets its cursor in game pixels and the host cursor is warped to
  // the doubled window position.
  seam(0x4E4C10, {427, 240});
  EXPECT_EQ(FakePlatform::warps, (std::vector<std::pair<std::int32_t, std::int32_t>>{{854, 480}}));
  // Seam arguments are 32-bit words, so a negative coordinate travels as its unsigned pattern and
  // must be read back as signed; -5 then clamps to 0 and 9000 to 479.
  seam(0x4E4C10, {static_cast<std::uint32_t>(-5), 9000});
  kitdll::platform_cursor(0x6A7000);
  EXPECT_EQ(peek_word(0x6A7000), 0u);
  EXPECT_EQ(peek_word(0x6A7004), 479u);
}

TEST_F(PlatformTest, KeyQueryReadsTheListAgainstTheKeyTable) {
  constexpr std::uint32_t kTable = 0x6A6000;
  constexpr std::uint32_t kList = 0x6A6200;
  // The key bytes start 4 bytes into the table and are indexed by key code, with 0x80 marking a
  // key that is down.
  test_arena()[kTable + 4 + 0x2A] = std::byte{0x80};
  poke_text(kList, "\x10\x2a");
  // One pressed key in the list is enough: 0x10 is up, 0x2A is down, and the answer is 1.
  EXPECT_EQ(seam(0x4EC6B0, {kTable, kList}), 1u);
  poke_text(kList, "\x10\x11");
  EXPECT_EQ(seam(0x4EC6B0, {kTable, kList}), 0u);
  EXPECT_EQ(seam(0x4EC6B0, {0x10, kList}), 0u) << "unreadable table";
  EXPECT_EQ(seam(0x4EC6B0, {kTable, 0x10}), 0u) << "unreadable list";
  // A list running into uncommitted memory without its end answers 0.
  std::memset(test_arena() + 0x6A7F00, 0x11, 0x100);
  // The 0x100 filled bytes end exactly at 0x6A8000, so the scan meets no zero byte before the
  // readable memory stops.
  EXPECT_EQ(seam(0x4EC6B0, {kTable, 0x6A7F00}), 0u);
}

TEST_F(PlatformTest, WindowCloseEndsWithZeroAfterTheRecords) {
  use({{"PN_PAUSE_ON_FOCUS_LOSS", "1"}});
  kitdll::set_platform(nullptr, &FakePlatform::window, 1);
  EXPECT_TRUE(kitdll::platform_realtime());
  // This single poll is the one counted in the closing message below.
  poll();
  FakePlatform::events = {{PN_WINDOW_EVENT_RESIZED, 800, 600}, {PN_WINDOW_EVENT_FOCUS_LOST, 0, 0}};
  ::testing::internal::CaptureStdout();
  kitdll::host_links().pump_window();
  EXPECT_EQ(runtime::host_options().host_request, 1);
  // A request already pending, here 2, must survive another focus loss instead of being
  // overwritten with 1.
  runtime::host_options().host_request = 2;
  FakePlatform::events = {{PN_WINDOW_EVENT_FOCUS_LOST, 0, 0}};
  kitdll::host_links().pump_window();
  EXPECT_EQ(runtime::host_options().host_request, 2) << "only while no request is pending";

  FakePlatform::events = {{PN_WINDOW_EVENT_CLOSE, 0, 0}, {PN_WINDOW_EVENT_FOCUS_LOST, 0, 0}};
  EXPECT_EQ(end_code([] { kitdll::host_links().pump_window(); }), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "window: focus lost, pause requested\nwindow: closed after 1 input polls\n");
  // Scores are written before stats, and both before the run ends.
  EXPECT_EQ(FakePlatform::calls, (std::vector<std::string>{"scores", "stats"}));

  FakePlatform::events = {{PN_WINDOW_EVENT_QUIT, 0, 0}};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(end_code([] { kitdll::host_links().pump_window(); }), 0);
  ::testing::internal::GetCapturedStdout();
}

TEST_F(PlatformTest, ExportsInstallTheTablesAndHandOverTheScreenshotRequest) {
  // Assigning the exports to the ABI's pointer types turns a signature mismatch into a compile
  // error.
  const PnSetPlatformFn set = &pn_standalone_set_platform;
  const PnTakeScreenshotHotkeyFn take = &pn_standalone_take_screenshot_hotkey;
  set(&FakePlatform::input, nullptr, 2);
  EXPECT_EQ(kitdll::platform_input(), &FakePlatform::input);
  EXPECT_FALSE(kitdll::platform_realtime()) << "only bit 0 is the real-time flag";
  FakePlatform::next.focused = 1;
  FakePlatform::next.keys[0x42] = 0x80;  // F8, the default
  poll();
  // Taking the request also clears it, so one press gives a single 1.
  EXPECT_EQ(take(), 1);
  EXPECT_EQ(take(), 0);
  EXPECT_EQ(kitdll::host_links().input_polls(), 1u);
}

}  // namespace
}  // namespace plankrun::testing
