// The expected-results list and its hexadecimal values.

#include <sstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "spike/expected_results.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = plankrun::fuzz::text_of(data, size);
  std::istringstream in{std::string(text)};
  for (const plankrun::spike::ExpectedResult& pair : plankrun::spike::read_expected_results(in)) {
    FUZZ_REQUIRE(!pair.name.empty());
    FUZZ_REQUIRE(pair.name.find_first_of(" \t\r\n") == std::string::npos);
  }
  // The whole input also goes in as a single value. The result is dropped, so this call can only
  // show a crash, a hang or a sanitizer report.
  plankrun::spike::parse_expected_value(text);
  return 0;
}
