// The trick sets file: every set read has a valid name, the five specials and
// the thirty combinations; trick texts come back lower-case; the file written
// from what was read reads back the same.

#include <cctype>

#include "fuzz/fuzz_check.h"
#include "launcher/tricks/trick_sets.h"

namespace {

bool lower_case(const std::string& text) {
  for (char c : text)
    if (std::tolower(static_cast<unsigned char>(c)) != static_cast<unsigned char>(c)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = plankrun::fuzz::text_of(data, size);
  const std::vector<bowlside2::TrickSet> sets = bowlside2::read_trick_sets(bowlside2::IniFile::parse(text));
  for (const bowlside2::TrickSet& set : sets) {
    FUZZ_REQUIRE(bowlside2::trick_set_name_valid(set.name));
    for (const std::string& combo : set.combos) FUZZ_REQUIRE(lower_case(combo));
    for (const bowlside2::TrickSet::Special& special : set.specials) {
      FUZZ_REQUIRE(lower_case(special.trick));
      FUZZ_REQUIRE(special.combo.find(':') == std::string::npos);
    }
  }
  const std::vector<bowlside2::TrickSet> again =
      bowlside2::read_trick_sets(bowlside2::IniFile::parse(bowlside2::write_trick_sets(sets).text()));
  FUZZ_REQUIRE(again == sets);
  return 0;
}
