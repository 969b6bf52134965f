// The front-end buttons of a frame: the truth table of confirm, back, any
// and start over both pads, the pauser flags, the Start hold, the edges that
// are cleared, and the order of the outputs of the retail entry.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/runtime/frontend/shell/shell_arena.h"

namespace plankrun::testing {
namespace {

using Buttons = runtime::frontend::FrontScreens::Buttons;

// The two pad records start 364 bytes apart (0x16C), the same length the table test clears from
// the second address on.
constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164;
constexpr std::uint32_t kFirstPauser = 0x5618D4, kSecondPauser = 0x5618D0;
enum Button : std::uint32_t { kTriangle = 0, kSquare = 1, kCircle = 2, kCross = 3, kL1 = 4, kL2 = 5, kR1 = 6,
                              kR2 = 7, kLeft = 8, kUp = 10, kL3 = 12, kR3 = 13, kStart = 14, kSelect = 15 };

// Buttons lie 16 bytes apart inside a pad record, with the edge in byte 1: cross on pad 1 is
// 0x56AFF8 + 48 + 1 = 0x56B029.
std::uint32_t trigger(std::uint32_t pad, std::uint32_t button) { return pad + 16 * button + 1; }

class FrontButtons : public ShellArena {
 protected:
  void press(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> presses) {
    for (auto [pad, button] : presses) put_u8(trigger(pad, button), 1);
  }
};

TEST_F(FrontButtons, TheEdgesOfBothPadsMakeTheFrameRecord) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> presses;
    Buttons buttons;  // confirm, back, any, start
    std::uint32_t first_pauser, second_pauser;
  };
  // Two rows settle conflicts: cross beats triangle, so back stays 0 although its edge is
  // consumed, and with start on both pads the first pauser alone is set.
  const std::vector<Case> cases = {
      {"nothing", {}, {0, 0, 0, 0}, 0, 0},
      {"cross and start", {{kPad1, kCross}, {kPad1, kStart}}, {1, 0, 1, 1}, 1, 0},
      {"triangle and cross", {{kPad2, kTriangle}, {kPad1, kCross}}, {1, 0, 1, 0}, 0, 0},
      {"triangle", {{kPad2, kTriangle}}, {0, 1, 1, 0}, 0, 0},
      {"start on pad 2", {{kPad2, kStart}}, {1, 0, 1, 1}, 0, 1},
      {"start on both", {{kPad1, kStart}, {kPad2, kStart}}, {1, 0, 1, 1}, 1, 0},
      {"select", {{kPad1, kSelect}}, {0, 0, 1, 0}, 0, 0},
      {"r2 on pad 2", {{kPad2, kR2}}, {0, 0, 1, 0}, 0, 0},
      {"directions and stick clicks", {{kPad1, kLeft}, {kPad2, kUp}, {kPad1, kL3}, {kPad2, kR3}}, {0, 0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    // Direction and stick-click edges survive a poll, so without this sweep over both records one
    // case could leak into the next.
    for (std::uint32_t at = kPad1; at < kPad2 + 364; ++at) put_u8(at, 0);
    // Seven is neither 0 nor 1, so a flag that the poll failed to write would show, even in the
    // cases that expect 0.
    put_u32(kFirstPauser, 7);
    put_u32(kSecondPauser, 7);
    for (auto [pad, button] : c.presses) put_u8(trigger(pad, button), 1);
    EXPECT_EQ(shell().poll_buttons(), c.buttons) << c.what;
    EXPECT_EQ(u32(kFirstPauser), c.first_pauser) << c.what;
    EXPECT_EQ(u32(kSecondPauser), c.second_pauser) << c.what;
    // Every reported edge is cleared; directions and stick clicks stay.
    for (auto [pad, button] : c.presses) {
      const bool kept = button == kLeft || button == kUp || button == kL3 || button == kR3;
      EXPECT_EQ(u8(trigger(pad, button)), kept ? 1u : 0u) << c.what << " " << button;
    }
  }
}

TEST_F(FrontButtons, UnderTheStartHoldStartIsNotRead) {
  // Start is held back while both words are nonzero. Clearing the second one below is enough to
  // have it read again, from the same edges, since the first poll left them set.
  put_u32(0x56A900, 1);
  put_u32(0x56A8E0, 1);
  put_u32(kFirstPauser, 5);
  press({{kPad1, kStart}, {kPad2, kStart}});
  EXPECT_EQ(shell().poll_buttons(), (Buttons{0, 0, 0, 0}));
  EXPECT_EQ(u8(trigger(kPad1, kStart)), 1u);
  EXPECT_EQ(u8(trigger(kPad2, kStart)), 1u);
  EXPECT_EQ(u32(kFirstPauser), 5u);
  put_u32(0x56A8E0, 0);
  EXPECT_EQ(shell().poll_buttons(), (Buttons{1, 0, 1, 1}));
}

TEST_F(FrontButtons, TheRetailEntryWritesStartFirst) {
  press({{kPad1, kTriangle}});
  call(0x44DDA0, 0x20000000, 0x20000004, 0x20000008, 0x2000000C);
  EXPECT_EQ(a.i32s(0x20000000, 4), (std::vector<int>{0, 1, 1, 0}));
  press({{kPad1, kCross}});
  // Start is 0 and any is 1 here. The shared word ends as 1, so any was written after start.
  call(0x44DDA0, 0x20000000, 0x20000004, 0x20000008, 0x20000000);  // start and any share a word
  EXPECT_EQ(u32(0x20000000), 1u);
  press({{kPad1, kStart}});
  // Now start is 1 and back is 0, and the shared word ends as 0: back also comes after start. The
  // preceding call consumed the cross edge, so confirm comes from start alone.
  call(0x44DDA0, 0x20000008, 0x20000000, 0x2000000C, 0x20000000);  // start and back share a word
  EXPECT_EQ(u32(0x20000000), 0u);
  EXPECT_EQ(u32(0x20000008), 1u);
}

}  // namespace
}  // namespace plankrun::testing
