// The input log's lines, its refusals and the scripted device state.

#include <gtest/gtest.h>

#include "kitdll/input/input_log.h"

namespace plankrun::kitdll {
namespace {

// Covers the lenient side of the parser. Comments, blank lines, a carriage return and surplus
// words are all passed over, and events with equal polls stay in the order they were written.
TEST(InputLog, ReadsEveryKindOfEventSortedByPollKeepingFileOrder) {
  const InputLog log = parse_input_log(
      "# a test\n"
      "5 key down 1C   # Enter\r\n"
      "\n"
      "   \t\n"
      "2 pad down 14 extra words\n"
      "2 pad axis 4 -300\n"
      "x mouse 320 240 1\n"
      "5 key up 11c\n"
      "2 pad up 0\n"
      "7 key down\n",
      "log.txt");
  ASSERT_FALSE(log.error) << *log.error;
  // The poll "x" is no number and reads as 0, so the mouse line sorts first. Key code 11c keeps
  // its low byte 1C, and the missing code after "7 key down" reads as 0.
  const std::vector<std::tuple<std::uint32_t, char, std::uint32_t, std::int32_t, std::uint32_t>> expected = {
      {0, 'm', 320, 240, 1}, {2, 'P', 14, 0, 0}, {2, 'a', 4, -300, 0}, {2, 'Q', 0, 0, 0},
      {5, 'd', 0x1C, 0, 0},  {5, 'u', 0x1C, 0, 0}, {7, 'd', 0, 0, 0}};
  ASSERT_EQ(log.events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ScriptEvent& e = log.events[i];
    EXPECT_EQ(std::make_tuple(e.poll, e.kind, e.first, e.second, e.third), expected[i]) << i;
  }
}

// One bad line refuses the whole log: in the first case the good line before it yields no event
// either. Line numbers count blank lines, and the quoted text stops at the "#" but keeps the space
// before it. Pad button 15 is refused, while 14 is accepted above.
TEST(InputLog, RefusesLinesThatAreNoEventNamingPathLineAndText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1 key down 10\n1 jump\n", "input: in.log:2: not an input event: 1 jump"},
      {"3\n", "input: in.log:1: not an input event: 3"},
      {"\n\n1 key sideways 10 # why\n", "input: in.log:3: not an input event: 1 key sideways 10 "},
      {"1 key axis 2 3\n", "input: in.log:1: not an input event: 1 key axis 2 3"},
      {"1 pad down 15\n", "input: in.log:1: not an input event: 1 pad down 15"},
      {"1 pad axis 6 100\n", "input: in.log:1: not an input event: 1 pad axis 6 100"},
      {"1 pad\n", "input: in.log:1: not an input event: 1 pad"},
  };
  for (const auto& [text, error] : cases) {
    const InputLog log = parse_input_log(text, "in.log");
    ASSERT_TRUE(log.error) << text;
    EXPECT_EQ(*log.error, error);
    EXPECT_TRUE(log.events.empty());
  }
}

// Keys and mouse buttons are added to the polled ones, while the mouse position is replaced: 500
// becomes 10.
TEST(InputLog, ScriptedStateMergesOverThePolledState) {
  ScriptedDevices devices;
  for (const ScriptEvent& event : parse_input_log("0 key down 2a\n0 pad down 3\n0 pad axis 1 70000\n"
                                                  "0 mouse 10 20 4\n",
                                                  "log")
                                      .events) {
    devices.apply(event);
  }
  PnHalInputState state{};
  state.keys[0x10] = 0x80;
  state.x = 500;
  state.buttons = PN_MOUSE_LEFT;
  devices.merge_into(state, true);
  EXPECT_EQ(state.keys[0x2A], 0x80);
  EXPECT_EQ(state.keys[0x10], 0x80);  // the polled key stays
  EXPECT_EQ(state.focused, 1u);
  EXPECT_EQ(state.x, 10);
  EXPECT_EQ(state.y, 20);
  EXPECT_EQ(state.buttons, PN_MOUSE_LEFT | PN_MOUSE_MIDDLE);
  EXPECT_EQ(state.pads[0].connected, 1);
  EXPECT_EQ(state.pads[0].buttons, 1u << 3);
  // An axis value keeps its low 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(state.pads[0].axes[1], static_cast<std::int16_t>(70000 & 0xFFFF));

  // With no event applied and focus not asked for, merging leaves an empty state unfocused and its
  // pad unconnected.
  PnHalInputState empty{};
  ScriptedDevices{}.merge_into(empty, false);
  EXPECT_EQ(empty.focused, 0u);
  EXPECT_EQ(empty.pads[0].connected, 0);
}

}  // namespace
}  // namespace plankrun::kitdll
