/*
 * Tests whether the quick start's trick bindings arrived in player one's trick table. It copies
 * the trick file and the table out of guest memory, has the connected builder turn the file into
 * keys and combinations, then looks up each usable binding as a combination with its key. The
 * outcome is only logged, and so are a missing table, an unconnected builder and a standard
 * exception from the builder.
 */
#include "kitdll/options/trick_set_check.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "kitdll/arena/guest_access.h"

namespace plankrun::kitdll {

namespace {

constexpr std::uint32_t kTrickFileImage = 0x56A894;   // u32: guest address of the loaded trick file
constexpr std::uint32_t kPlayerTrickTable = 0x568A50; // u32: guest address of player one's trick table
constexpr std::size_t kOrdinaryCombos = 30;
constexpr std::size_t kSpecials = 5;
constexpr std::size_t kSpecialTricks = 43;   // bytes 43..47: the special slots' tricks
constexpr std::size_t kSpecialCombos = 48;   // bytes 48..52: their combinations

// A function-local static is built on first use, so connecting works even during another file's
// static initialisation.
TrickDataBuilder& builder() {
  static TrickDataBuilder connected;
  return connected;
}

// An entry is a count, that many combination words, the key and one more word; a zero count ends
// the table. With count 2 at word 0, the combination is words 1 and 2, the key is word 3 and the
// next entry starts at word 5.
bool table_holds(std::span<const std::uint16_t, kTrickTableWords> table, const Combo& combo, std::uint16_t key) {
  std::size_t entry = 0;
  while (entry < table.size() && table[entry] != 0) {
    const std::size_t count = table[entry];
    const std::size_t key_word = entry + 1 + count;
    // The key's index is tested first: when it is in range, so are the combination words before
    // it, and a cut-off last entry is not read past the end.
    if (key_word < table.size() && count == combo.size() && table[key_word] == key &&
        std::equal(combo.begin(), combo.end(), table.begin() + static_cast<std::ptrdiff_t>(entry + 1))) {
      return true;
    }
    entry += count + 3;
  }
  return false;
}

}  // namespace

void connect_trick_data(TrickDataBuilder connected) { builder() = std::move(connected); }

TrickSetCount count_trick_set(const TrickData& data, std::span<const std::uint8_t, kQuickTricksBytes> bindings,
                              std::span<const std::uint16_t, kTrickTableWords> table) {
  TrickSetCount result;
  const auto look_up = [&](std::uint8_t trick, const Combo& combo) {
    ++result.counted;
    if (table_holds(table, combo, data.source_keys[trick])) ++result.matched;
  };
  const std::size_t ordinary = std::min(kOrdinaryCombos, data.combos.size());
  for (std::size_t i = 0; i < ordinary; ++i) {
    // A binding beyond the known tricks is left out of both counts.
    if (bindings[i] < data.source_keys.size()) look_up(bindings[i], data.combos[i]);
  }
  for (std::size_t k = 0; k < kSpecials; ++k) {
    // Trick and combination are paired by slot: bytes 43 and 48 make the first special, 47 and 52
    // the last.
    const std::uint8_t trick = bindings[kSpecialTricks + k];
    const std::uint8_t combo = bindings[kSpecialCombos + k];
    if (trick < data.source_keys.size() && combo < data.special_combos.size()) {
      look_up(trick, data.special_combos[combo]);
    }
  }
  return result;
}

void check_trick_set(const GameOptions& options) {
  const std::uint32_t image_address = arena::load_word(kTrickFileImage);
  const std::uint32_t table_address = arena::load_word(kPlayerTrickTable);
  if (image_address == 0 || table_address == 0) {
    log_line("options: quick start: the trick set: no trick table to check\n");
    return;
  }
  try {
    if (!builder()) throw std::runtime_error("the trick database is not connected");
    std::vector<std::uint8_t> image(kTrickFileBytes);
    arena::load(image_address, image.data(), image.size());
    std::array<std::uint16_t, kTrickTableWords> table{};
    arena::load(table_address, table.data(), sizeof table);
    const TrickSetCount count = count_trick_set(builder()(image), options.quick_tricks, table);
    log_line("options: quick start: the trick set: %d of its %d tricks in player one's trick table\n", count.matched,
             count.counted);
  } catch (const std::exception& error) {
    log_line("options: quick start: the trick set: the trick table cannot be checked (%s)\n", error.what());
  }
}

}  // namespace plankrun::kitdll
