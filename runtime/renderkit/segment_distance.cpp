// RenderKit's segment distance: how close two world segments come, in whole
// units, with the nearest point of each segment to the other's line clamped
// to the segment. Fixed point on the coprocessor registers: the inputs lose
// their 12 fraction bits, cross products are halved until their squares fit
// 32 bits, and every shift and truncation shapes the exact result.

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/m3d/register_loads.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;
using Gte = guest::RuntimeGteRegisterFileView;

namespace {

constexpr char kSegmentDistance[] = "M3D_SegmentDistance";

// Scratch words.
constexpr std::uint32_t kShift12 = 0x7FF01C00, kHalvings = 0x7FF01C04, kShiftWord = 0x7FF01C08;
constexpr std::uint32_t kDifference = 0x7FF01C10, kDirection1 = 0x7FF01C20, kDirection2 = 0x7FF01C30;
constexpr std::uint32_t kBetween = 0x7FF01C40, kStart1 = 0x7FF01C50, kStart2 = 0x7FF01C60;
constexpr std::uint32_t kNormal = 0x7FF01C70, kCross = 0x7FF01C80, kSeparation = 0x7FF01C90;

constexpr std::int32_t kLargest = 26754;  // three squares of it still fit 32 bits
constexpr std::int32_t kExactLimit = 0x100000;
constexpr std::int32_t kEnd = 4096;

std::int32_t component(const flat_memory::RetailMemory& memory, std::uint32_t vector, std::uint32_t i) {
  return fields::i32_at(memory, vector + 4 * i);
}

bool too_big(const flat_memory::RetailMemory& memory, std::uint32_t vector) {
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t v = component(memory, vector, i);
    if (v < -kLargest || v > kLargest) return true;
  }
  return false;
}

std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

// 0x465830 M3D_SegmentDistance
std::uint32_t RenderKit::segment_distance(std::uint32_t p0, std::uint32_t p1, std::uint32_t q0, std::uint32_t q1,
                                          std::uint32_t point1, std::uint32_t position1, std::uint32_t point2,
                                          std::uint32_t position2) {
  auto& memory = bridge.memory;
  const Gte registers(memory);
  const auto set_word = [&memory](std::uint32_t address, std::int32_t value) {
    fields::set_i32_at(memory, address, value);
  };
  // The vector a - b, shifted right by the word at `shift`, into `out`.
  const auto reduced = [&](std::uint32_t out, std::uint32_t a, std::uint32_t b) {
    core.vector_subtract_out(kDifference, a, b);
    core.vector_shift_right_out(out, kDifference, kShift12);
  };
  // MAC = a x b with a in R11, R22, R33 and b in IR (16 bits each).
  const auto cross = [&](std::uint32_t out, std::uint32_t a, std::uint32_t b) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      registers.set16(Gte::kRotation + 8 * i, component(memory, a, i));
      registers.set_ir(i, component(memory, b, i));
    }
    geometry.math.cross_sf0();
    for (std::uint32_t i = 0; i < 3; ++i) set_word(out + 4 * i, registers.mac(i));
  };
  // Halves the vector until its components fit; answers the halvings.
  const auto fit = [&](std::uint32_t vector) {
    set_word(kShiftWord, 1);
    std::int32_t halvings = 0;
    while (too_big(memory, vector)) {
      core.vector_shift_right_out(vector, vector, kShiftWord);
      ++halvings;
    }
    return halvings;
  };
  const auto squares = [&](std::uint32_t vector) {
    for (std::uint32_t i = 0; i < 3; ++i) registers.set_ir(i, component(memory, vector, i));
    geometry.math.sqr0();
    return wrap_add(wrap_add(registers.mac(0), registers.mac(1)), registers.mac(2));
  };

  set_word(kShift12, 12);
  reduced(kDirection1, p1, p0);
  reduced(kDirection2, q1, q0);
  reduced(kBetween, p0, q0);
  core.vector_shift_right_out(kStart1, p0, kShift12);
  core.vector_shift_right_out(kStart2, q0, kShift12);

  cross(kNormal, kDirection1, kDirection2);
  set_word(kHalvings, fit(kNormal));
  const std::int32_t square = squares(kNormal);

  // The nearest point of one segment, its position written to `position`.
  const auto nearest = [&](std::uint32_t other_direction, std::uint32_t direction, std::uint32_t start,
                           std::uint32_t first, std::uint32_t last, std::uint32_t point, std::uint32_t position) {
    cross(kCross, other_direction, kBetween);
    core.vector_shift_right_out(kCross, kCross, kHalvings);
    const std::int32_t k = fit(kCross);
    for (std::uint32_t i = 0; i < 3; ++i) registers.set_ir(i, component(memory, kCross, i));
    for (std::uint32_t i = 0; i < 3; ++i) {
      registers.set16(Gte::kRotation + 2 * i, component(memory, kNormal, i) >> (k & 31));
    }
    registers.set16(Gte::kRotation + 6, 0);
    geometry.math.mvmva(0, 3);
    const std::int32_t t = registers.mac(0);
    const std::int32_t d = square >> ((2 * k) & 31);
    std::int32_t s;
    if (t < 0) {
      s = 0;
      memory.copy(point, first, 12);
    } else if (t >= d) {
      s = kEnd;
      memory.copy(point, last, 12);
    } else {
      s = d < kExactLimit ? checked_divide(static_cast<std::int32_t>(static_cast<std::uint32_t>(t) << 12), d,
                                           kSegmentDistance)
                          : checked_divide(t, d >> 12, kSegmentDistance);
      for (std::uint32_t i = 0; i < 3; ++i) {
        registers.set32(Gte::kMac + 4 * i, component(memory, start, i));
        registers.set_ir(i, component(memory, direction, i));
      }
      registers.set16(Gte::kIr0, s);
      geometry.math.interpolate_gpl12();
      for (std::uint32_t i = 0; i < 3; ++i) {
        set_word(point + 4 * i, static_cast<std::int32_t>(static_cast<std::uint32_t>(registers.mac(i)) << 12));
      }
    }
    set_word(position, s);
  };
  nearest(kDirection2, kDirection1, kStart1, p0, p1, point1, position1);
  nearest(kDirection1, kDirection2, kStart2, q0, q1, point2, position2);

  set_word(kShiftWord, 12);
  core.vector_subtract_out(kDifference, point1, point2);
  core.vector_shift_right_out(kSeparation, kDifference, kShiftWord);
  const std::int32_t sum = squares(kSeparation);
  return sum <= 0 ? 0 : static_cast<std::uint32_t>(mathkit::q12::floor_sqrt(sum));
}

}  // namespace plankrun::runtime::renderkit
