// The coprocessor's other commands: normal clipping, the outer product of the
// rotation diagonal with IR, squares, depth averaging and interpolation.

#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/mathkit/x87.h"

namespace plankrun::runtime::mathkit {

using Gte = guest::RuntimeGteRegisterFileView;
using gte::wrap_add;
using gte::wrap_mul;
using gte::wrap_sub;

namespace {

// Writes MAC1..MAC3, then IR1..IR3 as the signed saturation of MAC read back.
void set_mac_and_ir(const Gte& registers, const std::int32_t (&mac)[3]) {
  views::set_mac(registers, mac[0], mac[1], mac[2]);
  for (std::uint32_t i = 0; i < 3; ++i) registers.set_ir(i, gte::saturate_ir_signed(registers.mac(i)));
}

// The outer product D x IR of the rotation diagonal D = (R11, R22, R33),
// optionally shifted right by 12.
void cross_with_diagonal(const Gte& registers, bool shift) {
  const std::int32_t d1 = registers.matrix(Gte::kRotation, 0, 0);
  const std::int32_t d2 = registers.matrix(Gte::kRotation, 1, 1);
  const std::int32_t d3 = registers.matrix(Gte::kRotation, 2, 2);
  const std::int32_t ir1 = registers.ir(0), ir2 = registers.ir(1), ir3 = registers.ir(2);
  std::int32_t mac[3] = {wrap_sub(wrap_mul(d2, ir3), wrap_mul(d3, ir2)),
                         wrap_sub(wrap_mul(d3, ir1), wrap_mul(d1, ir3)),
                         wrap_sub(wrap_mul(d1, ir2), wrap_mul(d2, ir1))};
  if (shift) {
    for (std::int32_t& m : mac) m >>= 12;
  }
  set_mac_and_ir(registers, mac);
}

}  // namespace

// 0x4E2F20 gte_nclip
void MathKit::nclip() {
  const Gte registers(bridge.memory);
  std::int32_t s[6];
  for (std::uint32_t slot = 0; slot < 6; ++slot) s[slot] = registers.screen_xy(slot);
  const std::int32_t sx0 = s[0], sy0 = s[1], sx1 = s[2], sy1 = s[3], sx2 = s[4], sy2 = s[5];
  const std::int32_t n = wrap_add(wrap_add(wrap_mul(sx0, wrap_sub(sy2, sy1)), wrap_mul(sx2, wrap_sub(sy1, sy0))),
                                  wrap_mul(sx1, wrap_sub(sy0, sy2)));
  registers.set_mac0(n);
  registers.set_nclip_result(n);
}

// 0x4E2F80 Fixed_CrossProductS16
void MathKit::cross_sf0() { cross_with_diagonal(Gte(bridge.memory), false); }

// 0x4E2FF0 Math_CrossFixed12
void MathKit::cross_sf12() { cross_with_diagonal(Gte(bridge.memory), true); }

// 0x4E3CE0 gte_sqr0
void MathKit::sqr0() {
  const Gte registers(bridge.memory);
  std::int32_t mac[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t ir = registers.ir(i);
    mac[i] = wrap_mul(ir, ir);
  }
  views::set_mac(registers, mac[0], mac[1], mac[2]);
  for (std::uint32_t i = 0; i < 3; ++i) registers.set_ir(i, gte::saturate_ir_unsigned(registers.mac(i)));
}

// 0x4E22F0 gte_avsz4
// Extended precision throughout, without mode rounding: the sum of the four
// depths times 1024 times 1/4096, truncated, then divided by 4.
void MathKit::average_z4() {
  const Gte registers(bridge.memory);
  x87::Extended sum = 0;
  for (std::uint32_t slot = 0; slot < 4; ++slot) sum += static_cast<x87::Extended>(registers.sz(slot));
  const x87::Extended scaled =
      sum * static_cast<x87::Extended>(q12::kFloat1024) * static_cast<x87::Extended>(q12::kOneOver4096);
  const std::int32_t v = x87::truncate(scaled) / 4;
  registers.set_mac0(v);
  registers.set_otz(static_cast<std::uint32_t>(v) & 0xFFFF);
}

namespace {

enum class Interpolation { kGpf12, kGpl0, kGpl12 };

void interpolate(MathKit& kit, Interpolation form) {
  const Gte registers(kit.bridge.memory);
  const std::int32_t ir0 = registers.ir0();
  std::int32_t mac[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t product = wrap_mul(ir0, registers.ir(i));
    switch (form) {
      case Interpolation::kGpf12: mac[i] = product >> 12; break;
      case Interpolation::kGpl0: mac[i] = wrap_add(registers.mac(i), product); break;
      case Interpolation::kGpl12: mac[i] = wrap_add(product >> 12, registers.mac(i)); break;
    }
  }
  set_mac_and_ir(registers, mac);
  kit.colour_from_ir();
}

}  // namespace

// 0x4E23A0 gte_gpf12
void MathKit::interpolate_gpf12() { interpolate(*this, Interpolation::kGpf12); }

// 0x4E23F0 gte_gpl0
void MathKit::interpolate_gpl0() { interpolate(*this, Interpolation::kGpl0); }

// 0x4E2450 gte_gpl12
void MathKit::interpolate_gpl12() { interpolate(*this, Interpolation::kGpl12); }

}  // namespace plankrun::runtime::mathkit
