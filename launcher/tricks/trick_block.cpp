// The encoder of a trick set as the game's 53-byte trick binding block.

#include "launcher/tricks/trick_catalog.h"

#include "shared/tricks/trick_bindings.h"

namespace bowlside2 {

namespace runtime = plankrun::runtime;

TrickBlock TrickCatalog::block(const TrickSet& set) const {
  TrickBlock out;
  out.fill(kNoTrick);
  for (std::size_t i = 0; i < kOrdinaryComboCount; ++i) {
    if (set.combos[i].empty()) continue;
    const int trick = find_trick(set.combos[i]);
    if (trick >= 0 && fits(static_cast<int>(i), trick)) out[i] = static_cast<std::uint8_t>(trick);
  }
  // Specials are packed in set order; a trick and a combination each go on
  // one special at most, the first in set order keeping them.
  std::size_t placed = 0;
  for (const TrickSet::Special& special : set.specials) {
    if (special.combo.empty() && special.trick.empty()) continue;
    const int combo = find_special_combo(special.combo);
    const int trick = find_trick(special.trick);
    if (combo < 0 || trick < 0 || !fits_special(combo, trick)) continue;
    bool taken = false;
    for (std::size_t k = 0; k < placed; ++k)
      taken = taken || out[runtime::kSpecialSlots + k] == trick || out[runtime::kSpecialCombinations + k] == combo;
    if (taken) continue;
    out[runtime::kSpecialSlots + placed] = static_cast<std::uint8_t>(trick);
    out[runtime::kSpecialCombinations + placed] = static_cast<std::uint8_t>(combo);
    ++placed;
  }
  return out;
}

std::string trick_block_hex(const TrickBlock& block) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(block.size() * 2);
  for (std::uint8_t byte : block) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

}  // namespace bowlside2
