// Point mode (the competition intro's fly-in), the camera point's
// destruction and the intro start, called by retail address.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/options/host_options.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

// Follows a camera in mode 23 from its first frame, which works out the end of the flight, through
// the counted frames to the switch to mode 1. The tests drive it by calling the frame routine
// repeatedly; the counter at camera + 0x55C carries the progress between calls, and the position
// at + 0x564 is the end fixed at the start. Further tests cover the routine that enters mode 23
// and formats a message, and the small object with its destructor. Hooks on engine calls sample
// guest memory in the middle of a routine, where values differ from those left at its return.
constexpr std::uint32_t kPointMode = 0x410F70, kPointDestruct = 0x411EC0, kPointDelete = 0x411ED0;
constexpr std::uint32_t kStartIntro = 0x410BB0;
constexpr std::uint32_t kCamera = 0x20000000, kSkater = 0x20010000, kPoint = 0x20030000;
// Level records are 428 bytes apart, so the offset 428 * 2 matches the level 2 that the fixture
// stores.
constexpr std::uint32_t kIntroPoint = 0x53C294 + 428 * 2, kHurryButton = 0x56B028;

using V = std::vector<int>;
using Calls = std::vector<std::vector<std::uint32_t>>;

// The skater's forward vector is the unit z axis and the tracked point is the origin, so expected
// positions reduce to plain distances along z. The 200 stored at 0x524A98 comes out as a camera
// distance of 100.
struct PointMode : KitsArena {
  PointMode() {
    a.put(0x56A898, 2u);  // level 2
    a.put(0x56A858, kSkater);
    a.put_i32s(kSkater + 0x30F4, {0, 0, 4096});
    a.put(kCamera + 0x504, 23u);
    for (const std::uint32_t q : {0x444u, 0x458u}) a.put_i32s(kCamera + q, {0x5184D8, 0, 0, 0, 4096});
    a.put_i32s(kCamera + 0x3C0, {0, 0, 0});
    a.put(0x524A98, 200);
    a.put_i32s(kIntroPoint, {1300, 0, 0});
  }
  // The host options outlive a test, so the flag one test sets must be put back or later tests
  // would run with it.
  ~PointMode() override { runtime::host_options().opening_shot_held = false; }
  void frame() { method(kPointMode, kCamera); }
  std::uint32_t counter() const { return a.get<std::uint32_t>(kCamera + 0x55C); }
};

TEST_F(PointMode, TheFirstFrameSettlesBehindTheSkaterAndFixesTheEnd) {
  std::vector<V> velocities;
  std::vector<std::uint32_t> modes;
  // Velocity and mode are changed just for the settling calls and restored before the routine
  // returns, so they have to be captured while those calls run.
  a.host.during = [&](const SeenCall& call) {
    if (call.name == "engine_00480ff0") {
      velocities.push_back(a.i32s(kSkater + 0x4C, 3));
      modes.push_back(u32(kCamera + 0x504));
    }
  };
  frame();
  EXPECT_EQ(args_of("engine_00480ff0"), (Calls(10, {0x55FA38})));
  // The skater's forward vector times 20 stands in as velocity during all ten settling calls;
  // afterwards the velocity is zero and mode 23 is back.
  EXPECT_EQ(velocities, (std::vector<V>(10, V{0, 0, 20 * 4096})));
  EXPECT_EQ(modes, (std::vector<std::uint32_t>(10, 1u)));
  EXPECT_EQ(a.i32s(kSkater + 0x4C, 3), (V{0, 0, 0}));
  EXPECT_EQ(u32(kCamera + 0x504), 23u);
  EXPECT_EQ(a.i32(kCamera + 0x5D0), 100);
  EXPECT_EQ(a.i32s(kCamera + 0x564, 3), (V{0, 0, -(100 << 12)}));
  // Frame 0 sits near the intro point: 130 steps of (point - start) / 130.
  const int step_x = (1300 << 12) / 130, step_z = (100 << 12) / 130;
  EXPECT_EQ(a.i32s(kCamera + 0x08, 3), (V{130 * step_x, 0, -(100 << 12) + 130 * step_z}));
  EXPECT_EQ(args_of("engine_0041b8b0"), (Calls{{0x55FE28}}));
  EXPECT_EQ(counter(), 1u);
}

TEST_F(PointMode, TheFlyInTakes131CallsAndTheHeldButtonHurriesIt) {
  struct Case {
    bool held;
    int calls;
  } cases[] = {{false, 132}, {true, 32}};
  // Unheld, the counter runs from 0 to 131 in ones, which makes 132 calls. Held, the calls at 0 to
  // 10 still add one, and from 11 on each adds six: twelve calls for 0 to 11 and twenty for 17 to
  // 131 make 32.
  for (const Case& c : cases) {
    a.put(kCamera + 0x55C, 0u);
    a.put(kCamera + 0x560, std::uint8_t{0});
    a.put(kCamera + 0x504, 23u);
    a.put(kHurryButton, static_cast<std::uint8_t>(c.held ? 1 : 0));
    std::vector<std::uint32_t> counters;
    int calls = 0;
    // The limit of 200 ends the loop if the mode never changes, so a failure shows as a wrong
    // count instead of a hang.
    while (u32(kCamera + 0x504) == 23u && calls < 200) {
      counters.push_back(counter());
      frame();
      ++calls;
    }
    EXPECT_EQ(calls, c.calls) << c.held;
    if (c.held) {
      EXPECT_EQ(std::vector<std::uint32_t>(counters.begin() + 10, counters.begin() + 14),
                (std::vector<std::uint32_t>{10, 11, 17, 23}));
      EXPECT_EQ(counters.back(), 131u);
    }
  }
}

TEST_F(PointMode, WithoutAnIntroPointTheCameraStaysAtTheStart) {
  // The fixture's intro point is still in memory, so it is this option alone that keeps the camera
  // at the position stored at + 0x564.
  runtime::host_options().opening_shot_held = true;
  a.put_i32s(kCamera + 0x458, {0x5184D8, 0, 2896, 0, 2896});
  frame();
  EXPECT_EQ(a.i32s(kCamera + 0x08, 3), a.i32s(kCamera + 0x564, 3));
  EXPECT_EQ(a.i32s(kCamera + 0x448, 4), (V{0, 2896, 0, 2896}));
  // Jumps close to the end of the count: the call at 130 stays in mode 23 and the call at 131
  // switches to mode 1.
  a.put(kCamera + 0x55C, 130u);
  frame();
  EXPECT_EQ(u32(kCamera + 0x504), 23u);
  frame();
  EXPECT_EQ(u32(kCamera + 0x504), 1u);
  EXPECT_EQ(args_of("engine_0041b8b0").size(), 2u);
}

// The destructor resets the first and third words to one base address. The deleting variant
// returns the object, and makes its one engine call just when bit 0 of the argument is set.
TEST_F(PointMode, ThePointObjectIsResetAndFreedOnlyWithBitZero) {
  a.put_i32s(kPoint, {0x11, 0, 0x22});
  method(kPointDestruct, kPoint);
  EXPECT_EQ(a.i32s(kPoint, 3), (V{0x5184B4, 0, 0x5184B4}));
  EXPECT_EQ(method(kPointDelete, kPoint, 0u), kPoint);
  EXPECT_TRUE(call_names().empty());
  method(kPointDelete, kPoint, 1u);
  EXPECT_EQ(call_names().size(), 1u);
}

TEST_F(PointMode, TheIntroStartSetsUpTheCompetitionOnceAndFormatsItsMessage) {
  std::vector<std::uint32_t> message_during_format;
  // Shows that the message pointer is already zero while the text is being formatted, so the old
  // 0x1234 is not visible then; it points at the buffer once the routine is done.
  a.host.during = [&](const SeenCall& call) {
    if (call.name == "engine_005002a1") message_during_format.push_back(u32(0x55FF3C));
  };
  a.put(0x55FF3C, 0x1234u);
  a.put(0x55FF8C, 9u);
  a.put(0x53C238 + 428 * 2, 77u);
  a.put(kCamera + 0x55C, 50u);
  method(kStartIntro, kCamera);
  EXPECT_EQ(u32(kCamera + 0x504), 23u);
  EXPECT_EQ(u32(kCamera + 0x55C), 0u);
  EXPECT_EQ(args_of("engine_00419600"), (Calls{{0x55FE28}}));
  EXPECT_EQ(args_of("engine_005002a1"), (Calls{{0x55FF40, 0x524C40, 0x53C1F8 + 428 * 2, 77, 1}}));
  EXPECT_EQ(message_during_format, (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(u32(0x55FF3C), 0x55FF40u);
  EXPECT_EQ(u32(0x55FF8C), 0u);

  forget_calls();
  a.put<std::uint16_t>(0x55FF1C, 0x0103);  // set up; the low byte counts from 0
  method(kStartIntro, kCamera);
  EXPECT_TRUE(args_of("engine_00419600").empty());
  EXPECT_EQ(args_of("engine_005002a1").at(0).at(4), 4u);
}

TEST_F(PointMode, AScriptedIntroStartTakesTheMessageFromFourValues) {
  replay();
  a.put<std::uint16_t>(0x55FF1C, 1);
  // Little-endian words: the first is "abcd" and the fourth is "nop" with its terminator. The
  // fifth is a surplus value that would put 0x7A at 0x55FF50 if it were taken too.
  a.services.scripted["engine_005002a1"] = {0x64636261, 0x68676665, 0x6C6B6A69, 0x00706F6E, 0x7A7A7A7A};
  method(kStartIntro, kCamera);
  EXPECT_EQ(a.bytes(0x55FF40, 16), std::string("abcdefghijklnop") + std::string(1, '\0'));
  EXPECT_EQ(a.get<std::uint8_t>(0x55FF50), 0);  // exactly four values, 16 bytes
}

}  // namespace
}  // namespace plankrun::testing
