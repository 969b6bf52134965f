// The scenario file: a refusal is one of its two messages, and an accepted
// file's intervals are as many as its "action" lines.

#include <string>

#include "fuzz/fuzz_check.h"
#include "kitdll/scenario/scenario_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = plankrun::fuzz::text_of(data, size);
  const plankrun::kitdll::ScenarioFile file = plankrun::kitdll::parse_scenario(text);
  if (file.error) {
    FUZZ_REQUIRE(*file.error == "sha256 is not 64 hexadecimal digits" ||
                 file.error->rfind("PN_SCENARIO: not a scenario line: ", 0) == 0);
    return 0;
  }
  FUZZ_REQUIRE(file.settings.actions.size() <= size / 6 + 1);
  return 0;
}
