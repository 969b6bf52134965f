#pragma once
// The platform seams over a fake input and window table, a tick the test
// moves, a recorded action-mask step and a process end that throws, with the
// retail input globals committed and the session and scenario idle.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kitdll/input/hotkeys.h"
#include "kitdll/input/standalone_platform.h"
#include "kitdll/options/display_record.h"
#include "kitdll/scenario/scenario_hooks.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/session/standalone_session.h"
#include "runtime/options/host_options.h"
#include "tests/kitdll/arena_fixture.h"
#include "tests/kitdll/environment_table.h"
#include "tests/kitdll/process_end.h"
#include "tests/kitdll/seam_fixture.h"

namespace plankrun::testing {

struct FakePlatform {
  static inline PnHalInputState next{};          // what the next poll reports
  static inline std::uint64_t now = 1000;        // the millisecond tick
  static inline std::uint32_t builds = 0;        // action-mask steps run
  static inline std::int32_t window_width = 640;
  static inline std::int32_t window_height = 480;
  static inline std::vector<PnHalWindowEvent> events;
  static inline std::vector<std::pair<std::int32_t, std::int32_t>> warps;
  static inline std::vector<std::string> calls;  // record shut-downs and hooks, in order
  static inline std::int32_t fullscreen_answer = 1;

  static std::int32_t poll(PnHalInputState* state) {
    *state = next;
    return 1;
  }
  static void warp(std::int32_t x, std::int32_t y) { warps.emplace_back(x, y); }
  static void size(std::int32_t* width, std::int32_t* height) {
    *width = window_width;
    *height = window_height;
  }
  static std::uint32_t pump(PnHalWindowEvent* out, std::uint32_t capacity) {
    std::uint32_t count = 0;
    for (; count < events.size() && count < capacity; ++count) out[count] = events[count];
    events.clear();
    return count;
  }
  static std::int32_t set_fullscreen(std::int32_t on) {
    calls.push_back("fullscreen " + std::to_string(on));
    return fullscreen_answer;
  }

  static inline const PnHalInput input = {"fake", nullptr, nullptr, &poll, nullptr, &warp};
  static inline const PnHalWindow window = {"fake", nullptr, nullptr, nullptr, &pump, nullptr,
                                            &size,  nullptr, nullptr, &set_fullscreen};
};

inline constexpr std::uint32_t kKeyboard = 0x6A43E4;

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The input globals, and the game's words that the option hooks read each poll.
    commit_guest(0x6A0000, 0x8000);
    std::memset(test_arena() + 0x6A0000, 0, 0x8000);
    commit_guest(0x530000, 0x50000);
    std::memset(test_arena() + 0x530000, 0, 0x50000);
    FakePlatform::next = {};
    FakePlatform::now = 1000;
    FakePlatform::builds = 0;
    FakePlatform::window_width = 640;
    FakePlatform::window_height = 480;
    FakePlatform::events.clear();
    FakePlatform::warps.clear();
    FakePlatform::calls.clear();
    FakePlatform::fullscreen_answer = 1;
    runtime::host_options().host_request = 0;
    runtime::host_options().cursor_hidden = false;
    kitdll::set_display(*kitdll::display(), 640, 480, 640, 0);
    kitdll::reset_session({table_environment({}), &end});
    kitdll::reset_scenario({table_environment({}), &end});
    use({});
    kitdll::HostLinks links;
    links.scores_shutdown = [] { FakePlatform::calls.push_back("scores"); };
    links.stats_shutdown = [] { FakePlatform::calls.push_back("stats"); };
    kitdll::connect_host_links(links);
    kitdll::connect_platform();
  }

  // New platform state over these variables.
  static void use(Variables variables) {
    kitdll::reset_platform({table_environment(std::move(variables)), [] { return FakePlatform::now; },
                            [] { return 0x5000 + ++FakePlatform::builds; }, &end});
  }

  static void end(int code) { throw_end(code); }

  // The retail poll through its seam.
  static std::uint32_t poll() { return seam(0x4E4A90); }

  static std::uint8_t guest_byte(std::uint32_t address) {
    return static_cast<std::uint8_t>(test_arena()[address]);
  }
};

}  // namespace plankrun::testing
