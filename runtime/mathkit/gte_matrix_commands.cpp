// The coprocessor's matrix-vector commands: one engine, `matrix_op`, and the
// retail entry points that each run it on fixed registers.

#include "runtime/bridge/guest_access.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/math_kit.h"

namespace plankrun::runtime::mathkit {

using Gte = guest::RuntimeGteRegisterFileView;

void MathKit::matrix_op(std::uint32_t matrix, std::uint32_t vector, std::uint32_t translation, bool shift, bool lm) {
  // The mode is taken once for the command's two dozen register accesses.
  guest::with_access(bridge.memory, [=](auto guest) {
    const auto i16 = [guest](std::uint32_t address) {
      return static_cast<std::int32_t>(guest.template read<std::int16_t>(address));
    };
    // The whole vector is read first, so it may be IR itself.
    std::int32_t v[3];
    for (std::uint32_t k = 0; k < 3; ++k) v[k] = i16(vector + 2 * k);

    std::int32_t sum[3];
    for (std::uint32_t r = 0; r < 3; ++r) {
      std::int32_t m[3];
      for (std::uint32_t c = 0; c < 3; ++c) m[c] = i16(matrix + 2 * (3 * r + c));
      std::int32_t s = gte::dot3(m[0], v[0], m[1], v[1], m[2], v[2]);
      if (shift) s >>= 12;
      if (translation != 0) s = gte::wrap_add(s, guest.template read<std::int32_t>(translation + 4 * r));
      sum[r] = s;
    }

    // MAC1..MAC3 in order, then each IR from its MAC read back.
    constexpr std::uint32_t kMac = Gte::kAddress + Gte::kMac, kIr = Gte::kAddress + Gte::kIr;
    for (std::uint32_t i = 0; i < 3; ++i) guest.write(kMac + 4 * i, sum[i]);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::int32_t mac = guest.template read<std::int32_t>(kMac + 4 * i);
      const std::int16_t ir = lm ? gte::saturate_ir_unsigned(mac) : gte::saturate_ir_signed(mac);
      guest.write(kIr + 2 * i, ir);
    }
  });
}

namespace {

// Guest addresses of the registers the matrix commands name.
constexpr std::uint32_t reg(std::uint32_t offset) { return Gte::kAddress + offset; }
constexpr std::uint32_t kRotation = reg(Gte::kRotation);
constexpr std::uint32_t kLight = reg(Gte::kLight);
constexpr std::uint32_t kLightColour = reg(Gte::kLightColour);
constexpr std::uint32_t kVec0 = reg(Gte::kVec0);
constexpr std::uint32_t kVec1 = reg(Gte::kVec1);
constexpr std::uint32_t kVec2 = reg(Gte::kVec2);
constexpr std::uint32_t kIr = reg(Gte::kIr);
constexpr std::uint32_t kTranslation = reg(Gte::kTranslation);
constexpr std::uint32_t kBackground = reg(Gte::kBackground);
constexpr std::uint32_t kNone = 0;
constexpr bool kShift = true;
constexpr bool kNoShift = false;
constexpr bool kLm = true;
constexpr bool kSigned = false;

}  // namespace

// 0x4E24B0 gte_lcv0
void MathKit::lcv0() { matrix_op(kLightColour, kVec0, kNone, kShift, kSigned); }
// 0x4E2550 gte_lcv0_lm
void MathKit::lcv0_lm() { matrix_op(kLightColour, kVec0, kNone, kShift, kLm); }
// 0x4E25F0 gte_lcv1
void MathKit::lcv1() { matrix_op(kLightColour, kVec1, kNone, kShift, kSigned); }
// 0x4E2690 gte_lcv1_lm
void MathKit::lcv1_lm() { matrix_op(kLightColour, kVec1, kNone, kShift, kLm); }
// 0x4E2730 gte_lcv2
void MathKit::lcv2() { matrix_op(kLightColour, kVec2, kNone, kShift, kSigned); }
// 0x4E27D0 gte_lcir
void MathKit::lcir() { matrix_op(kLightColour, kIr, kNone, kShift, kSigned); }
// 0x4E2870 gte_lcirtr
void MathKit::lcirtr() { matrix_op(kLightColour, kIr, kTranslation, kShift, kSigned); }
// 0x4E2930 gte_llir_sf0
void MathKit::llir_sf0() { matrix_op(kLight, kIr, kNone, kNoShift, kSigned); }
// 0x4E29D0 gte_llirbk
void MathKit::llirbk() { matrix_op(kLight, kIr, kBackground, kShift, kSigned); }
// 0x4E2A90 gte_llv0
void MathKit::llv0() { matrix_op(kLight, kVec0, kNone, kShift, kSigned); }
// 0x4E2B30 gte_llv0bk
void MathKit::llv0bk() { matrix_op(kLight, kVec0, kBackground, kShift, kSigned); }
// 0x4E2BF0 gte_llv0bk_lm
void MathKit::llv0bk_lm() { matrix_op(kLight, kVec0, kBackground, kShift, kLm); }
// 0x4E2CB0 gte_llv1bk
void MathKit::llv1bk() { matrix_op(kLight, kVec1, kBackground, kShift, kSigned); }
// 0x4E2D70 gte_llv1bk_lm
void MathKit::llv1bk_lm() { matrix_op(kLight, kVec1, kBackground, kShift, kLm); }
// 0x4E2E30 gte_llv2bk
void MathKit::llv2bk() { matrix_op(kLight, kVec2, kBackground, kShift, kSigned); }
// 0x4E3070 gte_rt
void MathKit::rt() { matrix_op(kRotation, kVec0, kTranslation, kShift, kSigned); }
// 0x4E3130 gte_rtir
void MathKit::rtir() { matrix_op(kRotation, kIr, kNone, kShift, kSigned); }
// 0x4E31D0 gte_rtirtr
void MathKit::rtirtr() { matrix_op(kRotation, kIr, kTranslation, kShift, kSigned); }
// 0x4E3290 gte_rtir_sf0
void MathKit::rtir_sf0() { matrix_op(kRotation, kIr, kNone, kNoShift, kSigned); }
// 0x4E39A0 Fixed_MatrixMultiplyQ12
void MathKit::rtv0() { matrix_op(kRotation, kVec0, kNone, kShift, kSigned); }
// 0x4E3A40 gte_rtv0tr
void MathKit::rtv0tr() { matrix_op(kRotation, kVec0, kTranslation, kShift, kSigned); }
// 0x4E3B00 gte_rtv0_sf0
void MathKit::rtv0_sf0() { matrix_op(kRotation, kVec0, kNone, kNoShift, kSigned); }
// 0x4E3BA0 gte_rtv1
void MathKit::rtv1() { matrix_op(kRotation, kVec1, kNone, kShift, kSigned); }
// 0x4E3C40 gte_rtv2
void MathKit::rtv2() { matrix_op(kRotation, kVec2, kNone, kShift, kSigned); }

// The general multiply: the matrix is always the rotation and nothing is
// added; the codes pick the vector and the shift.
void MathKit::mvmva(std::uint32_t shift_code, std::uint32_t vector_code) {
  if (shift_code == 1) {
    matrix_op(kRotation, kVec0, kNone, kShift, kSigned);
  } else if (shift_code == 0 && vector_code == 0) {
    matrix_op(kRotation, kVec0, kNone, kNoShift, kSigned);
  } else if (shift_code == 0 && vector_code == 3) {
    matrix_op(kRotation, kIr, kNone, kNoShift, kSigned);
  }
}

// 0x4E2EF0 gte_mvmva
// Its first word is the shift code and its third the vector code.
void MathKit::mvmva_entry(std::uint32_t shift_code, std::uint32_t /*unused*/, std::uint32_t vector_code) {
  mvmva(shift_code, vector_code);
}

}  // namespace plankrun::runtime::mathkit
