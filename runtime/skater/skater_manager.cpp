// The player slots' characters and costumes, and the custom characters of the
// character table.

#include "runtime/skater/skater_manager.h"

#include "runtime/skater/roster_layout.h"

namespace plankrun::runtime::skater {

using namespace layout;

namespace {

// The cast turns negative numbers into large ones, so one comparison covers both ends: -1 becomes
// 0xFFFFFFFF, which is not below 20.
bool in_characters(std::int32_t character) { return static_cast<std::uint32_t>(character) < kCharacterCount; }

}  // namespace

// Address 0 stands for a character outside the table, and callers have to allow for it.
std::uint32_t SkaterManager::character_field(std::int32_t character, std::uint32_t offset) const {
  return in_characters(character) ? character_record(static_cast<std::uint32_t>(character)) + offset : 0;
}

std::uint32_t SkaterManager::flags(std::int32_t character) const {
  return get_or_zero<std::uint32_t>(character_field(character, kFlagsOffset));
}

bool SkaterManager::is_custom(std::int32_t character) const { return (flags(character) & kCustomFlag) != 0; }

// Callers here ignore the result. They rely on slot_field and set_slot_field, which test the range
// again, so a bad slot reads as 0 and is never written.
bool SkaterManager::slot_checked(std::uint32_t slot) {
  if (slot < kSlotCount) return true;
  bridge.services.assert_failed(kSlotRange);
  return false;
}

std::int32_t SkaterManager::slot_field(std::uint32_t slot, std::uint32_t field) const {
  return slot < kSlotCount ? get<std::int32_t>(slot_word(slot, field)) : 0;
}

void SkaterManager::set_slot_field(std::uint32_t slot, std::uint32_t field, std::int32_t value) {
  if (slot < kSlotCount) put<std::int32_t>(slot_word(slot, field), value);
}

void SkaterManager::set_active_slot(std::uint32_t slot) {
  slot_checked(slot);
  put<std::uint32_t>(kActiveSlot, slot);
}

std::uint32_t SkaterManager::active_slot() const { return get<std::uint32_t>(kActiveSlot); }

std::int32_t SkaterManager::current_character() const { return slot_field(active_slot(), kSlotCharacter); }

std::int32_t SkaterManager::current_costume() const { return slot_field(active_slot(), kSlotCostume); }

std::int32_t SkaterManager::current_custom_slot() const { return slot_field(active_slot(), kSlotCustom); }

std::int32_t SkaterManager::character_of_slot(std::uint32_t slot) {
  slot_checked(slot);
  return slot_field(slot, kSlotCharacter);
}

std::int32_t SkaterManager::costume_of_slot(std::uint32_t slot) {
  slot_checked(slot);
  return slot_field(slot, kSlotCostume);
}

// A slot of -1 means slot 0; any other negative value becomes a large unsigned number and fails
// the slot check.
std::int32_t SkaterManager::select_slot(std::int32_t slot) {
  return character_of_slot(slot == -1 ? 0 : static_cast<std::uint32_t>(slot));
}

// Changing the character also restores the costume last remembered for it, which is then checked
// against the costumes that character has.
void SkaterManager::choose(std::uint32_t slot, std::int32_t character) {
  // This comes before the early return, so choosing the same custom character again still
  // refreshes the slot's custom index.
  if (is_custom(character)) set_slot_field(slot, kSlotCustom, custom_index(character));
  if (slot_field(slot, kSlotCharacter) == character) return;
  set_slot_field(slot, kSlotCharacter, character);
  const std::int32_t costume = remembered_costume(character);
  set_slot_field(slot, kSlotCostume, costume);
  if (costume < 0 || costume >= count_costume_names(character)) bridge.services.assert_failed(kCostumeRange);
}

void SkaterManager::select_character(std::uint32_t slot, std::int32_t character) {
  slot_checked(slot);
  choose(slot, character);
}

void SkaterManager::select_current(std::int32_t character) {
  if (!in_characters(character)) bridge.services.assert_failed(kCurrentCharacterRange);
  choose(active_slot(), character);
}

void SkaterManager::select_character_checked(std::int32_t character, std::uint32_t slot) {
  if (!in_characters(character)) bridge.services.assert_failed(kCheckedCharacterRange);
  select_character(slot, character);
}

// The value is also remembered per character, which is where choose finds it later. With wrap and
// two costumes, 1 stays 1 and 2 becomes 0; without wrap the number is stored as given.
void SkaterManager::select_costume(std::uint32_t slot, std::int32_t costume, bool wrap) {
  slot_checked(slot);
  const std::int32_t character = slot_field(slot, kSlotCharacter);
  const std::int32_t value = wrap && costume >= count_costume_names(character) ? 0 : costume;
  set_slot_field(slot, kSlotCostume, value);
  if (in_characters(character)) put<std::int32_t>(kRememberedCostumes + 4 * static_cast<std::uint32_t>(character), value);
}

std::int32_t SkaterManager::count_costume_names(std::int32_t character) const {
  const std::uint32_t record = character_field(character, 0);
  if (record == 0) return 0;
  const std::uint32_t f = flags(character);
  // The two-costume flag wins if both are set. Without either flag, all four entries are examined.
  const std::uint32_t entries = (f & kTwoCostumes) != 0 ? 2 : (f & kThreeCostumes) != 0 ? 3 : kCostumeEntries;
  std::int32_t count = 0;
  for (std::uint32_t k = 0; k < entries; ++k) {
    // Only entries with a name address count, so a record with three entries and one of them 0
    // gives 2.
    if (get<std::uint32_t>(record + 8 * k) != 0) ++count;
  }
  return count;
}

std::uint32_t SkaterManager::select_model_name(std::int32_t character, std::int32_t costume) {
  if (costume < 0 || costume >= count_costume_names(character)) bridge.services.assert_failed(kCostumeRange);
  // Keeps the read inside the four entries; a negative costume turns into a large number and also
  // returns 0.
  if (static_cast<std::uint32_t>(costume) >= kCostumeEntries) return 0;
  return get_or_zero<std::uint32_t>(character_field(character, 8 * static_cast<std::uint32_t>(costume)));
}

// An invalid custom slot is reported and the slot keeps its old value.
void SkaterManager::set_custom_slot(std::uint32_t slot, std::int32_t custom_slot) {
  slot_checked(slot);
  const bool in_customs = static_cast<std::uint32_t>(custom_slot) < kCustomCount;
  if (!in_customs) bridge.services.assert_failed(kCustomSlotRange);
  if (in_customs) set_slot_field(slot, kSlotCustom, custom_slot);
}

std::int32_t SkaterManager::remembered_costume(std::int32_t character) const {
  return in_characters(character) ? get<std::int32_t>(kRememberedCostumes + 4 * static_cast<std::uint32_t>(character))
                                  : 0;
}

// The index is the number of custom characters before this one in the table. If 3, 7 and 9 are
// custom, character 7 has index 1.
std::int32_t SkaterManager::custom_index(std::int32_t character) {
  if (!is_custom(character)) bridge.services.assert_failed(kNotCustom);
  std::int32_t count = 0;
  for (std::int32_t c = 0; c < character && c < static_cast<std::int32_t>(kCharacterCount); ++c) {
    if (is_custom(c)) ++count;
  }
  return count;
}

// The reverse of custom_index: with custom characters 3, 7 and 9, n = 1 skips 3 and returns 7. A
// negative n gives the first one, and running out of them is reported and returns 0.
std::int32_t SkaterManager::map_enabled_index(std::int32_t n) {
  for (std::int32_t c = 0; c < static_cast<std::int32_t>(kCharacterCount); ++c) {
    if ((flags(c) & 0xFF & kCustomFlag) == 0) continue;
    if (n <= 0) return c;
    --n;
  }
  bridge.services.assert_failed(kNoSuchCustom);
  return 0;
}

// Records follow the order of the custom characters, so index 1 lies at 0x56A488 + 128 = 0x56A508.
// An index of 4 or more has no record and gives 0.
std::uint32_t SkaterManager::custom_record_of(std::int32_t character) {
  const std::uint32_t n = static_cast<std::uint32_t>(custom_index(character));
  return n < kCustomCount ? custom_record(n) : 0;
}

bool SkaterManager::custom_with_flag(std::int32_t character) {
  // Tested first because custom_index reports an assertion for an ordinary character, while here
  // the answer is simply false.
  if (!is_custom(character)) return false;
  const std::uint32_t record = custom_record_of(character);
  return record != 0 && get<std::uint8_t>(record + kCustomFlagByte) != 0;
}

}  // namespace plankrun::runtime::skater
