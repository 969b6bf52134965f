// The small text readers: the UTF-8 check with the path conversions built on
// it, and the runner's command line (the input's NUL bytes split the
// arguments).

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runner/command_line.h"
#include "shared/process/text_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = plankrun::fuzz::text_of(data, size);
  const std::string valid = bowlside2::valid_utf8(text);
  FUZZ_REQUIRE(bowlside2::valid_utf8(valid) == valid);
  FUZZ_REQUIRE(bowlside2::utf8_of(bowlside2::path_from_utf8(text)) == valid);

  std::vector<std::string> args;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  const auto parsed = plankrun::runner::parse_command_line(args);
  if (parsed.action == plankrun::runner::CommandLineAction::kRun) {
    // What an accepted line holds was given by its own argument.
    const auto given = [&args](std::string_view word) { return std::find(args.begin(), args.end(), word) != args.end(); };
    FUZZ_REQUIRE(!parsed.line.prepare || given("--prepare"));
    FUZZ_REQUIRE(!parsed.line.force || given("--force"));
    FUZZ_REQUIRE(!parsed.line.movies || given("--movies"));
    FUZZ_REQUIRE(parsed.line.root.empty() || (given("--root") && given(parsed.line.root)));
    FUZZ_REQUIRE(parsed.line.game_dir.empty() || (given("--game-dir") && given(parsed.line.game_dir)));
  }
  return 0;
}
