// The pad tuning of the camera rigs and its debug bars, called by retail
// address with the second pad's button records laid in guest memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

// Checks how one routine turns button records into a change of tuning row, rig choice, distance or
// orientation, and how a second routine draws bars from the same words. The fixture prepares two
// rigs inside one guest camera, and the tests write the row, the selector and the button bytes
// before they run the routine and read guest memory back. Trigger bytes drive the row and the
// selector, while held bytes drive the distance and the turning. The routine clears the triggers
// it uses, so a test has to press again before every further step.
constexpr std::uint32_t kHandlePad = 0x40F270, kDrawBars = 0x40F200;
constexpr std::uint32_t kCamera = 0x20000000, kDebugDisplay = 0x55FA40, kRow = 0x55FA42, kSelector = 0x55FA44;
constexpr std::uint32_t kFirstRig = kCamera + 0xCC, kFourthRig = kCamera + 0x2E8;

// Button records of the second pad by index.
constexpr std::uint32_t k10 = 0, k80 = 1, k20 = 2, k40 = 3, k08 = 6, k02 = 7, kLeft = 8, kRight = 9, kUp = 10,
                        kDown = 11;

using V = std::vector<int>;
using Calls = std::vector<std::vector<std::uint32_t>>;

// Both rigs start with the identity orientation, whose w is 4096, and a distance of 100, so a
// change to the wrong rig shows up as a departure from these values.
struct CameraPad : KitsArena {
  CameraPad() {
    for (const std::uint32_t rig : {kFirstRig, kFourthRig}) {
      a.put_i32s(rig + 0x1C, {0x5184D8, 0, 0, 0, 4096});
      a.put(rig + 0x3C, std::int16_t{100});
    }
  }
  // A record takes 16 bytes: byte 0 says the button is held, byte 1 is its trigger.
  static std::uint32_t record(std::uint32_t button) { return 0x56B164 + 16 * button; }
  void press(std::initializer_list<std::uint32_t> buttons) {
    for (const std::uint32_t b : buttons) a.put(record(b) + 1, std::uint8_t{1});
  }
  // Unlike press, this first releases all twelve buttons, so nothing held by an earlier case leaks
  // into the next one.
  void hold(std::initializer_list<std::uint32_t> buttons) {
    for (std::uint32_t b = 0; b < 12; ++b) a.put(record(b), std::uint8_t{0});
    for (const std::uint32_t b : buttons) a.put(record(b), std::uint8_t{1});
  }
  void place(std::uint16_t row, std::uint16_t selector) {
    a.put(kRow, row);
    a.put(kSelector, selector);
  }
  int row() const { return a.get<std::uint16_t>(kRow); }
};

// Row 3 steps down to 5 and row 5 steps up to 3, passing over 4; 10 wraps to 0 and back. Starting
// on 4, 7 or 11 raises the assertion and leaves the row where it was, yet the trigger is still
// consumed.
TEST_F(CameraPad, UpAndDownWalkTheRowsSkippingFourAndSeven) {
  struct Case {
    std::uint16_t from;
    std::uint32_t button;
    int to;
    bool asserted;
  } cases[] = {
      {3, kDown, 5, false}, {6, kDown, 8, false}, {10, kDown, 0, false}, {0, kUp, 10, false},
      {5, kUp, 3, false},   {4, kDown, 4, true},  {7, kUp, 7, true},     {11, kDown, 11, true},
  };
  for (const Case& c : cases) {
    forget_calls();
    place(c.from, 0);
    press({c.button});
    method(kHandlePad, kCamera);
    EXPECT_EQ(row(), c.to) << c.from;
    EXPECT_EQ(a.get<std::uint8_t>(record(c.button) + 1), 0) << "trigger cleared";
    EXPECT_EQ(assertions(), c.asserted ? std::vector<std::uint32_t>{0x524BC4} : std::vector<std::uint32_t>{});
  }
}

// With both triggers set, right is handled first and left last, so the selector ends at 0; the
// opposite order would leave 1.
TEST_F(CameraPad, RightThenLeftPicksTheRigAndABadSelectorStopsTheCall) {
  place(6, 0);
  press({kRight});
  method(kHandlePad, kCamera);
  EXPECT_EQ(a.get<std::uint16_t>(kSelector), 1);
  press({kRight, kLeft});
  method(kHandlePad, kCamera);
  EXPECT_EQ(a.get<std::uint16_t>(kSelector), 0);
  EXPECT_TRUE(assertions().empty());

  place(6, 2);
  press({kRight, kLeft});
  // The held button would take 10 off the distance in row 6. That the distance stays 100 after the
  // three assertions shows the call ended before the tuning step, though after the left trigger
  // was cleared.
  hold({k10});
  method(kHandlePad, kCamera);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x524BC4, 0x524BB4, 0x524BA0}));
  EXPECT_EQ(a.get<std::uint16_t>(kSelector), 2);
  EXPECT_EQ(a.i16(kFirstRig + 0x3C), 100);
  EXPECT_EQ(a.get<std::uint8_t>(record(kLeft) + 1), 0);
}

TEST_F(CameraPad, TheDistanceRowChangesThePickedRigsDistance) {
  struct Case {
    std::uint16_t selector;
    std::initializer_list<std::uint32_t> held;
    int first, fourth;
  } cases[] = {
      {0, {k10}, 90, 100}, {1, {k40}, 100, 110}, {0, {k10, k40}, 100, 100}, {0, {k80, k20, k08, k02}, 100, 100},
  };
  for (const Case& c : cases) {
    for (const std::uint32_t rig : {kFirstRig, kFourthRig}) a.put(rig + 0x3C, std::int16_t{100});
    place(6, c.selector);
    hold(c.held);
    method(kHandlePad, kCamera);
    EXPECT_EQ(a.i16(kFirstRig + 0x3C), c.first);
    EXPECT_EQ(a.i16(kFourthRig + 0x3C), c.fourth);
    EXPECT_EQ(a.i32s(kFirstRig + 0x20, 4), (V{0, 0, 0, 4096}));
  }
  // Taking 10 from -32763 gives -32773, which is stored as -32773 + 65536 = 32763.
  a.put(kFirstRig + 0x3C, std::int16_t{-32763});
  place(6, 0);
  hold({k10});
  method(kHandlePad, kCamera);
  EXPECT_EQ(a.i16(kFirstRig + 0x3C), 32763);  // wraps in 16 bits
}

// In the turn row each held button composes one rotation of 10 onto the
// rig's orientation; the x pair composes twice.
TEST_F(CameraPad, TheTurnRowRotatesThePickedRig) {
  struct Case {
    std::initializer_list<std::uint32_t> held;
    V orientation;
  } cases[] = {
      {{k10}, {31, 0, 0, 4095}},  {{k40}, {-31, 0, 0, 4095}}, {{k80}, {0, -31, 0, 4095}},
      {{k20}, {0, 31, 0, 4095}},  {{k08}, {0, 0, 31, 4095}},  {{k02}, {0, 0, -31, 4095}},
      {{k10, k40}, {0, 0, 0, 4094}},
  };
  for (const Case& c : cases) {
    // Rotations accumulate in the rig, so the identity has to be restored before each case. Every
    // composition costs w one unit here: 4095 after one button, 4094 after the opposing x pair,
    // whose x cancels to 0.
    a.put_i32s(kFourthRig + 0x1C, {0x5184D8, 0, 0, 0, 4096});
    place(5, 1);
    hold(c.held);
    method(kHandlePad, kCamera);
    EXPECT_EQ(a.i32s(kFourthRig + 0x20, 4), c.orientation);
    EXPECT_EQ(a.i16(kFourthRig + 0x3C), 100);
  }
}

// Row and selector are placed before the first call, so the display byte is the one thing that
// differs between the two. The comparison also fixes the order in which the two bars are
// submitted.
TEST_F(CameraPad, DebugBarsDrawOnlyWhileTheDisplayByteIsSet) {
  place(9, 1);
  call(kDrawBars);
  EXPECT_TRUE(args_of("engine_0048b620").empty());
  a.put(kDebugDisplay, std::uint8_t{1});
  call(kDrawBars);
  EXPECT_EQ(args_of("engine_0048b620"), (Calls{{296, 121, 90, 8, 0, 0, 0, 0}, {90, 30, 300, 180, 20, 20, 20, 0}}));
}

}  // namespace
}  // namespace plankrun::testing
