// The object pass's level of detail: the near formula scales a model's
// distance by the view's projection distance, the far formula also by the
// fog end; the walk follows the chain until a model reaches the object's
// depth or the chain ends.

#include "runtime/renderkit/level_of_detail.h"

#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/options/host_options.h"
#include "runtime/renderkit/model_pipeline.h"

namespace plankrun::runtime::renderkit {

namespace {

namespace fields = mathkit::fields;

constexpr std::uint32_t kPrimitiveSize = 0x561150, kFogEnd = 0x563A3C;
constexpr std::uint32_t kDistance = 24, kNextDetail = 26, kNoNext = 0xFFFF;
constexpr std::int32_t kPlainDetail = 100;

// Multiplies as unsigned because signed overflow is undefined in C++; the result is the low 32
// bits of the product.
std::int32_t wrapping_product(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The two view-dependent inputs, read once for each choice and used for the whole chain.
struct Formulas {
  std::int32_t projection;
  std::int32_t fog_end;

  // The division truncates towards zero: projection 382 and distance 100 give 38200 / 191 = 200.
  std::int32_t scaled(std::int32_t distance) const { return wrapping_product(projection, distance) / 191; }
  std::int32_t near(const flat_memory::RetailMemory& memory, std::int32_t distance) const {
    return detail_distance(memory, scaled(distance));
  }
  // Meant for negative stored distances, which the final negation turns positive. With projection
  // 191, distance -512 and fog end 8048, the quotient is -512, the shifted product -4024 and the
  // reach 4024.
  std::int32_t far(const flat_memory::RetailMemory& memory, std::int32_t distance) const {
    const auto quotient = static_cast<std::int16_t>(scaled(distance));
    const std::int32_t reach = wrapping_product(quotient, fog_end) >> 10;
    return detail_distance(memory, static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(reach)));
  }
};

}  // namespace

std::int32_t detail_distance(const flat_memory::RetailMemory& memory, std::int32_t distance) {
  // The option is a percentage: 150 turns a distance of 4000 into 6000, and 100 returns it
  // untouched.
  const std::int32_t option = host_options().detail_distance;
  if (option == kPlainDetail) return distance;
  const std::uint32_t size = fields::u32_at(memory, kPrimitiveSize);
  // Bytes already used, counted from the buffer's start, which is its end less its size.
  const std::uint32_t used =
      size + fields::u32_at(memory, pipeline::kNextPrimitive) - fields::u32_at(memory, pipeline::kPrimitiveEnd);
  // A crowded frame keeps the game's own distances.
  if (used >= (size >> 2) * 3) return distance;
  // The product is formed in 64 bits, and a quotient outside the 32-bit range is clamped instead
  // of wrapping.
  const std::int64_t product = static_cast<std::int64_t>(option) * distance;
  if (product >= std::int64_t{100} << 31) return 0x7FFFFFFF;
  if (product / 100 < -0x7FFFFFFF) return static_cast<std::int32_t>(0x80000000u);
  return static_cast<std::int32_t>(product / 100);
}

std::uint32_t level_of_detail(const flat_memory::RetailMemory& memory, std::uint32_t models, std::uint32_t model,
                              std::int32_t depth) {
  const Formulas f{static_cast<std::int32_t>(fields::u16_at(memory, fields::u32_at(memory, pipeline::kView) + 14)),
                   fields::i32_at(memory, kFogEnd)};
  const auto distance = [&memory](std::uint32_t n) { return fields::i16_at(memory, n + kDistance); };
  // The sign of the first model's distance picks the formula for the whole walk.
  const bool near_walk = distance(model) >= 0;
  const auto reach = [&](std::uint32_t n, bool near) { return near ? f.near(memory, distance(n)) : f.far(memory, distance(n)); };
  // The links come from guest data and could form a ring, so the steps are counted against a
  // limit.
  BoundedLoop walk("M3D_RenderObjects", "the level-of-detail chain", kObjectListLimit);
  // With reaches of 1000 and 3000 and a depth of 2000, the walk stops at the second model.
  while (reach(model, near_walk) < depth && fields::u16_at(memory, model + kNextDetail) != kNoNext) {
    walk.step();
    model = fields::u32_at(memory, models + 4 * fields::u16_at(memory, model + kNextDetail));
  }
  // After a far walk, a final model with a distance of 0 or more is measured again by the near
  // formula.
  const bool near_check = near_walk || distance(model) >= 0;
  if (reach(model, near_check) >= depth) return model;
  return fields::u16_at(memory, model + kNextDetail) == kNoNext ? 0 : model;
}

}  // namespace plankrun::runtime::renderkit
