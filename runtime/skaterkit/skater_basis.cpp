// The skater's orientation kept twice: the signed 16-bit Q12 rotation matrix
// of its world object and the 32-bit Q12 basis vectors forward, right and up
// that the physics works on. The copies between the two, an upright basis
// rebuilt around forward, Q12 normalisation, and projection onto a plane.
// Exact integer routines: every truncation, shift and guard is behaviour.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/skaterkit/fixed_unit.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

namespace rec = guest::skater;
namespace views = core::views;
using Gte = guest::RuntimeGteRegisterFileView;

// The pairs (basis word, matrix entry): column 0 right, 1 up, 2 forward.
struct BasisPair {
  std::uint32_t basis;
  std::uint32_t entry;
};
constexpr std::uint32_t entry(std::uint32_t row, std::uint32_t column) {
  return rec::kRotationMatrix + 2 * (3 * row + column);
}
constexpr BasisPair kForwardPairs[3] = {
    {rec::kForward, entry(0, 2)}, {rec::kForward + 4, entry(1, 2)}, {rec::kForward + 8, entry(2, 2)}};
constexpr BasisPair kRightPairs[3] = {
    {rec::kRight, entry(0, 0)}, {rec::kRight + 4, entry(1, 0)}, {rec::kRight + 8, entry(2, 0)}};
constexpr BasisPair kUpPairs[3] = {{rec::kUp, entry(0, 1)}, {rec::kUp + 4, entry(1, 1)}, {rec::kUp + 8, entry(2, 1)}};

constexpr std::uint32_t kNormalScratch = 0x7FF00E00;  // three words: the unpacked short normal
constexpr std::int32_t kHalvingBound = 26754;         // 3 x 26754^2 stays below 2^31

std::int32_t wrap_sum(std::int32_t a, std::int32_t b, std::int32_t c) {
  return mathkit::gte::wrap_add(mathkit::gte::wrap_add(a, b), c);
}

}  // namespace

// 0x49C7D0 CBrolk__FRUVectorsFromRotMatrix
void SkaterKit::fru_from_rotation_matrix(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  for (const auto* pairs : {kForwardPairs, kRightPairs, kUpPairs}) {
    for (std::uint32_t i = 0; i < 3; ++i) f.set32(pairs[i].basis, f.i16(pairs[i].entry));
  }
}

// 0x49C850 Skater_PublishOrientationBasis
void SkaterKit::publish_orientation_basis(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  for (const auto* pairs : {kRightPairs, kUpPairs, kForwardPairs}) {
    for (std::uint32_t i = 0; i < 3; ++i) f.set16(pairs[i].entry, f.u32(pairs[i].basis));
  }
}

void SkaterKit::basis_cross_product(std::uint32_t skater, std::uint32_t a, std::uint32_t b, std::uint32_t target) {
  gte_cross(skater + a, skater + b, skater + target);
}

void SkaterKit::gte_cross(std::uint32_t a, std::uint32_t b, std::uint32_t target) {
  auto& memory = bridge.memory;
  std::int32_t left[3], right[3], product[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    left[i] = views::int_at(memory, a + 4 * i);
    right[i] = views::int_at(memory, b + 4 * i);
  }
  gte_cross_values(left, right, product);
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, target + 4 * i, static_cast<std::uint32_t>(product[i]));
}

void SkaterKit::gte_cross_values(const std::int32_t (&a)[3], const std::int32_t (&b)[3], std::int32_t (&product)[3]) {
  const Gte registers(bridge.memory);
  for (std::uint32_t i = 0; i < 3; ++i) registers.set_matrix(Gte::kRotation, i, i, a[i]);
  for (std::uint32_t i = 0; i < 3; ++i) registers.set_ir(i, b[i]);
  math.cross_sf12();
  for (std::uint32_t i = 0; i < 3; ++i) product[i] = registers.mac(i);
}

// 0x493E10 Skater_RebuildSidewaysBasis
// An upright basis around forward: right = forward x world up, normalised;
// up = right x forward, as it comes.
void SkaterKit::rebuild_sideways_basis(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  f.set32(rec::kUp + 0, 0);
  f.set32(rec::kUp + 4, -4096);
  f.set32(rec::kUp + 8, 0);
  basis_cross_product(skater, rec::kForward, rec::kUp, rec::kRight);
  normalize_fixed12(f.at(rec::kRight));
  basis_cross_product(skater, rec::kRight, rec::kForward, rec::kUp);
  publish_orientation_basis(skater);
}

void SkaterKit::normalize_fixed12(std::uint32_t vector) { skaterkit::normalize_fixed12(bridge.memory, math, vector); }

void normalize_fixed12(flat_memory::RetailMemory& memory, mathkit::MathKit& math, std::uint32_t vector) {
  std::int32_t v[3] = {views::int_at(memory, vector), views::int_at(memory, vector + 4),
                       views::int_at(memory, vector + 8)};
  const auto outside = [](std::int32_t c) { return c < -kHalvingBound || c > kHalvingBound; };
  while (outside(v[0]) || outside(v[1]) || outside(v[2])) {
    for (std::int32_t& c : v) c >>= 1;
  }
  const Gte registers(memory);
  for (std::uint32_t i = 0; i < 3; ++i) registers.set_ir(i, v[i]);
  math.sqr0();
  const std::int32_t s = wrap_sum(registers.mac(0), registers.mac(1), registers.mac(2));
  if (s < 1) {
    const std::uint32_t unit[3] = {4096, 0, 0};
    for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, vector + 4 * i, unit[i]);
    return;
  }
  const std::int32_t n = mathkit::q12::floor_sqrt(s);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t c = checked_divide(v[i] * 4096, n, "normalize_fixed12");
    views::set_word_at(memory, vector + 4 * i, static_cast<std::uint32_t>(c));
  }
}

void SkaterKit::negate_vector(std::uint32_t source, std::uint32_t target) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t c = views::word_at(memory, source + 4 * i);
    views::set_word_at(memory, target + 4 * i, 0u - c);
  }
}

// 0x490610 Skater_RemoveNormalComponent
// The short normal comes as two words: x low and y high in the first, z low
// in the second.
void SkaterKit::remove_normal_component(std::uint32_t vector, std::uint32_t normal_xy, std::uint32_t normal_z) {
  auto& memory = bridge.memory;
  const std::int32_t n[3] = {static_cast<std::int16_t>(normal_xy & 0xFFFF), static_cast<std::int32_t>(normal_xy) >> 16,
                             static_cast<std::int16_t>(normal_z & 0xFFFF)};
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_word_at(memory, kNormalScratch + 4 * i, static_cast<std::uint32_t>(n[i]));
  }
  const std::int32_t d = math.dot_q12(vector, kNormalScratch);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t c = views::word_at(memory, vector + 4 * i);
    views::set_word_at(memory, vector + 4 * i, c - static_cast<std::uint32_t>(math.mul_q12(d, n[i])));
  }
}

// 0x490680 Skater_ProjectOntoPlaneKeepLength
// The source projected onto the normal's plane into the target, then given
// the source's length again (unless the projection is shorter than 256).
void SkaterKit::damp_to_ground_plane(std::uint32_t source, std::uint32_t normal, std::uint32_t target) {
  auto& memory = bridge.memory;
  const std::int32_t a = math.dot_q12(source, source);
  const std::int32_t length = a < 1 ? 0 : static_cast<std::int32_t>(64u * static_cast<std::uint32_t>(mathkit::q12::floor_sqrt(a))) >> 8;
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, target + 4 * i, views::word_at(memory, source + 4 * i));
  remove_normal_component(target, views::word_at(memory, normal), views::word_at(memory, normal + 4));
  const std::int32_t b = math.dot_q12(target, target);
  if (b < 1) return;
  const std::int32_t projected = 64 * mathkit::q12::floor_sqrt(b);
  if (projected < 256) return;
  for (std::uint32_t i = 0; i < 3; ++i) {
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(length) *
                                                   views::word_at(memory, target + 4 * i));
    views::set_word_at(memory, target + 4 * i,
                       static_cast<std::uint32_t>(checked_divide(product, projected >> 8,
                                                                 "Skater_ProjectOntoPlaneKeepLength")));
  }
}

// c := a x b for 3x3 Q12 matrices of nine i16, row-major: a loaded whole into
// the rotation register, then each column of b through rtir into the same
// column of c (so c may be a or b).
void SkaterKit::multiply_columns(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  auto& memory = bridge.memory;
  const Gte registers(memory);
  for (std::uint32_t i = 0; i < 9; ++i) {
    registers.set_matrix(Gte::kRotation, i / 3, i % 3, static_cast<std::int16_t>(views::half_at(memory, a + 2 * i)));
  }
  for (std::uint32_t column = 0; column < 3; ++column) {
    for (std::uint32_t row = 0; row < 3; ++row) {
      registers.set_ir(row, static_cast<std::int16_t>(views::half_at(memory, b + 6 * row + 2 * column)));
    }
    math.rtir();
    for (std::uint32_t row = 0; row < 3; ++row) {
      views::set_half_at(memory, c + 6 * row + 2 * column, static_cast<std::uint32_t>(registers.ir(row)));
    }
  }
}

}  // namespace plankrun::runtime::skaterkit
