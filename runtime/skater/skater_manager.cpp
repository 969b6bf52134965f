// The player slots' characters and costumes, and the custom characters of the
// character table.

#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::skater {

namespace {

constexpr std::uint32_t kSlots = 0x56C584;  // eight records of 12 bytes
constexpr std::uint32_t kSlotSize = 12;
constexpr std::uint32_t kSlotCharacter = 0, kSlotCustom = 4, kSlotCostume = 8;
constexpr std::uint32_t kActiveSlot = 0x56C5E4;
constexpr std::uint32_t kRememberedCostumes = 0x56C5E8;  // a word per character
constexpr std::uint32_t kCharacterRecords = 0x53A3B8;     // 368 bytes each
constexpr std::uint32_t kCharacterSize = 368;
constexpr std::uint32_t kFlagsOffset = 0x15C;
constexpr std::uint32_t kCustomFlag = 0x2, kTwoCostumes = 0x8, kThreeCostumes = 0x10;
constexpr std::uint32_t kCustomRecords = 0x56A488;  // 128 bytes each
constexpr std::uint32_t kCustomFlagByte = 34;
constexpr int kCharacters = 20;

// Retail assertion texts.
constexpr std::uint32_t kSlotRange = 0x537B88;
constexpr std::uint32_t kCostumeRange = 0x537BB8;
constexpr std::uint32_t kNotCustom = 0x537C30;
constexpr std::uint32_t kNoSuchCustom = 0x537C5C;

constexpr std::uint32_t slot_word(std::uint32_t slot, std::uint32_t field) { return kSlots + kSlotSize * slot + field; }

}  // namespace

std::uint32_t SkaterManager::flags(std::int32_t character) const {
  return get<std::uint32_t>(kCharacterRecords + kCharacterSize * static_cast<std::uint32_t>(character) + kFlagsOffset);
}

bool SkaterManager::slot_checked(std::uint32_t slot) {
  if (slot < 8) return true;
  bridge.services.assert_failed(kSlotRange);
  return false;
}

std::int32_t SkaterManager::current_character() const {
  return get<std::int32_t>(slot_word(get<std::uint32_t>(kActiveSlot), kSlotCharacter));
}

std::int32_t SkaterManager::current_costume() const {
  return get<std::int32_t>(slot_word(get<std::uint32_t>(kActiveSlot), kSlotCostume));
}

std::int32_t SkaterManager::select_slot(std::int32_t slot) {
  const std::uint32_t s = slot == -1 ? 0 : static_cast<std::uint32_t>(slot);
  slot_checked(s);
  return get<std::int32_t>(slot_word(s, kSlotCharacter));
}

std::int32_t SkaterManager::costume_of_slot(std::uint32_t slot) {
  slot_checked(slot);
  return get<std::int32_t>(slot_word(slot, kSlotCostume));
}

void SkaterManager::select_character(std::uint32_t slot, std::int32_t character) {
  slot_checked(slot);
  if ((flags(character) & kCustomFlag) != 0) put<std::int32_t>(slot_word(slot, kSlotCustom), custom_index(character));
  if (get<std::int32_t>(slot_word(slot, kSlotCharacter)) == character) return;
  put<std::int32_t>(slot_word(slot, kSlotCharacter), character);
  const std::int32_t costume = get<std::int32_t>(kRememberedCostumes + 4 * static_cast<std::uint32_t>(character));
  put<std::int32_t>(slot_word(slot, kSlotCostume), costume);
  if (costume < 0 || costume >= count_costume_names(character)) bridge.services.assert_failed(kCostumeRange);
}

void SkaterManager::select_costume(std::uint32_t slot, std::int32_t costume, bool wrap) {
  slot_checked(slot);
  const std::int32_t character = get<std::int32_t>(slot_word(slot, kSlotCharacter));
  const std::int32_t value = wrap && costume >= count_costume_names(character) ? 0 : costume;
  put<std::int32_t>(slot_word(slot, kSlotCostume), value);
  put<std::int32_t>(kRememberedCostumes + 4 * static_cast<std::uint32_t>(character), value);
}

std::int32_t SkaterManager::count_costume_names(std::int32_t character) const {
  const std::uint32_t f = flags(character);
  const std::uint32_t entries = (f & kTwoCostumes) != 0 ? 2 : (f & kThreeCostumes) != 0 ? 3 : 4;
  const std::uint32_t record = kCharacterRecords + kCharacterSize * static_cast<std::uint32_t>(character);
  std::int32_t count = 0;
  for (std::uint32_t k = 0; k < entries; ++k) {
    if (get<std::uint32_t>(record + 8 * k) != 0) ++count;
  }
  return count;
}

std::int32_t SkaterManager::custom_index(std::int32_t character) {
  if ((flags(character) & kCustomFlag) == 0) bridge.services.assert_failed(kNotCustom);
  std::int32_t count = 0;
  for (std::int32_t c = 0; c < character && c < kCharacters; ++c) {
    if ((flags(c) & kCustomFlag) != 0) ++count;
  }
  return count;
}

std::int32_t SkaterManager::map_enabled_index(std::int32_t n) {
  for (std::int32_t c = 0; c < kCharacters; ++c) {
    if ((flags(c) & 0xFF & kCustomFlag) == 0) continue;
    if (n <= 0) return c;
    --n;
  }
  bridge.services.assert_failed(kNoSuchCustom);
  return 0;
}

bool SkaterManager::custom_with_flag(std::int32_t character) {
  if ((flags(character) & kCustomFlag) == 0) return false;
  const std::uint32_t slot = static_cast<std::uint32_t>(custom_index(character));
  return get<std::uint8_t>(kCustomRecords + 128 * slot + kCustomFlagByte) != 0;
}

}  // namespace plankrun::runtime::skater
