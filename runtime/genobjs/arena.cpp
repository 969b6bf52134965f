// The kit's bridge to the retail heap: zero-filled blocks, freeing, the
// retail log line and guest copies.

#include <array>
#include <cstdio>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/genobjs/gen_objs.h"

namespace plankrun::runtime::genobjs {

namespace {

constexpr std::uint32_t kMisalignedCopy = 0x534BD8;  // both ends of a copy must be word-aligned

void zero_fill(flat_memory::RetailMemory& memory, std::uint32_t address, std::uint64_t count) {
  static constexpr std::array<std::uint8_t, 4096> kZeros{};
  while (count > 0) {
    const std::uint64_t n = count < kZeros.size() ? count : kZeros.size();
    memory.write(address, kZeros.data(), n);
    address += static_cast<std::uint32_t>(n);
    count -= n;
  }
}

[[noreturn]] void no_room(std::uint32_t size, std::string_view what, std::string_view routine) {
  throw RetailFailure("the retail heap has no room for a " + std::to_string(size) + "-byte " + std::string(what) +
                      " in " + std::string(routine));
}

}  // namespace

std::uint32_t GenObjs::alloc(std::uint32_t size, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  bridge.services.note("alloc", {size, a, b, c}, {});
  return bridge.services.value("alloc", 0);
}

void GenObjs::free_block(std::uint32_t block) { bridge.services.note("mem_delete", {block}, {}); }

void GenObjs::log(std::uint32_t text) { bridge.log_line(text); }

// 0x4436A0 GenObjs_NewZeroed. The retail fill ran even on a block of 0; here
// a block of 0 is handed back unfilled, so the write fault at guest 0 becomes
// the caller's choice.
std::uint32_t GenObjs::new_zeroed(std::uint32_t size) {
  const std::uint32_t block = alloc(size, 0, 1, 0);
  if (block != 0 && size >= 1 && size <= 0xFFFFFFFCu) zero_fill(bridge.memory, block, (size + 3) & ~3u);
  return block;
}

// 0x4436D0 GenObjs_Delete.
void GenObjs::delete_block(std::uint32_t block) { free_block(block); }

void GenObjs::mem_copy(std::uint32_t destination, std::uint32_t source, std::uint32_t count) {
  if ((destination & 3) != 0) bridge.services.assert_failed(kMisalignedCopy);
  if ((source & 3) != 0) bridge.services.assert_failed(kMisalignedCopy);
  if (static_cast<std::int32_t>(count) <= 0) return;
  bridge.memory.copy(destination, source, count);
}

std::uint32_t GenObjs::new_block(std::uint32_t size, std::string_view what, std::string_view routine) {
  const std::uint32_t block = new_zeroed(size);
  if (block == 0) no_room(size, what, routine);
  return block;
}

std::uint32_t GenObjs::alloc_block(std::uint32_t size, std::uint32_t a, std::string_view what,
                                   std::string_view routine) {
  const std::uint32_t block = alloc(size, a, 1, 0);
  if (block == 0) no_room(size, what, routine);
  return block;
}

}  // namespace plankrun::runtime::genobjs
