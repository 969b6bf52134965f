#pragma once
// Loads of coprocessor registers from guest records and values, shared by
// the M3dKit routines. Every register lives in the guest register block.

#include <cstdint>

#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/q12_matrix_view.h"

namespace plankrun::runtime::m3d::detail {

using Gte = guest::RuntimeGteRegisterFileView;

// Copies a record's nine i16 elements, in order, into the matrix register at
// `offset` (rotation, light or light colour).
inline void load_matrix_register(flat_memory::RetailMemory& memory, std::uint32_t offset, std::uint32_t record) {
  const Gte registers(memory);
  const guest::RuntimeQ12MatrixView m(memory, record);
  for (std::uint32_t i = 0; i < 9; ++i) registers.set16(offset + 2 * i, m.element(i));
}

// Writes the low 16 bits of x, y and z, in that order, into the i16 register
// triple at `offset` (vec0, ir, ...).
inline void set_triple(const Gte& registers, std::uint32_t offset, std::int32_t x, std::int32_t y, std::int32_t z) {
  registers.set16(offset + 0, x);
  registers.set16(offset + 2, y);
  registers.set16(offset + 4, z);
}

// Writes three i32 words, in order, into the register at `offset`
// (translation, background, mac).
inline void set_words(const Gte& registers, std::uint32_t offset, std::int32_t x, std::int32_t y, std::int32_t z) {
  registers.set32(offset + 0, x);
  registers.set32(offset + 4, y);
  registers.set32(offset + 8, z);
}

}  // namespace plankrun::runtime::m3d::detail
