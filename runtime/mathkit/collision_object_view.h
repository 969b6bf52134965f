#pragma once
// A world object as the collision and culling code sees it, and the lookup of
// its PSX model record through the region table.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class RuntimeCollisionObjectView {
 public:
  static constexpr std::uint32_t kModelIndex = 26;  // u16 index into the region's model table
  static constexpr std::uint32_t kModelSlot = 31;   // byte: the model file slot (region)

  RuntimeCollisionObjectView(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  std::uint32_t model_index() const { return read_scalar<std::uint16_t>(*memory, address + kModelIndex); }
  std::uint32_t model_slot() const { return read_scalar<std::uint8_t>(*memory, address + kModelSlot); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest

namespace plankrun::runtime::collision::views {

// The 68-byte PSX region records start at 0x56D428, one per model file slot;
// the word at +20 of each is the guest address of the region's model table.
inline constexpr std::uint32_t kRegionRecords = 0x56D428;
inline constexpr std::uint32_t kRegionRecordSize = 68;
inline constexpr std::uint32_t kRegionModelTable = 20;

// The guest address of the object's PSX model record: slot and model index
// are not compared with the counts of regions or models.
inline std::uint32_t model_of(const flat_memory::RetailMemory& memory, const guest::RuntimeCollisionObjectView& object) {
  const std::uint32_t slot = object.model_slot();
  const std::uint32_t table =
      guest::read_scalar<std::uint32_t>(memory, kRegionRecords + kRegionModelTable + kRegionRecordSize * slot);
  const std::uint32_t index = object.model_index();
  return guest::read_scalar<std::uint32_t>(memory, table + 4 * index);
}

}  // namespace plankrun::runtime::collision::views
