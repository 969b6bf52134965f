// plankrun: prepares the game data from the user's retail files, then starts
// and watches the game.

#include <string>
#include <vector>

#include "platform/process_path.h"
#include "runner/known_builds.h"
#include "runner/runner.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return plankrun::runner::run(args, plankrun::platform::executable_path().parent_path(),
                               plankrun::runner::built_in_builds());
}
