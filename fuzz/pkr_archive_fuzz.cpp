// The package reader: parse, the lookups of every entry and every decode.

#include <algorithm>
#include <optional>

#include "fuzz/fuzz_check.h"
#include "shared/ini/text.h"
#include "shared/pkr/pkr_archive.h"

using plankrun::assets::PkrArchive;
using plankrun::assets::PkrFormatError;

// Parses the input as a package, compares the directories' file counts with the entry list, then
// takes each entry through both lookups, its stored bytes and its decode. A PkrFormatError from
// the parse ends the run quietly, while one from a decode only skips that entry's remaining
// checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<PkrArchive> archive;
  try {
    archive = PkrArchive::parse(plankrun::fuzz::bytes_of(data, size), "fuzz.pkr");
  } catch (const PkrFormatError&) {
    return 0;
  }
  std::uint64_t listed = 0;
  for (const auto& directory : archive->directories()) listed += directory.file_count;
  FUZZ_REQUIRE(listed == archive->files().size());

  for (std::size_t i = 0; i < archive->files().size(); ++i) {
    const auto& entry = archive->entry(i);
    // Archive paths are unique, so each finds its own entry.
    FUZZ_REQUIRE(archive->find(entry.archive_path()) == i);
    // The hit may be an entry other than i, as long as the names match ignoring case.
    if (const auto found = archive->find_resource(entry.directory, entry.name)) {
      FUZZ_REQUIRE(bowlside2::equal_nocase(archive->entry(*found).name, entry.name));
    }
    const auto stored = archive->stored_payload(i);
    FUZZ_REQUIRE(stored.size() == entry.stored_size);
    try {
      const std::vector<std::uint8_t> decoded = archive->decode(i);
      FUZZ_REQUIRE(decoded.size() == entry.decoded_size);
      // A raw entry must decode to its stored bytes unchanged; for other markers only the size is
      // checked.
      if (entry.marker == plankrun::assets::kPkrRaw) {
        FUZZ_REQUIRE(std::equal(decoded.begin(), decoded.end(), stored.begin(), stored.end()));
      }
    } catch (const PkrFormatError&) {
    }
  }
  return 0;
}
