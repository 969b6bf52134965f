// The heap regions file: every record it reads lies inside the file.

#include "fuzz/fuzz_check.h"
#include "spike/guest_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file = plankrun::fuzz::bytes_of(data, size);
  std::uint64_t at = 0;
  for (const plankrun::spike::HeapRegion& region : plankrun::spike::read_heap_regions(file)) {
    // Records follow one another: an 8-byte head, then the region's bytes.
    FUZZ_REQUIRE(region.bytes == file.data() + at + 8);
    at += 8 + std::uint64_t{region.size};
    FUZZ_REQUIRE(at <= file.size());
  }
  return 0;
}
