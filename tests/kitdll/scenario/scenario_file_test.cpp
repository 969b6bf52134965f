// The scenario file's settings and its refusals.

#include <gtest/gtest.h>

#include "kitdll/scenario/scenario_file.h"

namespace plankrun::kitdll {
namespace {

// Carriage returns, blank lines and trailing comments are tolerated, and digest digits may be of
// either case. A setting that isn't given keeps its default, here -1 for the look.
TEST(ScenarioFile, ReadsEverySettingAndTheActionIntervals) {
  const ScenarioFile file = parse_scenario(
      "# capture\n"
      "level 4\r\n"
      "skater 3   # skater only\n"
      "\n"
      "frames 120\n"
      "sha256 00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff\n"
      "action 0x10 10 5\n"
      "action 010 0x20\n");
  ASSERT_FALSE(file.error) << *file.error;
  const ScenarioSettings& s = file.settings;
  EXPECT_EQ(s.level, 4u);
  EXPECT_EQ(s.skater, 3);
  EXPECT_EQ(s.look, -1);
  EXPECT_EQ(s.frames, 120u);
  EXPECT_EQ(s.sha256[0], 0x00);
  EXPECT_EQ(s.sha256[10], 0xAA);
  EXPECT_EQ(s.sha256[31], 0xFF);
  ASSERT_EQ(s.actions.size(), 2u);
  EXPECT_EQ(s.actions[0].mask, 0x10u);
  EXPECT_EQ(s.actions[0].first_frame, 10u);
  EXPECT_EQ(s.actions[0].frame_count, 5u);
  // A leading 0 makes the number octal, so 010 is 8.
  EXPECT_EQ(s.actions[1].mask, 8u);
  EXPECT_EQ(s.actions[1].first_frame, 0x20u);
  EXPECT_EQ(s.actions[1].frame_count, 0u) << "a missing number reads as 0";

  // A file without settings parses cleanly with 0 frames; it is the runner's set-up that refuses
  // that count.
  const ScenarioFile comments = parse_scenario("# only\n\n   # comments\n");
  EXPECT_FALSE(comments.error);
  EXPECT_EQ(comments.settings.frames, 0u);
}

TEST(ScenarioFile, RefusesBadDigestsAndUnknownLines) {
  const std::string digits(64, 'a');
  // The digests have 63 digits, 65 digits, and 64 characters with a g among them. An unknown line
  // is quoted after its comment is cut off, which is why the space before the # stays in the
  // message. Setting names are case-sensitive.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"sha256 " + digits.substr(1) + "\n", "sha256 is not 64 hexadecimal digits"},
      {"sha256 " + digits + "0\n", "sha256 is not 64 hexadecimal digits"},
      {"sha256 " + digits.substr(2) + "g0\n", "sha256 is not 64 hexadecimal digits"},
      {"sha256\n", "sha256 is not 64 hexadecimal digits"},
      {"level 1\nspeed 3 # fast\n", "PN_SCENARIO: not a scenario line: speed 3 "},
      {"Level 1\n", "PN_SCENARIO: not a scenario line: Level 1"},
  };
  for (const auto& [text, error] : cases) {
    const ScenarioFile file = parse_scenario(text);
    ASSERT_TRUE(file.error) << text;
    EXPECT_EQ(*file.error, error);
  }
}

}  // namespace
}  // namespace plankrun::kitdll
