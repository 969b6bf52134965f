#pragma once
// MmuKit: the console memory-card saves (career, replay and park) kept as PC
// files, with their card headers and generated names. Its methods, one per
// replaced retail routine, work on guest memory through the bridge and reach
// other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::mmu {

class MmuKit {
 public:
  MmuKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), second_bridge(memory, services) {}

  // The card's start-up and shut-down (card_startup.cpp).
  void init();      // 0x47A060 MMU_Init
  void shutdown();  // 0x47A080 Mmu_Shutdown

  pcplatform::PcKit bridge;
  pcplatform::PcKit second_bridge;
};

}  // namespace plankrun::runtime::mmu
