// The process status reader of the diagnostics' memory figures: any text gives
// two finite figures that are not negative.

#include <cmath>

#include "fuzz/fuzz_check.h"
#include "platform/process_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const plankrun::platform::ProcessMemory memory =
      plankrun::platform::parse_process_status(plankrun::fuzz::text_of(data, size));
  FUZZ_REQUIRE(std::isfinite(memory.private_mb) && memory.private_mb >= 0.0);
  FUZZ_REQUIRE(std::isfinite(memory.peak_mb) && memory.peak_mb >= 0.0);
  return 0;
}
