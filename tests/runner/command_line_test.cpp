/*
 * Checks how an argument list becomes a ParsedCommandLine, and the exact wording of the usage
 * text. Accepted lines are compared field by field; lines that stop early are compared by their
 * action alone. The lists carry no program name, so their first element is already an option.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/command_line.h"

namespace plankrun::runner {
namespace {

TEST(CommandLine, OptionsAndTheirValues) {
  // Both options with a value appear twice, so the later one has to win: /a then /b leaves /b, g1
  // then g2 leaves g2.
  const std::vector<std::string> args = {"--root", "/a", "--game-dir", "g1", "--prepare", "--game-dir",
                                         "g2",     "--force", "--movies", "--root", "/b"};
  const ParsedCommandLine parsed = parse_command_line(args);
  EXPECT_EQ(parsed.action, CommandLineAction::kRun);
  EXPECT_EQ(parsed.line.root, "/b");
  EXPECT_EQ(parsed.line.game_dir, "g2");
  EXPECT_TRUE(parsed.line.prepare);
  EXPECT_TRUE(parsed.line.force);
  EXPECT_TRUE(parsed.line.movies);

  const ParsedCommandLine empty = parse_command_line({});
  EXPECT_EQ(empty.action, CommandLineAction::kRun);
  EXPECT_EQ(empty.line.root, "");
  EXPECT_FALSE(empty.line.prepare || empty.line.force || empty.line.movies);
}

TEST(CommandLine, FirstUnacceptedArgumentDecides) {
  struct Case {
    std::vector<std::string> args;
    CommandLineAction action;
  };
  // Arguments are judged from left to right, and the first one that is not accepted settles the
  // action. In --prepare --help --bogus the help comes before --bogus, in --bogus --help the usage
  // error comes first. An option that lacks its value at the end of the line is a usage error too,
  // and names must match in case.
  const std::vector<Case> cases = {
      {{"-h"}, CommandLineAction::kHelp},
      {{"--help"}, CommandLineAction::kHelp},
      {{"--prepare", "--help", "--bogus"}, CommandLineAction::kHelp},
      {{"--bogus", "--help"}, CommandLineAction::kUsage},
      {{"--root"}, CommandLineAction::kUsage},
      {{"--prepare", "--game-dir"}, CommandLineAction::kUsage},
      {{"--Prepare"}, CommandLineAction::kUsage},
      {{"--prepare="}, CommandLineAction::kUsage},
      {{"-H"}, CommandLineAction::kUsage},
      {{"play"}, CommandLineAction::kUsage},
      {{"--root", "--help"}, CommandLineAction::kRun},  // "--help" is the root's value
  };
  for (const Case& c : cases) {
    // The message reads args[0], so each case needs at least one argument.
    EXPECT_EQ(parse_command_line(c.args).action, c.action) << c.args[0];
  }
}

TEST(CommandLine, UsageTextLines) {
  const std::string text = usage_text();
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "usage: plankrun [--root INSTALL] [--game-dir DIR] [--prepare] [--force] [--movies]");
  // Without a final line feed the loop below leaves the last line over, and the push_back after it
  // adds that line.
  EXPECT_NE(text.back(), '\n');
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  // Stops the test here on a wrong count, because the indexes up to 5 would otherwise run past the
  // vector.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], "  --prepare  only write the static data and unpack the package, do not start the game");
  EXPECT_EQ(lines[4], "  --force    do both again");
  EXPECT_EQ(lines[5], "  --movies   play the startup movies (about two and a half minutes)");
}

}  // namespace
}  // namespace plankrun::runner
