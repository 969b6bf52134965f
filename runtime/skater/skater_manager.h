#pragma once
// SkaterManager: the skater roster: player slots, characters, costumes and
// custom slots. Its methods, one per replaced retail routine, work on guest
// memory through the bridge and reach other retail code by retail address.
//
// Slot numbers from 8, characters from 20 and custom slots from 4 are
// reported where the roster asserts them and never reach past the tables:
// their reads answer 0 and their writes are skipped.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::skater {

class SkaterManager {
 public:
  SkaterManager(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // The active player slot (asserts slot < 8 when it is set).
  void set_active_slot(std::uint32_t slot);
  std::uint32_t active_slot() const;
  // The character, costume and custom slot words of the active player slot.
  std::int32_t current_character() const;
  std::int32_t current_costume() const;
  std::int32_t current_custom_slot() const;
  // The character, costume and loaded flag of a player slot (each asserts slot < 8).
  std::int32_t character_of_slot(std::uint32_t slot);
  std::int32_t costume_of_slot(std::uint32_t slot);
  std::uint32_t slot_loaded_flag(std::uint32_t slot);
  // The character of a player slot; -1 means slot 0 (asserts slot < 8).
  std::int32_t select_slot(std::int32_t slot);

  // Gives the slot the character and that character's remembered costume; a
  // custom character also sets the slot's custom slot word.
  void select_character(std::uint32_t slot, std::int32_t character);
  // `select_character` on the active slot (asserts character < 20).
  void select_current(std::int32_t character);
  // `select_character` with the arguments the other way round (asserts character < 20).
  void select_character_checked(std::int32_t character, std::uint32_t slot);
  // Gives the slot the costume (0 when `wrap` and it is past the character's
  // costumes) and remembers it for the slot's character.
  void select_costume(std::uint32_t slot, std::int32_t costume, bool wrap);
  // The number of costumes (entries with a model name) the character offers.
  std::int32_t count_costume_names(std::int32_t character) const;
  // The address of the model name of the character's costume (asserts the costume exists).
  std::uint32_t select_model_name(std::int32_t character, std::int32_t costume);
  // Stores the slot's custom slot word (asserts slot < 8 and custom slot < 4).
  void set_custom_slot(std::uint32_t slot, std::int32_t custom_slot);
  // The costume last chosen for the character.
  std::int32_t remembered_costume(std::int32_t character) const;

  // The custom-skater slot of a custom character: the custom characters before it.
  std::int32_t custom_index(std::int32_t character);
  // The character of the n-th custom character (from 0); 0 with an assertion when there are fewer.
  std::int32_t map_enabled_index(std::int32_t n);
  // 1 when the character is a custom character whose custom-skater record's flag byte is set.
  bool custom_with_flag(std::int32_t character);

  // Loaded custom skaters: a slot's private copies of a trick binding block
  // and a custom-skater record. Releasing gives a loaded slot character 0
  // and clears its loaded flag.
  void release_all_loaded();
  void release_active_loaded();
  // Loads the n-th custom skater's bindings and record into the active slot's block.
  void load_custom_into_active(std::int32_t n);
  // Exchanges the slot's record copy with the custom-skater record of the slot's number.
  void swap_custom_record(std::uint32_t slot);
  // The address of the slot's trick binding copy (asserts the slot is loaded).
  std::uint32_t loaded_block(std::uint32_t slot);

  // Writes the slot's skater name and its NUL to the guest buffer.
  void format_name(std::uint32_t slot, std::uint32_t buffer);
  // The face bitmap word of the slot's skater.
  std::uint32_t face_bitmap(std::uint32_t slot);
  // 1 when the slot's skater is not locked.
  bool slot_is_selectable(std::uint32_t slot);
  // The address of the character's name text (asserts character < 20).
  std::uint32_t display_name(std::int32_t character);
  // Clears the choosing player and the player-select screen's remembered selection.
  void reset_active_player();

  pcplatform::PcKit bridge;

 private:
  std::uint32_t flags(std::int32_t character) const;
  bool is_custom(std::int32_t character) const;
  bool slot_checked(std::uint32_t slot);
  void choose(std::uint32_t slot, std::int32_t character);
  void release_loaded(std::uint32_t slot);
  std::int32_t slot_field(std::uint32_t slot, std::uint32_t field) const;
  void set_slot_field(std::uint32_t slot, std::uint32_t field, std::int32_t value);
  // The guest address of a field of the character's record, or 0 past the table.
  std::uint32_t character_field(std::int32_t character, std::uint32_t offset) const;
  // The guest address of the custom-skater record of the custom character, or 0 past the table.
  std::uint32_t custom_record_of(std::int32_t character);
  template <typename T>
  T get(std::uint32_t address) const {
    return guest::read_scalar<T>(bridge.memory, address);
  }
  template <typename T>
  T get_or_zero(std::uint32_t address) const {
    return address != 0 ? get<T>(address) : T{};
  }
  template <typename T>
  void put(std::uint32_t address, T value) {
    guest::write_scalar<T>(bridge.memory, address, value);
  }
};

}  // namespace plankrun::runtime::skater
