// The player slots' loaded custom skaters, and what a slot shows of its
// skater: name, face and lock.

#include <string>
#include <vector>

#include "runtime/skater/roster_layout.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::skater {

using namespace layout;

// Also safe to call for a slot that was not loaded: the character is kept and the flag word is
// simply zeroed again. For a loaded slot the character is changed first, while the flag is still
// set. Only the flag word is cleared here; the bindings and record bytes stay in the block until
// the next load overwrites them.
void SkaterManager::release_loaded(std::uint32_t slot) {
  if (slot_loaded_flag(slot) != 0) select_character(slot, 0);
  if (slot < kSlotCount) put<std::uint32_t>(layout::loaded_block(slot), 0);
}

void SkaterManager::release_all_loaded() {
  for (std::uint32_t slot = 0; slot < kSlotCount; ++slot) release_loaded(slot);
}

// An active slot past the table is reported through slot_loaded_flag, and nothing is written.
void SkaterManager::release_active_loaded() { release_loaded(active_slot()); }

std::uint32_t SkaterManager::slot_loaded_flag(std::uint32_t slot) {
  slot_checked(slot);
  return slot < kSlotCount ? get<std::uint32_t>(layout::loaded_block(slot)) : 0;
}

void SkaterManager::load_custom_into_active(std::int32_t n) {
  const std::uint32_t slot = active_slot();
  if (slot < kSlotCount) put<std::uint32_t>(layout::loaded_block(slot), 1);
  // The lookup runs before the range test, so a missing custom character is reported even when the
  // slot is out of range. It then answers 0, and the bindings below come from character 0's career
  // record.
  const std::uint32_t character = static_cast<std::uint32_t>(map_enabled_index(n));
  if (slot >= kSlotCount) return;
  const std::uint32_t block = layout::loaded_block(slot);
  bridge.memory.copy(block + kLoadedBindings, kCareerRecords + kCareerSize * character + kCareerBindings,
                     kBindingSize);
  // A custom-skater record past the table reads as zeros.
  if (static_cast<std::uint32_t>(n) < kCustomCount) {
    // Custom records are indexed by n, the place among the custom characters, while career records
    // are indexed by the character number.
    bridge.memory.copy(block + kLoadedRecord, custom_record(static_cast<std::uint32_t>(n)), kCustomRecordSize);
  } else {
    // A negative n ends up here too, because the comparison is unsigned: -1 becomes 0xFFFFFFFF.
    const std::string zeros(kCustomRecordSize, '\0');
    bridge.memory.write(block + kLoadedRecord, zeros.data(), zeros.size());
  }
}

void SkaterManager::swap_custom_record(std::uint32_t slot) {
  // The assertion does not end the routine: if it returns, the exchange still goes ahead for an
  // unloaded slot.
  if (slot_loaded_flag(slot) == 0) bridge.services.assert_failed(kNotLoaded);
  // The record exchanged is the one with the slot's own number; there are
  // fewer records than slots.
  if (slot >= kCustomCount) return;
  const std::uint32_t copy = layout::loaded_block(slot) + kLoadedRecord;
  const std::uint32_t record = custom_record(slot);
  // The record is held on the host before it is overwritten; without this both sides would end up
  // with the slot's copy.
  const std::vector<std::uint8_t> held = bridge.memory.bytes(record, kCustomRecordSize);
  bridge.memory.copy(record, copy, kCustomRecordSize);
  bridge.memory.write(copy, held.data(), held.size());
}

std::uint32_t SkaterManager::loaded_block(std::uint32_t slot) {
  slot_checked(slot);
  if (slot >= kSlotCount) return 0;
  // Only the low byte counts here, whereas slot_loaded_flag hands out the whole word. The layout::
  // prefix is needed because the bare name would find this method.
  if ((get<std::uint32_t>(layout::loaded_block(slot)) & 0xFF) == 0) bridge.services.assert_failed(kNotLoaded);
  return layout::loaded_block(slot) + kLoadedBindings;
}

void SkaterManager::format_name(std::uint32_t slot, std::uint32_t buffer) {
  const bool known = slot_checked(slot);
  if (buffer == 0) bridge.services.assert_failed(kNoBuffer);
  if (buffer == 0) return;
  std::uint32_t source = 0;
  // The test of known comes first so that the flag of a slot past the table is not read. The
  // record starts with the name, so its address serves as the text.
  if (known && get<std::uint32_t>(layout::loaded_block(slot)) != 0) {
    source = layout::loaded_block(slot) + kLoadedRecord;
  } else {
    const std::int32_t character = slot_field(slot, kSlotCharacter);
    source = is_custom(character) ? custom_record_of(character) : character_field(character, kDisplayName);
  }
  // With no source the name is empty and the buffer receives just the NUL. Otherwise the buffer
  // needs room for the name plus one byte.
  const std::string name = source != 0 ? bridge.memory.cstring(source, kNameLimit) : std::string();
  bridge.memory.write(buffer, name.c_str(), name.size() + 1);
}

std::uint32_t SkaterManager::face_bitmap(std::uint32_t slot) {
  const bool known = slot_checked(slot);
  const std::int32_t character = slot_field(slot, kSlotCharacter);
  // A loaded slot takes the custom face before its character or costume is looked at, so character
  // 0 in costume 2 gets the alternative face only when the slot is not loaded.
  const bool loaded = known && get<std::uint32_t>(layout::loaded_block(slot)) != 0;
  // Every custom skater shows the face of the first custom character.
  if (loaded || is_custom(character)) return get_or_zero<std::uint32_t>(character_field(map_enabled_index(0), kFaceWord));
  if (character == 0 && slot_field(slot, kSlotCostume) == 2) return get<std::uint32_t>(kAlternativeFace);
  return get_or_zero<std::uint32_t>(character_field(character, kFaceWord));
}

bool SkaterManager::slot_is_selectable(std::uint32_t slot) {
  const bool known = slot_checked(slot);
  std::uint32_t lock = 0;
  if (known && get<std::uint32_t>(layout::loaded_block(slot)) != 0) {
    lock = layout::loaded_block(slot) + kLoadedRecord + kCustomLockByte;
  } else {
    const std::int32_t character = slot_field(slot, kSlotCharacter);
    if (is_custom(character)) {
      const std::uint32_t record = custom_record_of(character);
      lock = record != 0 ? record + kCustomLockByte : 0;
    } else {
      lock = character_field(character, kLockByte);
    }
  }
  // A lock address of 0 reads as 0, so a record past the table counts as selectable.
  return get_or_zero<std::uint8_t>(lock) == 0;
}

std::uint32_t SkaterManager::display_name(std::int32_t character) {
  // The cast makes negative characters fail the range test as well.
  if (static_cast<std::uint32_t>(character) >= kCharacterCount) bridge.services.assert_failed(kDisplayCharacterRange);
  return is_custom(character) ? custom_record_of(character) : character_field(character, kDisplayName);
}

void SkaterManager::reset_active_player() {
  put<std::uint32_t>(kChoosingPlayer, 0);
  put<std::uint32_t>(kRememberedSelection, 0);
}

}  // namespace plankrun::runtime::skater
