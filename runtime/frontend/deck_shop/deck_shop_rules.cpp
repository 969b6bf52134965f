// The deck shop's rules over the career records: ownership, prices, buying,
// what the shop character can afford, the deck stats and the short name;
// the shop's guest heap and image services and the small helpers its
// windows and racks share.
#include <bit>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/deck_shop/deck_shop_layout.h"
#include "runtime/frontend/deck_shop/equip_select.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_int;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace deckshop;

// Price step: each counted deck a character already owns adds this much to the cost of the next
// one.
constexpr std::int32_t kDeckStep = 250;
constexpr std::int32_t kFreeCustomDecks = 9;
constexpr std::uint32_t kNoOwnedDeck = 0x52B73C;
constexpr std::uint32_t kShortNameLength = 10;
constexpr std::uint64_t kNameLimit = 256;

// The stat words of a deck entry for stats 0, 1, 2 and 4.
constexpr std::uint32_t kStatOffsets[5] = {12, 16, 20, 0, 28};

// Gives the address of a character's career record, with no range check, so callers must pass a
// valid index.
std::uint32_t career(std::int32_t character) {
  return kCareerRecords + kCareerRecordSize * static_cast<std::uint32_t>(character);
}

// Counts only the bits inside kOwnedDeckMask, so other bits of the same word never change a price.
std::int32_t owned_count(const flat_memory::RetailMemory& memory, std::int32_t character) {
  return std::popcount(word_at(memory, career(character) + kOwnedDecksOffset) & kOwnedDeckMask);
}

}  // namespace

// Zero matches everything. Otherwise the two nibbles must match crosswise: 0x12 goes with 0x21,
// since 1 meets 1 and 2 meets 2, but 0x12 does not go with another 0x12.
std::uint32_t EquipSelect::colours_match(std::int32_t a, std::int32_t b) {
  if (a == 0 || b == 0) return 1;
  return ((a >> 4) == (b & 15) && (b >> 4) == (a & 15)) ? 1 : 0;
}

// The deck number is reduced to 0..31 to pick the bit. buy_deck reduces it the same way, and the
// two must stay in step.
std::uint32_t EquipSelect::owns_deck(std::int32_t set, std::int32_t deck) {
  const std::uint32_t owned = word_at(screen.memory, career(set) + kOwnedDecksOffset);
  return (owned >> (static_cast<std::uint32_t>(deck) & 31)) & 1;
}

// The price depends on how many decks are owned, not on which deck is asked for. An owned deck
// costs 0; with 3 decks owned, another costs 750.
std::int32_t EquipSelect::deck_price(std::int32_t set, std::int32_t deck) {
  if (owns_deck(set, deck) != 0) return 0;
  const std::int32_t owned = owned_count(screen.memory, set);
  const std::uint32_t flags =
      word_at(screen.memory, kCharacterFlags + kCharacterSize * static_cast<std::uint32_t>(set));
  // Characters with the custom flag pay nothing until they own nine decks. With 9 owned the
  // formula still gives 0, with 10 it gives 250 and with 11 it gives 500.
  if ((flags & kCustomFlag) != 0)
    return owned >= kFreeCustomDecks ? kDeckStep * owned - kDeckStep * kFreeCustomDecks : 0;
  return kDeckStep * owned;
}

// The price must be worked out before the owned bit is set, because deck_price answers 0 for an
// owned deck. The balance is not checked here, so callers ask can_afford first. Buying an owned
// deck again changes neither the points nor the bits.
void EquipSelect::buy_deck(std::int32_t set, std::int32_t deck) {
  const std::int32_t price = deck_price(set, deck);
  const std::uint32_t record = career(set);
  const std::uint32_t points = word_at(screen.memory, record + kPointsOffset);
  set_word_at(screen.memory, record + kPointsOffset, points - static_cast<std::uint32_t>(price));
  const std::uint32_t owned = word_at(screen.memory, record + kOwnedDecksOffset);
  set_word_at(screen.memory, record + kOwnedDecksOffset, owned | (1u << (static_cast<std::uint32_t>(deck) & 31)));
}

std::uint32_t EquipSelect::is_current_character(std::int32_t character) {
  return global_int(screen.memory, kShopCharacter) == character ? 1 : 0;
}

// Answers 0 for every character but the one in the shop, whatever their points. The comparison is
// signed, and an owned deck has price 0, so it passes with a balance of zero.
std::uint32_t EquipSelect::can_afford(std::int32_t set, std::int32_t deck) {
  if (is_current_character(set) == 0) return 0;
  const std::int32_t points = int_at(screen.memory, career(global_int(screen.memory, kShopCharacter)) + kPointsOffset);
  return points >= deck_price(set, deck) ? 1 : 0;
}

// Stat 3 comes from the player's saved truck and ignores the character and entry; the other stats
// are read from the deck's texture set entry. A stat outside 0..4 gives 0.
std::int32_t EquipSelect::deck_stat(std::int32_t stat, std::int32_t character, std::int32_t entry) {
  if (stat == 3) {
    const std::uint32_t player = global_word(screen.memory, kShopPlayer);
    // The truck byte is signed: 0 gives 1, and 2 gives 5. Returning here also means the filler
    // offset at index 3 of kStatOffsets is never used.
    return 2 * static_cast<std::int8_t>(byte_at(screen.memory, kSavedTruck + player)) + 1;
  }
  if (stat < 0 || stat > 4) return 0;
  return int_at(screen.memory, texture_set_entry(character, entry) + kStatOffsets[stat]);
}

// The shop's character is expected to own at least one deck, so a count of zero is reported
// through retail_assert.
std::int32_t EquipSelect::count_owned_decks() {
  const std::int32_t owned = owned_count(screen.memory, global_int(screen.memory, kShopCharacter));
  if (owned == 0) retail_assert(kNoOwnedDeck);
  return owned;
}

// Copies the first word of the name: the first space becomes the terminating zero, so "Big Name"
// gives "Big". At most ten bytes are written.
void EquipSelect::character_short_name(std::int32_t character, std::uint32_t destination) {
  const std::uint32_t name = kCharacterNames + kCharacterSize * static_cast<std::uint32_t>(character);
  for (std::uint32_t i = 0; i < kShortNameLength; ++i) {
    const std::uint32_t c = byte_at(screen.memory, name + i);
    if (c == ' ') {
      set_byte_at(screen.memory, destination + i, 0);
      return;
    }
    set_byte_at(screen.memory, destination + i, c);
  }
}

// Callers must be ready for a 0 answer. Clearing goes by whole words, so a size of 12 clears three
// of them.
std::uint32_t EquipSelect::alloc_zeroed(std::uint32_t size) {
  screen.services.note("alloc", {size, 0, 1, 0}, {});
  const std::uint32_t block = screen.services.value("alloc", 0);
  // No block: nothing to clear.
  if (block == 0) return 0;
  const std::uint32_t words = (size + 3) / 4;
  for (std::uint32_t i = 0; i < words; ++i) set_word_at(screen.memory, block + 4 * i, 0);
  return block;
}

void EquipSelect::free_block(std::uint32_t block) { screen.services.note("mem_delete", {block}, {}); }

std::uint32_t EquipSelect::sprite_object(std::uint32_t object, std::uint32_t name) {
  screen.services.note("sprite_construct", {object, name, 1, 0, 0}, screen.memory.cstring(name, kNameLimit));
  return screen.services.value("sprite_construct", 0);
}

// ---- Helpers shared by the shop's windows and racks

std::uint32_t EquipSelect::vcall(std::string_view label, std::uint32_t object, std::uint32_t slot,
                                 const std::vector<std::uint32_t>& words) {
  return screen.menus->vcall_item(label, object, slot, words);
}

void EquipSelect::retail_assert(std::uint32_t text) { screen.services.assert_failed(text); }

void EquipSelect::log_line(std::uint32_t text) { screen.services.note("printf_log", {text}, {}); }

// The answer is used as an address: deck_stat adds its field offset to it.
std::uint32_t EquipSelect::texture_set_entry(std::int32_t character, std::int32_t entry) {
  return screen.engine_value(kTextureSetEntry,
                             {static_cast<std::uint32_t>(character), static_cast<std::uint32_t>(entry)});
}

// Gives an address, not a state: byte 1 of a 16-byte record inside the shop player's pad. Record 2
// of player 0 lies at kPad1 + 33.
std::uint32_t EquipSelect::trigger(std::uint32_t record) {
  return kPad1 + kPadSize * global_word(screen.memory, kShopPlayer) + 16 * record + 1;
}

void EquipSelect::copy_font(std::uint32_t font, std::uint32_t name) {
  screen.menus->copy_font_fields(font, screen.find_font(name));
}

// The argument is the address of a word that holds the string's address, so the text is reached
// through two reads.
std::string EquipSelect::text_of_word(std::uint32_t pointer, std::uint64_t limit) {
  return screen.memory.cstring(global_word(screen.memory, pointer), limit);
}

}  // namespace plankrun::runtime::frontend
