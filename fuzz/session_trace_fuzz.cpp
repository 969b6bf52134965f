// The session trace read back by tests: a file it reads is exactly its header
// and whole records of the header's block count, and writes back the same
// bytes; any other file gives its reason.

#include <stdexcept>

#include "fuzz/fuzz_check.h"
#include "tests/support/session_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file = plankrun::fuzz::text_of(data, size);
  try {
    const plankrun::testing::SessionTrace trace = plankrun::testing::read_session_trace(file);
    FUZZ_REQUIRE(plankrun::testing::kSessionTraceHeaderBytes + trace.records.size() * (8 + 4 * std::uint64_t{trace.blocks}) ==
                 size);
    FUZZ_REQUIRE(plankrun::testing::build_session_trace(trace) == file);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
