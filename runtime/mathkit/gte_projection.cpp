// The coprocessor's perspective transforms: one vertex (rtps) or three
// (rtpt) through rotation and translation into depth and screen slots.

#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/math_kit.h"

namespace plankrun::runtime::mathkit {

using Gte = guest::RuntimeGteRegisterFileView;

void MathKit::project_vertex(std::uint32_t vector, std::uint32_t depth_slot, std::uint32_t screen_slot,
                             std::int32_t lower_bound) {
  const Gte registers(bridge.memory);
  matrix_op(registers.at(Gte::kRotation), vector, registers.at(Gte::kTranslation), true, false);

  const std::int32_t z = registers.mac(2);
  const std::uint16_t depth = gte::saturate_depth(z);
  registers.set_sz(depth_slot, depth);
  if (z <= 0) return;  // behind the viewer: the screen slots keep their cleared values

  // The shift wraps in 32 bits; the depth is at least 1 here.
  const std::int32_t q = static_cast<std::int32_t>(static_cast<std::uint32_t>(registers.h()) << 12) / depth;
  const auto bound = static_cast<std::int16_t>(lower_bound);
  const std::int32_t x = gte::wrap_add(registers.ofx(), gte::wrap_mul(q, registers.ir(0)) >> 12);
  registers.set_screen_xy(screen_slot, gte::saturate_screen(x, bound));
  const std::int32_t y = gte::wrap_add(registers.ofy(), gte::wrap_mul(q, registers.ir(1)) >> 12);
  registers.set_screen_xy(screen_slot + 1, gte::saturate_screen(y, bound));
}

// 0x4E3330 gte_rtps
// The projected vertex lands in screen pair 1 and depth slot 0; depth slots 1
// to 3 keep their values.
void MathKit::rtps() {
  const Gte registers(bridge.memory);
  for (std::uint32_t slot = 0; slot < Gte::kScreenSlots; ++slot) registers.set_screen_xy(slot, 0);
  project_vertex(registers.at(Gte::kVec0), 0, 2, -1024);
}

// 0x4E34E0 gte_rtpt
// Vertex 0 goes to screen pair 0 and depth slot 3, vertex 1 to pair 2 and
// slot 2, vertex 2 to pair 1 and slot 1. The lower screen bound is -1023 here,
// not -1024 as in rtps (kept as retail had it).
void MathKit::rtpt() {
  const Gte registers(bridge.memory);
  for (std::uint32_t slot = 0; slot < Gte::kDepthSlots; ++slot) registers.set_sz(slot, 0);
  for (std::uint32_t slot = 0; slot < Gte::kScreenSlots; ++slot) registers.set_screen_xy(slot, 0);
  project_vertex(registers.at(Gte::kVec0), 3, 0, -1023);
  project_vertex(registers.at(Gte::kVec1), 2, 4, -1023);
  project_vertex(registers.at(Gte::kVec2), 1, 2, -1023);
}

}  // namespace plankrun::runtime::mathkit
