#pragma once
// A gameplay skater record in a whole guest arena with the kits installed,
// for the skater kit's natives called by retail address: field access by
// offset, the engine calls the kit made, and the few retail tables the
// routines read laid at their retail addresses by each test.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {

class SkaterFixture : public KitsArena {
 protected:
  static constexpr std::uint32_t kSkater = 0x300000;
  static constexpr std::uint32_t kClock = 0x5685F4;
  static constexpr std::uint32_t kFrameStep = 0x56865C;
  static constexpr std::uint32_t kGameMode = 0x533F38;
  static constexpr std::uint32_t kPlayerCount = 0x533F3C;

  runtime::skaterkit::SkaterKit& kit() { return kits->skater_kit; }

  std::uint32_t field(std::uint32_t offset) const { return u32(kSkater + offset); }
  std::int32_t ifield(std::uint32_t offset) const { return a.get<std::int32_t>(kSkater + offset); }
  std::int16_t half(std::uint32_t offset) const { return a.get<std::int16_t>(kSkater + offset); }
  void set(std::uint32_t offset, std::uint32_t value) { put_u32(kSkater + offset, value); }
  void set_half(std::uint32_t offset, std::int16_t value) { a.put(kSkater + offset, value); }
  void set_byte(std::uint32_t offset, std::uint8_t value) { a.put(kSkater + offset, value); }

  void set_vector(std::uint32_t address, std::array<std::int32_t, 3> v) {
    for (std::uint32_t i = 0; i < 3; ++i) a.put(address + 4 * i, v[i]);
  }
  std::array<std::int32_t, 3> vector(std::uint32_t address) const {
    return {a.get<std::int32_t>(address), a.get<std::int32_t>(address + 4), a.get<std::int32_t>(address + 8)};
  }

  // The argument words of the engine calls to that retail address, in order.
  std::vector<std::vector<std::uint32_t>> engine_calls(std::uint32_t address) const {
    return args_of(runtime::pcplatform::engine_service_name(address));
  }
  void answer(std::uint32_t address, std::uint32_t value) {
    a.host.answers[runtime::pcplatform::engine_service_name(address)] = value;
  }
};

}  // namespace plankrun::testing
