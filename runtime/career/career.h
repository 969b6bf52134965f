#pragma once
// Career: career rules (goals, gaps, money pickups, medals, level opening, stat
// points, purchased tricks, cheats, character unlocks, option defaults) and the
// career save image. Its methods, one per replaced retail routine, work on
// guest memory through the bridge and reach other retail code by retail
// address.

#include <cstdint>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::career {

class Career {
 public:
  // The trick data that a save-image reset may be built from: a byte image of
  // the trick file. The reset uses it only without a service host (a test
  // harness); the entry thunks pass an empty one.
  struct ResetSource {
    std::vector<std::uint8_t> image;
  };

  Career(flat_memory::RetailMemory& memory, RetailServices& services, skater::SkaterManager* skaters)
      : bridge(memory, services), skaters(skaters) {}

  // Option defaults and the run-time reset.
  void options_init();
  void reset_controller_defaults(std::uint32_t player);
  void capture_skater_defaults();
  void reset_runtime_state();

  pcplatform::PcKit bridge;
  skater::SkaterManager* skaters;  // the roster the career asks for characters and slots

 private:
  template <typename T>
  T get(std::uint32_t address) const {
    return guest::read_scalar<T>(bridge.memory, address);
  }
  template <typename T>
  void put(std::uint32_t address, T value) {
    guest::write_scalar<T>(bridge.memory, address, value);
  }
};

}  // namespace plankrun::runtime::career
