// Short vectors of the replay module: three i16 components scaled, divided,
// shifted, negated or subtracted as angles, each result cut to 16 bits, and
// a vector's length through the software coprocessor. The operand is the
// guest address of its word. The out forms read every component before they
// write any; the assign forms work component by component and read their
// operand again each time.

#include <cmath>
#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/videokit/replay_layout.h"
#include "runtime/videokit/video_kit.h"

namespace plankrun::runtime::videokit {

namespace {

// shorts_length puts the three components here as consecutive halfwords before sqr0 runs, then
// adds up the three words from kMac1.
constexpr std::uint32_t kIr1 = 0x6A3EB0;
constexpr std::uint32_t kMac1 = 0x6A3EB8;
constexpr char kDivisionFault[] = "division fault in the short-vector math";

using Op = std::int32_t (*)(std::int32_t component, std::int32_t operand);

// The product is formed unsigned so that it wraps with a defined result. The callers store its low
// 16 bits: 300 * 200 = 60000 is stored as -5536.
std::int32_t multiply(std::int32_t c, std::int32_t s) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(c) * static_cast<std::uint32_t>(s));
}
std::int32_t divide(std::int32_t c, std::int32_t d) { return guarded_divide(c, d, kDivisionFault); }
// The count is masked to 0..31 because a larger shift is undefined in C++; 33 shifts by 1. Right
// shifts round down, so -5 shifted by 1 gives -3.
std::int32_t shift_right(std::int32_t c, std::int32_t n) { return c >> (n & 31); }
std::int32_t shift_left(std::int32_t c, std::int32_t n) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(c) << (n & 31));
}

enum class Width { i16, u16, i32 };

// The width fixes both the bytes read and the sign: the halfword 0xFFFF is -1 as i16 and 65535 as
// u16.
std::int32_t operand(const flat_memory::RetailMemory& memory, std::uint32_t address, Width width) {
  switch (width) {
    case Width::i16: return short_at(memory, address);
    case Width::u16: return half_at(memory, address);
    case Width::i32: return int_at(memory, address);
  }
  return 0;
}

// out[i] = op(v[i], operand), every input read first.
void out_form(flat_memory::RetailMemory& memory, std::uint32_t out, std::uint32_t v, std::uint32_t operand_address,
              Width width, Op op) {
  const std::int32_t s = operand(memory, operand_address, width);
  std::int32_t results[3];
  for (std::uint32_t i = 0; i < 3; ++i) results[i] = op(short_at(memory, v + 2 * i), s);
  // Nothing is stored until all three results are held, so out may overlap v or the operand.
  for (std::uint32_t i = 0; i < 3; ++i) set_half_at(memory, out + 2 * i, static_cast<std::uint16_t>(results[i]));
}

// v[i] = op(v[i], operand), the operand read again for each component.
void assign_form(flat_memory::RetailMemory& memory, std::uint32_t v, std::uint32_t operand_address, Width width,
                 Op op) {
  for (std::uint32_t i = 0; i < 3; ++i) {
    // An operand that lies inside v changes on the way. Multiplying (2, 3, 4) by its own first
    // component gives 4, 12, 16, where out_form would give 4, 6, 8.
    const std::int32_t s = operand(memory, operand_address, width);
    set_half_at(memory, v + 2 * i, static_cast<std::uint16_t>(op(short_at(memory, v + 2 * i), s)));
  }
}

}  // namespace

void VideoKit::scale_shorts(std::uint32_t out, std::uint32_t s, std::uint32_t v) {
  out_form(bridge.memory, out, v, s, Width::i16, multiply);
}

void VideoKit::shift_shorts(std::uint32_t out, std::uint32_t v, std::uint32_t n) {
  out_form(bridge.memory, out, v, n, Width::u16, shift_right);
}

std::uint32_t VideoKit::shorts_length(std::uint32_t v) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 0; i < 3; ++i) set_half_at(memory, kIr1 + 2 * i, half_at(memory, v + 2 * i));
  math.sqr0();
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < 3; ++i) sum += word_at(memory, kMac1 + 4 * i);
  // A sum with its top bit set turns negative here and returns 0, as a zero vector does.
  const auto s = static_cast<std::int32_t>(sum);
  if (s <= 0) return 0;
  // The floating-point root is only an estimate; the two loops settle it on the largest r with r *
  // r <= s, so 8 gives 2. The squares need 64 bits: for the largest s, 46341 * 46341 no longer
  // fits in 32 signed bits.
  auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(s)));
  while (r * r > s) --r;
  while ((r + 1) * (r + 1) <= s) ++r;
  return static_cast<std::uint32_t>(r);
}

std::uint32_t VideoKit::shorts_mul_assign(std::uint32_t v, std::uint32_t s) {
  assign_form(bridge.memory, v, s, Width::i16, multiply);
  return v;
}

std::uint32_t VideoKit::shorts_div_assign(std::uint32_t v, std::uint32_t d) {
  assign_form(bridge.memory, v, d, Width::i32, divide);
  return v;
}

void VideoKit::shorts_shift_right(std::uint32_t v, std::uint32_t n) {
  assign_form(bridge.memory, v, n, Width::u16, shift_right);
}

void VideoKit::shorts_shift_left(std::uint32_t v, std::uint32_t n) {
  assign_form(bridge.memory, v, n, Width::u16, shift_left);
}

std::uint32_t VideoKit::shorts_angle_difference(std::uint32_t a, std::uint32_t out, std::uint32_t b) {
  auto& memory = bridge.memory;
  std::int16_t results[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    auto d = static_cast<std::int16_t>(half_at(memory, a + 2 * i) - half_at(memory, b + 2 * i));
    // 4096 units make a full turn, and one turn is added or taken off to bring the difference
    // towards -2048..2048: 4000 - 100 = 3900 becomes -196. A difference of more than a turn and a
    // half stays outside that range.
    if (d < -2048) d = static_cast<std::int16_t>(d + 4096);
    if (d > 2048) d = static_cast<std::int16_t>(d - 4096);
    results[i] = d;
  }
  for (std::uint32_t i = 0; i < 3; ++i) set_half_at(memory, out + 2 * i, static_cast<std::uint16_t>(results[i]));
  return out;
}

std::uint32_t VideoKit::shorts_mul_out(std::uint32_t out, std::uint32_t v, std::uint32_t s) {
  out_form(bridge.memory, out, v, s, Width::i16, multiply);
  return out;
}

std::uint32_t VideoKit::shorts_div_out(std::uint32_t out, std::uint32_t v, std::uint32_t d) {
  out_form(bridge.memory, out, v, d, Width::i32, divide);
  return out;
}

std::uint32_t VideoKit::shorts_shift_left_out(std::uint32_t out, std::uint32_t v, std::uint32_t n) {
  out_form(bridge.memory, out, v, n, Width::i32, shift_left);
  return out;
}

std::uint32_t VideoKit::shorts_negate_out(std::uint32_t v, std::uint32_t out) {
  // v also serves as the operand address, whose value the lambda ignores. -32768 comes back
  // unchanged, because 32768 cut to 16 bits is -32768 again.
  out_form(bridge.memory, out, v, v, Width::i16, [](std::int32_t c, std::int32_t) { return -c; });
  return out;
}

}  // namespace plankrun::runtime::videokit
