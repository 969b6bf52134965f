#pragma once
// A world object (one node of a retail object list) as the culling and
// collision code sees it, and the lookup of its PSX model record through the
// region table.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class RuntimeCollisionObjectView {
 public:
  static constexpr std::uint32_t kClass = 0;          // u32 class word
  static constexpr std::uint32_t kFlags = 4;          // u16 flag word (bits below)
  static constexpr std::uint32_t kStamp = 6;          // i16 stamp of the last line query that dealt with it
  static constexpr std::uint32_t kPosition = 8;       // i32 x, y, z, 20.12 fixed point
  static constexpr std::uint32_t kAngles = 20;        // i16 rotation angles x, y, z; all 0 = unrotated
  static constexpr std::uint32_t kModelIndex = 26;    // u16 index into the region's model table
  static constexpr std::uint32_t kModelSlot = 31;     // byte: the model file slot (region)
  static constexpr std::uint32_t kNext = 32;          // u32 next object of the list, 0 ends it
  static constexpr std::uint32_t kScale = 40;         // i16 per-axis scale x, y, z, Q12
  static constexpr std::uint32_t kState = 106;        // byte state
  static constexpr std::uint32_t kRadius = 174;       // u16 radius in whole units
  static constexpr std::uint32_t kTrafficNode = 0x1DC;  // traffic cars only: u32 node the car heads for

  // Bits of the flag word.
  static constexpr std::uint32_t kOutsideView = 0x8000;
  static constexpr std::uint32_t kNoFarLimit = 0x2000;
  static constexpr std::uint32_t kAlwaysHidden = 0x1000;
  static constexpr std::uint32_t kScaled = 0x0200;
  static constexpr std::uint32_t kSecondViewArea = 0x0040;
  static constexpr std::uint32_t kNoLineQueries = 0x0020;
  static constexpr std::uint32_t kRadiusScaled = 0x0002;
  static constexpr std::uint32_t kFirstViewArea = 0x0001;
  // Bit of the state byte: the object is being destroyed.
  static constexpr std::uint32_t kBeingDestroyed = 0x40;
  // The class word of a traffic car.
  static constexpr std::uint32_t kTrafficCarClass = 0x5184E0;

  RuntimeCollisionObjectView(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  std::uint32_t class_word() const { return read_scalar<std::uint32_t>(*memory, address + kClass); }
  std::uint32_t flags() const { return read_scalar<std::uint16_t>(*memory, address + kFlags); }
  // True for an object that line and box queries pass over: it refuses line
  // queries, or it lies in both view areas at once.
  bool skipped_by_queries() const {
    const std::uint32_t f = flags();
    constexpr std::uint32_t kBothAreas = kFirstViewArea | kSecondViewArea;
    return (f & kNoLineQueries) != 0 || (f & kBothAreas) == kBothAreas;
  }
  void set_flags(std::uint32_t value) const {
    write_scalar(*memory, address + kFlags, static_cast<std::uint16_t>(value));
  }
  std::int32_t stamp() const { return read_scalar<std::int16_t>(*memory, address + kStamp); }
  void set_stamp(std::uint32_t value) const {
    write_scalar(*memory, address + kStamp, static_cast<std::uint16_t>(value));
  }
  // Axis 0..2 of the position (x, y, z).
  std::int32_t position(std::uint32_t axis) const {
    return read_scalar<std::int32_t>(*memory, address + kPosition + 4 * axis);
  }
  std::int32_t angle(std::uint32_t axis) const {
    return read_scalar<std::int16_t>(*memory, address + kAngles + 2 * axis);
  }
  std::uint32_t model_index() const { return read_scalar<std::uint16_t>(*memory, address + kModelIndex); }
  std::uint32_t model_slot() const { return read_scalar<std::uint8_t>(*memory, address + kModelSlot); }
  std::uint32_t next() const { return read_scalar<std::uint32_t>(*memory, address + kNext); }
  std::int32_t scale(std::uint32_t axis) const {
    return read_scalar<std::int16_t>(*memory, address + kScale + 2 * axis);
  }
  std::uint32_t state() const { return read_scalar<std::uint8_t>(*memory, address + kState); }
  std::uint32_t radius() const { return read_scalar<std::uint16_t>(*memory, address + kRadius); }
  std::uint32_t traffic_node() const { return read_scalar<std::uint32_t>(*memory, address + kTrafficNode); }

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
