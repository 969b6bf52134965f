#pragma once
// The typed view of a camera object: one accessor a field, each one checked
// read or write of 1, 2 or 4 bytes at the object's address plus the field's
// offset. A field outside the mapped arena faults "read" or "write" with its
// address and width, and nothing is written.

#include <cstdint>
#include <type_traits>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class CCameraView {
 private:
  template <typename T>
  auto get(std::uint32_t offset) const {
    using Wide = std::conditional_t<std::is_signed_v<T>, std::int32_t, std::uint32_t>;
    return static_cast<Wide>(read_scalar<T>(*memory, address + offset));
  }
  // Stores the low bytes of the value.
  template <typename T, typename V>
  void put(std::uint32_t offset, V value) const {
    write_scalar(*memory, address + offset, static_cast<T>(value));
  }

 public:
  // Field offsets.
  static constexpr std::uint32_t kTripodLink = 0x3A4;           // u32: the tracked object
  static constexpr std::uint32_t kTransformValid = 0x4A8;       // u8
  static constexpr std::uint32_t kSnapBehind = 0x4A9;           // u8
  static constexpr std::uint32_t kWindowWidth = 0x4DC;          // u16: also the effects' side gain
  static constexpr std::uint32_t kRearSwitch = 0x4E0;           // u16
  static constexpr std::uint32_t kCameraMode = 0x504;           // u32, 1-based
  static constexpr std::uint32_t kUpdateTick = 0x510;           // i32
  static constexpr std::uint32_t kSampleVertical = 0x530;       // i16
  static constexpr std::uint32_t kSample532 = 0x532;            // u16
  static constexpr std::uint32_t kSampleMagnitude = 0x534;      // i16
  static constexpr std::uint32_t kSample536 = 0x536;            // u16
  static constexpr std::uint32_t kSampleFallback = 0x544;       // i16
  static constexpr std::uint32_t kSample546 = 0x546;            // u16
  static constexpr std::uint32_t kSamplePhase = 0x550;          // u8
  static constexpr std::uint32_t kSampleDistance = 0x558;       // i32
  static constexpr std::uint32_t kField5b4 = 0x5B4;             // i32: the follow's yaw offset
  static constexpr std::uint32_t kDistanceCounter = 0x5E8;      // i32: ticks since the vertical lock held
  static constexpr std::uint32_t kField61c = 0x61C;             // u32: the speed term
  static constexpr std::uint32_t kField638 = 0x638;             // u16: the effects' yaw offset

  CCameraView(flat_memory::RetailMemory& memory, std::uint32_t address) : memory(&memory), address(address) {}

  std::uint32_t effect_sample_phase_u8() const { return get<std::uint8_t>(kSamplePhase); }
  void set_effect_sample_phase_u8(std::uint32_t value) const { put<std::uint8_t>(kSamplePhase, value); }
  void set_effect_sample_vertical_s16(std::int32_t value) const { put<std::uint16_t>(kSampleVertical, value); }
  void set_field_532(std::uint32_t value) const { put<std::uint16_t>(kSample532, value); }
  std::int32_t effect_sample_magnitude_s16() const { return get<std::int16_t>(kSampleMagnitude); }
  void set_effect_sample_magnitude_s16(std::int32_t value) const { put<std::uint16_t>(kSampleMagnitude, value); }
  std::uint32_t field_536() const { return get<std::uint16_t>(kSample536); }
  void set_field_536(std::uint32_t value) const { put<std::uint16_t>(kSample536, value); }
  std::int32_t effect_sample_fallback_s16() const { return get<std::int16_t>(kSampleFallback); }
  void set_effect_sample_fallback_s16(std::int32_t value) const { put<std::uint16_t>(kSampleFallback, value); }
  void set_field_546(std::uint32_t value) const { put<std::uint16_t>(kSample546, value); }
  std::int32_t effect_sample_distance() const { return get<std::int32_t>(kSampleDistance); }
  void set_effect_sample_distance(std::int32_t value) const { put<std::uint32_t>(kSampleDistance, value); }
  std::uint32_t field_4dc() const { return get<std::uint16_t>(kWindowWidth); }
  std::uint32_t field_4e0() const { return get<std::uint16_t>(kRearSwitch); }
  std::uint32_t transform_valid() const { return get<std::uint8_t>(kTransformValid); }
  void set_transform_valid(std::uint32_t value) const { put<std::uint8_t>(kTransformValid, value); }
  void set_field_4a9(std::uint32_t value) const { put<std::uint8_t>(kSnapBehind, value); }
  std::uint32_t field_638() const { return get<std::uint16_t>(kField638); }
  void set_field_638(std::uint32_t value) const { put<std::uint16_t>(kField638, value); }
  std::int32_t field_5b4() const { return get<std::int32_t>(kField5b4); }
  void set_field_5b4(std::int32_t value) const { put<std::uint32_t>(kField5b4, value); }
  std::int32_t update_tick() const { return get<std::int32_t>(kUpdateTick); }
  std::uint32_t tripod_link() const { return get<std::uint32_t>(kTripodLink); }
  void set_camera_mode(std::uint32_t value) const { put<std::uint32_t>(kCameraMode, value); }
  std::uint32_t field_61c() const { return get<std::uint32_t>(kField61c); }
  void set_follow_distance_counter(std::int32_t value) const { put<std::uint32_t>(kDistanceCounter, value); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;

};

}  // namespace plankrun::runtime::guest
