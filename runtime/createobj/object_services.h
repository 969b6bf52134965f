#pragma once
// The guest blocks and strings of the custom model's natives: class objects
// from the retail heap ("operator_new", zero-filled, and "operator_delete"),
// retail-heap blocks ("alloc" and "mem_delete") and guest string copies.

#include <cstdint>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::createobj::blocks {

// A zero-filled class object of `size` bytes; 0 when the heap has none.
inline std::uint32_t new_object(pcplatform::PcKit& bridge, std::uint32_t size) {
  bridge.services.note("operator_new", {size}, {});
  return bridge.services.value("operator_new", 0);
}
inline void delete_object_block(pcplatform::PcKit& bridge, std::uint32_t object) {
  bridge.services.note("operator_delete", {object}, {});
}
// A retail-heap block ({size, flags, 1, 0}); 0 when the heap is exhausted.
inline std::uint32_t alloc(pcplatform::PcKit& bridge, std::uint32_t size, std::uint32_t flags) {
  bridge.services.note("alloc", {size, flags, 1, 0}, {});
  return bridge.services.value("alloc", 0);
}
inline void release(pcplatform::PcKit& bridge, std::uint32_t block) { bridge.services.note("mem_delete", {block}, {}); }

// The zero-ended string at `source`, its 0 byte included, written at `destination`.
inline void copy_string(pcplatform::PcKit& bridge, std::uint32_t destination, std::uint32_t source) {
  bridge.set_string(destination, bridge.memory.cstring(source, 256));
}
// `copy_string` into a field of `size` bytes: a longer string is cut to fit.
inline void copy_string_into(pcplatform::PcKit& bridge, std::uint32_t destination, std::uint32_t source,
                             std::uint32_t size) {
  std::string text = bridge.memory.cstring(source, 256);
  if (text.size() >= size) text.resize(size - 1);
  bridge.set_string(destination, text);
}

}  // namespace plankrun::runtime::createobj::blocks
