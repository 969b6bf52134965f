/*
 * Lets clock tests run without real time or a real host. FrameClock waits on FakeClockSource,
 * which moves its own time forward and records the waits, while retail calls and host hooks append
 * to ClockEvents::seen, so a test can compare their order as one list. The guest words the clock
 * reads live in the test arena. ClockTest::SetUp zeroes them and resets the shared pacing state
 * and hooks before a test body runs, so a test sets its rate and guest words after that.
 */
#pragma once
// A frame clock over a fake wall clock, with the guest words of the retail
// simulation clock committed and the platform, session and timer callback
// recorded as one list of events.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/clock/clock_source.h"
#include "kitdll/clock/frame_clock.h"
#include "kitdll/natives/thread_state.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/seams/seam_callback.h"
#include "runtime/options/frame_pacing.h"
#include "tests/kitdll/arena_fixture.h"

namespace plankrun::testing {

// Wall time moves only when the clock sleeps or yields (a yield takes 1 us).
class FakeClockSource final : public kitdll::ClockSource {
 public:
  std::uint64_t now = 0;
  std::vector<std::uint32_t> sleeps_ms;
  std::vector<std::uint64_t> sleeps_until;
  std::uint32_t yields = 0;

  std::uint64_t wall_micros() override { return now; }
  void sleep_ms(std::uint32_t ms) override {
    sleeps_ms.push_back(ms);
    // Widened before the multiplication: 5,000,000 ms is 5,000,000,000 us, which does not fit in
    // 32 bits.
    now += std::uint64_t{ms} * 1000;
  }
  void sleep_until(std::uint64_t deadline) override {
    sleeps_until.push_back(deadline);
    // A deadline already past is recorded but does not move time backwards.
    if (deadline > now) now = deadline;
  }
  void yield() override {
    ++yields;
    // Time has to advance here, or a loop that yields until a deadline would spin forever.
    ++now;
  }
};

// The members are static because the seam call is a plain function and the hooks capture nothing.
// They outlive a single test, so SetUp clears the list and the realtime flag.
struct ClockEvents {
  static inline std::vector<std::string> seen;
  static inline bool realtime = false;
  static inline std::uint16_t callback_control_word = 0;

  static std::uint32_t retail_call(std::uint32_t address, const std::vector<std::uint32_t>& words) {
    char text[64];
    std::snprintf(text, sizeof text, "call %08x(%u)", address, static_cast<unsigned>(words.size()));
    // Five words with the timer word's address as the third mark the timer callback. It replaces
    // the general text, so a test sees "timer" and the address instead of "call" with a word
    // count.
    if (words.size() == 5 && words[2] == 0x6A05A0) std::snprintf(text, sizeof text, "timer %08x", address);
    seen.emplace_back(text);
    // Sampled during the call, so a test can check which x87 control word was in force for the
    // latest callback.
    callback_control_word = kitdll::caller_x87();
    return 0;
  }
};

inline constexpr std::uint32_t kTimerWord = 0x6A05A0;
inline constexpr std::uint32_t kTimerPeriod = 0x6A05A4;
inline constexpr std::uint32_t kSimTime = 0x6A0590;
inline constexpr std::uint32_t kPlayTime = 0x6A0598;
inline constexpr std::uint32_t kSimTick = 0x56E31C;
inline constexpr std::uint32_t kPlayTick = 0x56E320;
inline constexpr std::uint32_t kSceneTick = 0x56E840;
inline constexpr std::uint32_t kHold = 0x561C04;

inline void poke_double(std::uint32_t address, double value) { poke(address, &value, sizeof value); }
inline double peek_double(std::uint32_t address) {
  double value;
  std::memcpy(&value, test_arena() + address, sizeof value);
  return value;
}

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    commit_guest(0x00560000, 0x10000);
    commit_guest(0x006A0000, 0x1000);
    // Zero rather than a fill pattern, so the tick and time words start from 0. The pages must be
    // committed before this.
    std::memset(test_arena() + 0x00560000, 0, 0x10000);
    std::memset(test_arena() + 0x006A0000, 0, 0x1000);
    poke_word(kTimerWord, 16);
    poke_word(kTimerPeriod, 16);
    runtime::framepacing::pacing() = {};
    runtime::framepacing::sub_tick_state() = {};
    ClockEvents::seen.clear();
    ClockEvents::realtime = false;
    kitdll::set_seam_call(&ClockEvents::retail_call);
    kitdll::HostLinks links;
    // Reads the flag at the time of the call, so a test can switch realtime on or off midway.
    links.realtime = [] { return ClockEvents::realtime; };
    links.pump_window = [] { ClockEvents::seen.emplace_back("pump"); };
    links.drain_messages = [] { ClockEvents::seen.emplace_back("drain"); };
    links.session_on_delivery = [] { ClockEvents::seen.emplace_back("session"); };
    // A fixed count, which the delivery log prints as "poll 9".
    links.input_polls = [] { return std::uint32_t{9}; };
    kitdll::connect_host_links(links);
  }

  void set_rate(int rate, bool sub_tick = false) {
    runtime::framepacing::pacing() = runtime::framepacing::pacing_for_rate(rate, sub_tick, true);
  }

  FakeClockSource wall;
  // The clock is built on wall, so wall must stay declared before it: members are built in this
  // order and destroyed in reverse.
  kitdll::FrameClock clock{wall};
};

}  // namespace plankrun::testing
