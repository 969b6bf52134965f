#pragma once
// SkaterManager: the skater roster: player slots, characters, costumes and
// custom slots. Its methods, one per replaced retail routine, work on guest
// memory through the bridge and reach other retail code by retail address.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::skater {

class SkaterManager {
 public:
  SkaterManager(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // The character and costume words of the active player slot.
  std::int32_t current_character() const;
  std::int32_t current_costume() const;
  // The character of a player slot; -1 means slot 0 (asserts slot < 8).
  std::int32_t select_slot(std::int32_t slot);
  // The costume of a player slot (asserts slot < 8).
  std::int32_t costume_of_slot(std::uint32_t slot);
  // Gives the slot the character and that character's remembered costume; a
  // custom character also sets the slot's custom slot word.
  void select_character(std::uint32_t slot, std::int32_t character);
  // Gives the slot the costume (0 when `wrap` and it is past the character's
  // costumes) and remembers it for the slot's character.
  void select_costume(std::uint32_t slot, std::int32_t costume, bool wrap);
  // The number of costumes (entries with a model name) the character offers.
  std::int32_t count_costume_names(std::int32_t character) const;
  // The custom-skater slot of a custom character: the custom characters before it.
  std::int32_t custom_index(std::int32_t character);
  // The character of the n-th custom character (from 0); 0 with an assertion when there are fewer.
  std::int32_t map_enabled_index(std::int32_t n);
  // 1 when the character is a custom character whose custom-skater record's flag byte is set.
  bool custom_with_flag(std::int32_t character);

  pcplatform::PcKit bridge;

 private:
  std::uint32_t flags(std::int32_t character) const;
  bool slot_checked(std::uint32_t slot);
  template <typename T>
  T get(std::uint32_t address) const {
    return guest::read_scalar<T>(bridge.memory, address);
  }
  template <typename T>
  void put(std::uint32_t address, T value) {
    guest::write_scalar<T>(bridge.memory, address, value);
  }
};

}  // namespace plankrun::runtime::skater
