/*
 * Reads the arguments in one pass from left to right, setting fields of the result as it goes. A
 * help request or an unacceptable argument returns at once with a fresh, empty command line, so
 * nothing parsed before it reaches the caller.
 */
#include "runner/command_line.h"

namespace plankrun::runner {

ParsedCommandLine parse_command_line(std::span<const std::string> args) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takes_value = arg == "--root" || arg == "--game-dir";
    if (takes_value) {
      // A value must follow, but it is taken whatever it looks like: "--root --force" sets the
      // root to "--force" and leaves `force` false. When an option is repeated, the last value
      // stands.
      if (i + 1 == args.size()) return {CommandLineAction::kUsage, {}};
      (arg == "--root" ? line.root : line.game_dir) = args[++i];
    } else if (arg == "--prepare") {
      line.prepare = true;
    } else if (arg == "--force") {
      line.force = true;
    } else if (arg == "--movies") {
      line.movies = true;
    } else if (arg == "--help" || arg == "-h") {
      return {CommandLineAction::kHelp, {}};
    } else {
      return {CommandLineAction::kUsage, {}};
    }
  }
  return parsed;
}

std::string usage_text() {
  return "usage: plankrun [--root INSTALL] [--game-dir DIR] [--prepare] [--force] [--movies]\n"
         "  INSTALL is the install folder (default: the folder above the Build folder plankrun is in).\n"
         "  DIR holds the Corvane Value re-release's Zalbo2.exe and ALL.PKR (default: INSTALL/Data/Game).\n"
         "  --prepare  only write the static data and unpack the package, do not start the game\n"
         "  --force    do both again\n"
         "  --movies   play the startup movies (about two and a half minutes)";
}

}  // namespace plankrun::runner
