/*
 * Gives skater code field access over a 32-bit record address without any address arithmetic of
 * its own. Each accessor hands an offset to one of the private width helpers, which add it to the
 * base address and go through read_scalar or write_scalar. Some offsets are named constants and
 * others literals, but both count from the start of the record. Nothing is cached, so a write
 * through one view is seen by the next read through another view of the same record.
 */
#pragma once
// The typed view of a gameplay skater record: one accessor a field, each one
// checked read or write of 1, 2 or 4 bytes at the record's address plus the
// field's offset. Readers give the field's bits widened without sign (callers
// sign-extend the fields they treat as signed); writers store the low bytes
// of the value they are given. A field outside the mapped arena faults
// "read" or "write" with its address and width, and nothing is written.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/guest/gameplay_skater_record.h"

namespace plankrun::runtime::guest {

// Setters are const because they change guest memory and not the view, so a const view does not
// stop writes. Copying a view copies only the pointer and the address, and both copies then refer
// to the same record.
class RuntimeGameplaySkaterView {
 public:
  // Nothing is read or checked here, so an unusable address shows itself only at the first field
  // access. The memory object must outlive the view.
  RuntimeGameplaySkaterView(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  // The record keeps this frame as an i16. A stored -1 comes back as 65535, so cast to
  // std::int16_t before comparing it with negative numbers.
  std::uint32_t field_f4() const { return u16(0xF4); }
  // Only two bytes are written, which leaves the animation id at +0xF6 intact.
  void set_field_f4(std::uint32_t value) const { set_u16(0xF4, value); }
  std::uint32_t field_f6() const { return u16(0xF6); }
  // A signed byte in the record: a step of -1 reads as 255 until the caller casts it to
  // std::int8_t.
  std::uint32_t field_100() const { return u8(0x100); }
  // A negative step survives the unsigned parameter, since -1 arrives as 0xFFFFFFFF and its low
  // byte 0xFF is stored.
  void set_field_100(std::uint32_t value) const { set_u8(0x100, value); }
  std::uint32_t field_101() const { return u8(0x101); }
  void set_field_101(std::uint32_t value) const { set_u8(0x101, value); }
  std::uint32_t field_107() const { return u8(0x107); }
  // The same byte as kNaturalStance at +0x163, under a different name.
  std::uint32_t selectable() const { return u8(skater::kNaturalStance); }
  // This offset already includes the panel's own: 0x168 + 0x4 = 0x16C. Do not add kPanel again.
  std::uint32_t event_committed_score_total() const { return u32(skater::kPanelCommittedTotal); }
  // Takes a signed total while the reader returns unsigned. A stored -5 reads back as 4294967291
  // until it is cast to std::int32_t.
  void set_event_committed_score_total(std::int32_t value) const { set_u32(skater::kPanelCommittedTotal, value); }
  std::uint32_t landed_total_score() const { return u32(skater::kPanelLandedTotal); }
  void set_landed_total_score(std::int32_t value) const { set_u32(skater::kPanelLandedTotal, value); }
  std::uint32_t camera() const { return u32(skater::kCamera); }
  void set_field_29c8(std::uint32_t value) const { set_u32(0x29C8, value); }
  // A 16-bit signed field, so a test against -1 needs a cast first; the raw value would be 65535.
  std::uint32_t field_29f2() const { return u16(0x29F2); }
  void set_field_29f2(std::uint32_t value) const { set_u16(0x29F2, value); }
  std::uint32_t field_2c68() const { return u32(0x2C68); }
  std::uint32_t field_2c6c() const { return u32(0x2C6C); }
  void set_field_2c6c(std::uint32_t value) const { set_u32(0x2C6C, value); }
  void set_field_2c70(std::uint32_t value) const { set_u32(0x2C70, value); }
  std::uint32_t field_2c74() const { return u32(0x2C74); }
  std::uint32_t field_2c88() const { return u32(0x2C88); }
  std::uint32_t field_2c8c() const { return u32(0x2C8C); }
  // The flip speed carries its direction in its sign. A test for below zero on this unsigned
  // result can never be true without a cast.
  std::uint32_t field_2c90() const { return u32(0x2C90); }
  std::uint32_t action_record_bank() const { return u32(skater::kPadRecord); }
  void set_field_2d88(std::uint32_t value) const { set_u32(0x2D88, value); }
  std::uint32_t field_2d98() const { return u32(0x2D98); }
  void set_field_2d9c(std::uint32_t value) const { set_u32(0x2D9C, value); }
  void set_field_2db4(std::uint32_t value) const { set_u32(0x2DB4, value); }
  std::uint32_t field_2dc8() const { return u32(0x2DC8); }
  void set_field_2dd0(std::uint32_t value) const { set_u32(0x2DD0, value); }
  std::uint32_t field_2dd4() const { return u32(0x2DD4); }
  void set_field_2dd4(std::int32_t value) const { set_u32(0x2DD4, value); }
  std::uint32_t field_2dd8() const { return u32(0x2DD8); }
  void set_field_2ddc(std::uint32_t value) const { set_u32(0x2DDC, value); }
  std::uint32_t field_2de8() const { return u32(0x2DE8); }
  std::uint32_t field_2df8() const { return u32(0x2DF8); }
  void set_field_2df8(std::uint32_t value) const { set_u32(0x2DF8, value); }
  std::uint32_t field_2e2c() const { return u32(0x2E2C); }
  std::uint32_t field_2e7c() const { return u32(0x2E7C); }
  std::uint32_t field_2e90() const { return u32(0x2E90); }
  void set_field_2ec0(std::int32_t value) const { set_u32(0x2EC0, value); }
  std::uint32_t field_2f18() const { return u32(0x2F18); }
  // Takes unsigned although the record's balance speed is signed. A negative speed converts with
  // its bits unchanged, so -3 is stored as 0xFFFFFFFD.
  void set_field_2f18(std::uint32_t value) const { set_u32(0x2F18, value); }
  std::uint32_t field_2f2c() const { return u32(0x2F2C); }
  void set_field_2f2c(std::uint32_t value) const { set_u32(0x2F2C, value); }
  std::uint32_t field_2f38() const { return u32(0x2F38); }
  std::uint32_t field_2f3c() const { return u32(0x2F3C); }
  std::uint32_t field_2f40() const { return u32(0x2F40); }
  void set_field_2f50(std::uint32_t value) const { set_u32(0x2F50, value); }
  std::uint32_t field_2f64() const { return u32(0x2F64); }
  void set_field_3034(std::uint32_t value) const { set_u32(0x3034, value); }
  std::uint32_t field_3034() const { return u32(0x3034); }
  std::uint32_t field_3064() const { return u32(0x3064); }
  void set_field_3068(std::uint32_t value) const { set_u32(0x3068, value); }
  void set_field_306c(std::uint32_t value) const { set_u32(0x306C, value); }
  std::uint32_t field_306c() const { return u32(0x306C); }
  void set_field_3078(std::uint32_t value) const { set_u32(0x3078, value); }
  void set_field_307c(std::uint32_t value) const { set_u32(0x307C, value); }
  void set_field_3084(std::uint32_t value) const { set_u32(0x3084, value); }
  void set_field_3088(std::uint32_t value) const { set_u32(0x3088, value); }
  std::uint32_t field_30a8() const { return u32(0x30A8); }
  void set_field_30a8(std::uint32_t value) const { set_u32(0x30A8, value); }
  void set_field_30ac(std::uint32_t value) const { set_u32(0x30AC, value); }
  std::uint32_t field_30b0() const { return u32(0x30B0); }
  std::uint32_t physics_state() const { return u32(skater::kPhysicsState); }
  std::uint32_t field_3130() const { return u32(0x3130); }
  void set_turn_accumulator(std::int32_t value) const { set_u32(0x3144, value); }
  // A separate word from the accumulator at +0x3144. Neither setter touches the other, so a caller
  // that needs the two equal must call both.
  void set_turn_accumulator_mirror(std::int32_t value) const { set_u32(0x3148, value); }
  // This byte and the next are separate fields at neighbouring addresses; a wider read here would
  // mix them.
  std::uint32_t field_31a1() const { return u8(0x31A1); }
  std::uint32_t field_31a2() const { return u8(0x31A2); }
  void set_field_31f0(std::uint32_t value) const { set_u32(0x31F0, value); }
  void set_field_3204(std::uint32_t value) const { set_u32(0x3204, value); }
  void set_field_3208(std::uint32_t value) const { set_u32(0x3208, value); }
  void set_field_320c(std::uint32_t value) const { set_u32(0x320C, value); }

  // Not owned, and never released by the view.
  flat_memory::RetailMemory* memory;
  std::uint32_t address;

 private:
  // Widening from an unsigned type fills the upper bits with zero, so 0x80 becomes 128 and not
  // -128.
  std::uint32_t u8(std::uint32_t offset) const { return read_scalar<std::uint8_t>(*memory, address + offset); }
  std::uint32_t u16(std::uint32_t offset) const { return read_scalar<std::uint16_t>(*memory, address + offset); }
  std::uint32_t u32(std::uint32_t offset) const { return read_scalar<std::uint32_t>(*memory, address + offset); }
  void set_u8(std::uint32_t offset, std::uint32_t value) const {
    // The cast selects the write width, because write_scalar takes it from the value's type.
    // Without it four bytes would be stored, and setting +0x100 would also overwrite the field at
    // +0x101.
    write_scalar(*memory, address + offset, static_cast<std::uint8_t>(value));
  }
  void set_u16(std::uint32_t offset, std::uint32_t value) const {
    // Bits above the low 16 are dropped: 0x12345 is stored as 0x2345.
    write_scalar(*memory, address + offset, static_cast<std::uint16_t>(value));
  }
  void set_u32(std::uint32_t offset, std::uint32_t value) const { write_scalar(*memory, address + offset, value); }
  // The overload for signed setters. Conversion to unsigned is modulo 2^32, so -1 becomes
  // 0xFFFFFFFF and casting a later read back restores it.
  void set_u32(std::uint32_t offset, std::int32_t value) const {
    write_scalar(*memory, address + offset, static_cast<std::uint32_t>(value));
  }
};

}  // namespace plankrun::runtime::guest
