#pragma once
// FileLoader: resource files and folders, and staged file reads. Its methods,
// one per replaced retail routine, work on guest memory through the bridge and
// reach other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::fileio {

class FileLoader {
 public:
  FileLoader(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::fileio
