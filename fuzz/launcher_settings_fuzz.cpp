// The launcher's settings, presets and key bindings over its ini file: each
// reader never fails, and what it read, written and read again is the same.

#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "launcher/core/binding_conflicts.h"
#include "launcher/core/key_bindings.h"
#include "launcher/core/presets_file.h"
#include "launcher/core/retail_tables.h"
#include "launcher/core/settings_file.h"
#include "shared/static_image/static_image_writer.h"
#include "tests/support/key_tables_builder.h"
#include "tests/support/static_image_builder.h"

namespace {

using namespace bowlside2;

// The key tables of the fixture, as the launcher reads them from a static image.
const RetailTables& tables() {
  // Made on the first call and shared by all later inputs. The fixture has to be one that
  // read_retail_tables accepts, since its result is dereferenced at once.
  static const RetailTables made = [] {
    const std::string image =
        plankrun::testing::build_static_image(plankrun::testing::key_table_blocks(plankrun::testing::standard_key_tables()));
    std::string message;
    return *read_retail_tables({reinterpret_cast<const std::uint8_t*>(image.data()), image.size()}, message);
  }();
  return made;
}

void check_settings(const IniFile& document) {
  const Settings read = read_settings(document);
  IniFile written;
  write_settings(written, read);
  // A resolution read from the input may lie outside the clamp. The round trip is therefore
  // compared with a clamped copy, while the unclamped settings are what gets written.
  Settings expected = read;
  clamp_resolution(expected);
  FUZZ_REQUIRE(read_settings(IniFile::parse(written.text())) == expected);
}

void check_presets(const IniFile& document) {
  const std::vector<CustomPreset> read = read_presets(document);
  const std::vector<CustomPreset> again = read_presets(IniFile::parse(write_presets(read).text()));
  // The sizes are compared first, so that the loop can index both lists; presets must also keep
  // their order.
  FUZZ_REQUIRE(again.size() == read.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    FUZZ_REQUIRE(again[i].name == read[i].name);
    FUZZ_REQUIRE(again[i].settings == read[i].settings);
  }
}

void check_bindings(const IniFile& document) {
  std::vector<std::string> problems;
  const Bindings read = read_bindings(document, tables(), &problems);
  FUZZ_REQUIRE(problems.size() <= 2);
  // The text is dropped; each chord that was read only has to be printable without a crash.
  for (const Chord& chord : read.keys) chord_text(tables(), chord);
  // The round trip is asked only of bindings without conflicts; others end the check here.
  if (!find_conflicts(read, tables()).empty()) return;
  // Starts from the input rather than an empty file, so the write must also win over whatever
  // binding lines the input already had.
  IniFile written = document;
  write_bindings(written, read, tables());
  FUZZ_REQUIRE(read_bindings(IniFile::parse(written.text()), tables()) == read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const IniFile document = IniFile::parse(plankrun::fuzz::text_of(data, size));
  check_settings(document);
  check_presets(document);
  check_bindings(document);
  return 0;
}
