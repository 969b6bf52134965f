// The TRICKS.BIN readers: the database build, the key streams (character
// initialisation and bindings), the player trick table and the command size
// stop on a TrickDatabaseFault or give results inside their bounds, and never
// read outside the image.

#include <algorithm>

#include "fuzz/fuzz_check.h"
#include "shared/tricks/trick_bindings.h"
#include "shared/tricks/trick_database.h"
#include "shared/tricks/trick_table.h"

namespace rt = plankrun::runtime;

namespace {

// Runs the action and swallows only TrickDatabaseFault, so any other exception still ends the run.
// A fault also skips the rest of the action, including checks placed after the call that threw.
template <typename Action>
void tolerate_faults(Action&& action) {
  try {
    action();
  } catch (const rt::TrickDatabaseFault&) {
  }
}

void check_records(const rt::TrickDatabase& database) {
  FUZZ_REQUIRE(database.records().size() <= rt::kMaxTrickRecords);
  for (const rt::TrickRecord& record : database.records()) {
    FUZZ_REQUIRE(record.name.size() <= rt::kMaxTrickNameLength);
    // The fallback name is let through by itself because its capital U would fail the rule for the
    // others.
    FUZZ_REQUIRE(record.name == "Unknown trick" ||
                 std::none_of(record.name.begin(), record.name.end(),
                              [](char c) { return (c >= 'A' && c <= 'Z') || c == '{' || c == '}'; }));
    FUZZ_REQUIRE(record.source_key < 0x8000);
  }
}

// Initialises a zeroed character record, then builds the player's table from the binding block
// inside it. The two steps tolerate faults separately, so after a fault in the first the second
// still runs on whatever the record holds by then.
void check_character(const rt::TrickDatabase& database, rt::TrickImage image, std::int32_t character) {
  std::vector<std::uint8_t> record(rt::kCharacterRecordSize, 0);
  const std::uint8_t stats[10] = {};
  tolerate_faults([&] {
    rt::trick_config_initialize_character(database, image, rt::RetailImage(record), character,
                                          std::span<const std::uint8_t, 10>(stats), false);
  });
  const std::span<const std::uint8_t> block(record.data() + rt::kCharacterBindingBlock, rt::kTrickBindingBlockSize);
  tolerate_faults([&] {
    // Widening through a signed 64-bit value keeps a negative offset out of reach: -4 becomes
    // 0xFFFFFFFFFFFFFFFC, far past the image, which the table build must refuse.
    const auto offset = static_cast<std::uint64_t>(std::int64_t{rt::trick_character_key_stream(image, character)});
    const std::vector<std::uint16_t> table = rt::trick_table_build_for_player(database, image, offset, block);
    FUZZ_REQUIRE(!table.empty() && table.size() <= rt::kPlayerTrickTableWords && table.back() == 0);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> image = plankrun::fuzz::bytes_of(data, size);
  // Each of the first 256 offsets gets its own guard and its own notes, so a fault at one offset
  // does not keep the next from being tried.
  for (std::uint64_t offset = 0; offset < std::min<std::size_t>(size, 256); ++offset) {
    std::vector<std::string> notes;
    tolerate_faults([&] { rt::trick_command_size(image, offset, &notes); });
    FUZZ_REQUIRE(notes.size() <= 1);
  }
  // A fault while building the database ends this step, since there is nothing to check without
  // it. Faults for one character are caught inside check_character and leave the other characters
  // to run.
  tolerate_faults([&] {
    const rt::TrickDatabase database = rt::TrickDatabase::build(image);
    check_records(database);
    for (std::int32_t character = 0; character < 4; ++character) check_character(database, image, character);
  });
  return 0;
}
