#pragma once
// The geometry coprocessor's register block in guest memory at 0x6A3E00, in
// its retail layout. Retail-shaped code everywhere loads registers, issues a
// command and reads the results straight from these addresses, so the block
// and its offsets are fixed. All fields are little-endian.

#include <cstdint>

#include "runtime/bridge/view_index.h"
#include "runtime/mathkit/guest_fields.h"

namespace plankrun::runtime::guest {

class RuntimeGteRegisterFileView {
 public:
  static constexpr std::uint32_t kAddress = 0x6A3E00;

  // Offsets of the registers within the block.
  static constexpr std::uint32_t kH = 0x00;             // i32 projection distance
  static constexpr std::uint32_t kScreenXy = 0x04;      // i16[6] SX0, SY0, SX1, SY1, SX2, SY2
  static constexpr std::uint32_t kRotation = 0x10;      // i16[3][3] rotation matrix, row-major
  static constexpr std::uint32_t kIr0 = 0x34;           // i16 interpolation factor
  static constexpr std::uint32_t kBackground = 0x48;    // i32[3] background colour
  static constexpr std::uint32_t kVec0 = 0x58;          // i16[3] input vector V0
  static constexpr std::uint32_t kVec1 = 0x60;          // i16[3] input vector V1
  static constexpr std::uint32_t kVec2 = 0x68;          // i16[3] input vector V2
  static constexpr std::uint32_t kRgbFifo = 0x70;       // 3 x {r, g, b, code}
  static constexpr std::uint32_t kLight = 0x80;         // i16[3][3] light matrix
  static constexpr std::uint32_t kTranslation = 0xA0;   // i32[3] TRX, TRY, TRZ
  static constexpr std::uint32_t kIr = 0xB0;            // i16[3] IR1..IR3
  static constexpr std::uint32_t kMac = 0xB8;           // i32[3] MAC1..MAC3
  static constexpr std::uint32_t kLightColour = 0xC8;   // i16[3][3] light colour matrix
  static constexpr std::uint32_t kOfx = 0xE8;           // i32 screen x offset
  static constexpr std::uint32_t kOfy = 0xEC;           // i32 screen y offset
  static constexpr std::uint32_t kOtz = 0xF8;           // u16 average depth
  static constexpr std::uint32_t kSz = 0xFA;            // u16[4] depth slots
  static constexpr std::uint32_t kLzcr = 0x104;         // i32 leading-bit count
  static constexpr std::uint32_t kRgbc = 0x108;         // {r, g, b, code} colour input
  static constexpr std::uint32_t kNclipResult = 0x10C;  // i32 normal-clipping result
  static constexpr std::uint32_t kMac0 = 0x110;         // i32 MAC0

  static constexpr std::uint32_t kScreenSlots = 6;
  static constexpr std::uint32_t kDepthSlots = 4;

  explicit RuntimeGteRegisterFileView(flat_memory::RetailMemory& memory, std::uint32_t address = kAddress)
      : memory(&memory), address(address) {}

  // The guest address of a register given by its offset.
  std::uint32_t at(std::uint32_t offset) const { return address + offset; }

  std::int32_t h() const { return get32(kH); }
  std::int32_t ir0() const { return get16(kIr0); }
  std::int32_t ofx() const { return get32(kOfx); }
  std::int32_t ofy() const { return get32(kOfy); }

  // Element (row, column) of a matrix register at kRotation, kLight or kLightColour.
  std::int32_t matrix(std::uint32_t offset, std::uint32_t row, std::uint32_t column) const {
    return get16(offset + 2 * (3 * row + column));
  }
  void set_matrix(std::uint32_t offset, std::uint32_t row, std::uint32_t column, std::int32_t value) const {
    set16(offset + 2 * (3 * row + column), value);
  }

  // IR1..IR3 and MAC1..MAC3 by index 0..2.
  std::int32_t ir(std::uint32_t index) const { return get16(kIr + 2 * index); }
  void set_ir(std::uint32_t index, std::int32_t value) const { set16(kIr + 2 * index, value); }
  std::int32_t mac(std::uint32_t index) const { return get32(kMac + 4 * index); }

  // Screen slots 0..5 and depth slots 0..3, index-checked.
  std::int32_t screen_xy(std::uint32_t slot) const {
    return get16(kScreenXy + 2 * detail::checked_index("RuntimeGteRegisterFile.screen_xy", slot, kScreenSlots));
  }
  void set_screen_xy(std::uint32_t slot, std::int32_t value) const {
    set16(kScreenXy + 2 * detail::checked_index("RuntimeGteRegisterFile.screen_xy", slot, kScreenSlots), value);
  }
  std::uint32_t sz(std::uint32_t slot) const {
    return mathkit::fields::u16_at(*memory, at(kSz + 2 * detail::checked_index("RuntimeGteRegisterFile.sz", slot,
                                                                                kDepthSlots)));
  }
  void set_sz(std::uint32_t slot, std::uint32_t value) const {
    set16(kSz + 2 * detail::checked_index("RuntimeGteRegisterFile.sz", slot, kDepthSlots),
          static_cast<std::int32_t>(value));
  }

  void set_otz(std::uint32_t value) const { set16(kOtz, static_cast<std::int32_t>(value)); }
  void set_lzcr(std::int32_t value) const { set32(kLzcr, value); }
  void set_nclip_result(std::int32_t value) const { set32(kNclipResult, value); }
  void set_mac0(std::int32_t value) const { set32(kMac0, value); }

  // Sign-extended 16-bit and plain 32-bit fields at an offset of the block.
  std::int32_t get16(std::uint32_t offset) const { return mathkit::fields::i16_at(*memory, at(offset)); }
  std::int32_t get32(std::uint32_t offset) const { return mathkit::fields::i32_at(*memory, at(offset)); }
  void set16(std::uint32_t offset, std::int32_t value) const { mathkit::fields::set_i16_at(*memory, at(offset), value); }
  void set32(std::uint32_t offset, std::int32_t value) const { mathkit::fields::set_i32_at(*memory, at(offset), value); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest

namespace plankrun::runtime::mathkit::views {

// Writes MAC1, MAC2 and MAC3, in that order, at the view's base + 0xB8, 0xBC, 0xC0.
inline void set_mac(const guest::RuntimeGteRegisterFileView& view, std::int32_t mac1, std::int32_t mac2,
                    std::int32_t mac3) {
  using View = guest::RuntimeGteRegisterFileView;
  view.set32(View::kMac + 0, mac1);
  view.set32(View::kMac + 4, mac2);
  view.set32(View::kMac + 8, mac3);
}

}  // namespace plankrun::runtime::mathkit::views
