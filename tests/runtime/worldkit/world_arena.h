#pragma once
// The world kit's natives over a whole guest arena, called by retail address
// as the game calls them: object routines with the object in the this
// register, the passes with their stack words. Each object's class table
// names distinct retail addresses for its virtual slots, so the recording
// host shows which slot ran.

#include <cstdint>
#include <string>

#include "kitdll/natives/native_tables.h"
#include "runtime/pcplatform/pc_kit.h"
#include "tests/support/kits_arena.h"
#include "tests/support/world_fixture.h"

namespace plankrun::testing {

// A class table at 0x600000 whose slot i is retail address 0x4F0000 + 0x10 x i.
inline constexpr std::uint32_t kTestClass = 0x600000;
inline constexpr std::uint32_t kSlotBase = 0x4F0000;

inline std::string slot_call(std::uint32_t slot) {
  return runtime::pcplatform::vcall_service_name(kSlotBase + 0x10 * slot);
}
inline std::string engine_call(std::uint32_t address) { return runtime::pcplatform::engine_service_name(address); }

class WorldArena : public KitsArena {
 protected:
  WorldArena() {
    for (std::uint32_t slot = 0; slot < 8; ++slot) put_u32(kTestClass + 4 * slot, kSlotBase + 0x10 * slot);
  }

  // A native of convention 2: the object, the unused second register slot,
  // then the stack words.
  template <typename... Words>
  std::uint32_t call_this(std::uint32_t address, std::uint32_t object, Words... words) {
    const kitdll::Native* row = kitdll::find_native(address);
    if (row == nullptr) {
      ADD_FAILURE() << "no native at 0x" << std::hex << address;
      return 0;
    }
    EXPECT_EQ(row->convention, 2) << row->name;
    EXPECT_EQ(row->stack_words, sizeof...(Words)) << row->name;
    return row->thunk.as<sizeof...(Words) + 2>()(object, 0u, static_cast<std::uint32_t>(words)...);
  }

  // An object of the test class with the given state flags.
  void put_object(std::uint32_t object, std::uint32_t state = 0) {
    put_u32(object, kTestClass);
    a.put<std::uint16_t>(object + 0x6A, static_cast<std::uint16_t>(state));
  }

  std::uint32_t u16(std::uint32_t address) const { return a.get<std::uint16_t>(address); }
  std::uint32_t u8(std::uint32_t address) const { return a.get<std::uint8_t>(address); }

  runtime::worldkit::WorldKit& world() { return kits->world_kit; }
};

}  // namespace plankrun::testing
