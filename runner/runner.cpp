#include "runner/runner.h"

#include <cstdio>
#include <exception>

#include "runner/command_line.h"
#include "runner/fail.h"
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
    // Starting and watching the game process is not part of this runner yet.
    throw RunnerFailure("starting the game is not built yet; --prepare prepares the game data only",
                        kExitInputOutput);
  } catch (const RunnerFailure& failure) {
    fail(failure.what(), failure.exit_code());
  } catch (const std::exception& error) {
    fail(error.what(), kExitInputOutput);
  }
}

}  // namespace plankrun::runner
