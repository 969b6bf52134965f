// The trick catalogue from a TRICKS.BIN: either no catalogue with an error
// sentence, or tricks within the record limit and 20 skater sets whose blocks
// hold only fitting trick indices, packed specials and 255 elsewhere.

#include "fuzz/fuzz_check.h"
#include "launcher/tricks/trick_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::optional<bowlside2::TrickCatalog> catalog =
      bowlside2::TrickCatalog::from_image(plankrun::fuzz::bytes_of(data, size), error);
  if (!catalog) {
    FUZZ_REQUIRE(error.rfind("TRICKS.BIN ", 0) == 0);
    return 0;
  }
  FUZZ_REQUIRE(!catalog->tricks.empty() && catalog->tricks.size() <= 128);
  FUZZ_REQUIRE(catalog->skater_sets.size() == bowlside2::kSkaterSetCount);
  for (const bowlside2::TrickSet& set : catalog->skater_sets) {
    const bowlside2::TrickBlock block = catalog->block(set);
    for (std::size_t i = 0; i < bowlside2::kOrdinaryComboCount; ++i)
      FUZZ_REQUIRE(block[i] == bowlside2::kNoTrick || catalog->fits(static_cast<int>(i), block[i]));
    for (std::size_t i = bowlside2::kOrdinaryComboCount; i < 43; ++i) FUZZ_REQUIRE(block[i] == bowlside2::kNoTrick);
    bool gap = false;
    for (std::size_t k = 0; k < 5; ++k) {
      const bool empty = block[43 + k] == bowlside2::kNoTrick;
      FUZZ_REQUIRE(empty == (block[48 + k] == bowlside2::kNoTrick));
      FUZZ_REQUIRE(!(gap && !empty));
      gap = gap || empty;
      if (!empty) FUZZ_REQUIRE(catalog->fits_special(block[48 + k], block[43 + k]));
    }
    FUZZ_REQUIRE(bowlside2::trick_block_hex(block).size() == 106);
  }
  return 0;
}
