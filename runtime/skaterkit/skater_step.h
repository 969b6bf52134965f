#pragma once
// The common ground of the skater physics' step classes: the kit, guest
// memory and the skater record a step runs on, the skater's physics state,
// guest words and the retail method calls on the skater.

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

class SkaterStep {
 protected:
  SkaterStep(SkaterKit& kit, std::uint32_t skater)
      : kit(kit), memory(kit.bridge.memory), f(memory, skater), skater(skater) {}

  std::uint32_t state() const { return f.u32(physics::kPhysicsState); }
  std::uint32_t word(std::uint32_t address) const { return core::views::global_word(memory, address); }
  // The retail method at `address` on the skater.
  void call(std::uint32_t address, std::vector<std::uint32_t> words = {}) {
    kit.thiscall(address, skater, std::move(words));
  }

  SkaterKit& kit;
  flat_memory::RetailMemory& memory;
  const SkaterFields f;
  const std::uint32_t skater;
};

}  // namespace plankrun::runtime::skaterkit
