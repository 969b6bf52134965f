// The display driver by retail address: what a frame's build calls after the
// frame display, by game mode and switches, and the submit's overrun report
// and tick copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kGameDisplay = 0x46A0F0, kMainLoopEnd = 0x46A1A0;
constexpr std::uint32_t kBuffer = 0x45000000;

class Driver : public KitsArena {
 protected:
  void SetUp() override {
    put_u32(0x560FD4, kBuffer);
    put_u32(kBuffer + 0x84, 0x47000000);
    put_u32(kBuffer + 0x88, 0x47000000);
    put_u32(0x533F3C, 1);
    put_u32(0x56A858, 0x40000000);
  }
  // The calls after the frame display's last one (the fade).
  std::vector<std::string> after_display() const {
    const std::vector<std::string> names = call_names();
    const auto fade = std::find(names.rbegin(), names.rend(), "engine_004499b0");
    return {fade.base(), names.end()};
  }
};

TEST_F(Driver, TheFrameCallsFollowTheSwitchesAndTheGameMode) {
  struct Case {
    std::uint32_t mode, box, replay_loaded;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {0, 0, 0, {"engine_00454e70", "engine_004abe50"}},
      {4, 1, 0, {"engine_0048b620", "engine_00454e70", "engine_004abe50"}},
      {10, 0, 1, {"engine_0044b320", "engine_00454e70", "engine_004abe50"}},
  };
  for (const Case& c : cases) {
    forget_calls();
    put_u32(0x533F38, c.mode);
    put_u32(0x56A868, c.box);
    a.put<std::uint8_t>(0x561990, static_cast<std::uint8_t>(c.replay_loaded));
    put_u32(0x56A938, 27);
    put_u32(0x563A4C, 3);
    call(kGameDisplay);
    EXPECT_EQ(after_display(), c.calls) << c.mode;
    EXPECT_EQ(u32(0x563A4C), 0u) << "the movie request is cleared every frame";
    EXPECT_EQ(args_of("engine_0048b620"), (c.box ? Calls{{18, 18, 110, 30, 0, 0, 0, 0}} : Calls{}));
  }

  // Modes 5 to 9 and from 11 on keep their own music.
  for (std::uint32_t mode : {5u, 6u, 7u, 8u, 9u, 11u, 12u}) {
    forget_calls();
    put_u32(0x533F38, mode);
    put_u32(0x56A868, 0);
    a.put<std::uint8_t>(0x561990, 0);
    put_u32(0x563A4C, 1);
    call(kGameDisplay);
    EXPECT_EQ(after_display(), (std::vector<std::string>{"engine_00454e70"})) << mode;
    EXPECT_EQ(u32(0x563A4C), 0u);
  }
}

TEST_F(Driver, TheAnimationClockRunsBeforeTheFrameDisplay) {
  put_u32(0x56A940, 0xDEAD);
  std::uint32_t seen = 0;
  a.host.during = [&](const SeenCall& c) {
    if (c.name == "engine_0040f1f0" && seen == 0) seen = u32(0x56A940) | 0x80000000u;
  };
  call(kGameDisplay);
  ASSERT_NE(seen, 0u);
  EXPECT_NE(seen & 0x7FFFFFFF, 0xDEADu);
  EXPECT_EQ(seen & 0x7FFFFFFF, u32(0x56A940));
}

TEST_F(Driver, TheSubmitReportsAnOverrunOfMoreThan100BytesIgnoringBit31) {
  struct Case {
    std::uint32_t next, end;
    bool reported;
  };
  const Case cases[] = {
      {0x45001064, 0x45001000, false},  // exactly 100 bytes past
      {0x45001065, 0x45001000, true},   // 101 bytes past
      {0xC5001065, 0x45001000, true},   // bit 31 of the pointer is ignored
      {0x45001065, 0xC5001000, true},   // and of the end
      {0xC5001064, 0x45001000, false},
      {0x7FFFFFF0, 0x7FFFFFC0, true},   // the end's sum carries into bit 31, cleared after the addition
  };
  for (const Case& c : cases) {
    forget_calls();
    put_u32(0x560FD0, c.next);
    put_u32(0x568628, c.end);
    put_u32(0x56E31C, c.next ^ 0x1234);
    call(kMainLoopEnd);
    EXPECT_EQ(assertions(), c.reported ? std::vector<std::uint32_t>{0x5343E8} : std::vector<std::uint32_t>{})
        << std::hex << c.next;
    EXPECT_EQ(call_names().back(), "engine_0042ffc0");
    EXPECT_EQ(u32(0x568624), c.next ^ 0x1234);
  }
}

}  // namespace
}  // namespace plankrun::testing
