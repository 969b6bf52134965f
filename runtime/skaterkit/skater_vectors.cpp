// The last motion step of the skater's frame (the velocity limited by the
// speed stat, a drag above a lower threshold, coasting to a stop), and the
// whole-unit vector routines the skater code shares: lengths reduced to whole
// units through the coprocessor's square command and an exact square root.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/core/game_globals.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/sub_tick_decay.h"

namespace plankrun::runtime::skaterkit {

namespace {

using globals::kFrameStep;
using globals::kPlayerSwap;
using globals::kSwapMode;
namespace rec = guest::skater;
namespace views = core::views;
using Gte = guest::RuntimeGteRegisterFileView;

constexpr std::uint32_t kControllerWords = 0x56A3D8;   // + 4 x player: non-zero, no coasting
constexpr std::uint32_t kSpeedStat = 3;
constexpr std::string_view kDampName = "Skater_DampResponseVector";

using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;

// The sum of the squares of the components >> 12 (each kept to 16 bits in the
// coprocessor's vector registers).
std::int32_t whole_unit_squares(mathkit::MathKit& math, std::uint32_t vector) {
  auto& memory = math.bridge.memory;
  const Gte registers(memory);
  for (std::uint32_t i = 0; i < 3; ++i) registers.set_ir(i, views::int_at(memory, vector + 4 * i) >> 12);
  math.sqr0();
  return wrap_add(wrap_add(registers.mac(0), registers.mac(1)), registers.mac(2));
}

// The speed stat's limits, in 32-bit products and truncating divisions.
std::int32_t hard_maximum(std::int32_t p) { return wrap_add(wrap_mul(p, 184320), 92160000) / 280; }
std::int32_t drag_threshold(std::int32_t p) { return wrap_add(wrap_mul(p, 184320), 71884800) / 280; }

}  // namespace

std::int32_t SkaterKit::speed(std::uint32_t skater) { return q12_length(skater + rec::kVelocity); }

// The length in whole units (a sum of squares that wraps negative gives 0).
std::int32_t SkaterKit::vector_length(std::uint32_t vector) {
  return mathkit::q12::floor_sqrt(whole_unit_squares(math, vector));
}

// The source scaled to length 4096; the zero vector below one unit.
void SkaterKit::unit_vector(std::uint32_t destination, std::uint32_t source) {
  auto& memory = bridge.memory;
  const std::int32_t length = vector_length(source);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t c =
        length == 0 ? 0 : checked_divide(views::int_at(memory, source + 4 * i), length, "unit_vector");
    views::set_word_at(memory, destination + 4 * i, static_cast<std::uint32_t>(c));
  }
}

// The vector divided in place by its whole-unit length; unchanged at length 0.
void SkaterKit::vector_normalize(std::uint32_t vector) {
  auto& memory = bridge.memory;
  const std::int32_t length = vector_length(vector);
  if (length == 0) return;
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t c = checked_divide(views::int_at(memory, vector + 4 * i), length, "vector_normalize");
    views::set_word_at(memory, vector + 4 * i, static_cast<std::uint32_t>(c));
  }
}

// 0x49D480 Skater_DampResponseVector
void SkaterKit::damp_response_vector(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const auto component = [&](std::uint32_t i) { return f.i32(rec::kVelocity + 4 * i); };
  const auto set_component = [&](std::uint32_t i, std::int32_t v) { f.set32(rec::kVelocity + 4 * i, v); };

  std::int32_t n = speed(skater);
  if (static_cast<std::uint32_t>(n) >= 4096 && n > hard_maximum(profile_value(skater, kSpeedStat))) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::int32_t limit = hard_maximum(profile_value(skater, kSpeedStat)) >> 12;
      const auto scaled = static_cast<std::int32_t>(static_cast<std::uint32_t>(limit) *
                                                    static_cast<std::uint32_t>(component(i)));
      set_component(i, checked_divide(scaled, n >> 12, kDampName));
    }
    n = speed(skater);
  }
  if (n > drag_threshold(profile_value(skater, kSpeedStat))) {
    const std::int32_t step = views::global_int(memory, kFrameStep);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::int32_t drag = wrap_mul(math.mul_q12(100, component(i)), step) >> 8;
      set_component(i, mathkit::gte::wrap_sub(component(i), drag));
    }
  }
  std::uint32_t player = f.u32(rec::kPlayerIndex);
  if (views::global_word(memory, core::globals::kGameMode) == kSwapMode) player ^= views::global_word(memory, kPlayerSwap);
  if (views::global_word(memory, kControllerWords + 4 * player) != 0) return;
  const std::int32_t magnitude = n < 0 ? -n : n;
  if (magnitude > 65535) return;
  // The coasting keeps 31/32 of the velocity a retail frame, and 3/4 more
  // below two units: in a sub-tick the share for the sub-tick's length.
  const std::int32_t dt = framepacing::pacing().fine_steps ? views::global_int(memory, kFrameStep) : 256;
  const auto coast = [&](std::int32_t c, std::int32_t divisor) {
    if (decays_by_sub_tick(dt)) return c - sub_tick_decay(c, 1.0L - 1.0L / divisor, dt);
    return c - c / divisor;
  };
  for (std::uint32_t i = 0; i < 3; ++i) set_component(i, coast(component(i), 32));
  if (magnitude > 8191) return;
  for (std::uint32_t i = 0; i < 3; ++i) {
    std::int32_t c = coast(component(i), 4);
    if (c > -16 && c < 16) c = 0;
    set_component(i, c);
  }
}

}  // namespace plankrun::runtime::skaterkit
