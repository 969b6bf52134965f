// Free look: the settings read into the free-look state with their log
// lines, the fixed-look test switch, and the per-poll stick reading with its
// trace.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kitdll/options/free_look_options.h"
#include "tests/kitdll/environment_table.h"

namespace plankrun::testing {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;
using runtime::freelook::FreeLookState;
using runtime::freelook::Look;

// Keeps the state, the poll object and the printed text of one reading together, so a test can go
// on polling with the same pair.
struct LookReading {
  FreeLookState state;
  kitdll::FreeLookPoll poll;
  std::string out;
};

// Starts from a default state every time and captures only the reading itself, so out holds the
// option lines and nothing from later polls.
LookReading read_look(const Variables& variables) {
  LookReading r;
  CaptureStdout();
  kitdll::read_freelook_options(table_environment(variables), r.state, r.poll);
  r.out = GetCapturedStdout();
  return r;
}

TEST(FreeLookOptions, NothingSetLeavesFreeLookOff) {
  const LookReading r = read_look({});
  EXPECT_FALSE(r.state.enabled);
  EXPECT_EQ(r.out, "");
  LookReading polled = read_look({});
  const std::int16_t axes[4] = {1, 2, 3, 4};
  // A pad is present and its axes are not zero, yet with free look off the poll must store
  // nothing, mark nothing fresh and not even count itself.
  polled.poll.each_poll(polled.state, table_environment({}), true, axes);
  EXPECT_EQ(polled.state.stick[0].x, 0);
  EXPECT_FALSE(polled.state.fresh[0]);
  EXPECT_EQ(polled.poll.polls, 0u);
}

TEST(FreeLookOptions, ModesSticksSensitivityAndInverts) {
  struct Case {
    Variables variables;
    bool enabled;
    bool left;
    std::int32_t sensitivity;
    const char* out;
  };
  // Words are matched exactly, so 'Spring' is refused and 'Left' falls back to the right stick.
  // The sensitivity must be a whole number from 1 to 10: leading space and a plus sign pass, while
  // 0, 12, '7abc' and an overflowing number leave it at 5. A refused mode also leaves the
  // sensitivity at 5, although 7 was given. Inverts are looked up by letter in any order but
  // printed x first.
  const Case cases[] = {
      {{{"PN_FREELOOK", "Spring"}, {"PN_FREELOOK_SENS", "7"}},
       false,
       false,
       5,
       "options: PN_FREELOOK 'Spring' is not spring or stay; free look stays off\n"},
      {{{"PN_FREELOOK", "stay"}, {"PN_FREELOOK_STICK", "left"}, {"PN_FREELOOK_SENS", "12"}, {"PN_FREELOOK_INVERT", "yx"}},
       true,
       true,
       5,
       "options: free look stay (acts as spring for now), left stick, sensitivity 5, invert x, invert y\n"},
      {{{"PN_FREELOOK", "spring"}, {"PN_FREELOOK_STICK", "Left"}, {"PN_FREELOOK_SENS", " 7"}, {"PN_FREELOOK_INVERT", "Y"}},
       true,
       false,
       7,
       "options: free look spring, right stick, sensitivity 7\n"},
      {{{"PN_FREELOOK", "spring"}, {"PN_FREELOOK_SENS", "7abc"}, {"PN_FREELOOK_INVERT", "y"}},
       true,
       false,
       5,
       "options: free look spring, right stick, sensitivity 5, invert y\n"},
      {{{"PN_FREELOOK", "spring"}, {"PN_FREELOOK_SENS", "0"}}, true, false, 5, nullptr},
      {{{"PN_FREELOOK", "spring"}, {"PN_FREELOOK_SENS", "10"}}, true, false, 10, nullptr},
      {{{"PN_FREELOOK", "spring"}, {"PN_FREELOOK_SENS", "+3"}}, true, false, 3, nullptr},
      {{{"PN_FREELOOK", "spring"}, {"PN_FREELOOK_SENS", "99999999999999999999999"}}, true, false, 5, nullptr},
  };
  for (const Case& c : cases) {
    const LookReading r = read_look(c.variables);
    const std::string label = c.variables.at("PN_FREELOOK") + " " + r.out;
    EXPECT_EQ(r.state.enabled, c.enabled) << label;
    EXPECT_EQ(r.poll.stick_left, c.left) << label;
    EXPECT_EQ(r.state.sensitivity, c.sensitivity) << label;
    // Both spring and stay end up as mode 0, since stay acts as spring.
    EXPECT_EQ(r.state.mode, 0) << label;
    // A null text means that only the parsed values matter for that case.
    if (c.out != nullptr) {
      EXPECT_EQ(r.out, c.out) << label;
    }
  }
  const LookReading inverted = read_look({{"PN_FREELOOK", "stay"}, {"PN_FREELOOK_INVERT", "xy"}});
  EXPECT_TRUE(inverted.state.invert_x && inverted.state.invert_y);
}

TEST(FreeLookOptions, FixedLookAcceptedWholeOrNotAtAll) {
  struct Case {
    const char* value;
    bool accepted;
    Look look;
  };
  // Two or three numbers are accepted, with at most one trailing comma, each within the 16-bit
  // signed range. The base follows the prefix: 0x10 is hexadecimal 16 and 020 is octal 16. A blank
  // or empty field, a fourth number, trailing letters or a 0x without digits refuse the whole
  // value.
  const Case cases[] = {
      {"100,-200", true, {100, -200, 0, 0}},
      {"100,-200,", true, {100, -200, 0, 0}},
      {"0x10,020,3,", true, {16, 16, 3, 0}},
      {" -32768, 32767,-5", true, {-32768, 32767, -5, 0}},
      {"100", false, {}},
      {"100,", false, {}},
      {"100, ,2", false, {}},
      {"1,2,3,4", false, {}},
      {"1,2,,", false, {}},
      {"1,2,3,,", false, {}},
      {"40000,0", false, {}},
      {"1x,2", false, {}},
      {"0x,2", false, {}},
  };
  for (const Case& c : cases) {
    const LookReading r = read_look({{"PN_FREELOOK_FIXED", c.value}});
    EXPECT_EQ(r.state.fixed, c.accepted) << c.value;
    EXPECT_EQ(r.state.enabled, c.accepted) << c.value;
    // For a refused value the expected look is all zeros, so numbers read before the error, like
    // the 100 in '100,', must not be left behind.
    EXPECT_EQ(r.state.fixed_look.yaw, c.look.yaw) << c.value;
    EXPECT_EQ(r.state.fixed_look.pitch, c.look.pitch) << c.value;
    EXPECT_EQ(r.state.fixed_look.distance, c.look.distance) << c.value;
    const std::string want =
        c.accepted ? "options: free look fixed (a test switch): yaw " + std::to_string(c.look.yaw) + ", pitch " +
                         std::to_string(c.look.pitch) + ", distance " + std::to_string(c.look.distance) + "\n"
                   : std::string("options: PN_FREELOOK_FIXED '") + c.value + "' is not yaw,pitch[,distance]; ignored\n";
    EXPECT_EQ(r.out, want);
  }
  // Only the fixed look: the right stick, sensitivity 5, nothing inverted.
  const LookReading only_fixed = read_look({{"PN_FREELOOK", "orbit"}, {"PN_FREELOOK_FIXED", "1,2"}});
  EXPECT_TRUE(only_fixed.state.enabled);
  EXPECT_FALSE(only_fixed.poll.stick_left || only_fixed.state.invert_x);
  EXPECT_EQ(only_fixed.state.sensitivity, 5);
}

TEST(FreeLookPoll, StoresTheChosenStickAndMarksItFresh) {
  // The first pair of axes is the left stick and the second pair the right one. Four different
  // values show a swapped stick or axis at once.
  const std::int16_t axes[4] = {-32768, 1200, 300, -7};
  LookReading right = read_look({{"PN_FREELOOK", "spring"}});
  right.poll.each_poll(right.state, table_environment({}), true, axes);
  EXPECT_EQ(right.state.stick[0].x, 300);
  EXPECT_EQ(right.state.stick[0].y, -7);
  EXPECT_TRUE(right.state.fresh[0]);
  EXPECT_FALSE(right.state.fresh[1]);

  LookReading left = read_look({{"PN_FREELOOK", "spring"}, {"PN_FREELOOK_STICK", "left"}});
  // The flag is raised beforehand to show that the poll replaces the whole stick entry, not only x
  // and y.
  left.state.stick[0].flag = true;
  left.poll.each_poll(left.state, table_environment({}), true, axes);
  EXPECT_EQ(left.state.stick[0].x, -32768);
  EXPECT_EQ(left.state.stick[0].y, 1200);
  EXPECT_FALSE(left.state.stick[0].flag);

  // Without a pad the stick reads as centred, still fresh.
  left.state.fresh[0] = false;
  left.poll.each_poll(left.state, table_environment({}), false, axes);
  EXPECT_EQ(left.state.stick[0].x, 0);
  EXPECT_EQ(left.state.stick[0].y, 0);
  EXPECT_TRUE(left.state.fresh[0]);
  EXPECT_EQ(left.poll.polls, 2u);
}

TEST(FreeLookPoll, TraceLinesOnlyWhenTheLookChanges) {
  LookReading r = read_look({{"PN_FREELOOK", "spring"}});
  const kitdll::Environment trace = table_environment({{"PN_INPUT_TRACE", ""}});
  CaptureStdout();
  // Null axes are allowed when no pad is present. The look is all zeros and nothing has been
  // printed before, so this poll writes no line, but it takes number 0.
  r.poll.each_poll(r.state, trace, false, nullptr);  // 0: at rest
  // The fields are yaw, pitch, distance and step, so the line must show 5, -3 and step 2.
  r.state.look[0] = {5, -3, 0, 2};
  r.poll.each_poll(r.state, trace, false, nullptr);  // 1: changed
  r.poll.each_poll(r.state, trace, false, nullptr);  // 2: the same
  // Distance is part of the comparison but not of the text, so the line for poll 3 reads the same
  // as the one for poll 1.
  r.state.look[0].distance = 9;
  r.poll.each_poll(r.state, trace, false, nullptr);  // 3: the distance counts, unprinted
  r.state.look[1].yaw = 40;
  r.poll.each_poll(r.state, trace, false, nullptr);  // 4: player 1 is not traced
  EXPECT_EQ(GetCapturedStdout(),
            "input poll 1: free look yaw 5 pitch -3 step 2\n"
            "input poll 3: free look yaw 5 pitch -3 step 2\n");

  // The trace switch is taken on the first poll and kept.
  LookReading quiet = read_look({{"PN_FREELOOK", "spring"}});
  CaptureStdout();
  // This first poll sees no trace variable, which settles the matter for this poll object. The
  // second one gets the tracing table and a changed yaw and must still print nothing.
  quiet.poll.each_poll(quiet.state, table_environment({}), false, nullptr);
  quiet.state.look[0].yaw = 1;
  quiet.poll.each_poll(quiet.state, trace, false, nullptr);
  EXPECT_EQ(GetCapturedStdout(), "");
}

}  // namespace
}  // namespace plankrun::testing
