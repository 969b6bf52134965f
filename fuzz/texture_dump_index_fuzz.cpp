// The texture dump's index reader: any text gives rows whose written index
// reads back to the same rows.

#include "fuzz/fuzz_check.h"
#include "video/texture_dump_index.h"

using namespace plankrun::video::texdump;

// Checks that parsing and writing settle after one pass: whatever rows the input yields must
// survive being written and read again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t dropped = 0;
  const Rows rows = parse_index(plankrun::fuzz::text_of(data, size), &dropped);
  FUZZ_REQUIRE(dropped <= size);
  const std::string text = index_text(rows);
  FUZZ_REQUIRE(text.rfind(kIndexHeader, 0) == 0);
  // The counter goes in again without being cleared, so the check for 0 also needs parse_index to
  // set it afresh rather than add to the first pass's count.
  const Rows again = parse_index(text, &dropped);
  FUZZ_REQUIRE(dropped == 0);
  FUZZ_REQUIRE(again.size() == rows.size());
  // Only the first iterator is tested against its end; the size check above keeps the second in
  // range.
  for (auto a = rows.begin(), b = again.begin(); a != rows.end(); ++a, ++b) {
    const Row& x = a->second;
    const Row& y = b->second;
    FUZZ_REQUIRE(a->first == b->first);
    FUZZ_REQUIRE(x.width == y.width && x.height == y.height && x.format == y.format && x.alpha == y.alpha);
    FUZZ_REQUIRE(x.use == y.use && x.wrap == y.wrap && x.mod2x == y.mod2x && x.is_volatile == y.is_volatile);
    FUZZ_REQUIRE(x.tag == y.tag && !y.seen);
    FUZZ_REQUIRE(x.format <= 4 && x.use <= 3 && x.wrap <= 3 && x.mod2x <= 3);
  }
  return 0;
}
