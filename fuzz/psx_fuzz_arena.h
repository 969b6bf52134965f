#pragma once
// The guest memory the PSX readers' fuzz targets run in: the retail globals,
// a bump heap and, at the very end, the input's block, so that any read past
// the block leaves guest memory and is refused as a MemoryFault. A host
// answers the heap ("alloc", the object storage, Mem_GetBlockSize) and 0 for
// every other call.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/psx/psx_layout.h"

namespace plankrun::fuzz {

class PsxFuzzArena final : public runtime::ServiceHost {
 public:
  static constexpr std::uint32_t kFirst = 0x500000;  // the retail globals
  static constexpr std::uint32_t kHeap = 0x700000;
  static constexpr std::uint32_t kSpan = 0x900000;
  static constexpr std::uint32_t kEnd = kFirst + kSpan;
  static constexpr std::size_t kLargest = 0x100000;

  PsxFuzzArena() : guest_(kSpan) {
    memory.direct = false;
    memory.probing = true;
    memory.probe = &inside;
    memory.base = guest_.data() - kFirst;
    services.host = this;
  }

  // Clears guest memory and lays the input's block at its end; its address.
  std::uint32_t lay(const std::uint8_t* data, std::size_t size) {
    std::memset(guest_.data(), 0, guest_.size());
    next_ = kHeap;
    file_ = static_cast<std::uint32_t>(kEnd - size);
    file_size_ = static_cast<std::uint32_t>(size);
    std::memcpy(guest_.data() + (file_ - kFirst), data, size);
    return file_;
  }

  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args, const std::string&) override {
    if (name == "alloc") return bump(args.at(0));
    if (name == runtime::pcplatform::engine_service_name(runtime::psx::kAllocObjectStorage)) return bump(args.at(0));
    if (name == runtime::pcplatform::engine_service_name(runtime::psx::kMemGetBlockSize)) {
      return args.at(0) == file_ ? file_size_ : 0;
    }
    return 0;
  }

  runtime::flat_memory::RetailMemory memory;
  runtime::RetailServices services;

 private:
  static bool inside(std::uint32_t address, std::uint64_t size, bool /*write*/) {
    return address >= kFirst && std::uint64_t{address} + size <= kEnd;
  }
  // A zeroed block below the input's, 0 when the heap is full.
  std::uint32_t bump(std::uint32_t size) {
    const std::uint64_t end = std::uint64_t{next_} + ((std::uint64_t{size} + 15) & ~std::uint64_t{15});
    if (end > file_ || end > kEnd) return 0;
    const std::uint32_t at = next_;
    next_ = static_cast<std::uint32_t>(end);
    return at;
  }

  std::vector<std::byte> guest_;
  std::uint32_t next_ = kHeap;
  std::uint32_t file_ = kEnd;
  std::uint32_t file_size_ = 0;
};

}  // namespace plankrun::fuzz
