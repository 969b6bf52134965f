// The coprocessor's small register operations: IR saturation from MAC, the
// colour conversion into the colour FIFO, and the leading-bit count.

#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/math_kit.h"

namespace plankrun::runtime::mathkit {

using Gte = guest::RuntimeGteRegisterFileView;

// 0x4E2070 Math_CrossResultAngleClamp
void MathKit::clamp_ir_signed() {
  const Gte gte(bridge.memory);
  for (std::uint32_t i = 0; i < 3; ++i) gte.set_ir(i, gte::saturate_ir_signed(gte.mac(i)));
}

// 0x4E2130 mygte_lvtosvU
void MathKit::clamp_ir_unsigned() {
  const Gte gte(bridge.memory);
  for (std::uint32_t i = 0; i < 3; ++i) gte.set_ir(i, gte::saturate_ir_unsigned(gte.mac(i)));
}

// 0x4E21E0 mygte_svtorgb
// All three FIFO entries receive the same colour; their code bytes stay.
void MathKit::colour_from_ir() {
  const Gte gte(bridge.memory);
  std::uint8_t colour[3];
  for (std::uint32_t i = 0; i < 3; ++i) colour[i] = gte::colour_byte(static_cast<std::int16_t>(gte.ir(i)));
  for (std::uint32_t entry = 0; entry < 3; ++entry) {
    bridge.memory.write(gte.at(Gte::kRgbFifo + 4 * entry), colour, sizeof colour);
  }
}

// 0x4E22B0 gte_ldlzc
void MathKit::leading_zero_count(std::uint32_t value) {
  const Gte gte(bridge.memory);
  gte.set_lzcr(0);
  if (value == 0) return;
  gte.set_lzcr(gte::leading_bit_count(value));
}

}  // namespace plankrun::runtime::mathkit
