#pragma once
// A whole 32-bit guest address space for the fuzz targets of the kits that
// run on retail addresses: 4 GiB and the natives' 64 KiB scratch window
// reserved and committed once (pages cost nothing until touched), in direct
// mode, with the target's own service host.

#include <cstddef>
#include <cstdlib>

#include "platform/memory.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"

namespace plankrun::fuzz {

struct WholeGuestArena {
  static constexpr std::size_t kBytes = (std::size_t{1} << 32) + 0x10000;

  explicit WholeGuestArena(runtime::ServiceHost* host) {
    base = platform::reserve(kBytes);
    if (base == nullptr || !platform::commit(base, kBytes)) std::abort();
    memory.base = base;
    services.host = host;
  }
  WholeGuestArena(const WholeGuestArena&) = delete;
  WholeGuestArena& operator=(const WholeGuestArena&) = delete;

  std::byte* base = nullptr;
  runtime::flat_memory::RetailMemory memory;
  runtime::RetailServices services;
};

}  // namespace plankrun::fuzz
