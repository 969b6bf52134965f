// The light editor through its natives: the values taken from the light (the
// third matrix column given to it), the second pad's value step kept in
// 0..8192, and the write-back of every draw with the direction from the angle.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/goalscreens/goal_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kConstruct = 0x45C5E0, kDelete = 0x45CC60, kDraw = 0x45CD10;
constexpr std::uint32_t kWindow = 0x20500000, kLight = 0x20510000, kFont = 0x20520000;
constexpr std::uint32_t kValues = 0x56201C;

class LightEditor : public GoalArena {
 protected:
  // Each operator_new gets a block of its own, 0x1000 apart and starting at 0x20601000, because
  // the counter moves before it is used. With one shared answer the window's parts would overwrite
  // each other.
  LightEditor() {
    put_text(0x525764, "%d");
    a.host.during = [this](const SeenCall& seen) {
      if (seen.name == "operator_new") a.host.answers["operator_new"] = next_block_ += 0x1000;
      // Quarter-turn sines and cosines.
      if (seen.name == engine(0x4F39B0)) a.host.answers[seen.name] = seen.args[0] == 1024 ? 4096 : 0;
      if (seen.name == engine(0x4F3980)) a.host.answers[seen.name] = seen.args[0] == 1024 ? 0 : 4096;
    };
  }
  std::uint32_t value(std::uint32_t i) const { return u32(kValues + 4 * i); }
  // The values are 32-bit words, while most of the light fields checked here are 16 bits wide, so
  // signs and high halves matter when one is copied to the other.
  void set_value(std::uint32_t i, std::int32_t v) { put_u32(kValues + 4 * i, static_cast<std::uint32_t>(v)); }
  void construct() { call_member(kConstruct, kWindow, kLight, kFont, 10, 20); }
  std::uint32_t list() const { return u32(kWindow + 172); }

  std::uint32_t next_block_ = 0x20600000;
};

// Construction copies in both directions. Values 0 and 2 come from the words at +40 and +48, and
// values 3, 9 and 11 from the matrix, sign included. Values 6 and 8 go into the matrix instead, to
// +24 and +36.
TEST_F(LightEditor, TheValuesComeFromTheLightButTheThirdColumnGoesToIt) {
  put_u32(kLight + 40, 100);
  put_u32(kLight + 48, 300);
  put_i16(kLight + 22, -3);
  put_i16(kLight + 20, 9);
  put_i16(kLight + 32, 11);
  set_value(6, 0x18000);  // low half 0x8000
  set_value(8, 0x12345);
  set_value(12, 77);
  construct();
  EXPECT_EQ(u32(kWindow), 0x518B78u);
  EXPECT_NE(list(), 0u);
  EXPECT_EQ(value(0), 100u);
  EXPECT_EQ(value(2), 300u);
  EXPECT_EQ(static_cast<std::int32_t>(value(3)), -3);
  EXPECT_EQ(value(9), 9u);
  EXPECT_EQ(value(11), 11u);
  // Just the low 16 bits fit: 0x18000 leaves 0x8000, which is -32768. The value itself is then
  // replaced by what the light holds, so both sides agree, and 0x12345 likewise becomes 0x2345.
  EXPECT_EQ(i16(kLight + 24), -32768);
  EXPECT_EQ(static_cast<std::int32_t>(value(6)), -32768);
  EXPECT_EQ(i16(kLight + 36), 0x2345);
  EXPECT_EQ(value(8), 0x2345u);
  // The 77 left over from before does not survive: this value starts again at 0.
  EXPECT_EQ(value(12), 0u);
}

// A step is 64 and is clamped at both ends: 30 - 64 stops at 0 and 8150 + 64 stops at 8192. With
// both buttons held the left one wins, so 100 becomes 36.
TEST_F(LightEditor, TheSecondPadStepsTheHighlightedValueWithinItsRange) {
  struct Case {
    std::int32_t before;
    bool left, right;
    std::int32_t after;
  };
  const std::vector<Case> cases = {{0, true, false, 0},       {8192, false, true, 8192}, {8150, false, true, 8192},
                                   {100, true, true, 36},     {100, false, true, 164},   {30, true, false, 0},
                                   {100, false, false, 100}};
  construct();
  // The step applies to the highlighted row, and the row's id is the index of its value.
  goals().screen.menus->list_highlight(list(), 4);
  ASSERT_EQ(goals().screen.menus->list_highlighted_id(list()), 4u);
  for (const Case& c : cases) {
    set_value(4, c.before);
    put_u8(0x56B1E4, c.left);
    put_u8(0x56B1F4, c.right);
    put_u8(0x56B1E5, 1);
    call_member(kDraw, kWindow, 0, 0);
    EXPECT_EQ(static_cast<std::int32_t>(value(4)), c.after) << c.before << c.left << c.right;
    // The draw clears this byte even when neither button is held.
    EXPECT_EQ(u8(0x56B1E5), 0u);
    // Written back at once: value 4 is the light's +28.
    EXPECT_EQ(i16(kLight + 28), c.after > 32767 ? c.after - 65536 : c.after);
  }
}

// Values changed between draws reach the light at the next draw, without a separate apply step.
TEST_F(LightEditor, EveryDrawWritesTheValuesAndTheDirectionIntoTheLight) {
  construct();
  set_value(0, 777);
  set_value(9, 5);
  set_value(7, 6);
  set_value(12, 1024);
  set_value(13, 1024);
  // A nonzero start value, so that the 0 expected below has to be written by the draw.
  put_i16(kLight + 14, 3);
  call_member(kDraw, kWindow, 0, 0);
  EXPECT_EQ(u32(kLight + 40), 777u);
  EXPECT_EQ(i16(kLight + 20), 5);
  EXPECT_EQ(i16(kLight + 30), 6);
  // Values 12 and 13 are angles with 1024 as a quarter turn, and the direction has length 4096.
  // With both at 1024 the whole length lies in +12; turning value 12 to 0 moves it to +16.
  EXPECT_EQ(i16(kLight + 12), 4096);
  EXPECT_EQ(i16(kLight + 14), 0);
  EXPECT_EQ(i16(kLight + 16), 0);
  set_value(12, 0);
  call_member(kDraw, kWindow, 0, 0);
  EXPECT_EQ(i16(kLight + 12), 0);
  EXPECT_EQ(i16(kLight + 16), 4096);
}

TEST_F(LightEditor, DeleteReleasesTheRowsThePropertiesAndTheList) {
  construct();
  forget_calls();
  EXPECT_EQ(call_member(kDelete, kWindow, 1), kWindow);
  // The window's own block is the last one freed, since its address is needed to reach the parts
  // released before it.
  EXPECT_EQ(args_of("operator_delete").back(), (std::vector<std::uint32_t>{kWindow}));
}

}  // namespace
}  // namespace plankrun::testing
