#pragma once
// CustomSkaters: the custom-skater records, their definition files and their
// colours. Its methods, one per replaced retail routine, work on guest memory
// through the bridge and reach other retail code by retail address.

#include "runtime/create/texture_sets.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::create {

class CustomSkaters {
 public:
  CustomSkaters(flat_memory::RetailMemory& memory, RetailServices& services, skater::SkaterManager* skaters,
                TextureSets* texture_sets)
      : bridge(memory, services), skaters(skaters), texture_sets(texture_sets) {}

  pcplatform::PcKit bridge;
  skater::SkaterManager* skaters;  // a roster of its own, not the career's
  TextureSets* texture_sets;
};

}  // namespace plankrun::runtime::create
