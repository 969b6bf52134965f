#pragma once
// AudioGame: game sound: crowd, sound effects, sound banks, movies and CD-music
// tracks. Its methods, one per replaced retail routine, work on guest memory
// through the bridge and reach other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::pcplatform {

class AudioGame {
 public:
  AudioGame(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::pcplatform
