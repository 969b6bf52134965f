#pragma once
// The engine core's guest views: writing a whole integer vector, and the few
// fields of the gameplay skater and camera records that the gameplay update
// reads and advances. Every access is one little-endian scalar through
// RetailMemory and faults "read" or "write" with its address and width.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/int_vector3_view.h"

namespace plankrun::runtime::core::views {

// Writes x, then y, then z, each as one 32-bit write.
inline void set_vector(const guest::RuntimeIntVector3View& view, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  guest::write_scalar(*view.memory, view.address + 0, x);
  guest::write_scalar(*view.memory, view.address + 4, y);
  guest::write_scalar(*view.memory, view.address + 8, z);
}

}  // namespace plankrun::runtime::core::views

namespace plankrun::runtime::guest {

// The gameplay fields of a skater record.
class RuntimeGameplaySkaterView {
 public:
  static constexpr std::uint32_t kEventCommittedScoreTotal = 0x16C;  // i32
  static constexpr std::uint32_t kLandedTotalScore = 0x2A8;          // i32
  static constexpr std::uint32_t kCamera = 0x29B0;                   // u32 guest address of the camera record

  RuntimeGameplaySkaterView(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  std::int32_t landed_total_score() const { return read_scalar<std::int32_t>(*memory, address + kLandedTotalScore); }
  void set_landed_total_score(std::int32_t value) const { write_scalar(*memory, address + kLandedTotalScore, value); }
  std::int32_t event_committed_score_total() const {
    return read_scalar<std::int32_t>(*memory, address + kEventCommittedScoreTotal);
  }
  void set_event_committed_score_total(std::int32_t value) const {
    write_scalar(*memory, address + kEventCommittedScoreTotal, value);
  }
  std::uint32_t camera() const { return read_scalar<std::uint32_t>(*memory, address + kCamera); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

// The camera record's word that the end of a run advances.
class CCameraView {
 public:
  static constexpr std::uint32_t kField5b4 = 0x5B4;  // i32

  CCameraView(flat_memory::RetailMemory& memory, std::uint32_t address) : memory(&memory), address(address) {}

  std::int32_t field_5b4() const { return read_scalar<std::int32_t>(*memory, address + kField5b4); }
  void set_field_5b4(std::int32_t value) const { write_scalar(*memory, address + kField5b4, value); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest
