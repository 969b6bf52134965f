// The custom park buffer as park files, memory card saves and network peers
// supply it: each run either refuses the bytes with a reason or reads a park
// from them; a park read is written again and read back to the same records
// (a version-20004 park as the writer stores it: names cut to 24 characters,
// initials that are not three letters as "AAA" with score 0). Park sizes
// 4 x 4, 30 x 30, 10 x 1, 16 x 16 and 8 x 12; a piece list of 40 positions.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_check.h"
#include "runtime/levelgen/park_buffer.h"

namespace {

namespace pb = plankrun::runtime::levelgen::park_buffer;

const pb::Limits kLimits{{{{4, 4}, {30, 30}, {10, 1}, {16, 16}, {8, 12}}}, 40};

// The park as the writer stores it.
pb::Park as_written(pb::Park park) {
  park.version = pb::kVersion;
  for (pb::Gap& gap : park.gaps) {
    if (gap.name.size() > pb::kNameChars) gap.name.resize(pb::kNameChars);
  }
  for (pb::Score& score : park.scores) {
    if (!pb::initials_valid(score.initials)) score = pb::Score{{'A', 'A', 'A', 0}, 0};
  }
  return park;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const pb::Parsed first = pb::parse(std::span<const std::uint8_t>(data, size), kLimits);
  if (!first.refusal.empty()) {
    FUZZ_REQUIRE(first.park.cells.empty());
    return 0;
  }
  FUZZ_REQUIRE(size >= pb::content_bytes(first.park.cells.size()));
  for (const pb::Cell& cell : first.park.cells) FUZZ_REQUIRE(cell.height <= pb::kSlots);
  const std::vector<std::uint8_t> written = pb::serialize(first.park);
  FUZZ_REQUIRE(written.size() == pb::content_bytes(first.park.cells.size()));
  FUZZ_REQUIRE(pb::block_bytes(static_cast<std::uint32_t>(first.park.cells.size())) >= written.size());
  const pb::Parsed again = pb::parse(written, kLimits);
  FUZZ_REQUIRE(again.refusal.empty());
  // Older entries load as they stand; the writer stores them so, and only the
  // second read mends them.
  FUZZ_REQUIRE(first.park.version == pb::kOldVersion || again.repaired_scores.empty());
  FUZZ_REQUIRE(again.park == as_written(first.park));
  return 0;
}
