#pragma once
// The actors arena with a platform of the fixture platform class at kActor
// (the record as its constructors leave it) and the platform natives routed,
// so that an update reaches its physics, its bounces and its script through
// their retail addresses.

#include <cstdint>
#include <vector>

#include "tests/runtime/worldkit/actors_arena.h"

namespace plankrun::testing {

inline constexpr std::uint32_t kPlatformUpdate = 0x49FEF0;
inline constexpr std::uint32_t kPlatformPhysics = 0x4A03E0;
inline constexpr std::uint32_t kPlatformHit = 0x4A0360;
inline constexpr std::uint32_t kPlatformBounce = 0x49F4C0;
inline constexpr std::uint32_t kBouncyAi = 0x49F780;
inline constexpr std::uint32_t kPlatformCommand = 0x4A07E0;
inline constexpr std::uint32_t kPlatformField = 0x4A1060;
inline constexpr std::uint32_t kPlatformVariable = 0x4A1270;
inline constexpr std::uint32_t kPlatformDie = 0x4013B0;  // slot 2 of the fixture class

class PlatformArena : public ActorsArena {
 protected:
  PlatformArena() {
    route({kPlatformPhysics, kBouncyAi, kPlatformCommand, kPlatformField, kPlatformVariable});
    put_actor(kPlatformTable);
    a.put<std::uint16_t>(kActor + 0x04, 0x111);
    a.put<std::uint16_t>(kActor + 0x1A0, 32);
    a.put<std::uint16_t>(kActor + 0x1F2, 402);
    put_u32(kActor + 0x1D0, 0xFFFFFFFF);
    put_u32(kActor + 0x204, 0xFFFFFFFF);
    put_u32(kActor + 0x208, 0xFFFFFFFF);
    a.put<std::uint8_t>(kActor + 0x16C, 0);  // no script unless a test lays one
  }

  void update() { method(kPlatformUpdate, kActor); }
  // The script `b`, running from its start.
  void script(const ObjectScriptBuilder& b) {
    lay_script(b);
    put_u32(kActor + 0x17C, b.base());
    a.put<std::uint8_t>(kActor + 0x16C, 1);
  }
  std::vector<int> position() const { return a.i32s(kActor + 0x08, 3); }
  std::vector<int> velocity() const { return a.i32s(kActor + 0x4C, 3); }
  std::uint32_t flags() const { return u32(kActor + 0x178); }
  // The die operation's calls: virtual calls with a live host, calls of its
  // address in a scripted run.
  std::size_t die_calls() const {
    return args_of(runtime::pcplatform::vcall_service_name(kPlatformDie)).size() +
           args_of(engine_call(kPlatformDie)).size();
  }
};

}  // namespace plankrun::testing
