/*
 * Turns the bytes of TRICKS.BIN into a catalogue and answers which trick may sit where. `load`
 * reads the file and hands the bytes to `from_image`, which first lists the trick records in
 * database order and then has the game's own initializer fill a blank record for each skater. The
 * binding block in that record holds trick indices, which `set_from_block` turns back into names,
 * so the trick list must be complete before the first skater set is made.
 */
#include "launcher/tricks/trick_catalog.h"

#include <exception>
#include <fstream>
#include <iterator>

#include "shared/ini/text.h"
#include "shared/tricks/retail_image.h"
#include "shared/tricks/trick_bindings.h"
#include "shared/tricks/trick_database.h"

namespace bowlside2 {

namespace runtime = plankrun::runtime;

namespace {

// A skater's default set from the binding block of a new career's record.
TrickSet set_from_block(const TrickCatalog& catalog, std::span<const std::uint8_t> block) {
  TrickSet set;
  const std::size_t known = catalog.tricks.size();
  // A byte at or past the trick count names no trick and leaves the slot's text empty.
  for (std::size_t i = 0; i < kOrdinaryComboCount; ++i)
    if (block[i] < known) set.combos[i] = catalog.tricks[block[i]].name;
  // `next` moves only when a pair is kept, so specials close up: if pair 0 is unusable and pair 1
  // is good, pair 1 lands in `specials[0]`.
  std::size_t next = 0;
  for (std::size_t k = 0; k < runtime::kSpecialSlotCount; ++k) {
    const std::uint8_t trick = block[runtime::kSpecialSlots + k];
    const std::uint8_t combo = block[runtime::kSpecialCombinations + k];
    if (trick >= known || combo >= kSpecialComboCount) continue;
    set.specials[next].combo = special_trick_combos()[combo].key;
    set.specials[next].trick = catalog.tricks[trick].name;
    ++next;
  }
  return set;
}

}  // namespace

TrickKind trick_kind(std::uint16_t flags) {
  // The order of the tests decides for tricks with several bits: 0x4800 has the lip and grind bits
  // and counts as lip, 0x0300 counts as flip.
  if (flags & kTrickManualBit) return TrickKind::manuals;
  if (flags & kTrickLipBit) return TrickKind::lip;
  if (flags & kTrickGrindBit) return TrickKind::grinds;
  if (flags & kTrickFlipBit) return TrickKind::flip;
  return TrickKind::grab;
}

std::optional<TrickCatalog> TrickCatalog::load(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "TRICKS.BIN is not there yet: the game's files are unpacked the first time the game starts";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  char chunk[65536];
  // The last read usually comes up short and fails, yet `gcount` still holds its bytes: 70000
  // bytes arrive as 65536 and then 4464. The read after that gets 0 and ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
  // Reaching the end sets only the eof and fail bits, so `bad` singles out a real read error.
  if (in.bad()) {
    error = "TRICKS.BIN cannot be read: the file could not be read to its end";
    return std::nullopt;
  }
  return from_image(std::move(bytes), error);
}

std::optional<TrickCatalog> TrickCatalog::from_image(std::vector<std::uint8_t> image, std::string& error) {
  TrickCatalog catalog;
  try {
    const runtime::TrickDatabase database = runtime::TrickDatabase::build(image);
    // Records are appended in order and none is skipped, because the position in `tricks` is the
    // index that binding blocks store.
    for (const runtime::TrickRecord& record : database.records()) {
      TrickInfo info;
      info.name = record.name;
      info.label = trick_label(record.name);
      info.flags = record.flags;
      info.kind = trick_kind(record.flags);
      info.special = (record.flags & kTrickSpecialBit) != 0;
      catalog.tricks.push_back(std::move(info));
    }
    const std::array<std::uint8_t, 10> stats{};
    for (std::int32_t c = 0; c < static_cast<std::int32_t>(kSkaterSetCount); ++c) {
      // Each skater gets a fresh zeroed record, so nothing carries over from the one before.
      std::array<std::uint8_t, runtime::kCharacterRecordSize> record{};
      runtime::trick_config_initialize_character(database, image, runtime::RetailImage(std::span<std::uint8_t>(record)),
                                                 c, stats, false);
      catalog.skater_sets.push_back(set_from_block(
          catalog, std::span<const std::uint8_t>(record).subspan(runtime::kCharacterBindingBlock, kTrickBlockSize)));
    }
  } catch (const std::exception& fault) {
    error = std::string("TRICKS.BIN cannot be read: ") + fault.what();
    return std::nullopt;
  }
  if (catalog.tricks.empty()) {
    error = "TRICKS.BIN has no tricks";
    return std::nullopt;
  }
  return catalog;
}

int TrickCatalog::find_trick(std::string_view name) const {
  for (std::size_t i = 0; i < tricks.size(); ++i)
    if (equal_nocase(tricks[i].name, name)) return static_cast<int>(i);
  return -1;
}

bool TrickCatalog::fits(int slot, int trick) const {
  if (slot < 0 || slot >= static_cast<int>(kOrdinaryComboCount) || !valid_trick(trick)) return false;
  const std::uint16_t flags = tricks[static_cast<std::size_t>(trick)].flags;
  // This must come before the lip case below, which compares by size: without bit 0x8000, `flags
  // >= 0x4000` is true exactly when the lip bit is set, but a special such as 0x8200 would pass it
  // too.
  if (flags & kTrickSpecialBit) return false;
  switch (trick_combos()[static_cast<std::size_t>(slot)].page) {
    case TrickPage::flip:
    case TrickPage::grab:
      return (flags & kTrickGrabOrFlip) != 0;
    case TrickPage::lip:
      return flags >= kTrickLipBit;
    case TrickPage::grinds:
      return (flags & kTrickGrindBit) != 0;
    default:
      return false;
  }
}

bool TrickCatalog::fits_special(int combination, int trick) const {
  if (combination < 0 || combination >= static_cast<int>(kSpecialComboCount) || !valid_trick(trick)) return false;
  const std::uint16_t flags = tricks[static_cast<std::size_t>(trick)].flags;
  if (!(flags & kTrickSpecialBit)) return false;
  const bool ends_in_grind = special_trick_combos()[static_cast<std::size_t>(combination)].last_button == kButtonGrind;
  const bool rail_trick = (flags & (kTrickLipBit | kTrickGrindBit)) != 0;
  // Both must agree: 0x8800 needs a combination ending in Grind, while 0x8200 needs one ending in
  // another button.
  return ends_in_grind == rail_trick;
}

TrickSet TrickCatalog::skater_set(int skater) const {
  if (skater < 0 || static_cast<std::size_t>(skater) >= skater_sets.size()) return TrickSet{};
  return skater_sets[static_cast<std::size_t>(skater)];
}

}  // namespace bowlside2
