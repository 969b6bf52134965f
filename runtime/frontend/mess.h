#pragma once
// Mess: the on-screen message list: its messages, their steps and their
// per-frame update and display. Its methods, one per replaced retail routine,
// work on guest memory through the bridge and reach other retail code by
// retail address.

#include "runtime/frontend/font_tools.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

class Mess {
 public:
  Mess(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts)
      : bridge(memory, services), fonts(fonts) {}

  pcplatform::PcKit bridge;
  FontTools* fonts;
};

}  // namespace plankrun::runtime::frontend
