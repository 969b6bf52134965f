// The retail key tables, from a static image or an executable, and what the
// launcher derives from them.

#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "launcher/core/retail_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string message;
  const std::optional<bowlside2::RetailTables> tables = bowlside2::read_retail_tables({data, size}, message);
  if (!tables) {
    FUZZ_REQUIRE(!message.empty());
    return 0;
  }
  for (std::size_t code = 0; code < bowlside2::kKeyCodeCount; ++code) {
    const std::string& name = tables->key_names[code];
    FUZZ_REQUIRE(name.size() <= bowlside2::kMaxKeyNameLength);
    bowlside2::key_label(name);
    // A key the game can read back by its name is found by that name.
    if (bowlside2::key_bindable(*tables, static_cast<std::uint8_t>(code))) {
      FUZZ_REQUIRE(bowlside2::key_code_of(*tables, name) == code);
    }
  }
  FUZZ_REQUIRE(bowlside2::default_bindings(*tables) == tables->defaults);
  return 0;
}
