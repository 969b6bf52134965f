/*
 * Takes the command line through parsing, preparation and play, and turns each result into an exit
 * code. Preparation must come first, because the play request is built from the paths it returns.
 * Exceptions derived from std::exception stop here and go to fail.
 */
#include "runner/runner.h"

#include <cstdio>
#include <exception>

#include "runner/command_line.h"
#include "runner/fail.h"
#include "runner/play.h"
#include "runner/preparation.h"
#include "runner/runner_failure.h"

namespace plankrun::runner {

int run(std::span<const std::string> args, const std::filesystem::path& program_folder, const KnownBuilds& builds) {
  const ParsedCommandLine parsed = parse_command_line(args);
  if (parsed.action != CommandLineAction::kRun) {
    std::printf("%s\n", usage_text().c_str());
    return parsed.action == CommandLineAction::kHelp ? 0 : kExitUsage;
  }
  try {
    const PreparedPaths paths = prepare(parsed.line, program_folder, builds);
    if (parsed.line.prepare) {
      std::printf("plankrun: ready (%s)\n", paths.unpacked.string().c_str());
      return 0;
    }
    const PlayRequest request{GamePaths{paths.layout, program_folder, paths.game_folder, paths.package},
                              parsed.line.movies};
    // The bits are kept, so an exit code above 2147483647 comes out negative.
    return static_cast<int>(play(request));
  } catch (const RunnerFailure& failure) {
    // This handler stands before the general one, which would also catch a RunnerFailure and lose
    // its exit code.
    fail(failure.what(), failure.exit_code());
  } catch (const std::exception& error) {
    fail(error.what(), kExitInputOutput);
  }
}

}  // namespace plankrun::runner
