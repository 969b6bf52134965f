/*
 * Builds a character record from that character's key stream in the trick image: stats and decks
 * first, then the purchased-trick bits, then the block that binds button slots and special
 * combinations to trick indices. The stream is a run of variable-length entries ended by a count
 * of 0, and it is walked once for the unlocks and twice for the bindings. Malformed entries and
 * blocks that are too small throw TrickDatabaseFault, while doubtful content is passed to the
 * database's `note` and the work goes on.
 */
#include "shared/tricks/trick_bindings.h"

#include <algorithm>

#include "shared/text_format/text_format.h"
#include "shared/tricks/trick_key_entry.h"

namespace plankrun::runtime {
namespace {

// Block bytes are compared with 32-bit indices through this, so a stored 0xFF equals -1 and 0x7F
// stays 127.
std::int32_t signed_byte(std::uint8_t byte) { return static_cast<std::int8_t>(byte); }

void require_specials(std::span<const std::uint8_t> block) {
  if (block.size() <= kSpecialCombinations + kSpecialSlotCount - 1)
    throw TrickDatabaseFault("binding block is too small");
}

// Calls `visit` with every entry of the key stream at `offset`, up to its 0 count.
template <typename Visit>
void for_each_key_entry(TrickImage image, std::uint64_t offset, Visit visit) {
  while (trick_reads::image_u16(image, offset) != 0) visit(read_key_entry(image, offset));
}

void note_missing(const TrickDatabase& database, const TrickKeyEntry& entry, std::int32_t character) {
  if (!database.find_by_source(entry.source_key))
    database.note(text::format("Trick exists in skater %d's trick list but not in the database", character));
}

}  // namespace

// An entry is a 16-bit count, that many 16-bit buttons, the source key and an extra word. With 2
// buttons these start at +2, the key is at +6, the extra word at +8 and the next entry at +10.
TrickKeyEntry read_key_entry(TrickImage image, std::uint64_t& offset) {
  TrickKeyEntry entry;
  entry.count = trick_reads::image_u16(image, offset);
  // A count of 0 ends the stream and is caught by for_each_key_entry, so it throws only when this
  // is called directly on the terminator.
  if (entry.count < 1 || entry.count > 4)
    throw TrickDatabaseFault("key stream entry at " + trick_reads::hex(offset) + " has " +
                             std::to_string(static_cast<std::int16_t>(entry.count)) + " buttons");
  for (std::uint16_t i = 0; i < entry.count; ++i) entry.buttons[i] = trick_reads::image_u16(image, offset + 2 + 2 * i);
  entry.source_key = trick_reads::image_u16(image, offset + 2 * entry.count + 2);
  entry.extra_word = trick_reads::image_u16(image, offset + 2 * entry.count + 4);
  // Advanced last, so a throw leaves `offset` at the entry that failed.
  offset += 2 * entry.count + 6;
  return entry;
}

void trick_config_initialize_character(const TrickDatabase& database, TrickImage image, const RetailImage& record,
                                       std::int32_t character, std::span<const std::uint8_t, 10> stats,
                                       bool all_decks) {
  if (record.size() < kCharacterRecordSize) throw TrickDatabaseFault("character record is too small");
  std::span<std::uint8_t> bytes = record.span(0, kCharacterRecordSize);
  // Clearing must come first: the purchased bits are OR-ed in later, so bits from the record's
  // earlier contents would otherwise survive.
  std::fill(bytes.begin(), bytes.end(), 0);
  std::copy(stats.begin(), stats.end(), bytes.begin() + kCharacterStats);
  // 1023 sets the ten lowest bits, 1 just the lowest.
  record.write_u32(kCharacterDecks, all_decks ? 1023 : 1);
  const auto offset = static_cast<std::uint64_t>(std::int64_t{trick_character_key_stream(image, character)});
  trick_apply_unlock_state(database, image, offset, record);
  // The span is a window into the record itself, so the bindings need no copying back.
  trick_apply_character_bindings(database, image, offset, record.span(kCharacterBindingBlock, kTrickBindingBlockSize),
                                 character);
}

void trick_apply_unlock_state(const TrickDatabase& database, TrickImage image, std::uint64_t offset,
                              const RetailImage& record) {
  for_each_key_entry(image, offset, [&](const TrickKeyEntry& entry) {
    // Tricks missing from the database are skipped silently here; the binding passes note them.
    // The cost of 0 leaves the points as they are.
    if (database.find_by_source(entry.source_key))
      trick_config_consume_points_and_set_bit(record, database, database.index_by_source(entry.source_key), 0);
  });
}

// Returns false, with the record unchanged, when the points do not cover the cost. An index
// outside 0 to 127 is noted and sets no bit, but the cost is still taken and the result is true.
bool trick_config_consume_points_and_set_bit(const RetailImage& record, const TrickDatabase& database,
                                             std::int32_t bit, std::int32_t cost) {
  // The unsigned cast lets one comparison reject negative indices too, as -1 becomes 4294967295.
  const bool in_range = static_cast<std::uint32_t>(bit) <= 127;
  if (!in_range) database.note("Bad trick index");
  const std::int32_t points = record.read_i32(kCharacterPoints);
  if (points < cost) return false;
  record.write_u32(kCharacterPoints, static_cast<std::uint32_t>(points - cost));
  if (in_range) {
    // Bit 70 lies in word 70 >> 5 = 2, which is 8 bytes into the field, at position 70 & 31 = 6.
    const std::uint64_t word = kCharacterPurchasedBits + 4 * static_cast<std::uint64_t>(bit >> 5);
    record.write_u32(word, record.read_u32(word) | (1u << (bit & 31)));
  }
  return true;
}

void trick_apply_character_bindings(const TrickDatabase& database, TrickImage image, std::uint64_t offset,
                                    std::span<std::uint8_t> block, std::int32_t character) {
  if (block.size() < kTrickBindingBlockSize) throw TrickDatabaseFault("binding block is too small");
  // Starts from an empty block, so slots the stream does not mention end up unbound.
  std::fill(block.begin(), block.begin() + kTrickBindingBlockSize, kEmptyBinding);
  for_each_key_entry(image, offset, [&](const TrickKeyEntry& entry) {
    note_missing(database, entry, character);
    if (entry.special()) return;
    const std::int32_t slot = database.find_button_combination(entry.button_span());
    // A negative slot means no matching combination; it has to be filtered out here because
    // trick_binding_assign_button throws on it.
    if (slot >= 0) trick_binding_assign_button(block, database, slot, database.index_by_source(entry.source_key));
  });
  // The second pass handles the special entries the first one skipped. Unlike there, buttons that
  // match no combination are noted.
  for_each_key_entry(image, offset, [&](const TrickKeyEntry& entry) {
    note_missing(database, entry, character);
    if (!entry.special()) return;
    const std::int32_t combination = database.find_special_combination(entry.button_span());
    const std::int32_t record_index = database.index_by_source(entry.source_key);
    if (combination == -1)
      database.note(text::format("Unrecognized special key combo for skater %d", character));
    else if (!trick_binding_assign_special(block, database, combination, record_index))
      database.note(text::format("Skater %d has too many special tricks", character));
  });
}

// Out-of-range values are noted but still written; just a slot outside the block throws. Passing
// kEmptyBinding as the index unbinds the slot without a note.
void trick_binding_assign_button(std::span<std::uint8_t> block, const TrickDatabase& database, std::int32_t slot,
                                 std::int32_t record_index) {
  if (static_cast<std::uint32_t>(slot) > kLastButtonSlot) database.note("Assignable trick out of range");
  if (static_cast<std::uint32_t>(record_index) > 127 && record_index != kEmptyBinding)
    database.note(text::format("Bad trick index %d", record_index));
  if (slot < 0 || static_cast<std::size_t>(slot) >= block.size())
    throw TrickDatabaseFault("binding slot is outside the block");
  // Keeps the low byte alone: an index of 300 would be stored as 44.
  block[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(record_index);
}

// Slot k is a pair of bytes in two parallel arrays, the trick index and its combination, which are
// set and emptied together. An index of -1 unbinds the combination and returns true even if it was
// not bound. Otherwise false means that the trick already sits in another slot or that no slot is
// empty.
bool trick_binding_assign_special(std::span<std::uint8_t> block, const TrickDatabase& database,
                                  std::int32_t combination, std::int32_t record_index) {
  require_specials(block);
  auto empty_slot = [&](std::size_t k) {
    block[kSpecialSlots + k] = kEmptyBinding;
    block[kSpecialCombinations + k] = kEmptyBinding;
  };
  if (record_index == -1) {
    for (std::size_t k = 0; k < kSpecialSlotCount; ++k)
      if (signed_byte(block[kSpecialCombinations + k]) == combination) {
        empty_slot(k);
        break;
      }
    return true;
  }
  if (static_cast<std::uint32_t>(record_index) > 127) database.note(text::format("Bad trick index %d", record_index));
  // Frees the combination before the duplicate search, so binding a trick again to the combination
  // it already has succeeds instead of finding itself.
  for (std::size_t k = 0; k < kSpecialSlotCount; ++k)
    if (signed_byte(block[kSpecialCombinations + k]) == combination) empty_slot(k);
  for (std::size_t k = 0; k < kSpecialSlotCount; ++k)
    if (signed_byte(block[kSpecialSlots + k]) == record_index) return false;
  for (std::size_t k = 0; k < kSpecialSlotCount; ++k)
    if (block[kSpecialSlots + k] == kEmptyBinding) {
      block[kSpecialSlots + k] = static_cast<std::uint8_t>(record_index);
      block[kSpecialCombinations + k] = static_cast<std::uint8_t>(combination);
      return true;
    }
  return false;
}

// The combination comes back as the stored byte, without sign extension; nullopt means that no
// slot holds the index.
std::optional<std::uint8_t> trick_binding_special_assigned(std::span<const std::uint8_t> block,
                                                           std::int32_t record_index) {
  require_specials(block);
  for (std::size_t k = 0; k < kSpecialSlotCount; ++k)
    if (signed_byte(block[kSpecialSlots + k]) == record_index) return block[kSpecialCombinations + k];
  return std::nullopt;
}

}  // namespace plankrun::runtime
