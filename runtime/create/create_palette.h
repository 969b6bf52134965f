#pragma once
// CreatePalette: the palettes of custom skaters: hue shifts, colour presets
// and their animation. Its methods, one per replaced retail routine, work on
// guest memory through the bridge and reach other retail code by retail
// address.

#include "runtime/create/create_color.h"
#include "runtime/create/texture_sets.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::create {

class CreatePalette {
 public:
  CreatePalette(flat_memory::RetailMemory& memory, RetailServices& services, CreateColor* colors,
                TextureSets* texture_sets)
      : bridge(memory, services), colors(colors), texture_sets(texture_sets) {}

  pcplatform::PcKit bridge;
  CreateColor* colors;
  TextureSets* texture_sets;
};

}  // namespace plankrun::runtime::create
