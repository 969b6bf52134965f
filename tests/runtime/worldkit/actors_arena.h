#pragma once
// The trigger arena with the fixture class tables of the scripted classes
// laid, and the object script natives routed: a scripted object's calls of
// its class slots and of the script routines run the natives there, so that
// a script runs end to end by retail address.

#include <cstdint>

#include "tests/runtime/worldkit/trigger_arena.h"
#include "tests/support/object_script_builder.h"

namespace plankrun::testing {

inline constexpr std::uint32_t kBaddyTable = 0x610000;
inline constexpr std::uint32_t kScriptedTable = 0x610040;
inline constexpr std::uint32_t kPlatformTable = 0x610080;
inline constexpr std::uint32_t kActor = 0x300000;
inline constexpr std::uint32_t kScript = 0x320000;

inline constexpr std::uint32_t kRunScript = 0x401520;
inline constexpr std::uint32_t kBaseCommand = 0x4015E0;
inline constexpr std::uint32_t kSkipBlock = 0x4014A0;
inline constexpr std::uint32_t kBaseField = 0x4027F0;
inline constexpr std::uint32_t kBaseVariable = 0x402BB0;
inline constexpr std::uint32_t kScriptedCommand = 0x403410;
inline constexpr std::uint32_t kScriptedUpdate = 0x4031A0;
inline constexpr std::uint32_t kFieldThunk = 0x403400;

class ActorsArena : public TriggerArena {
 protected:
  ActorsArena() {
    lay_slots(kBaddyTable, baddy_class_slots());
    lay_slots(kScriptedTable, scripted_baddy_class_slots());
    lay_slots(kPlatformTable, platform_class_slots());
    route({kRunScript, kBaseCommand, kSkipBlock, kBaseField, kBaseVariable, kScriptedCommand, kFieldThunk});
  }

  void lay_slots(std::uint32_t table, const ClassSlots& slots) {
    for (std::uint32_t i = 0; i < slots.size(); ++i) put_u32(table + 4 * i, slots[i]);
  }

  // The script's bytes at its base address.
  void lay_script(const ObjectScriptBuilder& script) {
    std::uint32_t at = script.base();
    for (std::uint8_t byte : script.bytes()) a.put<std::uint8_t>(at++, byte);
  }

  // A baddy-class object (or of `table`) whose script is running.
  void put_actor(std::uint32_t table = kBaddyTable, std::uint32_t object = kActor) {
    put_u32(object, table);
    a.put<std::uint8_t>(object + 0x16C, 1);
    a.put<std::uint16_t>(object + 0xB0, 0xFFFF);
  }

  // One run of the object's script from `stream` (from its cursor by default).
  void run(std::uint32_t stream = 0, std::uint32_t object = kActor) {
    method(kRunScript, object, stream != 0 ? stream : cursor(object));
  }
  std::uint32_t cursor(std::uint32_t object = kActor) const { return u32(object + 0x17C); }
  std::uint32_t running(std::uint32_t object = kActor) const { return a.get<std::uint8_t>(object + 0x16C); }
  std::int32_t x(std::uint32_t object = kActor) const { return a.i32(object + 0x08); }
};

}  // namespace plankrun::testing
