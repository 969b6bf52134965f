#pragma once
// PreManager: the PRE manager's registration of archive buffers, its search
// by archive name, its destruction and its dump. Its methods, one per
// replaced retail routine, keep every state in the manager record in guest
// memory (pre_record.h) and reach other retail code by retail address.

#include <cstdint>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::pre {

class PreManager {
 public:
  PreManager(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // PRE_DestroyGlobal: deletes the global manager and clears its word.
  void destroy_global();
  // PRE_ScalarDelete: destruct, and free the record when bit 0 of flags is set.
  std::uint32_t scalar_delete(std::uint32_t self, std::uint32_t flags);
  // PRE_Destruct: frees every registered buffer.
  void destruct(std::uint32_t self);
  // PRE_RegisterBuffer: a buffer the caller loaded, in the first free slot.
  void register_buffer(std::uint32_t self, std::uint32_t buffer, std::uint32_t name);
  // PRE_Find: 1 when the name is registered before the first free slot.
  std::uint32_t find(std::uint32_t self, std::uint32_t name);
  // PRE_Dump and PRE_DumpGlobal: the retail log lines.
  void dump(std::uint32_t self);
  void dump_global();

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::pre
