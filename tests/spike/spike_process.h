#pragma once
// Running the real staged game process against a stand-in game library, and
// the inputs it reads, built in code.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/static_image_builder.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {

// The stand-in game library with the given set of exports (0 none, 1 attach
// and call, 2 the four required, 3 all).
std::string fake_game_library(int exports = 3);

// A static image file ("PNSD") of the targeted retail build with these blocks,
// padded with zeros to at least `minimum` bytes (the game process reads
// nothing shorter than 64).
std::string static_image(const std::vector<ImageBlock>& blocks, std::size_t minimum = 64);

// Runs the game process with its four or five arguments. The retail data,
// session image (unless "-") and expected list are written to files in the
// test's folder first; `heap_regions` too, when given.
class SpikeRun {
 public:
  SpikeRun();

  std::string retail = static_image({});
  std::string library = fake_game_library();
  std::optional<std::string> session;          // nothing: "-"
  std::string expected;                        // the expected list's text
  std::optional<std::string> heap_regions;     // the fifth argument's file
  std::map<std::string, std::optional<std::string>> env;
  std::string working_dir;                     // empty: the test folder

  ProgramResult run(const std::string& program = "");

  TempDir dir;
  std::string retail_path() const;
};

// The game library built with this tree, as staged for the game process.
std::string built_game_library();

// Runs the test script in the game process with the built game library and
// gives its output text; an exit code other than 0 fails the test.
std::string run_test_script(const std::string& script);

// Runs the PN_SPIKE_CALL list in the game process with the built game library.
ProgramResult run_call_list(const std::string& calls);

}  // namespace plankrun::testing
